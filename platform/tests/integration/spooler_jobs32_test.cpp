// Documents through the 32-bit calls, the job calls, failed deliveries
// that stay queued, and delivery to monitor ports (a stand-in opener, and
// the port-monitor host with a test monitor).
#include <stdlib.h>

#include <string>
#include <vector>

#include "spool_test_support.h"
#include "win/module.h"

namespace mfp::test {
namespace {

// Prints documents through the 32-bit spooler calls and checks the file, the queue and the last
// error afterwards. Delivery happens inside EndDocPrinter, or inside ClosePrinter for a document
// left open, so a test can read the output as soon as the call returns. A delivered job leaves the
// queue, while one whose delivery failed stays there with its error until it is resent or deleted.
// The derived fixtures replace the file behind the port: one with a writer that records into
// g_log, the other with a monitor DLL loaded into the port-monitor host.
class Spool32Test : public SpoolFixture {
 protected:
  void SetUp() override {
    SpoolFixture::SetUp();
    MakeFolder("C:\\OUT");
  }
  static HANDLE Open(const char* name) {
    HANDLE h = nullptr;
    EXPECT_TRUE(OpenPrinterA(const_cast<LPSTR>(name), &h, nullptr));
    return h;
  }
  // Answers the job id, or 0 on failure with the reason in GetLastError. Without an output name
  // the document goes to the printer's port, and without a datatype it takes the handle's.
  static DWORD Start(HANDLE h, const char* document, const char* output = nullptr, const char* datatype = nullptr) {
    DOC_INFO_1A doc = {const_cast<LPSTR>(document), const_cast<LPSTR>(output), const_cast<LPSTR>(datatype)};
    return StartDocPrinterA(h, 1, reinterpret_cast<LPBYTE>(&doc));
  }
  // A write that took fewer bytes than it was given counts as failed too.
  static bool Write(HANDLE h, const std::string& bytes) {
    DWORD written = 0;
    return WritePrinter(h, const_cast<char*>(bytes.data()), static_cast<DWORD>(bytes.size()), &written) &&
           written == bytes.size();
  }
  // Asks for the size first, then fills a buffer of that size. The first result is ignored because
  // an empty queue needs no buffer. The strings of the JOB_INFO_1A records lie in the returned
  // buffer, so the caller has to keep it while reading them.
  static std::vector<BYTE> EnumJobsOf(HANDLE h, DWORD& returned) {
    DWORD needed = 0;
    returned = 0;
    EnumJobsA(h, 0, 100, 1, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buffer(needed);
    EXPECT_TRUE(EnumJobsA(h, 0, 100, 1, buffer.data(), needed, &needed, &returned));
    return buffer;
  }
};

TEST_F(Spool32Test, DocumentToAnOutputFile) {
  ASSERT_TRUE(AddTestPrinter("QL Fax", "FILE:"));
  HANDLE h = Open("QL Fax");
  EXPECT_EQ(Start(h, "no name"), 0u) << "FILE: without a file name";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  DWORD id = Start(h, "MAKE COVER PAGE", "C:\\OUT\\coverpage.WM");
  ASSERT_NE(id, 0u);
  // The refusal must not disturb the document already open on the handle, which goes on below.
  EXPECT_EQ(Start(h, "second"), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_STATE));
  EXPECT_TRUE(StartPagePrinter(h));
  EXPECT_TRUE(Write(h, "page 1"));
  EXPECT_TRUE(EndPagePrinter(h));
  // Bytes written after EndPagePrinter still belong to the document but add no page, so TotalPages
  // stays 1. The size of 70000 does not fit in 16 bits.
  EXPECT_TRUE(Write(h, Pattern(70000)));

