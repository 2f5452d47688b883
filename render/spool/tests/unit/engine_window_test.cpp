// The window's answers as the driver sees them, with a thread standing in
// for the engine: pulls before and after the engine ended, the zero-size
// pull, and cancels before and after.
#include <gtest/gtest.h>

#include "engine_window.h"
#include "test_support.h"
#include "win/system.h"

namespace spoolrender {
namespace {

struct FakeEngine {
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  DWORD result = 0;
};

DWORD WINAPI EngineProc(LPVOID parameter) {
  auto* e = static_cast<FakeEngine*>(parameter);
  WaitForSingleObject(e->release, INFINITE);
  return e->result;
}

class EngineWindowTest : public mfp::test::RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    w_.channel = channel_ = ime::CreateRenderChannel();
    w_.metafilePath = "C:\\TEMP\\QLIMG0.MET";
    ASSERT_NE(CreateEngineWindow(&w_, nullptr), nullptr);
    w_.engineThread = CreateThread(nullptr, 0, EngineProc, &engine_, 0, nullptr);
  }
  void TearDown() override {
    SetEvent(engine_.release);
    WaitForSingleObject(w_.engineThread, INFINITE);
    CloseHandle(w_.engineThread);
    CloseHandle(engine_.release);
    DestroyEngineWindow(&w_);
    ime::DestroyRenderChannel(channel_);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {}
    RootFixture::TearDown();
  }
  // The engine ends with `result`.
  void EndEngine(DWORD result) {
    engine_.result = result;
    SetEvent(engine_.release);
    WaitForSingleObject(w_.engineThread, INFINITE);
  }
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return EngineWndProc(w_.window, message, wParam, lParam);
  }
  LRESULT Pull(BYTE* buffer, WPARAM size = 64) { return Send(WM_GETTEXT, size, reinterpret_cast<LPARAM>(buffer)); }
  static bool QuitPosted() {
    MSG msg;
    return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
  }

  EngineWindow w_;
  RenderChannel* channel_ = nullptr;
  FakeEngine engine_;
};

TEST_F(EngineWindowTest, APullIntoNoBytesWritesNothing) {
  BYTE buffer[4] = {0xAA, 0xAA, 0xAA, 0xAA};
  EXPECT_EQ(Pull(buffer, 0), 0);
  EXPECT_EQ(buffer[0], 0xAA);
}

TEST_F(EngineWindowTest, DataComesFirstAndOnlyTheEmptyRingEndsTheJob) {
  BYTE buffer[64] = {};
  EXPECT_EQ(Pull(buffer), 1);  // before any page: status 3, no data
  EXPECT_EQ(buffer[0], kStatusData);
  Send(WM_USER + 2, 0, 8);
  Send(WM_USER, 0, 100);
  const BYTE bytes[100] = {1, 2, 3};
  ASSERT_TRUE(w_.ring.Write(bytes, sizeof bytes));
  EndEngine(0);
  EXPECT_EQ(Pull(buffer), 64);  // 63 bytes
  EXPECT_EQ(buffer[0], kStatusData);
  EXPECT_EQ(buffer[1], 1);
  EXPECT_EQ(Pull(buffer), 38);  // the other 37
  EXPECT_FALSE(QuitPosted());
  EXPECT_EQ(Pull(buffer), 1);
  EXPECT_EQ(buffer[0], kStatusFinished);
  EXPECT_TRUE(QuitPosted());
  const ime::ChannelNews news = ime::TakeNews(channel_);
  EXPECT_EQ(news.items, std::vector<DWORD>{8});
  EXPECT_TRUE(news.final);
  EXPECT_EQ(news.finalValue, 100u);
}

TEST_F(EngineWindowTest, AnEngineThatEndsBeforeTheDocumentIsCompleteFailsTheJob) {
  EndEngine(0);
  BYTE buffer[64] = {};
  EXPECT_EQ(Pull(buffer), 1);
  EXPECT_EQ(buffer[0], kStatusFailed);
  EXPECT_TRUE(QuitPosted());
}

TEST_F(EngineWindowTest, ACancelStopsOnceAndAnswersTwoUntilTheEngineHasEnded) {
  EXPECT_EQ(Send(WM_USER + 1), 2);
  EXPECT_TRUE(ime::TakeNews(channel_).stop);
  const BYTE byte = 0;
  EXPECT_FALSE(w_.ring.Write(&byte, 1)) << "the ring is aborted";
  EXPECT_EQ(Send(WM_USER + 1), 2);
  EXPECT_FALSE(QuitPosted());
  EndEngine(2);
  EXPECT_EQ(Send(WM_USER + 1), 1);
  EXPECT_TRUE(QuitPosted());
  BYTE buffer[8] = {};
  EXPECT_EQ(Pull(buffer), 1);
  EXPECT_EQ(buffer[0], kStatusFailed);
}

}  // namespace
}  // namespace spoolrender
