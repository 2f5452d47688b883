// The render link against the test program that stands in for the render
// program: a separate process that answers the window protocol as the
// test's plan tells it and hands back the bytes of the metafile after its
// magic record, so the spool job must end up holding exactly those, in
// order.
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

#include "device_fixture.h"
#include "driver_files.h"
#include "record_stream.h"
#include "render_link.h"
#include "win/process.h"
#include "win/user.h"

namespace imgdrv::test {
namespace {

constexpr const char* kOutput = "C:\\OUT\\job.prn";

class RenderLinkTest : public DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    plan_ = root_ + "/plan.txt";
    log_ = root_ + "/render.log";
    setenv("MFP_PATH", MFP_RENDER_DOUBLES_DIR, 1);
    setenv("MFP_RENDER_DOUBLE_PLAN", plan_.c_str(), 1);
    MakeFolder("C:\\OUT");
    MakeFolder("C:\\TEMP");
    AddPrinter(kOutput);
    SetFiles(kPrinter);
    dev_.sJobState = JOB_RECORDING;
    std::strcpy(dev_.szPort, kOutput);
    std::strcpy(dev_.szDocName, "document");
    Plan("normal");
  }
  void TearDown() override {
    if (dev_.hJob > 0) AbortSpoolJob(&dev_);  // whatever a failed test left
    for (const char* name : {"MFP_PATH", "MFP_RENDER_DOUBLE_PLAN", "MFP_RENDER_WINDOW_WAIT", "MFP_RENDER_ANSWER_WAIT"})
      unsetenv(name);
    DeviceFixture::TearDown();
  }

  // The three companion files as printer data of `printer`.
  static void SetFiles(const char* printer) {
    const char* const files[][2] = {{"RenderExe", "TESTSPL.EXE"}, {"Ocm", "ocmprn.DLL"}, {"RenderLib", "imgengine.DLL"}};
    for (const auto& file : files) SetPrinterValue(printer, file[0], file[1]);
  }
  static void SetPrinterValue(const char* printer, const char* name, const std::string& value) {
    ASSERT_EQ(DrvSetPrinterData(const_cast<LPSTR>(printer), const_cast<LPSTR>(name), REG_SZ,
                                reinterpret_cast<LPBYTE>(const_cast<char*>(value.c_str())), DWORD(value.size() + 1)),
              ERROR_SUCCESS);
  }

  // The program hands back the stream without its magic record, so the
  // spool job is plain data and is delivered to the output file.
  void Plan(const std::string& mode) {
    std::ofstream(plan_) << "log=" << log_ << "\nmode=" << mode << "\nskip=" << kMagicSize << "\n";
  }
  static constexpr size_t kMagicSize = 8;
  std::string Rendered() const { return stream_.substr(kMagicSize); }

  // The spool job's bytes against what the program handed back, without
  // printing them all.
  static void ExpectBytes(const std::string& got, const std::string& wanted) {
    EXPECT_EQ(got.size(), wanted.size());
    EXPECT_TRUE(got == wanted) << "the bytes differ";
  }

  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The lines of the log from `first` on that start with `head`.
  std::vector<std::string> Lines(const std::string& head, size_t first = 0) const {
    std::vector<std::string> all = Log(), some;
    for (size_t i = first; i < all.size(); ++i)
      if (all[i].rfind(head, 0) == 0) some.push_back(all[i]);
    return some;
  }
  int Count(const std::string& head) const { return int(Lines(head).size()); }

  // Opens the job; the stream so far is the magic record.
  bool Open() {
    if (!OpenSpoolJob(&dev_)) return false;
    stream_ = StreamMagic();
    return MetafilePath(&dev_, metafile_);
  }
  // A page of `size` bytes of records, ended: the page end's answer.
  BOOL Page(size_t size) {
    const std::string bytes = Pattern(size, unsigned(stream_.size()));
    dev_.ulPageStart = dev_.ulRecordBytes;
    if (!WriteRecordData(&dev_, bytes.data(), DWORD(bytes.size()))) return FALSE;
    stream_ += bytes;
    return EndRenderPage(&dev_, dev_.ulPageStart);
  }
  // ENDDOC's part of the link: the document end, then the close.
  BOOL Finish() {
    const BOOL signalled = SignalRenderEnd(&dev_, dev_.ulRecordBytes);
    return CloseSpoolJob(&dev_) && signalled;
  }