  // While it is written the job is listed with the printer.
  DWORD returned = 0;
  std::vector<BYTE> list = EnumJobsOf(h, returned);
  ASSERT_EQ(returned, 1u);
  auto* job = reinterpret_cast<JOB_INFO_1A*>(list.data());
  EXPECT_EQ(job->JobId, id);
  EXPECT_STREQ(job->pPrinterName, "QL Fax");
  EXPECT_STREQ(job->pDocument, "MAKE COVER PAGE");
  EXPECT_STREQ(job->pDatatype, "RAW");
  EXPECT_STREQ(job->pStatus, "spooling");
  EXPECT_EQ(job->Status, static_cast<DWORD>(JOB_STATUS_SPOOLING));
  EXPECT_EQ(job->TotalPages, 1u);
  EXPECT_EQ(job->Position, 1u);
  EXPECT_GE(job->Submitted.wYear, 2024);

  EXPECT_TRUE(EndDocPrinter(h));
  EXPECT_EQ(Read("C:\\OUT\\coverpage.WM"), "page 1" + Pattern(70000));
  // The first call ended the document, so the handle has none left to end.
  EXPECT_FALSE(EndDocPrinter(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SPL_NO_STARTDOC));
  EnumJobsOf(h, returned);
  EXPECT_EQ(returned, 0u);
  ClosePrinter(h);
}

TEST_F(Spool32Test, AbortPrinterLeavesNoJobAndNoOutput) {
  ASSERT_TRUE(AddTestPrinter("Office", "C:\\OUT\\office.prn"));
  HANDLE h = Open("Office");
  ASSERT_NE(Start(h, "aborted"), 0u);
  EXPECT_TRUE(Write(h, Pattern(40000)));
  // Unlike a failed delivery, an abort removes the job and its spool files, and the handle is then
  // without a document: the next write and a second abort both fail.
  EXPECT_TRUE(AbortPrinter(h));
  EXPECT_FALSE(WritePrinter(h, const_cast<char*>("x"), 1, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SPL_NO_STARTDOC));
  EXPECT_FALSE(AbortPrinter(h));
  ClosePrinter(h);
  EXPECT_FALSE(Exists("C:\\OUT\\office.prn"));
  EXPECT_TRUE(Jobs().empty());
  EXPECT_TRUE(SpoolFolderFiles().empty());
}

TEST_F(Spool32Test, ClosePrinterEndsARunningDocument) {
  ASSERT_TRUE(AddTestPrinter("Office", "C:\\OUT\\office.prn"));
  HANDLE h = Open("Office");
  ASSERT_NE(Start(h, "left open"), 0u);
  EXPECT_TRUE(Write(h, "all of it"));
  // ClosePrinter ends the document as EndDocPrinter would, delivery included.
  EXPECT_TRUE(ClosePrinter(h));
  EXPECT_EQ(Read("C:\\OUT\\office.prn"), "all of it");
}

TEST_F(Spool32Test, DatatypesOfDocuments) {
  ASSERT_TRUE(AddTestPrinter("Office", "NOWHERE"));  // jobs stay: nobody serves the port
  HANDLE h = Open("Office");
  // An unknown datatype is refused at the start, so it creates no job.
  EXPECT_EQ(Start(h, "emf", nullptr, "EMF"), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATATYPE));
  // Case does not matter in the request; the job stores "RAW".
  DWORD raw = Start(h, "raw", nullptr, "raw");
  EXPECT_TRUE(EndDocPrinter(h) == FALSE);  // unknown port
  ClosePrinter(h);
  // The handle's datatype applies to the second document because its Start names none.
  PRINTER_DEFAULTSA defaults = {const_cast<LPSTR>("qumf"), nullptr, PRINTER_ACCESS_USE};
  ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Office"), &h, &defaults));
  DWORD stream = Start(h, "records");
  EndDocPrinter(h);
  ClosePrinter(h);
  SpoolJobInfo info;
  ASSERT_TRUE(GetSpoolJob(raw, info));
  EXPECT_EQ(info.datatype, "RAW");
  ASSERT_TRUE(GetSpoolJob(stream, info));
  EXPECT_EQ(info.datatype, "QUMF") << "the handle's datatype";
  // The state is WaitingProcessor although the port is unknown as well, so the missing processor
  // is what holds this job.
  EXPECT_EQ(info.state, SpoolJobState::WaitingProcessor) << "WinPrint renders no record stream";
}

TEST_F(Spool32Test, FailedDeliveryStaysQueuedAndCanBeResent) {
  ASSERT_TRUE(AddTestPrinter("Office", "C:\\LATER\\office.prn"));
  HANDLE h = Open("Office");
  DWORD id = Start(h, "report");
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(Write(h, "the report"));
  // The folder C:\LATER does not exist yet, so the document is spooled in full and only its
  // delivery fails.
  EXPECT_FALSE(EndDocPrinter(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  DWORD needed = 0;
  EXPECT_FALSE(GetJobA(h, id, 1, nullptr, 0, &needed));
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(GetJobA(h, id, 1, buffer.data(), needed, &needed));
  auto* job = reinterpret_cast<JOB_INFO_1A*>(buffer.data());
  EXPECT_EQ(job->Status, static_cast<DWORD>(JOB_STATUS_ERROR));
  EXPECT_STREQ(job->pStatus, "error: folder not found (error 3)");
  // Level 2 tells what a port needs to know: the size and datatype.
  EXPECT_FALSE(GetJobA(h, id, 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // Level 2 has its own size, so the buffer is sized again from the failed query before it.
  buffer.assign(needed, 0);
  ASSERT_TRUE(GetJobA(h, id, 2, buffer.data(), needed, &needed));
  auto* job2 = reinterpret_cast<JOB_INFO_2A*>(buffer.data());
  EXPECT_EQ(job2->JobId, id);
  // "the report" is 10 bytes.
  EXPECT_EQ(job2->Size, 10u);
  EXPECT_STREQ(job2->pDatatype, "RAW");
  EXPECT_STREQ(job2->pDocument, "report");
  EXPECT_STREQ(job2->pPrintProcessor, "WinPrint");
  EXPECT_STREQ(job2->pStatus, "error: folder not found (error 3)");
  EXPECT_EQ(job2->pDevMode, nullptr);
  // The buffer is large enough for level 2, so the refusal is about the level alone.
  EXPECT_FALSE(GetJobA(h, id, 3, buffer.data(), needed, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
  SpoolJobInfo info;
  ASSERT_TRUE(GetSpoolJob(id, info));
  EXPECT_EQ(info.state, SpoolJobState::Failed);
  EXPECT_EQ(info.attempts, 1u);

  // Once the folder is there, a restart delivers it and it leaves the queue.
  MakeFolder("C:\\LATER");
  // Level 0 passes no job data, just the command. The delivery runs within this call, as the file
  // is read right after it.
  EXPECT_TRUE(SetJobA(h, id, 0, nullptr, JOB_CONTROL_RESTART));
  EXPECT_EQ(Read("C:\\LATER\\office.prn"), "the report");
  EXPECT_FALSE(GetSpoolJob(id, info));
  // The id went with the delivered job, so even a delete is refused.
  EXPECT_FALSE(SetJobA(h, id, 0, nullptr, JOB_CONTROL_DELETE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  ClosePrinter(h);
}

TEST_F(Spool32Test, JobDeletedWhileWrittenIsNeverDelivered) {
  ASSERT_TRUE(AddTestPrinter("Office", "C:\\OUT\\office.prn"));
  HANDLE h = Open("Office");
  DWORD id = Start(h, "doomed");
  EXPECT_TRUE(Write(h, "part"));
  // A job still being written is only marked: it stays listed with both status bits. The writer
  // learns of it at its next write, and EndDocPrinter then drops the job instead of delivering it.
  EXPECT_TRUE(SetJobA(h, id, 0, nullptr, JOB_CONTROL_DELETE));
  DWORD returned = 0;
  std::vector<BYTE> list = EnumJobsOf(h, returned);
  ASSERT_EQ(returned, 1u);
  EXPECT_EQ(reinterpret_cast<JOB_INFO_1A*>(list.data())->Status,
            static_cast<DWORD>(JOB_STATUS_SPOOLING | JOB_STATUS_DELETING));
  EXPECT_FALSE(Write(h, "more"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRINT_CANCELLED));
  EXPECT_FALSE(EndDocPrinter(h));
  EXPECT_FALSE(Exists("C:\\OUT\\office.prn"));
  EXPECT_TRUE(Jobs().empty());
  ClosePrinter(h);
}

// A port monitor as the spooler sees it: a writer per job that records
// what it was given.
struct MonitorLog {
  std::string bytes;
  std::vector<MonitorPortRequest> requests;
  bool finished = false;
  bool abandoned = false;
  // Set by a test, not by the writer: makes each write fail as a refused connection.
  bool failWrites = false;
};
// Global because the spooler owns the writers and may destroy them before a test looks; the
// opener, which captures nothing, reaches it too.
MonitorLog g_log;

class RecordingWriter : public PortWriter {
 public:
  bool Write(const void* data, DWORD size) override {
    if (g_log.failWrites) {
      // The spooler passes this code on: it becomes the caller's last error and the job's
      // lastError.
      SetLastError(ERROR_CONNECTION_REFUSED);
      return false;
    }
    // Appends, so a job sent in several pieces is compared as one string.
    g_log.bytes.append(static_cast<const char*>(data), size);
    return true;
  }
  // The assignment is also the result, so finishing always succeeds.
  bool Finish() override { return g_log.finished = true; }
  void Abandon() override { g_log.abandoned = true; }
};

class SpoolMonitorTest : public Spool32Test {
 protected:
  void SetUp() override {
    Spool32Test::SetUp();
    // Clears what an earlier test recorded, including failWrites.
    g_log = MonitorLog{};
    SetMonitorPortOpener([](const MonitorPortRequest& request) -> std::unique_ptr<PortWriter> {
      // Serves a single port name. Other names get a null writer and ERROR_UNKNOWN_PORT, and are
      // not recorded in requests.
      if (request.port != "IP_10.0.0.9") {
        SetLastError(ERROR_UNKNOWN_PORT);
        return nullptr;
      }
      g_log.requests.push_back(request);
      return std::make_unique<RecordingWriter>();
    });
  }
};

TEST_F(SpoolMonitorTest, MonitorPortGetsTheJobThroughItsWriter) {
  ASSERT_TRUE(AddTestPrinter("Network", "IP_10.0.0.9"));
  HANDLE h = Open("Network");
  DWORD id = Start(h, "sent");
  EXPECT_TRUE(Write(h, Pattern(100000, 7)));
  EXPECT_TRUE(EndDocPrinter(h));
  ClosePrinter(h);
  EXPECT_EQ(g_log.bytes, Pattern(100000, 7));
  EXPECT_TRUE(g_log.finished);
  ASSERT_EQ(g_log.requests.size(), 1u);
  EXPECT_EQ(g_log.requests[0].printer, "Network");
  EXPECT_EQ(g_log.requests[0].document, "sent");
  EXPECT_EQ(g_log.requests[0].jobId, id);
  EXPECT_TRUE(Jobs().empty());
}

TEST_F(SpoolMonitorTest, RefusedMonitorJobIsResentToAnotherPort) {
  ASSERT_TRUE(AddTestPrinter("Network", "IP_10.0.0.9"));
  g_log.failWrites = true;
  HANDLE h = Open("Network");
  DWORD id = Start(h, "sent");
  EXPECT_TRUE(Write(h, "payload"));
  EXPECT_FALSE(EndDocPrinter(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CONNECTION_REFUSED));
  ClosePrinter(h);
  // After a failed write the writer is abandoned, so a monitor can tell a broken job from a
  // complete one.
  EXPECT_TRUE(g_log.abandoned);
  SpoolJobInfo info;
  ASSERT_TRUE(GetSpoolJob(id, info));
  EXPECT_EQ(info.state, SpoolJobState::Failed);
  EXPECT_EQ(info.lastError, static_cast<DWORD>(ERROR_CONNECTION_REFUSED));

  EXPECT_EQ(ResendSpoolJob(id, "OTHER_PORT"), static_cast<DWORD>(ERROR_UNKNOWN_PORT));
  ASSERT_TRUE(GetSpoolJob(id, info));
  // The new port is kept with the job even though the delivery to it failed, and the try counts as
  // the second attempt.
  EXPECT_EQ(info.port, "OTHER_PORT");
  EXPECT_EQ(info.attempts, 2u);
  EXPECT_EQ(ResendSpoolJob(id, "FILE:"), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << "checked before it is tried";
  // failWrites is still set, so this success shows that the file delivery does not go through the
  // monitor writer.
  EXPECT_EQ(ResendSpoolJob(id, "FILE:", "C:\\OUT\\resent.prn"), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(Read("C:\\OUT\\resent.prn"), "payload");
  EXPECT_TRUE(Jobs().empty());
}

// Through the port-monitor host, with a test monitor whose ports are
// "Alpha_A" and "Alpha_B:".
class SpoolHostTest : public Spool32Test {
 protected:
  void SetUp() override {
    Spool32Test::SetUp();
    // Clears a setting inherited from the environment, so the monitor fails just in the test that
    // asks for it.
    unsetenv("TESTPORTMON_FAILEND");
    ASSERT_NE(LoadPortMonitor("Alpha", "testportmon.dll"), nullptr) << LastModuleLoadError();
    // Discards what loading the monitor logged, leaving each test with its own entries.
    Log();
  }
  void TearDown() override {
    unsetenv("TESTPORTMON_FAILEND");
    Spool32Test::TearDown();
  }
  // Fetches the log through a function the DLL exports, found by name at run time; without that
  // export the answer is an empty string.
  static std::string Log() {
    std::string log;
    auto take = reinterpret_cast<void (*)(std::string*)>(
        GetProcAddress(GetModuleHandleA("testportmon.dll"), "TestPortMonTakeLog"));
    if (take) take(&log);
    return log;
  }
};

TEST_F(SpoolHostTest, JobGoesThroughTheMonitorOfItsPort) {
  // The printer's spelling differs from the monitor's "Alpha_A" in case and in the trailing colon.
  // The port is found all the same, and the monitor is opened with the printer's spelling.
  ASSERT_TRUE(AddTestPrinter("Network", "alpha_a:"));
  EXPECT_EQ(Spool16("Network", "payload", "report"), 1);
  std::vector<SpoolJobInfo> none = Jobs();
  EXPECT_TRUE(none.empty());
  const std::string log = Log();
  EXPECT_NE(log.find("Alpha open alpha_a:\n"), std::string::npos) << log;
  // Matched as one piece, so the order is checked too: write, end, then close, with nothing
  // between them.
  EXPECT_NE(log.find(" 1 report -\nAlpha write payload\nAlpha end\nAlpha close\n"), std::string::npos) << log;
}

TEST_F(SpoolHostTest, MonitorThatFailsKeepsTheJob) {
  setenv("TESTPORTMON_FAILEND", "1", 1);
  ASSERT_TRUE(AddTestPrinter("Network", "Alpha_B:"));
  EXPECT_EQ(Spool16("Network", "payload"), SP_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_READY));
  ASSERT_EQ(Jobs().size(), 1u);
  EXPECT_EQ(Jobs()[0].lastError, static_cast<DWORD>(ERROR_NOT_READY));
  // The monitor stays loaded; clearing the variable is enough for the same job to go through, so
  // the setting takes effect per job and not at load time.
  unsetenv("TESTPORTMON_FAILEND");
  EXPECT_EQ(ResendSpoolJob(Jobs()[0].id), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_TRUE(Jobs().empty());
}

TEST_F(SpoolHostTest, PortNoMonitorServesIsUnknown) {
  // The port is named directly, without a printer. The call fails, but the job is kept with the
  // error, as it is when a delivery fails.
  EXPECT_EQ(Spool16("IP_10.0.0.9", "data"), SP_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNKNOWN_PORT));
  ASSERT_EQ(Jobs().size(), 1u);
  EXPECT_EQ(Jobs()[0].lastError, static_cast<DWORD>(ERROR_UNKNOWN_PORT));
}

}  // namespace
}  // namespace mfp::test
