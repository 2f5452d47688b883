// Creating and destroying windows, with the messages of both, and the
// silent removal of the windows of a thread that ended.
#include <algorithm>
#include <atomic>

#include "queue.h"
#include "remote.h"
#include "timers.h"
#include "win/errors.h"
#include "win/thread.h"
#include "window_ops.h"
#include "window_table.h"

namespace mfp::user {
namespace {

// Default sizes for overlapped windows: three quarters of the screen, each
// new one a little lower and to the right of the last (wrapping after ten).
constexpr int kDefaultWidth = 768;
constexpr int kDefaultHeight = 576;
constexpr int kCascadeStep = 22;

RECT InitialRect(int x, int y, int width, int height, DWORD style) {
  bool overlapped = !(style & (WS_CHILD | WS_POPUP));
  if (x == CW_USEDEFAULT) {
    if (overlapped) {
      static std::atomic<int> cascade{0};
      int step = cascade.fetch_add(1) % 10;
      x = y = kCascadeStep * step;
    } else {
      x = y = 0;
    }
  }
  if (width == CW_USEDEFAULT) {
    width = overlapped ? kDefaultWidth : 0;
    height = overlapped ? kDefaultHeight : 0;
  }
  if (y == CW_USEDEFAULT) y = 0;
  if (height == CW_USEDEFAULT) height = 0;
  width = std::max(width, 0);
  height = std::max(height, 0);
  return RECT{x, y, x + width, y + height};
}

// With WindowLock() held: takes a window out of the table and its parent's
// or the top-level list.
void RemoveLocked(const std::shared_ptr<Window>& w) {
  WindowTable& t = Table();
  t.windows.erase(reinterpret_cast<uintptr_t>(w->handle));
  if (w->parent) {
    if (std::shared_ptr<Window> p = LookupLocked(w->parent)) std::erase(p->children, w->handle);
  } else {
    std::erase(t.topLevel, w->handle);
  }
  --w->cls->windows;
  w->props.clear();
}

// The last step of destruction, after WM_NCDESTROY.
void Forget(const std::shared_ptr<Window>& w) {
  bool published;
  {
    std::lock_guard<WindowMutex> lock(WindowLock());
    published = w->published;
    w->published = false;
    RemoveLocked(w);
  }
  KillWindowTimers(w->handle, w->threadId);
  if (published) UnpublishWindow(w->handle);
}

std::vector<HWND> ChildrenOf(HWND hwnd) {
  std::lock_guard<WindowMutex> lock(WindowLock());
  std::shared_ptr<Window> w = LookupLocked(hwnd);
  return w ? w->children : std::vector<HWND>{};
}

// WM_DESTROY to the window, then to its children (parents first).
void SendDestroyMessages(HWND hwnd) {
  CallProcedure(hwnd, WM_DESTROY, 0, 0);
  for (HWND child : ChildrenOf(hwnd)) {
    {
      std::lock_guard<WindowMutex> lock(WindowLock());
      std::shared_ptr<Window> c = LookupLocked(child);
      if (!c || c->destroying) continue;
      c->destroying = true;
    }
    SendDestroyMessages(child);
  }
}

// WM_NCDESTROY to the children first, then the window, each forgotten
// after its message.
void FreeTree(HWND hwnd) {
  for (HWND child : ChildrenOf(hwnd)) FreeTree(child);
  std::shared_ptr<Window> w;
  {
    std::lock_guard<WindowMutex> lock(WindowLock());
    w = LookupLocked(hwnd);
  }
  if (!w) return;
  CallProcedure(hwnd, WM_NCDESTROY, 0, 0);
  Forget(w);
}

}  // namespace

void ForgetThreadWindows(DWORD threadId) {
  if (threadId == 0) return;
  std::vector<std::shared_ptr<Window>> gone;
  {
    std::lock_guard<WindowMutex> lock(WindowLock());
    WindowTable& t = Table();
    std::vector<HWND> pending;
    for (auto& [number, w] : t.windows) {
      if (w->threadId == threadId) pending.push_back(w->handle);
    }
    // A window's children go with it, whichever thread made them.
    while (!pending.empty()) {
      HWND h = pending.back();
      pending.pop_back();
      std::shared_ptr<Window> w = LookupLocked(h);
      if (!w) continue;
      pending.insert(pending.end(), w->children.begin(), w->children.end());
      RemoveLocked(w);
      gone.push_back(w);
    }
  }
  for (auto& w : gone) {
    if (w->published) UnpublishWindow(w->handle);
    if (w->threadId != threadId) KillWindowTimers(w->handle, w->threadId);
  }
}

namespace {

// The first step of creation: the record of a new window of a class, put
// in the table under its parent (a child) or in front of the top-level
// windows, with its owner (a top-level window given a parent). Null with
// the error when the class or the parent is unknown.
std::shared_ptr<Window> AddWindowRecord(DWORD exStyle, LPCSTR className, DWORD style, const RECT& rect, HWND parentHandle,
                                        HMENU menu, HINSTANCE instance) {
  bool child = (style & WS_CHILD) != 0;
  std::shared_ptr<ThreadQueue> queue = CurrentQueue();
  std::string classKey;
  bool named = ClassKey(className, classKey);
  std::lock_guard<WindowMutex> lock(WindowLock());
  std::shared_ptr<WindowClass> cls = named ? FindClassLocked(classKey, ProgramInstance(instance)) : nullptr;
  if (!cls) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  std::shared_ptr<Window> parent;
  if (parentHandle && parentHandle != Table().desktop) {
    parent = LookupLocked(parentHandle);
    if (!parent) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
  }
  if (child && !parent) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  auto w = std::make_shared<Window>();
  if (child) {
    w->parent = parent->handle;
  } else if (parent) {
    // The owner of a top-level window is the top-level window the given
    // one belongs to.
    while (parent->parent) parent = LookupLocked(parent->parent);
    w->owner = parent->handle;
  }
  w->handle = NewWindowHandle();
  w->cls = cls;
  w->queue = queue;
  w->threadId = queue->threadId;
  w->proc = cls->proc;
  w->style = style & ~WS_VISIBLE;  // shown at the end of creation
  if (!(style & (WS_CHILD | WS_POPUP))) w->style |= WS_CLIPSIBLINGS | WS_CAPTION;
  w->exStyle = exStyle;
  w->instance = instance;
  w->id = reinterpret_cast<LONG_PTR>(menu);
  w->extra.assign(static_cast<size_t>(cls->wndExtraBytes), 0);
  w->dialog = cls->dialogClass;
  w->rect = rect;
  WindowTable& t = Table();
  t.windows.emplace(reinterpret_cast<uintptr_t>(w->handle), w);
  if (child) {
    parent->children.push_back(w->handle);
  } else {
    t.topLevel.insert(t.topLevel.begin(), w->handle);
  }
  ++cls->windows;
  return w;
}

// WM_NCCREATE (FALSE fails the creation), the client area (WM_NCCALCSIZE)
// and WM_CREATE (-1 fails it). False when the window did not survive them.
bool SendCreationMessages(const std::shared_ptr<Window>& w, CREATESTRUCTA& cs) {
  HWND h = w->handle;
  if (!CallProcedure(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    CallProcedure(h, WM_NCDESTROY, 0, 0);
    if (IsWindow(h)) Forget(w);
    SetLastError(ERROR_CANNOT_MAKE);
    return false;
  }
  UpdateClientArea(h);
  if (CallProcedure(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(h);
    SetLastError(ERROR_CANNOT_MAKE);
    return false;
  }
  return IsWindow(h);  // destroyed by its own procedure
}

// The last steps: WM_SIZE and WM_MOVE, WM_PARENTNOTIFY for a child, the
// publication of a top-level window, and the show of WS_VISIBLE.
HWND FinishCreation(HWND h, DWORD style) {
  bool child = (style & WS_CHILD) != 0;
  SendSizeAndMove(h);
  if (child) {
    NotifyParents(h, WM_CREATE);
  } else {
    {
      std::lock_guard<WindowMutex> lock(WindowLock());
      if (std::shared_ptr<Window> w = LookupLocked(h)) w->published = true;
    }
    RepublishWindow(h);
  }
  if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
  return IsWindow(h) ? h : nullptr;
}

}  // namespace
}  // namespace mfp::user

using namespace mfp::user;

extern "C" HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                                int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                                LPVOID lpParam) {
  EnsurePlatformClasses();
  RECT rect = InitialRect(X, Y, nWidth, nHeight, dwStyle);
  std::shared_ptr<Window> w = AddWindowRecord(dwExStyle, lpClassName, dwStyle, rect, hWndParent, hMenu, hInstance);
  if (!w) return nullptr;
  CREATESTRUCTA cs{lpParam,
                   hInstance,
                   hMenu,
                   hWndParent,
                   static_cast<int>(rect.bottom - rect.top),
                   static_cast<int>(rect.right - rect.left),
                   static_cast<int>(rect.top),
                   static_cast<int>(rect.left),
                   static_cast<LONG>(dwStyle),
                   lpWindowName,
                   lpClassName,
                   dwExStyle};
  if (!SendCreationMessages(w, cs)) return nullptr;
  return FinishCreation(w->handle, dwStyle);
}

extern "C" BOOL DestroyWindow(HWND hWnd) {
  std::shared_ptr<Window> w = GetWindowRecord(hWnd);
  if (!w) return FALSE;
  if (w->threadId != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  bool child;
  bool visible;
  HWND owner;
  std::vector<HWND> owned;
  {
    std::lock_guard<WindowMutex> lock(WindowLock());
    if (w->destroying) return TRUE;
    w->destroying = true;
    child = (w->style & WS_CHILD) != 0;
    visible = (w->style & WS_VISIBLE) != 0;
    owner = w->owner;
    for (HWND t : Table().topLevel) {
      std::shared_ptr<Window> o = LookupLocked(t);
      if (o && o->owner == hWnd && o->threadId == w->threadId) owned.push_back(t);
    }
  }
  if (child) NotifyParents(hWnd, WM_DESTROY);
  if (visible) SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (HWND o : owned) DestroyWindow(o);
  std::shared_ptr<ThreadQueue> q = CurrentQueue();
  bool wasActive = q->active == hWnd;
  ForgetFocusInside(hWnd);
  if (wasActive && owner && IsWindow(owner)) SetActiveWindow(owner);
  SendDestroyMessages(hWnd);
  FreeTree(hWnd);
  return TRUE;
}
