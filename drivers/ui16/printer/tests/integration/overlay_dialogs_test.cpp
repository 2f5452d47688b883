// The overlay dialogs played by UI scripts on a printer of the image
// language: the folder's overlays listed and chosen (one, two, under the
// page), an overlay's properties, deleting (only at OK, and only names the
// system made), the folder changed, booklet printing hiding the second
// overlay, and the creation dialog at job start.
#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <string>

#include "dialog_session_support.h"
#include "printer_job_support.h"
#include "ui16/language_module.h"
#include "ui16/overlay_capture.h"
#include "ui16/overlay_dialogs.h"
#include "ui16/printer_folder.h"
#include "win/module.h"
#include "win/paths.h"
#include "win/uiscript.h"

namespace {

const char kModel[] = "VERANTOC8800.XPI";

// An overlay file of the image language as the driver writes it: a label
// record holding the description line, then the page.
std::vector<BYTE> ImageOverlay(const std::string& description, int paper = 9, int orientation = 1) {
  const std::string line =
      "," + std::string(kModel) + "," + std::to_string(paper) + "," + std::to_string(orientation) + ",600,2," + description;
  const uint32_t length = uint32_t(8 + line.size() + 1);
  std::vector<BYTE> bytes = {0x41, 0, 0, 0};
  for (int i = 0; i < 4; ++i) bytes.push_back(BYTE((length >> (8 * i)) & 0xFF));
  bytes.insert(bytes.end(), line.begin(), line.end());
  bytes.push_back(0);
  bytes.resize(bytes.size() + 400, 0x11);
  return bytes;
}

class OverlayDialogsTest : public prnjob::PrinterJobRoot {
 protected:
  void SetUp() override {
    PrinterJobRoot::SetUp();
    record_ = Defaults(prnjob::kImagePrinter);
    std::strcpy(record_.gui.gui_info.tcOverlayDir, "C:\\OVERLAYS");
    page_ = record_;
    applied_ = record_.gui.gui_info;
    mfp::MakeDirs(root_ + "/c/OVERLAYS");
    mfp::MakeDirs(root_ + "/c/OTHER");
    model_ = std::make_unique<dialogtest::SessionModel>(prnjob::kImagePrinter, prnjob::kImagePrinter);
    s_.hResource = model_->nls;
    ASSERT_NE(s_.hResource, nullptr);
    std::strcpy(s_.tcPrinterName, prnjob::kImagePrinter);
    GetPrinterFolder(prnjob::kImagePrinter, s_.tcPrinterFolder, sizeof s_.tcPrinterFolder);
    ASSERT_TRUE(mfp::MapPath(s_.tcPrinterFolder, printerFolder_));
    s_.lpWorking = &record_;
    s_.lpPage = &page_;
    s_.lpApplied = &applied_;
    s_.hXPI = model_->xpi;
    s_.lpPrnInfo = model_->info;
    ASSERT_NE(s_.lpPrnInfo, nullptr);
  }
  void TearDown() override {
    model_.reset();
    PrinterJobRoot::TearDown();
  }
  void Put(const std::string& folder, const std::string& name, const std::vector<BYTE>& bytes) {
    coretest::WriteFileBytes(root_ + "/c/" + folder + "/" + name, bytes.data(), bytes.size());
  }
  bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
  }
  // Runs the overlays dialog under `script`; answers its answer.
  INT_PTR Run(const std::string& script) {
    const INT_PTR rc = dialogtest::Played(script, [&] { return RunOverlaysDialog(nullptr, &s_); });
    EXPECT_EQ(s_.lpOverlayHead, nullptr);
    EXPECT_EQ(s_.lpDeletedOverlayHead, nullptr);
    return rc;
  }

  QLDEVMODE record_{}, page_{};
  GUI_INFO applied_{};
  OverlaySession s_;
  std::string printerFolder_;
  std::unique_ptr<dialogtest::SessionModel> model_;
};

