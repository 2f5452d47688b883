// The Colour page and its dialogs played by UI scripts on an image-language
// model with colour options of every class: user-defined and preset
// corrections, Cancel restoring the option arrays of both records, the
// colour formats offered by colour mode, the profile and screen choices,
// the page's apply (resolution with its rescale, tone values cut to their
// range) and the choices reaching the output-module job data.
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

#include "dialog_session_support.h"
#include "printer_job_support.h"
#include "ui16/colour_dialogs.h"
#include "ui16/language_module.h"
#include "ui16/ocm_job_text.h"
#include "ui16/quillon_section.h"
#include "ui16/xpi_format.h"
#include "win/module.h"
#include "win/prsht.h"
#include "win/uiscript.h"

namespace {

class ColourDialogsTest : public prnjob::PrinterJobRoot {
 protected:
  void SetUp() override {
    PrinterJobRoot::SetUp();
    InstallVariant("verantoc8800.xpt",
                   "gui-features 0x8\ncolor-formats 0x3F3FF\nintent 0x3\n"
                   "color-option text name=801\ncolor-value name=811 ocm=40\ncolor-value name=814 ocm=43\n"
                   "color-option text name=802\ncolor-value name=812 ocm=41\ncolor-value name=813 ocm=42\n"
                   "color-option image name=804\ncolor-value name=811 ocm=40\ncolor-value name=814 ocm=43\n"
                   "color-option graphics name=803\ncolor-value name=811 ocm=40\n"
                   "color-option general name=805\ncolor-value name=811 ocm=40\ncolor-value name=814 ocm=43\n"
                   "color-correction value=1 name=821\n"
                   "color-correction value=4 name=823\n"
                   "color-correction value=8 name=824\n"
                   "color-selection type=text option=0 value=1\ncolor-selection type=text option=1 value=1\n"
                   "color-selection type=image option=0 value=1\n"
                   "pjl-string 40 \"PERCEPTUAL\"\npjl-string 41 \"TRUE\"\npjl-string 42 \"FALSE\"\n"
                   "pjl-string 43 \"VIVID\"",
                   "string 801 \"Intent\"\nstring 802 \"Black\"\nstring 803 \"Lines\"\n"
                   "string 804 \"Photo\"\nstring 805 \"General\"\n"
                   "string 811 \"Perceptual\"\nstring 812 \"Yes\"\nstring 813 \"No\"\nstring 814 \"Vivid\"\n"
                   "string 821 \"Off\"\nstring 823 \"Mine\"\nstring 824 \"Office\"");
    record_ = Defaults(prnjob::kVariantPrinter);
    page_ = record_;
    applied_ = record_;
    // The variant shares the image printer's language module.
    model_ = std::make_unique<dialogtest::SessionModel>(prnjob::kImagePrinter, prnjob::kVariantPrinter);
    s_.hResource = model_->nls;
    ASSERT_NE(s_.hResource, nullptr);
    std::strcpy(s_.tcPrinterName, prnjob::kVariantPrinter);
    s_.lpWorking = &record_;
    s_.lpPage = &page_;
    s_.lpApplied = &applied_;
    s_.hXPI = model_->xpi;
    s_.lpPrnInfo = model_->info;
    ASSERT_NE(s_.lpPrnInfo, nullptr);
    ASSERT_EQ(s_.lpPrnInfo->nColorCorrections, 3);
  }
  void TearDown() override {
    model_.reset();
    PrinterJobRoot::TearDown();
  }
  INT_PTR RunDialog(int templateId, DLGPROC proc, const std::string& script) {
    return dialogtest::Played(script, [&] {
      return DialogBoxParamA(s_.hResource, MAKEINTRESOURCEA(templateId), nullptr, proc, reinterpret_cast<LPARAM>(&s_));
    });
  }
  // The page alone in a modal sheet captioned "Colour Test".
  INT_PTR RunPage(const std::string& script) {
    PROPSHEETPAGEA psp{};
    psp.dwSize = sizeof psp;
    psp.hInstance = s_.hResource;
    psp.pszTemplate = MAKEINTRESOURCEA(IDD_COLOUR_PAGE_IMAGE);
    psp.pfnDlgProc = GUICOLORDLGPROC;
    psp.lParam = reinterpret_cast<LPARAM>(&s_);
    PROPSHEETHEADERA h{};
    h.dwSize = sizeof h;
    h.dwFlags = PSH_PROPSHEETPAGE;
    h.pszCaption = "Colour Test";
    h.nPages = 1;
    h.ppsp = &psp;
    return dialogtest::Played("dialog \"Colour Test\"\n" + script, [&] { return PropertySheetA(&h); });
  }
  // The four option arrays (text, image, graphics, general), read bytewise.
  static std::string Text(const GUI_INFO& g) {
    SHORT values[16];
    std::memcpy(values, reinterpret_cast<const BYTE*>(&g) + offsetof(GUI_INFO, sTextOption), sizeof values);
    std::string out;
    for (SHORT v : values) out += std::to_string(v);
    return out;
  }

