// The seam between the window layer and a display backend.
//
// Headless is the default: windows keep their state, nothing is shown, and
// a modal dialog takes its answers from a UI script or its default button.
// A backend is used when DISPLAY is set and the process did not ask for
// headless mode (MFP_HEADLESS set to anything but "" or "0", or a UI script
// installed with SetDialogDriver before the first window was shown). The X11
// backend is a module of its own (libmfpx11.so beside the platform
// library), the only code that sees X headers; it is loaded on first need,
// and a display that cannot be opened leaves the process headless.
//
// The backend shows the top-level windows of a thread and paints them with
// the pictures of win/snapshot.h (one look for the screen and the PNGs). It
// runs on the thread whose windows it shows: the platform calls `sync` each
// time that thread is about to wait for messages, and the backend's own
// watcher wakes the thread (WakeDisplayThread) when the display has input.
#pragma once

#include <cstdint>

#include "win/user.h"

namespace mfp {

struct DisplayBackend {
  // Reads the display's input into the queues (as posted messages), shows,
  // moves, hides and drops the calling thread's top-level windows as their
  // records say, and repaints what changed. Called with no lock held.
  void (*sync)(DWORD threadId);
  // A top-level window was hidden or is being destroyed (any thread): its X
  // window goes at once, so that nothing shows a window that is gone.
  void (*hidden)(HWND hwnd);
  // The process is ending or leaving the display.
  void (*close)();
};

// The entry a backend module exports under this name: its table, or null
// when the display cannot be opened (the reason on stderr).
using OpenDisplayProc = const DisplayBackend* (*)(const char* display);
inline constexpr const char* kOpenDisplayEntry = "MfpOpenDisplay";

// True when a backend shows the windows: modal dialogs then wait for the
// person at the display instead of taking their default answer. Decides on
// first call.
bool DisplayActive();

// For the backend's watcher (any thread): the display has input for the
// thread, whose wait for messages ends so that it calls `sync`.
void WakeDisplayThread(DWORD threadId);

// Counts every call of a window procedure; a backend repaints a window only
// when it moved on since the last picture.
uint64_t WindowChanges();

// The flag a backend sets in the lParam of the key messages it posts. Bits
// 16-23 of a WM_KEYDOWN then carry the Windows-1252 character the key typed
// (0: none), which TranslateMessage posts instead of guessing it from the
// key code. Taking such a message from the queue sets the key state
// GetKeyState answers and sends it to the thread's focus of that moment (as
// on Windows: the state and focus as of the message the thread works on,
// not as when the key was pressed).
inline constexpr LPARAM kKeyCarriesCharacter = LPARAM{1} << 25;

}  // namespace mfp