  // What the open spool job holds so far.
  std::string Spooled() {
    mfp::SpoolJobInfo job;
    EXPECT_TRUE(mfp::GetSpoolJob(mfp::SpoolJobIdOf(dev_.hJob), job));
    return Read(job.dataFile.c_str());
  }

  // The render program's process id, from its log.
  pid_t ProgramId() const {
    std::vector<std::string> start = Lines("start pid=");
    return start.empty() ? 0 : pid_t(std::stol(start[0].substr(10)));
  }
  // Whether the program has ended (looked at for some seconds: its end is
  // reaped by the platform in the background).
  bool ProgramEnded() const {
    const pid_t pid = ProgramId();
    if (pid <= 0) return false;
    for (int i = 0; i < 500; ++i) {
      if (kill(pid, 0) != 0 && errno == ESRCH) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // The metafiles in a folder (the driver's trace may be there too).
  static std::vector<std::string> Metafiles(const char* folder) {
    std::vector<std::string> names;
    for (const std::string& name : FolderFiles(folder))
      if (name.rfind("QLIMG", 0) == 0) names.push_back(name);
    return names;
  }

  // Nothing is left of a failed job: no metafile, no spool job, no output.
  void ExpectNothingLeft() {
    EXPECT_EQ(Metafiles("C:\\TEMP"), std::vector<std::string>{});
    EXPECT_TRUE(Jobs().empty());
    EXPECT_FALSE(Exists(kOutput));
    EXPECT_EQ(dev_.hJob, 0);
    EXPECT_EQ(dev_.hRenderProcess, nullptr);
  }

  std::string plan_, log_, stream_;
  char metafile_[PATH_SIZE] = {};
};

TEST_F(RenderLinkTest, TheSpoolJobHoldsThePulledBytesInOrderAndFullPullsAskAgainAtOnce) {
  ASSERT_TRUE(Open());
  EXPECT_TRUE(Exists(metafile_));
  ASSERT_TRUE(Page(40000));
  // 40000 bytes: two full pulls of 16311 and the short rest of 7378.
  EXPECT_EQ(Lines("p"), (std::vector<std::string>{"page 8", "pull 16312", "pull 16312", "pull 7379"}));
  ExpectBytes(Spooled(), Rendered());
  ASSERT_TRUE(Page(3000));
  const size_t atEnd = Log().size();
  ASSERT_TRUE(Finish());
  EXPECT_EQ(Lines("end", atEnd), std::vector<std::string>{"end 43008"});
  EXPECT_EQ(Lines("pull", atEnd), std::vector<std::string>{"pull 1"});  // status 5
  ExpectBytes(Read(kOutput), Rendered());
  EXPECT_EQ(dev_.ulRenderedBytes, DWORD(Rendered().size()));
  EXPECT_FALSE(Exists(metafile_));
  EXPECT_TRUE(Jobs().empty());  // delivered
  EXPECT_TRUE(ProgramEnded());
}

TEST_F(RenderLinkTest, APagePullStopsAtTheFirstShortAnswerAndTheRestComesLater) {
  Plan("trickle");
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Page(1000));
  EXPECT_EQ(Lines("p"), (std::vector<std::string>{"page 8", "pull 101"}));
  ExpectBytes(Spooled(), Rendered().substr(0, 100));
  const size_t second = Log().size();
  ASSERT_TRUE(Page(500));
  EXPECT_EQ(Lines("p", second), (std::vector<std::string>{"page 1008", "pull 101"}));
  ASSERT_TRUE(Finish());
  // 1500 bytes in pulls of 100, then the end.
  EXPECT_EQ(Count("pull 101"), 15);
  EXPECT_EQ(Lines("pull").back(), "pull 1");
  ExpectBytes(Read(kOutput), Rendered());
  EXPECT_FALSE(Exists(metafile_));
}

// A pull that fails ends the link: the page fails, the program is
// cancelled and ended, and ENDDOC deletes the metafile and the spool job.
struct FailedPull {
  const char* mode;
  int pulls;           // pulls the program saw
  const char* answer;  // each one's answer
  int cancels;         // -1: not looked at (the program may be ending)
};
void PrintTo(const FailedPull& c, std::ostream* out) { *out << "mode=" << c.mode; }

class RenderLinkPullTest : public RenderLinkTest, public ::testing::WithParamInterface<FailedPull> {};

TEST_P(RenderLinkPullTest, FailsThePageAndLeavesNothing) {
  const FailedPull& c = GetParam();
  Plan(c.mode);
  if (std::string(c.mode) == "hang") setenv("MFP_RENDER_ANSWER_WAIT", "300", 1);
  ASSERT_TRUE(Open());
  EXPECT_FALSE(Page(2000));
  EXPECT_EQ(dev_.hRenderWnd, nullptr);
  EXPECT_EQ(Lines("pull"), std::vector<std::string>(size_t(c.pulls), std::string("pull ") + c.answer));
  if (c.cancels >= 0) {
    EXPECT_EQ(Count("cancel"), c.cancels);
  }
  EXPECT_TRUE(ProgramEnded());
  EXPECT_FALSE(Finish());
  EXPECT_EQ(Count("pull"), c.pulls);  // no pulls from a link that is over
  ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(Answers, RenderLinkPullTest,
                         ::testing::Values(FailedPull{"fail", 1, "1", -1},     // status 4
                                           FailedPull{"empty", 7, "0", 1},     // seven empty answers
                                           FailedPull{"odd", 7, "20", 1},      // seven unknown statuses
                                           FailedPull{"bogus", 1, "20312", 1}, // more than was asked for
                                           FailedPull{"vanish", 0, "", -1},    // the window is gone
                                           FailedPull{"hang", 0, "", -1}),     // never answers
                         [](const auto& info) { return std::string(info.param.mode); });

TEST_F(RenderLinkTest, CancelIsAskedSixTimesAtMostThenTheProgramIsEnded) {
  Plan("stubborn");
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Page(100));
  AbortSpoolJob(&dev_);
  EXPECT_EQ(Lines("cancel"), std::vector<std::string>(6, "cancel 2"));
  EXPECT_TRUE(ProgramEnded());
  ExpectNothingLeft();
}

TEST_F(RenderLinkTest, AbortCancelsAProgramThatStopsAtOnce) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Page(100));
  AbortSpoolJob(&dev_);
  EXPECT_EQ(Lines("cancel"), std::vector<std::string>{"cancel 1"});
  EXPECT_TRUE(ProgramEnded());
  ExpectNothingLeft();
}

