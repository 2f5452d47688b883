// What the window layer asks of the display seam (win/display.h). Internal
// to the platform.
#pragma once

#include "win/user.h"

namespace mfp::user {

// A window procedure is about to run (counted for WindowChanges()).
void NoteWindowChange();

// A message is taken from the queue (WaitMutex() may be held): a key
// message a backend posted updates the key state and goes to the thread's
// focus as it is now (earlier keys may have moved it since it was posted).
void TakeKeyMessage(MSG& msg, HWND focus);

// Sets the state GetKeyState answers for key `vk` (a UI script pressing
// keys; a side of shift or control moves the key itself too).
void SetKeyState(int vk, bool down);

// The calling thread is about to wait for messages: the backend, when one
// is in use, takes the display's input and repaints. Never call it with a
// lock held.
void DisplayIdle();

// A top-level window was hidden (or is being destroyed): the backend takes
// it off the screen at once.
void DisplayWindowHidden(HWND hwnd);

// For a modal loop whose queue is empty and which nobody scripts: with a
// backend, runs DisplayIdle and waits until a message arrives (true); false
// when headless, so the loop takes its default answer.
bool WaitForDisplayInput();

}  // namespace mfp::user
