// The watermarks dialog and its editors, opened from the Setup page of the
// printer's own sheet and played with UI scripts: a text and a picture
// watermark added, the picture edited in its own editor, an unchanged edit
// that keeps its files, a delete that removes them, and the choice of none,
// each stored with the sheet's OK; a Cancel of the dialog or of the sheet
// storing nothing; the settings each choice gives on every kind of model.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ui16/watermark_apply.h"
#include "watermark_dialog_support.h"
#include "watermark_sheet_support.h"
#include "watermark_support.h"

namespace {

using wmtest::kColourPclPrinter;
using wmtest::kImagePrinter;

class WatermarkDialogTest : public wmtest::WatermarkDialogRoot {};

const char kNewText[] =
    "click 1718\n"
    "dialog 1045\nexpect-checked 1201\nclick 1753\n"
    "dialog 1041\nexpect-disabled 1722\n"
    "set 1507 \"DRAFT\"\nexpect-enabled 1722\n"
    "select 1317 \"Arial\"\ncheck 1804\n"
    "set 1508 \"400\"\nexpect-text 1508 \"300\"\n"
    "set 1509 \"360\"\nexpect-text 1509 \"359\"\n"
    "expect-text 1980 \"in\"\nset 1511 \"11\"\nexpect-text 1511 \"10.00\"\n"
    "set 1511 \"0.50\"\nclick 1746\nexpect-text 1980 \"mm\"\nexpect-text 1511 \"12.7\"\n"
    "set 1511 \"300\"\nexpect-text 1511 \"250.0\"\n"
    "set 1511 \"20.0\"\nset 1512 \"-20.0\"\n"
    "picture \"watermark-text-editor.png\"\n"
    "click 1722\n"
    "dialog \"Watermarks\"\nexpect-count 1405 2\nexpect-item 1405 1 \"DRAFT\"\n"
    "select 1405 \"DRAFT\"\nexpect-enabled 1719\n"
    "picture \"watermarks-list.png\"\n"
    "click 1702\n";

// One list edited step by step, each step a sheet whose Setup page opens
// the dialog, and what the stored list and settings hold after it.
TEST_F(WatermarkDialogTest, TextAndPictureWatermarksAddedEditedAndDeleted) {
  const std::string bmp = Bmp();
  ASSERT_TRUE(Stored(kImagePrinter).empty());

  // A text made and chosen, then the sheet cancelled: nothing stored,
  // nothing rendered.
  Sheet(kImagePrinter, std::string("expect-count 1405 1\nexpect-item 1405 0 \"(none)\"\n") + kNewText,
        "expect-text 5402 \"DRAFT\"\nexpect-enabled 5756\nclick CANCEL\n");
  EXPECT_EQ(ScriptError(), "");
  EXPECT_TRUE(Stored(kImagePrinter).empty());
  EXPECT_TRUE(StoredDefaults(kImagePrinter).empty());
  EXPECT_EQ(RenderedFiles(kImagePrinter), 0);

  // The same with the sheet's OK: the type dialog, then the text editor;
  // limits while typing; the Setup page shows the choice.
  Sheet(kImagePrinter, kNewText, "expect-text 5402 \"DRAFT\"\npicture \"setup-page-watermark.png\"\nclick OK\n");
  EXPECT_EQ(ScriptError(), "");
  std::vector<watermark> list = Stored(kImagePrinter);
  ASSERT_EQ(Names(list), std::vector<std::string>{"DRAFT"});
  const watermark text = list[0];
  EXPECT_EQ(coretest::Packed(text.ulWMType), DWORD(WM_KIND_TEXT));
  EXPECT_STREQ(text.tcWMFace, "Arial");
  EXPECT_EQ(coretest::Packed(text.sWMPtSize), 300);
  EXPECT_EQ(coretest::Packed(text.sWMAngle), 3590);
  EXPECT_EQ(coretest::Packed(text.bWMBold), 1);
  EXPECT_EQ(coretest::Packed(text.ulWMColor), 0x0000FFu);  // a new watermark on a colour model is red
  EXPECT_EQ(coretest::Packed(text.ptlWMPosition.x), 2000);
  EXPECT_EQ(coretest::Packed(text.ptlWMPosition.y), -2000);
  // Rendered on apply (the image language draws nothing itself), chosen.
  QLDEVMODE r = TakeStoredRecord(kImagePrinter);
  EXPECT_EQ(coretest::Packed(r.gui.ulWMType), DWORD(QL_WMTYPE_RENDERED_FILE));
  EXPECT_STREQ(r.gui.wcWMOverlayName, text.tcMonoName);
  EXPECT_EQ(coretest::Packed(r.gui.gui_info.sSetupSelection), 0);
  const LONG dpi = LONG(r.gui.ulResolution);
  EXPECT_EQ(coretest::Packed(r.gui.ptlWMPosition.x), (2000 * dpi + 1270) / 2540);
  EXPECT_EQ(coretest::Packed(r.gui.ptlWMPosition.y), -((-2000 * dpi + 1270) / 2540));
  EXPECT_TRUE(Exists(text.tcMonoName));
  const std::string textFile = text.tcMonoName;

  // A picture: the type dialog's second choice; the scale's minimum.
  Sheet(kImagePrinter, "click 1718\n"
                       "dialog 1045\ncheck 1202\nclick 1753\n"
                       "dialog 1043\nexpect-disabled 1722\nset 1516 \"Stamp\"\nexpect-disabled 1722\n"
                       "set 1514 \"" + std::string("C:\\\\STAMP.BMP") + "\"\nexpect-enabled 1722\n"
                       "set 1515 \"10\"\nselect 1357 \"Right centre\"\n"
                       "picture \"watermark-picture-editor.png\"\n"
                       "click 1722\n"
                       "dialog \"Watermarks\"\nselect 1405 \"Stamp\"\nclick 1702\n");
  EXPECT_EQ(ScriptError(), "");
  list = Stored(kImagePrinter);
  ASSERT_EQ(Names(list), (std::vector<std::string>{"DRAFT", "Stamp"}));
  EXPECT_EQ(coretest::Packed(list[1].ulWMType), DWORD(WM_KIND_IMAGE));
  EXPECT_EQ(coretest::Packed(list[1].lScaleX), 20);
  EXPECT_EQ(coretest::Packed(list[1].sPlacement), 9);
  EXPECT_EQ(coretest::Packed(list[1].sTransparency), 50);
  r = TakeStoredRecord(kImagePrinter);
  EXPECT_EQ(coretest::Packed(r.gui.gui_info.sSetupSelection), 1);
  EXPECT_EQ(coretest::Packed(r.gui.gui_info.sWMTransparency), 0);  // a rendered file: no transparency field

  // Editing the picture opens the picture editor with its path; it stays
  // a picture.
  Sheet(kImagePrinter, "select 1405 \"Stamp\"\nclick 1719\n"
                       "dialog 1043\nexpect-text 1514 \"C:\\\\STAMP.BMP\"\nexpect-text 1515 \"20\"\n"
                       "set 1515 \"450\"\nexpect-text 1515 \"450\"\nclick 1723\n"
                       "dialog \"Watermarks\"\nclick 1702\n");
  EXPECT_EQ(ScriptError(), "");
  list = Stored(kImagePrinter);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(coretest::Packed(list[1].ulWMType), DWORD(WM_KIND_IMAGE));
  EXPECT_EQ(coretest::Packed(list[1].lScaleX), 450);
  EXPECT_STREQ(list[1].tcImageName, bmp.c_str());

  // The text edited without a change keeps its files, in the unit the
  // sheet starts in (its position shown rounded).
  Sheet(kImagePrinter, "select 1405 \"DRAFT\"\nclick 1719\ndialog 1041\nexpect-text 1507 \"DRAFT\"\nclick 1723\n"
                       "dialog \"Watermarks\"\nclick 1702\n");
  EXPECT_EQ(ScriptError(), "");
  list = Stored(kImagePrinter);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_STREQ(list[0].tcMonoName, textFile.c_str());
  EXPECT_EQ(coretest::Packed(list[0].ptlWMPosition.x), 2000);
  EXPECT_TRUE(Exists(textFile.c_str()));

  // Deleted: its files go with the sheet's OK; nothing is chosen then.
  Sheet(kImagePrinter, "select 1405 \"DRAFT\"\nclick 1721\nexpect-count 1405 2\nexpect-disabled 1719\n"
                       "select 1405 0\nclick 1702\n",
        "expect-disabled 5756\nclick OK\n");
  EXPECT_EQ(ScriptError(), "");
  EXPECT_EQ(Names(Stored(kImagePrinter)), std::vector<std::string>{"Stamp"});
  EXPECT_FALSE(Exists(textFile.c_str()));
  // None chosen: every watermark field cleared.
  r = TakeStoredRecord(kImagePrinter);
  EXPECT_EQ(coretest::Packed(r.gui.ulWMType), 0u);
  EXPECT_EQ(r.gui.wcWMOverlayName[0], '\0');
  EXPECT_EQ(coretest::Packed(r.gui.gui_info.sSetupSelection), -1);

  // The dialog cancelled after a delete: the list is as it was, opened
  // again it still holds the record, and the sheet has nothing to store.
  Sheet(kImagePrinter, "select 1405 \"Stamp\"\nclick 1721\nexpect-count 1405 1\nclick 1703\n",
        "expect-count 5402 2\nclick 5301\ndialog 1040\nexpect-count 1405 2\nclick 1703\n"
        "dialog \"Printer Properties\"\nclick OK\n");
  EXPECT_EQ(ScriptError(), "");
  EXPECT_EQ(Names(Stored(kImagePrinter)), std::vector<std::string>{"Stamp"});
  EXPECT_TRUE(StoredDefaults(kImagePrinter).empty());
}

// The settings each kind of choice gives, straight from the list (no
// dialog): who draws it, the position in dots, the transparency.
class WatermarkChoiceTest : public wmtest::SheetRoot {};

TEST_F(WatermarkChoiceTest, TheChoiceGivesTheSettingsOfItsKind) {
  const std::string longPath = "C:\\" + std::string(110, 'p') + ".JPG";
  const struct {
    const char* what;
    SHORT pdl;
    watermark record;
    SHORT outline;
    DWORD type;
  } cases[] = {
      {"PCL text: the printer draws it", PDL_PCL5, wmtest::Text("A"), 0, 5},
      {"PCL outlined text: rendered", PDL_PCL5, wmtest::Text("A"), 1, QL_WMTYPE_RENDERED_FILE},
      {"image-language text: rendered", PDL_IMAGE, wmtest::Text("A"), 0, QL_WMTYPE_RENDERED_FILE},
      {"language 4 outlined text", PDL_QUILLON, wmtest::Text("A"), 1, 0x15},
      {"language 4 picture", PDL_QUILLON, wmtest::Image("P", "C:\\P.JPG"), 0, 6},
      {"language 4 picture whose path does not fit", PDL_QUILLON, wmtest::Image("P", longPath.c_str()), 0, 0},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.what);
    Open(kColourPclPrinter, c.pdl, 1);
    if (c.record.ulWMType == WM_KIND_TEXT) c.record.bOutline = c.outline;  // shares bytes with the picture path
    c.record.ptlWMPosition = {2540, 2540};
    c.record.sTransparency = 30;
    c.record.sPlacement = 4;
    GlobalFreePtr(state_.lpWatermarks);
    state_.lpWatermarks = static_cast<watermark*>(GlobalAllocPtr(GHND, 2 * sizeof(watermark)));
    state_.lpWatermarks[0] = c.record;
    state_.lpWatermarks[1] = NewWatermarkRecord();
    state_.sNumWatermarks = 1;
    record_.gui.ulResolution = 600;
    ApplyWatermarkChoice(&state_, 0, TRUE);
    EXPECT_EQ(coretest::Packed(record_.gui.ulWMType), c.type);
    EXPECT_EQ(coretest::Packed(page_.gui.ulWMType), c.type);
    if (c.type == 0) continue;
    EXPECT_EQ(coretest::Packed(record_.gui.ptlWMPosition.x), 600);
    EXPECT_EQ(coretest::Packed(record_.gui.ptlWMPosition.y), -600);
    EXPECT_EQ(coretest::Packed(record_.gui.sWMOnePage), 1);
    if (c.type == 5 || c.type == 6 || c.type == 0x15) EXPECT_EQ(coretest::Packed(record_.gui.gui_info.sWMTransparency), 30);
    if (c.type == 6) EXPECT_EQ(coretest::Packed(record_.gui.usWMPlacement), 4);
    if (c.type == 5) EXPECT_STREQ(record_.gui.wcWMString, "A");
    EXPECT_EQ(FindWatermarkBySettings(state_.lpWatermarks, &record_.gui), 0);
    DeleteWatermarkFiles(state_.tcPrinterFolder, &state_.lpWatermarks[0]);
  }
}

