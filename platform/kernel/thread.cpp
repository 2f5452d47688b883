// Threads: CreateThread over pthreads, with a waitable handle and an exit
// code.
#include <pthread.h>
#include <unistd.h>

#include "sync_object.h"
#include "win/errors.h"
#include "win/process.h"
#include "win/thread.h"

namespace mfp {
namespace {

// Runs Windows-style threads on detached pthreads and makes their end something other threads can
// wait for. CreateThread and the new thread share one ThreadState: ThreadMain posts its id, waits
// until the suspend count is 0, runs the routine, and marks the state ended on the way out. The
// thread's handle leads to the same state through a ThreadObject. WaitMutex guards the state once
// the thread runs, and changes that a waiter may need are announced with NotifyWaiters.
constexpr intptr_t kCurrentThreadPseudoHandle = -2;

// Held by shared_ptr from both the thread and its ThreadObject, so it stays valid whichever of
// them goes first.
struct ThreadState {
  DWORD id = 0;
  bool started = false;  // the id is known
  bool ended = false;
  DWORD exitCode = STILL_ACTIVE;
  DWORD suspendCount = 0;
};

class ThreadObject : public SyncObject {
 public:
  explicit ThreadObject(std::shared_ptr<ThreadState> state) : state_(std::move(state)) {}
  const char* Kind() const override { return "thread"; }
  // The ticket is ignored and ended is never reset, so a finished thread satisfies every later
  // wait as well.
  bool ReadyFor(uint64_t) override { return state_->ended; }
  ThreadState& State() { return *state_; }

 private:
  std::shared_ptr<ThreadState> state_;
};

struct StartBlock {
  std::shared_ptr<ThreadState> state;
  LPTHREAD_START_ROUTINE routine;
  LPVOID parameter;
};

// The thread state of a thread started by CreateThread, for ExitThread.
thread_local ThreadState* t_state = nullptr;

void* ThreadMain(void* arg) {
  std::unique_ptr<StartBlock> start(static_cast<StartBlock*>(arg));
  std::shared_ptr<ThreadState> state = start->state;
  {
    std::unique_lock<std::mutex> lock(WaitMutex());
    state->id = CurrentThreadId();
    state->started = true;
    NotifyWaiters();
    // The id is posted before this wait, so CreateThread can return for a suspended thread too.
    // The condition is shared with other waits, hence the test of the thread's own count.
    WaitCondition().wait(lock, [&] { return state->suspendCount == 0; });
  }
  t_state = state.get();
  // Runs when the routine returns and when ExitThread unwinds the thread.
  struct Finish {
    ThreadState* state;
    ~Finish() {
      // Mutexes still owned are given up before the thread is marked ended, so whoever sees it
      // ended finds that step done.
      AbandonOwnedMutexes();
      std::lock_guard<std::mutex> lock(WaitMutex());
      state->ended = true;
      NotifyWaiters();
    }
  } finish{state.get()};
  DWORD code = start->routine(start->parameter);
  // Declared after finish, this lock is released before the destructor of Finish takes the same
  // mutex. Holding it longer would deadlock the ending thread.
  std::lock_guard<std::mutex> lock(WaitMutex());
  state->exitCode = code;
  return nullptr;
}

}  // namespace

DWORD CurrentThreadId() {
  // Set on the first call in each thread and then reused, which saves a system call each time.
  static thread_local DWORD id = static_cast<DWORD>(gettid());
  return id;
}

}  // namespace mfp

extern "C" HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T dwStackSize, LPTHREAD_START_ROUTINE lpStartAddress,
                               LPVOID lpParameter, DWORD dwCreationFlags, LPDWORD lpThreadId) {
  if (!lpStartAddress) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto state = std::make_shared<mfp::ThreadState>();
  state->suspendCount = (dwCreationFlags & CREATE_SUSPENDED) ? 1 : 0;
  auto start = std::make_unique<mfp::StartBlock>(mfp::StartBlock{state, lpStartAddress, lpParameter});

  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  size_t defaultSize = 0;
  pthread_attr_getstacksize(&attr, &defaultSize);
  // Only a request above the default counts; a smaller one keeps the default. It is rounded up to
  // whole pages: with 4096-byte pages, 10000000 becomes 10002432.
  if (dwStackSize > defaultSize) {
    size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    pthread_attr_setstacksize(&attr, (dwStackSize + page - 1) / page * page);
  }
  pthread_t thread;
  int rc = pthread_create(&thread, &attr, mfp::ThreadMain, start.get());
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Until this point a failed pthread_create lets the unique_ptr free the block. After success
  // ThreadMain frees it, so no return may come between the two.
  start.release();  // the thread owns it now

  HANDLE handle = mfp::NewHandle(std::make_shared<mfp::ThreadObject>(state));
  std::unique_lock<std::mutex> lock(mfp::WaitMutex());
  // The id is known only once the new thread has run, so the caller waits for it here. GetThreadId
  // on the returned handle therefore finds it set.
  mfp::WaitCondition().wait(lock, [&] { return state->started; });
  if (lpThreadId) *lpThreadId = state->id;
  return handle;
}

extern "C" DWORD ResumeThread(HANDLE hThread) {
  std::shared_ptr<mfp::ThreadObject> thread = mfp::LookupHandleAs<mfp::ThreadObject>(hThread);
  if (!thread) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<DWORD>(-1);
  }
  std::lock_guard<std::mutex> lock(mfp::WaitMutex());
  DWORD previous = thread->State().suspendCount;
  // Only the step from 1 to 0 wakes the thread. The answer is the count before the call, so 0
  // means it was not suspended.
  if (previous > 0 && --thread->State().suspendCount == 0) mfp::NotifyWaiters();
  return previous;
}

extern "C" void ExitThread(DWORD dwExitCode) {
  if (mfp::t_state) {
    // The lock must end with this block: pthread_exit unwinds into Finish, which takes the same
    // mutex.
    std::lock_guard<std::mutex> lock(mfp::WaitMutex());
    mfp::t_state->exitCode = dwExitCode;
  }
  pthread_exit(nullptr);
}

extern "C" BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) {
  std::shared_ptr<mfp::ThreadObject> thread = mfp::LookupHandleAs<mfp::ThreadObject>(hThread);
  if (!thread || !lpExitCode) {
    SetLastError(thread ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The code is stored before ended is set, so it is held back until then and the caller sees
  // STILL_ACTIVE in between.
  std::lock_guard<std::mutex> lock(mfp::WaitMutex());
  *lpExitCode = thread->State().ended ? thread->State().exitCode : STILL_ACTIVE;
  return TRUE;
}

extern "C" DWORD GetCurrentThreadId(void) { return mfp::CurrentThreadId(); }

extern "C" HANDLE GetCurrentThread(void) {
  return reinterpret_cast<HANDLE>(mfp::kCurrentThreadPseudoHandle);
}

extern "C" DWORD GetThreadId(HANDLE hThread) {
  // The pseudo handle is a fixed value that means the calling thread, so it is answered before the
  // handle lookup.
  if (hThread == GetCurrentThread()) return mfp::CurrentThreadId();
  std::shared_ptr<mfp::ThreadObject> thread = mfp::LookupHandleAs<mfp::ThreadObject>(hThread);
  if (!thread) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  std::lock_guard<std::mutex> lock(mfp::WaitMutex());
  return thread->State().id;
}
