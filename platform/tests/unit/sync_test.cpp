// Threads, events, mutexes, semaphores, the waits over them, thread-local
// slots, critical sections and interlocked arithmetic.
#include <filesystem>
#include <thread>
#include <vector>

#include "test_support.h"
#include "win/errors.h"
#include "win/kobject.h"
#include "win/process.h"
#include "win/thread.h"

namespace {

constexpr DWORD kLong = 60000;  // "for ever" that still ends a broken test

// Every test has to close all the handles it opens, including those of its threads. The count at
// the end must equal the count at the start.
class SyncTest : public mfp::test::RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    // Counted after the base set-up, so handles opened there do not matter. For the same reason
    // TearDown compares before the base class takes anything down.
    handlesAtStart_ = mfp::OpenHandleCount();
  }
  void TearDown() override {
    EXPECT_EQ(mfp::OpenHandleCount(), handlesAtStart_) << "handles left open";
    RootFixture::TearDown();
  }
  size_t handlesAtStart_ = 0;
};

// Runs `body` on a thread made by CreateThread; answers its handle.
HANDLE Spawn(std::function<DWORD()> body) {
  // CreateThread passes a single pointer and may return before the thread has run, so the callable
  // has to live on the heap. Bodies that capture by reference also need their caller to join the
  // thread before those locals go away.
  auto* heap = new std::function<DWORD()>(std::move(body));
  return CreateThread(
      nullptr, 0,
      [](LPVOID p) -> DWORD {
        // The new thread takes over the callable and frees it when the body returns.
        std::unique_ptr<std::function<DWORD()>> f(static_cast<std::function<DWORD()>*>(p));
        return (*f)();
      },
      heap, 0, nullptr);
}

// Waits for the thread to end, answers its exit code and closes the handle, which must not be used
// afterwards. The code is read after the wait because a running thread would report STILL_ACTIVE.
DWORD Join(HANDLE thread) {
  EXPECT_EQ(WaitForSingleObject(thread, kLong), static_cast<DWORD>(WAIT_OBJECT_0));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  CloseHandle(thread);
  return code;
}

