// RAW printing against socat on 127.0.0.1: byte-identical jobs, host
// names, empty jobs, two ports at once, and devices that refuse, stall,
// never read or hang up early.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "portmon_support.h"
#include "win/wsaerrors.h"

namespace portmon_test {
namespace {

class RawTest : public MonitorTest {
 protected:
  // A port "RAW<n>" to a new socat device that records into raw<n>.bin.
  uint16_t Device(int n, mfp::test::PeerProcess& sink, const char* address = "127.0.0.1") {
    uint16_t port = mfp::test::FreeLoopbackPort();
    EXPECT_TRUE(StartRawSink(sink, port, Recorded(n)));
    WriteProfileString("TCPIPPorts", ("RAW" + std::to_string(n)).c_str(),
                       (std::string(address) + ",0," + std::to_string(port) + ",0,,").c_str());
    return port;
  }
  std::string Recorded(int n) const { return root_ + "/raw" + std::to_string(n) + ".bin"; }
};

TEST_F(RawTest, JobArrivesByteForByte) {
  struct Case {
    const char* address;
    size_t size;
  };
  int n = 0;
  for (Case c : {Case{"127.0.0.1", 1 << 20}, Case{"localhost", 40000}, Case{"127.0.0.1", 1}}) {
    mfp::test::PeerProcess sink;
    Device(++n, sink, c.address);
    mfp::UnloadPortMonitors();
    ASSERT_TRUE(Load());
    std::string job = Pattern(c.size, n);
    ASSERT_EQ(Print("RAW" + std::to_string(n), Pieces(job, {1, 4095, 65536, 100000})), 0u) << c.address;
    ASSERT_TRUE(sink.Wait(10000));
    EXPECT_TRUE(mfp::test::ReadWholeFile(Recorded(n)) == job) << c.address << " " << c.size;
  }
}

TEST_F(RawTest, EmptyJobOpensNoConnection) {
  mfp::test::PeerProcess sink;
  uint16_t port = Device(1, sink);
  ASSERT_TRUE(Load());
  EXPECT_EQ(Print("RAW1", {}), 0u);
  EXPECT_EQ(Print("RAW1", {""}), 0u);
  EXPECT_FALSE(sink.Wait(0));  // still waiting for its first connection
  EXPECT_TRUE(mfp::test::IsListening(port));
  EXPECT_EQ(mfp::test::ReadWholeFile(Recorded(1)), "");
}

TEST_F(RawTest, TwoPortsAtOnceKeepTheirJobs) {
  mfp::test::PeerProcess first, second;
  Device(1, first);
  Device(2, second);
  ASSERT_TRUE(Load());
  std::string a = Pattern(3 << 20, 11), b = Pattern(2 << 20, 12);
  DWORD errorA = 1, errorB = 1;
  std::thread one([&] { errorA = Print("RAW1", Pieces(a, {7000, 30000})); });
  std::thread two([&] { errorB = Print("RAW2", Pieces(b, {5000, 50000})); });
  one.join();
  two.join();
  EXPECT_EQ(errorA, 0u);
  EXPECT_EQ(errorB, 0u);
  ASSERT_TRUE(first.Wait(10000));
  ASSERT_TRUE(second.Wait(10000));
  EXPECT_TRUE(mfp::test::ReadWholeFile(Recorded(1)) == a);
  EXPECT_TRUE(mfp::test::ReadWholeFile(Recorded(2)) == b);
}

TEST_F(RawTest, UnreachableDevicesEndTheJobWithAnError) {
  uint16_t closed = mfp::test::FreeLoopbackPort();
  WriteProfileString("TCPIPPorts", "Refusing", RawEntry(closed).c_str());
  WriteProfileString("TCPIPPorts", "BadAddress", "1.2.3.999,0,9100,0,,");
  ASSERT_TRUE(Load());
  struct Case {
    const char* port;
    DWORD error;
  };
  // A refused connection is tried ConnectAttempts times, then given up;
  // a bad dotted address fails without a name lookup.
  for (Case c : {Case{"Refusing", WSAECONNREFUSED}, Case{"BadAddress", WSAEINVAL}})
    EXPECT_EQ(Print(c.port, {"data"}), c.error) << c.port;
}

TEST_F(RawTest, ADeviceThatStopsTakingDataTimesOut) {
  SetSetting("SelectTimeout", 300);
  uint16_t port = mfp::test::FreeLoopbackPort();
  mfp::test::PeerProcess stalled;  // takes the connection, never reads what arrives
  ASSERT_TRUE(stalled.Start({"socat", "-u", "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr",
                             "EXEC:sleep 60"}));
  ASSERT_TRUE(mfp::test::WaitForListener(port, 10000));
  WriteProfileString("TCPIPPorts", "Stalled", RawEntry(port).c_str());
  ASSERT_TRUE(Load());
  mfp::PortJob job;
  ASSERT_TRUE(job.Start("Stalled", "doc", 1));
  std::string piece(1 << 20, 'z');
  bool written = true;
  for (int i = 0; i < 256 && written; ++i) written = job.Write(piece.data(), static_cast<DWORD>(piece.size()));
  EXPECT_FALSE(written);  // the buffers between fill up long before 256 MB
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(WSAETIMEDOUT));
}

// A device that takes a connection on 127.0.0.1, waits `delayMs`, then
// reads at most `readLimit` bytes before it closes (-1: it never reads and
// never closes). Plain sockets, so the test sees the device's side as it is.
class ToyDevice {
 public:
  explicit ToyDevice(long readLimit, int delayMs = 0) : readLimit_(readLimit), delayMs_(delayMs) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    int small = 4096;  // a small window, so little sits in its buffers
    setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(listener_, 4);
    socklen_t size = sizeof a;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size);
    port_ = ntohs(a.sin_port);
    if (readLimit_ >= 0) server_ = std::thread([this] { Serve(); });
  }
  ~ToyDevice() {
    shutdown(listener_, SHUT_RDWR);
    if (server_.joinable()) server_.join();
    close(listener_);
  }
  uint16_t port() const { return port_; }

 private:
  void Serve() {
    int fd = accept(listener_, nullptr, nullptr);
    if (fd < 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_));
    char buffer[4096];
    for (long got = 0; got < readLimit_;) {
      ssize_t n = recv(fd, buffer, sizeof buffer < size_t(readLimit_ - got) ? sizeof buffer : size_t(readLimit_ - got), 0);
      if (n <= 0) break;
      got += n;
    }
    close(fd);  // with data unread: the connection is reset
  }
  long readLimit_;
  int delayMs_;
  int listener_ = -1;
  uint16_t port_ = 0;
  std::thread server_;
};

