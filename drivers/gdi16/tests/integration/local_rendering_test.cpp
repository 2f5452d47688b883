// A locally rendered document whatever its render program does: the
// temporary metafile is deleted in every case, a failed document leaves no
// job to print, and no render program outlives its job.
#include <signal.h>
#include <sys/types.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "host_fixture.h"
#include "win/kobject.h"
#include "win/workfiles.h"

namespace imgdrv::hosttest {
namespace {

class LocalRenderingTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    setenv("MFP_RENDER_WINDOW_WAIT", "1000", 1);
    SetUpPrinter(kPrinter, "VERANTOP4100", "FILE:");
    KeepPrintedJobs(kPrinter);
  }
  // The render program's process ids the stand-in logged.
  std::vector<pid_t> Started() {
    std::vector<pid_t> pids;
    const std::string log = RenderLog();
    for (size_t at = log.find("start pid="); at != std::string::npos; at = log.find("start pid=", at + 1))
      pids.push_back(pid_t(std::stol(log.substr(at + 10))));
    return pids;
  }
  // Whether the process has gone (looked at for a while: an ended child is
  // reaped by the platform's own thread).
  static bool Gone(pid_t pid) {
    for (int i = 0; i < 500; ++i) {
      if (kill(pid, 0) != 0 && errno == ESRCH) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  static constexpr const char* kPrinter = "Local Laser";
};

TEST_F(LocalRenderingTest, TheMetafileIsDeletedWhateverTheProgramDoes) {
  struct Case {
    const char* mode;  // of the stand-in
    bool printed;
  } cases[] = {
      {"normal", true},     {"trickle", true},  // the data in pieces of 100 bytes
      {"fail", false},      {"empty", false},     {"bogus", false},  {"vanish", false},
      {"exit", false},      {"nowindow", false},
  };
  for (const Case& c : cases) {
    RenderPlan(c.mode);
    std::remove(renderLog_.c_str());
    HDC dc = CreateDC(nullptr, kPrinter, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    const int printed = PrintDocument(dc, c.mode, "C:\\OUT\\doc.prn", 2);
    if (printed != 1) AbortDoc(dc);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(printed == 1, c.printed) << c.mode << " " << printed;
    EXPECT_TRUE(LeftMetafiles().empty()) << c.mode;
    const auto jobs = Jobs();
    if (c.printed) {
      ASSERT_EQ(jobs.size(), 1u) << c.mode;
      const metstream::Stream s = Parse(JobData());
      EXPECT_TRUE(s.problems.empty() && s.ended) << c.mode;
      mfp::DeleteSpoolJob(jobs[0].id);
    } else {
      EXPECT_TRUE(jobs.empty()) << c.mode;  // nothing of a failed document is printed
    }
    for (pid_t pid : Started()) EXPECT_TRUE(Gone(pid)) << c.mode;
  }
}

TEST_F(LocalRenderingTest, MetafilesLeftByProgramsThatEndedAreSwept) {
  // One a killed program left with its document, one a running job holds.
  for (const char* name : {"QLIMG0.MET", "QLIMG1.MET"})
    mfp::test::WriteLinuxFile(Linux((std::string("C:\\TEMP\\") + name).c_str()), "another document");
  HANDLE held = mfp::HoldWorkingFile("C:\\TEMP\\QLIMG1.MET");
  ASSERT_NE(held, nullptr);
  HDC dc = CreateDC(nullptr, kPrinter, nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(PrintDocument(dc, "Swept", "C:\\OUT\\doc.prn", 1), 1);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(LeftMetafiles(), std::vector<std::string>{"QLIMG1.MET"});
  EXPECT_TRUE(CloseHandle(held));
}

TEST_F(LocalRenderingTest, AnAbortStopsAProgramThatKeepsStopping) {
  RenderPlan("stubborn");  // every cancel is answered "still stopping"
  HDC dc = CreateDC(nullptr, kPrinter, nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  DOCINFOA doc{int(sizeof(DOCINFOA)), "Stubborn", "C:\\OUT\\doc.prn", nullptr, 0};
  ASSERT_GT(StartDoc(dc, &doc), 0);
  ASSERT_GT(StartPage(dc), 0);
  ASSERT_GT(EndPage(dc), 0);
  EXPECT_EQ(AbortDoc(dc), 1);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(LeftMetafiles().empty());
  EXPECT_TRUE(Jobs().empty());
  for (pid_t pid : Started()) EXPECT_TRUE(Gone(pid));
}

TEST_F(LocalRenderingTest, AFilePortWithoutAFileNameStartsNothing) {
  // "FILE:" alone names no file: the spooler refuses the job, so the page
  // fails before a metafile or a program exists.
  HDC dc = CreateDC(nullptr, kPrinter, nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(PrintDocument(dc, "No file", nullptr, 1), -3);
  AbortDoc(dc);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(LeftMetafiles().empty());
  EXPECT_TRUE(Jobs().empty());
  EXPECT_TRUE(RenderLog().empty());
}

}  // namespace
}  // namespace imgdrv::hosttest
