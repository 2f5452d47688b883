// LPR printing on the fixed port 515, in a private network namespace per
// test: byte-counted jobs taken by a real LPD server (LPRng), and the
// streaming form, refusals, hang-ups, silence and empty jobs against the
// recording LPD peer.
#include <filesystem>
#include <thread>

#include "lprng_server.h"
#include "portmon_support.h"
#include "win/system.h"
#include "win/wsaerrors.h"

namespace portmon_test {
namespace {

namespace fs = std::filesystem;

class LpdTest : public MonitorTest {
 protected:
  void SetUp() override {
    MonitorTest::SetUp();
    std::string why;
    if (!mfp::test::EnterPrivateNetwork(&why)) GTEST_SKIP() << "LPR tests skipped: " << why;
    host_ = LprHost();
    user_ = LprUser();
  }
  void TearDown() override {
    peer_.Kill();
    lprng_.Stop();
    MonitorTest::TearDown();
  }

  // The recording peer on 515 with extra options.
  void StartRecorder(std::vector<std::string> options = {}) {
    std::vector<std::string> argv{BuiltProgram("lpd_recorder"), "--port", "515", "--record", Record()};
    argv.insert(argv.end(), options.begin(), options.end());
    ASSERT_TRUE(peer_.Start(argv));
    ASSERT_TRUE(mfp::test::WaitForListener(515, 10000));
  }
  std::string Record() const { return root_ + "/lpd.rec"; }

  // LPRng's lpd on 515, with its own configuration and spool folders.
  void StartLprng(const std::vector<std::string>& queues) {
    std::string why;
    ASSERT_TRUE(lprng_.Start(root_ + "/lprng", 515, queues, &why)) << why;
  }
  bool WaitForStoredJob(const std::string& queue, LprngServer::StoredJob& job) {
    return lprng_.WaitForStoredJob(queue, job);
  }

  void AddLprPort(const char* name, const char* queue, bool byteCounting) {
    WriteProfileString("TCPIPPorts", name,
                       (std::string("127.0.0.1,1,515,") + (byteCounting ? "1" : "0") + "," + queue + ",").c_str());
  }

  // What the monitor sends for a job up to (and without) its data: the job
  // start, the control file command, the control file and the data-file
  // command announcing `length`.
  std::string Preamble(const std::string& queue, unsigned number, const std::string& document,
                       unsigned long long length) {
    char n[8];
    std::snprintf(n, sizeof n, "%03u", number);
    std::string job = "A0007_" + std::to_string(number) + "_" + document.substr(0, 10);
    std::string df = "dfA" + std::string(n) + host_;
    std::string text = "H" + host_ + "\nP" + user_ + "\nJ" + job + "\nf" + df + "\nU" + df + "\nN" + job + "\n";
    return "\x02" + queue + "\n" + "\x02" + std::to_string(text.size()) + " cfA" + n + host_ + "\n" + text +
           std::string(1, '\0') + "\x03" + std::to_string(length) + " " + df + "\n";
  }

  // The job number the recorder saw (the counter runs per process).
  unsigned NumberIn(const std::string& record) {
    size_t at = record.find(" cfA");
    return at == std::string::npos ? 0 : static_cast<unsigned>(std::stoul(record.substr(at + 4, 3)));
  }

