// Thread message queues: making them, adding to them, running the messages
// sent to a thread, and ending them with their thread.
#include "queue.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <unordered_map>

#include "win/errors.h"
#include "win/kobject.h"
#include "win/thread.h"
#include "window_table.h"

namespace mfp::user {
namespace {

constexpr size_t kMaxPosted = 10000;

// Guarded by WaitMutex().
std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>>& Queues() {
  static auto* queues = new std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>>;
  return *queues;
}

// A thread that ends takes its windows and its queue with it: messages
// still waiting to be sent to it answer 0.
void EndThreadQueue(const std::shared_ptr<ThreadQueue>& q) {
  ForgetThreadWindows(q->threadId);
  std::deque<std::shared_ptr<SentMessage>> pending;
  {
    std::lock_guard<std::mutex> lock(WaitMutex());
    q->alive = false;
    pending.swap(q->sent);
    q->posted.clear();
    q->timers.clear();
    auto it = Queues().find(q->threadId);
    if (it != Queues().end() && it->second == q) Queues().erase(it);
    if (q->wakeFd >= 0) close(q->wakeFd);
    q->wakeFd = -1;
    NotifyWaiters();
  }
  for (auto& m : pending) {
    if (!m->replied) {
      m->replied = true;
      m->reply(0);
    }
  }
}

struct QueueHolder {
  std::shared_ptr<ThreadQueue> queue;
  ~QueueHolder() {
    if (queue) EndThreadQueue(queue);
  }
};

thread_local QueueHolder t_holder;

// Runs one sent message on the owner thread and replies.
void Receive(ThreadQueue& q, const std::shared_ptr<SentMessage>& m) {
  q.receiving.push_back(m.get());
  LRESULT result = 0;
  if (OwnerThread(m->hwnd) == q.threadId) result = CallProcedure(m->hwnd, m->message, m->wParam, m->lParam);
  q.receiving.pop_back();
  if (!m->replied) {
    m->replied = true;
    m->reply(result);
  }
}

}  // namespace

std::shared_ptr<ThreadQueue> CurrentQueue() {
  if (!t_holder.queue) {
    auto q = std::make_shared<ThreadQueue>();
    q->threadId = GetCurrentThreadId();
    q->lastLook = Clock::now();
    std::lock_guard<std::mutex> lock(WaitMutex());
    Queues()[q->threadId] = q;
    t_holder.queue = q;
  }
  return t_holder.queue;
}

std::shared_ptr<ThreadQueue> QueueOfThread(DWORD threadId) {
  std::lock_guard<std::mutex> lock(WaitMutex());
  auto it = Queues().find(threadId);
  return it == Queues().end() ? nullptr : it->second;
}

void NoteChangeLocked(ThreadQueue& queue, DWORD bits) {
  queue.newBits |= bits;
  ++queue.changes;
  NotifyWaiters();
}

bool PostLocked(ThreadQueue& queue, const MSG& msg) {
  if (!queue.alive) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return false;
  }
  if (queue.posted.size() >= kMaxPosted) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return false;
  }
  queue.posted.push_back(msg);
  NoteChangeLocked(queue, QS_POSTMESSAGE | QS_ALLPOSTMESSAGE);
  return true;
}

bool AddSentLocked(ThreadQueue& queue, std::shared_ptr<SentMessage> message) {
  if (!queue.alive) return false;
  queue.sent.push_back(std::move(message));
  if (queue.wakeFd >= 0) {
    uint64_t one = 1;
    ssize_t n = write(queue.wakeFd, &one, sizeof(one));
    (void)n;  // a full counter still wakes the reader
  }
  NoteChangeLocked(queue, QS_SENDMESSAGE);
  return true;
}

bool ProcessSentMessages(ThreadQueue& queue) {
  bool any = false;
  for (;;) {
    std::shared_ptr<SentMessage> m;
    {
      std::lock_guard<std::mutex> lock(WaitMutex());
      if (queue.sent.empty()) break;
      m = std::move(queue.sent.front());
      queue.sent.pop_front();
    }
    Receive(queue, m);
    any = true;
  }
  return any;
}

int WakeDescriptor(ThreadQueue& queue) {
  std::lock_guard<std::mutex> lock(WaitMutex());
  if (queue.wakeFd < 0) queue.wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  return queue.wakeFd;
}

void DrainWakeDescriptor(int fd) {
  uint64_t count;
  while (read(fd, &count, sizeof(count)) == static_cast<ssize_t>(sizeof(count))) {
  }
}

bool FilterTakes(HWND filter, HWND hwnd) {
  if (!filter) return true;
  if (filter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) return hwnd == nullptr;
  if (hwnd == filter) return true;
  if (!hwnd) return false;
  std::lock_guard<WindowMutex> lock(WindowLock());
  return IsDescendantLocked(filter, hwnd);
}

}  // namespace mfp::user

extern "C" BOOL InSendMessage(void) { return !mfp::user::CurrentQueue()->receiving.empty(); }

extern "C" DWORD InSendMessageEx(LPVOID) {
  auto q = mfp::user::CurrentQueue();
  if (q->receiving.empty()) return ISMEX_NOSEND;
  return ISMEX_SEND | (q->receiving.back()->replied ? ISMEX_REPLIED : 0);
}

extern "C" BOOL ReplyMessage(LRESULT lResult) {
  auto q = mfp::user::CurrentQueue();
  if (q->receiving.empty() || q->receiving.back()->replied) return FALSE;
  mfp::user::SentMessage* m = q->receiving.back();
  m->replied = true;
  m->reply(lResult);
  return TRUE;
}
