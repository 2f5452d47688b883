// The job start and end on the PJL road: the header text with its splice
// and the answer-2 protocol, the overlay request, the watermark, colour
// commands, the insert list, the overlay-capture job and the back cover.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

#include "job_driver_loop.h"
#include "job_test_support.h"
#include "ui16/job.h"
#include "ui16/pjl_text.h"

namespace {

using jobtest::DriverLoop;
using jobtest::JobRoot;
using jobtest::SlotBuffer;

// Runs whole jobs through DriverLoop on a colour record and checks what the job start and end hand
// back to the driver. Each test shapes record_, starts a document, reads the header, overlay,
// watermark, colour or insert results while the job is active, and then ends it. Results of the
// end call, such as the back cover, are read from the loop's end block afterwards. The
// table-driven tests rebuild record_ for each case, because settings would otherwise carry over
// into the next job.
class PjlJobTest : public JobRoot {
 protected:
  void SetUp() override {
    JobRoot::SetUp();
    record_ = ColourRecord();
    // The overlay test writes its files here, and the requests are looked up in this folder.
    mfp::MakeDirs(system_ + "/Overlays");
  }
  std::string HeaderText(const DriverLoop& loop) {
    EXPECT_FALSE(loop.header.empty());
    EXPECT_EQ(loop.header.back(), 0);  // the length counts the terminating zero
    return std::string(reinterpret_cast<const char*>(loop.header.data()));
  }
  QLDEVMODE record_;
};

TEST_F(PjlJobTest, TheHeaderIsTheStartTextAndTheEndTextFollows) {
  DriverLoop loop(&record_);
  ASSERT_EQ(loop.StartDoc("Report"), JOB_STARTED);
  const std::string text = HeaderText(loop);
  // Searching backwards from position 0 can match at the very start only, so this is a prefix
  // test.
  EXPECT_EQ(text.rfind("@PJL JOB NAME=\"Report\"\r\n@PJL SET RENDERMODE=COLOR\r\n", 0), 0u) << text;
  EXPECT_EQ(jobtest::Packed(loop.job.dwDataSize), text.size() + 1);
  ASSERT_EQ(loop.EndDoc(), JOB_DONE);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(loop.endData.data())), "@PJL EOJ\r\n");
  // "@PJL EOJ" is 8 characters, the line end 2 and the terminating zero 1, which makes 11.
  EXPECT_EQ(jobtest::Packed(loop.end.dwDataSize), 11u);
  // The end call must empty the slot in the record, since that is what ties the job state to these
  // settings.
  EXPECT_EQ(jobtest::Packed(GuiInfo(&record_)->State.lpPrint), 0u);
}

TEST_F(PjlJobTest, TheSpliceWaitsForABufferThatHoldsTheText) {
  // A model whose option line names a PJL file of the driver's folder.
  InstallModel("SPLICE.XPI",
               jobtest::CompileModel(jobtest::ModelWith(
                   "verantoc5200.xpt", "pjl-option name=701 pjl=40 option=0\npjl-value name=702 pjl=41\n"
                                       "pjl-string 40 \"QLPJLFILE\"\n"
                                       "pjl-string 41 \"C:\\\\WINDOWS\\\\SYSTEM\\\\START.PJL\"")));
  std::strcpy(record_.gui.gui_info.tcXPIName, "C:\\WINDOWS\\SYSTEM\\SPLICE.XPI");
  // Longer than the 64 bytes offered first, so the text cannot fit at the first call.
  const std::string spliced(300, 'S');
  coretest::WriteFileBytes(system_ + "/START.PJL", spliced.data(), spliced.size());

  DriverLoop loop(&record_);
  ASSERT_EQ(loop.StartDoc("Report", 64), JOB_STARTED);
  // The first call answers that the buffer is too small and the second one, with the grown buffer,
  // starts the job.
  EXPECT_EQ(loop.startCalls, 2);
  const std::string text = HeaderText(loop);
  EXPECT_EQ(text.substr(text.size() - spliced.size()), spliced);
  // The model's placeholder must be replaced by the file's contents, not sent along with them.
  EXPECT_EQ(text.find("QLPJLFILE"), std::string::npos);
  EXPECT_FALSE(Exists("c/WINDOWS/SYSTEM/START.PJL"));  // deleted once placed, not before
  EXPECT_TRUE(Traced("   Adding PJL from 'C:\\WINDOWS\\SYSTEM\\START.PJL'.  size=300\n"));
  loop.EndDoc();

  // A driver that does not grow its buffer gets the size again and no job.
  coretest::WriteFileBytes(system_ + "/START.PJL", spliced.data(), spliced.size());
  JOBINFO job{};
  job.dwDataSize = 10;
  char small[10];
  // Calls the entry point directly because DriverLoop would grow the buffer and call again.
  EXPECT_EQ(GUISTARTJOB(&record_.gui, &record_.dm, "Report", nullptr, small, nullptr, &job), JOB_GROW_BUFFER);
  // The size asked for covers the spliced text and the terminating zero, the same as the finished
  // header above.
  EXPECT_EQ(jobtest::Packed(job.dwDataSize), text.size() + 1);
  // A refused start leaves no job state, and the file below stays for a later attempt that can
  // hold it.
  EXPECT_EQ(jobtest::Packed(GuiInfo(&record_)->State.lpPrint), 0u);
  EXPECT_TRUE(Exists("c/WINDOWS/SYSTEM/START.PJL"));
}

