// Timers: kept in the queue of the thread that owns them; GetMessage and
// PeekMessage make a WM_TIMER of a due timer when no posted message waits.
#include <algorithm>

#include "queue.h"
#include "timers.h"
#include "win/errors.h"
#include "win/kobject.h"
#include "win/thread.h"
#include "window_table.h"

namespace mfp::user {
namespace {

// A filter of 0, 0 takes every message; any other range must contain WM_TIMER. A keyboard range of
// 0x100 to 0x108 ends below WM_TIMER (0x113), so no timer is offered through it.
bool TakesTimers(UINT first, UINT last) { return (first == 0 && last == 0) || (first <= WM_TIMER && WM_TIMER <= last); }

// The queue that keeps a window's timers (its owner thread's), or the
// calling thread's for thread timers. Null when the window is not one of
// the calling thread's.
std::shared_ptr<ThreadQueue> TimerQueue(HWND hwnd) {
  if (!hwnd) return CurrentQueue();
  std::shared_ptr<Window> w = GetWindowRecord(hwnd);
  if (!w) return nullptr;
  if (w->threadId != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return CurrentQueue();
}

}  // namespace

bool NextTimerDueLocked(const ThreadQueue& queue, HWND filter, UINT first, UINT last, Clock::time_point& due) {
  // On false `due` keeps whatever the caller had in it, so it may be read only after a true
  // result.
  if (!TakesTimers(first, last)) return false;
  bool any = false;
  for (const Timer& t : queue.timers) {
    if (!FilterTakes(filter, t.hwnd)) continue;
    if (!any || t.due < due) due = t.due;
    any = true;
  }
  return any;
}

bool DueTimerLocked(ThreadQueue& queue, HWND filter, UINT first, UINT last, bool remove, MSG& out) {
  if (!TakesTimers(first, last)) return false;
  // One clock reading serves the whole pass, so every timer is measured against the same moment,
  // and the next period below starts from it too.
  Clock::time_point now = Clock::now();
  Timer* best = nullptr;
  for (Timer& t : queue.timers) {
    if (t.due > now || !FilterTakes(filter, t.hwnd)) continue;
    // The strict comparison lets the timer that stands first in the queue win when two are due at
    // the same moment.
    if (!best || t.due < best->due) best = &t;
  }
  if (!best) return false;
  out = MSG{};
  out.hwnd = best->hwnd;
  out.message = WM_TIMER;
  out.wParam = best->id;
  out.lParam = reinterpret_cast<LPARAM>(best->proc);
  // The next period counts from now, not from the old due time, so missed periods collapse into
  // one message: a 100 ms timer due at 1000 and taken at 1350 is next due at 1450. Without
  // `remove` the timer stays due and the next look finds it again.
  if (remove) best->due = now + std::chrono::milliseconds(best->elapse);
  return true;
}

bool TimerInputLocked(const ThreadQueue& queue, bool anyDue, Clock::time_point now, Clock::time_point& next,
                      bool& hasNext) {
  bool due = false;
  hasNext = false;
  for (const Timer& t : queue.timers) {
    // With lastLook at 600, a timer due at 500 is passed over and one due at 550 as well, while
    // one due at 700 still counts, either as due or as a candidate for `next`.
    if (!anyDue && t.due <= queue.lastLook) continue;  // a look has seen it already
    if (t.due <= now) {
      // The loop goes on after a hit, because `next` must cover all the timers.
      due = true;
    } else if (!hasNext || t.due < next) {
      next = t.due;
      hasNext = true;
    }
  }
  return due;
}

void KillWindowTimers(HWND hwnd, DWORD ownerThread) {
  std::shared_ptr<ThreadQueue> q = QueueOfThread(ownerThread);
  if (!q) return;
  std::lock_guard<std::mutex> lock(WaitMutex());
  std::erase_if(q->timers, [&](const Timer& t) { return t.hwnd == hwnd; });
}

TIMERPROC LiveTimerProcedure(HWND hwnd, UINT_PTR id, LPARAM proc) {
  std::shared_ptr<ThreadQueue> q = CurrentQueue();
  std::lock_guard<std::mutex> lock(WaitMutex());
  for (const Timer& t : q->timers) {
    // The address in a message is only a number, so it is compared and the stored pointer is
    // returned. After KillTimer, or after SetTimer gave the timer another procedure, an older
    // WM_TIMER matches nothing here.
    if (t.hwnd == hwnd && t.id == id && reinterpret_cast<LPARAM>(t.proc) == proc) return t.proc;
  }
  return nullptr;
}

}  // namespace mfp::user

using namespace mfp::user;

extern "C" UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  std::shared_ptr<ThreadQueue> q = TimerQueue(hWnd);
  if (!q) return 0;
  UINT elapse = std::clamp<UINT>(uElapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  std::lock_guard<std::mutex> lock(mfp::WaitMutex());
  Timer* timer = nullptr;
  for (Timer& t : q->timers) {
    // A match is reused in place. A thread timer asked for with id 0 matches nothing and so is
    // always a new one, while 0 is an ordinary id for a window's timer.
    if (t.hwnd == hWnd && t.id == nIDEvent && (hWnd || nIDEvent != 0)) timer = &t;
  }
  if (!timer) {
    UINT_PTR id = nIDEvent;
    // An id that names no live thread timer is not kept: a new one is generated, and the caller
    // has to use the returned id.
    if (!hWnd) {
      // A thread timer gets an id no other thread timer of the thread has.
      auto used = [&](UINT_PTR n) {
        return std::any_of(q->timers.begin(), q->timers.end(), [&](const Timer& t) { return !t.hwnd && t.id == n; });
      };
      do {
        id = q->nextTimerId++;
        // The counter runs up to 0x7FFF and then starts again at 1; used() steps over ids that are
        // still live after such a wrap.
        if (q->nextTimerId == 0 || q->nextTimerId > 0x7FFF) q->nextTimerId = 1;
      } while (used(id));
    }
    q->timers.push_back(Timer{hWnd, id, 0, nullptr, {}});
    timer = &q->timers.back();
  }
  timer->elapse = elapse;
  timer->proc = lpTimerFunc;
  // Setting an existing timer again restarts its period from this moment.
  timer->due = Clock::now() + std::chrono::milliseconds(elapse);
  NoteChangeLocked(*q, 0);
  if (!hWnd) return timer->id;
  // A window timer with id 0 answers 1, since 0 would mean failure. The stored id stays 0, and
  // that is what WM_TIMER carries and KillTimer expects.
  return timer->id ? timer->id : 1;
}

extern "C" BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  std::shared_ptr<ThreadQueue> q = TimerQueue(hWnd);
  if (!q) return FALSE;
  std::lock_guard<std::mutex> lock(mfp::WaitMutex());
  size_t removed = std::erase_if(q->timers, [&](const Timer& t) { return t.hwnd == hWnd && t.id == uIDEvent; });
  if (removed == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  NoteChangeLocked(*q, 0);
  return TRUE;
}
