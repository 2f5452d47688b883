// The watermarks dialog and its editors, played with UI scripts: a text
// and a picture watermark added, the picture edited in its own editor, an
// unchanged edit that keeps its files, a delete that removes them, and the
// choice of none; the settings each choice gives on every kind of model.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ui16/watermark_apply.h"
#include "watermark_sheet_support.h"
#include "watermark_support.h"

namespace {

using wmtest::kColourPclPrinter;
using wmtest::kImagePrinter;

class WatermarkDialogTest : public wmtest::SheetRoot {
 protected:
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < state_.sNumWatermarks; ++i) names.push_back(state_.lpWatermarks[i].tcWMString);
    return names;
  }
  std::vector<std::string> StoredNames() const {
    watermark* list = nullptr;
    const int n = GetWatermarks(state_.tcDeviceName, &list);
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(list[i].tcWMString);
    if (list) GlobalFreePtr(list);
    return names;
  }
  bool Exists(const char* windowsPath) { return windowsPath[0] && access(Linux(windowsPath).c_str(), F_OK) == 0; }
  std::string Bmp() {
    // 8 x 4, 24 bits, black.
    std::vector<uint8_t> b(54 + 8 * 3 * 4);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    b[0] = 'B', b[1] = 'M';
    put32(2, uint32_t(b.size())), put32(10, 54), put32(14, 40), put32(18, 8), put32(22, 4);
    b[26] = 1, b[28] = 24;
    coretest::WriteFileBytes(root_ + "/c/STAMP.BMP", b.data(), b.size());
    return "C:\\STAMP.BMP";
  }
};

// One list edited step by step, each step a script of the dialog and what
// the list and the settings hold after it.
TEST_F(WatermarkDialogTest, TextAndPictureWatermarksAddedEditedAndDeleted) {
  Open(kImagePrinter, PDL_IMAGE, 1);
  const std::string bmp = Bmp();
  ASSERT_EQ(coretest::Packed(state_.sNumWatermarks), 0);

  // A text: the type dialog, then the text editor; limits while typing.
  EXPECT_EQ(RunList("expect-count 1405 1\nexpect-item 1405 0 \"(none)\"\nexpect-disabled 1719\n"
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
                    "click 1702\n"),
            0);
  ASSERT_EQ(Names(), std::vector<std::string>{"DRAFT"});
  const watermark& text = state_.lpWatermarks[0];
  EXPECT_EQ(coretest::Packed(text.ulWMType), DWORD(WM_KIND_TEXT));
  EXPECT_STREQ(text.tcWMFace, "Arial");
  EXPECT_EQ(coretest::Packed(text.sWMPtSize), 300);
  EXPECT_EQ(coretest::Packed(text.sWMAngle), 3590);
  EXPECT_EQ(coretest::Packed(text.bWMBold), 1);
  EXPECT_EQ(coretest::Packed(text.ulWMColor), 0x0000FFu);  // a new watermark on a colour model is red
  EXPECT_EQ(coretest::Packed(text.ptlWMPosition.x), 2000);
  EXPECT_EQ(coretest::Packed(text.ptlWMPosition.y), -2000);
  // Rendered on apply (the image language draws nothing itself), chosen.
  EXPECT_EQ(coretest::Packed(record_.gui.ulWMType), DWORD(QL_WMTYPE_RENDERED_FILE));
  EXPECT_STREQ(record_.gui.wcWMOverlayName, text.tcMonoName);
  EXPECT_EQ(coretest::Packed(page_.gui.ulWMType), DWORD(QL_WMTYPE_RENDERED_FILE));
  EXPECT_EQ(coretest::Packed(record_.gui.gui_info.sSetupSelection), 0);
  const LONG dpi = LONG(record_.gui.ulResolution);
  EXPECT_EQ(coretest::Packed(record_.gui.ptlWMPosition.x), (2000 * dpi + 1270) / 2540);
  EXPECT_EQ(coretest::Packed(record_.gui.ptlWMPosition.y), -((-2000 * dpi + 1270) / 2540));
  EXPECT_TRUE(Exists(text.tcMonoName));
  EXPECT_EQ(StoredNames(), std::vector<std::string>{"DRAFT"});
  const std::string textFile = text.tcMonoName;

  // A picture: the type dialog's second choice; the scale's minimum.
  EXPECT_EQ(RunList("click 1718\n"
                    "dialog 1045\ncheck 1202\nclick 1753\n"
                    "dialog 1043\nexpect-disabled 1722\nset 1516 \"Stamp\"\nexpect-disabled 1722\n"
                    "set 1514 \"" + std::string("C:\\\\STAMP.BMP") + "\"\nexpect-enabled 1722\n"
                    "set 1515 \"10\"\nselect 1357 \"Right centre\"\n"
                    "picture \"watermark-picture-editor.png\"\n"
                    "click 1722\n"
                    "dialog \"Watermarks\"\nselect 1405 \"Stamp\"\nclick 1702\n"),
            0);
  ASSERT_EQ(Names(), (std::vector<std::string>{"DRAFT", "Stamp"}));
  EXPECT_EQ(coretest::Packed(state_.lpWatermarks[1].ulWMType), DWORD(WM_KIND_IMAGE));
  EXPECT_EQ(coretest::Packed(state_.lpWatermarks[1].lScaleX), 20);
  EXPECT_EQ(coretest::Packed(state_.lpWatermarks[1].sPlacement), 9);
  EXPECT_EQ(coretest::Packed(state_.lpWatermarks[1].sTransparency), 50);
  EXPECT_EQ(coretest::Packed(record_.gui.gui_info.sWMTransparency), 0);  // a rendered file: no transparency field

  // Editing the picture opens the picture editor with its path; it stays
  // a picture.
  EXPECT_EQ(RunList("select 1405 \"Stamp\"\nclick 1719\n"
                    "dialog 1043\nexpect-text 1514 \"C:\\\\STAMP.BMP\"\nexpect-text 1515 \"20\"\n"
                    "set 1515 \"450\"\nexpect-text 1515 \"450\"\nclick 1723\n"
                    "dialog \"Watermarks\"\nclick 1702\n"),
            0);
  EXPECT_EQ(coretest::Packed(state_.lpWatermarks[1].ulWMType), DWORD(WM_KIND_IMAGE));
  EXPECT_EQ(coretest::Packed(state_.lpWatermarks[1].lScaleX), 450);
  EXPECT_STREQ(state_.lpWatermarks[1].tcImageName, bmp.c_str());

  // The text edited without a change keeps its files.
  EXPECT_EQ(RunList("select 1405 \"DRAFT\"\nclick 1719\ndialog 1041\nexpect-text 1507 \"DRAFT\"\nclick 1723\n"
                    "dialog \"Watermarks\"\nclick 1702\n"),
            0);
  EXPECT_EQ(coretest::Packed(state_.lpWatermarks[0].bChanged), 0);
  EXPECT_TRUE(Exists(textFile.c_str()));

  // Deleted: its files go on apply; nothing is selected then.
  EXPECT_EQ(RunList("select 1405 \"DRAFT\"\nclick 1721\nexpect-count 1405 2\nexpect-disabled 1719\n"
                    "select 1405 0\nclick 1702\n"),
            0);
  EXPECT_EQ(Names(), std::vector<std::string>{"Stamp"});
  EXPECT_EQ(StoredNames(), std::vector<std::string>{"Stamp"});
  EXPECT_FALSE(Exists(textFile.c_str()));
  // None chosen: every watermark field cleared.
  EXPECT_EQ(coretest::Packed(record_.gui.ulWMType), 0u);
  EXPECT_EQ(record_.gui.wcWMOverlayName[0], '\0');
  EXPECT_EQ(coretest::Packed(record_.gui.gui_info.sSetupSelection), -1);

  // Cancel keeps the list as it is.
  EXPECT_EQ(RunList("select 1405 \"Stamp\"\nclick 1721\nclick 1703\n"), -1);
}

