// The scroll bar class (SB_CTL bars): a range and a position, and the
// user's actions told to the parent as WM_HSCROLL (WM_VSCROLL with
// SBS_VERT) with their SB_ code, then SB_ENDSCROLL. As on Windows the bar
// does not move its thumb by itself: the parent sets the position it
// chooses. Arrows are as long as the bar is thick, the thumb as well.
#include "../window_table.h"
#include "control_state.h"
#include "win/scrollbar.h"
#include "win/strings.h"

namespace mfp::user {
namespace {

struct Bar {
  int min = 0, max = 100, pos = 0;
  bool tracking = false;
  int grab = 0;  // the pointer's distance from the thumb's start while tracking
};

int Within(const Bar& b, int v) { return v < b.min ? b.min : v > b.max ? b.max : v; }

bool Vertical(HWND h) { return (StyleOf(h) & SBS_VERT) != 0; }

// The bar's length along its axis and its thickness (the arrow's length).
void Extent(HWND h, int& length, int& arrow) {
  RECT r;
  GetClientRect(h, &r);
  length = Vertical(h) ? r.bottom : r.right;
  arrow = Vertical(h) ? r.right : r.bottom;
  if (2 * arrow > length) arrow = length / 2;
}

// Where the thumb starts along the axis, and the room it moves in.
int ThumbStart(HWND h, const Bar& b, int& room) {
  int length, arrow;
  Extent(h, length, arrow);
  room = length - 3 * arrow;
  if (room <= 0 || b.max <= b.min) return arrow;
  return arrow + static_cast<int>(static_cast<long long>(b.pos - b.min) * room / (b.max - b.min));
}

// The position of a thumb that starts at `start`.
int PositionAt(HWND h, const Bar& b, int start) {
  int room, length, arrow;
  ThumbStart(h, b, room);
  Extent(h, length, arrow);
  if (room <= 0) return b.min;
  long long v = b.min + (static_cast<long long>(start - arrow) * (b.max - b.min) + room / 2) / room;
  return v < b.min ? b.min : v > b.max ? b.max : static_cast<int>(v);
}

void Tell(HWND h, WORD code, int pos) {
  HWND parent = GetParent(h);
  if (!parent) return;
  UINT message = Vertical(h) ? WM_VSCROLL : WM_HSCROLL;
  SendMessageA(parent, message, MAKEWPARAM(code, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(h));
  if (code != SB_THUMBTRACK)
    SendMessageA(parent, message, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(h));
}

bool Key(HWND h, WPARAM key) {
  switch (key) {
    case VK_LEFT:
    case VK_UP:
      return Tell(h, SB_LINELEFT, 0), true;
    case VK_RIGHT:
    case VK_DOWN:
      return Tell(h, SB_LINERIGHT, 0), true;
    case VK_PRIOR:
      return Tell(h, SB_PAGELEFT, 0), true;
    case VK_NEXT:
      return Tell(h, SB_PAGERIGHT, 0), true;
    case VK_HOME:
      return Tell(h, SB_LEFT, 0), true;
    case VK_END:
      return Tell(h, SB_RIGHT, 0), true;
    default:
      return false;
  }
}

int Along(HWND h, LPARAM lParam) {
  return Vertical(h) ? static_cast<short>(HIWORD(lParam)) : static_cast<short>(LOWORD(lParam));
}

// A press: an arrow steps a line, the trough a page, the thumb is taken.
void Press(HWND h, Bar& b, int at) {
  int length, arrow, room;
  Extent(h, length, arrow);
  int start = ThumbStart(h, b, room);
  if (at < arrow) return Tell(h, SB_LINELEFT, 0);
  if (at >= length - arrow) return Tell(h, SB_LINERIGHT, 0);
  if (at < start) return Tell(h, SB_PAGELEFT, 0);
  if (at >= start + arrow) return Tell(h, SB_PAGERIGHT, 0);
  b.tracking = true;
  b.grab = at - start;
  SetCapture(h);
}

LRESULT CALLBACK ScrollBarProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  KeepState<Bar>(h, message);
  Bar* b = StateOf<Bar>(h);
  if (!b) return DefWindowProcA(h, message, wParam, lParam);
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case SBM_GETPOS:
      return b->pos;
    case SBM_SETPOS: {
      int before = b->pos;
      b->pos = Within(*b, static_cast<int>(wParam));
      return before;
    }
    case SBM_GETRANGE:
      if (wParam) *reinterpret_cast<int*>(wParam) = b->min;
      if (lParam) *reinterpret_cast<int*>(lParam) = b->max;
      return 0;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      int before = b->pos;
      b->min = static_cast<int>(wParam);
      b->max = static_cast<int>(lParam);
      if (b->max < b->min) b->max = b->min;
      b->pos = Within(*b, b->pos);
      return before;
    }
    case WM_KEYDOWN:
      return Key(h, wParam) ? 0 : DefWindowProcA(h, message, wParam, lParam);
    case WM_LBUTTONDBLCLK:  // a quick second press is a press
    case WM_LBUTTONDOWN:
      if (IsWindowEnabled(h)) Press(h, *b, Along(h, lParam));
      return 0;
    case WM_MOUSEMOVE:
      if (b->tracking) Tell(h, SB_THUMBTRACK, PositionAt(h, *b, Along(h, lParam) - b->grab));
      return 0;
    case WM_LBUTTONUP:
      if (b->tracking) {
        b->tracking = false;
        ReleaseCapture();
        Tell(h, SB_THUMBPOSITION, PositionAt(h, *b, Along(h, lParam) - b->grab));
      }
      return 0;
    default:
      return DefWindowProcA(h, message, wParam, lParam);
  }
}

void RegisterScrollBar() { RegisterControlClass("ScrollBar", ScrollBarProc); }
const bool registered = AddPlatformClassRegistrar(RegisterScrollBar);

HWND ControlBar(HWND h, int bar) {
  if (bar != SB_CTL || !h) return nullptr;
  char cls[16] = "";
  GetClassNameA(h, cls, sizeof cls);
  return lstrcmpiA(cls, "ScrollBar") == 0 ? h : nullptr;
}

}  // namespace
}  // namespace mfp::user

using mfp::user::ControlBar;

// Only the bars of scroll-bar controls (SB_CTL); windows have no bars of
// their own here.
extern "C" int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL) {
  HWND bar = ControlBar(hWnd, nBar);
  return bar ? static_cast<int>(SendMessageA(bar, SBM_SETPOS, static_cast<WPARAM>(nPos), 0)) : 0;
}

extern "C" int GetScrollPos(HWND hWnd, int nBar) {
  HWND bar = ControlBar(hWnd, nBar);
  return bar ? static_cast<int>(SendMessageA(bar, SBM_GETPOS, 0, 0)) : 0;
}

extern "C" BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL) {
  HWND bar = ControlBar(hWnd, nBar);
  if (!bar) return FALSE;
  SendMessageA(bar, SBM_SETRANGE, static_cast<WPARAM>(nMinPos), nMaxPos);
  return TRUE;
}

extern "C" BOOL GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos) {
  HWND bar = ControlBar(hWnd, nBar);
  if (!bar || !lpMinPos || !lpMaxPos) return FALSE;
  SendMessageA(bar, SBM_GETRANGE, reinterpret_cast<WPARAM>(lpMinPos), reinterpret_cast<LPARAM>(lpMaxPos));
  return TRUE;
}
