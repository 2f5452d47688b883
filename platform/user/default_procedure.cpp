// The default window procedure, window text and CallWindowProc.
#include <cstring>

#include "win/images.h"
#include "remote.h"
#include "win/errors.h"
#include "win/module.h"
#include "win/strings.h"
#include "window_ops.h"
#include "window_table.h"

namespace mfp::user {
namespace {

// Answers the messages a window's own procedure leaves over, and reads and writes window text. The
// text sits in the window record, which is looked up and touched here only under the window lock.
// For a local window the text calls go out as messages, so its procedure may answer them itself;
// left to the default, they end in SetText, CopyText or TextLength. For a remote window
// QueryRemoteWindow supplies the title and no message is sent from here. Helpers copy what they
// need and release the lock before anything is sent or published.
void SetText(HWND hwnd, LPCSTR text) {
  {
    // The inner block ends the lock before RepublishWindow, which takes it again for its own copy.
    std::lock_guard<WindowMutex> lock(WindowLock());
    std::shared_ptr<Window> w = LookupLocked(hwnd);
    if (!w) return;
    // A MAKEINTRESOURCE value is a number below 0x10000, not an address, so reading it as a string
    // would fault; it is stored as empty text, as null is.
    w->text = text && !IS_INTRESOURCE(text) ? text : "";
  }
  RepublishWindow(hwnd);
}

LRESULT CopyText(HWND hwnd, WPARAM size, LPSTR buffer) {
  if (size == 0 || !buffer) return 0;
  std::lock_guard<WindowMutex> lock(WindowLock());
  std::shared_ptr<Window> w = LookupLocked(hwnd);
  if (!w) return 0;
  // The size counts the terminator: "Hello" with size 4 copies 3 characters and returns 3. Size 0
  // was turned away above, so size - 1 cannot wrap.
  size_t n = std::min<size_t>(w->text.size(), size - 1);
  memcpy(buffer, w->text.data(), n);
  buffer[n] = '\0';
  return static_cast<LRESULT>(n);
}

LRESULT TextLength(HWND hwnd) {
  std::lock_guard<WindowMutex> lock(WindowLock());
  std::shared_ptr<Window> w = LookupLocked(hwnd);
  return w ? static_cast<LRESULT>(w->text.size()) : 0;
}

// The client area for a proposed window rectangle.
void CalcClient(HWND hwnd, RECT& r) {
  DWORD style = 0, exStyle = 0;
  {
    std::lock_guard<WindowMutex> lock(WindowLock());
    std::shared_ptr<Window> w = LookupLocked(hwnd);
    if (w) {
      style = w->style;
      exStyle = w->exStyle;
    }
  }
  RECT f = FrameInsets(style, exStyle, true);
  r.left += f.left;
  r.top += f.top;
  // Clamping keeps a rectangle smaller than its frame empty rather than inverted: with left 0,
  // right 5 and insets of 4, left becomes 4 and right max(4, 1) = 4.
  r.right = std::max(r.left, r.right - f.right);
  r.bottom = std::max(r.top, r.bottom - f.bottom);
}

HWND ParentOfChild(HWND hwnd) {
  std::lock_guard<WindowMutex> lock(WindowLock());
  std::shared_ptr<Window> w = LookupLocked(hwnd);
  return w ? w->parent : nullptr;
}

}  // namespace

// Copies the class name and title under the lock, so PublishWindow works on strings that no longer
// depend on the record. A window not marked published is left alone.
void RepublishWindow(HWND hwnd) {
  std::string className, title;
  {
    std::lock_guard<WindowMutex> lock(WindowLock());
    std::shared_ptr<Window> w = LookupLocked(hwnd);
    if (!w || !w->published) return;
    className = w->cls->name;
    title = w->text;
  }
  PublishWindow(hwnd, className, title);
}

}  // namespace mfp::user

using namespace mfp::user;

