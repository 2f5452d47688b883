// Window properties: handles kept under names (case ignored) or atoms.
#include <string>

#include "win/errors.h"
#include "win/module.h"
#include "window_table.h"

namespace mfp::user {
namespace {

// The key a property name is kept under; false for a NULL name.
bool PropertyKey(LPCSTR name, std::string& key) {
  if (!name) return false;
  if (IS_INTRESOURCE(name)) {
    key = "#" + std::to_string(static_cast<unsigned>(reinterpret_cast<uintptr_t>(name)));
  } else {
    key = Fold(name);
  }
  return true;
}

// The handle kept under a name, and with `remove` the property dropped.
HANDLE FindProperty(HWND hwnd, LPCSTR name, bool remove) {
  std::string key;
  if (!PropertyKey(name, key)) return nullptr;
  std::lock_guard<WindowMutex> lock(WindowLock());
  std::shared_ptr<Window> w = LookupLocked(hwnd);
  if (!w) return nullptr;
  auto it = w->props.find(key);
  if (it == w->props.end()) return nullptr;
  HANDLE data = it->second;
  if (remove) w->props.erase(it);
  return data;
}

}  // namespace
}  // namespace mfp::user

using namespace mfp::user;

extern "C" BOOL SetPropA(HWND hWnd, LPCSTR lpString, HANDLE hData) {
  std::string key;
  if (!PropertyKey(lpString, key)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<WindowMutex> lock(WindowLock());
  std::shared_ptr<Window> w = FindLocked(hWnd);
  if (!w) return FALSE;
  w->props[key] = hData;
  return TRUE;
}

extern "C" HANDLE GetPropA(HWND hWnd, LPCSTR lpString) { return FindProperty(hWnd, lpString, false); }

extern "C" HANDLE RemovePropA(HWND hWnd, LPCSTR lpString) { return FindProperty(hWnd, lpString, true); }
