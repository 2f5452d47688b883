// Whole jobs of the printer build played through the driver's calling and
// retry rules: the job header and end of each printer sample model, the
// output-module data of the image-language model at job start, every sheet
// and job end, overlay capture and use, the print state on failures, and
// page plans with the model's media.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

#include "help_asking_support.h"
#include "job_driver_loop.h"
#include "picture_styles_support.h"
#include "printer_job_support.h"
#include "ui16/exception_data.h"
#include "ui16/exception_styles.h"
#include "ui16/job.h"
#include "ui16/job_printer.h"
#include "ui16/language_module.h"
#include "ui16/pjl_job_text.h"
#include "ui16/watermark_list.h"
#include "win/module.h"
#include "win/uiscript.h"

namespace {

using jobtest::DriverLoop;

// The tests start from a model's default settings record, change it, and play the job either
// through DriverLoop, which applies the driver's retry rules, or through direct calls to the GUI
// entry points where the raw buffers and counts matter.
class PrinterJobTest : public prnjob::PrinterJobRoot {
 protected:
  // GUISTARTJOBPJL as the driver asks it after a job start without data.
  static std::pair<LONG, std::string> StartJobPjl(QLDEVMODE& r, const char* docName) {
    // The buffer is filled with 0x55 so that an untouched or unterminated answer shows up as a run
    // of U characters. strnlen stops at the capacity, so a missing terminator cannot make the test
    // read beyond the buffer. An expected empty text therefore proves that the call wrote the
    // terminating zero itself.
    std::vector<char> buffer(PJL_START_CAPACITY, '\x55');
    const LONG answer = GUISTARTJOBPJL(&r.gui, &r.dm, docName, buffer.data());
    return {answer, std::string(buffer.data(), strnlen(buffer.data(), buffer.size()))};
  }
  // A non-zero lpPrint means that a job's print state hangs on the record. The tests expect it set
  // after a successful start, and zero again after the job's end or after a failed start.
  static bool StateAttached(const QLDEVMODE& r) { return r.gui.gui_info.State.lpPrint != 0; }
};

// One job of the table below: change edits the default record before the start, header is compared
// with the answer of GUISTARTJOBPJL, and end with the bytes the job end delivers.
struct ModelJob {
  const char* printer;
  std::function<void(QLDEVMODE&)> change;
  std::string header;  // the PJL text (empty: none)
  std::string end;
};

TEST_F(PrinterJobTest, EachPjlSampleModelGetsItsJobHeaderAndEnd) {
  // The end texts are built with length 11 although the visible line has 10 characters, because
  // the terminating zero is part of the data sent. The last row repeats the PostScript printer
  // with sNoPJL set, which leaves the plain PostScript header line and an empty end.
  const ModelJob jobs[] = {
      {prnjob::kPcl6Printer, [](QLDEVMODE&) {},
       "@PJL JOB NAME=\"Report\"\r\n@PJL SET RENDERMODE=COLOR\r\n@PJL SET RESOLUTION=600\r\n"
       "@PJL SET MEDIATYPE=PLAIN\r\n@PJL SET OUTBIN=UPPER\r\n@PJL SET ECONOMODE=OFF\r\n",
       std::string("@PJL EOJ\r\n", 11)},
      {prnjob::kPsPrinter, [](QLDEVMODE&) {}, "@PJL JOB NAME=\"Report\"\r\n@PJL SET RESOLUTION=600\r\n",
       std::string("@PJL EOJ\r\n", 11)},
      {prnjob::kPsPrinter, [](QLDEVMODE& r) { r.gui.sNoPJL = 1; }, "%!PS-Adobe-3.0\r\n", ""},
  };
  for (const ModelJob& j : jobs) {
    QLDEVMODE r = Defaults(j.printer);
    j.change(r);
    // The loop works on this same record through the pointer, so the direct calls made on r
    // between its steps see the state that StartDoc attached.
    DriverLoop loop(&r);
    ASSERT_EQ(loop.StartDoc("Report"), JOB_STARTED) << j.printer;
    EXPECT_EQ(coretest::Packed(loop.job.dwDataSize), 0u) << "the text comes from GUISTARTJOBPJL";
    const auto [answer, text] = StartJobPjl(r, "Report");
    EXPECT_EQ(answer, 1) << j.printer;
    EXPECT_EQ(text, j.header) << j.printer;
    loop.Pages(2);
    // Models whose text comes from GUISTARTJOBPJL add no data of their own to a page.
    for (const jobtest::Side& s : loop.sides) EXPECT_EQ(s.dataSize, 0u);
    ASSERT_EQ(loop.EndDoc(), JOB_DONE) << j.printer;
    EXPECT_EQ(prnjob::Text(loop.endData), j.end) << j.printer;
    EXPECT_FALSE(StateAttached(r));
  }
}

TEST_F(PrinterJobTest, TheImageModelGetsOutputModuleDataAtStartEverySheetAndEnd) {
  QLDEVMODE r = Defaults(prnjob::kImagePrinter);
  DriverLoop loop(&r);
  // A job data buffer too small at first: asked again with 918 bytes.
  ASSERT_EQ(loop.StartDoc("Report", 100), JOB_STARTED);
  // The first call meets the 100-byte buffer and is told to grow, and the second succeeds with
  // room for 918 bytes. Exactly two calls show that the size reported by the first one was enough.
  EXPECT_EQ(loop.startCalls, 2);
  ASSERT_EQ(loop.header.size(), 918u);
  EXPECT_STREQ(reinterpret_cast<const char*>(loop.header.data()), "VERANTO C8800");
  SHORT count;
  // The record count is kept in the first two bytes of cReserved and is copied out with memcpy,
  // which needs no particular alignment.
  std::memcpy(&count, loop.job.cReserved, sizeof count);
  EXPECT_EQ(count, 1);
  // The page buffer starts at 64 bytes, less than the 918 needed, so the growing path is exercised
  // for pages as well. The sizes checked below must come out as if it had been large enough from
  // the start.
  loop.ShrinkPageBuffer(64);
  loop.Pages(3);
  ASSERT_EQ(loop.sides.size(), 3u);
  for (const jobtest::Side& s : loop.sides) EXPECT_EQ(s.dataSize, 918u);
  EXPECT_EQ(loop.lastSheetData, loop.header);
  // The end buffer starts at 10 bytes, which forces one retry at the job end too, hence the two
  // end calls expected next.
  ASSERT_EQ(loop.EndDoc(10), JOB_DONE);
  EXPECT_EQ(loop.endCalls, 2);
  EXPECT_EQ(loop.endData, loop.header);
  EXPECT_FALSE(StateAttached(r));
}

TEST_F(PrinterJobTest, TooFewWatermarkRecordsAskForMoreAndNothingStaysAttached) {
  QLDEVMODE r = Defaults(prnjob::kImagePrinter);
  // There is room for one watermark record, but job is zeroed and so announces a count of 0. That
  // count, and not the real size of the buffer, is what makes the first start ask for more.
  jobtest::SlotBuffer data(4096), wm(sizeof(WMINFO));
  JOBINFO job{};
  job.sSize = sizeof job;
  job.lpWM = wm.slot;
  job.dwDataSize = 4096;
  EXPECT_EQ(GUISTARTJOB(&r.gui, &r.dm, "R", nullptr, data.bytes.data(), nullptr, &job), JOB_GROW_BUFFER);
  SHORT count;
  std::memcpy(&count, job.cReserved, sizeof count);
  EXPECT_EQ(count, 1);
  EXPECT_FALSE(StateAttached(r));
  // The same job is passed again: the first call wrote the needed count, 1, into cReserved, so
  // this call finds its room announced. A caller that cleared the structure in between would be
  // asked to grow again.
  EXPECT_EQ(GUISTARTJOB(&r.gui, &r.dm, "R", nullptr, data.bytes.data(), nullptr, &job), JOB_STARTED);
  EXPECT_TRUE(StateAttached(r));
  ENDINFO end{};
  end.dwDataSize = 4096;
  EXPECT_EQ(GUIENDJOB(&r.gui, &r.dm, data.bytes.data(), &end), JOB_DONE);
  EXPECT_FALSE(StateAttached(r));
}

TEST_F(PrinterJobTest, FailuresLeaveNoPrintStateAttached) {
  {
    // The model file is gone.
    QLDEVMODE r = Defaults(prnjob::kPcl6Printer);
    // The name is replaced after the defaults were read, so that the failure happens in the job
    // start and not while the record is built.
    std::strcpy(r.gui.gui_info.tcXPIName, "C:\\WINDOWS\\SYSTEM\\GONE.XPI");
    DriverLoop loop(&r);
    EXPECT_EQ(loop.StartDoc("R"), JOB_FAILED);
    EXPECT_FALSE(StateAttached(r));
  }
  {
    // A job text longer than 8192 bytes: refused whole, not cut.
    std::string rows, strings;
    // Each round defines one option name and one value of at least 140 characters each. Thirty
    // rounds give 30 * 280 = 8400 characters before any PJL keyword is counted, which already
    // exceeds 8192. Names take the even ids from 900 to 958 and values the odd ids from 901 to
    // 959.
    for (int i = 0; i < 30; ++i) {
      const int id = 900 + 2 * i;
      rows += "pjl-option name=701 pjl=" + std::to_string(id) + " option=0\npjl-value name=702 pjl=" +
              std::to_string(id + 1) + "\npjl-string " + std::to_string(id) + " \"" + std::string(140, 'N') +
              std::to_string(i) + "\"\npjl-string " + std::to_string(id + 1) + " \"" + std::string(140, 'V') + "\"\n";
    }
    InstallVariant("verantoc7300.xpt", rows);
    QLDEVMODE r = Defaults(prnjob::kVariantPrinter);
    DriverLoop loop(&r);
    // The start itself succeeds, since the job text is not built until GUISTARTJOBPJL is called.
    // That later call must then detach the state, because it is the one that fails.
    ASSERT_EQ(loop.StartDoc("R"), JOB_STARTED);
    const auto [answer, text] = StartJobPjl(r, "R");
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(text, "");
    EXPECT_FALSE(StateAttached(r));
    // Asking again after the failure finds no print state attached and is refused as well, instead
    // of working on a state that is gone.
    EXPECT_EQ(GUISTARTJOBPJL(&r.gui, &r.dm, "R", std::vector<char>(PJL_START_CAPACITY).data()), 0);
  }
}

TEST_F(PrinterJobTest, OverlayCapture) {
  mfp::MakeDirs(root_ + "/c/OVERLAYS");
  QLDEVMODE r = Defaults(prnjob::kPcl6Printer);
  // Mode 1 together with a MAKEOVL request is the capture case; the modes that print existing
  // overlays are covered by the next tests.
  r.gui.sOverlay = 1;
  std::strcpy(r.gui.gui_info.tcOverlayDir, "C:\\OVERLAYS");
  // The paper is fixed because it becomes part of the overlay's description: DMPAPER_A4 is the 9
  // after the model file in the cUserName checked below.
  r.dm.dmPaperSize = DMPAPER_A4;
  {
    // Refused: the message dialog tells it (message 1097: its caption and
    // lines, the close button alone).
    std::string error;
    const auto told = mfp::UiScript::Parse(
        "dialog \"Overlays cannot be made for this printer.\"\nexpect-text 1921 \"An overlay cannot be made now.\"\n"
        "expect-text 1923 \"printed to this printer alone.\"\nexpect-hidden 1916\nexpect-hidden 1702\n"
        "expect-text 1732 \"Close\"\nclick 1732\n",
        &error);
    ASSERT_NE(told, nullptr) << error;
    // F1 there asks the printer's help file, as on its sheet.
    helptest::HelpAsking user(told.get(), "Overlays cannot be made for this printer.", 1732);
    const std::string helpLog = root_ + "/run/winhelp.log";
    // The log is removed first so that the topic found later must come from this dialog and not
    // from an earlier help call.
    unlink(helpLog.c_str());
    mfp::SetDialogDriver(&user);
    MAKEOVL request{};
    // This flag in the request is what makes the start refuse the capture. The user is told by the
    // message, StartDoc answers -1, and bMakeOverlay stays 0 with no state attached.
    request.bPSNoOverlay = 1;
    DriverLoop loop(&r);
    EXPECT_EQ(loop.StartDoc("R", 8192, &request), -1);
    // The driver is registered as a bare pointer to a local object, so it has to be unregistered
    // before this block ends.
    mfp::SetDialogDriver(nullptr);
    EXPECT_EQ(told->Error(), "");
    EXPECT_TRUE(told->Finished());
    NLS_CHOICE choice{};
    // The module is loaded just to learn which help file belongs to the printer. It can be freed
    // at once because the name is read from the local choice structure.
    if (HINSTANCE nls = LoadNLS(prnjob::kPcl6Printer, &choice)) FreeLibrary(nls);
    const std::string asked = coretest::ReadFileText(helpLog);
    EXPECT_TRUE(helptest::AskedForTopic(asked, choice.tcHelpFile, 1732)) << asked;
    EXPECT_EQ(coretest::Packed(request.bMakeOverlay), 0);
    EXPECT_FALSE(StateAttached(r));
  }
  // The creation dialog names the new overlay.
  std::string error;
  // The script types the overlay's name and confirms. The name ends up as the last field of the
  // description, while the file gets a generated name.
  const auto script = mfp::UiScript::Parse("dialog 1072\ntype 1532 \"Form\"\nclick 1743\n", &error);
  ASSERT_NE(script, nullptr) << error;
  mfp::SetDialogDriver(script.get());
  MAKEOVL request{};
  DriverLoop loop(&r);
  ASSERT_EQ(loop.StartDoc("R", 8192, &request), JOB_STARTED);
  mfp::SetDialogDriver(nullptr);
  EXPECT_EQ(script->Error(), "");
  EXPECT_EQ(coretest::Packed(request.bMakeOverlay), 1);
  const std::string path = request.cFileName;
  // The folder with its last backslash takes 12 characters, the generated name 8 and the extension
  // 4, so the path has 24. The digits in the literal merely stand in for the generated name's
  // length.
  ASSERT_EQ(path.size(), std::string("C:\\OVERLAYS\\12345678.OVL").size()) << path;
  EXPECT_EQ(path.rfind("C:\\OVERLAYS\\", 0), 0u) << path;
  // The search starts behind the folder, at index 12, and the first character that is no
  // upper-case hex digit must be the dot at 24 - 4 = 20.
  EXPECT_EQ(path.find_first_not_of("0123456789ABCDEF", 12), path.size() - 4) << path;
  EXPECT_STREQ(request.cUserName, ",VERANTOC7300.XPI,9,1,600,2,Form");
  EXPECT_TRUE(StateAttached(r));
  EXPECT_EQ(loop.EndDoc(), JOB_DONE);

  // Settings without a folder capture into the default one.
  r.gui.gui_info.tcOverlayDir[0] = '\0';
  // The same record is used for a second capture after the first job has ended, now with an empty
  // folder. The new file must go to the system directory.
  const auto again = mfp::UiScript::Parse("dialog 1072\ntype 1532 \"Form\"\nclick 1743\n", &error);
  mfp::SetDialogDriver(again.get());
  MAKEOVL second{};
  DriverLoop next(&r);
  ASSERT_EQ(next.StartDoc("R", 8192, &second), JOB_STARTED);
  mfp::SetDialogDriver(nullptr);
  EXPECT_EQ(std::string(second.cFileName).rfind("C:\\WINDOWS\\SYSTEM\\", 0), 0u) << second.cFileName;
  EXPECT_EQ(next.EndDoc(), JOB_DONE);
}

// An overlay file of the PCL6 sample model as the driver writes one: the
// stream header, then the description line (`model` the model file that
// made it).
void WritePcl6Overlay(const std::string& path, const std::string& model = "VERANTOC7300.XPI") {
  // The text after the header has the same form as the cUserName of a capture: comma, model file,
  // numbers, name. The zero that ends it is added as a one-character string, because a zero inside
  // a literal would cut the text there and lose the drawing bytes.
  const std::string bytes = ") HP-PCL XL;1;1;Comment ," + model + ",9,1,600,2,Form" + std::string(1, '\0') + "drawing";
  coretest::WriteFileBytes(path, bytes.data(), bytes.size());
}

TEST_F(PrinterJobTest, OverlayModes) {
  mfp::MakeDirs(root_ + "/c/OVERLAYS");
  // Both files have to exist and name the job's own model, otherwise the job start would leave
  // them out and the ids expected below would be 0.
  for (const char* name : {"FRONT.OVL", "BACK.OVL"}) WritePcl6Overlay(root_ + "/c/OVERLAYS/" + name);
  struct Case {
    // The expected overlay record for each mode. In mode 6, for example, the first file is an
    // underlay (id 1, underlay 1) and the second file is added with id 2; mode 9 uses neither,
    // although both names are set in the record.
    SHORT mode, id, underlay, id2, flag;
  } cases[] = {
      {2, 1, 0, 0, 0}, {3, 1, 0, 0, 0}, {4, 1, 1, 0, 0}, {5, 1, 0, 2, 0},
      {6, 1, 1, 2, 0}, {7, 1, 0, 0, 1}, {8, 1, 1, 0, 1}, {9, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    QLDEVMODE r = Defaults(prnjob::kPcl6Printer);
    r.gui.sOverlay = c.mode;
    std::strcpy(r.gui.gui_info.tcOverlayDir, "C:\\OVERLAYS");
    std::strcpy(r.gui.wcOverlayFile, "FRONT.OVL");
    std::strcpy(r.gui.wcOverlayFile2, "BACK.OVL");
    DriverLoop loop(&r);
    ASSERT_EQ(loop.StartDoc("R"), JOB_STARTED) << c.mode;
    const INCOVL* io = loop.overlay();
    SHORT flag;
    // The flag that sets modes 7 and 8 apart from 2 and 4 is read as two raw bytes at offset 524
    // of the record, so a change of the INCOVL layout breaks this check.
    std::memcpy(&flag, reinterpret_cast<const BYTE*>(io) + 524, sizeof flag);
    EXPECT_EQ(coretest::Packed(io->sId), c.id) << c.mode;
    EXPECT_EQ(coretest::Packed(io->bUnderlay), c.underlay) << c.mode;
    EXPECT_EQ(coretest::Packed(io->sId2), c.id2) << c.mode;
    EXPECT_EQ(flag, c.flag) << c.mode;
    // A file name is compared just where its id is set; a zero id means that there is no such
    // overlay.
    if (c.id) EXPECT_STREQ(io->cFileName, "C:\\OVERLAYS\\FRONT.OVL") << c.mode;
    if (c.id2) EXPECT_STREQ(io->cFileName2, "C:\\OVERLAYS\\BACK.OVL") << c.mode;
    EXPECT_EQ(loop.EndDoc(), JOB_DONE);
  }
}

// Overlays of the settings that are no overlays of the job's model (gone,
// foreign, or not an overlay at all) are left out with a trace; the job
// starts without them, and a usable second overlay of two becomes the only
// one.
TEST_F(PrinterJobTest, OverlaysThatAreNotTheModelsAreLeftOut) {
  mfp::MakeDirs(root_ + "/c/OVERLAYS");
  WritePcl6Overlay(root_ + "/c/OVERLAYS/GOOD.OVL");
  // This file is a well-formed overlay that differs from the good one in its model name alone,
  // while TEXT.OVL below lacks the stream header altogether. GONE.OVL is not created.
  WritePcl6Overlay(root_ + "/c/OVERLAYS/FOREIGN.OVL", "VERANTOP6500.XPI");
  coretest::WriteFileBytes(root_ + "/c/OVERLAYS/TEXT.OVL", "Dear Sir,\n", 10);
  // The ids count the overlays the job really gets, not their places in the settings. In the mode
  // 5 row the first file is foreign, so GOOD.OVL moves up from second place and is reported with
  // id 1, and the second id becomes 0.
  const struct {
    SHORT mode;
    const char *first, *second;
    SHORT id, id2;
    const char* path;   // of the first overlay the job gets
    const char* trace;  // of the overlay left out
  } cases[] = {
      {2, "GONE.OVL", "", 0, 0, "", "C:\\OVERLAYS\\GONE.OVL not found"},
      {2, "FOREIGN.OVL", "", 0, 0, "", "C:\\OVERLAYS\\FOREIGN.OVL is not an overlay of VERANTOC7300.XPI"},
      {4, "TEXT.OVL", "", 0, 0, "", "C:\\OVERLAYS\\TEXT.OVL is not an overlay of VERANTOC7300.XPI"},
      {5, "FOREIGN.OVL", "GOOD.OVL", 1, 0, "C:\\OVERLAYS\\GOOD.OVL", "FOREIGN.OVL is not an overlay"},
      {6, "GOOD.OVL", "TEXT.OVL", 1, 0, "C:\\OVERLAYS\\GOOD.OVL", "TEXT.OVL is not an overlay"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first + std::string(" ") + c.second);
    QLDEVMODE r = Defaults(prnjob::kPcl6Printer);
    r.gui.sOverlay = c.mode;
    std::strcpy(r.gui.gui_info.tcOverlayDir, "C:\\OVERLAYS");
    std::strcpy(r.gui.wcOverlayFile, c.first);
    std::strcpy(r.gui.wcOverlayFile2, c.second);
    DriverLoop loop(&r);
    // A rejected overlay is no reason to refuse the job, so the start must succeed in each row,
    // even where no overlay remains.
    ASSERT_EQ(loop.StartDoc("R"), JOB_STARTED);
    const INCOVL* io = loop.overlay();
    EXPECT_EQ(coretest::Packed(io->sId), c.id);
    EXPECT_EQ(coretest::Packed(io->sId2), c.id2);
    if (c.id) EXPECT_STREQ(io->cFileName, c.path);
    EXPECT_TRUE(Traced(c.trace)) << Trace();
    EXPECT_EQ(loop.EndDoc(), JOB_DONE);
  }
}

TEST_F(PrinterJobTest, PictureWatermarkStylesGetTheirRecordsAndPages) {
  // The list: a text entry, then two rendered pictures.
  std::vector<watermark> list(3);
  // The styles refer to a list entry by its monochrome file name. The first style spells this name
  // in lower case, so the match must ignore case.
  std::strcpy(list[1].tcMonoName, "C:\\WM\\00000001.WM");
  std::strcpy(list[1].tcColorName, "C:\\WM\\00000001.CWM");
  list[1].lWidth = 300;
  list[1].lHeight = 200;
  list[1].sWMResolution = 600;
  list[1].sPlacement = 3;
  list[1].ptlWMPosition = {2540, -5080};  // an inch in, two down
  std::strcpy(list[2].tcMonoName, "C:\\WM\\00000002.WM");
  std::strcpy(list[2].tcColorName, std::string("C:\\WM\\" + std::string(70, 'c')).c_str());  // too long for a record
  ASSERT_EQ(SetWatermarks(prnjob::kImagePrinter, list.data(), 3), DWORD(ERROR_SUCCESS));
  QLDEVMODE r = Defaults(prnjob::kImagePrinter);
  // The first over the page, the others under it.
  stylestest::PictureStyles(r, {{"c:\\wm\\00000001.wm", 1, 40, {2, 3}},
                                {"C:\\WM\\MISSING.WM", 0, 41, {2}},
                                {"C:\\WM\\00000002.WM", 0, 42, {3}}});
  // In monochrome the records take the entries' tcMonoName files; the same styles are started
  // again in colour at the end of the test.
  r.dm.dmColor = DMCOLOR_MONOCHROME;

  jobtest::SlotBuffer data(4096), wm(2 * sizeof(WMINFO));
  JOBINFO job{};
  job.sSize = sizeof job;
  job.lpWM = wm.slot;
  job.dwDataSize = 4096;
  // The announced count must agree with the two records the buffer holds, since it is what tells
  // the job start how many it may write.
  SHORT count = 2;
  std::memcpy(job.cReserved, &count, sizeof count);
  // Two styles find their watermark: three records are needed.
  ASSERT_EQ(GUISTARTJOB(&r.gui, &r.dm, "R", nullptr, data.bytes.data(), nullptr, &job), JOB_GROW_BUFFER);
  std::memcpy(&count, job.cReserved, sizeof count);
  // One record belongs to the settings' own watermark and one to each style whose file is in the
  // list. MISSING.WM matches no entry and takes none, so 1 + 2 = 3.
  EXPECT_EQ(count, 3);
  EXPECT_FALSE(StateAttached(r));
  // The job structure is not touched here: lpWM still holds the same slot, and cReserved already
  // holds the 3 that the refused call wrote.
  wm.Resize(3 * sizeof(WMINFO));
  ASSERT_EQ(GUISTARTJOB(&r.gui, &r.dm, "R", nullptr, data.bytes.data(), nullptr, &job), JOB_STARTED);
  std::memcpy(&count, job.cReserved, sizeof count);
  EXPECT_EQ(count, 3);
  // Record 0 is the settings' own watermark, so the records of the picture styles begin at index
  // 1.
  const WMINFO& first = wm.As<WMINFO>()[1];
  EXPECT_EQ(coretest::Packed(first.sWMType), WMINFO_TYPE_FILE | WMINFO_TYPE_OVER_PAGE);  // bOver
  EXPECT_STREQ(first.cWMString, "C:\\WM\\00000001.WM");
  EXPECT_EQ(coretest::Packed(first.usWMWidth), 300);
  EXPECT_EQ(coretest::Packed(first.usWMHeight), 200);
  EXPECT_EQ(coretest::Packed(first.usWMResolution), 600);
  // In dots, counted downwards, as the settings' own watermark.
  const LONG dpi = LONG(r.gui.ulResolution);
  EXPECT_EQ(coretest::Packed(first.ptWMPosition.x), dpi);
  // The stored y counts upwards and the record downwards, hence the sign change. Half the divisor,
  // 1270, is added before the division, which truncates towards zero: at 600 dpi, (-3048000 +
  // 1270) / 2540 gives -1199, and the record holds 1199.
  EXPECT_EQ(coretest::Packed(first.ptWMPosition.y), -((-5080 * dpi + 1270) / 2540));
  // Byte 0 of the reserved area carries the entry's placement, 3, and byte 2 the style's alpha
  // value, 40.
  EXPECT_EQ(first.cReserved[0], 3);
  EXPECT_EQ(first.cReserved[2], 40);
  // Records are packed without gaps: the third style follows the first directly because the second
  // found no watermark. Its value 42 below confirms which style it came from.
  const WMINFO& second = wm.As<WMINFO>()[2];
  EXPECT_EQ(coretest::Packed(second.sWMType), WMINFO_TYPE_FILE);
  EXPECT_STREQ(second.cWMString, "C:\\WM\\00000002.WM");
  EXPECT_EQ(second.cReserved[2], 42);

  // Pages 2 and 3 carry the first picture, page 3 the third style's too.
  std::vector<std::vector<SHORT>> lists;
  jobtest::SlotBuffer page(4096);
  for (int p = 1; p <= 4; ++p) {
    SHORT refs[5] = {};
    // The page call receives the address of its reference list as a slot number in the first four
    // bytes of cReserved, and returns the number of entries in the two bytes after it.
    const DWORD refSlot = mfp::RegisterSlot(refs);
    PGINFO pg{};
    pg.sSize = sizeof pg;
    pg.sBin = r.dm.dmDefaultSource;
    pg.sPaper = r.dm.dmPaperSize;
    pg.sPPS = 1;
    pg.lpPageFeatures = page.slot;
    pg.dwDataSize = 4096;
    std::memcpy(pg.cReserved, &refSlot, sizeof refSlot);
    ASSERT_EQ(GUISTARTPAGE(&r.gui, &r.dm, &pg), JOB_DONE);
    SHORT n;
    std::memcpy(&n, pg.cReserved + 4, sizeof n);
    lists.emplace_back(refs, refs + n);
    // The slot points at refs, which goes out of scope with this turn of the loop, so it is
    // released here.
    mfp::ReleaseSlot(refSlot);
  }
  // The numbers are indices into the watermark records. Page 2 lists just record 1, although the
  // style with the missing file names that page too.
  EXPECT_EQ(lists, (std::vector<std::vector<SHORT>>{{}, {1}, {1, 2}, {}}));

  // In colour the second picture's colour file is too long: it is left out.
  ENDINFO end{};
  end.dwDataSize = 4096;
  // The first job has to end before the record is used for another start, as the state attached to
  // it belongs to that job.
  ASSERT_EQ(GUIENDJOB(&r.gui, &r.dm, data.bytes.data(), &end), JOB_DONE);
  r.dm.dmColor = DMCOLOR_COLOR;
  wm.Resize(3 * sizeof(WMINFO));
  // The records of the monochrome job are wiped so that a file name left over from it cannot
  // satisfy the check below.
  std::memset(wm.bytes.data(), 0, wm.bytes.size());
  ASSERT_EQ(GUISTARTJOB(&r.gui, &r.dm, "R", nullptr, data.bytes.data(), nullptr, &job), JOB_STARTED);
  std::memcpy(&count, job.cReserved, sizeof count);
  // The settings' own watermark and the first style remain. The trace calls the dropped one style
  // 2 because styles are counted from 0 and MISSING.WM is style 1.
  EXPECT_EQ(count, 2);
  EXPECT_STREQ(wm.As<WMINFO>()[1].cWMString, "C:\\WM\\00000001.CWM");
  EXPECT_TRUE(Traced("the file of picture style 2 does not fit the watermark record"));
  EXPECT_EQ(GUIENDJOB(&r.gui, &r.dm, data.bytes.data(), &end), JOB_DONE);
}

TEST_F(PrinterJobTest, PictureStylesFindTheirWatermarkByMonochromeFile) {
  // Entry 0 keeps an empty name on purpose: searching for an empty name must answer -1 and not
  // find this entry.
  std::vector<watermark> list(3);
  std::strcpy(list[1].tcMonoName, "C:\\WM\\A.WM");
  // The whole field is filled without a terminating zero, so the comparison has to stop at the
  // field's size instead of running on into the following members.
  std::memset(list[2].tcMonoName, 'A', sizeof list[2].tcMonoName);  // no end inside its field
  const struct {
    const char* name;
    int index;
  } cases[] = {{"C:\\WM\\A.WM", 1}, {"c:\\wm\\a.wm", 1}, {"C:\\WM\\B.WM", -1}, {"", -1}};
  for (const auto& c : cases) EXPECT_EQ(FindWatermarkByFile(c.name, list.data(), 3), c.index) << c.name;
  // A null list is answered with -1 even though the count claims three entries.
  EXPECT_EQ(FindWatermarkByFile("C:\\WM\\A.WM", nullptr, 3), -1);
}

// Exception data reach the job only whole, through the bounded coder: a
// picture style whose name does not end inside it, or a block of more pages
// than a job block holds, leaves the job without exception pages.
TEST_F(PrinterJobTest, ExceptionPagesAreTakenWholeOrNotAtAll) {
  std::vector<watermark> list(1);
  std::strcpy(list[0].tcMonoName, "C:\\WM\\A.WM");
  PRNINFO info{};
  info.sPDL = PDL_IMAGE;
  // Each case encodes a valid set, applies damage to the encoded bytes, and states whether the job
  // may take the result. The nine-page case needs no damage, as its page count alone exceeds what
  // a job block holds.
  struct Case {
    const char* what;
    std::function<void(BYTE*)> damage;
    size_t pages;
    int found;
  } cases[] = {
      {"whole", [](BYTE*) {}, 8, 1},
      {"name without its end", [](BYTE* area) { area[2 + 26 + 10 - 1] = 'X'; }, 8, 0},
      {"style past the area", [](BYTE* area) { area[2] = 0xFF, area[3] = 0x01; }, 8, 0},
      {"nine pages", [](BYTE*) {}, 9, 0},
  };
  for (const Case& c : cases) {
    PrinterExceptions set;
    PrinterExceptionStyle media;
    media.bType = EXCEPTION_TYPE_MEDIA;
    media.sBin = 3;
    media.sMediaTypeIndex = 2;
    PrinterExceptionStyle picture;
    picture.bType = EXCEPTION_STYLE_WATERMARK_FILE;
    picture.bOver = 1;
    picture.bAlpha = 77;
    picture.name = "C:\\WM\\A.WM";
    set.styles = {picture, media};
    // A block names its style by index, so the order matters: block 0 uses the picture style and
    // block 1 the media style, for page 4. The pages of block 0 are added next, numbered from 1.
    set.blocks = {{0, {}}, {1, {4}}};
    for (size_t k = 0; k < c.pages; ++k) set.blocks[0].pages.push_back(WORD(k + 1));
    QLDEVMODE r = Defaults(prnjob::kImagePrinter);
    // Encoding must succeed even with nine pages, because the limit tested here is that of the
    // job's blocks and is enforced when the data are copied.
    ASSERT_TRUE(EncodePrinterExceptions(set, PDL_IMAGE, r.gui.gui_info.ExceptionData)) << c.what;
    c.damage(r.gui.gui_info.ExceptionData);
    r.gui.sExceptionInfoOffset = 1;
    PRINTJOB job;
    job.lpPrnInfo = &info;
    StylePicture pictures[JOB_EXCEPTION_STYLES];
    EXPECT_EQ(CopyExceptionPages(&r.gui, &job, list.data(), 1, pictures), c.found) << c.what;
    // A refusal must leave nothing half copied: no exception pointer, a zero style type, and -1
    // for the picture's watermark. Stopping after the first style would break this.
    if (c.found == 0) {
      EXPECT_EQ(job.lpExceptionInfo, nullptr) << c.what;
      EXPECT_EQ(job.ExceptionStyles[0].bType, 0) << c.what;
      EXPECT_EQ(pictures[0].watermark, -1) << c.what;
      continue;
    }
    // This is the index of the matching entry in the watermark list, so 0 is a hit and -1 means
    // none.
    EXPECT_EQ(pictures[0].watermark, 0);
    EXPECT_EQ(pictures[0].bOver, 1);
    EXPECT_EQ(pictures[0].bAlpha, 77);
    EXPECT_EQ(job.ExceptionStyles[1].bType, EXCEPTION_TYPE_MEDIA);
    EXPECT_EQ(job.ExceptionStyles[1].sBin, 3);
    EXPECT_EQ(job.ExceptionStyles[1].sMediaTypeIndex, 2);
    EXPECT_EQ(job.ExceptionBlocks[0].bPageCount, 8);
    EXPECT_EQ(job.ExceptionBlocks[0].wPages[7], 8);
    EXPECT_EQ(job.ExceptionBlocks[1].bPageCount, 1);
    EXPECT_EQ(job.ExceptionBlocks[1].wPages[0], 4);
  }
}

TEST_F(PrinterJobTest, BackCoverPaperFollowsTheScaling) {
  // A paper other than -1 is used as it stands. With -1 the scaling decides: scales 1, 4, 33 and
  // 68 give the target paper 9, scales 2 and 66 give it negated as -9, and scale 0 ignores the
  // target and gives 1.
  struct Case {
    SHORT paper, scale, target;
    SHORT expected;
  } cases[] = {
      {11, 0, 9, 11}, {-1, 1, 9, 9}, {-1, 33, 9, 9}, {-1, 68, 9, 9}, {-1, 4, 9, 9},
      {-1, 2, 9, -9}, {-1, 66, 9, -9}, {-1, 0, 9, 1},
  };
  for (const Case& c : cases) {
    QLDEVMODE r = Defaults(prnjob::kPcl6Printer);
    r.gui.sBackCover = 1;
    r.gui.sBackBin = 2;
    r.gui.sBackPaperSize = c.paper;
    r.gui.sScale = c.scale;
    r.gui.sScaleTarget = c.target;
    r.gui.sBackMediaIndex = 2;
    DriverLoop loop(&r);
    ASSERT_EQ(loop.StartDoc("R"), JOB_STARTED);
    // The back cover is reported in the job end's own record, so it is checked after EndDoc; no
    // page needs to be played for it.
    ASSERT_EQ(loop.EndDoc(), JOB_DONE);
    EXPECT_EQ(coretest::Packed(loop.end.bBackCover), 1);
    EXPECT_EQ(coretest::Packed(loop.end.sBin), 2);
    EXPECT_EQ(coretest::Packed(loop.end.sPaper), c.expected) << c.paper << " " << c.scale;
    EXPECT_STREQ(loop.end.cMediaType, "THICK");
  }
}

}  // namespace
