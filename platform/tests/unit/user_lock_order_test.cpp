// The lock order debug builds check: while a thread holds a lock that is
// taken last (the window lock), it neither takes the wait lock (every post
// does) nor runs a window procedure; breaking either stops the program.
#include "user_test_support.h"
#include "win/kobject.h"

namespace {

using mfp::test::UserFixture;

class LockOrderTest : public UserFixture {};

TEST_F(LockOrderTest, BreakingTheOrderStopsADebugBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "the lock order is asserted in debug builds only";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  HWND w = TopLevel();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(mfp::HoldsLastLock());

  struct Case {
    const char* what;
    void (*call)(HWND);
    const char* message;
  } cases[] = {
      {"post", [](HWND h) { PostMessageA(h, WM_USER, 0, 0); }, "WaitMutex|window lock"},
      {"send", [](HWND h) { SendMessageA(h, WM_USER, 0, 0); }, "window lock"},
      {"call", [](HWND h) { CallWindowProcA(DefWindowProcA, h, WM_USER, 0, 0); }, "window lock"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DEATH(
        {
          mfp::NoteLastLockTaken();
          c.call(w);
        },
        c.message);
  }
  // Held and given back in order, the same calls pass.
  mfp::NoteLastLockTaken();
  EXPECT_TRUE(mfp::HoldsLastLock());
  mfp::NoteLastLockReleased();
  for (const Case& c : cases) c.call(w);
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
  }  // the post leaves nothing for later tests
  DestroyWindow(w);
#endif
}

}  // namespace
