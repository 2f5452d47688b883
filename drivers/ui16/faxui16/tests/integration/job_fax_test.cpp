// The fax job start: the job data with its destinations, the destinations
// sheet and its reuse window, the cover-page program, and the fax values
// the job leaves for the sheet and the program.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <functional>

#include "job_driver_loop.h"
#include "job_test_support.h"
#include "job_fax.h"
#include "metstream/reader.h"
#include "ui16/job.h"
#include "ui16/ocm_data.h"
#include "win/thread.h"

namespace {

using jobtest::DriverLoop;
using jobtest::JobRoot;

class FaxJobTest : public JobRoot {
 protected:
  void SetUp() override {
    JobRoot::SetUp();
    record_ = FaxRecord();
  }

  // The job data the fax job start must place: the record's and the model's
  // values, then the destinations.
  static ui16::ocm_data Expected(const std::vector<std::string>& numbers, uint16_t copies) {
    ui16::ocm_data d;
    std::memset(&d, 0, sizeof d);
    std::strcpy(d.model_name, "VERANTO 7140");
    std::strcpy(d.xpi_name, jobtest::kFaxModelFile);
    d.sXResolution = 200;  // resolution row 1 of the fax model
    d.sYResolution = 200;
    d.ReceiveInfoCount = uint16_t(numbers.size());
    d.DocumentCopies = copies;
    for (size_t i = 0; i < numbers.size(); ++i) std::strcpy(d.ReceiveInfo[i].Fax, numbers[i].c_str());
    return d;
  }

  static std::vector<std::string> Numbers(int n, size_t length = 10) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      std::string number = "0301234" + std::to_string(1000 + i);
      number.resize(length, '9');
      out.push_back(number);
    }
    return out;
  }

  static std::vector<std::string> FaxLines(const std::vector<std::string>& numbers) {
    std::vector<std::string> out;
    for (const std::string& n : numbers) out.push_back("fax=" + n);
    return out;
  }

  void ExpectHeader(const DriverLoop& loop, const ui16::ocm_data& expected, const char* name) {
    ASSERT_EQ(loop.header.size(), ui16::kOcmDataSize) << name;
    EXPECT_EQ(std::memcmp(loop.header.data(), &expected, sizeof expected), 0) << name;
    const auto* got = reinterpret_cast<const ui16::ocm_data*>(loop.header.data());
    EXPECT_EQ(got->ReceiveInfoCount, expected.ReceiveInfoCount) << name;
    for (size_t i = 0; i < ui16::kOcmDataMaxDestinations; ++i)
      EXPECT_STREQ(got->ReceiveInfo[i].Fax, expected.ReceiveInfo[i].Fax) << name << " destination " << i;
  }

  bool SheetShown() { return SheetLog().find("sheet") != std::string::npos; }

  QLDEVMODE record_;
};

TEST_F(FaxJobTest, DestinationsComeFromWhatTheRecipientsFileHolds) {
  struct Case {
    const char* name;
    std::vector<std::string> plan;
    int answer;
    std::vector<std::string> numbers;  // expected in the job data
  };
  const std::vector<std::string> one = Numbers(1), fifty = Numbers(50), more = Numbers(51);
  std::vector<std::string> withEmpty = {"fax=0301", "fax=", "fax=0303"};
  const std::string longNumber(64, '7');
  const std::vector<Case> cases = {
      {"one destination", FaxLines(one), JOB_STARTED, one},
      {"fifty destinations", FaxLines(fifty), JOB_STARTED, fifty},
      {"more than a job holds", FaxLines(more), JOB_FAILED, {}},
      {"short recipients file", {"fax=0301", "fax=0302", "fax=0303", "records=1"}, JOB_STARTED, {"0301"}},
      {"missing recipients file", {"fax=0301", "records=0"}, JOB_NO_RECIPIENT, {}},
      {"count below the records", {"fax=0301", "fax=0302", "claimed=1"}, JOB_STARTED, {"0301"}},
      {"destination without number", withEmpty, JOB_FAILED, {}},
      {"number too long for an entry", {"fax=" + longNumber, "fax=0302"}, JOB_FAILED, {}},
      {"only empty numbers", {"fax=", "fax="}, JOB_FAILED, {}},
      {"sheet cancelled", {"fax=0301", "result=cancel"}, JOB_NO_RECIPIENT, {}},
  };
  for (const Case& c : cases) {
    record_ = FaxRecord();
    // A count left over from an earlier job is cleared before the sheet.
    COUNTINFO old{};
    old.TotalMember = 5;
    SetFaxValue(FAX_VALUE_COUNTPOUT, old);
    Plan(c.plan);
    DriverLoop loop(&record_);
    EXPECT_EQ(loop.StartDoc("Quarterly report"), c.answer) << c.name;
    if (c.answer == JOB_STARTED) {
      ExpectHeader(loop, Expected(c.numbers, 1), c.name);
      EXPECT_EQ(jobtest::Packed(loop.job.dwDataSize), ui16::kOcmDataSize) << c.name;
      ASSERT_EQ(loop.EndDoc(), JOB_DONE) << c.name;
    } else {
      EXPECT_EQ(ActiveJobState(GuiInfo(&record_)), nullptr) << c.name;
      EXPECT_EQ(jobtest::Packed(GuiInfo(&record_)->State.lpPrint), 0u) << c.name;
    }
    std::remove((system_ + "/" + FAX_FILE_DESTINATIONS).c_str());
    SetFaxValue<DWORD>(FAX_VALUE_IDS, 0);  // the next case shows the sheet again
  }
}

