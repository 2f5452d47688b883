// Messages inside the process: sends on one thread and across threads,
// posted messages and their filters, WM_QUIT, timers, the waits for input,
// registered messages, TranslateMessage and in-process broadcasts.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <thread>

#include "user_test_support.h"
#include "win/errors.h"
#include "win/system.h"
#include "win/thread.h"

namespace {

using mfp::test::MessageLog;
using mfp::test::Recorded;
using mfp::test::UserFixture;
using mfp::test::kRecorderClass;

// Exercises a thread's message queue from the thread itself and from others. EchoProc answers the
// WM_USER messages with values the tests can compute and hands the rest to the recording
// procedure. WindowThread gives a test a second thread with a window and a message loop, needed
// where sender and owner must differ. Results cross threads through atomics, or through plain
// variables read after a join. Several tests depend on what an earlier look at the queue has
// already marked as seen, so their calls cannot be reordered.
constexpr const char* kEchoClass = "UserTestEcho";

// Written by EchoProc on the thread that owns the window and read by the test's thread, hence
// atomic.
std::atomic<DWORD> g_ranOnThread{0};
std::atomic<BOOL> g_wasInSend{FALSE};
std::atomic<DWORD> g_inSendEx{0};

// WM_USER returns wParam + lParam and notes where it ran; the next three messages cover nested
// sends and early replies.
LRESULT CALLBACK EchoProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_USER:
      g_ranOnThread = GetCurrentThreadId();
      g_wasInSend = InSendMessage();
      return static_cast<LRESULT>(wParam) + lParam;
    case WM_USER + 1:  // sends back to the window in wParam while the caller waits
      // The first sender is blocked in its own SendMessageA, so this returns only if that thread
      // still serves sends to its windows. With lParam 21 the result is 21 * 2 + 1 = 43.
      return SendMessageA(reinterpret_cast<HWND>(wParam), WM_USER + 2, 0, lParam) + 1;
    case WM_USER + 2:
      return lParam * 2;
    case WM_USER + 3:  // answers early, then waits for the event in lParam
      // The sender goes on with 77 from here, and the 5 returned below reaches nobody.
      ReplyMessage(77);
      // Asked after the reply, so the flags include ISMEX_REPLIED.
      g_inSendEx = InSendMessageEx(nullptr);
      // Bounded to 20 s, so a test that never sets the event does not hang here for good.
      WaitForSingleObject(reinterpret_cast<HANDLE>(lParam), 20000);
      return 5;
    default:
      return mfp::test::RecordingProc(hwnd, message, wParam, lParam);
  }
}

