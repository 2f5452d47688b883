// The track bar class.
#include "../controls/control_state.h"
#include "../window_table.h"
#include "win/commctrl.h"

namespace mfp::user {
namespace {

// Keeps the position, range and step sizes of a track bar and answers the TBM_ messages from them.
// Keys go through Key to Move, which limits the new position, stores it and then tells the parent;
// positions set by message are limited too but send no scroll message. Changes of range limit the
// position again, so it stays inside.
struct Track {
  int min = 0, max = 100, pos = 0, line = 1, page = 20;
};

// Takes a long long so that a position plus a page cannot overflow before it is limited: in
// 0..100, 95 + 20 = 115 gives 100.
int Within(const Track& t, long long v) { return static_cast<int>(v < t.min ? t.min : v > t.max ? t.max : v); }

// A user's move: the position changes, then the parent hears the move's
// code and the end of the track.
void Move(HWND h, Track& t, long long to, WORD code) {
  // Stored before the parent hears of it, since the message carries just the code and a handler
  // that asks TBM_GETPOS must get the new value.
  t.pos = Within(t, to);
  HWND parent = GetParent(h);
  if (!parent) return;
  UINT message = (StyleOf(h) & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
  SendMessageA(parent, message, code, reinterpret_cast<LPARAM>(h));
  SendMessageA(parent, message, TB_ENDTRACK, reinterpret_cast<LPARAM>(h));
}

// Right and down raise the position, left and up lower it, whatever the bar's direction. The
// parent is told even when the position was at its end already.
bool Key(HWND h, Track& t, WPARAM key) {
  switch (key) {
    case VK_RIGHT:
    case VK_DOWN:
      return Move(h, t, static_cast<long long>(t.pos) + t.line, TB_LINEDOWN), true;
    case VK_LEFT:
    case VK_UP:
      return Move(h, t, static_cast<long long>(t.pos) - t.line, TB_LINEUP), true;
    case VK_NEXT:
      return Move(h, t, static_cast<long long>(t.pos) + t.page, TB_PAGEDOWN), true;
    case VK_PRIOR:
      return Move(h, t, static_cast<long long>(t.pos) - t.page, TB_PAGEUP), true;
    case VK_HOME:
      return Move(h, t, t.min, TB_TOP), true;
    case VK_END:
      return Move(h, t, t.max, TB_BOTTOM), true;
    default:
      return false;
  }
}

LRESULT CALLBACK TrackProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  KeepState<Track>(h, message);
  Track* t = StateOf<Track>(h);
  if (!t) return DefWindowProcA(h, message, wParam, lParam);
  switch (message) {
    case TBM_GETPOS:
      return t->pos;
    case TBM_GETRANGEMIN:
      return t->min;
    case TBM_GETRANGEMAX:
      return t->max;
    case TBM_SETPOS:
      t->pos = Within(*t, static_cast<int>(lParam));
      return 0;
    case TBM_SETRANGE:
      // Both ends come packed as signed 16-bit halves; TBM_SETRANGEMIN and TBM_SETRANGEMAX take a
      // full int.
      t->min = static_cast<short>(LOWORD(lParam));
      t->max = static_cast<short>(HIWORD(lParam));
      t->pos = Within(*t, t->pos);
      return 0;
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
      (message == TBM_SETRANGEMIN ? t->min : t->max) = static_cast<int>(lParam);
      t->pos = Within(*t, t->pos);
      return 0;
    case TBM_SETPAGESIZE:
    case TBM_SETLINESIZE: {
      int& size = message == TBM_SETPAGESIZE ? t->page : t->line;
      int before = size;
      size = static_cast<int>(lParam);
      return before;
    }
    case TBM_GETPAGESIZE:
      return t->page;
    case TBM_GETLINESIZE:
      return t->line;
    case WM_GETDLGCODE:
      // Without this a dialog would use the arrow keys to move the focus between controls.
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      Key(h, *t, wParam);
      return 0;
    default:
      return DefWindowProcA(h, message, wParam, lParam);
  }
}

void RegisterTrack() { RegisterControlClass(TRACKBAR_CLASS, TrackProc); }
const bool registered = AddPlatformClassRegistrar(RegisterTrack);

}  // namespace
}  // namespace mfp::user