// A number is dialled as given or not at all: one that holds anything but
// the dial characters, that does not fit its entry, or a list that does not
// fit the job refuses the job, with a message naming the destination.
TEST_F(FaxJobTest, NumbersThatCannotBeDialledAsGivenRefuseTheJob) {
  struct Case {
    const char* name;
    std::vector<std::string> plan;
    const char* destination;  // named in the message; null: the job starts
  };
  std::vector<std::string> fiftyOne = FaxLines(Numbers(51));
  const std::vector<Case> cases = {
      {"every dial character", {"fax=+49 (30) 123-45,,67#*P"}, nullptr},
      {"letters of a word", {"fax=0301", "fax=1-800-FLOWERS x12"}, "\"Person 1\" (destination 2)"},
      {"a second number on a new line", {"fax=0301\\r\\n0302"}, "\"Person 0\" (destination 1)"},
      {"lower-case pause", {"fax=0301p5"}, "\"Person 0\" (destination 1)"},
      {"no number", {"fax=0301", "fax="}, "\"Person 1\" (destination 2)"},
      {"64 characters", {"fax=" + std::string(64, '5')}, "\"Person 0\" (destination 1)"},
      {"63 characters", {"fax=" + std::string(63, '5')}, nullptr},
      {"51 destinations", fiftyOne, "\"Person 50\" (destination 51)"},
  };
  const std::string boxes = root_ + "/run/messagebox.log";
  for (const Case& c : cases) {
    std::remove(boxes.c_str());
    Plan(c.plan);
    record_ = FaxRecord();
    DriverLoop loop(&record_);
    const int answer = loop.StartDoc("Doc");
    const std::string shown = coretest::ReadFileText(boxes);
    if (c.destination == nullptr) {
      ASSERT_EQ(answer, JOB_STARTED) << c.name;
      std::string number = c.plan[0].substr(4);
      EXPECT_STREQ(reinterpret_cast<const ui16::ocm_data*>(loop.header.data())->ReceiveInfo[0].Fax, number.c_str())
          << c.name;
      EXPECT_TRUE(shown.empty()) << c.name << ": " << shown;
      loop.EndDoc();
    } else {
      EXPECT_EQ(answer, JOB_FAILED) << c.name;
      EXPECT_EQ(jobtest::Packed(GuiInfo(&record_)->State.lpPrint), 0u) << c.name;
      std::string logged;  // the message box log writes quotes escaped
      for (const char* p = c.destination; *p; ++p) logged += *p == '"' ? std::string("\\\"") : std::string(1, *p);
      EXPECT_NE(shown.find("The fax to " + logged + " is not sent"), std::string::npos) << c.name << ": " << shown;
      EXPECT_TRUE(Traced(std::string("ERROR: fax to ") + c.destination)) << c.name;
    }
    SetFaxValue<DWORD>(FAX_VALUE_IDS, 0);
  }
}

