// Timer internals shared by the message retrieval functions. Internal to
// the platform.
#pragma once

#include "queue.h"

namespace mfp::user {

// With WaitMutex() held: the due time of the earliest timer the filters
// take; false when none does.
bool NextTimerDueLocked(const ThreadQueue& queue, HWND filter, UINT first, UINT last, Clock::time_point& due);

// With WaitMutex() held: a WM_TIMER of the earliest due timer the filters
// take; with `remove` the timer starts its next period.
bool DueTimerLocked(ThreadQueue& queue, HWND filter, UINT first, UINT last, bool remove, MSG& out);

// With WaitMutex() held, for waits on input: true when a timer is due that
// no look has seen yet (with `anyDue`: any due timer). `next` is the
// earliest later one (when `hasNext`).
bool TimerInputLocked(const ThreadQueue& queue, bool anyDue, Clock::time_point now, Clock::time_point& next,
                      bool& hasNext);

// Removes the timers of a window (it is being destroyed).
void KillWindowTimers(HWND hwnd, DWORD ownerThread);

// The procedure of a live timer of the calling thread that a WM_TIMER
// names, or null (DispatchMessage calls nothing else).
TIMERPROC LiveTimerProcedure(HWND hwnd, UINT_PTR id, LPARAM proc);

}  // namespace mfp::user
