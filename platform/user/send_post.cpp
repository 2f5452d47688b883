// SendMessage, SendMessageTimeout, PostMessage, PostThreadMessage and
// broadcasts. A message for a window of the calling thread calls its
// procedure; one for another thread goes through that thread's queue while
// the sender keeps processing what is sent to itself; one for another
// process's window crosses its socket (remote_client.cpp).
#include "queue.h"
#include "remote.h"
#include "win/errors.h"
#include "win/kobject.h"
#include "win/system.h"
#include "win/thread.h"
#include "window_table.h"

namespace mfp::user {
namespace {

// The send entry points go through Send, which picks a route by the handle, while Broadcast calls
// Send again for each local top-level window. A send to another thread puts a SentMessage in that
// thread's queue and sleeps until its reply function fills a shared answer; a post adds a MSG and
// returns without waiting. WaitMutex covers both queues and answers, and is not held when a wait
// or a window procedure starts.
bool SendToThread(const std::shared_ptr<ThreadQueue>& target, HWND hwnd, UINT message, WPARAM wParam,
                  LPARAM lParam, UINT flags, DWORD timeout, LRESULT& result) {
  struct Answer {
    bool done = false;
    LRESULT result = 0;
  };
  auto answer = std::make_shared<Answer>();
  auto m = std::make_shared<SentMessage>();
  m->hwnd = hwnd;
  m->message = message;
  m->wParam = wParam;
  m->lParam = lParam;
  // The lambda shares ownership of the answer because a reply can come after the sender has timed
  // out and returned.
  m->reply = [answer](LRESULT r) {
    std::lock_guard<std::mutex> lock(WaitMutex());
    answer->done = true;
    answer->result = r;
    NotifyWaiters();
  };
  {
    std::lock_guard<std::mutex> lock(WaitMutex());
    if (!AddSentLocked(*target, m)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return false;
    }
  }
  std::shared_ptr<ThreadQueue> self = CurrentQueue();
  bool block = (flags & SMTO_BLOCK) != 0;
  Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout == INFINITE ? 0 : timeout);
  // Without SMTO_BLOCK the wait also ends when something is sent to this thread, so the loop can
  // handle it; otherwise two threads sending to each other would both wait for ever.
  std::function<bool()> ready = [&] { return answer->done || (!block && !self->sent.empty()); };
  for (;;) {
    if (!block) ProcessSentMessages(*self);
    DWORD waitMs = INFINITE;
    if (timeout != INFINITE) {
      // Rounding up avoids timing out early: 0.4 ms left gives 1, not 0. The deadline stays fixed,
      // so incoming messages do not extend it.
      auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      waitMs = left > 0 ? static_cast<DWORD>(left) : 0;
    }
    DWORD r = WaitForHandles(0, nullptr, false, waitMs, &ready);
    {
      std::lock_guard<std::mutex> lock(WaitMutex());
      // Tested before the timeout, so a reply that lands just as time runs out still counts.
      if (answer->done) {
        result = answer->result;
        return true;
      }
    }
    if (r == WAIT_TIMEOUT) {
      SetLastError(ERROR_TIMEOUT);
      return false;
    }
  }
}

// Returns a copy, so the window lock is free while Broadcast runs procedures that may create or
// destroy windows.
std::vector<HWND> LocalTopLevelWindows() {
  std::lock_guard<WindowMutex> lock(WindowLock());
  return Table().topLevel;
}

bool Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, DWORD timeout, LRESULT& result);

// Every top-level window of the process, then every published window of
// the other processes.
void Broadcast(UINT message, WPARAM wParam, LPARAM lParam, bool post, UINT flags, DWORD timeout) {
  // The timeout applies to each window separately: at 100 ms, three unresponsive windows of other
  // threads can take 300 ms in all. A failure does not stop the loop.
  for (HWND h : LocalTopLevelWindows()) {
    LRESULT ignored;
    if (post) {
      PostMessageA(h, message, wParam, lParam);
    } else {
      Send(h, message, wParam, lParam, flags, timeout, ignored);
    }
  }
  for (const PublishedWindow& w : OtherProcessesWindows()) {
    HWND h = StandInFor(w, false);
    LRESULT ignored;
    if (!h) continue;
    if (post) {
      PostRemoteMessage(h, message, wParam, lParam);
    } else {
      SendRemoteMessage(h, message, wParam, lParam, flags, timeout, ignored);
    }
  }
}

bool Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, DWORD timeout, LRESULT& result) {
  // Set first because the callers pass an uninitialised variable and read it even after a failure.
  result = 0;
  if (hwnd == HWND_BROADCAST) {
    Broadcast(message, wParam, lParam, false, flags, timeout);
    result = TRUE;
    return true;
  }
  if (IsRemoteWindow(hwnd)) return SendRemoteMessage(hwnd, message, wParam, lParam, flags, timeout, result);
  std::shared_ptr<Window> w = GetWindowRecord(hwnd);
  if (!w) return false;
  if (!w->queue) return true;  // the desktop answers 0
  // A thread waiting on its own queue with SMTO_BLOCK could never answer itself, so the procedure
  // is called directly; flags and timeout have no effect here.
  if (w->threadId == GetCurrentThreadId()) {
    result = CallProcedure(hwnd, message, wParam, lParam);
    return true;
  }
  return SendToThread(w->queue, hwnd, message, wParam, lParam, flags, timeout, result);
}

}  // namespace
}  // namespace mfp::user

using namespace mfp::user;

extern "C" LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result;
  Send(hWnd, Msg, wParam, lParam, SMTO_NORMAL, INFINITE, result);
  return result;
}

extern "C" LRESULT SendMessageTimeoutA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT fuFlags,
                                       UINT uTimeout, PDWORD_PTR lpdwResult) {
  LRESULT result;
  bool ok = Send(hWnd, Msg, wParam, lParam, fuFlags, uTimeout, result);
  if (lpdwResult) *lpdwResult = static_cast<DWORD_PTR>(result);
  return ok ? TRUE : FALSE;
}

extern "C" BOOL PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<ThreadQueue> q = QueueOfThread(idThread);
  if (!q) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  MSG m{nullptr, Msg, wParam, lParam, GetTickCount(), POINT{0, 0}};
  std::lock_guard<std::mutex> lock(mfp::WaitMutex());
  return PostLocked(*q, m) ? TRUE : FALSE;
}

extern "C" BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (!hWnd) {
    CurrentQueue();  // posting to oneself gives the thread its queue
    return PostThreadMessageA(GetCurrentThreadId(), Msg, wParam, lParam);
  }
  if (hWnd == HWND_BROADCAST) {
    // The outcome of the single posts is dropped, so a broadcast reports TRUE even if some fail.
    Broadcast(Msg, wParam, lParam, true, SMTO_NORMAL, INFINITE);
    return TRUE;
  }
  if (IsRemoteWindow(hWnd)) return PostRemoteMessage(hWnd, Msg, wParam, lParam) ? TRUE : FALSE;
  std::shared_ptr<Window> w = GetWindowRecord(hWnd);
  if (!w) return FALSE;
  if (!w->queue) return TRUE;  // the desktop drops it
  MSG m{hWnd, Msg, wParam, lParam, GetTickCount(), POINT{0, 0}};
  std::lock_guard<std::mutex> lock(mfp::WaitMutex());
  return PostLocked(*w->queue, m) ? TRUE : FALSE;
}