  mfp::test::PeerProcess peer_;
  LprngServer lprng_;
  std::string host_, user_;
};

TEST_F(LpdTest, ByteCountedJobIsTakenByLprng) {
  StartLprng({"raw"});
  AddLprPort("LPR_RAW", "raw", true);
  ASSERT_TRUE(Load());
  std::string data = Pattern(40000, 3);
  ASSERT_EQ(Print("LPR_RAW", Pieces(data, {1000, 30000}), "Quarterly\nreport"), 0u);
  LprngServer::StoredJob job;
  ASSERT_TRUE(WaitForStoredJob("raw", job)) << lprng_.Log();
  EXPECT_TRUE(job.data == data);
  EXPECT_EQ(job.hold["H"], host_);
  EXPECT_EQ(job.hold["P"], user_);
  EXPECT_EQ(job.hold["Q"], "raw");
  const std::string& number = job.hold["number"];
  EXPECT_EQ(job.dataName, "dfA" + std::string(3 - std::min<size_t>(3, number.size()), '0') + number + host_);
  // The line feed of the document name did not start a line of its own.
  EXPECT_EQ(job.hold["J"], "A0007_" + std::to_string(std::stoul(number)) + "_Quarterly_");
  EXPECT_EQ(job.hold["size"], "40000");
}

TEST_F(LpdTest, TwoLprPortsAtOnceKeepTheirJobs) {
  StartLprng({"first", "second"});
  AddLprPort("LPR_1", "first", true);
  AddLprPort("LPR_2", "second", true);
  ASSERT_TRUE(Load());
  std::string a = Pattern(300000, 21), b = Pattern(200000, 22);
  DWORD errorA = 1, errorB = 1;
  std::thread one([&] { errorA = Print("LPR_1", Pieces(a, {4096, 9000}), "alpha"); });
  std::thread two([&] { errorB = Print("LPR_2", Pieces(b, {3000, 7000}), "beta"); });
  one.join();
  two.join();
  ASSERT_EQ(errorA, 0u);
  ASSERT_EQ(errorB, 0u);
  LprngServer::StoredJob first, second;
  ASSERT_TRUE(WaitForStoredJob("first", first));
  ASSERT_TRUE(WaitForStoredJob("second", second));
  EXPECT_TRUE(first.data == a);
  EXPECT_TRUE(second.data == b);
  EXPECT_NE(first.hold["J"].find("_alpha"), std::string::npos) << first.hold["J"];
  EXPECT_NE(second.hold["J"].find("_beta"), std::string::npos) << second.hold["J"];
}

TEST_F(LpdTest, StreamingSendsTheOpenEndedLengthAndCloses) {
  StartRecorder();
  AddLprPort("LPR_S", "lp", false);
  ASSERT_TRUE(Load());
  std::string data = Pattern(100000, 5);
  ASSERT_EQ(Print("LPR_S", Pieces(data, {100, 60000}), "stream"), 0u);
  ASSERT_TRUE(peer_.Wait(10000));
  std::string record = mfp::test::ReadWholeFile(Record());
  // No zero byte and no acknowledgement after the data: the end is the close.
  EXPECT_TRUE(record == Preamble("lp", NumberIn(record), "stream", 2147483647) + data)
      << record.substr(0, 200);
}

TEST_F(LpdTest, ByteCountingSendsTheExactLengthAndAZero) {
  StartRecorder();
  AddLprPort("LPR_B", "lp", true);
  ASSERT_TRUE(Load());
  std::string data = Pattern(40000, 6);
  ASSERT_EQ(Print("LPR_B", Pieces(data, {40000}), "counted"), 0u);
  ASSERT_TRUE(peer_.Wait(10000));
  std::string record = mfp::test::ReadWholeFile(Record());
  EXPECT_TRUE(record == Preamble("lp", NumberIn(record), "counted", 40000) + data + std::string(1, '\0'))
      << record.substr(0, 200);
}

TEST_F(LpdTest, AWriteTheSpoolFileCouldNotTakeLeavesNothingOfItBehind) {
  StartRecorder();
  AddLprPort("LPR_B", "lp", true);
  ASSERT_TRUE(Load());
  std::string first = Pattern(3000, 1), second = Pattern(3000, 2);
  mfp::PortJob job;
  ASSERT_TRUE(job.Start("LPR_B", "retried", 7));
  ASSERT_TRUE(job.Write(first.data(), 3000));
  // The spool file can grow by only 1096 bytes: the write fails partway,
  // then the spooler writes the same bytes again once there is room.
  EXPECT_FALSE(WithFileSizeLimit(4096, [&] { return job.Write(second.data(), 3000); }));
  ASSERT_TRUE(job.Write(second.data(), 3000));
  ASSERT_TRUE(job.End());
  ASSERT_TRUE(peer_.Wait(10000));
  std::string record = mfp::test::ReadWholeFile(Record());
  EXPECT_TRUE(record == Preamble("lp", NumberIn(record), "retried", 6000) + first + second + std::string(1, '\0'))
      << record.size();
}

TEST_F(LpdTest, ARefusalStopsTheJobAtItsStep) {
  // The acknowledgements: 1 job start, 2 control file command, 3 control
  // file, 4 data-file command, 5 (byte counting) the data.
  std::string data = Pattern(5000, 7);
  for (bool byteCounting : {false, true}) {
    for (int refused = 1; refused <= (byteCounting ? 5 : 4); ++refused) {
      SCOPED_TRACE(std::string(byteCounting ? "byte counting" : "streaming") + ", refusal " + std::to_string(refused));
      StartRecorder({"--nak", std::to_string(refused)});
      AddLprPort("LPR_N", "lp", byteCounting);
      ASSERT_TRUE(Load());
      EXPECT_EQ(Print("LPR_N", {data}, "refused"), static_cast<DWORD>(ERROR_PRINT_CANCELLED));
      ASSERT_TRUE(peer_.Wait(10000));
      std::string record = mfp::test::ReadWholeFile(Record());
      std::string full = Preamble("lp", NumberIn(record), "refused", byteCounting ? 5000 : 2147483647) + data;
      // Nothing is sent after the refused step.
      size_t upTo[] = {0, 4 /* "\x02lp\n" */, full.find('\n', 4) + 1, full.find('\x03'), full.size() - data.size(),
                       full.size()};
      std::string expected = full.substr(0, upTo[refused]);
      if (refused == 5) expected += std::string(1, '\0');
      EXPECT_TRUE(record == expected) << record.size() << " bytes, expected " << expected.size();
      mfp::UnloadPortMonitors();
    }
  }
}

TEST_F(LpdTest, AServerThatHangsUpMidJobFailsIt) {
  for (bool byteCounting : {false, true}) {
    SCOPED_TRACE(byteCounting ? "byte counting" : "streaming");
    StartRecorder({"--close-after", "1000"});
    AddLprPort("LPR_H", "lp", byteCounting);
    ASSERT_TRUE(Load());
    std::string data = Pattern(8 << 20, 8);
    EXPECT_NE(Print("LPR_H", Pieces(data, {65536}), "cut"), 0u);
    ASSERT_TRUE(peer_.Wait(10000));
    mfp::UnloadPortMonitors();
  }
}

TEST_F(LpdTest, AServerThatNeverAnswersTimesOut) {
  SetSetting("AckTimeout", 200);
  for (bool byteCounting : {false, true}) {
    SCOPED_TRACE(byteCounting ? "byte counting" : "streaming");
    StartRecorder({"--silent"});
    AddLprPort("LPR_Q", "lp", byteCounting);
    ASSERT_TRUE(Load());
    EXPECT_EQ(Print("LPR_Q", {"data"}, "quiet"), static_cast<DWORD>(WSAETIMEDOUT));
    ASSERT_TRUE(peer_.Wait(10000));
    EXPECT_EQ(mfp::test::ReadWholeFile(Record()), "\x02lp\n");
    mfp::UnloadPortMonitors();
  }
}

TEST_F(LpdTest, EmptyJobsOpenNoConnection) {
  StartRecorder();
  AddLprPort("LPR_S", "lp", false);
  AddLprPort("LPR_B", "lp", true);
  ASSERT_TRUE(Load());
  EXPECT_EQ(Print("LPR_S", {}), 0u);
  EXPECT_EQ(Print("LPR_B", {""}), 0u);
  EXPECT_FALSE(peer_.Wait(0));  // still waiting for a connection
  EXPECT_FALSE(fs::exists(Record()));
}

}  // namespace
}  // namespace portmon_test
