// Windows of another process: a helper program (user_peer) publishes a
// hidden window; this process finds it, sends and posts to it, pulls
// binary data through WM_GETTEXT, and sees it answer 0 once it is gone,
// whether it ended, was killed during a call or never came.
#include <dirent.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "user_test_support.h"
#include "win/errors.h"
#include "win/process.h"
#include "win/system.h"
#include "win/thread.h"

namespace {

using mfp::test::UserFixture;

constexpr const char* kPeerClass = "UserPeerWindow";
constexpr const char* kPeerTitle = "C:\\TEMP\\QLIMG7.MET";
constexpr UINT kSetPullSize = WM_USER + 10;

BYTE Pattern(size_t i) { return static_cast<BYTE>((i * 7 + 3) & 0xFF); }

LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 5) return static_cast<LRESULT>(wParam) + lParam;
  return mfp::test::RecordingProc(hwnd, message, wParam, lParam);
}

class RemoteTest : public UserFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    UserFixture::SetUp();
    RegisterProc("UserHost", HostProc);
    host_ = CreateWindowExA(0, "UserHost", "host", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(host_, nullptr);
  }
  void TearDown() override {
    DestroyWindow(host_);
    UserFixture::TearDown();
  }

  // Starts the helper with the given loop and waits for its window.
  HWND StartPeer(const char* loop = "get") {
    std::string line = std::string("user_peer window ") + kPeerClass + " \"" + kPeerTitle + "\" " + loop;
    EXPECT_GE(WinExec(line.c_str(), SW_HIDE), 32u);
    HWND h = mfp::WaitForWindow(kPeerClass, kPeerTitle, 20000);
    EXPECT_NE(h, nullptr);
    return h;
  }

  // Waits (at most 10 s) until `done` holds.
  static bool Eventually(const std::function<bool()>& done) {
    for (int i = 0; i < 1000; ++i) {
      if (done()) return true;
      Sleep(10);
    }
    return false;
  }

  // The files under the publication folder that are not this process's.
  std::vector<std::string> OtherProcessesFiles() {
    std::vector<std::string> names;
    std::string mine = std::to_string(GetCurrentProcessId()) + "-";
    if (DIR* d = opendir((root_ + "/run/windows").c_str())) {
      while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != ".." && name.rfind(mine, 0) != 0) names.push_back(name);
      }
      closedir(d);
    }
    return names;
  }

  HWND host_ = nullptr;
};

