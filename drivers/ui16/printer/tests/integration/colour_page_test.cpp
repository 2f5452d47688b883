// The Colour page on the printer sheet, played by UI scripts on a printer
// of the image-language sample with colour options of every class:
// user-defined and preset corrections through the page's Details button,
// Cancel of the dialog restoring the option arrays, the page's choices
// (resolution with its rescale, tone values cut to their range, black
// text, the page check) stored with DM_UPDATE and reaching the
// output-module job data, an easy set refreshing the page, and the sheet's
// Cancel storing nothing. The more-colour dialog opened from the page by a
// right double click on the logo, its choices stored by the sheet's OK;
// its rules also run on the sheet's state in-process.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

#include "dialog_session_support.h"
#include "sheet_support.h"
#include "ui16/colour_dialogs.h"
#include "ui16/ocm_job_text.h"
#include "ui16/xpi_format.h"

namespace {

constexpr char kColours[] = "Colours C8800";

class ColourPageTest : public sheettest::PrinterSheetRoot {
 protected:
  void SetUp() override {
    PrinterSheetRoot::SetUp();
    WriteVariant("verantoc8800.xpt",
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
                 "string 821 \"Off\"\nstring 823 \"Mine\"\nstring 824 \"Office\"",
                 "COLOURS.XPI");
    coretest::InstallPrinter(kColours, "COLOURS C8800",
                             {{"COLOURS.XPI", "FAX.DRV", "DRVUI16.DLL", "DRVML.DLL"}, "", "", "FAX.DRV"});
  }
  // The sheet on the Colour page (the third), played by `script`; the
  // record handed over in colour on the first colour mode.
  Run RunColourPage(const std::string& script, SHORT mode = DM_UPDATE) {
    const auto colour = [](QLDEVMODE* r) {
      r->dm.dmColor = 2;
      r->gui.ulColorMode = 1;
    };
    return RunOwnSheetWith(kColours, colour, "dialog \"" + std::string(kColours) + "\"\npage 2\n" + script, mode,
                           PictureFolder());
  }
  static std::string Back() { return "dialog \"" + std::string(kColours) + "\"\n"; }
  // The four option arrays (text, image, graphics, general), read bytewise.
  static std::string Arrays(const GUI_INFO& g) {
    SHORT values[16];
    std::memcpy(values, reinterpret_cast<const BYTE*>(&g) + offsetof(GUI_INFO, sTextOption), sizeof values);
    std::string out;
    for (SHORT v : values) out += std::to_string(v);
    return out;
  }
  // The output module's job data of a record: its entries.
  static std::vector<std::string> JobData(QLDEVMODE& r, const char* printer) {
    dialogtest::SessionModel model(printer, printer);
    std::vector<char> data(8192);
    DWORD size = DWORD(data.size());
    EXPECT_EQ(devmode2ocmdata(data.data(), &size, "Doc", printer, &r, model.info, model.xpi), 1);
    std::vector<std::string> entries;
    for (size_t at = 0; at < size && data[at] != '\0';) {
      entries.emplace_back(data.data() + at);
      at += entries.back().size() + 1;
    }
    return entries;
  }
  static bool Has(const std::vector<std::string>& entries, const std::string& e) {
    return std::find(entries.begin(), entries.end(), e) != entries.end();
  }
};

TEST_F(ColourPageTest, AUserDefinedCorrectionPicksValuesAndTheDialogsCancelPutsThemBack) {
  const std::string script =
      "expect-enabled 1316\n"
      "select 1316 \"User-defined\"\n"
      "expect-enabled 1711\n"
      "click 1711\n"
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
      "select 1329 \"Vivid\"\n"
      "picture \"colour-correction.png\"\n"
      "click 1724\n" + Back() +
      // More changes, then the dialog's Cancel: the arrays as the first OK left them.
      "click 1711\n"
      "dialog 1064\n"
      "select 1326 \"Perceptual\"\n"
      "select 1411 0\n"
      "select 1327 \"Vivid\"\n"
      "click 1703\n" + Back();
  const Run run = RunColourPage(script + "click OK\n");
  EXPECT_EQ(ScriptError(), "");
  EXPECT_EQ(run.shown, 1);
  const QLDEVMODE r = TakeStoredRecord(kColours);
  EXPECT_EQ(Arrays(r.gui.gui_info), "1100000000001000");
  EXPECT_EQ(+r.gui.gui_info.sColorCorrection, 1);

  const Run cancelled = RunColourPage(script + "click CANCEL\n");
  EXPECT_EQ(ScriptError(), "");
  EXPECT_EQ(cancelled.shown, 2);
  EXPECT_TRUE(StoredDefaults(kColours).empty());
}

TEST_F(ColourPageTest, APresetCorrectionShowsItsSelectionsAndNoValueBox) {
  RunColourPage("select 1316 \"Office\"\n"
                "picture \"colour-page-image-colour.png\"\n"
                "click 1711\n"
                "dialog 1064\n"
                "expect-item 1410 0 \"Intent\\tVivid\"\n"
                "expect-item 1410 1 \"Black\\tNo\"\n"
                "expect-item 1411 0 \"Photo\\tVivid\"\n"
                "expect-item 1412 0 \"Lines\\tPerceptual\"\n"
                "expect-disabled 1950\n"
                "click 1724\n" + Back() + "click CANCEL\n");
  EXPECT_EQ(ScriptError(), "");
  EXPECT_TRUE(StoredDefaults(kColours).empty());
}

TEST_F(ColourPageTest, ThePagesChoicesAreStoredAndReachTheJobData) {
  const QLDEVMODE before = Defaults(kColours);
  const Run run = RunColourPage(
      "select 1304 \"600 dpi\"\n"
      "click 1209\n"
      "expect-enabled 1530\n"
      "expect-disabled 1316\n"
      "set 1530 \"70\"\n"
      "expect-text 1530 \"50\"\n"  // cut to the range as it is typed
      "set 1531 \"-12\"\n"
      "click 1809\n"
      "click 5204\n"
      "click 5706\n"
      "picture \"colour-page-image-printer.png\"\n"
      "click 5705\n"
      "picture \"colour-page-image.png\"\n"
      "click OK\n");
  EXPECT_EQ(ScriptError(), "");
  EXPECT_EQ(run.shown, 1);
  QLDEVMODE r = TakeStoredRecord(kColours);
  EXPECT_EQ(+r.dm.dmColor, 1);
  EXPECT_EQ(+r.gui.sContrast, 50);
  EXPECT_EQ(+r.gui.sBrightness, -12);
  EXPECT_EQ(+r.gui.sBlackText, 1);
  EXPECT_EQ(+r.gui.gui_info.bColorPageCheck, 1);
  EXPECT_EQ(+r.gui.gui_info.sResolution, 1);
  EXPECT_EQ(+r.gui.ulResolution, 600u);
  EXPECT_EQ(+r.dm.dmPrintQuality, 600);
  // Lengths counted in dots follow the resolution.
  EXPECT_EQ(+r.gui.sMarginLeft, 2 * before.gui.sMarginLeft);
  const std::vector<std::string> entries = JobData(r, kColours);
  EXPECT_TRUE(Has(entries, "contrast=50"));
  EXPECT_TRUE(Has(entries, "brightness=-12"));
  EXPECT_TRUE(Has(entries, "dpi.x=600"));
}

// The tone edits' keys: steps of 1 and 10, Home 0, End 50, never past
// -50..50; the bars and the stored value follow.
TEST_F(ColourPageTest, TheToneEditsKeysStepWithinTheirRange) {
  struct Key {
    const char* edit;
    const char* key;
    const char* shown;
  };
  const Key keys[] = {
      {"1530", "end", "50"},    {"1530", "up", "50"},     {"1530", "pageup", "50"}, {"1530", "home", "0"},
      {"1530", "down", "-1"},   {"1530", "pagedown", "-11"}, {"1531", "pagedown", "-10"},
      {"1531", "pagedown", "-20"}, {"1531", "pagedown", "-30"}, {"1531", "pagedown", "-40"},
      {"1531", "pagedown", "-50"}, {"1531", "pagedown", "-50"}, {"1531", "up", "-49"},
  };
  std::string script = "click 1209\nset 1530 \"0\"\nset 1531 \"0\"\n";
  for (const Key& k : keys)
    script += std::string("key ") + k.edit + " " + k.key + "\nexpect-text " + k.edit + " \"" + k.shown + "\"\n";
  const Run run = RunColourPage(script + "click OK\n");
  EXPECT_EQ(ScriptError(), "");
  EXPECT_EQ(run.shown, 1);
  const QLDEVMODE r = TakeStoredRecord(kColours);
  EXPECT_EQ(+r.gui.sContrast, -11);
  EXPECT_EQ(+r.gui.sBrightness, -49);
}

// The factory easy set puts the record's choices back on the open page.
TEST_F(ColourPageTest, AnEasySetRefreshesThePage) {
  RunColourPage("click 1209\n"
                "expect-checked 1209\n"
                "select 5404 \"Factory Default\"\n"
                "expect-checked 1208\n"
                "expect-enabled 1316\n"
                "click CANCEL\n",
                0);
  EXPECT_EQ(ScriptError(), "");
}

// The page's road to the more-colour dialog: a right double click on the
// logo (anywhere else, or on a page of another language, opens nothing);
// what is chosen there is stored by the sheet's OK, by its Cancel not.
TEST_F(ColourPageTest, TheLogosRightDoubleClickOpensMoreColourAndOkStoresItsChoices) {
  const std::string choose =
      "right-double-click-at 1651 5 5\n"  // the preview: nothing opens
      "expect-enabled 1304\n"
      "right-double-click-at 1655 5 5\n"
      "dialog 1062\n"
      "expect-count 1333 12\n"
      "select 1333 \"CMYK, 8 bits\"\n"
      "select 1334 \"The printer's own\"\n"
      "picture \"more-colour-from-the-logo.png\"\n"
      "click 1740\n" + Back();
  Run run = RunColourPage(choose + "click CANCEL\n");
  EXPECT_EQ(ScriptError(), "");
  EXPECT_EQ(run.shown, 2);
  EXPECT_TRUE(StoredDefaults(kColours).empty());

  run = RunColourPage(choose + "click OK\n");
  EXPECT_EQ(ScriptError(), "");
  EXPECT_EQ(run.shown, 1);
  QLDEVMODE r = TakeStoredRecord(kColours);
  EXPECT_EQ(+r.gui.gui_info.dwColorFormat, 0x10000u);
  EXPECT_EQ(+r.gui.gui_info.sProfile, 1);
  const std::vector<std::string> entries = JobData(r, kColours);
  EXPECT_TRUE(Has(entries, "format=OCM_COLOR_CMYK8"));
  EXPECT_TRUE(Has(entries, "cmm=FALSE"));

  // The dialog's Cancel changes nothing: the sheet's OK has nothing to store.
  run = RunColourPage("right-double-click-at 1655 5 5\ndialog 1062\nselect 1333 \"CMYK, 8 bits\"\nclick 1703\n" +
                      Back() + "click OK\n");
  EXPECT_EQ(ScriptError(), "");
  EXPECT_EQ(run.shown, 2);
  EXPECT_TRUE(StoredDefaults(kColours).empty());

  // A page of another language has no more-colour dialog.
  RunOwnSheet(prnjob::kPcl6Printer,
              "dialog \"" + std::string(prnjob::kPcl6Printer) + "\"\npage 2\nright-double-click-at 1655 5 5\n"
              "click 1209\nclick CANCEL\n",
              DM_UPDATE);
  EXPECT_EQ(ScriptError(), "");
}

TEST_F(ColourPageTest, MoreColourOffersTheFormatsOfTheColourModeAndStoresFileChoices) {
  QLDEVMODE record = Defaults(kColours);
  PROMPT* p = GetPrompt(&record, &record);
  ASSERT_NE(p, nullptr);
  auto run = [&](const std::string& script) {
    return dialogtest::Played(script, [&] {
      return DialogBoxParamA(p->hResource, MAKEINTRESOURCEA(IDD_MORE_COLOUR), nullptr, GUIMORECOLORDLGPROC,
                             reinterpret_cast<LPARAM>(static_cast<SHEETBASE*>(p)));
    });
  };
  struct Case {
    DWORD colorMode;
    int formats;
  };
  for (const Case c : {Case{1, 12}, Case{0, 4}}) {
    record.gui.ulColorMode = c.colorMode;
    EXPECT_EQ(run("dialog 1062\nexpect-count 1333 " + std::to_string(c.formats) + "\nclick 1703\n"), 0);
  }
  record.gui.ulColorMode = 1;
  std::strcpy(p->tcCurrentScreenName, "C:\\OLD.HFT");
  EXPECT_EQ(run("dialog 1062\n"
                "select 1333 \"CMYK, 8 bits\"\n"
                "expect-disabled 1538\n"
                "select 1334 \"From a file\"\n"
                "expect-enabled 1538\n"
                "set 1538 \"C:\\\\PROFILES\\\\OFFICE.ICC\"\n"
                "select 1335 \"None\"\n"
                "picture \"more-colour.png\"\n"
                "click 1740\n"),
            1);
  EXPECT_EQ(+record.gui.gui_info.dwColorFormat, 0x10000u);
  EXPECT_EQ(+record.gui.gui_info.sProfile, 2);
  EXPECT_STREQ(p->tcCurrentProfileName, "C:\\PROFILES\\OFFICE.ICC");
  EXPECT_EQ(+record.gui.gui_info.sScreen, 0);
  EXPECT_STREQ(p->tcCurrentScreenName, "");  // emptied without a screen file
  EXPECT_TRUE(Has(JobData(record, kColours), "format=OCM_COLOR_CMYK8"));
  // The printer's own profile clears the path at OK.
  EXPECT_EQ(run("dialog 1062\nselect 1334 \"The printer's own\"\nclick 1740\n"), 1);
  EXPECT_EQ(+record.gui.gui_info.sProfile, 1);
  EXPECT_STREQ(p->tcCurrentProfileName, "");
  FreePrompt(p);
}

TEST_F(ColourPageTest, ResolutionRowsRescaleLengthsCountedInDots) {
  dialogtest::SessionModel model(kColours, kColours);
  ASSERT_NE(model.info, nullptr);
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
  const QLDEVMODE base = Defaults(kColours);
  for (const Case& c : cases) {
    QLDEVMODE r = base;
    r.gui.ulResolution = c.oldResolution;
    r.gui.sMarginLeft = c.marginLeft;
    r.gui.lBindLong = c.bind;
    r.gui.ptlWMPosition.x = c.bind;
    r.gui.usOuterMargin = 10;
    ASSERT_TRUE(SelectResolution(&r, model.info, 1)) << c.what;
    EXPECT_EQ(+r.gui.sMarginLeft, c.expectLeft) << c.what;
    EXPECT_EQ(+r.gui.lBindLong, c.expectBind) << c.what;
    EXPECT_EQ(+r.gui.ptlWMPosition.x, c.expectBind) << c.what;
    EXPECT_EQ(+r.gui.ulResolution, 600u) << c.what;
    EXPECT_EQ(+r.dm.dmPrintQuality, 600) << c.what;
    EXPECT_EQ(+r.gui.gui_info.sResolution, 1) << c.what;
  }
  QLDEVMODE r = base;
  EXPECT_FALSE(SelectResolution(&r, model.info, 7));  // no such row
}

TEST_F(ColourPageTest, ARenderedWatermarkTakesTheFileOfTheColourChoice) {
  dialogtest::SessionModel model(kColours, kColours);
  ASSERT_NE(model.info, nullptr);
  std::vector<watermark> list(2);
  list[0].ulWMType = WM_KIND_TEXT;
  std::strcpy(list[0].tcMonoName, "C:\\PF\\0000000A.WM");
  std::strcpy(list[0].tcColorName, "C:\\PF\\0000000A.CWM");
  PRNINFO other = *model.info;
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
      {"the image language", model.info, 2, 1, nullptr, true, "C:\\PF\\0000000A.WM"},
      {"a colour file too long for the settings", &other, 2, 1, tooLong.c_str(), false, "C:\\PF\\0000000A.WM"},
  };
  const QLDEVMODE base = Defaults(kColours);
  for (const Case& c : cases) {
    watermark w = list[0];
    if (c.colourName) std::strcpy(w.tcColorName, c.colourName);
    QLDEVMODE r = base;
    r.gui.ulWMType = QL_WMTYPE_RENDERED_FILE;
    std::memset(r.gui.wcWMOverlayName, 0, sizeof r.gui.wcWMOverlayName);
    std::strcpy(r.gui.wcWMOverlayName, "C:\\PF\\0000000A.WM");
    r.dm.dmColor = c.dmColor;
    r.gui.ulColorMode = c.colorMode;
    std::vector<watermark> l = {w, watermark{}};
    EXPECT_EQ(FollowRenderedWatermark(&r, c.info, l.data(), int(l.size())), c.followed) << c.what;
    EXPECT_STREQ(r.gui.wcWMOverlayName, c.result) << c.what;
  }
  // A watermark the printer draws from its text (the list record's
  // monochrome name is its text, no files) keeps its text in colour.
  watermark drawn{};
  drawn.ulWMType = WM_KIND_TEXT;
  std::strcpy(drawn.tcWMString, "DRAFT");
  std::strcpy(drawn.tcMonoName, "DRAFT");
  QLDEVMODE text = base;
  text.gui.ulWMType = 5;  // a text watermark the printer draws
  std::memset(text.gui.wcWMOverlayName, 0, sizeof text.gui.wcWMOverlayName);
  std::strcpy(text.gui.wcWMOverlayName, "DRAFT");
  text.dm.dmColor = 2;
  std::vector<watermark> drawnList = {drawn, watermark{}};
  EXPECT_FALSE(FollowRenderedWatermark(&text, &other, drawnList.data(), int(drawnList.size())));
  EXPECT_STREQ(text.gui.wcWMOverlayName, "DRAFT");
  // A name no record has stays.
  QLDEVMODE r = base;
  r.gui.ulWMType = QL_WMTYPE_RENDERED_FILE;
  std::strcpy(r.gui.wcWMOverlayName, "C:\\ELSEWHERE.WM");
  EXPECT_FALSE(FollowRenderedWatermark(&r, &other, list.data(), int(list.size())));
  EXPECT_STREQ(r.gui.wcWMOverlayName, "C:\\ELSEWHERE.WM");
}

}  // namespace
