// Parents, owners, children, siblings, control ids and enumeration.
#include <algorithm>

#include "remote.h"
#include "win/errors.h"
#include "win/system.h"
#include "win/thread.h"
#include "window_ops.h"
#include "window_table.h"

namespace mfp::user {
namespace {

// With WindowLock() held: the list a window is kept in (its parent's
// children or the top-level windows).
const std::vector<HWND>* SiblingsLocked(const Window& w) {
  if (!w.parent) return &Table().topLevel;
  std::shared_ptr<Window> p = LookupLocked(w.parent);
  return p ? &p->children : nullptr;
}

// With WindowLock() held: every descendant, depth first in child order.
void DescendantsLocked(const std::vector<HWND>& children, std::vector<HWND>& out) {
  for (HWND c : children) {
    out.push_back(c);
    if (std::shared_ptr<Window> w = LookupLocked(c)) DescendantsLocked(w->children, out);
  }
}

BOOL Enumerate(const std::vector<HWND>& windows, WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  for (HWND h : windows) {
    if (IsWindow(h) && !proc(h, lParam)) return FALSE;
  }
  return TRUE;
}

}  // namespace

void NotifyParents(HWND child, UINT event) {
  LONG_PTR id = 0;
  HWND h = child;
  for (;;) {
    HWND parent;
    {
      std::lock_guard<WindowMutex> lock(WindowLock());
      std::shared_ptr<Window> w = LookupLocked(h);
      if (!w || !w->parent || !(w->style & WS_CHILD) || (w->exStyle & WS_EX_NOPARENTNOTIFY)) return;
      if (h == child) id = w->id;
      parent = w->parent;
    }
    SendMessageA(parent, WM_PARENTNOTIFY, MAKEWPARAM(event, id), reinterpret_cast<LPARAM>(child));
    h = parent;
  }
}

}  // namespace mfp::user

using namespace mfp::user;

extern "C" HWND GetParent(HWND hWnd) {
  std::lock_guard<WindowMutex> lock(WindowLock());
  std::shared_ptr<Window> w = FindLocked(hWnd);
  if (!w) return nullptr;
  if (w->parent) return w->parent;
  return (w->style & WS_POPUP) ? w->owner : nullptr;
}