// A job to five destinations, then one to two: the second job's data and
// the recipients file hold exactly the two.
TEST_F(FaxJobTest, FiveDestinationsThenTwoSendExactlyTwo) {
  for (const std::vector<std::string>& numbers : {Numbers(5), std::vector<std::string>{"0301", "0302"}}) {
    record_ = FaxRecord();
    Plan(FaxLines(numbers));
    DriverLoop loop(&record_);
    ASSERT_EQ(loop.StartDoc("Doc"), JOB_STARTED);
    ExpectHeader(loop, Expected(numbers, 1), "job");
    ASSERT_EQ(loop.EndDoc(), JOB_DONE);
    EXPECT_EQ(coretest::ReadFileText(system_ + "/" + FAX_FILE_DESTINATIONS).size(), numbers.size() * sizeof(USERINFO));
    SetFaxValue<DWORD>(FAX_VALUE_IDS, 0);  // the next job shows the sheet again
  }
}

TEST_F(FaxJobTest, TheJobLeavesWhereThePrinterIsAndTheOrientation) {
  Plan(FaxLines(Numbers(1)));
  record_.dm.dmOrientation = DMORIENT_LANDSCAPE;
  DriverLoop loop(&record_);
  ASSERT_EQ(loop.StartDoc("Doc"), JOB_STARTED);
  const auto setup = FaxValue<DRIVERSETUP>(FAX_VALUE_DRIVERPATH);
  EXPECT_STREQ(setup.DriverName, jobtest::kFaxPrinter);
  EXPECT_STREQ(setup.DriverPath, "C:\\WINDOWS\\SYSTEM\\");
  EXPECT_EQ(jobtest::Packed(FaxValue<FAXCOVERPAGEINFO>(FAX_VALUE_COVERPAGEPOUT).sOrientation), DMORIENT_LANDSCAPE);
  EXPECT_EQ(jobtest::Packed(FaxValue<COUNTINFO>(FAX_VALUE_COUNTPOUT).TotalMember), 1);
  EXPECT_EQ(loop.EndDoc(), JOB_DONE);
}

TEST_F(FaxJobTest, CopiesAreSentOnlyForCollatedJobs) {
  struct Case {
    SHORT copies, collate;
    uint16_t sent;
  };
  for (const Case& c : {Case{3, 1, 3}, Case{3, 0, 1}, Case{-5, 1, 1}, Case{0, 1, 1}}) {
    record_ = FaxRecord();
    record_.dm.dmCopies = c.copies;
    record_.dm.dmCollate = c.collate;
    Plan(FaxLines(Numbers(1)));
    DriverLoop loop(&record_);
    ASSERT_EQ(loop.StartDoc("Doc"), JOB_STARTED);
    EXPECT_EQ(jobtest::Packed(reinterpret_cast<const ui16::ocm_data*>(loop.header.data())->DocumentCopies), c.sent) << c.copies;
    loop.EndDoc();
    SetFaxValue<DWORD>(FAX_VALUE_IDS, 0);
  }
}

// One program printing a document as several jobs: a fax job that starts
// less than 3 seconds after the same program's last one ended goes to that
// job's destinations without the sheet, whatever the shared values say now.
TEST_F(FaxJobTest, AJobSoonAfterTheSameProgramsLastReusesItsDestinations) {
  struct Case {
    const char* name;
    int ended;  // seconds from now when this program's last fax job ended
    bool sheet;
  };
  const std::vector<Case> cases = {
      // (Times are whole seconds: a case one second short of the limit
      // would fail whenever the clock turned a second before the check.)
      {"a second after", -1, false},
      {"just now", 0, false},
      {"three seconds after", -3, true},
      {"an end in the future", 10, true},
  };
  for (const Case& c : cases) {
    Plan(FaxLines({"0301", "0302"}));
    record_ = FaxRecord();
    {
      DriverLoop first(&record_);
      ASSERT_EQ(first.StartDoc("First part"), JOB_STARTED) << c.name;
      first.EndDoc();
    }
    // Meanwhile another program's sheet left its own choice.
    COUNTINFO count{};
    count.TotalMember = 1;
    SetFaxValue(FAX_VALUE_COUNTPOUT, count);
    USERINFO other{};
    std::strcpy(other.Fax, "0999");
    ASSERT_TRUE(WriteRecordFile("C:\\WINDOWS\\SYSTEM\\" FAX_FILE_DESTINATIONS, &other, sizeof(USERINFO), 1));
    std::remove(log_.c_str());
    Plan(FaxLines({"0309"}));
    record_ = FaxRecord();
    DriverLoop loop(&record_);
    // The time is taken right before the job starts (a sheet takes its time).
    SetActiveJob(DWORD(std::time(nullptr)) + DWORD(c.ended));
    ASSERT_EQ(loop.StartDoc("Next part"), JOB_STARTED) << c.name;
    EXPECT_EQ(SheetShown(), c.sheet) << c.name;
    const auto* data = reinterpret_cast<const ui16::ocm_data*>(loop.header.data());
    if (c.sheet) {
      EXPECT_EQ(jobtest::Packed(data->ReceiveInfoCount), 1) << c.name;
      EXPECT_STREQ(data->ReceiveInfo[0].Fax, "0309") << c.name;
    } else {
      ASSERT_EQ(jobtest::Packed(data->ReceiveInfoCount), 2) << c.name;
      EXPECT_STREQ(data->ReceiveInfo[0].Fax, "0301") << c.name;
      EXPECT_STREQ(data->ReceiveInfo[1].Fax, "0302") << c.name;
    }
    loop.EndDoc();
    SetFaxValue<DWORD>(FAX_VALUE_IDS, 0);
  }
}

