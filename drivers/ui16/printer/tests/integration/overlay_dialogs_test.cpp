// The overlay dialogs played by UI scripts in the printer's own sheet,
// opened from the Paper page: the folder's overlays listed and chosen (one,
// two, under the page) and stored with the sheet's OK, a Cancel of the
// dialog or of the sheet storing nothing, an overlay's properties, deleting
// (only at the sheet's OK, and only names the system made), the folder
// changed, booklet printing hiding the second overlay, and the creation
// dialog at job start.
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "dialog_session_support.h"
#include "sheet_support.h"
#include "ui16/overlay_capture.h"
#include "ui16/printer_folder.h"
#include "win/paths.h"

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

// A PCL6 overlay of the colour PCL sample (which has a duplex unit, so
// booklet printing can be chosen).
std::vector<BYTE> Pcl6Overlay(const std::string& description) {
  const std::string text = ") HP-PCL XL;2;0;Comment ,VERANTOC7300.XPI,9,1,600,2," + description;
  std::vector<BYTE> bytes(text.begin(), text.end());
  bytes.push_back(0);
  bytes.resize(bytes.size() + 400, 0x11);
  return bytes;
}

class OverlayDialogsTest : public sheettest::PrinterSheetRoot {
 protected:
  void SetUp() override {
    PrinterSheetRoot::SetUp();
    mfp::MakeDirs(root_ + "/c/OVERLAYS");
    mfp::MakeDirs(root_ + "/c/OTHER");
    char folder[MAX_PATH] = {};
    GetPrinterFolder(prnjob::kImagePrinter, folder, sizeof folder);
    ASSERT_TRUE(mfp::MapPath(folder, printerFolder_));
  }
  void Put(const std::string& folder, const std::string& name, const std::vector<BYTE>& bytes) {
    coretest::WriteFileBytes(root_ + "/c/" + folder + "/" + name, bytes.data(), bytes.size());
  }
  bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
  }
  // The printer's own sheet on its Paper page with the overlays dialog
  // opened: `dialog` is played in it, then `end` in the sheet. The handed
  // record keeps its overlays in C:\OVERLAYS, its mode and first file as
  // given.
  Run Sheet(const char* printer, const std::string& dialog, const std::string& end, SHORT mode = 0,
            const char* file = "", const std::string& before = "") {
    const std::string sheet = "dialog \"" + std::string(printer) + "\"\n";
    return RunOwnSheetWith(
        printer,
        [&](QLDEVMODE* r) {
          std::strcpy(r->gui.gui_info.tcOverlayDir, "C:\\OVERLAYS");
          r->gui.sOverlay = mode;
          std::strcpy(r->gui.wcOverlayFile, file);
        },
        sheet + before + "page 1\nclick 5306\ndialog 1070\n" + dialog + sheet + end, DM_UPDATE,
        std::string(MFP_BUILD_DIR_PATH) + "/drvui16_pictures");
  }
  std::string printerFolder_;
};

TEST_F(OverlayDialogsTest, TwoOverlaysUnderThePageAreStoredWithTheSheetsOk) {
  Put("OVERLAYS", "0000000A.OVL", ImageOverlay("Letterhead"));
  Put("OVERLAYS", "0000000B.OVL", ImageOverlay("Invoice form"));
  Put("OVERLAYS", "TOOLONGNAME1.OVL", ImageOverlay("Not listed"));
  const std::string choose =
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
      "click 1702\n";
  // The sheet's Cancel stores nothing.
  Run run = Sheet(prnjob::kImagePrinter, choose, "click CANCEL\n");
  EXPECT_EQ(ScriptError(), "");
  EXPECT_EQ(run.shown, 2);
  EXPECT_TRUE(StoredDefaults(prnjob::kImagePrinter).empty());

  run = Sheet(prnjob::kImagePrinter, choose, "click OK\n");
  EXPECT_EQ(ScriptError(), "");
  EXPECT_EQ(run.shown, 1);
  const QLDEVMODE r = TakeStoredRecord(prnjob::kImagePrinter);
  EXPECT_EQ(coretest::Packed(r.gui.sOverlay), 6);
  EXPECT_STREQ(r.gui.wcOverlayFile, "0000000B.OVL");
  EXPECT_STREQ(r.gui.wcOverlayFile2, "0000000A.OVL");
  EXPECT_STREQ(r.gui.gui_info.tcOverlayDir, "C:\\OVERLAYS");
}

TEST_F(OverlayDialogsTest, AStoredChoiceIsShownAndTheDialogsCancelChangesNothing) {
  Put("OVERLAYS", "0000000A.OVL", ImageOverlay("Letterhead"));
  Put("OVERLAYS", "0000000B.OVL", ImageOverlay("Invoice form"));
  const std::string shown =
      "expect-text 1343 \"Print with an overlay\"\n"
      "expect-checked 1822\n"
      "expect-disabled 1409\n";
  // Cancelled, then opened again: the choice is still the stored one, and
  // the sheet's OK has nothing to store.
  const Run run = Sheet(prnjob::kImagePrinter, shown + "select 1343 \"No overlay\"\nclick 1703\n",
                        "click 5306\ndialog 1070\n" + shown + "click 1703\ndialog \"Image C8800\"\nclick OK\n", 4,
                        "0000000A.OVL");
  EXPECT_EQ(ScriptError(), "");
  EXPECT_EQ(coretest::Packed(run.record.gui.sOverlay), 4);
  EXPECT_STREQ(run.record.gui.wcOverlayFile, "0000000A.OVL");
  EXPECT_TRUE(StoredDefaults(prnjob::kImagePrinter).empty());
}