TEST_F(PjlJobTest, OverlayRequests) {
  // The kinds 2 and 4 ask for one overlay, over or under the page, and 5 and 6 do the same with
  // two. Id 1 stands for the first file and id 2 for the second; an id of 0 means nothing was
  // requested. A missing second file costs only its own id, and the first request stands.
  struct Case {
    const char* name;
    SHORT overlay;
    const char* file;
    const char* file2;
    SHORT id, underlay, id2;
  };
  const std::vector<Case> cases = {
      {"over the page", 2, "FORM.OVL", "", 1, 0, 0},
      {"under the page", 4, "FORM.OVL", "", 1, 1, 0},
      {"two, over", 5, "FORM.OVL", "BACK.OVL", 1, 0, 2},
      {"two, under", 6, "FORM.OVL", "BACK.OVL", 1, 1, 2},
      {"second missing", 5, "FORM.OVL", "NONE.OVL", 1, 0, 0},
      {"first missing", 2, "NONE.OVL", "", 0, 0, 0},
      {"a path for a name", 2, "..\\A.OVL", "", 0, 0, 0},
      {"no overlay", 0, "FORM.OVL", "", 0, 0, 0},
  };
  coretest::WriteFileBytes(system_ + "/Overlays/FORM.OVL", "o", 1);
  coretest::WriteFileBytes(system_ + "/Overlays/BACK.OVL", "o", 1);
  // Lies one folder above Overlays, so "..\A.OVL" would lead to a real file. The refusal in that
  // case therefore comes from the path in the name, not from a missing file.
  coretest::WriteFileBytes(system_ + "/A.OVL", "o", 1);
  for (const Case& c : cases) {
    record_ = ColourRecord();
    record_.gui.sOverlay = c.overlay;
    std::strcpy(record_.gui.wcOverlayFile, c.file);
    std::strcpy(record_.gui.wcOverlayFile2, c.file2);
    DriverLoop loop(&record_);
    ASSERT_EQ(loop.StartDoc("Doc"), JOB_STARTED) << c.name;
    const INCOVL* io = loop.overlay();
    EXPECT_EQ(jobtest::Packed(io->sId), c.id) << c.name;
    EXPECT_EQ(jobtest::Packed(io->bUnderlay), c.underlay) << c.name;
    EXPECT_EQ(jobtest::Packed(io->sId2), c.id2) << c.name;
    // File names are compared where an id was given; without a request the fields are not checked.
    if (c.id) {
      EXPECT_STREQ(io->cFileName, (std::string("C:\\WINDOWS\\SYSTEM\\Overlays\\") + c.file).c_str()) << c.name;
    }
    if (c.id2) {
      EXPECT_STREQ(io->cFileName2, (std::string("C:\\WINDOWS\\SYSTEM\\Overlays\\") + c.file2).c_str()) << c.name;
    }
    loop.EndDoc();
  }
}