// Two programs faxing at once: the second one's job is not sent to the
// first one's destinations.
TEST_F(FaxJobTest, AnotherProgramsFaxJobIsNoReasonToReuseDestinations) {
  // This program's last fax job (an earlier test's, maybe in the same
  // second as the other program's) ended long ago.
  SetActiveJob(DWORD(std::time(nullptr)) - 100);
  Plan(FaxLines({"0301"}));
  // The first program, which ends its fax job just before.
  const pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    QLDEVMODE record = FaxRecord();
    DriverLoop loop(&record);
    const bool ok = loop.StartDoc("First program") == JOB_STARTED && loop.EndDoc() == JOB_DONE;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_LE(DWORD(std::time(nullptr)) - FaxValue<DWORD>(FAX_VALUE_IDS), 2u) << "it ended just now";

  std::remove(log_.c_str());
  Plan(FaxLines({"0309"}));
  DriverLoop loop(&record_);
  ASSERT_EQ(loop.StartDoc("Second program"), JOB_STARTED);
  EXPECT_TRUE(SheetShown());
  const auto* data = reinterpret_cast<const ui16::ocm_data*>(loop.header.data());
  EXPECT_EQ(jobtest::Packed(data->ReceiveInfoCount), 1);
  EXPECT_STREQ(data->ReceiveInfo[0].Fax, "0309");
  loop.EndDoc();

  // Another program's fax job that ended since, as the shared value tells
  // it, ends the reuse of this program's choice too.
  SetFaxValue<DWORD>(FAX_VALUE_IDS, FaxValue<DWORD>(FAX_VALUE_IDS) - 1);
  std::remove(log_.c_str());
  Plan(FaxLines({"0310"}));
  record_ = FaxRecord();
  DriverLoop third(&record_);
  ASSERT_EQ(third.StartDoc("Third"), JOB_STARTED);
  EXPECT_TRUE(SheetShown());
  third.EndDoc();
}

TEST_F(FaxJobTest, ThePrintersOwnCoverPageJobGetsNoDestinations) {
  Plan(FaxLines(Numbers(3)));
  DriverLoop loop(&record_);
  ASSERT_EQ(loop.StartDoc(COVER_PAGE_DOCUMENT), JOB_STARTED);
  ExpectHeader(loop, Expected({}, 0), "cover page job");
  EXPECT_FALSE(SheetShown());
  // Its cover watermark names the marker file the job itself is to make:
  // it is not there, so the job goes without a watermark.
  EXPECT_EQ(jobtest::Packed(loop.watermark()->sWMType), 0);
  EXPECT_EQ(loop.EndDoc(), JOB_DONE);
}

