// The window table: handles, lookups, the desktop record and procedure calls.
#include "window_table.h"

#include <unistd.h>

#include <atomic>
#include <cassert>
#include <chrono>
#include <cstring>
#include <random>

#include "display/display_seam.h"
#include "win/errors.h"
#include "win/kobject.h"
#include "win/module.h"
#include "win/strings.h"

namespace mfp::user {
namespace {

// Handles are even 32-bit numbers from 0x10000 up, starting at a random
// place per process so that a number from another process rarely names a
// window here.
constexpr uint32_t kFirstHandle = 0x00010000;
constexpr uint32_t kHandleSpan = 0x7FFE0000;

uint32_t FirstHandle() {
  uint32_t seed;
  // std::random_device may throw when no source of randomness can be opened; the process id mixed
  // with the clock then serves as the seed.
  try {
    seed = std::random_device{}();
  } catch (...) {
    seed = static_cast<uint32_t>(getpid()) ^
           static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  // The start lies in the lowest quarter of the span, which leaves a long run before the counter
  // wraps, and clearing the lowest bit keeps it even: a seed of 7 gives 0x10006.
  return kFirstHandle + ((seed % (kHandleSpan / 4)) & ~1u);
}

std::atomic<uint32_t>& HandleCounter() {
  // Allocated once and never freed, so handles can still be made while static destructors run.
  static std::atomic<uint32_t>* counter = new std::atomic<uint32_t>(FirstHandle());
  return *counter;
}

}  // namespace

void WindowMutex::lock() {
  // Checked before locking, because a thread that took this mutex a second time would block on
  // itself.
  assert(!HoldsLastLock() && "the window lock is taken last and only once");
  mutex_.lock();
  NoteLastLockTaken();
}

void WindowMutex::unlock() {
  NoteLastLockReleased();
  mutex_.unlock();
}

WindowMutex& WindowLock() {
  static WindowMutex* lock = new WindowMutex;  // outlives every static destructor
  return *lock;
}

void AssertMayCallProcedure() {
  assert(!HoldsLastLock() && "a window procedure called with the window lock held");
}

WindowTable& Table() {
  static WindowTable* table = new WindowTable;
  return *table;
}

HWND NewWindowHandle() {
  // The atomic step of 2 gives each caller its own even number without WindowLock(), which
  // LookupLocked already holds when it calls this.
  uint32_t n = HandleCounter().fetch_add(2);
  if (n < kFirstHandle || n > 0xFFFFFFF0u) {  // wrapped: 2^31 handles later
    HandleCounter().store(kFirstHandle + 2);
    n = kFirstHandle;
  }
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(n));
}

std::shared_ptr<Window> LookupLocked(HWND hwnd) {
  WindowTable& t = Table();
  // The first lookup of any handle creates the desktop, and the caller's lock ensures that this
  // happens once. Its threadId stays 0, which CallProcedure takes as a window without a procedure
  // to run.
  if (!t.desktop) {
    // The desktop: a record of its own with the screen's size, no thread.
    auto cls = std::make_shared<WindowClass>();
    cls->name = "#32769";
    cls->folded = Fold("#32769");
    cls->platformClass = true;
    auto desk = std::make_shared<Window>();
    desk->handle = NewWindowHandle();
    desk->cls = cls;
    desk->style = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    desk->rect = RECT{0, 0, 1024, 768};
    desk->client = desk->rect;
    t.desktop = desk->handle;
    t.windows.emplace(reinterpret_cast<uintptr_t>(desk->handle), desk);
  }
  // The caller gets a shared reference, so the record stays valid after the lock is released, even
  // if the window leaves the table. Its fields still need the lock.
  auto it = t.windows.find(reinterpret_cast<uintptr_t>(hwnd));
  return it == t.windows.end() ? nullptr : it->second;
}

std::shared_ptr<Window> FindLocked(HWND hwnd) {
  std::shared_ptr<Window> w = LookupLocked(hwnd);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

bool ExchangeExtraBytes(std::vector<BYTE>& bytes, int offset, bool narrow, const LONG_PTR* write, LONG_PTR& old) {
  size_t size = narrow ? sizeof(LONG) : sizeof(LONG_PTR);
  // The negative test comes first, since the cast would turn such an offset into a huge number.
  // With 8 extra bytes, offset 4 is good for a narrow access (4 + 4 = 8) but refused for a wide
  // one (4 + 8 = 12).
  if (offset < 0 || static_cast<size_t>(offset) + size > bytes.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return false;
  }
  BYTE* at = bytes.data() + offset;
  if (narrow) {
    LONG v;
    // An offset need not be a multiple of the value's size, so bytes are copied instead of reading
    // through a cast pointer.
    memcpy(&v, at, sizeof(v));
    old = v;
    if (write) {
      v = static_cast<LONG>(*write);
      memcpy(at, &v, sizeof(v));
    }
  } else {
    memcpy(&old, at, sizeof(old));
    if (write) memcpy(at, write, sizeof(*write));
  }
  return true;
}

std::shared_ptr<Window> GetWindowRecord(HWND hwnd) {
  std::shared_ptr<Window> w;
  {
    std::lock_guard<WindowMutex> lock(WindowLock());
    w = LookupLocked(hwnd);
  }
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

HWND DesktopHandle() {
  std::lock_guard<WindowMutex> lock(WindowLock());
  // Looking up null finds no window; the call is made for its side effect of creating the desktop.
  LookupLocked(nullptr);
  return Table().desktop;
}

// DesktopHandle takes WindowLock(), so this must not be called with it held.
bool IsDesktop(HWND hwnd) { return hwnd && hwnd == DesktopHandle(); }

bool IsDescendantLocked(HWND ancestor, HWND hwnd) {
  std::shared_ptr<Window> w = LookupLocked(hwnd);
  // The search starts at the parent, so a window is not its own descendant; callers that want to
  // include it compare the handles as well.
  while (w && w->parent) {
    if (w->parent == ancestor) return true;
    w = LookupLocked(w->parent);
  }
  return false;
}

std::string Fold(const char* text) {
  std::string out = text ? text : "";
  // The cast to BYTE keeps characters from 0x80 up from reaching the conversion as negative
  // numbers. Null text folds to an empty string.
  for (char& c : out) c = static_cast<char>(UpperCp1252(static_cast<BYTE>(c)));
  return out;
}

DWORD OwnerThread(HWND hwnd) {
  std::lock_guard<WindowMutex> lock(WindowLock());
  std::shared_ptr<Window> w = LookupLocked(hwnd);
  // The desktop also gives 0, as it has no thread.
  return w ? w->threadId : 0;
}

WNDPROC ProcedureOf(HWND hwnd) {
  std::lock_guard<WindowMutex> lock(WindowLock());
  std::shared_ptr<Window> w = LookupLocked(hwnd);
  return w ? w->proc : nullptr;
}

LRESULT CallProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  bool exists;
  WNDPROC proc = nullptr;
  {
    std::lock_guard<WindowMutex> lock(WindowLock());
    std::shared_ptr<Window> w = LookupLocked(hwnd);
    exists = w && w->threadId != 0;
    // The procedure is copied under the lock and called after its release, because it may itself
    // call functions that take the lock.
    if (exists) proc = w->proc;
  }
  if (!exists) return 0;
  AssertMayCallProcedure();
  NoteWindowChange();
  return proc ? proc(hwnd, message, wParam, lParam) : DefWindowProcA(hwnd, message, wParam, lParam);
}

void SetDialogProcedure(HWND hwnd, LONG_PTR proc) {
  std::lock_guard<WindowMutex> lock(WindowLock());
  // An unknown handle is ignored without an error. Once `dialog` is set, WindowLong sends
  // DWLP_DLGPROC to this field and no longer to the extra bytes.
  if (std::shared_ptr<Window> w = LookupLocked(hwnd)) {
    w->dialog = true;
    w->dialogProc = proc;
  }
}

HINSTANCE ProgramInstance(HINSTANCE given) {
  return given ? given : reinterpret_cast<HINSTANCE>(GetModuleHandleA(nullptr));
}

}  // namespace mfp::user