// The program's window is waited for; a program that shows none fails the
// job's first output and is ended.
TEST_F(RenderLinkTest, AProgramThatNeverShowsItsWindowEndsTheWaitWithAnError) {
  Plan("nowindow");
  setenv("MFP_RENDER_WINDOW_WAIT", "500", 1);
  EXPECT_FALSE(OpenSpoolJob(&dev_));
  EXPECT_TRUE(ProgramEnded());
  ExpectNothingLeft();
}

TEST_F(RenderLinkTest, AProgramThatEndsWithoutAWindowFailsTheOpen) {
  Plan("exit");
  EXPECT_FALSE(OpenSpoolJob(&dev_));
  EXPECT_EQ(Count("start"), 1);
  ExpectNothingLeft();
}

TEST_F(RenderLinkTest, AWindowThatComesLateIsFound) {
  Plan("late");
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Page(100));
  ASSERT_TRUE(Finish());
  ExpectBytes(Read(kOutput), Rendered());
}

// A window of the same class and title that is not the started program's
// (here one of this process, which FindWindow sees first) is never talked to.
LRESULT CALLBACK ForeignWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETTEXT || message >= WM_USER) {
    ADD_FAILURE() << "message 0x" << std::hex << message << " reached a window of another process";
    if (message != WM_GETTEXT) return 0;
    reinterpret_cast<BYTE*>(lParam)[0] = kStatusFailed;
    return 1;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(RenderLinkTest, AnotherWindowWithTheMetafilesTitleIsPassedOver) {
  ChooseTempDirectory(&dev_);
  const std::string title = std::string(dev_.szTempDir) + "QLIMG0.MET";  // the first free number
  WNDCLASSA wc{};
  wc.lpfnWndProc = ForeignWindow;
  wc.lpszClassName = RENDER_WINDOW_CLASS;
  ASSERT_TRUE(RegisterClassA(&wc));
  HWND foreign = CreateWindowExA(0, RENDER_WINDOW_CLASS, title.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                 nullptr, nullptr);
  ASSERT_NE(foreign, nullptr);
  ASSERT_TRUE(Open());
  EXPECT_STREQ(metafile_, title.c_str());
  EXPECT_NE(dev_.hRenderWnd, foreign);
  EXPECT_TRUE(Page(100));
  EXPECT_TRUE(Finish());
  ExpectBytes(Read(kOutput), Rendered());
  DestroyWindow(foreign);
  UnregisterClassA(RENDER_WINDOW_CLASS, nullptr);
}

// The printer name and the metafile path reach the program as one argument
// each, whatever they hold.
TEST_F(RenderLinkTest, ThePrinterNameAndThePathArriveAsOneArgumentEach) {
  const char* printer = "B\xFCro \"Fax\";\t-o x.dll";
  ASSERT_TRUE(AddTestPrinter(printer, kOutput));
  SetFiles(printer);
  std::strcpy(dev_.lpDevMode->dmDeviceName, printer);
  MakeFolder("C:\\MY TEMP");
  setenv("TEMP", "C:\\MY TEMP", 1);
  const bool opened = Open();
  unsetenv("TEMP");
  ASSERT_TRUE(opened);
  EXPECT_STREQ(metafile_, "C:\\MY TEMP\\QLIMG0.MET");
  EXPECT_EQ(Lines("arg="), (std::vector<std::string>{"arg=-o", "arg=ocmprn.DLL", "arg=-r", "arg=imgengine.DLL",
                                                     "arg=-p", std::string("arg=") + printer, "arg=-j", "arg=0",
                                                     "arg=-b", "arg=4194304", "arg=C:\\MY TEMP\\QLIMG0.MET"}));
  ASSERT_TRUE(Page(100));
  ASSERT_TRUE(Finish());
  ExpectBytes(Read(kOutput), Rendered());
  EXPECT_EQ(Metafiles("C:\\MY TEMP"), std::vector<std::string>{});
}

// The command line text splits back into the vector whatever the name and
// path hold, and has the usual shape for ordinary ones.
TEST_F(RenderLinkTest, TheCommandLineSplitsBackIntoTheArguments) {
  std::vector<std::string> words;
  ASSERT_TRUE(RenderArguments(&dev_, "C:\\TEMP\\QLIMG0.MET", &words));
  EXPECT_EQ(RenderCommandLine(words),
            "TESTSPL.EXE -o ocmprn.DLL -r imgengine.DLL -p \"QL Printer\" -j 0  -b 4194304 C:\\TEMP\\QLIMG0.MET");
  for (const char* printer : {"QLFax", "", "\"", "a\"b", "a\\", "a\\\"b\\\\", " -o evil.dll;x", "tab\there", "-b"}) {
    for (const char* path : {"C:\\TEMP\\QLIMG3.MET", "C:\\MY TEMP\\QLIMG3.MET", "C:\\\"\\"}) {
      words = {"TESTSPL.EXE", "-o", "ocmprn.DLL", "-r", "imgengine.DLL", "-p", printer, "-j", "3", "-b", "4194304", path};
      EXPECT_EQ(mfp::SplitCommandLine(RenderCommandLine(words).c_str()), words) << printer << " " << path;
    }
  }
  EXPECT_EQ(RenderCommandLine({"TESTSPL.EXE", "-o", "o.dll", "-r", "e.dll", "-p", "QLFax", "-j", "3", "-b", "9", "x"}),
            "TESTSPL.EXE -o o.dll -r e.dll -p \"QLFax\" -j 3  -b 9 x");
}

// A program or module that cannot be named or started fails the open
// before anything runs; the metafile is deleted and the spool job too.
struct BadFile {
  const char* value;
  const char* name;
};
void PrintTo(const BadFile& c, std::ostream* out) { *out << c.value << "=\"" << c.name << "\""; }

class RenderLinkFileTest : public RenderLinkTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(RenderLinkFileTest, FailsTheOpen) {
  SetPrinterValue(kPrinter, GetParam().value, GetParam().name);
  EXPECT_FALSE(OpenSpoolJob(&dev_));
  EXPECT_EQ(Count("start"), 0);
  ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(Files, RenderLinkFileTest,
                         ::testing::Values(BadFile{"RenderExe", "NOSUCH.EXE"}, BadFile{"RenderExe", "test|spl.exe"},
                                           BadFile{"Ocm", ""}, BadFile{"RenderLib", "img\"engine.DLL"}));

}  // namespace
}  // namespace imgdrv::test
