// The X11 backend's shared state: the connection, its atoms, the windows it
// shows for the platform's top-level windows. Internal to the module; every
// Xlib call is made with `lock` held, on the thread whose windows it
// concerns (the display seam calls sync there).
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "win/user.h"

namespace mfp::x11 {

// One shown top-level window.
struct Shown {
  ::Window xwindow = 0;
  DWORD thread = 0;
  RECT placed{};         // the client area in screen coordinates, as last given to X
  std::string title;     // Windows-1252, as last given to X
  bool dirty = true;     // exposed or new: painted at the next sync
  uint64_t paintedAt = 0;  // WindowChanges() when last painted
  HCURSOR cursor = nullptr;
  HWND pressed = nullptr;  // the control the button went down on (implicit capture)
  struct Press {            // the last press, for double clicks
    HWND window = nullptr;
    unsigned button = 0;
    Time time = 0;
    POINT at{0, 0};
  } lastPress;
};

struct Connection {
  Display* display = nullptr;
  int screen = 0;
  ::Window root = 0;
  Visual* visual = nullptr;
  int depth = 0;
  Atom wmProtocols = 0, wmDeleteWindow = 0, netWmName = 0, utf8String = 0, netWmWindowType = 0,
       netWmWindowTypeDialog = 0;
  std::recursive_mutex lock;
  std::map<HWND, Shown> shown;
  std::map<DWORD, std::deque<XEvent>> pending;  // events for other threads' windows
  bool altHeld = false;                          // an Alt key is down
};

Connection& Link();

// With the lock held: the window shown for an X window, or null.
HWND WindowOf(::Window xwindow);

// With the lock held, on the windows' thread: makes, moves, retitles and
// drops the X windows of the thread's top-level windows as their records
// say; repaints what changed (windows.cpp).
void ReconcileWindows(DWORD thread);
// With the lock held: the window's X window destroyed; false when it had none.
bool DropWindow(HWND hwnd);
void PaintWindows(DWORD thread);

// With the lock held, on the window's thread: one event as the platform's
// messages (input.cpp).
void HandleEvent(const XEvent& event);

// A key as a virtual-key code (0 for none) and the Windows-1252 character
// it types (0 for none) (keys.cpp).
int VirtualKeyOf(KeySym unshifted);
unsigned char Cp1252Of(KeySym typed);

}  // namespace mfp::x11