// Before it takes a text the printer cannot draw, the editor has the maker
// render a trial: an outline too thin for its size is told, Cancel keeps
// the editor open, OK takes the text; the trial leaves no files.
TEST_F(WatermarkDialogTest, TheTrialRenderingWarnsOfAThinOutline) {
  // The sheet's message dialog: caption string 1092, its four lines, OK and
  // Cancel; Cancel goes back to the editor, OK takes the text.
  const std::string warning =
      "dialog \"Watermark Outline\"\n"
      "expect-text 1921 \"The outline is too thin to print well\"\nexpect-text 1922 \"at this size.\"\n"
      "expect-text 1702 \"OK\"\nexpect-text 1703 \"Cancel\"\n";
  Sheet(kColourPclPrinter, "click 1718\ndialog 1045\nclick 1753\n"
                           "dialog 1041\nset 1507 \"THIN\"\ncheck 1806\nset 1508 \"12\"\nclick 1722\n" +
                               warning + "picture \"watermark-thin-outline.png\"\nclick 1703\n"
                               "dialog 1041\nexpect-text 1508 \"12\"\nclick 1722\n" +
                               warning + "click 1702\n"
                               "dialog \"Watermarks\"\nexpect-item 1405 1 \"THIN\"\nselect 1405 0\nclick 1702\n");
  EXPECT_EQ(ScriptError(), "");
  const std::vector<watermark> list = Stored(kColourPclPrinter);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(coretest::Packed(list[0].bOutline), 1);
  EXPECT_EQ(coretest::Packed(list[0].sWMPtSize), 12);
  EXPECT_EQ(list[0].tcMonoName[0], '\0');  // rendered when chosen, not drawn by the printer
  EXPECT_EQ(RenderedFiles(kColourPclPrinter), 0);
}