TEST_F(RawTest, AJobCountsAsPrintedOnlyOnceTheDeviceTookIt) {
  SetSetting("SelectTimeout", 300);
  ToyDevice deaf(-1);  // the connection is accepted by its system; nobody reads
  WriteProfileString("TCPIPPorts", "Deaf", RawEntry(deaf.port()).c_str());
  ASSERT_TRUE(Load());
  mfp::PortJob job;
  ASSERT_TRUE(job.Start("Deaf", "doc", 1));
  // The whole job fits into the buffers on this side.
  std::string data = Pattern(256 << 10, 40);
  ASSERT_TRUE(job.Write(data.data(), static_cast<DWORD>(data.size())));
  EXPECT_FALSE(job.End()) << "reported printed while the device had not taken it";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(WSAETIMEDOUT));
}

TEST_F(RawTest, ADeviceThatHangsUpBeforeTakingEverythingFailsTheJob) {
  // It wakes up once the whole job sits in the buffers, reads a part and
  // closes: the rest is lost (the connection is reset).
  ToyDevice impatient(10000, 200);
  WriteProfileString("TCPIPPorts", "Impatient", RawEntry(impatient.port()).c_str());
  ASSERT_TRUE(Load());
  mfp::PortJob job;
  ASSERT_TRUE(job.Start("Impatient", "doc", 1));
  std::string data = Pattern(256 << 10, 41);
  ASSERT_TRUE(job.Write(data.data(), static_cast<DWORD>(data.size())));
  EXPECT_FALSE(job.End()) << "reported printed while the device had dropped most of it";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(WSAECONNRESET));
}

}  // namespace
}  // namespace portmon_test