TEST_F(OverlayDialogsTest, PropertiesShowHowTheOverlayWasMade) {
  Put("OVERLAYS", "0000000A.OVL", ImageOverlay("Letterhead", 9, 2));
  Sheet(prnjob::kImagePrinter,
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
        "click 1703\n",
        "click CANCEL\n");
  EXPECT_EQ(ScriptError(), "");
}

// Deleted overlays leave the list at once, but their files go only when
// the sheet's OK commits the Paper page, and only names the system made.
TEST_F(OverlayDialogsTest, DeletedOverlaysGoOnlyAtTheSheetsOkAndOnlyByTheSystemsNames) {
  const std::string remove =
      "select 1407 \"Letterhead\"\n"
      "click 1736\n"
      "select 1407 \"Own form\"\n"
      "click 1736\n"
      "expect-count 1407 0\n"
      "expect-disabled 1407\n"
      "expect-count 1343 2\n";
  const struct {
    const char* what;
    std::string dialog, end;
    bool gone;
  } cases[] = {
      {"the dialog cancelled", remove + "click 1703\n", "click OK\n", false},
      {"the dialog confirmed, the sheet cancelled", remove + "click 1702\n", "click CANCEL\n", false},
      // Opened again before the sheet's OK: the deleted ones are not listed.
      {"both confirmed", remove + "click 1702\n",
       "click 5306\ndialog 1070\nexpect-count 1407 0\nclick 1703\ndialog \"Image C8800\"\nclick OK\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Put("OVERLAYS", "0000000A.OVL", ImageOverlay("Letterhead"));
    Put("OVERLAYS", "FORM.OVL", ImageOverlay("Own form"));
    coretest::WriteFileBytes(printerFolder_ + "/0000000A.BMP", "BM", 2);
    Sheet(prnjob::kImagePrinter, c.dialog, c.end);
    EXPECT_EQ(ScriptError(), "");
    EXPECT_EQ(Exists(root_ + "/c/OVERLAYS/0000000A.OVL"), !c.gone);
    EXPECT_EQ(Exists(printerFolder_ + "/0000000A.BMP"), !c.gone);
    // A name the system did not make stays on disk.
    EXPECT_TRUE(Exists(root_ + "/c/OVERLAYS/FORM.OVL"));
    mfp::SetPrinterDataByName(prnjob::kImagePrinter, "Default DevMode", REG_BINARY, nullptr, 0);
  }
}

TEST_F(OverlayDialogsTest, AnotherFolderIsReadAndStored) {
  Put("OVERLAYS", "0000000A.OVL", ImageOverlay("Letterhead"));
  Put("OTHER", "0000000C.OVL", ImageOverlay("Price list"));
  Sheet(prnjob::kImagePrinter,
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
        "click 1702\n",
        "click OK\n");
  EXPECT_EQ(ScriptError(), "");
  const QLDEVMODE r = TakeStoredRecord(prnjob::kImagePrinter);
  EXPECT_STREQ(r.gui.gui_info.tcOverlayDir, "C:\\OTHER");
  EXPECT_STREQ(r.gui.wcOverlayFile, "0000000C.OVL");
  EXPECT_EQ(coretest::Packed(r.gui.sOverlay), 2);
}

TEST_F(OverlayDialogsTest, TheFolderFieldTakesNoMoreThanTheRecordKeeps) {
  const std::string longFolder = "C:\\" + std::string(200, 'F');
  Sheet(prnjob::kImagePrinter,
        "click 1737\n"
        "dialog 1073\n"
        "set 1527 \"C:\\\\" + longFolder.substr(3) + "\"\n"
        "click 1742\n"
        "dialog 1070\n"
        "click 1702\n",
        "click OK\n");
  EXPECT_EQ(ScriptError(), "");
  const QLDEVMODE r = TakeStoredRecord(prnjob::kImagePrinter);
  EXPECT_EQ(std::string(r.gui.gui_info.tcOverlayDir, strnlen(r.gui.gui_info.tcOverlayDir, 160)),
            longFolder.substr(0, 159));
}

TEST_F(OverlayDialogsTest, BookletPrintingOffersOneOverlayAndShowsWhy) {
  Put("OVERLAYS", "0000000A.OVL", Pcl6Overlay("Letterhead"));
  Put("OVERLAYS", "0000000B.OVL", Pcl6Overlay("Invoice form"));
  const Run run = Sheet(prnjob::kPcl6Printer,
                        "expect-count 1343 3\n"
                        "expect-text 1343 \"Print with an overlay\"\n"
                        "expect-checked 1822\n"
                        "expect-enabled 1679\n"
                        "click 1703\n",
                        "click CANCEL\n", 6, "0000000A.OVL", "select 1306 \"Booklet\"\n");
  EXPECT_EQ(ScriptError(), "");
  // The choice as shown was not confirmed: the record keeps its own.
  EXPECT_EQ(coretest::Packed(run.record.gui.sOverlay), 6);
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