TEST_F(OverlayDialogsTest, TwoOverlaysUnderThePageAreStoredInBothRecords) {
  Put("OVERLAYS", "0000000A.OVL", ImageOverlay("Letterhead"));
  Put("OVERLAYS", "0000000B.OVL", ImageOverlay("Invoice form"));
  Put("OVERLAYS", "TOOLONGNAME1.OVL", ImageOverlay("Not listed"));
  const INT_PTR rc = Run(
      "dialog 1070\n"
      "expect-count 1343 4\n"
      "expect-count 1407 2\n"
      "expect-disabled 1409\n"
      "select 1343 \"Print with two overlays\"\n"
      "expect-text 1932 \"First overlay:\"\n"
      "expect-enabled 1409\n"
      "select 1407 \"Invoice form\"\n"
      "select 1409 \"Letterhead\"\n"
      "check 1822\n"
      "picture \"overlays-dialog.png\"\n"
      "click 1702\n");
  EXPECT_EQ(rc, 0);
  for (const QLDEVMODE* r : {&record_, &page_}) {
    EXPECT_EQ(coretest::Packed(r->gui.sOverlay), 6);
    EXPECT_STREQ(r->gui.wcOverlayFile, "0000000B.OVL");
    EXPECT_STREQ(r->gui.wcOverlayFile2, "0000000A.OVL");
  }
  EXPECT_EQ(s_.bApplied, 1);
}

TEST_F(OverlayDialogsTest, AStoredChoiceIsShownAndCancelChangesNothing) {
  Put("OVERLAYS", "0000000A.OVL", ImageOverlay("Letterhead"));
  Put("OVERLAYS", "0000000B.OVL", ImageOverlay("Invoice form"));
  record_.gui.sOverlay = 4;
  std::strcpy(record_.gui.wcOverlayFile, "0000000A.OVL");
  const INT_PTR rc = Run(
      "dialog 1070\n"
      "expect-text 1343 \"Print with an overlay\"\n"
      "expect-checked 1822\n"
      "expect-disabled 1409\n"
      "select 1343 \"No overlay\"\n"
      "click 1703\n");
  EXPECT_EQ(rc, -1);
  EXPECT_EQ(coretest::Packed(record_.gui.sOverlay), 4);
  EXPECT_STREQ(record_.gui.wcOverlayFile, "0000000A.OVL");
}

TEST_F(OverlayDialogsTest, PropertiesShowHowTheOverlayWasMade) {
  Put("OVERLAYS", "0000000A.OVL", ImageOverlay("Letterhead", 9, 2));
  Run("dialog 1070\n"
      "select 1407 \"Letterhead\"\n"
      "click 1735\n"
      "dialog 1071\n"
      "expect-text 1524 \"Letterhead\"\n"
      "expect-text 1525 \"0000000A.OVL\"\n"
      "expect-text 1521 \"A4\"\n"
      "expect-text 1522 \"Landscape\"\n"
      "expect-text 1526 \"600\"\n"
      "expect-text 1523 \"Colour\"\n"
      "picture \"overlay-properties.png\"\n"
      "click 1732\n"
      "dialog 1070\n"
      "click 1703\n");
}

TEST_F(OverlayDialogsTest, DeletedOverlaysGoOnlyAtOkAndOnlyByTheSystemsNames) {
  Put("OVERLAYS", "0000000A.OVL", ImageOverlay("Letterhead"));
  Put("OVERLAYS", "FORM.OVL", ImageOverlay("Own form"));
  coretest::WriteFileBytes(printerFolder_ + "/0000000A.BMP", "BM", 2);
  const std::string script =
      "dialog 1070\n"
      "select 1407 \"Letterhead\"\n"
      "click 1736\n"
      "select 1407 \"Own form\"\n"
      "click 1736\n"
      "expect-count 1407 0\n"
      "expect-disabled 1407\n"
      "expect-count 1343 2\n";
  EXPECT_EQ(Run(script + "click 1703\n"), -1);
  EXPECT_TRUE(Exists(root_ + "/c/OVERLAYS/0000000A.OVL"));
  EXPECT_TRUE(Exists(printerFolder_ + "/0000000A.BMP"));
  EXPECT_EQ(Run(script + "click 1702\n"), 0);
  EXPECT_FALSE(Exists(root_ + "/c/OVERLAYS/0000000A.OVL"));
  EXPECT_FALSE(Exists(printerFolder_ + "/0000000A.BMP"));
  // A name the system did not make stays on disk.
  EXPECT_TRUE(Exists(root_ + "/c/OVERLAYS/FORM.OVL"));
}