TEST_F(SyncTest, EventsFollowTheirResetMode) {
  struct Case {
    BOOL manual;
    BOOL initial;
    const char* steps;  // S set, R reset, P pulse (no waiter), w wait 0 ok, t wait 0 times out
  };
  const Case cases[] = {
      {FALSE, FALSE, "tSwt"}, {FALSE, TRUE, "wt"},   {TRUE, FALSE, "tSwwwRt"},
      {TRUE, TRUE, "wwRtSw"},  {FALSE, FALSE, "Pt"}, {TRUE, TRUE, "Pt"},
      {FALSE, FALSE, "SSwt"},
  };
  for (const Case& c : cases) {
    HANDLE e = CreateEventA(nullptr, c.manual, c.initial, nullptr);
    ASSERT_NE(e, nullptr);
    // In "tSwt" on an auto-reset event the first wait times out, the set lets one wait through,
    // and that wait resets the event, so the last one times out. "SSwt" shows that two sets are
    // not added up. "Pt" on an event that starts set shows that a pulse leaves it reset.
    for (const char* s = c.steps; *s; ++s) {
      switch (*s) {
        case 'S': EXPECT_TRUE(SetEvent(e)); break;
        case 'R': EXPECT_TRUE(ResetEvent(e)); break;
        case 'P': EXPECT_TRUE(PulseEvent(e)); break;
        case 'w': EXPECT_EQ(WaitForSingleObject(e, 0), static_cast<DWORD>(WAIT_OBJECT_0)) << c.steps; break;
        case 't': EXPECT_EQ(WaitForSingleObject(e, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << c.steps; break;
      }
    }
    CloseHandle(e);
  }
  EXPECT_FALSE(SetEvent(nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(SyncTest, AnEventWakesAThreadWaitingWithoutTimeOut) {
  HANDLE e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE thread = Spawn([&] { return WaitForSingleObject(e, INFINITE) == WAIT_OBJECT_0 ? 11u : 12u; });
  ASSERT_NE(thread, nullptr);
  DWORD code = 0;
  // The event has not been set yet, so the thread cannot have ended, however far it has got.
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_EQ(WaitForSingleObject(thread, 10), static_cast<DWORD>(WAIT_TIMEOUT));
  SetEvent(e);
  EXPECT_EQ(Join(thread), 11u);
  EXPECT_EQ(WaitForSingleObject(e, 0), static_cast<DWORD>(WAIT_TIMEOUT));  // the waiter took it
  CloseHandle(e);
}

TEST_F(SyncTest, PulseReleasesOnlyThreadsAlreadyWaiting) {
  for (BOOL manual : {FALSE, TRUE}) {
    HANDLE e = CreateEventA(nullptr, manual, FALSE, nullptr);
    HANDLE thread = Spawn([&] { return WaitForSingleObject(e, kLong); });
    // The thread is waiting at some pulse: pulse until it has ended.
    DWORD done = WAIT_TIMEOUT;
    // A pulse is lost if the thread has not reached its wait, and nothing here tells when it has.
    // So pulses are repeated every 10 ms, 6000 times at most, which adds up to the same 60 seconds
    // as kLong.
    for (int i = 0; i < 6000 && done == WAIT_TIMEOUT; ++i) {
      PulseEvent(e);
      done = WaitForSingleObject(thread, 10);
    }
    EXPECT_EQ(done, static_cast<DWORD>(WAIT_OBJECT_0));
    // An ended thread stays signalled, so the second wait inside Join succeeds at once.
    EXPECT_EQ(Join(thread), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(e, 0), static_cast<DWORD>(WAIT_TIMEOUT));  // left reset
    CloseHandle(e);
  }
}

TEST_F(SyncTest, MutexesAreOwnedReentrantAndAbandoned) {
  // The mutex is created owned, and the wait below takes it a second time. That makes two releases
  // due, and the third one fails.
  HANDLE m = CreateMutexA(nullptr, TRUE, nullptr);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(WaitForSingleObject(m, 0), static_cast<DWORD>(WAIT_OBJECT_0));  // re-entrant
  // The exit code names the step that went wrong: 1 if a thread that is not the owner could
  // release the mutex or got another error, 2 if it could take it. Zero means both were refused.
  HANDLE other = Spawn([&]() -> DWORD {
    if (ReleaseMutex(m) || GetLastError() != ERROR_NOT_OWNER) return 1;
    return WaitForSingleObject(m, 0) == WAIT_TIMEOUT ? 0 : 2;
  });
  EXPECT_EQ(Join(other), 0u);
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_FALSE(ReleaseMutex(m));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));

  // A thread ends while owning it: the next waiter learns so, once.
  HANDLE owner = Spawn([&] { return WaitForSingleObject(m, 0); });
  EXPECT_EQ(Join(owner), static_cast<DWORD>(WAIT_OBJECT_0));
  // An abandoned mutex still passes to the waiter, so it has to be released like any other. Taking
  // it clears the mark, and the wait after the release gives the ordinary answer.
  EXPECT_EQ(WaitForSingleObject(m, 0), static_cast<DWORD>(WAIT_ABANDONED_0));
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_EQ(WaitForSingleObject(m, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_TRUE(ReleaseMutex(m));

  HANDLE e = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  owner = Spawn([&] { return WaitForSingleObject(m, 0); });
  EXPECT_EQ(Join(owner), static_cast<DWORD>(WAIT_OBJECT_0));
  HANDLE pair[] = {e, m};
  // The event is at index 0 and the abandoned mutex at index 1, hence WAIT_ABANDONED_0 + 1. When
  // waiting for all, one abandoned mutex is enough to change the answer.
  EXPECT_EQ(WaitForMultipleObjects(2, pair, TRUE, 0), static_cast<DWORD>(WAIT_ABANDONED_0 + 1));
  EXPECT_TRUE(ReleaseMutex(m));
  CloseHandle(e);
  CloseHandle(m);
}

TEST_F(SyncTest, SemaphoresCountDownAndUp) {
  // A starting count of 3 above a maximum of 2 is refused at creation.
  EXPECT_EQ(CreateSemaphoreA(nullptr, 3, 2, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  HANDLE s = CreateSemaphoreA(nullptr, 2, 3, nullptr);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(WaitForSingleObject(s, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(WaitForSingleObject(s, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(WaitForSingleObject(s, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  LONG previous = -1;
  // The count is 0 after the two successful waits, so releasing 3 just reaches the maximum and
  // reports 0 as the count before. One more would exceed it and is refused.
  EXPECT_TRUE(ReleaseSemaphore(s, 3, &previous));
  EXPECT_EQ(previous, 0);
  EXPECT_FALSE(ReleaseSemaphore(s, 1, &previous));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TOO_MANY_POSTS));
  EXPECT_FALSE(ReleaseSemaphore(s, 0, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  CloseHandle(s);
}

TEST_F(SyncTest, WaitForMultipleObjectsTable) {
  // Objects: 0 auto event, 1 manual event, 2 semaphore (max 2); each case
  // sets up signals, waits, and checks the answer and what stayed signalled.
  struct Case {
    const char* what;
    bool autoSet, manualSet;
    LONG semCount;
    BOOL waitAll;
    DWORD answer;
    bool autoAfter, manualAfter;
    LONG semAfter;
  };
  const Case cases[] = {
      {"any: none signalled", false, false, 0, FALSE, WAIT_TIMEOUT, false, false, 0},
      {"any: the lowest index wins", true, true, 1, FALSE, WAIT_OBJECT_0, false, true, 1},
      {"any: the manual event", false, true, 1, FALSE, WAIT_OBJECT_0 + 1, false, true, 1},
      {"any: the semaphore", false, false, 2, FALSE, WAIT_OBJECT_0 + 2, false, false, 1},
      {"all: one missing takes nothing", true, true, 0, TRUE, WAIT_TIMEOUT, true, true, 0},
      {"all: every one", true, true, 2, TRUE, WAIT_OBJECT_0, false, true, 1},
  };
  for (const Case& c : cases) {
    HANDLE h[3] = {CreateEventA(nullptr, FALSE, c.autoSet, nullptr), CreateEventA(nullptr, TRUE, c.manualSet, nullptr),
                   CreateSemaphoreA(nullptr, c.semCount, 2, nullptr)};
    // With a time-out of zero the call answers from the state just set up, so no second thread is
    // needed.
    EXPECT_EQ(WaitForMultipleObjects(3, h, c.waitAll, 0), c.answer) << c.what;
    // These probes are waits themselves and change what they test: the event resets and each
    // success takes one from the semaphore. That does no harm because every case makes its own
    // objects.
    EXPECT_EQ(WaitForSingleObject(h[0], 0) == WAIT_OBJECT_0, c.autoAfter) << c.what;
    EXPECT_EQ(WaitForSingleObject(h[1], 0) == WAIT_OBJECT_0, c.manualAfter) << c.what;
    // Counting successful waits until one times out gives the remaining count. In "any: the
    // semaphore" it starts at 2, the tested wait takes one, and 1 is left.
    LONG count = 0;
    while (WaitForSingleObject(h[2], 0) == WAIT_OBJECT_0) ++count;
    EXPECT_EQ(count, c.semAfter) << c.what;
    for (HANDLE x : h) CloseHandle(x);
  }
}

TEST_F(SyncTest, WaitAllWaitsForTheLastObject) {
  HANDLE a = CreateEventA(nullptr, FALSE, TRUE, nullptr);
  HANDLE b = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE pair[] = {a, b};
  HANDLE waiter = Spawn([&] { return WaitForMultipleObjects(2, pair, TRUE, kLong); });
  // One event is set from the start, yet the waiter must stay blocked until the other is set too.
  EXPECT_EQ(WaitForSingleObject(waiter, 20), static_cast<DWORD>(WAIT_TIMEOUT));
  SetEvent(b);
  EXPECT_EQ(Join(waiter), static_cast<DWORD>(WAIT_OBJECT_0));
  // Waiting for any of the two finds nothing, so the finished wait reset both auto-reset events.
  EXPECT_EQ(WaitForMultipleObjects(2, pair, FALSE, 0), static_cast<DWORD>(WAIT_TIMEOUT));  // both taken
  CloseHandle(a);
  CloseHandle(b);
}

TEST_F(SyncTest, OtherFamiliesWaitForMoreThanObjects) {
  // As a message queue would: a condition made true under WaitMutex() and
  // announced with NotifyWaiters() ends the wait with WAIT_OBJECT_0 + count.
  HANDLE e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  bool posted = false;
  std::function<bool()> ready = [&] { return posted; };
  // Without a signalled object and with the condition false, the call with the extra condition
  // times out like an ordinary wait.
  EXPECT_EQ(mfp::WaitForHandles(1, &e, false, 0, &ready), static_cast<DWORD>(WAIT_TIMEOUT));
  HANDLE poster = Spawn([&]() -> DWORD {
    // The flag is changed under the lock so that the waiter cannot test it, find it false and then
    // miss the notification before it sleeps.
    std::lock_guard<std::mutex> lock(mfp::WaitMutex());
    posted = true;
    mfp::NotifyWaiters();
    return 0;
  });
  // With one handle the objects take index 0, so index 1 stands for the condition. The answer is
  // the same whether the poster runs before or after this wait begins.
  EXPECT_EQ(mfp::WaitForHandles(1, &e, false, kLong, &ready), static_cast<DWORD>(WAIT_OBJECT_0 + 1));
  Join(poster);
  SetEvent(e);
  // The flag is still true here, so both the event and the condition are ready, and the event
  // decides the answer.
  EXPECT_EQ(mfp::WaitForHandles(1, &e, false, 0, &ready), static_cast<DWORD>(WAIT_OBJECT_0));  // objects first
  CloseHandle(e);
}

TEST_F(SyncTest, BadWaitsFail) {
  HANDLE e = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  HANDLE twice[] = {e, e};
  HANDLE bogus[] = {e, reinterpret_cast<HANDLE>(0x7FFF0001)};
  struct Case {
    const char* what;
    DWORD count;
    const HANDLE* handles;
    BOOL all;
    DWORD error;
  };
  const Case cases[] = {
      {"no handles", 0, twice, FALSE, ERROR_INVALID_PARAMETER},
      {"too many", MAXIMUM_WAIT_OBJECTS + 1, twice, FALSE, ERROR_INVALID_PARAMETER},
      {"one object twice, all", 2, twice, TRUE, ERROR_INVALID_PARAMETER},
      {"unknown handle", 2, bogus, FALSE, ERROR_INVALID_HANDLE},
  };
  // The "too many" case gives a count beyond the two handles in its array, so the count must be
  // refused before the array is read. The event is set, so none of the failures can be a mere
  // time-out.
  for (const Case& c : cases) {
    EXPECT_EQ(WaitForMultipleObjects(c.count, c.handles, c.all, 0), WAIT_FAILED) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
  // Naming one object twice is refused only when waiting for all. Waiting for any accepts it and
  // answers the first index.
  EXPECT_EQ(WaitForMultipleObjects(2, twice, FALSE, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(WaitForSingleObject(GetCurrentProcess(), 0), WAIT_FAILED);
  HANDLE m = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, nullptr);
  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_FAILED);  // not waitable
  CloseHandle(m);
  CloseHandle(e);
}

TEST_F(SyncTest, NamesShareOneObjectPerKind) {
  // The "Global\" prefix is not part of what tells names apart: the next call leaves it out and
  // gets the same event.
  HANDLE a = CreateEventA(nullptr, TRUE, FALSE, "Global\\sync-test");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  HANDLE b = CreateEventA(nullptr, FALSE, TRUE, "sync-test");  // the same event: arguments ignored
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // The second call asked for an auto-reset event that starts set. This time-out shows that its
  // initial state was ignored, and the two successful waits below show the same for its reset
  // mode.
  EXPECT_EQ(WaitForSingleObject(b, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  SetEvent(a);
  EXPECT_EQ(WaitForSingleObject(b, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(WaitForSingleObject(b, 0), static_cast<DWORD>(WAIT_OBJECT_0));  // manual, as created
  HANDLE c = OpenEventA(EVENT_ALL_ACCESS, FALSE, "sync-test");
  EXPECT_NE(c, nullptr);

  // The name already belongs to an event, and a mutex cannot share it. That fails with an invalid
  // handle error, not with "already exists".
  EXPECT_EQ(CreateMutexA(nullptr, FALSE, "sync-test"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(OpenEventA(EVENT_ALL_ACCESS, FALSE, "sync-test-other"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  HANDLE m1 = CreateMutexA(nullptr, TRUE, "sync-mutex");
  HANDLE m2 = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "sync-mutex");
  // The wait runs on another thread because this one owns the mutex and would simply enter it
  // again. Its time-out shows that both handles lead to the same mutex.
  EXPECT_EQ(Join(Spawn([&] { return WaitForSingleObject(m2, 0); })), static_cast<DWORD>(WAIT_TIMEOUT));
  HANDLE s1 = CreateSemaphoreA(nullptr, 0, 5, "sync-sem");
  HANDLE s2 = CreateSemaphoreA(nullptr, 5, 5, "sync-sem");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // The starting count of 5 in the second call was ignored, so the semaphore still stands at 0
  // until s1 releases one.
  EXPECT_EQ(WaitForSingleObject(s2, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  ReleaseSemaphore(s1, 1, nullptr);
  EXPECT_EQ(WaitForSingleObject(s2, 0), static_cast<DWORD>(WAIT_OBJECT_0));

  for (HANDLE h : {a, b, c, m1, m2, s1, s2}) CloseHandle(h);
  // A name lasts as long as some handle to its object is open. With all of them closed, opening by
  // name fails and the folder for named objects is empty again.
  EXPECT_EQ(OpenEventA(EVENT_ALL_ACCESS, FALSE, "sync-test"), nullptr);
  EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "sync-mutex"), nullptr);
  EXPECT_TRUE(std::filesystem::is_empty(root_ + "/run/sync"));
}

TEST_F(SyncTest, ThreadsReportIdsExitCodesAndStartSuspended) {
  DWORD seen = 0;
  DWORD id = 0;
  HANDLE t = CreateThread(
      nullptr, 16384,
      [](LPVOID p) -> DWORD {
        *static_cast<DWORD*>(p) = GetCurrentThreadId();
        // Ending through ExitThread must give the same result as returning the code from the
        // thread function.
        ExitThread(77);
      },
      &seen, 0, &id);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(GetThreadId(t), id);
  EXPECT_EQ(Join(t), 77u);
  // The thread wrote this variable, and Join has waited for its end, so it can be read without a
  // lock.
  EXPECT_EQ(seen, id);
  EXPECT_NE(id, GetCurrentThreadId());

  LONG ran = 0;
  t = CreateThread(
      nullptr, 0,
      [](LPVOID p) -> DWORD {
        InterlockedIncrement(static_cast<LONG*>(p));
        return 5;
      },
      &ran, CREATE_SUSPENDED, nullptr);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(WaitForSingleObject(t, 20), static_cast<DWORD>(WAIT_TIMEOUT));
  // Exchanging 0 for 0 changes nothing and serves as an atomic read: the suspended thread has not
  // run its body.
  EXPECT_EQ(InterlockedCompareExchange(&ran, 0, 0), 0);
  // ResumeThread answers the suspend count from before the call, so 1 means that the thread was
  // suspended once and now runs.
  EXPECT_EQ(ResumeThread(t), 1u);
  EXPECT_EQ(Join(t), 5u);
  EXPECT_EQ(ran, 1);
}

TEST_F(SyncTest, TlsSlotsArePerThreadAndStartEmpty) {
  DWORD slot = TlsAlloc();
  ASSERT_NE(slot, TLS_OUT_OF_INDEXES);
  int mine = 1;
  EXPECT_TRUE(TlsSetValue(slot, &mine));
  HANDLE t = Spawn([&]() -> DWORD {
    // A null value alone could also mean a failed call. Only together with ERROR_SUCCESS does it
    // say that the slot is valid and empty for this thread.
    if (TlsGetValue(slot) != nullptr || GetLastError() != ERROR_SUCCESS) return 1;
    int theirs = 2;
    TlsSetValue(slot, &theirs);
    return TlsGetValue(slot) == &theirs ? 0 : 2;
  });
  EXPECT_EQ(Join(t), 0u);
  // The other thread stored its own pointer in the same slot, and the value of this thread is
  // unchanged.
  EXPECT_EQ(TlsGetValue(slot), &mine);
  EXPECT_TRUE(TlsFree(slot));
  EXPECT_FALSE(TlsFree(slot));
  // On a freed slot the answer is null as well, and here the last error tells it apart from an
  // empty one.
  EXPECT_EQ(TlsGetValue(slot), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  DWORD again = TlsAlloc();
  EXPECT_EQ(again, slot);                  // the freed slot comes back ...
  EXPECT_EQ(TlsGetValue(again), nullptr);  // ... empty
  TlsFree(again);
}

TEST_F(SyncTest, CriticalSectionsAreReentrantAndExclusive) {
  CRITICAL_SECTION cs;
  InitializeCriticalSection(&cs);
  EnterCriticalSection(&cs);
  EXPECT_TRUE(TryEnterCriticalSection(&cs));
  // The try has to come from another thread, since the owner always gets in. It fails while this
  // thread holds the section twice, and both entries must be left before the next thread can
  // succeed.
  HANDLE t = Spawn([&] { return static_cast<DWORD>(TryEnterCriticalSection(&cs)); });
  EXPECT_EQ(Join(t), 0u);
  LeaveCriticalSection(&cs);
  LeaveCriticalSection(&cs);
  t = Spawn([&]() -> DWORD {
    if (!TryEnterCriticalSection(&cs)) return 1;
    LeaveCriticalSection(&cs);
    return 0;
  });
  EXPECT_EQ(Join(t), 0u);
  DeleteCriticalSection(&cs);
}

TEST_F(SyncTest, InterlockedArithmetic) {
  LONG v = 5;
  // Increment and decrement answer the new value, while the exchange functions answer the old one.
  // The value goes 5, 6, 5, 9, 12, stays 12 when 99 does not match, and ends at 1.
  EXPECT_EQ(InterlockedIncrement(&v), 6);
  EXPECT_EQ(InterlockedDecrement(&v), 5);
  EXPECT_EQ(InterlockedExchange(&v, 9), 5);
  EXPECT_EQ(InterlockedExchangeAdd(&v, 3), 9);
  EXPECT_EQ(InterlockedCompareExchange(&v, 1, 99), 12);  // no match: unchanged
  EXPECT_EQ(InterlockedCompareExchange(&v, 1, 12), 12);
  EXPECT_EQ(v, 1);
  LONG counter = 0;
  std::vector<HANDLE> threads;
  for (int i = 0; i < 4; ++i) {
    threads.push_back(Spawn([&]() -> DWORD {
      // Four threads add 10000 each. An increment that was not atomic could lose updates and leave
      // the total below 40000.
      for (int n = 0; n < 10000; ++n) InterlockedIncrement(&counter);
      return 0;
    }));
  }
  // All threads must have ended before the counter is read, and Join also closes their handles for
  // the check in TearDown.
  for (HANDLE t : threads) Join(t);
  EXPECT_EQ(counter, 40000);
}

}  // namespace
