// Icons and cursors, headless: the system's answer handles of their own
// (nothing draws them), and the process keeps its current cursor.
#include <atomic>

#include "win/errors.h"
#include "win/images.h"

namespace {

// The system's icons and cursors by id; the handles are small numbers no
// other object uses.
constexpr uintptr_t kSystemIconBase = 0x7F000;
constexpr uintptr_t kSystemCursorBase = 0x7E000;

bool SystemId(LPCSTR name, uintptr_t& id) {
  id = reinterpret_cast<uintptr_t>(name);
  return IS_INTRESOURCE(name) && id >= 32512 && id <= 32651;
}

std::atomic<HCURSOR> current{nullptr};

}  // namespace

extern "C" HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
  uintptr_t id;
  if (!hInstance && SystemId(lpIconName, id)) return reinterpret_cast<HICON>(kSystemIconBase + id);
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return nullptr;
}

extern "C" HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
  uintptr_t id;
  if (!hInstance && SystemId(lpCursorName, id)) return reinterpret_cast<HCURSOR>(kSystemCursorBase + id);
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return nullptr;
}

extern "C" HCURSOR SetCursor(HCURSOR hCursor) { return current.exchange(hCursor); }
extern "C" HCURSOR GetCursor(void) { return current.load(); }
extern "C" BOOL DestroyIcon(HICON) { return TRUE; }  // the system's are never destroyed