TEST_P(RemoteTest, FindsTheWindowAndPassesIntegersTextAndCopiedData) {
  HWND peer = StartPeer(GetParam());
  ASSERT_NE(peer, nullptr);
  EXPECT_EQ(FindWindowA(kPeerClass, kPeerTitle), peer);  // the same stand-in each time
  EXPECT_EQ(FindWindowA("userpeerwindow", "c:\\temp\\qlimg7.met"), peer);
  EXPECT_TRUE(IsWindow(peer));
  EXPECT_FALSE(IsWindowVisible(peer));
  DWORD pid = 0;
  EXPECT_NE(GetWindowThreadProcessId(peer, &pid), 0u);
  EXPECT_NE(pid, GetCurrentProcessId());
  char text[64];
  EXPECT_EQ(GetWindowTextA(peer, text, sizeof(text)), static_cast<int>(strlen(kPeerTitle)));
  EXPECT_STREQ(text, kPeerTitle);
  EXPECT_EQ(GetClassNameA(peer, text, sizeof(text)), static_cast<int>(strlen(kPeerClass)));
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(peer, GWL_STYLE)) & WS_POPUP, WS_POPUP);

  // Integers cross whole, both pointer-sized.
  EXPECT_EQ(SendMessageA(peer, WM_USER, 123456789, -42), 123456789LL * 1000 - 42);
  DWORD_PTR result = 0;
  EXPECT_TRUE(SendMessageTimeoutA(peer, WM_USER, 1, 2, SMTO_NORMAL, 20000, &result));
  EXPECT_EQ(result, 1002u);

  // The peer sends back to this thread's window while this thread waits.
  EXPECT_EQ(SendMessageA(peer, WM_USER + 4, 5, 6), 12);

  // WM_SETTEXT carries the string; the published title follows.
  EXPECT_TRUE(SetWindowTextA(peer, "renamed"));
  EXPECT_EQ(FindWindowA(kPeerClass, "renamed"), peer);
  EXPECT_EQ(FindWindowA(kPeerClass, kPeerTitle), nullptr);
  EXPECT_EQ(GetWindowTextLengthA(peer), 7);

  // WM_COPYDATA carries its bytes.
  BYTE bytes[] = {1, 2, 3, 0, 250};
  COPYDATASTRUCT cds{1000, sizeof(bytes), bytes};
  EXPECT_EQ(SendMessageA(peer, WM_COPYDATA, reinterpret_cast<WPARAM>(host_), reinterpret_cast<LPARAM>(&cds)), 1256);

  // Posted messages arrive in order.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(PostMessageA(peer, WM_USER + 8, 0, 0));
  EXPECT_TRUE(Eventually([&] { return SendMessageA(peer, WM_USER + 7, 0, 0) == 3; }));

  // Records behind a pointer that is not copied do not cross.
  RECT r{};
  EXPECT_EQ(SendMessageA(peer, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&r)), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(PostMessageA(peer, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x")));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MESSAGE_SYNC_ONLY));

  // The program ends: its window answers 0 and is found no more.
  EXPECT_EQ(SendMessageA(peer, WM_USER + 2, 0, 0), 1);
  EXPECT_TRUE(Eventually([&] { return !IsWindow(peer); }));
  EXPECT_EQ(SendMessageA(peer, WM_USER, 1, 1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(FindWindowA(kPeerClass, nullptr), nullptr);
  EXPECT_TRUE(Eventually([&] { return OtherProcessesFiles().empty(); }));
}

TEST_P(RemoteTest, WmGetTextCopiesBinaryDataBackByCount) {
  HWND peer = StartPeer(GetParam());
  ASSERT_NE(peer, nullptr);
  struct Case {
    size_t available;  // what the peer has
    size_t room;       // wParam
  } cases[] = {{0, 16312}, {1, 16312}, {16311, 16312}, {16312, 16312}, {40000, 16312},
               {300000, 300000}, {3u << 20, 3u << 20}, {100, 0}};
  for (const Case& c : cases) {
    ASSERT_EQ(static_cast<size_t>(SendMessageA(peer, kSetPullSize, c.available, 0)), c.available);
    std::vector<BYTE> buffer(c.room + 16, 0xEE);
    LRESULT n = SendMessageA(peer, WM_GETTEXT, c.room, reinterpret_cast<LPARAM>(buffer.data()));
    size_t expected = std::min(c.available, c.room);
    ASSERT_EQ(static_cast<size_t>(n), expected) << c.available << " " << c.room;
    for (size_t i = 0; i < expected; ++i) ASSERT_EQ(buffer[i], Pattern(i)) << i;
    // One terminating byte after the data when there is room; never more.
    size_t i = expected;
    if (expected < c.room) {
      EXPECT_EQ(buffer[i++], 0);
    }
    for (; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xEE) << i;
  }
  SendMessageA(peer, WM_USER + 2, 0, 0);
}

TEST_P(RemoteTest, APeerKilledDuringACallAnswersZeroAndIsForgotten) {
  HWND peer = StartPeer(GetParam());
  ASSERT_NE(peer, nullptr);
  EXPECT_FALSE(OtherProcessesFiles().empty());
  EXPECT_EQ(SendMessageA(peer, WM_USER + 1, 0, 0), 0);  // the peer dies inside
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_FALSE(IsWindow(peer));
  EXPECT_EQ(SendMessageA(peer, WM_USER, 1, 1), 0);
  // The caller that saw it die removed its files; it is found no more.
  EXPECT_EQ(FindWindowA(kPeerClass, nullptr), nullptr);
  EXPECT_TRUE(OtherProcessesFiles().empty()) << ::testing::PrintToString(OtherProcessesFiles());
}

TEST_P(RemoteTest, BroadcastsReachOtherProcessesWithTheSameRegisteredNumber) {
  HWND peer = StartPeer(GetParam());
  ASSERT_NE(peer, nullptr);
  UINT msg = RegisterWindowMessageA("MfpPeerBroadcast");
  EXPECT_EQ(static_cast<UINT>(SendMessageA(peer, WM_USER + 6, 0, 0)), msg);
  mfp::test::MessageLog::Get().Clear();
  EXPECT_TRUE(SendMessageA(HWND_BROADCAST, msg, 0, 4242));
  EXPECT_EQ(SendMessageA(peer, WM_USER + 3, 0, 0), 4242);
  EXPECT_EQ(mfp::test::MessageLog::Get().Messages(host_, {msg}).size(), 1u);  // this process's too
  EXPECT_TRUE(PostMessageA(HWND_BROADCAST, msg, 0, 777));
  EXPECT_TRUE(Eventually([&] { return SendMessageA(peer, WM_USER + 3, 0, 0) == 777; }));
  SendMessageA(peer, WM_USER + 2, 0, 0);
}

INSTANTIATE_TEST_SUITE_P(Loops, RemoteTest, ::testing::Values("get", "msgwait"));

TEST_F(UserFixture, WaitForWindowGivesUpAfterItsTime) {
  SetLastError(0);
  EXPECT_EQ(mfp::WaitForWindow("NeverThere", "nothing", 30), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
}

}  // namespace
