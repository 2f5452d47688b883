// Visibility, enabling, focus and activation.
#include <atomic>

#include "queue.h"
#include "remote.h"
#include "win/errors.h"
#include "win/process.h"
#include "win/thread.h"
#include "window_ops.h"
#include "window_table.h"

namespace mfp::user {
namespace {

// One flag for the whole process: the first top-level window that ShowWindow shows, on whichever
// thread, uses it up.
std::atomic<bool> g_firstShowDone{false};
// A window handle kept as a number. It is not cleared when the window goes away, so
// GetForegroundWindow checks it before handing it out.
std::atomic<uintptr_t> g_foreground{0};

// SW_MINIMIZE, SW_SHOWMINNOACTIVE, SW_SHOWNA and SW_SHOWNOACTIVATE are absent: they change how a
// window is shown without activating it.
bool Activates(int command) {
  return command == SW_SHOWNORMAL || command == SW_SHOW || command == SW_SHOWMAXIMIZED ||
         command == SW_RESTORE || command == SW_SHOWMINIMIZED;
}

// With WindowLock() held: the top-level window a window lies in.
HWND RootLocked(HWND hwnd) {
  // Only parent links are followed, not owners, so an owned popup is its own root. The result is
  // null when a handle on the way up has no record.
  std::shared_ptr<Window> w = LookupLocked(hwnd);
  while (w && w->parent) w = LookupLocked(w->parent);
  return w ? w->handle : nullptr;
}

// A window of the calling thread; null for another thread's
// (ERROR_ACCESS_DENIED) or no window.
std::shared_ptr<Window> OwnWindow(HWND hwnd) {
  std::shared_ptr<Window> w = GetWindowRecord(hwnd);
  if (w && w->threadId != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return w;
}

// The top-level window that a window of the calling thread lies in; null
// when it is not one of the thread's.
HWND OwnRoot(HWND hwnd) {
  // This check comes before the lock, because GetWindowRecord takes WindowLock() itself and a
  // thread may not take it twice.
  if (!OwnWindow(hwnd)) return nullptr;
  std::lock_guard<WindowMutex> lock(WindowLock());
  return RootLocked(hwnd);
}

bool IsMinimized(HWND hwnd) {
  std::lock_guard<WindowMutex> lock(WindowLock());
  std::shared_ptr<Window> w = LookupLocked(hwnd);
  return w && (w->style & WS_MINIMIZE);
}

}  // namespace

BOOL ShowWindowAs(HWND hwnd, int command, bool firstShowRule) {
  std::shared_ptr<Window> w = GetWindowRecord(hwnd);
  if (!w || IsDesktop(hwnd)) return FALSE;
  bool topLevel;
  bool wasVisible;
  {
    std::lock_guard<WindowMutex> lock(WindowLock());
    topLevel = !(w->style & WS_CHILD);
    wasVisible = (w->style & WS_VISIBLE) != 0;
  }
  WORD startup;
  // The order of the tests matters: exchange() runs only for a top-level window under the rule, so
  // showing a child first does not use up the flag. Without a startup state the flag is spent all
  // the same and the caller's command stands.
  if (firstShowRule && topLevel && !g_firstShowDone.exchange(true) && StartupShowState(startup)) {
    command = startup;
  }
  // The startup state may itself be SW_SHOWDEFAULT, which would resolve to nothing, so that case
  // falls back to SW_SHOWNORMAL. `startup` is read only after StartupShowState returned true.
  if (command == SW_SHOWDEFAULT) command = StartupShowState(startup) && startup != SW_SHOWDEFAULT ? startup : SW_SHOWNORMAL;
  bool show = command != SW_HIDE;
  {
    std::lock_guard<WindowMutex> lock(WindowLock());
    // Each case that sets one of WS_MINIMIZE and WS_MAXIMIZE clears the other, so a window never
    // gets both here. Commands such as SW_SHOW, SW_SHOWNA and SW_HIDE leave the two bits alone.
    switch (command) {
      case SW_MINIMIZE:
      case SW_SHOWMINIMIZED:
      case SW_SHOWMINNOACTIVE:
      case SW_FORCEMINIMIZE:
        w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
        break;
      case SW_SHOWMAXIMIZED:
        w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
        break;
      case SW_SHOWNORMAL:
      case SW_RESTORE:
        w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        break;
      default:
        break;
    }
  }
  // Messages go out only when visibility really changes; maximizing a window that is already
  // visible skips this block. The lock has been released by now, as SendMessageA can run the
  // window's procedure.
  if (show != wasVisible) {
    SendMessageA(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  }
  // The active window is kept per thread, so only the owner thread may change it here. Hiding the
  // active window leaves the thread without one, and SetActiveWindow(nullptr) drops the focus too.
  if (w->threadId == GetCurrentThreadId() && topLevel) {
    std::shared_ptr<ThreadQueue> q = CurrentQueue();
    if (!show && q->active == hwnd) {
      SetActiveWindow(nullptr);
    } else if (show && Activates(command) && IsWindowEnabled(hwnd)) {
      SetActiveWindow(hwnd);
    }
  }
  return wasVisible ? TRUE : FALSE;
}

void ForgetFocusInside(HWND hwnd) {
  std::shared_ptr<ThreadQueue> q = CurrentQueue();
  std::lock_guard<WindowMutex> lock(WindowLock());
  // The descendant test walks parent links from the focus window, so they must still be in the
  // table when this is called. The fields are cleared directly, without WM_KILLFOCUS or
  // WM_ACTIVATE.
  if (q->focus && (q->focus == hwnd || IsDescendantLocked(hwnd, q->focus))) q->focus = nullptr;
  if (q->active == hwnd) q->active = nullptr;
}

}  // namespace mfp::user

using namespace mfp::user;

extern "C" BOOL IsWindow(HWND hWnd) {
  if (!hWnd) return FALSE;
  if (IsRemoteWindow(hWnd)) {
    RemoteInfo info;
    return QueryRemoteWindow(hWnd, info) ? TRUE : FALSE;
  }
  std::lock_guard<WindowMutex> lock(WindowLock());
  return LookupLocked(hWnd) ? TRUE : FALSE;
}

extern "C" BOOL IsWindowVisible(HWND hWnd) {
  if (IsRemoteWindow(hWnd)) {
    RemoteInfo info;
    return QueryRemoteWindow(hWnd, info) && (info.style & WS_VISIBLE) ? TRUE : FALSE;
  }
  std::lock_guard<WindowMutex> lock(WindowLock());
  std::shared_ptr<Window> w = LookupLocked(hWnd);
  if (!w) return FALSE;
  // A window counts as visible only if it and all its ancestors have WS_VISIBLE, so a child with
  // the bit inside a hidden parent gives FALSE.
  for (; w; w = w->parent ? LookupLocked(w->parent) : nullptr) {
    if (!(w->style & WS_VISIBLE)) return FALSE;
  }
  return TRUE;
}

extern "C" BOOL ShowWindow(HWND hWnd, int nCmdShow) { return ShowWindowAs(hWnd, nCmdShow, true); }

extern "C" BOOL IsWindowEnabled(HWND hWnd) {
  if (IsRemoteWindow(hWnd)) {
    RemoteInfo info;
    return QueryRemoteWindow(hWnd, info) && !(info.style & WS_DISABLED) ? TRUE : FALSE;
  }
  std::shared_ptr<Window> w = GetWindowRecord(hWnd);
  if (!w) return FALSE;
  std::lock_guard<WindowMutex> lock(WindowLock());
  return (w->style & WS_DISABLED) ? FALSE : TRUE;
}

extern "C" BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
  std::shared_ptr<Window> w = GetWindowRecord(hWnd);
  if (!w || IsDesktop(hWnd)) return FALSE;
  bool wasDisabled;
  {
    std::lock_guard<WindowMutex> lock(WindowLock());
    wasDisabled = (w->style & WS_DISABLED) != 0;
    if (bEnable) {
      w->style &= ~WS_DISABLED;
    } else {
      w->style |= WS_DISABLED;
    }
  }
  // Equal means nothing changes: already disabled (true) and bEnable FALSE (negated, true). The
  // negation also makes any nonzero bEnable count as TRUE. The result tells whether the window was
  // disabled before.
  if (wasDisabled == !bEnable) return wasDisabled ? TRUE : FALSE;
  if (!bEnable && w->threadId == GetCurrentThreadId()) {
    HWND focus = GetFocus();
    // A disabled window must not keep the keyboard, so the focus leaves it, or a window inside it,
    // before WM_ENABLE is sent. GetFocus knows only the calling thread's focus, hence the thread
    // check.
    if (focus && (focus == hWnd || IsChild(hWnd, focus))) SetFocus(nullptr);
  }
  SendMessageA(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

extern "C" HWND GetFocus(void) {
  HWND focus = CurrentQueue()->focus;
  return focus && IsWindow(focus) ? focus : nullptr;
}

extern "C" HWND SetFocus(HWND hWnd) {
  std::shared_ptr<ThreadQueue> q = CurrentQueue();
  if (hWnd) {
    HWND root = OwnRoot(hWnd);
    if (!root) return nullptr;
    // The focus may lie only in the active window, so its root is activated first. Handlers that
    // run during this can move the focus, which is why `old` is read afterwards.
    if (root != q->active) SetActiveWindow(root);
  }
  HWND old = GetFocus();
  if (old == hWnd) return old;
  // Stored before any message, so that GetFocus inside the WM_KILLFOCUS handler already gives the
  // new window.
  q->focus = hWnd;
  if (old) SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
  // The WM_KILLFOCUS handler may have set the focus elsewhere; the second test keeps this window
  // from being told of a focus it no longer has.
  if (hWnd && q->focus == hWnd) SendMessageA(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

extern "C" HWND GetActiveWindow(void) {
  HWND active = CurrentQueue()->active;
  return active && IsWindow(active) ? active : nullptr;
}

extern "C" HWND SetActiveWindow(HWND hWnd) {
  std::shared_ptr<ThreadQueue> q = CurrentQueue();
  if (hWnd) {
    // A child is replaced by its top-level window. A window of another thread ends the call with
    // ERROR_ACCESS_DENIED.
    hWnd = OwnRoot(hWnd);
    if (!hWnd) return nullptr;
  }
  HWND old = GetActiveWindow();
  if (old == hWnd) return old;
  q->active = hWnd;
  if (hWnd) {
    g_foreground = reinterpret_cast<uintptr_t>(hWnd);
    MoveToFront(hWnd);
  }
  if (old) {
    SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
    SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsMinimized(old)), reinterpret_cast<LPARAM>(hWnd));
  }
  // As in SetFocus, a handler of the window losing activation may have activated another one, and
  // then this window gets no activation messages.
  if (hWnd && q->active == hWnd) {
    SendMessageA(hWnd, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(hWnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsMinimized(hWnd)), reinterpret_cast<LPARAM>(old));
  } else if (!hWnd && q->focus) {
    // No window is active any more, so the focus goes as well. SetFocus(nullptr) does not call
    // back into SetActiveWindow, so the two do not recurse.
    SetFocus(nullptr);
  }
  return old;
}

extern "C" BOOL SetForegroundWindow(HWND hWnd) {
  if (!IsWindow(hWnd) || IsRemoteWindow(hWnd)) return FALSE;
  if (OwnerThread(hWnd) == GetCurrentThreadId()) SetActiveWindow(hWnd);
  // For a window of another thread only this record changes, with no activation messages. GA_ROOT
  // stores the top-level window even when a child was given.
  g_foreground = reinterpret_cast<uintptr_t>(GetAncestor(hWnd, GA_ROOT));
  return TRUE;
}

extern "C" HWND GetForegroundWindow(void) {
  HWND h = reinterpret_cast<HWND>(g_foreground.load());
  return h && IsWindow(h) ? h : nullptr;
}

extern "C" BOOL BringWindowToTop(HWND hWnd) {
  if (!SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE)) return FALSE;
  // A child is only raised among its siblings; activation is for top-level windows of the calling
  // thread.
  if (!(GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) && OwnerThread(hWnd) == GetCurrentThreadId()) {
    SetActiveWindow(hWnd);
  }
  return TRUE;
}