// A thread that owns one window and runs a GetMessage loop; `before` runs
// on it after the window exists and before the loop starts.
class WindowThread {
 public:
  // Returns once the window exists, without waiting for `before`, so a test can use a worker whose
  // loop has not started. The class name is kept as a pointer and must stay valid while the thread
  // starts.
  explicit WindowThread(const char* className, std::function<void()> before = {}) {
    thread_ = std::thread([this, className, before] {
      // Created on the new thread, because a window belongs to the thread that creates it and its
      // messages are run there.
      hwnd_ = CreateWindowExA(0, className, "worker", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
      threadId_ = GetCurrentThreadId();
      {
        // hwnd_ and threadId_ are written before ready_ is set under the lock, so the
        // constructor's thread sees both once its wait ends.
        std::lock_guard<std::mutex> lock(mutex_);
        ready_ = true;
      }
      ready_cv_.notify_all();
      if (before) before();
      MSG msg;
      while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    });
    std::unique_lock<std::mutex> lock(mutex_);
    // The condition also covers a notify that came before this wait began.
    ready_cv_.wait(lock, [this] { return ready_; });
  }
  ~WindowThread() {
    // WM_QUIT makes GetMessageA return 0 and ends the loop. The join still waits for a blocked
    // `before` or a running message, so whatever holds the worker must be released first.
    PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
    thread_.join();
  }
  HWND hwnd() const { return hwnd_; }
  DWORD threadId() const { return threadId_; }

 private:
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable ready_cv_;
  bool ready_ = false;
  HWND hwnd_ = nullptr;
  DWORD threadId_ = 0;
};

class MessageTest : public UserFixture {
 protected:
  void SetUp() override {
    UserFixture::SetUp();
    // After the base set-up; windows of this class cannot be made before it is registered.
    RegisterProc(kEchoClass, EchoProc);
  }
  // The window belongs to the calling thread, and the caller destroys it.
  static HWND Echo() {
    return CreateWindowExA(0, kEchoClass, "echo", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  }
};

// ---- sending ---------------------------------------------------------------

TEST_F(MessageTest, SendOnTheOwnerThreadCallsTheProcedure) {
  HWND h = Echo();
  EXPECT_EQ(SendMessageA(h, WM_USER, 40, 2), 42);
  EXPECT_EQ(g_ranOnThread.load(), GetCurrentThreadId());
  // A send to a window of the same thread is a direct call and does not count as being inside a
  // sent message.
  EXPECT_FALSE(g_wasInSend.load());
  EXPECT_EQ(SendMessageA(nullptr, WM_USER, 1, 1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  DestroyWindow(h);
}

TEST_F(MessageTest, SendToAnotherThreadRunsThereWhileTheSenderServesItsOwnWindows) {
  WindowThread worker(kEchoClass);
  HWND mine = Echo();
  EXPECT_EQ(SendMessageA(worker.hwnd(), WM_USER, 2, 3), 5);
  EXPECT_EQ(g_ranOnThread.load(), worker.threadId());
  EXPECT_TRUE(g_wasInSend.load());
  // The worker sends back to this thread's window while this thread waits.
  EXPECT_EQ(SendMessageA(worker.hwnd(), WM_USER + 1, reinterpret_cast<WPARAM>(mine), 21), 43);
  EXPECT_EQ(g_ranOnThread.load(), worker.threadId());
  DestroyWindow(mine);
}

TEST_F(MessageTest, SendTimesOutWhenTheOwnerDoesNotTakeMessages) {
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // Holds the worker before its loop: the window exists, but the thread takes no messages until
  // the event is set.
  WindowThread worker(kEchoClass, [release] { WaitForSingleObject(release, 20000); });
  DWORD_PTR result = 99;
  // 30 ms pass without an answer, so the call fails with ERROR_TIMEOUT.
  EXPECT_FALSE(SendMessageTimeoutA(worker.hwnd(), WM_USER, 1, 1, SMTO_NORMAL, 30, &result));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
  SetEvent(release);
  // The late message is still run (its answer dropped); new ones go through.
  EXPECT_TRUE(SendMessageTimeoutA(worker.hwnd(), WM_USER, 1, 2, SMTO_BLOCK, 20000, &result));
  // 1 + 2 = 3; the late message would have answered 1 + 1 = 2, so its answer was not mistaken for
  // this one.
  EXPECT_EQ(result, 3u);
  // The second send was answered, so the worker has left its wait on this handle; it is still
  // running its loop when the handle closes.
  CloseHandle(release);
}

TEST_F(MessageTest, ReplyMessageAnswersTheSenderEarly) {
  WindowThread worker(kEchoClass);
  HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // The event is not set, so the worker is still inside the message when 77, not the final 5,
  // comes back.
  EXPECT_EQ(SendMessageA(worker.hwnd(), WM_USER + 3, 0, reinterpret_cast<LPARAM>(go)), 77);
  SetEvent(go);  // the worker was still inside the message
  // The worker takes this one only after returning from the earlier message, so g_inSendEx is
  // written by the time it is read below.
  EXPECT_EQ(SendMessageA(worker.hwnd(), WM_USER, 0, 0), 0);  // it has finished it
  EXPECT_EQ(g_inSendEx.load(), static_cast<DWORD>(ISMEX_SEND | ISMEX_REPLIED));
  EXPECT_FALSE(ReplyMessage(1));  // not inside a sent message
  CloseHandle(go);
}

TEST_F(MessageTest, SendToAThreadThatEndedAnswersZero) {
  HWND gone;
  {
    WindowThread worker(kEchoClass);
    // The handle is copied out because the worker's destructor, at the end of this block, ends the
    // thread and its window with it.
    gone = worker.hwnd();
  }
  EXPECT_FALSE(IsWindow(gone));
  // Starts at 5 so that the 0 expected below shows the failed call wrote it.
  DWORD_PTR result = 5;
  EXPECT_FALSE(SendMessageTimeoutA(gone, WM_USER, 1, 1, SMTO_NORMAL, 1000, &result));
  EXPECT_EQ(result, 0u);
}

// ---- posting -----------------------------------------------------------------

TEST_F(MessageTest, PostedMessagesKeepTheirOrderWithinEachFilter) {
  // b is a child of a, while other is unrelated; the wParams 1 to 6 give the order of posting.
  HWND a = CreateWindowExA(0, kRecorderClass, "a", WS_OVERLAPPED, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  HWND b = CreateWindowExA(0, kRecorderClass, "b", WS_CHILD, 0, 0, 1, 1, a, nullptr, nullptr, nullptr);
  HWND other = CreateWindowExA(0, kRecorderClass, "o", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  PostMessageA(a, WM_USER + 1, 1, 0);
  PostMessageA(b, WM_USER + 2, 2, 0);
  PostMessageA(nullptr, WM_USER + 3, 3, 0);  // a thread message
  PostMessageA(a, WM_APP, 4, 0);
  PostMessageA(other, WM_USER + 4, 5, 0);
  PostMessageA(b, WM_USER + 5, 6, 0);

  MSG m;
  // Returns the wParam of the message found, or 0 for none, which is why no post uses 0.
  auto take = [&](HWND filter, UINT first, UINT last, UINT remove) -> WPARAM {
    return PeekMessageA(&m, filter, first, last, remove) ? m.wParam : 0;
  };
  // A filter of -1 takes only messages posted to the thread with no window.
  HWND threadOnly = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));
  EXPECT_EQ(take(threadOnly, 0, 0, PM_REMOVE), 3u);
  EXPECT_EQ(m.hwnd, nullptr);
  EXPECT_EQ(take(threadOnly, 0, 0, PM_REMOVE), 0u);
  EXPECT_EQ(take(nullptr, WM_APP, WM_APP, PM_NOREMOVE), 4u);  // left in place
  // b's two messages come out as 2 then 6, though others were posted between them.
  EXPECT_EQ(take(b, 0, 0, PM_REMOVE), 2u);
  EXPECT_EQ(take(b, 0, 0, PM_REMOVE), 6u);
  EXPECT_EQ(take(b, 0, 0, PM_REMOVE), 0u);
  // WM_APP lies above WM_USER + 10, so message 4 stays in the queue for the next call.
  EXPECT_EQ(take(a, WM_USER, WM_USER + 10, PM_REMOVE), 1u);  // a's own, its child's taken already
  EXPECT_EQ(take(a, 0, 0, PM_REMOVE), 4u);
  EXPECT_EQ(take(nullptr, 0, 0, PM_REMOVE), 5u);
  EXPECT_EQ(m.hwnd, other);
  EXPECT_EQ(take(nullptr, 0, 0, PM_REMOVE), 0u);

  PostMessageA(b, WM_USER, 7, 0);
  EXPECT_EQ(take(a, 0, 0, PM_REMOVE), 7u);  // a window's filter takes its children's messages
  // -1 reports a filter that is not a window. It counts as true, so a loop has to test for > 0, as
  // WindowThread does.
  EXPECT_EQ(GetMessageA(&m, reinterpret_cast<HWND>(0x1234), 0, 0), -1);
  DestroyWindow(a);
  DestroyWindow(other);
}

TEST_F(MessageTest, QuitComesAfterPostedMessagesWhateverTheFilters) {
  HWND a = CreateWindowExA(0, kRecorderClass, "a", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  PostMessageA(a, WM_USER, 1, 0);
  // Posted between two messages that match the filter, yet it is returned after both.
  PostQuitMessage(3);
  PostMessageA(a, WM_USER + 1, 2, 0);
  PostMessageA(a, WM_APP, 3, 0);
  MSG m;
  ASSERT_GT(GetMessageA(&m, a, WM_USER, WM_USER + 10), 0);
  EXPECT_EQ(m.wParam, 1u);
  ASSERT_GT(GetMessageA(&m, a, WM_USER, WM_USER + 10), 0);
  EXPECT_EQ(m.wParam, 2u);
  // WM_APP still waits in the queue but does not match the filter, so it does not hold the quit
  // back.
  EXPECT_EQ(GetMessageA(&m, a, WM_USER, WM_USER + 10), FALSE);  // WM_QUIT passes any filter
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  // The exit code given to PostQuitMessage arrives as wParam.
  EXPECT_EQ(m.wParam, 3u);
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_APP));
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));  // one quit only
  DestroyWindow(a);
}

TEST_F(MessageTest, PostThreadMessageNeedsTheThreadsQueue) {
  std::atomic<DWORD> id{0};
  // Passed both ways: the test sets it to let the worker make its queue, and the worker clears it
  // once the queue exists.
  std::atomic<bool> hasQueue{false};
  MSG got{};
  std::thread worker([&] {
    id = GetCurrentThreadId();
    while (!hasQueue) std::this_thread::yield();
    MSG m;
    PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
    hasQueue = false;
    GetMessageA(&got, nullptr, 0, 0);
  });
  while (!id) std::this_thread::yield();
  // The worker has called no message function yet, so it has no queue and the post is refused.
  EXPECT_FALSE(PostThreadMessageA(id, WM_USER, 1, 2));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
  hasQueue = true;
  while (hasQueue) std::this_thread::yield();
  EXPECT_TRUE(PostThreadMessageA(id, WM_USER, 1, 2));
  // got is a plain struct written by the worker, so it is read only after the join.
  worker.join();
  EXPECT_EQ(got.hwnd, nullptr);
  EXPECT_EQ(got.message, static_cast<UINT>(WM_USER));
  EXPECT_EQ(got.lParam, 2);
}

TEST_F(MessageTest, AQueueHoldsTenThousandPostedMessages) {
  // With no window the messages go to this thread's own queue; the 10001st is refused.
  for (int i = 0; i < 10000; ++i) ASSERT_TRUE(PostMessageA(nullptr, WM_USER, static_cast<WPARAM>(i), 0));
  EXPECT_FALSE(PostMessageA(nullptr, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
  MSG m;
  // Taking the oldest message, whose wParam is 0, frees one place, and the next post succeeds.
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.wParam, 0u);
  EXPECT_TRUE(PostMessageA(nullptr, WM_USER, 0, 0));
}

// ---- timers ------------------------------------------------------------------

std::vector<UINT_PTR> g_timerCalls;

// Called from DispatchMessageA on the test's own thread, so the vector needs no lock.
void CALLBACK CountingTimerProc(HWND, UINT message, UINT_PTR id, DWORD) {
  if (message == WM_TIMER) g_timerCalls.push_back(id);
}

// Takes messages until a WM_TIMER comes (dispatching it), at most 5 s.
bool NextTimer(MSG& m) {
  // 500 rounds of at most 10 ms each make up the 5 s.
  for (int i = 0; i < 500; ++i) {
    if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT) == WAIT_FAILED) return false;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      // Dispatched before returning, so the window or timer procedure has run by the time the
      // caller checks; m still holds the message.
      DispatchMessageA(&m);
      if (m.message == WM_TIMER) return true;
    }
  }
  return false;
}

