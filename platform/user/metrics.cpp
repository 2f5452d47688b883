// System metrics: the Windows 95 sizes of a 1024 x 768 screen, the frames
// the window styles give and the window rectangles they need.
#include "window_ops.h"
#include "win/user.h"

namespace mfp::user {
namespace {

// Answers size questions from fixed numbers, whatever display the machine has. FrameInsets turns
// style bits into the space taken on each side of the client area, and the two AdjustWindowRect
// functions grow a rectangle by it. GetSystemMetrics has its own table with many sizes written as
// plain numbers, so a frame or scroll bar size changed in one place must be changed in the other.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kCaption = 19;
constexpr int kSmallCaption = 15;
constexpr int kScrollBar = 16;
constexpr int kMenuBar = 19;

}  // namespace

RECT FrameInsets(DWORD style, DWORD exStyle, bool withScrollBars) {
  int border = 0;
  // The order matters: WS_CAPTION contains WS_DLGFRAME and WS_BORDER, so a captioned window would
  // match the later branches even when it has a thick frame.
  if (style & WS_THICKFRAME) {
    border = 4;
  } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
    border = 3;
  } else if (style & WS_BORDER) {
    border = 1;
  }
  if (exStyle & WS_EX_CLIENTEDGE) border += 2;
  if (exStyle & WS_EX_STATICEDGE) border += 1;
  RECT r{border, border, border, border};
  // Both bits must be set, since a plain border or dialog frame shares one of them.
  // WS_OVERLAPPEDWINDOW gives 4 + 19 = 23 at the top and 4 elsewhere.
  if ((style & WS_CAPTION) == WS_CAPTION) r.top += (exStyle & WS_EX_TOOLWINDOW) ? kSmallCaption : kCaption;
  if (withScrollBars) {
    if (style & WS_VSCROLL) r.right += kScrollBar;
    if (style & WS_HSCROLL) r.bottom += kScrollBar;
  }
  return r;
}

}  // namespace mfp::user

using namespace mfp::user;

extern "C" BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) {
  if (!lpRect) return FALSE;
  // Scroll bars are left out even when the style has them. A client of (0, 0, 200, 100) with
  // WS_OVERLAPPEDWINDOW and a menu becomes (-4, -42, 204, 104).
  RECT f = FrameInsets(dwStyle, dwExStyle, false);
  lpRect->left -= f.left;
  lpRect->top -= f.top + (bMenu ? kMenuBar : 0);
  lpRect->right += f.right;
  lpRect->bottom += f.bottom;
  return TRUE;
}

extern "C" BOOL AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu) {
  return AdjustWindowRectEx(lpRect, dwStyle, bMenu, 0);
}

extern "C" int GetSystemMetrics(int nIndex) {
  switch (nIndex) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
      return kScreenWidth;
    case SM_CYSCREEN:
      return kScreenHeight;
    case SM_CYFULLSCREEN:
      return kScreenHeight - kCaption;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
    case SM_CYCAPTION:
    case SM_CYMENU:
      return kCaption;
    case SM_CYSMCAPTION:
      return kSmallCaption;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXEDGE:
    case SM_CYEDGE:
      return 2;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
      return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
      return 32;
    case SM_CXSIZE:
    case SM_CYSIZE:
      return 18;
    case SM_CXMIN:
    case SM_CXMINTRACK:
      return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK:
      return 27;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
      return 75;
    case SM_CXMAXTRACK:
      return kScreenWidth + 12;
    case SM_CYMAXTRACK:
      return kScreenHeight + 12;
    case SM_CXMAXIMIZED:
      return kScreenWidth + 8;
    case SM_CYMAXIMIZED:
      return kScreenHeight + 8;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
      return 13;
    case SM_MOUSEPRESENT:
    case SM_NETWORK:
      return 1;
    case SM_CMOUSEBUTTONS:
      return 2;
    default:
      return 0;
  }
}
