// The display's events as the platform's messages, posted to the window's
// queue as Windows would queue them: keys to the focus (with their
// Windows-1252 characters; the focus as it is when they are taken),
// buttons to the control under the pointer (which takes the focus when the
// click is dispatched; a quick second press there a double click when its
// class asks for them; all of them to a window holding the capture), the
// wheel to the focus, the
// window manager's close as SC_CLOSE, moves and sizes given by the window
// manager back to the window's record. A disabled window (the owner of a
// modal dialog) takes no input.
#include <X11/keysym.h>

#include <cstdlib>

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

bool IsCombo(HWND h) {
  char cls[32] = "";
  GetClassNameA(h, cls, sizeof cls);
  return lstrcmpiA(cls, "ComboBox") == 0;
}

bool Dropped(HWND h) { return IsCombo(h) && SendMessageA(h, CB_GETDROPPEDSTATE, 0, 0); }

// A drop-down combo box with its list closed takes clicks on its selection
// field only, the part pictures show: its window is as tall as the list it
// drops, which must not hide the controls beneath.
bool OffComboField(HWND h, const RECT& r, POINT p) {
  if (!IsCombo(h) || (StyleOf(h) & 3) == CBS_SIMPLE || Dropped(h)) return false;
  return p.y >= r.top + SendMessageA(h, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
}

bool Under(HWND parent, HWND child, POINT point, RECT& r) {
  if (!(StyleOf(child) & WS_VISIBLE)) return false;
  GetWindowRect(child, &r);
  MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  return PtInRect(&r, point) && !OffComboField(child, r, point);
}

// The deepest visible child under a point of `parent`'s client area (the
// point comes back in that child's client coordinates); `parent` itself
// when none takes it. An open combo list lies over its siblings.
HWND ChildUnder(HWND parent, POINT& point) {
  RECT r;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!Dropped(child) || !Under(parent, child, point, r)) continue;
    MapWindowPoints(parent, child, &point, 1);
    return child;
  }
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!Under(parent, child, point, r)) continue;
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
  // Alt held: the server's Mod1, or an Alt key seen going down (a server
  // whose modifier map lacks Alt still gives its key).
  Connection& c = Link();
  if (vk == VK_MENU) c.altHeld = down;
  if (!IsWindowEnabled(top)) return;
  bool alt = (e.state & Mod1Mask) != 0 || c.altHeld || vk == VK_MENU;
  UINT message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
  unsigned char ch = down && !(e.state & ControlMask) ? Cp1252Of(typed) : 0;
  LPARAM lParam = 1 | mfp::kKeyCarriesCharacter | (static_cast<LPARAM>(ch) << 16);
  if (alt) lParam |= LPARAM{1} << 29;
  if (!down) lParam |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
  PostMessageA(KeyTarget(top), message, static_cast<WPARAM>(vk ? vk : 0xFF), lParam);
}

// The window of `top` that holds the mouse capture (SetCapture), or null.
HWND Captured(HWND top) {
  HWND held = GetCapture();
  return held && (held == top || IsChild(top, held)) ? held : nullptr;
}

// The wheel (buttons 4 and 5): WM_MOUSEWHEEL to the focus, a notch of
// WHEEL_DELTA up or down, the point in screen coordinates.
void Wheel(HWND top, const XButtonEvent& e) {
  POINT p{e.x, e.y};
  ClientToScreen(top, &p);
  const short delta = e.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA;
  PostMessageA(KeyTarget(top), WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(ButtonKeys(e.state)), static_cast<WORD>(delta)),
               Point(p));
}

// A second press of the same button on the same window, soon and near
// enough, of a class with CS_DBLCLKS: a double click.
bool DoubleClick(Shown& s, HWND target, const XButtonEvent& e, POINT p) {
  constexpr Time kDoubleClickMs = 500;
  constexpr int kNear = 4;
  const bool again = s.lastPress.window == target && s.lastPress.button == e.button &&
                     e.time - s.lastPress.time <= kDoubleClickMs && std::abs(p.x - s.lastPress.at.x) <= kNear &&
                     std::abs(p.y - s.lastPress.at.y) <= kNear &&
                     (GetClassLongA(target, GCL_STYLE) & CS_DBLCLKS);
  s.lastPress = again ? Shown::Press{} : Shown::Press{target, e.button, e.time, p};  // a third press starts anew
  return again;
}

void Button(HWND top, Shown& s, const XButtonEvent& e, bool down) {
  if (!IsWindowEnabled(top)) return;
  if (e.button == Button4 || e.button == Button5) {
    if (down) Wheel(top, e);
    return;
  }
  if (e.button != Button1 && e.button != Button3) return;  // the middle button: nothing
  POINT p{e.x, e.y};
  HWND target = top;
  if (HWND held = Captured(top)) {
    target = held;  // a window holding the capture takes every press
    MapWindowPoints(top, target, &p, 1);
  } else if (!down && e.button == Button1 && s.pressed && IsWindow(s.pressed)) {
    target = s.pressed;  // the button up goes where the button went down
    MapWindowPoints(top, target, &p, 1);
  } else {
    target = ChildUnder(top, p);
  }
  if (down && e.button == Button1) s.pressed = target;
  if (!down && e.button == Button1) s.pressed = nullptr;
  const bool left = e.button == Button1;
  UINT message = left ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP) : (down ? WM_RBUTTONDOWN : WM_RBUTTONUP);
  if (down && DoubleClick(s, target, e, p)) message = left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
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
      HWND target = Captured(top);
      if (target) MapWindowPoints(top, target, &p, 1);
      else target = ChildUnder(top, p);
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
