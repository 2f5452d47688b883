// Per-thread message queues. Internal to the platform.
//
// A thread gets its queue on first use of a message or window function. The
// queue's shared fields are guarded by WaitMutex(), so that a thread waiting
// in mfp::WaitForHandles (MsgWaitForMultipleObjects, GetMessage, a
// SendMessage to another thread) wakes when a message arrives: whoever adds
// one calls NotifyWaiters(). A thread waiting on a socket for another
// process's answer wakes through the queue's eventfd instead.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "win/user.h"

namespace mfp::user {

using Clock = std::chrono::steady_clock;

// A message another thread or process sent; the owner thread of the window
// runs it and replies exactly once.
struct SentMessage {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  // Receives the answer: from ReplyMessage, after the procedure returned,
  // or 0 when the window or its thread is gone.
  std::function<void(LRESULT)> reply;
  bool replied = false;  // touched by the receiving thread only
};

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT elapse = 0;
  TIMERPROC proc = nullptr;
  Clock::time_point due;
};

struct ThreadQueue {
  DWORD threadId = 0;

  // Guarded by WaitMutex().
  bool alive = true;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  bool quit = false;
  int quitCode = 0;
  std::vector<Timer> timers;
  UINT_PTR nextTimerId = 1;
  DWORD newBits = 0;         // QS_ kinds that arrived since the last look
  Clock::time_point lastLook;  // timers due after it are new
  uint64_t changes = 0;      // counts every arrival and timer change
  int wakeFd = -1;           // eventfd, made for the first wait on a socket

  // Touched by the owner thread only.
  std::vector<SentMessage*> receiving;  // messages being processed, innermost last
  HWND focus = nullptr;
  HWND active = nullptr;
  DWORD messageTime = 0;
};

// The calling thread's queue, made on first use.
std::shared_ptr<ThreadQueue> CurrentQueue();
// The queue of a thread, or null when it has none.
std::shared_ptr<ThreadQueue> QueueOfThread(DWORD threadId);

// With WaitMutex() held: queue a posted message (false when the queue is
// full: ERROR_NOT_ENOUGH_QUOTA, or dead: ERROR_INVALID_THREAD_ID).
bool PostLocked(ThreadQueue& queue, const MSG& msg);
// With WaitMutex() held: queue a sent message (false when the queue is dead).
bool AddSentLocked(ThreadQueue& queue, std::shared_ptr<SentMessage> message);
// With WaitMutex() held: note a change that waiters must look at.
void NoteChangeLocked(ThreadQueue& queue, DWORD bits);

// Runs the messages sent to the calling thread's queue; true when any ran.
bool ProcessSentMessages(ThreadQueue& queue);

// The calling thread's wake descriptor (made on first use): readable when a
// message was sent to the thread. Read it empty before waiting again.
int WakeDescriptor(ThreadQueue& queue);
void DrainWakeDescriptor(int fd);

// True when a window or thread message filter takes `hwnd` (WaitMutex()
// may be held).
bool FilterTakes(HWND filter, HWND hwnd);

}  // namespace mfp::user