TEST_F(PjlJobTest, Watermarks) {
  // The path comes to 18 + 60 + 4 = 82 characters. The file is created below, so its length is
  // what rules it out, not its absence.
  const std::string longPath = "C:\\WINDOWS\\SYSTEM\\" + std::string(60, 'w') + ".BMP";
  coretest::WriteFileBytes(system_ + "/MARK.BMP", "bmp", 3);
  coretest::WriteFileBytes(system_ + "/" + std::string(60, 'w') + ".BMP", "bmp", 3);
  const BYTE picture[] = {'B', 'M', 1, 2, 3};
  DrvSetPrinterData(const_cast<LPSTR>(jobtest::kColourPrinter), const_cast<LPSTR>("Logo"), REG_BINARY,
                    const_cast<LPBYTE>(picture), sizeof picture);
  // This value does exist under that name, so the case with a folder in the value name tests the
  // name and not a failed lookup.
  DrvSetPrinterData(const_cast<LPSTR>(jobtest::kColourPrinter), const_cast<LPSTR>("..\\Logo"), REG_BINARY,
                    const_cast<LPBYTE>(picture), sizeof picture);
  struct Case {
    const char* name;
    std::function<void(DDIGUIINFO&)> set;
    SHORT type;
    std::string string;
  };
  const std::vector<Case> cases = {
      {"none", [](DDIGUIINFO&) {}, 0, ""},
      {"text",
       [](DDIGUIINFO& g) {
         // The bits above the low word must be dropped: 0x10001 is expected back as type 1. The
         // point size behaves likewise, from 0x10048 to 0x48.
         g.ulWMType = 0x10001;
         std::strcpy(g.wcWMString, "CONFIDENTIAL");
         std::strcpy(g.wcWMFace, "Arial");
         // Expected back as 0xEE, the low byte of the value.
         g.sWMCharSet = 0x1EE;
         g.ulWMPtSize = 0x10048;
         g.ulWMAngle = 450;
         g.ulWMColor = 0xFF;
         g.sWMBold = 1;
       },
       1, "CONFIDENTIAL"},
      {"file",
       [](DDIGUIINFO& g) {
         g.ulWMType = 0x20;
         std::strcpy(g.wcWMFileName, "C:\\WINDOWS\\SYSTEM\\MARK.BMP");
         // Again wider than the driver's field: 0x10100 comes back as 0x100.
         g.ulWMWidth = 0x10100;
         g.ulWMLength = 200;
         g.sWMResolution = 300;
       },
       0x20, "C:\\WINDOWS\\SYSTEM\\MARK.BMP"},
      {"missing file", [](DDIGUIINFO& g) { g.ulWMType = 0x20; std::strcpy(g.wcWMFileName, "C:\\NONE.BMP"); }, 0, ""},
      {"path longer than the driver takes",
       [&](DDIGUIINFO& g) { g.ulWMType = 0x20; std::strcpy(g.wcWMFileName, longPath.c_str()); }, 0, ""},
      {"picture in printer data",
       [](DDIGUIINFO& g) { g.ulWMType = 0x44; std::strcpy(g.wcWMValueName, "Logo"); }, 0x24,
       "C:\\WINDOWS\\SYSTEM\\Logo"},
      {"value name with a folder",
       [](DDIGUIINFO& g) { g.ulWMType = 0x40; std::strcpy(g.wcWMValueName, "..\\Logo"); }, 0, ""},
      {"missing value", [](DDIGUIINFO& g) { g.ulWMType = 0x40; std::strcpy(g.wcWMValueName, "None"); }, 0, ""},
  };
  for (const Case& c : cases) {
    record_ = ColourRecord();
    c.set(record_.gui);
    DriverLoop loop(&record_);
    ASSERT_EQ(loop.StartDoc("Doc"), JOB_STARTED) << c.name;
    const WMINFO* wm = loop.watermark();
    // A watermark that cannot be used gives type 0 and an empty string, while the job itself still
    // starts.
    EXPECT_EQ(jobtest::Packed(wm->sWMType), c.type) << c.name;
    EXPECT_EQ(jobtest::Packed(wm->cWMString), c.string) << c.name;
    if (c.type == 1) {
      EXPECT_STREQ(wm->cWMFace, "Arial");
      EXPECT_EQ(jobtest::Packed(wm->sWMCharSet), 0xEE);
      EXPECT_EQ(jobtest::Packed(wm->sWMSize), 0x48);
      EXPECT_EQ(jobtest::Packed(wm->sWMAngle), 450);
      EXPECT_EQ(jobtest::Packed(wm->ulWMColor), 0xFFu);
      EXPECT_EQ(jobtest::Packed(wm->bWMBold), 1);
    }
    if (std::string(c.name) == "file") {
      EXPECT_EQ(jobtest::Packed(wm->usWMWidth), 0x100);
      EXPECT_EQ(jobtest::Packed(wm->usWMHeight), 200);
      EXPECT_EQ(jobtest::Packed(wm->usWMResolution), 300);
    }
    // For a picture kept in printer data the type changes from 0x44 to 0x24: bit 0x40 gives way to
    // 0x20, the file kind, and bit 0x04 stays. The driver is then given the path of a copy written
    // for this job.
    if (std::string(c.name) == "picture in printer data") {
      // Has to be read before EndDoc, which removes the copy.
      EXPECT_EQ(coretest::ReadFileBytes(system_ + "/Logo"), std::vector<uint8_t>(picture, picture + 5));
      loop.EndDoc();
      EXPECT_FALSE(Exists("c/WINDOWS/SYSTEM/Logo"));  // the job's copy goes with the job
    } else {
      loop.EndDoc();
    }
  }
  // This is where "..\Logo" would have landed when taken from the SYSTEM folder.
  EXPECT_FALSE(Exists("c/WINDOWS/Logo"));
  // A file the settings name themselves is not the job's copy and must outlive it.
  EXPECT_TRUE(Exists("c/WINDOWS/SYSTEM/MARK.BMP"));

  // The job's copy of a picture is never written through a link in its place.
  coretest::WriteFileBytes(root_ + "/c/TEMP/KEEP", "keep", 4);
  ASSERT_EQ(symlink((root_ + "/c/TEMP/KEEP").c_str(), (system_ + "/Logo").c_str()), 0);
  record_ = ColourRecord();
  record_.gui.ulWMType = 0x40;
  std::strcpy(record_.gui.wcWMValueName, "Logo");
  DriverLoop loop(&record_);
  ASSERT_EQ(loop.StartDoc("Doc"), JOB_STARTED);
  // With the copy refused, the watermark is left out and the job goes on to a normal end.
  EXPECT_EQ(jobtest::Packed(loop.watermark()->sWMType), 0);
  EXPECT_EQ(loop.EndDoc(), JOB_DONE);
  EXPECT_EQ(coretest::ReadFileText(root_ + "/c/TEMP/KEEP"), "keep");
}