TEST_F(MessageTest, TimersComeAsWmTimerAndCallTheirProcedures) {
  g_timerCalls.clear();
  HWND h = CreateWindowExA(0, kRecorderClass, "t", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(SetTimer(h, 5, 10, nullptr), 5u);
  MSG m;
  ASSERT_TRUE(NextTimer(m));
  EXPECT_EQ(m.hwnd, h);
  EXPECT_EQ(m.wParam, 5u);
  EXPECT_EQ(m.lParam, 0);
  EXPECT_EQ(MessageLog::Get().Messages(h, {WM_TIMER}).size(), 1u);  // dispatched to the window
  EXPECT_TRUE(KillTimer(h, 5));
  // The first call removed the timer, so the second finds none.
  EXPECT_FALSE(KillTimer(h, 5));

  // Without a window the id asked for is not used; the one returned identifies the timer from here
  // on.
  UINT_PTR id = SetTimer(nullptr, 0, 10, CountingTimerProc);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(NextTimer(m));
  EXPECT_EQ(m.hwnd, nullptr);
  EXPECT_EQ(m.wParam, id);
  EXPECT_EQ(g_timerCalls, std::vector<UINT_PTR>{id});
  EXPECT_TRUE(KillTimer(nullptr, id));

  // A WM_TIMER naming a procedure no timer has is not dispatched.
  MSG forged{nullptr, WM_TIMER, 99, reinterpret_cast<LPARAM>(&CountingTimerProc), 0, {0, 0}};
  DispatchMessageA(&forged);
  // Still the one call from the real timer.
  EXPECT_EQ(g_timerCalls.size(), 1u);

  // Id 0 is a timer of its own for a window.
  EXPECT_EQ(SetTimer(h, 0, 10, nullptr), 1u);
  ASSERT_TRUE(NextTimer(m));
  EXPECT_EQ(m.wParam, 0u);
  DestroyWindow(h);  // its timers end with it
  // 50 ms is five periods of the timer, so one that was still alive would end this wait.
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_TIMER), static_cast<DWORD>(WAIT_TIMEOUT));
}