TEST_F(FaxJobTest, TheCoverPageProgramRunsAndItsPageBecomesTheWatermark) {
  std::vector<std::string> plan = FaxLines(Numbers(2));
  plan.push_back("cover=1");
  Plan(plan);
  coretest::WriteFileBytes(system_ + "/coverpage.WM", "stale", 5);
  DriverLoop loop(&record_);
  ASSERT_EQ(loop.StartDoc("Doc"), JOB_STARTED);
  // The build's program printed its page on the fax printer that
  // "DriverPath" names, after the destinations were in place: the driver's
  // record stream of one cover page, in place of the stale file.
  EXPECT_FALSE(Traced("coverpage.EXE wrote no")) << Trace();
  const std::string page = coretest::ReadFileText(system_ + "/coverpage.WM");
  const metstream::Stream s = metstream::ParseStream(reinterpret_cast<const uint8_t*>(page.data()), page.size());
  EXPECT_EQ(s.kind, metstream::StreamKind::kRecording);
  EXPECT_TRUE(s.problems.empty());
  ASSERT_FALSE(s.records.empty());
  EXPECT_EQ(s.records[0].baseType(), metstream::kMetPageSize);
  EXPECT_TRUE(std::any_of(s.records.begin(), s.records.end(),
                          [](const metstream::Record& r) { return r.baseType() == metstream::kMetText; }));
  const WMINFO* wm = loop.watermark();
  EXPECT_EQ(jobtest::Packed(wm->sWMType), 0x24);
  EXPECT_STREQ(wm->cWMString, jobtest::kCoverMarker);
  EXPECT_EQ(jobtest::Packed(wm->bWMOnePage), 1);
  EXPECT_EQ(jobtest::Packed(wm->usWMResolution), 392);
  EXPECT_EQ(jobtest::Packed(record_.gui.sFrontCover), 1);
  EXPECT_EQ(ActiveJobState(GuiInfo(&record_))->sFrontCover, 1);
  EXPECT_EQ(loop.EndDoc(), JOB_DONE);
}

// The cover page is another person's document once its job is done: it is
// embedded only into the job it was made for, and goes with that job.
TEST_F(FaxJobTest, ACoverPageIsEmbeddedOnlyIntoTheJobItWasMadeFor) {
  const std::string marker = system_ + "/coverpage.WM";
  Plan({"fax=0301", "cover=1"});
  {
    DriverLoop loop(&record_);
    ASSERT_EQ(loop.StartDoc("Made for this one"), JOB_STARTED);
    EXPECT_EQ(jobtest::Packed(loop.watermark()->sWMType), 0x24);
    EXPECT_STREQ(loop.watermark()->cWMString, jobtest::kCoverMarker);
    EXPECT_EQ(loop.EndDoc(), JOB_DONE);
  }
  struct stat st;
  EXPECT_NE(stat(marker.c_str(), &st), 0) << "the job's cover page went with the job";

  // A cover page some earlier job left: no later job takes it, whatever
  // its settings name.
  struct Case {
    const char* name;
    QLDEVMODE record;
    const char* document;
  };
  QLDEVMODE colour = ColourRecord();
  colour.gui.ulWMType = 0x24;
  std::strcpy(colour.gui.wcWMFileName, "c:/windows/system/COVERPAGE.wm");
  colour.gui.sFrontCover = 1;  // the blank front cover the fax presets add for the cover page
  const std::vector<Case> cases = {
      {"a job of another printer", colour, "Unrelated"},
      {"the cover-page program's own job", FaxRecord(), COVER_PAGE_DOCUMENT},
  };
  for (const Case& c : cases) {
    coretest::WriteFileBytes(marker, "FAX COVER: To Dr. A. Private", 28);
    Plan({"fax=0302"});
    record_ = c.record;
    DriverLoop loop(&record_);
    ASSERT_EQ(loop.StartDoc(c.document), JOB_STARTED) << c.name;
    EXPECT_EQ(jobtest::Packed(loop.watermark()->sWMType), 0) << c.name;
    EXPECT_EQ(loop.watermark()->cWMString[0], '\0') << c.name;
    EXPECT_TRUE(Traced("ERROR: watermark dropped: the cover page was not made for this job\n")) << c.name;
    // Nor its blank front cover: the job's first sheet is its first page.
    EXPECT_EQ(ActiveJobState(GuiInfo(&record_))->sFrontCover, 0) << c.name;
    EXPECT_EQ(loop.EndDoc(), JOB_DONE) << c.name;
    SetFaxValue<DWORD>(FAX_VALUE_IDS, 0);
  }
}

