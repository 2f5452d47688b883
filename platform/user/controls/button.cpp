// The button class: push and default buttons, check boxes (two and three
// states), radio buttons, group boxes and owner-drawn buttons. A click (the
// mouse, the space bar or BM_CLICK) of an enabled button changes what the
// automatic kinds show and sends BN_CLICKED to the parent.
#include "../window_table.h"
#include "control_state.h"

namespace mfp::user {
namespace {

// Keeps each button's check, press and focus flags in a record that ButtonProc reaches through the
// window's extra bytes. The mouse, the space bar and BM_CLICK all end in Click, which updates the
// automatic kinds first and then notifies the parent, so the parent's handler reads the new state.
// Radio buttons clear their neighbours by messages, not by touching the other windows' records.
struct ButtonState {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
};

DWORD Kind(HWND hwnd) { return StyleOf(hwnd) & BS_TYPEMASK; }

bool Checkable(DWORD kind) {
  switch (kind) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_AUTORADIOBUTTON:
      return true;
    default:
      return false;
  }
}

bool IsRadio(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

// An automatic radio button checks itself and unchecks the other radio
// buttons of its group.
void CheckInGroup(HWND button) {
  HWND dialog = GetParent(button);
  SendMessageA(button, BM_SETCHECK, BST_CHECKED, 0);
  if (!dialog) return;
  // The group walk is circular, so it ends on coming back to this button, or on null.
  for (HWND h = GetNextDlgGroupItem(dialog, button, FALSE); h && h != button;
       h = GetNextDlgGroupItem(dialog, h, FALSE)) {
    // Asking for the dialog code skips check boxes and other controls that share the group.
    if (SendMessageA(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) SendMessageA(h, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

void Click(HWND hwnd) {
  if (!IsWindowEnabled(hwnd)) return;
  ButtonState* s = StateOf<ButtonState>(hwnd);
  switch (Kind(hwnd)) {
    case BS_AUTOCHECKBOX:
      s->check = s->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
      break;
    case BS_AUTO3STATE:
      // Steps 0, 1, 2 and back to 0: unchecked, checked, indeterminate.
      s->check = (s->check + 1) % 3;
      break;
    case BS_AUTORADIOBUTTON:
      CheckInGroup(hwnd);
      break;
    // The other kinds don't change themselves; their parent may answer BN_CLICKED with
    // BM_SETCHECK.
    default:
      break;
  }
  NotifyParent(hwnd, BN_CLICKED);
}

LRESULT DialogCode(HWND hwnd) {
  DWORD kind = Kind(hwnd);
  if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  if (kind == BS_PUSHBUTTON || kind == BS_OWNERDRAW || kind == BS_USERBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  if (IsRadio(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  if (kind == BS_GROUPBOX) return DLGC_STATIC;
  return DLGC_BUTTON;
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Has to run before StateOf: it makes the record at WM_NCCREATE and frees it at WM_NCDESTROY,
  // after which s is null and the default procedure takes over.
  KeepState<ButtonState>(hwnd, message);
  ButtonState* s = StateOf<ButtonState>(hwnd);
  if (!s) return DefWindowProcA(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_GETDLGCODE:
      return DialogCode(hwnd);
    case BM_GETCHECK:
      return Checkable(Kind(hwnd)) ? s->check : BST_UNCHECKED;
    case BM_SETCHECK: {
      DWORD kind = Kind(hwnd);
      if (!Checkable(kind)) return 0;
      // Only three-state kinds may hold indeterminate; sending 2 to a plain check box stores 1.
      UINT most = (kind == BS_3STATE || kind == BS_AUTO3STATE) ? BST_INDETERMINATE : BST_CHECKED;
      s->check = wParam > most ? most : static_cast<UINT>(wParam);
      return 0;
    }
    case BM_GETSTATE:
      return (Checkable(Kind(hwnd)) ? s->check : 0) | (s->pushed ? BST_PUSHED : 0) | (s->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      s->pushed = wParam != 0;
      return 0;
    case BM_SETSTYLE:
      // Replaces only the low 16 bits, the button's own styles; WS_ bits such as WS_VISIBLE and
      // WS_CHILD stay.
      SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>((StyleOf(hwnd) & ~0xFFFFu) | (wParam & 0xFFFF)));
      return 0;
    case BM_CLICK:
      Click(hwnd);
      return 0;
    case WM_LBUTTONDBLCLK:  // a quick second press is a press
    case WM_LBUTTONDOWN:
      s->pushed = true;
      SetFocus(hwnd);
      return 0;
    case WM_LBUTTONUP: {
      bool was = s->pushed;
      // Cleared before Click, whose parent handler can run any code; s isn't used after that call.
      s->pushed = false;
      RECT r;
      GetClientRect(hwnd, &r);
      // The casts to short keep coordinates left of or above the button negative, so a release
      // there fails PtInRect.
      POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      if (was && PtInRect(&r, p)) Click(hwnd);
      return 0;
    }
    case WM_KEYUP:
      if (wParam == VK_SPACE) Click(hwnd);
      return 0;
    case WM_SETFOCUS:
      s->focused = true;
      return 0;
    case WM_KILLFOCUS:
      s->focused = false;
      // Losing the focus drops a press in progress, so the later release doesn't click.
      s->pushed = false;
      return 0;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

void RegisterButton() { RegisterControlClass("Button", ButtonProc); }
const bool registered = AddPlatformClassRegistrar(RegisterButton);

}  // namespace
}  // namespace mfp::user
