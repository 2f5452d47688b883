// The up-down class and its buddy.
#include <cstdlib>
#include <string>

#include "../controls/control_state.h"
#include "../window_table.h"
#include "win/commctrl.h"

namespace mfp::user {
namespace {

// Steps a number up or down by key or click and keeps it in step with a buddy window's text when
// UDS_SETBUDDYINT is set. Step reads the buddy, asks the parent through UDN_DELTAPOS, limits or
// wraps the result, writes the buddy and then sends a scroll message. The range may run backwards,
// as the default 100 to 0 does, so limits go through Lowest and Highest.
struct UpDown {
  int min = 100, max = 0, pos = 0;
  HWND buddy = nullptr;
  bool buddyChecked = false;
};

// The buddy: given, or with UDS_AUTOBUDDY the sibling made just before.
HWND Buddy(HWND h, UpDown& u) {
  // The sibling is looked up once, at first need, and the result is kept, even when it is null.
  if (!u.buddyChecked) {
    u.buddyChecked = true;
    if (!u.buddy && (StyleOf(h) & UDS_AUTOBUDDY)) u.buddy = GetWindow(h, GW_HWNDPREV);
  }
  // The handle is kept but may outlive its window, so it is tested at each use.
  return u.buddy && IsWindow(u.buddy) ? u.buddy : nullptr;
}

int Lowest(const UpDown& u) { return u.min < u.max ? u.min : u.max; }
int Highest(const UpDown& u) { return u.min < u.max ? u.max : u.min; }

// With UDS_SETBUDDYINT the buddy's number is the position.
void ReadBuddy(HWND h, UpDown& u) {
  HWND b = Buddy(h, u);
  if (!b || !(StyleOf(h) & UDS_SETBUDDYINT)) return;
  char text[32] = "";
  GetWindowTextA(b, text, sizeof text);
  char* end;
  long v = std::strtol(text, &end, 10);
  // Text that does not start with a number leaves the position alone; "12abc" reads as 12, and 250
  // in a range of 0..100 becomes 100.
  if (end != text) u.pos = static_cast<int>(v < Lowest(u) ? Lowest(u) : v > Highest(u) ? Highest(u) : v);
}

void WriteBuddy(HWND h, UpDown& u) {
  HWND b = Buddy(h, u);
  if (b && (StyleOf(h) & UDS_SETBUDDYINT)) SetWindowTextA(b, std::to_string(u.pos).c_str());
}

// One step up (towards the maximum) or down, as a click or key makes it.
void Step(HWND h, UpDown& u, bool up) {
  // The user may have typed into the buddy since the last step, so the step starts from its text.
  ReadBuddy(h, u);
  // Up means towards max. With min 100 and max 0, up gives -1; with min 0 and max 100 it gives 1.
  int delta = (up == (u.max >= u.min)) ? 1 : -1;
  HWND parent = GetParent(h);
  NMUPDOWN n{{h, static_cast<UINT_PTR>(GetDlgCtrlID(h)), UDN_DELTAPOS}, u.pos, delta};
  // A nonzero answer refuses the step, before anything is stored. The handler may also change
  // iDelta, which is why the sum below reads it back from n.
  if (parent && SendMessageA(parent, WM_NOTIFY, n.hdr.idFrom, reinterpret_cast<LPARAM>(&n))) return;
  long long to = static_cast<long long>(u.pos) + n.iDelta;
  // Wrapping goes to the opposite end and drops the excess: in 0..100, 100 + 1 becomes 0 with
  // UDS_WRAP and 100 without.
  if (to > Highest(u)) to = (StyleOf(h) & UDS_WRAP) ? Lowest(u) : Highest(u);
  if (to < Lowest(u)) to = (StyleOf(h) & UDS_WRAP) ? Highest(u) : Lowest(u);
  u.pos = static_cast<int>(to);
  WriteBuddy(h, u);
  if (parent)
    SendMessageA(parent, (StyleOf(h) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, u.pos),
                 reinterpret_cast<LPARAM>(h));
}

LRESULT CALLBACK UpDownProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  KeepState<UpDown>(h, message);
  UpDown* u = StateOf<UpDown>(h);
  if (!u) return DefWindowProcA(h, message, wParam, lParam);
  switch (message) {
    case UDM_SETRANGE:
      // The low word is the maximum and the high word the minimum, both signed, and the maximum
      // may be the smaller.
      u->max = static_cast<short>(LOWORD(lParam));
      u->min = static_cast<short>(HIWORD(lParam));
      return 0;
    case UDM_GETRANGE:
      return MAKELONG(u->max, u->min);
    case UDM_SETPOS: {
      int before = u->pos;
      int v = static_cast<short>(LOWORD(lParam));
      u->pos = v < Lowest(*u) ? Lowest(*u) : v > Highest(*u) ? Highest(*u) : v;
      WriteBuddy(h, *u);
      return before;
    }
    case UDM_GETPOS:
      ReadBuddy(h, *u);
      return MAKELONG(u->pos, 0);
    case UDM_SETBUDDY: {
      // Asked before the change, so the caller gets the earlier buddy, an automatic one included.
      HWND before = Buddy(h, *u);
      u->buddy = reinterpret_cast<HWND>(wParam);
      // Stops a later automatic lookup from replacing a buddy that was set to null on purpose.
      u->buddyChecked = true;
      return reinterpret_cast<LRESULT>(before);
    }
    case UDM_GETBUDDY:
      return reinterpret_cast<LRESULT>(Buddy(h, *u));
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      if (wParam == VK_UP || wParam == VK_RIGHT) Step(h, *u, true);
      if (wParam == VK_DOWN || wParam == VK_LEFT) Step(h, *u, false);
      return 0;
    case WM_LBUTTONDBLCLK:  // a quick second press is a press
    case WM_LBUTTONDOWN: {  // the upper (or right) half steps up
      RECT r;
      GetClientRect(h, &r);
      bool horizontal = (StyleOf(h) & UDS_HORZ) != 0;
      int at = horizontal ? static_cast<short>(LOWORD(lParam)) : static_cast<short>(HIWORD(lParam));
      // In a control 20 pixels high, y = 9 steps up and y = 10 down; in one 20 wide, x = 10 steps
      // up and x = 9 down.
      Step(h, *u, horizontal ? at >= r.right / 2 : at < r.bottom / 2);
      return 0;
    }
    default:
      return DefWindowProcA(h, message, wParam, lParam);
  }
}

void RegisterUpDown() { RegisterControlClass(UPDOWN_CLASS, UpDownProc); }
const bool registered = AddPlatformClassRegistrar(RegisterUpDown);

}  // namespace
}  // namespace mfp::user
