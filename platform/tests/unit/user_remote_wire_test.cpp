// The receiving end of the window sockets against requests no platform
// caller writes: another process of the user that writes its own bytes.
// Messages whose lParam points to memory cross only as sent messages with
// their payload; as posts they would hand a foreign number to the window
// procedure as a pointer.
#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "../../user/remote_protocol.h"
#include "user_test_support.h"
#include "win/system.h"

namespace {

using mfp::test::UserFixture;
using namespace mfp::user;

class RemoteWireTest : public UserFixture {
 protected:
  void SetUp() override {
    UserFixture::SetUp();
    window_ = TopLevel("wire");
    ASSERT_NE(window_, nullptr);
    socket_ = OwnSocket();
    ASSERT_FALSE(socket_.empty());
  }
  void TearDown() override {
    DestroyWindow(window_);
    UserFixture::TearDown();
  }

  // This process's window socket under the root.
  std::string OwnSocket() {
    const std::string dir = root_ + "/run/windows", mine = std::to_string(GetCurrentProcessId()) + "-";
    std::string found;
    if (DIR* d = opendir(dir.c_str())) {
      while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name.rfind(mine, 0) == 0 && name.size() > 5 && name.compare(name.size() - 5, 5, ".sock") == 0)
          found = dir + "/" + name;
      }
      closedir(d);
    }
    return found;
  }

  // Writes one request and answers the status of the reply (-1: none).
  long Request(uint16_t kind, uint32_t message, uint64_t wParam, int64_t lParam) {
    WireRequest r{};
    r.magic = kRequestMagic;
    r.version = kWireVersion;
    r.kind = kind;
    r.window = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window_));
    r.message = message;
    r.wParam = wParam;
    r.lParam = lParam;
    r.senderProcess = GetCurrentProcessId();
    const int fd = ConnectSocket(socket_);
    if (fd < 0) return -1;
    WireReply reply{};
    size_t got = 0;
    if (WriteAll(fd, &r, sizeof r)) {
      while (got < sizeof reply) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0) break;
        const ssize_t n = read(fd, reinterpret_cast<char*>(&reply) + got, sizeof reply - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
      }
    }
    close(fd);
    return got == sizeof reply && reply.magic == kReplyMagic ? static_cast<long>(reply.status) : -1;
  }

  HWND window_ = nullptr;
  std::string socket_;
};

TEST_F(RemoteWireTest, PostsOfMessagesThatCarryPointersAreRefused) {
  // lParam 1 stands for an address of the writing process.
  for (uint32_t message : {static_cast<uint32_t>(WM_GETTEXT), static_cast<uint32_t>(WM_SETTEXT),
                           static_cast<uint32_t>(WM_COPYDATA), static_cast<uint32_t>(WM_CREATE),
                           static_cast<uint32_t>(WM_GETMINMAXINFO)})
    EXPECT_EQ(Request(kPost, message, 64, 1), static_cast<long>(kRefused)) << message;
  // Messages of plain numbers are posted as before.
  EXPECT_EQ(Request(kPost, WM_USER + 3, 5, 6), static_cast<long>(kDone));
  MSG m;
  int seen = 0;
  while (PeekMessageA(&m, window_, 0, 0, PM_REMOVE)) {
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 3)) << "a refused post was queued";
    if (m.message == WM_USER + 3) {
      EXPECT_EQ(m.wParam, 5u);
    }
    ++seen;
  }
  EXPECT_EQ(seen, 1);
}

}  // namespace