TEST_F(MessageTest, OnlyOneWmTimerOfATimerWaits) {
  HWND h = CreateWindowExA(0, kRecorderClass, "t", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  SetTimer(h, 1, 200, nullptr);
  // QS_TIMER wakes for the first tick but leaves the message to be fetched.
  ASSERT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 5000, QS_TIMER), static_cast<DWORD>(WAIT_OBJECT_0));
  Sleep(450);  // two more periods pass without a look
  MSG m;
  // The missed periods collapse into one message. The look comes about 650 ms after the start,
  // well before the tick due at 800, so the second look finds nothing.
  EXPECT_TRUE(PeekMessageA(&m, h, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_FALSE(PeekMessageA(&m, h, WM_TIMER, WM_TIMER, PM_REMOVE));
  DestroyWindow(h);
}

// ---- waiting for input -------------------------------------------------------

TEST_F(MessageTest, MsgWaitWakesForNewInputAndSignalledHandles) {
  // Manual reset and already set, so the first wait returns at once with index 0, and the event
  // must be reset by hand.
  HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_ALLINPUT), static_cast<DWORD>(WAIT_OBJECT_0));
  ResetEvent(event);

  PostMessageA(nullptr, WM_USER, 0, 0);
  // Input is reported as one past the last handle: with one handle, WAIT_OBJECT_0 + 1.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 5000, QS_ALLINPUT), static_cast<DWORD>(WAIT_OBJECT_0 + 1));
  // The high word tells what is in the queue, the low word what is new since the last check.
  EXPECT_EQ(HIWORD(GetQueueStatus(QS_POSTMESSAGE)), QS_POSTMESSAGE);
  EXPECT_EQ(LOWORD(GetQueueStatus(QS_POSTMESSAGE)), 0);  // seen by the first call
  MSG m;
  // The filter matches nothing and removes nothing, but the look still marks the posted message as
  // seen.
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_APP, WM_APP, PM_NOREMOVE) == FALSE);  // a look
  // The message is still there but no longer new; MWMO_INPUTAVAILABLE sees it.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 30, QS_ALLINPUT), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &event, 0, QS_ALLINPUT, MWMO_INPUTAVAILABLE),
            static_cast<DWORD>(WAIT_OBJECT_0 + 1));
  // The message is still queued, but the wait asks for timers only.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_TIMER), static_cast<DWORD>(WAIT_TIMEOUT));
  // Takes the message out, so the later look that runs the sent message finds an empty queue.
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));

  // A message sent from another thread wakes the wait; the next look runs it.
  HWND mine = Echo();
  LRESULT answer = 0;
  // The sender blocks until this thread looks at its queue, so it needs a thread of its own.
  std::thread sender([&] { answer = SendMessageA(mine, WM_USER, 1, 2); });
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_SENDMESSAGE),
            static_cast<DWORD>(WAIT_OBJECT_0 + 1));
  // A sent message is run inside the call and never returned, hence FALSE although EchoProc was
  // called.
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));  // ran it; nothing posted
  // answer is not atomic; the join makes it readable here.
  sender.join();
  EXPECT_EQ(answer, 3);
  DestroyWindow(mine);
  CloseHandle(event);
}

