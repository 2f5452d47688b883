// The mouse without a pointer device: the cursor position that mouse
// messages leave behind, the clip rectangle, capture, and the per-thread
// WH_MOUSE hooks that GetMessage and PeekMessage call.
#include "mouse_input.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "win/errors.h"
#include "win/messages.h"
#include "win/thread.h"

namespace mfp::user {
namespace {

// Keeps one mouse state for the process, guarded by a single mutex: cursor, clip, capture and
// hooks. TakeMouseMessage moves the cursor, calls the calling thread's newest hook and, if that
// lets the message pass, may send WM_SETCURSOR. Older hooks are reached only when a hook calls
// CallNextHookEx; both functions find their hook through NextHook. Hook procedures and messages
// run with the mutex released, because they may call the functions here, which lock it again.
struct Hook {
  HHOOK handle;
  HOOKPROC proc;
  DWORD thread;
};

struct MouseState {
  std::mutex mutex;
  POINT cursor{0, 0};
  bool clipped = false;
  RECT clip{0, 0, 0, 0};
  HWND capture = nullptr;
  std::vector<Hook> hooks;  // in installation order
  uintptr_t nextHook = 0x4810;
};

MouseState& State() {
  static MouseState state;
  return state;
}

// Points and rectangles are packed: their fields are read by value.
void ClipLocked(MouseState& s) {
  if (!s.clipped) return;
  const LONG x = s.cursor.x, y = s.cursor.y, left = s.clip.left, top = s.clip.top;
  // The right and bottom edges lie outside the clip: one from 0 to 100 lets x reach 99. std::max
  // keeps an empty rectangle from putting the upper bound below the lower, which std::clamp does
  // not allow.
  const LONG right = std::max(left, s.clip.right - 1), bottom = std::max(top, s.clip.bottom - 1);
  s.cursor = POINT{std::clamp(x, left, right), std::clamp(y, top, bottom)};
}

// The hook before `handle` in the calling thread's chain (the newest is
// called first), or null at the end.
bool NextHook(HHOOK handle, DWORD thread, Hook& out) {
  MouseState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // With hooks A, B and C installed in that order on one thread, null finds C, C's handle finds B,
  // and A's finds none. A handle no longer in the list finds none either.
  bool seen = handle == nullptr;
  for (auto it = s.hooks.rbegin(); it != s.hooks.rend(); ++it) {
    if (it->thread != thread) continue;
    if (seen) {
      // Copied out, so the caller can use it after the lock is gone even if the hook is removed
      // meanwhile.
      out = *it;
      return true;
    }
    if (it->handle == handle) seen = true;
  }
  return false;
}

bool IsMouseMessage(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST; }

}  // namespace

bool TakeMouseMessage(const MSG& msg) {
  if (!IsMouseMessage(msg.message)) return true;
  // The casts to short keep the sign: a low word of 0xFFFF is x = -1, a point left of the client
  // area.
  POINT pt{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
  if (msg.hwnd) ClientToScreen(msg.hwnd, &pt);
  {
    MouseState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.cursor = pt;
    ClipLocked(s);
  }
  Hook first;
  if (NextHook(nullptr, GetCurrentThreadId(), first)) {
    MOUSEHOOKSTRUCT data{pt, msg.hwnd, 1 /* HTCLIENT */, 0};
    if (first.proc(HC_ACTION, msg.message, reinterpret_cast<LPARAM>(&data)) != 0) return false;
  }
  // The window under the mouse chooses the cursor, unless one holds the
  // capture.
  const bool choosesCursor = msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONDOWN ||
                             msg.message == WM_RBUTTONDOWN || msg.message == WM_MBUTTONDOWN;
  // The hook above may have destroyed the window, so it is looked up again here.
  if (choosesCursor && msg.hwnd && IsWindow(msg.hwnd) && !GetCapture())
    SendMessageA(msg.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(msg.hwnd), MAKELPARAM(HTCLIENT, msg.message));
  return true;
}

}  // namespace mfp::user

using namespace mfp::user;

extern "C" BOOL GetCursorPos(LPPOINT lpPoint) {
  if (!lpPoint) return FALSE;
  MouseState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  *lpPoint = s.cursor;
  return TRUE;
}

extern "C" BOOL SetCursorPos(int X, int Y) {
  MouseState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.cursor = POINT{X, Y};
  ClipLocked(s);
  return TRUE;
}

extern "C" BOOL ClipCursor(const RECT* lpRect) {
  MouseState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Null lifts the clip and leaves the cursor where it is; a rectangle pulls the cursor inside at
  // once.
  s.clipped = lpRect != nullptr;
  if (lpRect) s.clip = *lpRect;
  ClipLocked(s);
  return TRUE;
}

extern "C" BOOL GetClipCursor(LPRECT lpRect) {
  if (!lpRect) return FALSE;
  MouseState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  *lpRect = s.clipped ? s.clip : RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return TRUE;
}

extern "C" HWND SetCapture(HWND hWnd) {
  MouseState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  HWND before = s.capture;
  s.capture = hWnd;
  return before;
}

extern "C" BOOL ReleaseCapture(void) {
  MouseState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.capture = nullptr;
  return TRUE;
}

extern "C" HWND GetCapture(void) {
  MouseState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // A captured window that has since been destroyed counts as no capture, though its handle stays
  // stored.
  return s.capture && IsWindow(s.capture) ? s.capture : nullptr;
}

extern "C" HHOOK SetWindowsHookExA(int idHook, HOOKPROC lpfn, HINSTANCE, DWORD dwThreadId) {
  // Only mouse hooks bound to one thread are kept; thread 0, which asks for a hook on all threads,
  // is refused.
  if (idHook != WH_MOUSE || !lpfn || dwThreadId == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  MouseState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Counts up at every installation, so the handle of a removed hook is not given to a later one.
  // The first handle is 0x4812.
  s.nextHook += 2;
  HHOOK handle = reinterpret_cast<HHOOK>(s.nextHook);
  s.hooks.push_back(Hook{handle, lpfn, dwThreadId});
  return handle;
}

extern "C" BOOL UnhookWindowsHookEx(HHOOK hhk) {
  MouseState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = std::find_if(s.hooks.begin(), s.hooks.end(), [&](const Hook& h) { return h.handle == hhk; });
  if (it == s.hooks.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  s.hooks.erase(it);
  return TRUE;
}

extern "C" LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam) {
  Hook next;
  // At the end of the chain 0 lets the message pass, since TakeMouseMessage drops it on any other
  // value.
  if (!NextHook(hhk, GetCurrentThreadId(), next)) return 0;
  return next.proc(nCode, wParam, lParam);
}
