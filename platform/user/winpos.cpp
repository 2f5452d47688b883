// Window positions kept as numbers: client areas, moving and sizing with
// their messages, z order among siblings, placement and coordinate mapping.
#include <algorithm>

#include "display/display_seam.h"
#include "window_ops.h"
#include "window_table.h"
#include "win/errors.h"

namespace mfp::user {
namespace {

// With WindowLock() held: the screen position of a window's client origin.
POINT ClientOriginLocked(HWND hwnd) {
  POINT p{0, 0};
  std::shared_ptr<Window> w = LookupLocked(hwnd);
  // Each rect is relative to the parent's client area, so the climb adds the window's corner and
  // its client inset at each level. A child at left 10 with inset 0, in a top-level window at left
  // 100 with inset 3, gives 10 + 0 + 100 + 3 = 113. An unknown handle gives (0, 0).
  while (w) {
    p.x += w->rect.left + w->client.left;
    p.y += w->rect.top + w->client.top;
    if (!w->parent) break;
    w = LookupLocked(w->parent);
  }
  return p;
}

// With WindowLock() held: moves a window within its siblings' z order.
void Reorder(Window& w, HWND after) {
  WindowTable& t = Table();
  std::vector<HWND>* siblings = &t.topLevel;
  if (w.parent) {
    std::shared_ptr<Window> p = LookupLocked(w.parent);
    if (!p) return;
    siblings = &p->children;
  }
  if (after == HWND_TOPMOST) w.exStyle |= WS_EX_TOPMOST;
  if (after == HWND_NOTOPMOST) w.exStyle &= ~WS_EX_TOPMOST;
  // The front of the order is index 0, and HWND_TOP, HWND_TOPMOST and HWND_NOTOPMOST all leave the
  // place there.
  auto place = siblings->begin();
  if (after == HWND_BOTTOM) {
    place = siblings->end();
  } else if (after != HWND_TOP && after != HWND_TOPMOST && after != HWND_NOTOPMOST) {
    auto it = std::find(siblings->begin(), siblings->end(), after);
    if (it == siblings->end() || after == w.handle) return;  // not a sibling: the order stays
    place = it + 1;
  }
  auto self = std::find(siblings->begin(), siblings->end(), w.handle);
  if (self == siblings->end()) return;
  // Indices replace the iterators because erase() invalidates them. Taking the window out moves
  // later siblings down by one: in A B C, placing A after B gives target 2 and from 0, so target
  // becomes 1 and the result is B A C.
  size_t target = static_cast<size_t>(place - siblings->begin());
  size_t from = static_cast<size_t>(self - siblings->begin());
  siblings->erase(self);
  if (from < target) --target;
  siblings->insert(siblings->begin() + static_cast<std::ptrdiff_t>(target), w.handle);
}

BOOL ShiftByClientOrigin(HWND hwnd, LPPOINT point, int sign) {
  if (!point || !IsWindow(hwnd)) return FALSE;
  POINT o = ClientOrigin(hwnd);
  point->x += sign * o.x;
  point->y += sign * o.y;
  return TRUE;
}

}  // namespace

// The window procedure decides the client area by answering WM_NCCALCSIZE. The message is sent
// without the lock, and since the procedure may destroy the window, the record is looked up again
// before it is written.
void UpdateClientArea(HWND hwnd) {
  RECT r;
  {
    std::lock_guard<WindowMutex> lock(WindowLock());
    std::shared_ptr<Window> w = LookupLocked(hwnd);
    if (!w) return;
    r = w->rect;
  }
  RECT c = r;
  SendMessageA(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&c));
  std::lock_guard<WindowMutex> lock(WindowLock());
  std::shared_ptr<Window> w = LookupLocked(hwnd);
  if (!w) return;
  // The client area is stored relative to the window's own corner: a window from 100 to 300 with
  // an answer of 103 to 297 keeps 3 to 197. std::clamp needs a rect whose right is not below its
  // left, and the max() calls keep the client size from going negative.
  LONG left = std::clamp(c.left - r.left, 0, r.right - r.left);
  LONG top = std::clamp(c.top - r.top, 0, r.bottom - r.top);
  w->client = RECT{left, top, std::max(left, c.right - r.left), std::max(top, c.bottom - r.top)};
}

// The numbers are copied under the lock and the messages sent after it is released, so WM_MOVE
// reports the copied position even if the WM_SIZE handler moves the window.
void SendSizeAndMove(HWND hwnd) {
  RECT r, c;
  DWORD style;
  {
    std::lock_guard<WindowMutex> lock(WindowLock());
    std::shared_ptr<Window> w = LookupLocked(hwnd);
    if (!w) return;
    r = w->rect;
    c = w->client;
    style = w->style;
  }
  WPARAM kind = (style & WS_MINIMIZE) ? SIZE_MINIMIZED : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
  SendMessageA(hwnd, WM_SIZE, kind, MAKELPARAM(c.right - c.left, c.bottom - c.top));
  SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(r.left + c.left, r.top + c.top));
}

void MoveToFront(HWND hwnd) {
  std::lock_guard<WindowMutex> lock(WindowLock());
  if (std::shared_ptr<Window> w = LookupLocked(hwnd)) Reorder(*w, HWND_TOP);
}

POINT ClientOrigin(HWND hwnd) {
  std::lock_guard<WindowMutex> lock(WindowLock());
  return ClientOriginLocked(hwnd);
}

}  // namespace mfp::user

using namespace mfp::user;