TEST_F(MessageTest, WaitMessageReturnsForAMessageNotYetLookedAt) {
  DWORD me = GetCurrentThreadId();
  MSG m;
  PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);  // the queue exists before the poster runs
  std::thread poster([me] { PostThreadMessageA(me, WM_USER, 9, 0); });
  // Returns whether the post comes before or during the wait, because the only look was made
  // before the poster started.
  EXPECT_TRUE(WaitMessage());
  poster.join();
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.wParam, 9u);
}

// ---- registered messages, translation, broadcasts ---------------------------

TEST_F(MessageTest, RegisteredMessagesShareOneNumberPerName) {
  UINT a = RegisterWindowMessageA("Alpha.Message");
  EXPECT_GE(a, 0xC000u);
  EXPECT_LE(a, 0xFFFFu);
  // Names are matched without regard to case.
  EXPECT_EQ(RegisterWindowMessageA("ALPHA.MESSAGE"), a);
  UINT b = RegisterWindowMessageA("Beta.Message");
  EXPECT_NE(b, a);
  EXPECT_NE(b, 0u);
  EXPECT_EQ(RegisterWindowMessageA(""), 0u);
  // An empty name and one of 256 characters are both refused with 0.
  EXPECT_EQ(RegisterWindowMessageA(std::string(256, 'x').c_str()), 0u);
  // Class names share the table.
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "alpha.message";
  // The class atom equals the message number, although the name differs in case.
  EXPECT_EQ(RegisterClassA(&wc), a);
}