TEST_F(PjlJobTest, ColourCommandsFitTheDriversBuffer) {
  // The room is the buffer length the driver offers; length and copied are what it should find
  // afterwards. With the header at offset 25 and 5 bytes long, 30 bytes are needed, so room for 10
  // yields 0 and no commands. A claimed count of 40 is cut to the 16 entries kept. A monochrome
  // job leaves the driver's 256 in place, which tells it apart from a failed fit.
  struct Case {
    const char* name;
    SHORT room;
    SHORT dmColor;
    SHORT count;
    SHORT length, copied;
  };
  const std::vector<Case> cases = {
      {"colour job", 256, DMCOLOR_COLOR, 3, 30, 3},
      {"more commands than the record keeps", 256, DMCOLOR_COLOR, 40, 30, 16},
      {"buffer too small", 10, DMCOLOR_COLOR, 3, 0, 0},
      {"monochrome job: left as it was", 256, DMCOLOR_MONOCHROME, 3, 256, 0},
  };
  for (const Case& c : cases) {
    record_ = ColourRecord();
    record_.dm.dmColor = c.dmColor;
    record_.gui.sGenColorCmdCount = c.count;
    record_.gui.sTextHdrOffset = 25;
    record_.gui.sTextHdrLength = 5;
    for (int i = 0; i < QL_COLORCMD_COUNT; ++i) record_.gui.gui_info.ColorCommand[i].sColorCmdOffset = SHORT(i + 1);
    SlotBuffer commands(256);
    SlotBuffer info(sizeof(COLORINFO));
    // The buffer's address goes in through its slot value, so both SlotBuffers must outlive the
    // job.
    info.As<COLORINFO>()->lpColorCommands = commands.slot;
    info.As<COLORINFO>()->sColorLength = c.room;
    DriverLoop loop(&record_);
    ASSERT_EQ(loop.StartDoc("Doc", 8192, nullptr, info.slot), JOB_STARTED) << c.name;
    const COLORINFO* color = info.As<COLORINFO>();
    EXPECT_EQ(jobtest::Packed(color->sColorLength), c.length) << c.name;
    EXPECT_EQ(jobtest::Packed(color->sGenColorCmdCnt), c.copied) << c.name;
    if (c.copied) {
      // Two commands of 5 bytes each, the first two in the driver's buffer.
      EXPECT_EQ(std::memcmp(commands.bytes.data(), "\x1b*v1T\x1b*v2T", 10), 0) << c.name;
      EXPECT_EQ(jobtest::Packed(color->sTextHdrOffset), 25) << c.name;
      // Offsets were numbered from 1, so the last copied entry holds the count itself, and the
      // entry behind it must be zero.
      EXPECT_EQ(jobtest::Packed(color->ccGenColorCmds[c.copied - 1].sColorCmdOffset), c.copied) << c.name;
      EXPECT_EQ(jobtest::Packed(color->ccGenColorCmds[c.copied].sColorCmdOffset), 0) << c.name;
    }
    loop.EndDoc();
  }
}

