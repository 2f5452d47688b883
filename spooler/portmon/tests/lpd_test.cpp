// LPR printing on the fixed port 515, in a private network namespace per
// test: byte-counted jobs taken by a real LPD server (LPRng), and the
// streaming form, refusals, hang-ups, silence and empty jobs against the
// recording LPD peer.
#include <sys/mount.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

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
    char host[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof host;
    host_ = GetComputerName(host, &size) && host[0] ? host : "Win98-LPR";
    char user[UNLEN + 1] = {};
    size = sizeof user;
    user_ = GetUserName(user, &size) ? user : host_;
  }
  void TearDown() override {
    peer_.Kill();
    if (mounted_) umount2("/etc/lprng", MNT_DETACH);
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

  // LPRng's lpd on 515 with its own configuration and spool folders (seen
  // at /etc/lprng by it alone), one queue per name.
  void StartLprng(const std::vector<std::string>& queues) {
    std::string dir = root_ + "/lprng";
    fs::create_directories(dir + "/etc");
    fs::create_directories(dir + "/run");
    mfp::test::WriteWholeFile(dir + "/etc/lpd.conf",
                              "printcap_path=/etc/lprng/printcap\nperms_path=/etc/lprng/lpd.perms\n"
                              "lockfile=" + dir + "/run/lpd\nserver_tmp_dir=" + dir + "/run\n"
                              "user=root\ngroup=root\n");
    mfp::test::WriteWholeFile(dir + "/etc/lpd.perms", "DEFAULT ACCEPT\n");
    std::string printcap;
    for (const std::string& q : queues) {
      fs::create_directories(dir + "/spool/" + q);
      printcap += q + ":lp=/dev/null:sd=" + dir + "/spool/%P:sh:mx=0:save_when_done:save_on_error\n";
    }
    mfp::test::WriteWholeFile(dir + "/etc/printcap", printcap);
    std::string why;
    ASSERT_TRUE(mfp::test::MountPrivately(dir + "/etc", "/etc/lprng", &why)) << why;
    mounted_ = true;
    ASSERT_TRUE(peer_.Start({"lpd", "-F", "-p", "127.0.0.1%515", "-P", "off"}, "", dir + "/lpd.log"));
    ASSERT_TRUE(mfp::test::WaitForListener(515, 10000));
  }

  // A job LPRng has finished with: its hold file as key=value lines and
  // the bytes of its data file.
  struct StoredJob {
    std::map<std::string, std::string> hold;
    std::string dataName, data;
  };
  bool WaitForStoredJob(const std::string& queue, StoredJob& job) {
    std::string spool = root_ + "/lprng/spool/" + queue;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < end) {
      for (const auto& entry : fs::directory_iterator(spool)) {
        std::string name = entry.path().filename();
        if (name.rfind("hfA", 0) != 0) continue;
        std::string text = mfp::test::ReadWholeFile(entry.path());
        if (text.find("done_time=") == std::string::npos) continue;
        job.hold.clear();
        for (size_t at = 0; at < text.size();) {
          size_t eol = text.find('\n', at);
          std::string line = text.substr(at, eol - at);
          size_t eq = line.find('=');
          if (eq != std::string::npos) job.hold[line.substr(0, eq)] = line.substr(eq + 1);
          at = eol == std::string::npos ? text.size() : eol + 1;
        }
        job.dataName = job.hold["datafiles"];
        while (!job.dataName.empty() && job.dataName.back() == ' ') job.dataName.pop_back();
        job.data = mfp::test::ReadWholeFile(spool + "/" + job.dataName);
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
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
  bool mounted_ = false;
  std::string host_, user_;
};

TEST_F(LpdTest, ByteCountedJobIsTakenByLprng) {
  StartLprng({"raw"});
  AddLprPort("LPR_RAW", "raw", true);
  ASSERT_TRUE(Load());
  std::string data = Pattern(40000, 3);
  ASSERT_EQ(Print("LPR_RAW", Pieces(data, {1000, 30000}), "Quarterly\nreport"), 0u);
  StoredJob job;
  ASSERT_TRUE(WaitForStoredJob("raw", job)) << mfp::test::ReadWholeFile(root_ + "/lprng/lpd.log");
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
  StoredJob first, second;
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