extern "C" BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
  if (!lpRect) return FALSE;
  std::lock_guard<WindowMutex> lock(WindowLock());
  std::shared_ptr<Window> w = FindLocked(hWnd);
  if (!w) return FALSE;
  // The stored rect of a child is in its parent's client coordinates, so the parent's origin is
  // added; a top-level rect is already in screen coordinates.
  POINT o = w->parent ? ClientOriginLocked(w->parent) : POINT{0, 0};
  *lpRect = RECT{w->rect.left + o.x, w->rect.top + o.y, w->rect.right + o.x, w->rect.bottom + o.y};
  return TRUE;
}

extern "C" BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
  if (!lpRect) return FALSE;
  std::lock_guard<WindowMutex> lock(WindowLock());
  std::shared_ptr<Window> w = FindLocked(hWnd);
  if (!w) return FALSE;
  *lpRect = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  return TRUE;
}

extern "C" BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
  std::shared_ptr<Window> w = GetWindowRecord(hWnd);
  if (!w || IsDesktop(hWnd)) return FALSE;
  WINDOWPOS pos{hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags};
  RECT old;
  {
    std::lock_guard<WindowMutex> lock(WindowLock());
    old = w->rect;
  }
  // The kept position or size is filled in from the record, so the WM_WINDOWPOSCHANGING handler
  // sees complete numbers. It may edit `pos`, and after that message the values and flags are
  // taken from `pos`, not from the arguments.
  if (uFlags & SWP_NOMOVE) {
    pos.x = old.left;
    pos.y = old.top;
  }
  if (uFlags & SWP_NOSIZE) {
    pos.cx = old.right - old.left;
    pos.cy = old.bottom - old.top;
  }
  if (!(uFlags & SWP_NOSENDCHANGING)) SendMessageA(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  bool moved, sized, hiddenTopLevel;
  {
    std::lock_guard<WindowMutex> lock(WindowLock());
    // The shared pointer keeps the record alive through the message, but only this lookup tells
    // whether the handler destroyed the window.
    if (!LookupLocked(hWnd)) return FALSE;
    // A negative size becomes 0, which keeps right >= left as UpdateClientArea's clamp requires.
    RECT r{pos.x, pos.y, pos.x + std::max(pos.cx, 0), pos.y + std::max(pos.cy, 0)};
    moved = r.left != old.left || r.top != old.top;
    sized = r.right - r.left != old.right - old.left || r.bottom - r.top != old.bottom - old.top;
    w->rect = r;
    if (pos.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (pos.flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    hiddenTopLevel = (pos.flags & SWP_HIDEWINDOW) && !(w->style & WS_CHILD);
    if (!(pos.flags & SWP_NOZORDER)) Reorder(*w, pos.hwndInsertAfter);
  }
  if (hiddenTopLevel) DisplayWindowHidden(hWnd);  // gone from the screen now, not at the next idle
  // A move alone needs no new client area, since that is stored relative to the window's corner.
  // This runs after the lock is released because it sends a message.
  if (sized || (pos.flags & SWP_FRAMECHANGED)) UpdateClientArea(hWnd);
  // The flags now tell the receiver what really changed: a call with a new X but the same size
  // arrives with SWP_NOSIZE set.
  if (!moved) pos.flags |= SWP_NOMOVE;
  if (!sized) pos.flags |= SWP_NOSIZE;
  SendMessageA(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  return TRUE;
}

extern "C" BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL) {
  // The null handle equals HWND_TOP, so SWP_NOZORDER is what keeps the window from coming to the
  // front.
  return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

extern "C" BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl) {
  if (!lpwndpl) return FALSE;
  std::lock_guard<WindowMutex> lock(WindowLock());
  std::shared_ptr<Window> w = FindLocked(hWnd);
  if (!w) return FALSE;
  lpwndpl->length = sizeof(WINDOWPLACEMENT);
  lpwndpl->flags = 0;
  lpwndpl->showCmd = (w->style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                     : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                : SW_SHOWNORMAL;
  lpwndpl->ptMinPosition = POINT{-1, -1};
  lpwndpl->ptMaxPosition = POINT{-1, -1};
  lpwndpl->rcNormalPosition = w->rect;
  return TRUE;
}

extern "C" BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* lpwndpl) {
  if (!lpwndpl || lpwndpl->length != sizeof(WINDOWPLACEMENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const RECT& r = lpwndpl->rcNormalPosition;
  // The rect is applied before the show state, and a failure here leaves the show state untouched.
  if (!SetWindowPos(hWnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE)) {
    return FALSE;
  }
  ShowWindowAs(hWnd, static_cast<int>(lpwndpl->showCmd), false);
  return TRUE;
}

extern "C" BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint) { return ShiftByClientOrigin(hWnd, lpPoint, -1); }

extern "C" BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint) { return ShiftByClientOrigin(hWnd, lpPoint, 1); }

extern "C" int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
  if ((hWndFrom && !IsWindow(hWndFrom)) || (hWndTo && !IsWindow(hWndTo))) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // A null handle stands for the screen, with origin (0, 0). From an origin of (110, 220) to one
  // of (100, 200) the shift is (10, 20), so the point (5, 5) becomes (15, 25).
  POINT from = hWndFrom ? ClientOrigin(hWndFrom) : POINT{0, 0};
  POINT to = hWndTo ? ClientOrigin(hWndTo) : POINT{0, 0};
  LONG dx = from.x - to.x;
  LONG dy = from.y - to.y;
  for (UINT i = 0; lpPoints && i < cPoints; ++i) {
    lpPoints[i].x += dx;
    lpPoints[i].y += dy;
  }
  // Two windows with the same origin give a result of 0, as failure does; the cleared error code
  // lets a caller tell them apart.
  SetLastError(ERROR_SUCCESS);
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}