TEST_F(OverlayDialogsTest, AnotherFolderIsReadAndStoredInEveryRecord) {
  Put("OVERLAYS", "0000000A.OVL", ImageOverlay("Letterhead"));
  Put("OTHER", "0000000C.OVL", ImageOverlay("Price list"));
  const INT_PTR rc = Run(
      "dialog 1070\n"
      "expect-item 1407 0 \"Letterhead\"\n"
      "click 1737\n"
      "dialog 1073\n"
      "expect-text 1527 \"C:\\\\OVERLAYS\"\n"
      "set 1527 \"\"\n"
      "expect-disabled 1742\n"
      "set 1527 \"C:\\\\OTHER\"\n"
      "picture \"overlay-folder.png\"\n"
      "click 1742\n"
      "dialog 1070\n"
      "expect-count 1407 1\n"
      "expect-item 1407 0 \"Price list\"\n"
      "select 1343 \"Print with an overlay\"\n"
      "click 1702\n");
  EXPECT_EQ(rc, 0);
  EXPECT_STREQ(record_.gui.gui_info.tcOverlayDir, "C:\\OTHER");
  EXPECT_STREQ(page_.gui.gui_info.tcOverlayDir, "C:\\OTHER");
  EXPECT_STREQ(applied_.tcOverlayDir, "C:\\OTHER");
  EXPECT_STREQ(record_.gui.wcOverlayFile, "0000000C.OVL");
  EXPECT_EQ(coretest::Packed(record_.gui.sOverlay), 2);
}

TEST_F(OverlayDialogsTest, TheFolderFieldTakesNoMoreThanTheRecordKeeps) {
  const std::string longFolder = "C:\\" + std::string(200, 'F');
  Run("dialog 1070\n"
      "click 1737\n"
      "dialog 1073\n"
      "set 1527 \"C:\\\\" + longFolder.substr(3) + "\"\n"
      "click 1742\n"
      "dialog 1070\n"
      "click 1703\n");
  EXPECT_EQ(std::string(record_.gui.gui_info.tcOverlayDir, strnlen(record_.gui.gui_info.tcOverlayDir, 160)),
            longFolder.substr(0, 159));
}

TEST_F(OverlayDialogsTest, BookletPrintingOffersOneOverlayAndShowsWhy) {
  Put("OVERLAYS", "0000000A.OVL", ImageOverlay("Letterhead"));
  Put("OVERLAYS", "0000000B.OVL", ImageOverlay("Invoice form"));
  s_.bBooklet = 1;
  record_.gui.sOverlay = 6;
  std::strcpy(record_.gui.wcOverlayFile, "0000000A.OVL");
  Run("dialog 1070\n"
      "expect-count 1343 3\n"
      "expect-text 1343 \"Print with an overlay\"\n"
      "expect-checked 1822\n"
      "expect-enabled 1679\n"
      "click 1703\n");
  EXPECT_EQ(coretest::Packed(record_.gui.sOverlay), 4);  // the working choice as shown
}

TEST_F(OverlayDialogsTest, CaptureAsksForADescriptionAndCancelStopsTheJob) {
  QLDEVMODE r = Defaults(prnjob::kImagePrinter);
  r.gui.sOverlay = 1;
  std::strcpy(r.gui.gui_info.tcOverlayDir, "C:\\OVERLAYS");
  struct Case {
    std::string script;
    int answer;
    const char* line;
  };
  const Case cases[] = {
      {"dialog 1072\nexpect-disabled 1743\ntype 1532 \"Monthly report\"\nexpect-enabled 1743\n"
       "picture \"overlay-create.png\"\nclick 1743\n",
       1, ",VERANTOC8800.XPI,1,1,300,2,Monthly report"},
      {"dialog 1072\ntype 1532 \"Report\"\nclick 1744\n", -1, ""},
      {"dialog 1072\n", -1, ""},  // an empty description cannot be confirmed
  };
  for (const Case& c : cases) {
    MAKEOVL request{};
    EXPECT_EQ(dialogtest::Played(c.script, [&] { return INT_PTR(PrepareOverlayCapture(prnjob::kImagePrinter, &r, &request)); }),
              c.answer)
        << c.script;
    EXPECT_STREQ(request.cUserName, c.line);
  }
}

}  // namespace