// A maker that never ends: the editor's trial gives up in time and takes
// the text; the sheet's apply tells the user that the watermark was not
// made and the settings name no file.
TEST_F(WatermarkDialogTest, AMakerThatHangsIsToldOnApply) {
  InstallMakerScript("#!/bin/sh\nexec sleep 600\n");
  const DWORD wait = SetWatermarkMakerWait(300);
  Sheet(kImagePrinter,
        "click 1718\ndialog 1045\nclick 1753\n"
        "dialog 1041\nset 1507 \"STUCK\"\nclick 1722\n"
        "dialog \"Watermarks\"\nselect 1405 \"STUCK\"\nclick 1702\n",
        "click OK\ndialog 1090\nexpect-shown 1916\nexpect-hidden 1921\nexpect-text 1916 "
        "\"The watermark could not be made or does not fit the settings; documents print without it.\"\n"
        "picture \"watermark-not-made.png\"\nclick 1732\n");
  SetWatermarkMakerWait(wait);
  EXPECT_EQ(ScriptError(), "");
  EXPECT_EQ(coretest::ReadFileText(root_ + "/run/messagebox.log"), "");
  EXPECT_EQ(TakeStoredRecord(kImagePrinter).gui.wcWMOverlayName[0], '\0');
}

// On a model that draws pictures itself the picture's path goes into the
// settings: one longer than their field is refused at apply in the same
// message, and the settings name no watermark.
TEST_F(WatermarkDialogTest, APicturePathLongerThanTheSettingsIsRefusedOnApply) {
  const char* printer = "Drawing C8800";
  WriteVariant("verantoc8800.xpt", "pdl 4", "", "DRAWING.XPI");
  coretest::InstallPrinter(printer, "DRAWING C8800",
                           {{"DRAWING.XPI", "FAX.DRV", "DRVUI16.DLL", "DRVML.DLL"}, "", "", "FAX.DRV"});
  const std::string path = "C:\\\\" + std::string(120, 'P') + ".BMP";
  Sheet(printer,
        "click 1718\ndialog 1045\ncheck 1202\nclick 1753\n"
        "dialog 1043\nset 1516 \"Long\"\nset 1514 \"" + path + "\"\nclick 1722\n"
        "dialog \"Watermarks\"\nselect 1405 \"Long\"\nclick 1702\n",
        "click OK\ndialog 1090\nexpect-text 1916 "
        "\"The watermark could not be made or does not fit the settings; documents print without it.\"\n"
        "click 1732\n");
  EXPECT_EQ(ScriptError(), "");
  const std::vector<watermark> list = Stored(printer);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(std::string(list[0].tcImageName), "C:\\" + std::string(120, 'P') + ".BMP");
  const QLDEVMODE r = TakeStoredRecord(printer);
  EXPECT_EQ(coretest::Packed(r.gui.ulWMType), 0u);
  EXPECT_EQ(r.gui.wcWMOverlayName[0], '\0');
}