TEST_F(WatermarkDialogTest, TheChoiceGivesTheSettingsOfItsKind) {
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
  Open(kColourPclPrinter, PDL_PCL5, 1);
  mfp::SetMessageBoxAnswers("CANCEL,OK");
  EXPECT_EQ(RunList("click 1718\ndialog 1045\nclick 1753\n"
                    "dialog 1041\nset 1507 \"THIN\"\ncheck 1806\nset 1508 \"12\"\nclick 1722\n"
                    "expect-text 1508 \"12\"\nclick 1722\n"
                    "dialog \"Watermarks\"\nexpect-item 1405 1 \"THIN\"\nclick 1703\n"),
            -1);
  mfp::SetMessageBoxAnswers(nullptr);
  const std::string log = coretest::ReadFileText(root_ + "/run/messagebox.log");
  size_t warnings = 0;
  for (size_t at = log.find("The outline is too thin"); at != std::string::npos;
       at = log.find("The outline is too thin", at + 1))
    ++warnings;
  EXPECT_EQ(warnings, 2u) << log;
  ASSERT_EQ(coretest::Packed(state_.sNumWatermarks), 1);
  EXPECT_EQ(coretest::Packed(state_.lpWatermarks[0].bOutline), 1);
  EXPECT_EQ(coretest::Packed(state_.lpWatermarks[0].sWMPtSize), 12);
  EXPECT_EQ(state_.lpWatermarks[0].tcMonoName[0], '\0');  // rendered on apply, not drawn by the printer
  for (const auto& e : std::filesystem::directory_iterator(Linux(state_.tcPrinterFolder)))
    EXPECT_NE(e.path().extension(), ".WM") << e.path();
}

// A maker that never ends: the editor's trial gives up in time and takes
// the text; the apply tells the user that the watermark was not made and
// the settings name no file.
TEST_F(WatermarkDialogTest, AMakerThatHangsIsToldOnApply) {
  InstallMakerScript("#!/bin/sh\nexec sleep 600\n");
  const DWORD wait = SetWatermarkMakerWait(300);
  Open(kImagePrinter, PDL_IMAGE, 1);
  EXPECT_EQ(RunList("click 1718\ndialog 1045\nclick 1753\n"
                    "dialog 1041\nset 1507 \"STUCK\"\nclick 1722\n"
                    "dialog \"Watermarks\"\nselect 1405 \"STUCK\"\nclick 1702\n"),
            0);
  SetWatermarkMakerWait(wait);
  EXPECT_NE(coretest::ReadFileText(root_ + "/run/messagebox.log").find("The watermark could not be made"),
            std::string::npos);
  EXPECT_EQ(record_.gui.wcWMOverlayName[0], '\0');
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

}  // namespace