  QLDEVMODE record_{}, page_{}, applied_{};
  ColourSession s_;
  std::unique_ptr<dialogtest::SessionModel> model_;
};

TEST_F(ColourDialogsTest, AUserDefinedCorrectionPicksValuesAndCancelPutsThemBack) {
  s_.sParam = 1;  // "Mine", key 4
  const std::string change =
      "dialog 1064\n"
      "expect-count 1410 2\n"
      "expect-item 1410 0 \"Intent\\tPerceptual\"\n"
      "expect-text 1950 \"Intent\"\n"
      "expect-count 1326 2\n"
      "select 1326 \"Vivid\"\n"
      "expect-item 1410 0 \"Intent\\tVivid\"\n"
      "select 1410 1\n"
      "expect-text 1950 \"Black\"\n"
      "select 1326 \"No\"\n"
      "select 1413 0\n"
      "select 1329 \"Vivid\"\n";
  EXPECT_EQ(RunDialog(IDD_COLOUR_CORRECTION_FOUR, GUICOLORCORRECTIONDLGPROC,
                      change + "picture \"colour-correction.png\"\nclick 1724\n"), 1);
  EXPECT_EQ(Text(record_.gui.gui_info), "1100000000001000");
  EXPECT_EQ(Text(page_.gui.gui_info), "1100000000001000");
  GlobalFreePtr(s_.lpPtr);
  s_.lpPtr = nullptr;
  // Cancel after more changes: both records as before the dialog.
  EXPECT_EQ(RunDialog(IDD_COLOUR_CORRECTION_FOUR, GUICOLORCORRECTIONDLGPROC,
                      "dialog 1064\nselect 1326 \"Perceptual\"\nselect 1411 0\nselect 1327 \"Vivid\"\nclick 1703\n"), 0);
  EXPECT_EQ(Text(record_.gui.gui_info), "1100000000001000");
  EXPECT_EQ(Text(page_.gui.gui_info), "1100000000001000");
  GlobalFreePtr(s_.lpPtr);
  s_.lpPtr = nullptr;
}

TEST_F(ColourDialogsTest, APresetCorrectionShowsItsSelectionsAndNoValueBox) {
  s_.sParam = 2;  // "Office", key 8
  EXPECT_EQ(RunDialog(IDD_COLOUR_CORRECTION_FOUR, GUICOLORCORRECTIONDLGPROC,
                      "dialog 1064\n"
                      "expect-item 1410 0 \"Intent\\tVivid\"\n"
                      "expect-item 1410 1 \"Black\\tNo\"\n"
                      "expect-item 1411 0 \"Photo\\tVivid\"\n"
                      "expect-item 1412 0 \"Lines\\tPerceptual\"\n"
                      "expect-disabled 1950\n"
                      "click 1724\n"),
            1);
  GlobalFreePtr(s_.lpPtr);
  s_.lpPtr = nullptr;
}

TEST_F(ColourDialogsTest, MoreColourOffersTheFormatsOfTheColourModeAndStoresFileChoices) {
  struct Case {
    DWORD colorMode;
    int formats;
  };
  for (const Case c : {Case{1, 12}, Case{0, 4}}) {
    record_.gui.ulColorMode = c.colorMode;
    EXPECT_EQ(RunDialog(IDD_MORE_COLOUR, GUIMORECOLORDLGPROC,
                        "dialog 1062\nexpect-count 1333 " + std::to_string(c.formats) + "\nclick 1703\n"),
              0);
  }
  record_.gui.ulColorMode = 1;
  std::strcpy(s_.tcCurrentScreenName, "C:\\OLD.HFT");
  EXPECT_EQ(RunDialog(IDD_MORE_COLOUR, GUIMORECOLORDLGPROC,
                      "dialog 1062\n"
                      "select 1333 \"CMYK, 8 bits\"\n"
                      "expect-disabled 1538\n"
                      "select 1334 \"From a file\"\n"
                      "expect-enabled 1538\n"
                      "set 1538 \"C:\\\\PROFILES\\\\OFFICE.ICC\"\n"
                      "select 1335 \"None\"\n"
                      "picture \"more-colour.png\"\n"
                      "click 1740\n"),
            1);
  EXPECT_EQ(coretest::Packed(record_.gui.gui_info.dwColorFormat), 0x10000u);
  EXPECT_EQ(coretest::Packed(record_.gui.gui_info.sProfile), 2);
  EXPECT_STREQ(s_.tcCurrentProfileName, "C:\\PROFILES\\OFFICE.ICC");
  EXPECT_EQ(coretest::Packed(record_.gui.gui_info.sScreen), 0);
  EXPECT_STREQ(s_.tcCurrentScreenName, "");  // emptied without a screen file
  // The printer's own profile clears the path at OK.
  EXPECT_EQ(RunDialog(IDD_MORE_COLOUR, GUIMORECOLORDLGPROC, "dialog 1062\nselect 1334 \"The printer's own\"\nclick 1740\n"), 1);
  EXPECT_EQ(coretest::Packed(record_.gui.gui_info.sProfile), 1);
  EXPECT_STREQ(s_.tcCurrentProfileName, "");
}

TEST_F(ColourDialogsTest, ResolutionRowsRescaleLengthsCountedInDots) {
  struct Case {
    const char* what;
    DWORD oldResolution;
    SHORT marginLeft;
    SHORT expectLeft;
    LONG bind;
    LONG expectBind;
  };
  const Case cases[] = {
      {"300 to 600 doubles", 300, 120, 240, 50, 100},
      {"a field held to its range", 300, 20000, 32767, 50, 100},
      {"a stored resolution of 0 rescales nothing", 0, 120, 120, 50, 50},
  };
  for (const Case& c : cases) {
    QLDEVMODE r = record_;
    r.gui.ulResolution = c.oldResolution;
    r.gui.sMarginLeft = c.marginLeft;
    r.gui.lBindLong = c.bind;
    r.gui.ptlWMPosition.x = c.bind;
    r.gui.usOuterMargin = 10;
    ASSERT_TRUE(SelectResolution(&r, s_.lpPrnInfo, 1)) << c.what;
    EXPECT_EQ(coretest::Packed(r.gui.sMarginLeft), c.expectLeft) << c.what;
    EXPECT_EQ(coretest::Packed(r.gui.lBindLong), c.expectBind) << c.what;
    EXPECT_EQ(coretest::Packed(r.gui.ptlWMPosition.x), c.expectBind) << c.what;
    EXPECT_EQ(coretest::Packed(r.gui.ulResolution), 600u) << c.what;
    EXPECT_EQ(coretest::Packed(r.dm.dmPrintQuality), 600) << c.what;
    EXPECT_EQ(coretest::Packed(r.gui.gui_info.sResolution), 1) << c.what;
  }
  QLDEVMODE r = record_;
  EXPECT_FALSE(SelectResolution(&r, s_.lpPrnInfo, 7));  // no such row
}

TEST_F(ColourDialogsTest, ThePageStoresItsChoicesAndTheJobDataFollowsThem) {
  record_.gui.ulColorMode = 1;
  page_ = applied_ = record_;
  const INT_PTR rc = RunPage(
      "select 1304 \"300 dpi\"\n"
      "click 1209\n"
      "expect-enabled 1530\n"
      "set 1530 \"70\"\n"
      "set 1531 \"-12\"\n"
      "click 1809\n"
      "picture \"colour-page.png\"\n"
      "click OK\n");
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(s_.bApplied, 1);
  EXPECT_EQ(coretest::Packed(record_.dm.dmColor), 1);
  EXPECT_EQ(coretest::Packed(record_.gui.sContrast), 50);  // cut to the range
  EXPECT_EQ(coretest::Packed(record_.gui.sBrightness), -12);
  EXPECT_EQ(coretest::Packed(record_.gui.sBlackText), 1);
  EXPECT_EQ(coretest::Packed(record_.gui.gui_info.sResolution), 0);
  EXPECT_EQ(coretest::Packed(record_.gui.ulResolution), 300u);
  // The job data of the stored settings carries them.
  record_.gui.gui_info.dwColorFormat = 0x10000;
  std::vector<char> data(8192);
  DWORD size = DWORD(data.size());
  ASSERT_EQ(devmode2ocmdata(data.data(), &size, "Doc", prnjob::kVariantPrinter, &record_, s_.lpPrnInfo, s_.hXPI), 1);
  std::vector<std::string> entries;
  for (size_t at = 0; at < size && data[at] != '\0';) {
    entries.emplace_back(data.data() + at);
    at += entries.back().size() + 1;
  }
  auto has = [&](const std::string& e) { return std::find(entries.begin(), entries.end(), e) != entries.end(); };
  EXPECT_TRUE(has("contrast=50"));
  EXPECT_TRUE(has("brightness=-12"));
  EXPECT_TRUE(has("format=OCM_COLOR_CMYK8"));
  EXPECT_TRUE(has("dpi.x=300"));
}

TEST_F(ColourDialogsTest, ARenderedWatermarkTakesTheFileOfTheColourChoice) {
  std::vector<watermark> list(2);
  list[0].ulWMType = WM_KIND_TEXT;
  std::strcpy(list[0].tcMonoName, "C:\\PF\\0000000A.WM");
  std::strcpy(list[0].tcColorName, "C:\\PF\\0000000A.CWM");
  PRNINFO other = *s_.lpPrnInfo;
  other.sPDL = PDL_PCL6;
  struct Case {
    const char* what;
    const PRNINFO* info;
    SHORT dmColor;
    DWORD colorMode;
    const char* colourName;  // null: the list's
    bool followed;
    const char* result;
  };
  const std::string tooLong = "C:\\" + std::string(100, 'L') + ".CWM";
  const Case cases[] = {
      {"colour printing, another language", &other, 2, 1, nullptr, true, "C:\\PF\\0000000A.CWM"},
      {"monochrome printing", &other, 1, 1, nullptr, true, "C:\\PF\\0000000A.WM"},
      {"the second colour mode", &other, 1, 42, nullptr, true, "C:\\PF\\0000000A.CWM"},
      {"the image language", s_.lpPrnInfo, 2, 1, nullptr, true, "C:\\PF\\0000000A.WM"},
      {"a colour file too long for the settings", &other, 2, 1, tooLong.c_str(), false, "C:\\PF\\0000000A.WM"},
  };
  for (const Case& c : cases) {
    watermark w = list[0];
    if (c.colourName) std::strcpy(w.tcColorName, c.colourName);
    QLDEVMODE r = record_;
    r.gui.ulWMType = QL_WMTYPE_RENDERED_FILE;
    std::memset(r.gui.wcWMOverlayName, 0, sizeof r.gui.wcWMOverlayName);
    std::strcpy(r.gui.wcWMOverlayName, "C:\\PF\\0000000A.WM");
    r.dm.dmColor = c.dmColor;
    r.gui.ulColorMode = c.colorMode;
    std::vector<watermark> l = {w, watermark{}};
    EXPECT_EQ(FollowRenderedWatermark(&r, c.info, l.data(), int(l.size())), c.followed) << c.what;
    EXPECT_STREQ(r.gui.wcWMOverlayName, c.result) << c.what;
  }
  // A name no record has stays.
  QLDEVMODE r = record_;
  r.gui.ulWMType = QL_WMTYPE_RENDERED_FILE;
  std::strcpy(r.gui.wcWMOverlayName, "C:\\ELSEWHERE.WM");
  EXPECT_FALSE(FollowRenderedWatermark(&r, &other, list.data(), int(list.size())));
  EXPECT_STREQ(r.gui.wcWMOverlayName, "C:\\ELSEWHERE.WM");
}

}  // namespace