extern "C" LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  switch (Msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      if (cs && cs->lpszName) SetText(hWnd, cs->lpszName);
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      // A nonzero wParam means lParam points to NCCALCSIZE_PARAMS, whose first rectangle is the
      // proposed window; otherwise it points to a bare RECT. Either is rewritten in place as the
      // client area.
      RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
      if (r) CalcClient(hWnd, *r);
      return 0;
    }
    case WM_SETTEXT:
      SetText(hWnd, reinterpret_cast<LPCSTR>(lParam));
      return TRUE;
    case WM_GETTEXT:
      return CopyText(hWnd, wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH:
      return TextLength(hWnd);
    case WM_WINDOWPOSCHANGED: {
      auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      // WM_SIZE and WM_MOVE are derived here, so a procedure that keeps WM_WINDOWPOSCHANGED to
      // itself does not get them from this code.
      if (pos && (!(pos->flags & SWP_NOSIZE) || !(pos->flags & SWP_NOMOVE))) {
        RECT c;
        GetClientRect(hWnd, &c);
        POINT o = ClientOrigin(hWnd);
        // With a parent, the position becomes relative to the parent's client area: origins (130,
        // 90) and (100, 50) give (30, 40) in WM_MOVE.
        if (HWND parent = ParentOfChild(hWnd)) {
          POINT po = ClientOrigin(parent);
          o.x -= po.x;
          o.y -= po.y;
        }
        DWORD style = static_cast<DWORD>(GetWindowLongA(hWnd, GWL_STYLE));
        // Minimized is tested first, so it wins if both style bits are set.
        WPARAM kind = (style & WS_MINIMIZE) ? SIZE_MINIMIZED : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        if (!(pos->flags & SWP_NOSIZE)) SendMessageA(hWnd, WM_SIZE, kind, MAKELPARAM(c.right, c.bottom));
        if (!(pos->flags & SWP_NOMOVE)) SendMessageA(hWnd, WM_MOVE, 0, MAKELPARAM(o.x, o.y));
      }
      return 0;
    }
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_SYSCOMMAND:
      // The system uses the low four bits of wParam itself, so they are masked off: 0xF063 still
      // counts as SC_CLOSE, 0xF060. Sending WM_CLOSE rather than destroying lets the window's
      // procedure refuse.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageA(hWnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      if (info) {
        info->ptMaxSize = POINT{GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
        info->ptMaxPosition = POINT{-4, -4};
        info->ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
        info->ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
      }
      return 0;
    }
    case WM_ACTIVATE:
      // The high word is nonzero for a minimized window, which is activated without taking the
      // focus.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(hWnd);
      return 0;
    case WM_CONTEXTMENU:
    case WM_HELP:
    case WM_MOUSEWHEEL:
      // A child leaves these to its parent.
      if (HWND parent = ParentOfChild(hWnd)) return SendMessageA(parent, Msg, wParam, lParam);
      return 0;
    case WM_SETCURSOR: {
      // The parent first; then, over the client area of the window under
      // the mouse (wParam), its class's cursor.
      if (HWND parent = ParentOfChild(hWnd); parent && SendMessageA(parent, Msg, wParam, lParam)) return TRUE;
      // When a child passes the message up, wParam still names the child, so a parent's default
      // stops here with FALSE and the child goes on to set its own cursor.
      if (reinterpret_cast<HWND>(wParam) != hWnd) return FALSE;
      auto cursor = reinterpret_cast<HCURSOR>(GetClassLongPtrA(hWnd, GCLP_HCURSOR));
      if (static_cast<short>(LOWORD(lParam)) != HTCLIENT || !cursor) return FALSE;
      SetCursor(cursor);
      return TRUE;
    }
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
    case WM_NCACTIVATE:
      return TRUE;
    case WM_MOUSEACTIVATE:
      return MA_ACTIVATE;
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_ERASEBKGND:
      return GetClassLongPtrA(hWnd, GCLP_HBRBACKGROUND) ? 1 : 0;
    case WM_NOTIFYFORMAT:
      return 1;  // NFR_ANSI: this system's text is 8-bit
    default:
      return 0;
  }
}

// Calls the given procedure directly instead of sending a message; the assertion runs even when
// the procedure is null, which then answers 0.
extern "C" LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  mfp::user::AssertMayCallProcedure();
  return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}

extern "C" BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString) {
  if (!hWnd) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) ? TRUE : FALSE;
}

extern "C" int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
  if (!lpString || nMaxCount <= 0) return 0;
  // Emptied before the lookups, so a failure below leaves a valid empty string.
  lpString[0] = '\0';
  if (IsRemoteWindow(hWnd)) {
    RemoteInfo info;
    if (!QueryRemoteWindow(hWnd, info)) return 0;
    lstrcpynA(lpString, info.title.c_str(), nMaxCount);
    return lstrlenA(lpString);
  }
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LRESULT n = SendMessageA(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString));
  // The answer may come from an application's procedure and can be any number. Clamping it to
  // 0..nMaxCount - 1 keeps the terminator inside the buffer: an answer of 50 for a buffer of 10
  // writes at index 9.
  if (n < 0) n = 0;
  if (n > nMaxCount - 1) n = nMaxCount - 1;
  lpString[n] = '\0';
  return static_cast<int>(n);
}

extern "C" int GetWindowTextLengthA(HWND hWnd) {
  if (IsRemoteWindow(hWnd)) {
    RemoteInfo info;
    return QueryRemoteWindow(hWnd, info) ? static_cast<int>(info.title.size()) : 0;
  }
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0));
}