TEST(WatermarkGreyTest, PercentagesAndGreysConvertBothWays) {
  const struct {
    int percent;
    DWORD colour;
  } cases[] = {{25, 0xBFBFBF}, {100, 0x000000}, {0, 0xFFFFFF}, {-3, 0xFFFFFF}, {150, 0x000000}};
  for (const auto& c : cases) EXPECT_EQ(ColourOfPercent(c.percent), c.colour) << c.percent;
  EXPECT_EQ(GreyPercent(0xC0C0C0), 25);  // the light grey of a new monochrome watermark
  EXPECT_EQ(GreyOfColour(0x0000FF), 73);
}

// The transparency of the choice, made in the watermarks dialog and stored
// by the sheet's OK: a text the printer draws (kind 5) takes the record's
// own; a text the maker renders (36) has no transparency field, and the
// settings keep their own (this model's default, 0).
TEST_F(WatermarkDialogTest, TheSettingsTakeThePrinterDrawnWatermarksTransparency) {
  const struct {
    const char* what;
    SHORT outline, transparency;
    DWORD type;
    SHORT stored;
  } cases[] = {
      {"a text the printer draws", 0, 30, 5, 30},
      {"another transparency", 0, 75, 5, 75},
      {"none", 0, 0, 5, 0},
      {"an outlined text the maker renders", 1, 40, QL_WMTYPE_RENDERED_FILE, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    watermark w = wmtest::Text("SEEN");
    w.bOutline = c.outline;
    w.sTransparency = c.transparency;
    ASSERT_EQ(SetWatermarks(kColourPclPrinter, &w, 1), DWORD(ERROR_SUCCESS));
    Sheet(kColourPclPrinter, "select 1405 \"SEEN\"\nclick 1702\n");
    EXPECT_EQ(ScriptError(), "");
    const QLDEVMODE r = TakeStoredRecord(kColourPclPrinter);
    EXPECT_EQ(coretest::Packed(r.gui.ulWMType), c.type);
    EXPECT_EQ(coretest::Packed(r.gui.gui_info.sWMTransparency), c.stored);
  }
}

}  // namespace
