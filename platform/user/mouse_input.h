// The mouse state of the process and the WH_MOUSE hooks. Internal to the
// platform.
#pragma once

#include "win/user.h"

namespace mfp::user {

// Called as GetMessage or PeekMessage is about to answer `msg` (removed
// from the queue): a mouse message moves the cursor and is offered to the
// calling thread's mouse hooks. False when a hook dropped it; else a move
// or a button press sends WM_SETCURSOR to its window, unless a window
// holds the capture.
bool TakeMouseMessage(const MSG& msg);

}  // namespace mfp::user