TEST_F(PjlJobTest, AnOverlayCaptureJobTakesNoWatermarkOrColour) {
  record_.gui.ulWMType = 1;
  std::strcpy(record_.gui.wcWMString, "DRAFT");
  SlotBuffer info(sizeof(COLORINFO));
  SlotBuffer commands(256);
  info.As<COLORINFO>()->lpColorCommands = commands.slot;
  // A room of 256 would be enough for colour data, so finding 256 again shows the block was left
  // alone rather than found too small.
  info.As<COLORINFO>()->sColorLength = 256;
  MAKEOVL capture{};
  capture.bMakeOverlay = 1;
  DriverLoop loop(&record_);
  ASSERT_EQ(loop.StartDoc("Doc", 8192, &capture, info.slot), JOB_STARTED);
  EXPECT_EQ(jobtest::Packed(loop.watermark()->sWMType), 0);
  EXPECT_EQ(jobtest::Packed(info.As<COLORINFO>()->sColorLength), 256);
  EXPECT_EQ(loop.EndDoc(), JOB_DONE);
}

TEST_F(PjlJobTest, TheInsertListIsReadInsideTheGuiBlock) {
  // The sign of the offset says where the sheets go: 572 inserts before the listed pages and -572
  // after them, both reading the list at 572. Duplex kinds fall back to their simplex counterparts
  // unless the job prints duplex, as with duplex value 2 here. An empty or unreachable list turns
  // the kind into INSERT_NONE.
  struct Case {
    const char* name;
    SHORT kind, offset, duplex;
    std::vector<SHORT> list;
    SHORT jobKind, before;
    std::vector<SHORT> taken;
  };
  const std::vector<Case> cases = {
      {"before", INSERT_BLANK, 572, 1, {3, 7}, INSERT_BLANK, 1, {3, 7}},
      {"after", INSERT_BLANK, -572, 1, {3, 7}, INSERT_BLANK, 0, {3, 7}},
      {"duplex kind in a simplex job", INSERT_DUPLEX, 572, 1, {2}, INSERT_SIMPLEX, 1, {2}},
      {"duplex tab in a simplex job", INSERT_DUPLEX_TAB, 572, 0, {2}, INSERT_SIMPLEX_TAB, 1, {2}},
      {"duplex job keeps its kind", INSERT_DUPLEX, 572, 2, {2}, INSERT_DUPLEX, 1, {2}},
      {"empty list", INSERT_BLANK, 572, 1, {}, INSERT_NONE, 1, {}},
      {"nine at most", INSERT_BLANK, 572, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}, INSERT_BLANK, 1,
       {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"offset at the end of the block", INSERT_BLANK, 846, 1, {4}, INSERT_BLANK, 1, {4}},
      {"offset past the block", INSERT_BLANK, 848, 1, {4}, INSERT_NONE, 1, {}},
  };
  for (const Case& c : cases) {
    record_ = ColourRecord();
    record_.dm.dmDuplex = c.duplex;
    record_.gui.sInsertPages = c.kind;
    record_.gui.sInsertPageOffset = c.offset;
    BYTE* block = reinterpret_cast<BYTE*>(GuiInfo(&record_));
    const int at = c.offset < 0 ? -c.offset : c.offset;
    // Keeps the test's own writes inside the block: the entry at 846 fills the last two bytes up
    // to 848, and the case at 848 writes nothing.
    for (size_t i = 0; i < c.list.size() && at + 2 * i + 2 <= sizeof(GUI_INFO); ++i) {
      block[at + 2 * i] = BYTE(c.list[i]);
      block[at + 2 * i + 1] = BYTE(c.list[i] >> 8);
    }
    // Sits at 572 + 18 = 590, directly behind nine 2-byte entries. Being non-zero, it would be
    // taken as a tenth page if the reader relied on a zero to stop.
    if (c.list.size() == 9) block[at + 18] = 10;  // nothing behind the ninth entry is read
    DriverLoop loop(&record_);
    ASSERT_EQ(loop.StartDoc("Doc"), JOB_STARTED) << c.name;
    // The state belongs to the running job, so it is examined before EndDoc detaches it from the
    // record.
    const PRINTJOB* job = ActiveJobState(GuiInfo(&record_));
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->sInsertPages, c.jobKind) << c.name;
    EXPECT_EQ(job->bInsertBefore, c.before) << c.name;
    std::vector<SHORT> taken;
    // A zero entry ends the list, which is also why a page number of 0 cannot appear in it.
    for (int i = 0; InsertEntry(job, i) != 0; ++i) taken.push_back(InsertEntry(job, i));
    EXPECT_EQ(taken, c.taken) << c.name;
    loop.EndDoc();
  }
}