TEST_F(FaxJobTest, WithoutACoverPageTheCoverWatermarkAndFrontCoverGo) {
  // The program runs and prints nothing when the printer the job names is
  // not there, or when the page is too long for the driver (its own check).
  struct Case {
    const char* name;
    int style;
    const char* printer;
    SHORT paperLength;  // of the cover settings, 0.1 mm
    bool programRuns;
  };
  const std::vector<Case> cases = {
      {"no cover page chosen", 0, jobtest::kFaxPrinter, 2794, false},
      {"the printer is gone", 2, "Gone Fax", 2794, true},
      {"a page too long for the driver", 2, jobtest::kFaxPrinter, 32000, true},
  };
  for (const Case& c : cases) {
    coretest::WriteFileBytes(system_ + "/coverpage.WM", "stale", 5);
    auto ui = FaxValue<FAXCOVERPAGEINFO>(FAX_VALUE_COVERPAGEUI);
    ui.sTargetWidth = 2159;
    ui.sTargetLength = c.paperLength;
    SetFaxValue(FAX_VALUE_COVERPAGEUI, ui);
    Plan({"fax=0301", "cover=" + std::to_string(c.style)});
    record_ = FaxRecord();
    std::strcpy(record_.dm.dmDeviceName, c.printer);
    DriverLoop loop(&record_);
    ASSERT_EQ(loop.StartDoc("Doc"), JOB_STARTED) << c.name;
    EXPECT_EQ(Traced("ERROR: coverpage.EXE wrote no C:\\WINDOWS\\SYSTEM\\coverpage.WM\n"), c.programRuns)
        << c.name << "\n" << Trace();
    if (c.programRuns) {
      struct stat st;
      EXPECT_NE(stat((system_ + "/coverpage.WM").c_str(), &st), 0) << c.name;  // deleted first, none made
    }
    const DDIGUIINFO& g = record_.gui;
    EXPECT_EQ(jobtest::Packed(g.ulWMType), 0u) << c.name;
    EXPECT_EQ(g.wcWMString[0], '\0') << c.name;
    EXPECT_EQ(jobtest::Packed(g.sWMOnePage), 0) << c.name;
    EXPECT_EQ(jobtest::Packed(g.sFrontCover), 0) << c.name;
    EXPECT_EQ(jobtest::Packed(g.sFrontPaperSize), -1) << c.name;
    EXPECT_EQ(ActiveJobState(GuiInfo(&record_))->sFrontCover, 0) << c.name;
    EXPECT_EQ(jobtest::Packed(loop.watermark()->sWMType), 0) << c.name;
    EXPECT_EQ(loop.EndDoc(), JOB_DONE);
    SetFaxValue<DWORD>(FAX_VALUE_IDS, 0);
    std::remove(log_.c_str());
  }
}

