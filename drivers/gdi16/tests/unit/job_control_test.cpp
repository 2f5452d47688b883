// Job and page control through CONTROL, with the user-interface module
// played by the test: STARTDOC and its retries, pages and their
// descriptions, ENDDOC with the end data, ABORTDOC, and the private escapes.
#include <algorithm>

#include "driver_fixture.h"
#include "job.h"
#include "win/memory.h"

namespace imgdrv::test {
namespace {

using namespace metstream;

class JobControlTest : public DriverFixture {
 protected:
  void SetUp() override {
    DriverFixture::SetUp();
    ASSERT_EQ(Enable(), 1);
  }
  // Watermark count the driver hands in JOBINFO (offset 32).
  static SHORT WatermarkCount(const JOBINFO* job) {
    SHORT count;
    std::memcpy(&count, job->cReserved, sizeof count);
    return count;
  }
  // Records an empty 1700 x 2200 cover page into the file `path`.
  void RecordCoverPage(const char* name, const char* path) {
    ASSERT_EQ(StartDoc(name, path), 1);
    const LONG size[2] = {1700, 2200};
    ASSERT_EQ(Control(4999, size), 1);
    ASSERT_EQ(Page(), 1);
    ASSERT_EQ(Control(ENDDOC), 1);
  }
};

TEST_F(JobControlTest, StartDocAsksAgainWhileTheModuleWantsMoreRoom) {
  struct Case {
    const char* what;
    std::function<int(JOBINFO*, LPBYTE, MAKEOVL*)> script;
    int answer;
    int calls;
  };
  const std::string big(10000, 'j');
  const Case cases[] = {
      {"more job data",
       [&](JOBINFO* job, LPBYTE out, MAKEOVL*) {
         return GuiFake::Place(big, out, job) ? JOB_STARTED : JOB_GROW_BUFFER;
       },
       1, 2},
      {"more watermarks",
       [](JOBINFO* job, LPBYTE, MAKEOVL*) {
         if (WatermarkCount(job) < 12) {
           const SHORT want = 12;
           std::memcpy(job->cReserved, &want, sizeof want);
           return JOB_GROW_BUFFER;
         }
         // The array handed in the second call holds 12 entries.
         auto* wm = GuiFake::Slot<WMINFO>(job->lpWM);
         if (!wm) return JOB_FAILED;
         wm[11].sWMType = 0;
         job->dwDataSize = 0;
         return JOB_STARTED;
       },
       1, 2},
      {"again without asking for more",
       [](JOBINFO*, LPBYTE, MAKEOVL*) { return JOB_GROW_BUFFER; }, SP_ERROR, 1},
      {"64 KB of job data",
       [](JOBINFO* job, LPBYTE, MAKEOVL*) {
         job->dwDataSize = 65536;
         return JOB_GROW_BUFFER;
       },
       SP_ERROR, 1},
      {"failure", [](JOBINFO*, LPBYTE, MAKEOVL*) { return JOB_FAILED; }, SP_ERROR, 1},
      {"no destination", [](JOBINFO*, LPBYTE, MAKEOVL*) { return JOB_NO_RECIPIENT; }, SP_USERABORT, 1},
  };
  const size_t blocksBefore = mfp::LiveBlockCount();
  for (const Case& c : cases) {
    gui_->startJobCalls = 0;
    gui_->startJob = c.script;
    EXPECT_EQ(StartDoc(), c.answer) << c.what;
    EXPECT_EQ(gui_->startJobCalls, c.calls) << c.what;
    if (c.answer == 1) {
      EXPECT_EQ(Control(ENDDOC), 1) << c.what;
    } else {
      EXPECT_EQ(Dev()->sJobState, JOB_NONE) << c.what;
      EXPECT_EQ(Dev()->lpWork1, nullptr) << c.what;  // the job's blocks are freed again
    }
    EXPECT_EQ(mfp::LiveBlockCount(), blocksBefore) << c.what;
  }
  EXPECT_EQ(gui_->startJobRooms.front(), DWORD(JOB_DATA_SIZE));
  EXPECT_EQ(gui_->startJobRooms[1], 10000u);  // the second call had the room asked for
}

TEST_F(JobControlTest, StartDocRefusesWhatCannotStart) {
  ASSERT_EQ(StartDoc(), 1);
  EXPECT_EQ(StartDoc(), SP_ERROR);  // a job runs
  EXPECT_EQ(Control(ENDDOC), 1);

  const std::string longName(PATH_SIZE + 10, 'x');
  EXPECT_EQ(StartDoc("Document", ("C:\\" + longName).c_str()), SP_ERROR);  // an output name that does not fit
  EXPECT_EQ(Dev()->sJobState, JOB_NONE);

  SetPrinterString("Core32Lib", "NOCORE32.DLL");  // imgcore32 not found
  EXPECT_EQ(StartDoc(), SP_ERROR);
  EXPECT_EQ(gui_->startJobCalls, 1);
}

TEST_F(JobControlTest, ThePageDescriptionIsAskedAgainWithTheRoomItWants) {
  struct Case {
    const char* what;
    DWORD wanted;  // dwDataSize answered with 2 on the first call
    int pageAnswer;
    int calls;
  };
  const Case cases[] = {
      {"more room", 9000, 1, 2},
      {"no more room than given", JOB_DATA_SIZE, SP_ERROR, 1},
      {"64 KB", 65536, SP_ERROR, 1},
  };
  for (const Case& c : cases) {
    gui_->startPageCalls = 0;
    gui_->startPage = [&](PGINFO* page) {
      if (gui_->startPageCalls == 1) {
        page->dwDataSize = c.wanted;
        return JOB_GROW_BUFFER;
      }
      std::memset(GuiFake::Slot<BYTE>(page->lpPageFeatures), 'p', c.wanted);
      page->dwDataSize = c.wanted;
      return JOB_DONE;
    };
    ASSERT_EQ(StartDoc(), 1) << c.what;
    EXPECT_EQ(Page(), c.pageAnswer) << c.what;
    EXPECT_EQ(gui_->startPageCalls, c.calls) << c.what;
    Control(ABORTDOC);
  }
  // The page data travel behind the page header.
  gui_->startPage = [](PGINFO* page) {
    std::memcpy(GuiFake::Slot<BYTE>(page->lpPageFeatures), "sheet", 5);
    page->dwDataSize = 5;
    return JOB_DONE;
  };
  ASSERT_EQ(StartDoc(), 1);
  ASSERT_EQ(Page(), 1);
  ASSERT_EQ(Control(ENDDOC), 1);
  EXPECT_EQ(DataOf(Stream(), kMetPageHeader, kPageHeaderFixed), "sheet");
}

TEST_F(JobControlTest, AModuleThatAnswersOnlyEmptyPagesEndsThePage) {
  gui_->startPage = [](PGINFO* page) {
    page->sPPS = 0;
    page->dwDataSize = 0;
    return JOB_DONE;
  };
  ASSERT_EQ(StartDoc(), 1);
  EXPECT_EQ(Page(), SP_ERROR);
  EXPECT_EQ(gui_->startPageCalls, kMaxEmptyPages + 1);
  EXPECT_EQ(Control(ENDDOC), SP_ERROR);  // its trailing pages end alike
  EXPECT_EQ(gui_->startPageCalls, 2 * (kMaxEmptyPages + 1));
  EXPECT_EQ(Dev()->sJobState, JOB_NONE);
}

TEST_F(JobControlTest, TheEndDataArePlacedOnTheAnswerZero) {
  struct Case {
    const char* what;
    std::function<int(ENDINFO*, LPBYTE)> script;
    std::string endData;  // in the job end record
    int calls;
  };
  const std::string big(9000, 'e');
  const Case cases[] = {
      {"placed", [](ENDINFO* end, LPBYTE out) { return GuiFake::Place("END", out, end) ? 0 : 2; }, "END", 1},
      {"placed after a retry",
       [&](ENDINFO* end, LPBYTE out) { return GuiFake::Place(big, out, end) ? 0 : 2; }, big, 2},
      {"failed", [](ENDINFO* end, LPBYTE) {
         end->dwDataSize = 3;
         return JOB_NO_STATE;
       },
       "", 1},
      {"answered 1 (not the success value)", [](ENDINFO* end, LPBYTE out) {
         GuiFake::Place("END", out, end);
         return 1;
       },
       "", 1},
  };
  for (const Case& c : cases) {
    gui_->endJobCalls = 0;
    gui_->endJob = c.script;
    ASSERT_EQ(StartDoc(), 1) << c.what;
    ASSERT_EQ(Page(), 1) << c.what;
    EXPECT_EQ(Control(ENDDOC), 1) << c.what;  // a failed job end only drops the end data
    EXPECT_EQ(gui_->endJobCalls, c.calls) << c.what;
    const std::string stream = Stream();
    EXPECT_EQ(RecordOf<MetJobEnd>(stream, kMetJobEnd).dataSize, c.endData.size()) << c.what;
    EXPECT_EQ(DataOf(stream, kMetJobEnd, kJobEndFixed), c.endData) << c.what;
    EXPECT_TRUE(Parse(stream).problems.empty()) << c.what;
    for (const auto& job : Jobs()) mfp::DeleteSpoolJob(job.id);
  }
}

TEST_F(JobControlTest, TheBackCoverKeepsTheMediaTheModuleNames) {
  struct Case {
    const char* what;
    const char* reserved;  // written into cReservedMT by the module, or none
    std::string media;     // on the back cover's page header
  };
  const Case cases[] = {
      {"media name only", nullptr, "Glossy Paper"},
      {"short media name in the reserved field", "Labels", "Labels"},
  };
  for (const Case& c : cases) {
    gui_->endJob = [&](ENDINFO* end, LPBYTE out) {
      end->bBackCover = 1;
      end->sBin = 2;
      std::strcpy(end->cMediaType, "Glossy Paper");
      if (c.reserved) std::strcpy(reinterpret_cast<char*>(end->cReservedMT), c.reserved);
      return GuiFake::Place("END", out, end) ? 0 : 2;
    };
    ASSERT_EQ(StartDoc(), 1) << c.what;
    ASSERT_EQ(Page(), 1) << c.what;
    ASSERT_EQ(Control(ENDDOC), 1) << c.what;
    const std::string stream = Stream();
    const auto types = Types(stream);
    const size_t headers = size_t(std::count(types.begin(), types.end(), kMetPageHeader));
    ASSERT_EQ(headers, 2u) << c.what;  // the page and the back cover
    const auto cover = RecordOf<MetPageHeader>(stream, kMetPageHeader, 1);
    EXPECT_EQ(std::string(cover.mediaType), c.media) << c.what;
    EXPECT_EQ(cover.bin, 2) << c.what;
    EXPECT_TRUE(Parse(stream).problems.empty()) << c.what;
    for (const auto& job : Jobs()) mfp::DeleteSpoolJob(job.id);
  }
}

TEST_F(JobControlTest, ThePjlJobTextIsAskedWhenTheModuleExportsIt) {
  // The fax build exports no GUISTARTJOBPJL: its job data are the header.
  ASSERT_EQ(StartDoc(), 1);
  ASSERT_EQ(Page(), 1);
  ASSERT_EQ(Control(ENDDOC), 1);
  EXPECT_EQ(DataOf(Stream(), kMetJobHeader, kJobHeaderFixed), "JOB");
  mfp::DeleteSpoolJob(Jobs()[0].id);

  // The printer build leaves the job data of a PJL model empty and builds
  // the text in GUISTARTJOBPJL.
  gui_->jobData = "";
  gui_->ExportStartJobPjl([](LPSTR buffer) {
    std::strcpy(buffer, "\x1B%-12345X@PJL JOB NAME=\"Document\"\r\n");
    return LONG(1);
  });
  ASSERT_EQ(StartDoc(), 1);
  ASSERT_EQ(Page(), 1);
  ASSERT_EQ(Control(ENDDOC), 1);
  EXPECT_EQ(gui_->pjlCalls, 1);
  EXPECT_EQ(DataOf(Stream(), kMetJobHeader, kJobHeaderFixed),
            std::string("\x1B%-12345X@PJL JOB NAME=\"Document\"\r\n") + '\0');
  mfp::DeleteSpoolJob(Jobs()[0].id);

  // Job data of its own (an output-module model) are not replaced.
  gui_->jobData = "OCM";
  ASSERT_EQ(StartDoc(), 1);
  ASSERT_EQ(Control(ENDDOC), 1);
  EXPECT_EQ(gui_->pjlCalls, 1);
}

TEST_F(JobControlTest, AbortDocDeletesTheSpoolJob) {
  ASSERT_EQ(StartDoc(), 1);
  ASSERT_EQ(Page(), 1);
  ASSERT_EQ(Jobs().size(), 1u);
  EXPECT_EQ(Control(ABORTDOC), 1);
  EXPECT_TRUE(Jobs().empty());  // nothing of the document is printed
  EXPECT_EQ(gui_->endJobCalls, 1);  // the module's job is ended too
  EXPECT_EQ(Dev()->sJobState, JOB_NONE);
  EXPECT_EQ(Control(ABORTDOC), 1);  // no job: nothing to do
  EXPECT_EQ(gui_->endJobCalls, 1);

  // DISABLE of a device context whose document still runs drops it alike.
  ASSERT_EQ(StartDoc(), 1);
  ASSERT_EQ(Page(), 1);
  Disable();
  EXPECT_TRUE(Jobs().empty());
  EXPECT_EQ(gui_->endJobCalls, 2);
}

TEST_F(JobControlTest, AJobThatLostPartOfItsStreamIsNotPrinted) {
  ASSERT_EQ(StartDoc(), 1);
  ASSERT_EQ(Page(), 1);
  const HPJOB job = Dev()->hJob;
  Dev()->hJob = 0x7000;  // the page's records cannot be written
  EXPECT_EQ(Page(), SP_ERROR);
  Dev()->hJob = job;
  ASSERT_EQ(Page(), 1);  // later pages are written again
  EXPECT_EQ(Control(ENDDOC), SP_ERROR);
  EXPECT_TRUE(Jobs().empty());  // deleted rather than printed without its second page
  // The next job is whole again.
  ASSERT_EQ(StartDoc(), 1);
  ASSERT_EQ(Page(), 1);
  EXPECT_EQ(Control(ENDDOC), 1);
  EXPECT_EQ(Jobs().size(), 1u);
}

TEST_F(JobControlTest, AJobWithoutPagesOpensNoSpoolJob) {
  ASSERT_EQ(StartDoc(), 1);
  EXPECT_EQ(Control(ENDDOC), 1);
  EXPECT_TRUE(Jobs().empty());
  EXPECT_EQ(gui_->startPageCalls, 1);  // the trailing empty pages were asked for
}

TEST_F(JobControlTest, NextBandHandsOutTheWholePageAsOneBand) {
  ASSERT_EQ(StartDoc(), 1);
  for (int page = 0; page < 2; ++page) {
    POINTS scale{3, 4};
    RECTS band{1, 1, 1, 1};
    EXPECT_EQ(Control(NEXTBAND, &scale, &band), 1);
    EXPECT_EQ(scale.x, 0);
    EXPECT_EQ(band.right, 2480 - 100);  // the printable page
    EXPECT_EQ(band.bottom, 3508 - 100);
    EXPECT_EQ(Control(NEXTBAND, &scale, &band), 1);
    EXPECT_EQ(band.right, 0);  // the empty band ends the page
    EXPECT_EQ(band.bottom, 0);
  }
  EXPECT_EQ(Control(NEXTBAND, nullptr, nullptr), 1);  // no band to write
  ASSERT_EQ(Control(ENDDOC), 1);
  const std::string stream = Stream();
  EXPECT_EQ(Types(stream), (std::vector<uint16_t>{0, kMetJobHeader, kMetPageHeader, kMetPageEnd, kMetPageHeader,
                                                  kMetPageEnd, kMetJobEnd}));
  EXPECT_TRUE(Parse(stream).problems.empty());
  // Each page is one page of the spool job.
  const auto jobs = Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  std::vector<std::pair<uint64_t, uint64_t>> ranges;
  for (const auto& p : jobs[0].pages) ranges.emplace_back(p.start, p.end);
  EXPECT_EQ(ranges.size(), 2u);
  std::vector<Problem> problems;
  CheckPageRanges(Parse(stream), ranges, problems);
  EXPECT_TRUE(problems.empty()) << problems[0].text;

  Disable();
  POINTS scale{};
  RECTS band{};
  EXPECT_EQ(Control(NEXTBAND, &scale, &band), 0);  // a disabled record is not a device
}

TEST_F(JobControlTest, SetCopyCountKeepsTheWholeCount) {
  struct Case {
    SHORT asked;
    LONG most;  // GUICOPIES
    SHORT kept;
  } cases[] = {{300, 32767, 300}, {300, 99, 99}, {0, 32767, 1}, {-5, 32767, 1}, {32767, 0, 32767}};
  for (const Case& c : cases) {
    gui_->copies = c.most;
    SHORT out = 0;
    EXPECT_EQ(Control(SETCOPYCOUNT, &c.asked, &out), 1);
    EXPECT_EQ(out, c.kept) << c.asked;
    EXPECT_EQ(Dev()->lpDevMode->dmCopies, c.kept) << c.asked;
  }
  gui_->copies = 32767;
  const SHORT copies = 300;
  Control(SETCOPYCOUNT, &copies);
  ASSERT_EQ(StartDoc(), 1);
  ASSERT_EQ(Page(), 1);
  ASSERT_EQ(Control(ENDDOC), 1);
  EXPECT_EQ(RecordOf<MetJobHeader>(Stream(), kMetJobHeader).copies, 300);
}

// Escapes given no buffer, or the wrong moment, change nothing and answer
// their failure: 0 for the queries and settings, the spooler's codes for
// the job's life cycle.
TEST_F(JobControlTest, EscapesWithoutTheirBuffersAnswerTheirFailure) {
  struct Case {
    WORD escape;
    int answer;
  } cases[] = {
      {NEWFRAME, SP_ERROR},         // no job
      {ENDDOC, SP_ERROR},           // no job
      {NEXTBAND, 0},                // no job
      {QUERYESCSUPPORT, 0},
      {SETABORTPROC, 0},
      {GETPHYSPAGESIZE, 0},
      {GETPRINTINGOFFSET, 0},
      {GETSCALINGFACTOR, 0},
      {SETCOPYCOUNT, 0},
      {GETTECHNOLOGY, 0},
      {SETLINECAP, 0},
      {SETLINEJOIN, 0},
      {SETMITERLIMIT, 0},
      {ENABLEDUPLEX, 0},
      {GETSETPAPERBINS, 0},
      {ENUMPAPERBINS, 0},
      {RESETDEVICE, 0},
      {SETALLJUSTVALUES, 0},
      {QUERYDIBSUPPORT, 0},
      {EXT_DEVICE_CAPS, 0},
      {SET_ARC_DIRECTION, 0},
      {SET_POLY_MODE, 0},
      {4998, 0},  // raw data
      {4999, 0},  // cover page
      {0x7777, 0},
  };
  const DEVMODE before = *Dev()->lpDevMode;
  for (const Case& c : cases) EXPECT_EQ(Control(c.escape), c.answer) << c.escape;
  EXPECT_EQ(std::memcmp(&before, Dev()->lpDevMode, sizeof before), 0);

  // The life cycle's answers with a job.
  ASSERT_EQ(StartDoc(), 1);
  EXPECT_EQ(StartDoc(), SP_ERROR);
  const WORD raw[2] = {2, 0x4142};
  EXPECT_EQ(Control(4998, raw), 2);
  EXPECT_EQ(Control(4999, nullptr), 0);
  const LONG cover[2] = {100, 200};
  EXPECT_EQ(Control(4999, cover), 0);  // the job's output has begun
  EXPECT_EQ(Control(ENDDOC), 1);
  EXPECT_EQ(Control(ENDDOC), SP_ERROR);
}

TEST_F(JobControlTest, QueriesAndSettingsEscapes) {
  auto supported = [&](WORD escape) { return Control(QUERYESCSUPPORT, &escape); };
  for (WORD e : {1, 2, 3, 6, 8, 9, 10, 11, 12, 13, 14, 17, 19, 20, 21, 22, 23, 28, 29, 30, 31, 128, 771, 772, 3073,
                 4099, 4104})
    EXPECT_EQ(supported(e), 1) << e;
  for (WORD e : {4, 5, 7, 15, 16, 18, 24, 27, 32, 4096, 4097, 4098, 4102, 4998, 4999}) EXPECT_EQ(supported(e), 0) << e;

  char technology[8] = {};
  EXPECT_EQ(Control(GETTECHNOLOGY, nullptr, technology), 1);
  EXPECT_STREQ(technology, "Raster");
  POINTS size{};
  EXPECT_EQ(Control(GETPHYSPAGESIZE, nullptr, &size), 1);
  EXPECT_EQ(size.x, 2480);
  EXPECT_EQ(size.y, 3508);
  POINTS offset{};
  EXPECT_EQ(Control(GETPRINTINGOFFSET, nullptr, &offset), 1);
  EXPECT_EQ(offset.x, 50);
  gui_->values[kValEdgeToEdge] = 7;
  gui_->values[kValMarginLeft] = 11;
  gui_->values[kValMarginTop] = 12;
  EXPECT_EQ(Control(GETPRINTINGOFFSET, nullptr, &offset), 7);
  EXPECT_EQ(offset.x, 11);
  EXPECT_EQ(offset.y, 12);

  // Bins: the current bin and the count as 16-bit fields; the names behind
  // room for as many numbers as were asked for.
  SHORT binInfo[6] = {};
  EXPECT_EQ(Control(GETSETPAPERBINS, nullptr, binInfo), 1);
  EXPECT_EQ(binInfo[0], 7);
  EXPECT_EQ(binInfo[1], 3);
  const SHORT newBin = 2;
  EXPECT_EQ(Control(GETSETPAPERBINS, &newBin, binInfo), 1);
  EXPECT_EQ(binInfo[0], 7);
  EXPECT_EQ(Dev()->lpDevMode->dmDefaultSource, 2);
  const SHORT asked = 5;
  BYTE bins[5 * 2 + 5 * 24];
  std::memset(bins, 0xEE, sizeof bins);
  EXPECT_EQ(Control(ENUMPAPERBINS, &asked, bins), 1);
  WORD numbers[3];
  std::memcpy(numbers, bins, sizeof numbers);
  EXPECT_EQ(numbers[2], 2);
  EXPECT_STREQ(reinterpret_cast<const char*>(bins + 5 * 2), "Bin 7");
  EXPECT_STREQ(reinterpret_cast<const char*>(bins + 5 * 2 + 2 * 24), "Bin 2");
  EXPECT_EQ(bins[5 * 2 + 3 * 24], 0xEE);  // only the 3 bins there are

  // Duplex, orientation, line caps and joins, the previous-value escapes.
  const SHORT duplexOn = 1;
  EXPECT_EQ(Control(ENABLEDUPLEX, &duplexOn), 1);
  EXPECT_EQ(Dev()->lpDevMode->dmDuplex, 2);
  gui_->duplex = 0;
  EXPECT_EQ(Control(ENABLEDUPLEX, &duplexOn), 0);
  const SHORT landscape = DMORIENT_LANDSCAPE, wrong = 7;
  EXPECT_EQ(Control(GETSETPRINTORIENT, &landscape), DMORIENT_PORTRAIT);
  EXPECT_EQ(Control(GETSETPRINTORIENT, &wrong), DMORIENT_LANDSCAPE);
  EXPECT_EQ(Dev()->lpDevMode->dmOrientation, DMORIENT_LANDSCAPE);
  const SHORT flat = 1;
  SHORT previous = 0;
  EXPECT_EQ(Control(SETLINECAP, &flat, &previous), 1);
  EXPECT_EQ(previous, 2);
  EXPECT_EQ(Control(SETLINECAP, &flat, &previous), 1);
  EXPECT_EQ(previous, 1);
  const SHORT bevel = 8;
  EXPECT_EQ(Control(SETLINEJOIN, &bevel, &previous), 1);
  EXPECT_EQ(previous, 32);
  EXPECT_EQ(Control(SETLINEJOIN, &bevel, &previous), 1);
  EXPECT_EQ(previous, 8);
  const SHORT two = 2, three = 3;
  EXPECT_EQ(Control(SET_POLY_MODE, &two), 0);
  EXPECT_EQ(Control(SET_POLY_MODE, &three), 2);
  EXPECT_EQ(Control(SET_ARC_DIRECTION, &two), 0);
  EXPECT_EQ(Control(SET_ARC_DIRECTION, &three), 2);

  const SHORT caps[] = {1, 2, 3, 7, 9};
  const DWORD capAnswers[] = {65535, 0x00080008, 0, 7, 0};
  for (size_t i = 0; i < 5; ++i) {
    DWORD value = 0xDEAD;
    EXPECT_EQ(Control(EXT_DEVICE_CAPS, &caps[i], &value), i < 4 ? 1 : 0);
    if (i < 4) {
      EXPECT_EQ(value, capAnswers[i]) << caps[i];
    }
  }
  BITMAPINFOHEADER header{};
  header.biBitCount = 24;
  WORD dib = 0;
  EXPECT_EQ(Control(QUERYDIBSUPPORT, &header, &dib), 0);
  EXPECT_EQ(dib, 12 | 2 | 1);
  header.biBitCount = 32;
  header.biCompression = 3;
  EXPECT_EQ(Control(QUERYDIBSUPPORT, &header, &dib), 0);
  EXPECT_EQ(dib, 0);
}

TEST_F(JobControlTest, RawDataGoesIntoTheStreamWhereTheApplicationSendsIt) {
  ASSERT_EQ(StartDoc(), 1);
  BYTE raw[2 + 5] = {5, 0, 'h', 'e', 'l', 'l', 'o'};
  EXPECT_EQ(Control(4998, raw), 5);  // before the first page: the output begins
  ASSERT_EQ(Page(), 1);
  ASSERT_EQ(Control(ENDDOC), 1);
  const std::string stream = Stream();
  EXPECT_EQ(Types(stream), (std::vector<uint16_t>{0, kMetJobHeader, kMetRawData, kMetPageHeader, kMetPageEnd,
                                                  kMetJobEnd}));
  EXPECT_EQ(DataOf(stream, kMetRawData, kRawDataFixed), "hello");
  EXPECT_TRUE(Parse(stream).problems.empty());
}

// A cover-page recording: the page size record with the cover size, the
// page's drawing and the end record; a second page is dropped.
TEST_F(JobControlTest, ACoverPageJobRecordsOnePage) {
  MakeFolder("C:\\OUT");
  ASSERT_EQ(StartDoc("MAKE COVER PAGE", "C:\\OUT\\cover.WM"), 1);
  const LONG size[2] = {0x10000 + 1700, 2200};  // the low 16 bits count
  ASSERT_EQ(Control(4999, size), 1);
  EXPECT_EQ(Dev()->sJobState, JOB_COVER_PAGE);
  POINTS scale{};
  RECTS band{};
  ASSERT_EQ(Control(NEXTBAND, &scale, &band), 1);  // the page starts
  BYTE raw[2 + 3] = {3, 0, 'a', 'b', 'c'};
  EXPECT_EQ(Control(4998, raw), 3);
  ASSERT_EQ(Control(NEXTBAND, &scale, &band), 1);  // and ends
  EXPECT_EQ(Control(4998, raw), 3);  // dropped, and answered
  ASSERT_EQ(Page(), 1);
  ASSERT_EQ(Control(ENDDOC), 1);
  const std::string recording = Read("C:\\OUT\\cover.WM");
  EXPECT_EQ(Types(recording), (std::vector<uint16_t>{kMetPageSize, kMetRawData, kMetEnd}));
  EXPECT_TRUE(Parse(recording).problems.empty());
  const auto pageSize = RecordOf<MetPageSize>(recording, kMetPageSize);
  EXPECT_EQ(pageSize.width, 1700);
  EXPECT_EQ(pageSize.height, 2200);
  EXPECT_EQ(pageSize.resolutionX, 300);
  EXPECT_EQ(pageSize.id, 0u);
  EXPECT_EQ(gui_->startPageCalls, 0);  // a recording asks for no page descriptions
}

// An overlay capture: the module names the overlay file and its
// description line. The one page is recorded into that file as the label,
// the printable size and the end record; the next job prints on the
// device's port again. Names that fill their fields are cut with their
// terminator.
TEST_F(JobControlTest, AnOverlayCaptureRecordsOnePageIntoTheFileTheModuleNames) {
  MakeFolder("C:\\OUT");
  gui_->startJob = [](JOBINFO* job, LPBYTE, MAKEOVL* overlay) {
    overlay->bMakeOverlay = 1;
    std::strcpy(overlay->cFileName, "C:\\OUT\\form.ovl");
    std::memset(overlay->cUserName, 'd', sizeof overlay->cUserName);  // no terminator
    job->dwDataSize = 0;
    return JOB_STARTED;
  };
  const std::string longName(300, 'n');
  ASSERT_EQ(StartDoc(longName.c_str()), 1);
  EXPECT_EQ(Dev()->sJobState, JOB_REDIRECTED);
  EXPECT_EQ(std::string(Dev()->szDocName), longName.substr(0, DOC_NAME_SIZE - 1));
  ASSERT_EQ(Page(), 1);
  ASSERT_EQ(Page(), 1);  // dropped
  ASSERT_EQ(Control(ENDDOC), 1);
  const std::string overlay = Read("C:\\OUT\\form.ovl");
  EXPECT_EQ(Types(overlay), (std::vector<uint16_t>{kMetLabel, kMetPageSize, kMetEnd}));
  EXPECT_TRUE(Parse(overlay).problems.empty());
  const std::string label = DataOf(overlay, kMetLabel, kHeaderSize);
  EXPECT_EQ(label, std::string(DEVICE_NAME_SIZE - 1, 'd') + '\0');
  const auto size = RecordOf<MetPageSize>(overlay, kMetPageSize);
  EXPECT_EQ(size.width, 2480 - 2 * 50);
  EXPECT_EQ(size.height, 3508 - 2 * 50);

  gui_->startJob = [](JOBINFO* job, LPBYTE, MAKEOVL*) {
    job->dwDataSize = 0;
    return JOB_STARTED;
  };
  ASSERT_EQ(StartDoc(), 1);
  ASSERT_EQ(Page(), 1);
  ASSERT_EQ(Control(ENDDOC), 1);
  ASSERT_EQ(Jobs().size(), 1u);
  EXPECT_EQ(Jobs()[0].port, "LPT1:");
  EXPECT_EQ(Types(Stream()).front(), 0);  // a recording job again: the magic record first
}

// A recording embedded into a job: the watermark the module names as a
// file is copied in before the first page under id 6 and referenced on
// the page.
TEST_F(JobControlTest, ARecordedWatermarkIsEmbeddedBeforeTheFirstPage) {
  MakeFolder("C:\\OUT");
  RecordCoverPage("MAKE COVER PAGE", "C:\\OUT\\cover.WM");

  gui_->startJob = [](JOBINFO* job, LPBYTE, MAKEOVL*) {
    auto* wm = GuiFake::Slot<WMINFO>(job->lpWM);
    wm[0].sWMType = 0x24;
    std::strcpy(wm[0].cWMString, "C:\\OUT\\cover.WM");
    wm[0].bWMOnePage = 1;
    wm[0].ptWMPosition = POINTS{10, 20};
    wm[0].cReserved[0] = 3;  // position code 6
    const SHORT count = 1;
    std::memcpy(job->cReserved, &count, sizeof count);
    job->dwDataSize = 0;
    return JOB_STARTED;
  };
  ASSERT_EQ(StartDoc(), 1);
  ASSERT_EQ(Page(), 1);
  ASSERT_EQ(Page(), 1);
  ASSERT_EQ(Control(ENDDOC), 1);
  // The cover page's output name held for its own document only.
  ASSERT_EQ(Jobs().size(), 1u);
  EXPECT_EQ(Jobs()[0].port, "LPT1:");
  EXPECT_EQ(Jobs()[0].outputFile, "");
  const std::string stream = Stream();
  EXPECT_EQ(Types(stream),
            (std::vector<uint16_t>{0, kMetJobHeader, kMetPageSize, kMetEnd, kMetPageHeader, kMetOverlayRef,
                                   kMetPageEnd, kMetPageHeader, kMetPageEnd, kMetJobEnd}));
  EXPECT_EQ(RecordOf<MetPageSize>(stream, kMetPageSize).id, kOverlayIdWatermark0);
  const auto ref = RecordOf<MetOverlayRef>(stream, kMetOverlayRef);
  EXPECT_EQ(ref.id, kOverlayIdWatermark0);
  EXPECT_EQ(ref.placement, 0x18u | 1);
  EXPECT_EQ(ref.x, 10);
  EXPECT_EQ(ref.y, 20);
  EXPECT_EQ(ref.position, 6);
  EXPECT_TRUE(Parse(stream).problems.empty());

  // A damaged recording fails the first page, and the job can still end.
  mfp::test::WriteLinuxFile(Linux("C:\\OUT\\cover.WM"), std::string("\x05\0\0\0\x04\0\0\0", 8));
  ASSERT_EQ(StartDoc(), 1);
  EXPECT_EQ(Page(), SP_ERROR);
  EXPECT_EQ(Control(ABORTDOC), 1);
}

// Job overlays that cannot be embedded whole are left out before anything
// of them is copied, with a trace, and the job prints: a second overlay
// that can takes the first one's place on every page.
TEST_F(JobControlTest, OverlaysThatCannotBeEmbeddedWholeAreLeftOut) {
  MakeFolder("C:\\OUT");
  MakeFolder("C:\\TEMP");
  RecordCoverPage("FORM", "C:\\OUT\\good.OVL");
  const std::string good = mfp::test::ReadLinuxFile(Linux("C:\\OUT\\good.OVL"));
  ASSERT_EQ(good.size(), size_t(kPageSizeSize + kEndSize));
  const std::string label("\x41\0\0\0\x0B\0\0\0,x\0", 11), end("\x06\0\0\0\x08\0\0\0", 8);
  const struct {
    const char* what;
    std::string bytes;  // "" : no file
    const char* traced;
  } kCases[] = {
      {"missing", "", "it cannot be opened"},
      {"cut short", label + good.substr(0, good.size() - 3), "it ends without its end record"},
      {"a length past its end", label + std::string("\x05\0\0\0\xFF\0\0\0", 8), "a record's length runs"},
      {"a length below a header", label + std::string("\x05\0\0\0\x04\0\0\0", 8), "a record's length runs"},
      {"no page size record", label + end, "it has no page size record"},
      {"drawing before its page size", std::string("\x18\0\0\0\x1C\0\0\0", 8) + std::string(20, '\0') + good,
       "it draws before its page size record"},
      {"data after its end", good + "xyz", "data follow its end record"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    std::remove(Linux("C:\\OUT\\bad.OVL").c_str());
    std::remove(Linux("C:\\TEMP\\trace.out").c_str());
    if (!c.bytes.empty()) mfp::test::WriteLinuxFile(Linux("C:\\OUT\\bad.OVL"), c.bytes);
    gui_->startJob = [](JOBINFO* job, LPBYTE, MAKEOVL*) {
      auto* io = GuiFake::Slot<INCOVL>(job->lpIO);
      io->sId = 1;
      std::strcpy(io->cFileName, "C:\\OUT\\bad.OVL");
      io->sId2 = 2;
      std::strcpy(io->cFileName2, "C:\\OUT\\good.OVL");
      job->dwDataSize = 0;
      return JOB_STARTED;
    };
    ASSERT_EQ(StartDoc(), 1);
    ASSERT_EQ(Page(), 1);
    ASSERT_EQ(Page(), 1);
    ASSERT_EQ(Control(ENDDOC), 1);
    const auto jobs = Jobs();  // one a case: this case's is the newest
    ASSERT_FALSE(jobs.empty());
    const auto newest = std::max_element(jobs.begin(), jobs.end(), [](auto& a, auto& b) { return a.id < b.id; });
    const std::string stream = Read(newest->dataFile.c_str());
    EXPECT_TRUE(Parse(stream).problems.empty());
    EXPECT_EQ(Types(stream),
              (std::vector<uint16_t>{0, kMetJobHeader, kMetPageSize, kMetEnd, kMetPageHeader, kMetOverlayRef,
                                     kMetPageEnd, kMetPageHeader, kMetOverlayRef, kMetPageEnd, kMetJobEnd}));
    EXPECT_EQ(RecordOf<MetPageSize>(stream, kMetPageSize).id, kOverlayIdFirst);
    EXPECT_EQ(RecordOf<MetOverlayRef>(stream, kMetOverlayRef).id, kOverlayIdFirst);
    const std::string trace = mfp::test::ReadLinuxFile(Linux("C:\\TEMP\\trace.out"));
    const size_t at = trace.find("overlay C:\\OUT\\bad.OVL is damaged (");
    ASSERT_NE(at, std::string::npos) << trace;
    EXPECT_EQ(trace.find(c.traced, at), trace.find('(', at) + 1) << trace.substr(at);
  }
}

// A recording that breaks off after part of it was copied into the stream
// (a whole record, then one cut short) leaves the stream damaged: the
// pages fail, and ENDDOC deletes the job instead of printing the pieces.
TEST_F(JobControlTest, AJobWithAPartlyEmbeddedRecordingIsNotPrinted) {
  MakeFolder("C:\\OUT");
  const std::string whole("\x42\0\0\0\x0A\0\0\0hi", 10), cut("\x42\0\0\0\x20\0\0\0abc", 11);
  mfp::test::WriteLinuxFile(Linux("C:\\OUT\\broken.WM"), whole + cut);
  gui_->startJob = [](JOBINFO* job, LPBYTE, MAKEOVL*) {
    auto* wm = GuiFake::Slot<WMINFO>(job->lpWM);
    wm[0].sWMType = 0x24;
    std::strcpy(wm[0].cWMString, "C:\\OUT\\broken.WM");
    const SHORT count = 1;
    std::memcpy(job->cReserved, &count, sizeof count);
    job->dwDataSize = 0;
    return JOB_STARTED;
  };
  ASSERT_EQ(StartDoc(), 1);
  EXPECT_EQ(Page(), SP_ERROR);
  EXPECT_EQ(Control(ENDDOC), SP_ERROR);
  EXPECT_TRUE(Jobs().empty());

  // A recording that cannot be opened has put nothing into the stream.
  std::remove(Linux("C:\\OUT\\broken.WM").c_str());
  ASSERT_EQ(StartDoc(), 1);
  EXPECT_EQ(Page(), SP_ERROR);
  EXPECT_EQ(Control(ENDDOC), 1);
  EXPECT_EQ(Types(Stream()), (std::vector<uint16_t>{0, kMetJobHeader, kMetJobEnd}));
}

}  // namespace
}  // namespace imgdrv::test