TEST_F(PjlJobTest, TheBackCover) {
  // A back paper of -1 means that the scale settings decide: kinds 1 and 4 give the target 11,
  // kind 2 gives -11, and kind 0 ignores the target and keeps the job's Letter. Media comes from a
  // name or an index; "labels" is answered as "LABELS", and index 99 gives an empty name.
  struct Case {
    const char* name;
    SHORT backCover, backPaper, scale, scaleTarget;
    const char* media;  // the back media field: a name, or an index in its first bytes
    SHORT index;
    SHORT bin, paper;
    std::string mediaName;
  };
  const std::vector<Case> cases = {
      {"no back cover", 0, 9, 0, 0, "", 0, DMBIN_AUTO_SELECT, DMPAPER_LETTER, ""},
      {"own paper", 1, 9, 0, 0, "", 3, 4, 9, "TRANSPARENCY"},
      {"scaled paper", 1, -1, 1, 11, "", 1, 4, 11, "PLAIN"},
      {"scale kind 4", 1, -1, 4, 11, "", 0, 4, 11, ""},
      {"scaled width", 1, -1, 2, 11, "", 0, 4, -11, ""},
      {"driver's paper", 1, -1, 0, 11, "", 0, 4, DMPAPER_LETTER, ""},
      {"media named, not indexed", 1, 9, 0, 0, "labels", 0, 4, 9, "LABELS"},
      {"media index outside the table", 1, 9, 0, 0, "", 99, 4, 9, ""},
  };
  for (const Case& c : cases) {
    record_ = ColourRecord();
    DDIGUIINFO& g = record_.gui;
    g.sBackCover = c.backCover;
    g.sBackPaperSize = c.backPaper;
    // Set in the first case too, where the automatic bin and Letter must still come back because
    // no back cover was asked for.
    g.sBackBin = 4;
    g.sScale = c.scale;
    g.sScaleTarget = c.scaleTarget;
    std::strcpy(g.cBackMedia, c.media);
    // Written after the name since both share the first bytes. An index of 0 is skipped, as
    // storing it would wipe the first two letters of "labels".
    if (c.index) g.sBackMediaIndex = c.index;
    DriverLoop loop(&record_);
    ASSERT_EQ(loop.StartDoc("Doc"), JOB_STARTED) << c.name;
    ASSERT_EQ(loop.EndDoc(), JOB_DONE) << c.name;
    // The back cover is answered by the end call, so these fields are read after EndDoc.
    EXPECT_EQ(jobtest::Packed(loop.end.bBackCover), c.backCover) << c.name;
    EXPECT_EQ(jobtest::Packed(loop.end.sBin), c.bin) << c.name;
    EXPECT_EQ(jobtest::Packed(loop.end.sPaper), c.paper) << c.name;
    EXPECT_EQ(jobtest::Packed(loop.end.cMediaType), c.mediaName) << c.name;
  }
}

}  // namespace