extern "C" HWND SetParent(HWND hWndChild, HWND hWndNewParent) {
  if (IsDesktop(hWndNewParent)) hWndNewParent = nullptr;
  std::shared_ptr<Window> w = GetWindowRecord(hWndChild);
  if (!w || IsDesktop(hWndChild)) return nullptr;
  HWND old;
  bool wasTopLevel, published;
  std::string className, title;
  {
    std::lock_guard<WindowMutex> lock(WindowLock());
    std::shared_ptr<Window> np = hWndNewParent ? LookupLocked(hWndNewParent) : nullptr;
    if (hWndNewParent && (!np || hWndNewParent == hWndChild || IsDescendantLocked(hWndChild, hWndNewParent))) {
      SetLastError(np ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    WindowTable& t = Table();
    old = w->parent ? w->parent : t.desktop;
    wasTopLevel = !w->parent;
    if (w->parent) {
      if (std::shared_ptr<Window> p = LookupLocked(w->parent)) std::erase(p->children, hWndChild);
    } else {
      std::erase(t.topLevel, hWndChild);
    }
    w->parent = hWndNewParent;
    if (np) {
      np->children.push_back(hWndChild);
      w->owner = nullptr;
    } else {
      t.topLevel.insert(t.topLevel.begin(), hWndChild);
    }
    published = w->published = !np;
    className = w->cls->name;
    title = w->text;
  }
  if (wasTopLevel && !published) UnpublishWindow(hWndChild);
  if (!wasTopLevel && published) PublishWindow(hWndChild, className, title);
  return old;
}

extern "C" HWND GetWindow(HWND hWnd, UINT uCmd) {
  std::lock_guard<WindowMutex> lock(WindowLock());
  std::shared_ptr<Window> w = FindLocked(hWnd);
  if (!w) return nullptr;
  WindowTable& t = Table();
  if (uCmd == GW_CHILD) {
    const std::vector<HWND>& children = hWnd == t.desktop ? t.topLevel : w->children;
    return children.empty() ? nullptr : children.front();
  }
  if (uCmd == GW_OWNER) return w->parent ? nullptr : w->owner;
  if (hWnd == t.desktop) return nullptr;
  const std::vector<HWND>* siblings = SiblingsLocked(*w);
  if (!siblings || siblings->empty()) return nullptr;
  auto self = std::find(siblings->begin(), siblings->end(), hWnd);
  switch (uCmd) {
    case GW_HWNDFIRST:
      return siblings->front();
    case GW_HWNDLAST:
      return siblings->back();
    case GW_HWNDNEXT:
      return self == siblings->end() || self + 1 == siblings->end() ? nullptr : *(self + 1);
    case GW_HWNDPREV:
      return self == siblings->end() || self == siblings->begin() ? nullptr : *(self - 1);
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

extern "C" HWND GetTopWindow(HWND hWnd) { return GetWindow(hWnd ? hWnd : GetDesktopWindow(), GW_CHILD); }

extern "C" HWND GetAncestor(HWND hwnd, UINT gaFlags) {
  std::lock_guard<WindowMutex> lock(WindowLock());
  std::shared_ptr<Window> w = FindLocked(hwnd);
  if (!w) return nullptr;
  if (hwnd == Table().desktop) return nullptr;
  if (gaFlags == GA_PARENT) return w->parent ? w->parent : Table().desktop;
  while (w->parent) w = LookupLocked(w->parent);
  if (gaFlags == GA_ROOTOWNER) {
    while (w->owner) {
      std::shared_ptr<Window> o = LookupLocked(w->owner);
      if (!o) break;
      w = o;
    }
  }
  return w->handle;
}

extern "C" BOOL IsChild(HWND hWndParent, HWND hWnd) {
  std::lock_guard<WindowMutex> lock(WindowLock());
  return hWndParent && IsDescendantLocked(hWndParent, hWnd) ? TRUE : FALSE;
}

extern "C" HWND GetDesktopWindow(void) { return DesktopHandle(); }

extern "C" HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
  std::lock_guard<WindowMutex> lock(WindowLock());
  std::shared_ptr<Window> w = FindLocked(hDlg);
  if (!w) return nullptr;
  for (HWND c : w->children) {
    std::shared_ptr<Window> cw = LookupLocked(c);
    if (cw && static_cast<int>(cw->id) == nIDDlgItem) return c;
  }
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

extern "C" int GetDlgCtrlID(HWND hWnd) {
  std::lock_guard<WindowMutex> lock(WindowLock());
  std::shared_ptr<Window> w = FindLocked(hWnd);
  if (!w) return 0;
  return w->parent ? static_cast<int>(w->id) : 0;
}

extern "C" BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam) {
  std::vector<HWND> windows;
  {
    std::lock_guard<WindowMutex> lock(WindowLock());
    windows = Table().topLevel;
  }
  return Enumerate(windows, lpEnumFunc, lParam);
}

extern "C" BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam) {
  if (!hWndParent) return EnumWindows(lpEnumFunc, lParam);
  std::vector<HWND> windows;
  {
    std::lock_guard<WindowMutex> lock(WindowLock());
    std::shared_ptr<Window> w = FindLocked(hWndParent);
    if (!w) return FALSE;
    DescendantsLocked(hWndParent == Table().desktop ? Table().topLevel : w->children, windows);
  }
  return Enumerate(windows, lpEnumFunc, lParam);
}

extern "C" BOOL EnumThreadWindows(DWORD dwThreadId, WNDENUMPROC lpfn, LPARAM lParam) {
  std::vector<HWND> windows;
  {
    std::lock_guard<WindowMutex> lock(WindowLock());
    for (HWND h : Table().topLevel) {
      std::shared_ptr<Window> w = LookupLocked(h);
      if (w && w->threadId == dwThreadId) windows.push_back(h);
    }
  }
  return !windows.empty() && Enumerate(windows, lpfn, lParam);
}

extern "C" DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId) {
  if (IsRemoteWindow(hWnd)) {
    RemoteInfo info;
    if (!QueryRemoteWindow(hWnd, info)) return 0;
    if (lpdwProcessId) *lpdwProcessId = info.processId;
    return info.threadId;
  }
  std::shared_ptr<Window> w = GetWindowRecord(hWnd);
  if (!w) return 0;
  if (lpdwProcessId) *lpdwProcessId = GetCurrentProcessId();
  return w->threadId;
}