TEST_F(MessageTest, TranslateMessagePostsCharacters) {
  HWND h = Echo();
  // No Shift is down, so 'A' gives 'a'. F1 and a key release count as translated yet post no
  // character, so the result alone does not tell whether one follows.
  struct Case {
    UINT message;
    WPARAM key;
    BOOL translated;
    UINT charMessage;
    WPARAM ch;  // 0: none
  } cases[] = {{WM_KEYDOWN, 'A', TRUE, WM_CHAR, 'a'},       {WM_KEYDOWN, '7', TRUE, WM_CHAR, '7'},
               {WM_KEYDOWN, VK_RETURN, TRUE, WM_CHAR, '\r'}, {WM_SYSKEYDOWN, 'X', TRUE, WM_SYSCHAR, 'x'},
               {WM_KEYDOWN, VK_F1, TRUE, 0, 0},              {WM_KEYUP, 'A', TRUE, 0, 0},
               {WM_USER, 'A', FALSE, 0, 0}};
  for (const Case& c : cases) {
    MSG key{h, c.message, c.key, 1, 0, {0, 0}};
    EXPECT_EQ(TranslateMessage(&key), c.translated);
    MSG m;
    if (c.ch) {
      ASSERT_TRUE(PeekMessageA(&m, h, 0, 0, PM_REMOVE));
      EXPECT_EQ(m.message, c.charMessage);
      EXPECT_EQ(m.wParam, c.ch);
    }
    // Checks that nothing else was posted: no second character, or none at all where ch is 0.
    EXPECT_FALSE(PeekMessageA(&m, h, 0, 0, PM_REMOVE));
  }
  DestroyWindow(h);
}

TEST_F(MessageTest, BroadcastReachesTopLevelWindowsOnly) {
  HWND a = CreateWindowExA(0, kRecorderClass, "a", WS_OVERLAPPED, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  HWND b = CreateWindowExA(0, kRecorderClass, "b", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  HWND child = CreateWindowExA(0, kRecorderClass, "c", WS_CHILD, 0, 0, 1, 1, a, nullptr, nullptr, nullptr);
  UINT msg = RegisterWindowMessageA("Broadcast.Here");
  // Drops what was recorded while the windows were made.
  MessageLog::Get().Clear();
  EXPECT_TRUE(SendMessageA(HWND_BROADCAST, msg, 1, 2));
  EXPECT_EQ(MessageLog::Get().Messages(a, {msg}).size(), 1u);
  EXPECT_EQ(MessageLog::Get().Messages(b, {msg}).size(), 1u);
  EXPECT_TRUE(MessageLog::Get().Messages(child, {msg}).empty());
  EXPECT_TRUE(PostMessageA(HWND_BROADCAST, msg, 3, 4));
  MSG m;
  int posted = 0;
  while (PeekMessageA(&m, nullptr, msg, msg, PM_REMOVE)) ++posted;
  // One each for a and b; the child gets none, as with the send.
  EXPECT_EQ(posted, 2);
  // Destroys the child as well.
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST_F(MessageTest, CloseDestroysThroughTheDefaultProcedure) {
  HWND h = Echo();
  // EchoProc does not handle this itself: it goes on to the default handling, which sends
  // WM_CLOSE, and that destroys the window.
  SendMessageA(h, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(h));
  // Each message is expected once, in this order, from the command to the last message a window
  // gets.
  EXPECT_EQ(MessageLog::Get().Messages(h, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}),
            (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
}

}  // namespace
