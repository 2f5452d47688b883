// The display's events as the platform's messages, posted to the window's
// queue as Windows would queue them: keys to the focus (with their
// Windows-1252 characters; the focus as it is when they are taken),
// buttons to the control under the pointer (which takes the focus when the
// click is dispatched), the
// window manager's close as SC_CLOSE, moves and sizes given by the window
// manager back to the window's record. A disabled window (the owner of a
// modal dialog) takes no input.
#include <X11/keysym.h>

#include "win/dialog.h"
#include "win/display.h"
#include "win/gdi.h"
#include "win/strings.h"
#include "x11_display.h"

namespace mfp::x11 {
namespace {

DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }

// Group boxes and plain statics let clicks through to what lies beneath
// (as their HTTRANSPARENT answer does on Windows).
bool TakesClicks(HWND h) {
  char cls[32] = "";
  GetClassNameA(h, cls, sizeof cls);
  DWORD style = StyleOf(h);
  if (lstrcmpiA(cls, "Button") == 0 && (style & BS_TYPEMASK) == BS_GROUPBOX) return false;
  if (lstrcmpiA(cls, "Static") == 0 && !(style & SS_NOTIFY)) return false;
  return true;
}

// A drop-down combo box takes clicks on its selection field only, the part
// pictures show: its window is as tall as the list it would drop, which
// must not hide the controls beneath.
bool OffComboField(HWND h, const RECT& r, POINT p) {
  char cls[32] = "";
  GetClassNameA(h, cls, sizeof cls);
  if (lstrcmpiA(cls, "ComboBox") != 0 || (StyleOf(h) & 3) == CBS_SIMPLE) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(h, WM_GETFONT, 0, 0)));
  SIZE s{0, 0};
  GetTextExtentPoint32A(dc, "Xg", 2, &s);
  if (old) SelectObject(dc, old);
  DeleteDC(dc);
  return p.y >= r.top + (s.cy > 0 ? s.cy : 13) + 8;
}

// The deepest visible child under a point of `parent`'s client area (the
// point comes back in that child's client coordinates); `parent` itself
// when none takes it.
HWND ChildUnder(HWND parent, POINT& point) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!(StyleOf(child) & WS_VISIBLE)) continue;
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    if (!PtInRect(&r, point) || OffComboField(child, r, point)) continue;
    POINT inside = point;
    MapWindowPoints(parent, child, &inside, 1);
    HWND deeper = ChildUnder(child, inside);
    if (deeper == child && !TakesClicks(child)) continue;
    point = inside;
    return deeper;
  }
  return parent;
}

// The focus when it lies in the window, else the window itself.
HWND KeyTarget(HWND top) {
  HWND focus = GetFocus();
  return focus && (focus == top || IsChild(top, focus)) ? focus : top;
}

WPARAM ButtonKeys(unsigned state) {
  WPARAM keys = 0;
  if (state & Button1Mask) keys |= MK_LBUTTON;
  if (state & Button3Mask) keys |= MK_RBUTTON;
  if (state & ShiftMask) keys |= MK_SHIFT;
  if (state & ControlMask) keys |= MK_CONTROL;
  return keys;
}

LPARAM Point(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

void Key(HWND top, const XKeyEvent& e, bool down) {
  XKeyEvent copy = e;
  KeySym unshifted = XLookupKeysym(&copy, 0);
  KeySym typed = 0;
  char ignored[8];
  XLookupString(&copy, ignored, sizeof ignored, &typed, nullptr);
  int vk = VirtualKeyOf(unshifted);
  if (!IsWindowEnabled(top)) return;
  bool alt = (e.state & Mod1Mask) != 0 || vk == VK_MENU;
  UINT message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
  unsigned char ch = down && !(e.state & ControlMask) ? Cp1252Of(typed) : 0;
  LPARAM lParam = 1 | mfp::kKeyCarriesCharacter | (static_cast<LPARAM>(ch) << 16);
  if (alt) lParam |= LPARAM{1} << 29;
  if (!down) lParam |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
  PostMessageA(KeyTarget(top), message, static_cast<WPARAM>(vk ? vk : 0xFF), lParam);
}

void Button(HWND top, Shown& s, const XButtonEvent& e, bool down) {
  if (e.button != Button1 && e.button != Button3) return;  // wheel and middle button: nothing yet
  if (!IsWindowEnabled(top)) return;
  POINT p{e.x, e.y};
  HWND target = top;
  if (!down && e.button == Button1 && s.pressed && IsWindow(s.pressed)) {
    target = s.pressed;  // the button up goes where the button went down
    MapWindowPoints(top, target, &p, 1);
  } else {
    target = ChildUnder(top, p);
  }
  if (down && e.button == Button1) s.pressed = target;
  if (!down && e.button == Button1) s.pressed = nullptr;
  UINT message = e.button == Button1 ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP) : (down ? WM_RBUTTONDOWN : WM_RBUTTONUP);
  PostMessageA(target, message, ButtonKeys(e.state), Point(p));
}

// Where the window manager put the client area (root coordinates).
void Configured(HWND top, Shown& s, const XConfigureEvent& e) {
  Connection& c = Link();
  int x = e.x, y = e.y;
  ::Window child;
  if (!e.send_event) XTranslateCoordinates(c.display, s.xwindow, c.root, 0, 0, &x, &y, &child);
  RECT now{x, y, x + e.width, y + e.height};
  if (EqualRect(&now, &s.placed)) return;
  RECT window, client;
  GetWindowRect(top, &window);
  GetClientRect(top, &client);
  POINT origin{0, 0};
  ClientToScreen(top, &origin);
  int left = origin.x - window.left, topInset = origin.y - window.top;
  int width = window.right - window.left, height = window.bottom - window.top;
  bool resized = e.width != client.right || e.height != client.bottom;
  if (resized && (GetWindowLongA(top, GWL_STYLE) & WS_THICKFRAME)) {
    width += e.width - client.right;
    height += e.height - client.bottom;
  }
  s.placed = now;
  SetWindowPos(top, nullptr, x - left, y - topInset, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  if (resized) s.dirty = true;
}

}  // namespace

void HandleEvent(const XEvent& event) {
  Connection& c = Link();
  HWND top = WindowOf(event.xany.window);
  if (!top) return;
  Shown& s = c.shown[top];
  switch (event.type) {
    case Expose:
      s.dirty = true;
      break;
    case KeyPress:
    case KeyRelease:
      Key(top, event.xkey, event.type == KeyPress);
      break;
    case ButtonPress:
    case ButtonRelease:
      Button(top, s, event.xbutton, event.type == ButtonPress);
      break;
    case MotionNotify: {
      if (!IsWindowEnabled(top)) break;
      POINT p{event.xmotion.x, event.xmotion.y};
      HWND target = ChildUnder(top, p);
      PostMessageA(target, WM_MOUSEMOVE, ButtonKeys(event.xmotion.state), Point(p));
      break;
    }
    case ConfigureNotify:
      Configured(top, s, event.xconfigure);
      break;
    case FocusIn:
      if (IsWindowEnabled(top) && GetActiveWindow() != top) SetActiveWindow(top);
      break;
    case ClientMessage:
      if (event.xclient.message_type == c.wmProtocols &&
          static_cast<Atom>(event.xclient.data.l[0]) == c.wmDeleteWindow && IsWindowEnabled(top))
        PostMessageA(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    default:
      break;
  }
}

}  // namespace mfp::x11
