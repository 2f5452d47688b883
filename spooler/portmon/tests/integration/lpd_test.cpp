// LPR printing on the fixed port 515, in a private network namespace per
// test: byte-counted jobs taken by a real LPD server (LPRng), and the
// streaming form, refusals, hang-ups, silence and empty jobs against the
// recording LPD peer.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <thread>

#include "lprng_server.h"
#include "portmon_support.h"
#include "printer_support.h"
#include "win/paths.h"
#include "win/spooler.h"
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

  // The control file of job `number` and its command, as the monitor sends
  // them ('l': the data is printed as it is).
  std::string ControlFile(unsigned number, const std::string& document, DWORD jobId = 7) {
    char n[8], a[8];
    std::snprintf(n, sizeof n, "%03u", number);
    std::snprintf(a, sizeof a, "A%04u_", static_cast<unsigned>(jobId));
    std::string job = a + std::to_string(number) + "_" + document.substr(0, 10);
    std::string df = "dfA" + std::string(n) + host_;
    std::string text = "H" + host_ + "\nP" + user_ + "\nJ" + job + "\nl" + df + "\nU" + df + "\nN" + job + "\n";
    return "\x02" + std::to_string(text.size()) + " cfA" + n + host_ + "\n" + text + std::string(1, '\0');
  }
  std::string DataFileCommand(unsigned number, unsigned long long length) {
    char n[8];
    std::snprintf(n, sizeof n, "%03u", number);
    return "\x03" + std::to_string(length) + " dfA" + n + host_ + "\n";
  }
  // What the monitor sends for a streamed job: the job start, the control
  // file, the data-file command with the open-ended length, the data.
  std::string StreamedJob(const std::string& queue, unsigned number, const std::string& document,
                          const std::string& data) {
    return "\x02" + queue + "\n" + ControlFile(number, document) + DataFileCommand(number, 2147483647) + data;
  }
  // A byte-counted job: the job start, the data file with its length and
  // zero byte, then the control file.
  std::string CountedJob(const std::string& queue, unsigned number, const std::string& document,
                         const std::string& data, DWORD jobId = 7) {
    return "\x02" + queue + "\n" + DataFileCommand(number, data.size()) + data + std::string(1, '\0') +
           ControlFile(number, document, jobId);
  }

  // The job number the recorder saw.
  unsigned NumberIn(const std::string& record) {
    size_t at = std::min(record.find(" cfA"), record.find(" dfA"));
    return at == std::string::npos ? 0 : static_cast<unsigned>(std::stoul(record.substr(at + 4, 3)));
  }

  // A job of `data` in the queue of a new printer on `port`, which stays
  // queued since nobody listens yet; its id.
  DWORD QueuedJob(const char* printer, const char* port, const std::string& data) {
    EXPECT_TRUE(AddPrinterOn(printer, port));
    HANDLE h = nullptr;
    EXPECT_TRUE(OpenPrinterA(const_cast<LPSTR>(printer), &h, nullptr));
    DOC_INFO_1A doc = {const_cast<LPSTR>("queued"), nullptr, const_cast<LPSTR>("RAW")};
    DWORD id = StartDocPrinterA(h, 1, reinterpret_cast<LPBYTE>(&doc));
    DWORD written = 0;
    EXPECT_TRUE(WritePrinter(h, const_cast<char*>(data.data()), static_cast<DWORD>(data.size()), &written));
    EXPECT_FALSE(EndDocPrinter(h)) << "delivered, though nobody listens";
    ClosePrinter(h);
    return id;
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

TEST_F(LpdTest, JobsOfSeparateProcessesHaveTheirOwnNumbers) {
  // Every print is a process of its own; a server refuses a job whose
  // control file name it still holds, so the numbers must differ.
  AddLprPort("LPR_B", "lp", true);
  const std::string file = root_ + "/page.prn";
  mfp::test::WriteWholeFile(file, Pattern(20000, 30));
  std::set<unsigned> numbers;
  for (int i = 0; i < 3; ++i) {
    StartRecorder();
    if (i < 2) {
      mfp::test::PeerProcess print;
      ASSERT_TRUE(print.Start({BuiltProgram("mfp-port"), "send", "LPR_B", file}));
      int status = -1;
      ASSERT_TRUE(print.Wait(20000, &status));
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    } else {  // and one of this process
      ASSERT_TRUE(Load());
      ASSERT_EQ(Print("LPR_B", {Pattern(1000, 31)}, "third"), 0u);
    }
    ASSERT_TRUE(peer_.Wait(10000));
    numbers.insert(NumberIn(mfp::test::ReadWholeFile(Record())));
  }
  EXPECT_EQ(numbers.size(), 3u);
}

TEST_F(LpdTest, ASpoolFileAKilledPrintLeftIsSweptByTheNextJob) {
  StartRecorder();
  AddLprPort("LPR_B", "lp", true);
  // A print that is killed while its job is being spooled: its data comes
  // through a pipe that stays open.
  const std::string fifo = root_ + "/job.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  mfp::test::PeerProcess print;
  ASSERT_TRUE(print.Start({BuiltProgram("mfp-port"), "send", "LPR_B", fifo}));
  int feed = open(fifo.c_str(), O_WRONLY);
  ASSERT_GE(feed, 0);
  std::string piece = Pattern(100000, 32);
  ASSERT_EQ(write(feed, piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
  std::string spoolFolder;
  mfp::MapPath("C:\\WINDOWS\\SPOOL\\PRINTERS", spoolFolder);
  auto spoolFiles = [&] {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(spoolFolder, ec))
      if (e.path().extension() == ".TMP" && fs::file_size(e.path()) > 0) names.push_back(e.path().string());
    return names;
  };
  for (int i = 0; i < 500 && spoolFiles().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(spoolFiles().size(), 1u) << "the killed print's copy of the document";
  print.Kill();
  close(feed);
  ASSERT_EQ(spoolFiles().size(), 1u) << "left behind";

  ASSERT_TRUE(Load());
  ASSERT_EQ(Print("LPR_B", {Pattern(3000, 33)}, "next"), 0u);
  EXPECT_TRUE(spoolFiles().empty());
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

TEST_F(LpdTest, StreamingSendsTheOpenEndedLengthAndEndsWithTheConnection) {
  StartRecorder();
  AddLprPort("LPR_S", "lp", false);
  ASSERT_TRUE(Load());
  std::string data = Pattern(100000, 5);
  ASSERT_EQ(Print("LPR_S", Pieces(data, {100, 60000}), "stream"), 0u);
  ASSERT_TRUE(peer_.Wait(10000));
  std::string record = mfp::test::ReadWholeFile(Record());
  // No zero byte after the data: its end is the end of the sending half,
  // which the server acknowledged.
  EXPECT_TRUE(record == StreamedJob("lp", NumberIn(record), "stream", data)) << record.substr(0, 200);
}

TEST_F(LpdTest, AStreamedJobTheServerDropsFails) {
  // The server reads the data until the connection ends, then hangs up
  // without acknowledging the job (BSD lpd: "lost connection").
  StartRecorder({"--drop-streamed"});
  AddLprPort("LPR_S", "lp", false);
  ASSERT_TRUE(Load());
  EXPECT_EQ(Print("LPR_S", {Pattern(50000, 9)}, "dropped"), static_cast<DWORD>(WSAECONNRESET));
}

TEST_F(LpdTest, AStreamedJobLprngRefusesFails) {
  // LPRng takes no data file of 2147483647 bytes: at the end of the data
  // it answers that the transfer failed, and keeps nothing.
  StartLprng({"lp"});
  AddLprPort("LPR_S", "lp", false);
  ASSERT_TRUE(Load());
  EXPECT_EQ(Print("LPR_S", {Pattern(50000, 10)}, "refused"), static_cast<DWORD>(ERROR_BAD_NET_RESP));
}

TEST_F(LpdTest, ByteCountingSendsTheExactLengthAndAZeroThenTheControlFile) {
  StartRecorder();
  AddLprPort("LPR_B", "lp", true);
  ASSERT_TRUE(Load());
  std::string data = Pattern(40000, 6);
  ASSERT_EQ(Print("LPR_B", Pieces(data, {40000}), "counted"), 0u);
  ASSERT_TRUE(peer_.Wait(10000));
  std::string record = mfp::test::ReadWholeFile(Record());
  EXPECT_TRUE(record == CountedJob("lp", NumberIn(record), "counted", data)) << record.substr(0, 200);
}

TEST_F(LpdTest, AJobOfTheQueueIsSentAsItComesWithTheLengthTheQueueKnows) {
  AddLprPort("LPR_B", "lp", true);
  ASSERT_TRUE(Load());
  const std::string data = Pattern(300000, 12);
  const DWORD id = QueuedJob("Office", "LPR_B", data);
  StartRecorder();
  mfp::PortJob job;
  ASSERT_TRUE(job.Start("LPR_B", "queued", id, nullptr, "Office"));
  for (const std::string& piece : Pieces(data, {65536})) ASSERT_TRUE(job.Write(piece.data(), piece.size()));
  // No copy of its own: the data is on its way before the job ends.
  std::string record;
  for (int i = 0; i < 500 && record.size() < data.size(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    record = mfp::test::ReadWholeFile(Record());
  }
  EXPECT_GE(record.size(), data.size());
  ASSERT_TRUE(job.End());
  ASSERT_TRUE(peer_.Wait(10000));
  record = mfp::test::ReadWholeFile(Record());
  unsigned n = NumberIn(record);
  EXPECT_TRUE(record == CountedJob("lp", n, "queued", data, id)) << record.size();
}

TEST_F(LpdTest, AJobOfTheQueueThatComesShortOrLongIsNotPrinted) {
  AddLprPort("LPR_B", "lp", true);
  ASSERT_TRUE(Load());
  const std::string data = Pattern(100000, 13);
  const DWORD id = QueuedJob("Office", "LPR_B", data);
  for (bool longer : {false, true}) {
    SCOPED_TRACE(longer ? "longer" : "shorter");
    StartRecorder();
    mfp::PortJob job;
    ASSERT_TRUE(job.Start("LPR_B", "queued", id, nullptr, "Office"));
    ASSERT_TRUE(job.Write(data.data(), 60000));
    if (longer) {
      EXPECT_FALSE(job.Write(data.data(), 60000)) << "more than the job's length";
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
      job.End();
    } else {
      EXPECT_FALSE(job.End());
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WRITE_FAULT));
    }
    ASSERT_TRUE(peer_.Wait(10000));
    // The server got no zero byte and no control file: it drops the data.
    std::string record = mfp::test::ReadWholeFile(Record());
    EXPECT_EQ(record.find(" cfA"), std::string::npos);
    EXPECT_EQ(record.size(), 4 + DataFileCommand(NumberIn(record), data.size()).size() + 60000);
  }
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
  EXPECT_TRUE(record == CountedJob("lp", NumberIn(record), "retried", first + second)) << record.size();
}

TEST_F(LpdTest, ARefusalStopsTheJobAtItsStepAndReadsAsARefusal) {
  // The acknowledgements. Streaming: 1 job start, 2 control file command,
  // 3 control file, 4 data-file command, 5 the job at the end of the data.
  // Byte counting: 1 job start, 2 data-file command, 3 the data, 4 control
  // file command, 5 control file.
  std::string data = Pattern(5000, 7);
  for (bool byteCounting : {false, true}) {
    for (int refused = 1; refused <= 5; ++refused) {
      SCOPED_TRACE(std::string(byteCounting ? "byte counting" : "streaming") + ", refusal " + std::to_string(refused));
      StartRecorder({"--nak", std::to_string(refused)});
      AddLprPort("LPR_N", "lp", byteCounting);
      ASSERT_TRUE(Load());
      // Refused by the printer, which is not a cancel.
      EXPECT_EQ(Print("LPR_N", {data}, "refused"), static_cast<DWORD>(ERROR_BAD_NET_RESP));
      ASSERT_TRUE(peer_.Wait(10000));
      std::string record = mfp::test::ReadWholeFile(Record());
      unsigned n = NumberIn(record);
      std::string start = "\x02lp\n", control = ControlFile(n, "refused");
      std::string command = control.substr(0, control.find('\n') + 1);
      std::vector<std::string> steps =
          byteCounting ? std::vector<std::string>{start, DataFileCommand(n, data.size()), data + std::string(1, '\0'),
                                                  command, control.substr(command.size())}
                       : std::vector<std::string>{start, command, control.substr(command.size()),
                                                  DataFileCommand(n, 2147483647), data};
      // Nothing is sent after the refused step.
      std::string expected;
      for (int step = 0; step < refused; ++step) expected += steps[step];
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
    // A byte-counted job sends its control file last: the server holds none
    // for the data it did not get whole.
    if (byteCounting) {
      EXPECT_EQ(mfp::test::ReadWholeFile(Record()).find(" cfA"), std::string::npos);
    }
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