// The wait for the program: it must end in time and leave a page that is
// not empty; one that does not end is stopped. A test program stands in.
TEST_F(FaxJobTest, TheWaitForTheCoverPageProgram) {
  const std::string marker = system_ + "/coverpage.WM";
  struct Case {
    const char* name;
    const char* page;  // left in the marker file before the run; null: none
    bool done;
    const char* trace;
  };
  const std::vector<Case> cases = {
      {"it ends and the page is there", "page", true, nullptr},
      {"it ends and leaves no page", nullptr, false, "ERROR: proc_child return 0 wrote no C:\\WINDOWS\\SYSTEM\\coverpage.WM\n"},
      {"it ends and leaves an empty page", "", false, "ERROR: proc_child return 0 wrote no C:\\WINDOWS\\SYSTEM\\coverpage.WM\n"},
  };
  for (const Case& c : cases) {
    std::remove(marker.c_str());
    if (c.page) coretest::WriteFileBytes(marker, c.page, std::strlen(c.page));
    EXPECT_EQ(WaitForShell("proc_child return 0", jobtest::kCoverMarker, 20000), c.done) << c.name;
    if (c.trace) {
      EXPECT_TRUE(Traced(c.trace)) << c.name << "\n" << Trace();
    }
  }

  // One that waits for an event nobody sets.
  HANDLE never = CreateEventA(nullptr, TRUE, FALSE, "CoverPageNeverSet");
  ASSERT_NE(never, nullptr);
  const std::string pidFile = root_ + "/child.pid";
  const std::string program = "proc_child pid " + pidFile + " wait CoverPageNeverSet";
  EXPECT_FALSE(WaitForShell(program.c_str(), jobtest::kCoverMarker, 2000));
  EXPECT_TRUE(Traced("ERROR: " + program + " did not end in time\n")) << Trace();
  CloseHandle(never);
  // The program is gone, not left to print its page later.
  const pid_t pid = pid_t(std::atol(coretest::ReadFileText(pidFile).c_str()));
  ASSERT_GT(pid, 0);
  errno = 0;
  EXPECT_EQ(kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
  if (errno != ESRCH) kill(pid, SIGKILL);  // never left behind by a failing run
}

TEST_F(FaxJobTest, BuffersGrowOnAnswerTwoAndNothingIsKeptMeanwhile) {
  Plan(FaxLines(Numbers(1)));
  // The first answer asks for room and keeps no job state.
  JOBINFO job{};
  job.sSize = sizeof job;
  job.dwDataSize = 0;
  EXPECT_EQ(GUISTARTJOB(&record_.gui, &record_.dm, "Doc", nullptr, nullptr, nullptr, &job), JOB_GROW_BUFFER);
  EXPECT_EQ(jobtest::Packed(job.dwDataSize), ui16::kOcmDataSize);
  EXPECT_EQ(jobtest::Packed(GuiInfo(&record_)->State.lpPrint), 0u);
  EXPECT_FALSE(SheetShown());

  DriverLoop loop(&record_);
  ASSERT_EQ(loop.StartDoc("Doc", 100), JOB_STARTED);
  EXPECT_EQ(loop.startCalls, 2);
  ASSERT_EQ(loop.header.size(), ui16::kOcmDataSize);

  // Pages: the sheet data need the same room.
  loop.ShrinkPageBuffer(16);
  const std::vector<jobtest::Side> sides = loop.Page();
  ASSERT_FALSE(sides.empty());
  EXPECT_EQ(loop.pageCalls, 2);  // a grown buffer, then the page
  EXPECT_EQ(sides.back().dataSize, ui16::kOcmDataSize);

  // The end asks for room, keeps the job meanwhile and marks the end twice.
  const DWORD before = DWORD(std::time(nullptr));
  ASSERT_EQ(loop.EndDoc(0), JOB_DONE);
  EXPECT_EQ(loop.endCalls, 2);
  EXPECT_GE(FaxValue<DWORD>(FAX_VALUE_IDS), before);
  EXPECT_EQ(loop.endData.size(), ui16::kOcmDataSize);
  // The end data carry the settings, not the destinations.
  EXPECT_EQ(jobtest::Packed(reinterpret_cast<const ui16::ocm_data*>(loop.endData.data())->ReceiveInfoCount), 0);
  EXPECT_EQ(jobtest::Packed(GuiInfo(&record_)->State.lpPrint), 0u);
}

TEST_F(FaxJobTest, FailuresLeaveNoJobState) {
  Plan(FaxLines(Numbers(1)));
  struct Case {
    const char* name;
    std::function<void(JobRoot*, QLDEVMODE&)> change;
    int answer;
    const char* trace;
  };
  const std::vector<Case> cases = {
      {"model file missing",
       [](JobRoot*, QLDEVMODE& r) { std::strcpy(r.gui.gui_info.tcXPIName, "C:\\WINDOWS\\SYSTEM\\NONE.XPI"); },
       JOB_FAILED, "ERROR: _open(C:\\WINDOWS\\SYSTEM\\NONE.XPI) failed in GuiStartJob\n"},
      {"model name without end",
       [](JobRoot*, QLDEVMODE& r) { std::memset(r.gui.gui_info.tcXPIName, 'X', sizeof r.gui.gui_info.tcXPIName); },
       JOB_FAILED, nullptr},
  };
  for (const Case& c : cases) {
    record_ = FaxRecord();
    c.change(this, record_);
    DriverLoop loop(&record_);
    EXPECT_EQ(loop.StartDoc("Doc"), c.answer) << c.name;
    EXPECT_EQ(jobtest::Packed(GuiInfo(&record_)->State.lpPrint), 0u) << c.name;
    if (c.trace) {
      EXPECT_TRUE(Traced(c.trace)) << c.name;
    }
  }
  // Without a started job the page and end functions refuse.
  PGINFO pg{};
  ENDINFO end{};
  EXPECT_EQ(GUISTARTPAGE(&record_.gui, &record_.dm, &pg), JOB_NO_STATE);
  EXPECT_EQ(GUIENDJOB(&record_.gui, &record_.dm, nullptr, &end), JOB_NO_STATE);
}

}  // namespace
