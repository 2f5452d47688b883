// Steps that creation, destruction, placement and the default window
// procedure share. Internal to the platform.
#pragma once

#include "win/user.h"

namespace mfp::user {

// The frame around the client area that the styles give: left, top, right
// and bottom widths (a caption counts in the top, scroll bars, when asked
// for, in the right and bottom).
RECT FrameInsets(DWORD style, DWORD exStyle, bool withScrollBars);

// Asks the window for its client area (WM_NCCALCSIZE) and keeps it.
void UpdateClientArea(HWND hwnd);

// WM_SIZE and WM_MOVE with the window's present client area.
void SendSizeAndMove(HWND hwnd);

// WM_PARENTNOTIFY (event, control id; the child in lParam) to the parent,
// and on up while the windows on the way are children without
// WS_EX_NOPARENTNOTIFY.
void NotifyParents(HWND child, UINT event);

// The window's client area's top left corner in screen coordinates.
POINT ClientOrigin(HWND hwnd);

// Puts a window in front of its siblings without messages (activation).
void MoveToFront(HWND hwnd);

// Publishes a top-level window's class and title again (after a change).
void RepublishWindow(HWND hwnd);

// ShowWindow; `firstShowRule` lets the process's first show of a top-level
// window take the starting program's show state.
BOOL ShowWindowAs(HWND hwnd, int command, bool firstShowRule);

// Drops the focus and the active window of the calling thread when they
// are the window or lie inside it.
void ForgetFocusInside(HWND hwnd);

}  // namespace mfp::user
