// RAW printing against socat on 127.0.0.1: byte-identical jobs, host
// names, empty jobs, two ports at once, and devices that refuse or stall.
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

}  // namespace
}  // namespace portmon_test
