// The render link against the real render program (spoolrender with the
// image engine and the printer's output module): the spool job holds the
// pages drawn, as the dump tool's decoder reads them; a cancel at each stage,
// a damaged stream, a program that is killed and a driver that dies all end
// the job with nothing left behind and no program left running.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

#include "device_fixture.h"
#include "jobstream.h"
#include "ink_check.h"
#include "metafile_builder.h"
#include "record_stream.h"
#include "render_link.h"
#include "win/process.h"

extern char** environ;

namespace imgdrv::test {
namespace {

constexpr const char* kOutput = "C:\\OUT\\job.prn";
constexpr int kDpi = 200, kWidth = 1696, kHeight = 2200;
const uint32_t kBlack = imetest::MetafileBuilder::Rgb(0, 0, 0);
const RECT kBar{100, 50, 900, 150}, kSquare{400, 400, 600, 600};

// A job's stream in the pieces the driver writes: the job header, each
// page, the job end (the magic record is the link's own).
struct JobPieces {
  std::string header;
  std::vector<std::string> pages;
  std::string end;
};

JobPieces TwoPageJob(bool damagedSecondPage = false) {
  imetest::MetafileBuilder m(kDpi, kDpi);
  m.BeginPage(kWidth, kHeight).SolidRect(kBar.left, kBar.top, kBar.right, kBar.bottom, kBlack).EndPage();
  m.BeginPage(kWidth, kHeight);
  if (damagedSecondPage) m.Record(0x7777, 0, "bad!");
  m.FillRect(kSquare.left, kSquare.top, kSquare.right, kSquare.bottom, kBlack).EndPage();
  const size_t endAt = m.bytes().size();
  m.EndJob();
  const std::string& s = m.bytes();
  const std::vector<uint32_t>& starts = m.pageStarts();
  return {s.substr(8, starts[0] - 8), {s.substr(starts[0], starts[1] - starts[0]), s.substr(starts[1], endAt - starts[1])},
          s.substr(endAt)};
}

// Whether the process has ended within some seconds (a zombie that nobody
// reaps counts as ended).
bool ProcessGone(pid_t pid) {
  for (int i = 0; i < 500; ++i) {
    if (kill(pid, 0) != 0 && errno == ESRCH) return true;
    const std::string stat = mfp::test::ReadLinuxFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t paren = stat.rfind(')');
    if (paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'Z') return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

class RenderProgramTest : public DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    MakeFolder("C:\\OUT");
    MakeFolder("C:\\TEMP");
    AddPrinter(kOutput);
    SetPrinterString("RenderExe", "FAXSPL.EXE");
    SetPrinterString("Ocm", "ocmprn.DLL");
    SetPrinterString("RenderLib", "imgengine.DLL");
    dev_.sJobState = JOB_RECORDING;
    std::strcpy(dev_.szPort, kOutput);
    std::strcpy(dev_.szDocName, "document");
  }
  void TearDown() override {
    if (dev_.hJob > 0) AbortSpoolJob(&dev_);
    DeviceFixture::TearDown();
  }

  bool Open(const JobPieces& job) {
    if (!OpenSpoolJob(&dev_)) return false;
    pid_ = pid_t(GetProcessId(dev_.hRenderProcess));
    return WriteRecordData(&dev_, job.header.data(), DWORD(job.header.size()));
  }
  BOOL Page(const std::string& page) {
    dev_.ulPageStart = dev_.ulRecordBytes;
    if (!WriteRecordData(&dev_, page.data(), DWORD(page.size()))) return FALSE;
    return EndRenderPage(&dev_, dev_.ulPageStart);
  }
  BOOL Finish(const JobPieces& job) {
    if (!WriteRecordData(&dev_, job.end.data(), DWORD(job.end.size()))) return FALSE;
    const BOOL signalled = SignalRenderEnd(&dev_, dev_.ulRecordBytes);
    return CloseSpoolJob(&dev_) && signalled;
  }

  std::string EngineLog() { return Exists("C:\\TEMP\\imeLog.txt") ? Read("C:\\TEMP\\imeLog.txt") : ""; }

  void ExpectNothingLeft() {
    for (const std::string& name : FolderFiles("C:\\TEMP")) EXPECT_NE(name.rfind("QLIMG", 0), 0u) << name;
    EXPECT_TRUE(Jobs().empty());
    EXPECT_FALSE(Exists(kOutput));
    EXPECT_EQ(dev_.hJob, 0);
    EXPECT_TRUE(ProcessGone(pid_));
  }

  pid_t pid_ = 0;
};

TEST_F(RenderProgramTest, TheSpoolJobHoldsThePagesDrawn) {
  const JobPieces job = TwoPageJob();
  ASSERT_TRUE(Open(job));
  ASSERT_TRUE(Page(job.pages[0]));
  ASSERT_TRUE(Page(job.pages[1]));
  ASSERT_TRUE(Finish(job)) << EngineLog();
  const std::string out = Read(kOutput);
  EXPECT_EQ(dev_.ulRenderedBytes, DWORD(out.size()));
  jobstream::PrinterJob printed;
  std::vector<jobstream::Problem> problems;
  jobstream::ParsePrinterJob(reinterpret_cast<const uint8_t*>(out.data()), out.size(), printed, problems);
  ASSERT_TRUE(problems.empty()) << problems[0].text;
  EXPECT_TRUE(printed.endOfJob);
  ASSERT_EQ(printed.bands.size(), 2u);
  EXPECT_TRUE(imetest::InkOnlyIn(printed.bands[0].planes[0].image, kBar));
  EXPECT_TRUE(imetest::InkOnlyIn(printed.bands[1].planes[0].image, kSquare));
  EXPECT_TRUE(Jobs().empty());  // delivered
  EXPECT_TRUE(ProcessGone(pid_));
  EXPECT_EQ(EngineLog().find(" ERROR "), std::string::npos) << EngineLog();
}

// MetCapture names a copy of the metafile, made once the engine has ended.
TEST_F(RenderProgramTest, MetCaptureKeepsACopyOfTheMetafile) {
  MakeFolder("C:\\CAPTURE");
  SetPrinterString("MetCapture", "C:\\CAPTURE\\job%03u.met");
  const JobPieces job = TwoPageJob();
  ASSERT_TRUE(Open(job));
  ASSERT_TRUE(Page(job.pages[0]));
  ASSERT_TRUE(Page(job.pages[1]));
  ASSERT_TRUE(Finish(job));
  const std::string copy = Read("C:\\CAPTURE\\job000.met");
  EXPECT_EQ(copy.substr(8), job.header + job.pages[0] + job.pages[1] + job.end);
}

// A cancel before the first page, after one, or after the document is
// complete: the program stops, ends, and the job leaves nothing.
class RenderProgramCancelTest : public RenderProgramTest, public ::testing::WithParamInterface<int> {};

TEST_P(RenderProgramCancelTest, EndsTheProgramAndLeavesNothing) {
  const int pages = GetParam();
  const JobPieces job = TwoPageJob();
  ASSERT_TRUE(Open(job));
  for (int i = 0; i < pages && i < 2; ++i) ASSERT_TRUE(Page(job.pages[size_t(i)]));
  if (pages > 2) {
    ASSERT_TRUE(WriteRecordData(&dev_, job.end.data(), DWORD(job.end.size())));
    ASSERT_TRUE(SignalRenderEnd(&dev_, dev_.ulRecordBytes));
  }
  AbortSpoolJob(&dev_);
  ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(Stages, RenderProgramCancelTest, ::testing::Values(0, 1, 3),
                         [](const auto& info) { return "after_" + std::to_string(info.param) + "_pages"; });

TEST_F(RenderProgramTest, ADamagedStreamFailsTheJobWithTheReasonInTheLog) {
  const JobPieces job = TwoPageJob(true);
  ASSERT_TRUE(Open(job));
  ASSERT_TRUE(Page(job.pages[0]));
  const BOOL second = Page(job.pages[1]);
  const BOOL finished = second && Finish(job);
  EXPECT_FALSE(finished);
  if (dev_.hJob > 0) AbortSpoolJob(&dev_);
  ExpectNothingLeft();
  EXPECT_NE(EngineLog().find("the metafile is damaged"), std::string::npos) << EngineLog();
}

TEST_F(RenderProgramTest, AProgramThatIsKilledFailsThePageAndLeavesNothing) {
  const JobPieces job = TwoPageJob();
  ASSERT_TRUE(Open(job));
  ASSERT_TRUE(Page(job.pages[0]));
  ASSERT_EQ(kill(pid_, SIGKILL), 0);
  ASSERT_TRUE(ProcessGone(pid_));
  EXPECT_FALSE(Page(job.pages[1]));
  EXPECT_FALSE(Finish(job));
  ExpectNothingLeft();
}

// A program whose driver has died (its parent ended, nothing more comes)
// stops the engine and ends by itself, with a failure.
TEST_F(RenderProgramTest, AProgramWhoseDriverDiedEndsByItself) {
  const JobPieces job = TwoPageJob();
  const std::string metafile = "C:\\TEMP\\QLIMG7.MET";
  std::string linux;
  ASSERT_TRUE(mfp::MapPath(metafile.c_str(), linux));
  std::ofstream(linux, std::ios::binary) << std::string("QuMf\x08\0\0\0", 8) + job.header + job.pages[0];
  // The program's parent is a shell that ends a moment after starting it.
  const std::string script = std::string("\"$0\" -o ocmprn.DLL -r imgengine.DLL -p \"") + kPrinter +
                             "\" -j 7 -b 4194304 '" + metafile + "' & echo $! > '" + root_ + "/pid'; sleep 1";
  const char* argv[] = {"sh", "-c", script.c_str(), MFP_SPOOLRENDER_PROGRAM, nullptr};
  pid_t shell;
  ASSERT_EQ(posix_spawnp(&shell, "sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  int status = 0;
  ASSERT_EQ(waitpid(shell, &status, 0), shell);
  const pid_t program = pid_t(std::stol(mfp::test::ReadLinuxFile(root_ + "/pid")));
  EXPECT_TRUE(ProcessGone(program));
  EXPECT_NE(EngineLog().find("the printer driver has ended"), std::string::npos) << EngineLog();
}

}  // namespace
}  // namespace imgdrv::test
