// The paper page played by UI scripts as a user would, for each sample
// model: the papers and resolutions offered, the record after OK and after
// Cancel, the scale target, the pictures shown; then the page's own
// pictures (the layout of a paper sent as it is and of one scaled to A4).
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "gui_test_support.h"
#include "page_in_sheet.h"
#include "sheet.h"
#include "ui16/paper_sizes.h"
#include "win/handles.h"
#include "win/pngfile.h"
#include "win/snapshot.h"
#include "win/uiscript.h"
#include "win/windowsx.h"
#include "xpi_model.h"

namespace {

// Opens the fax driver's paper sheet in two ways and checks what it leaves behind. For whole-sheet
// tests, RunSheet turns a text script into a dialog driver, lets GUIPROMPT show the sheet under it
// and keeps the resulting record in `after_`, which the test compares with the model's data. The
// picture tests hold a live page open through OpenPage, change its combos by messages and look at
// visible controls or drawn pixels. Sample or hand-written models must be installed under the
// printer's name before either way is used. The fixture also compares the live slot count before
// and after a test to catch leaks.
class PaperPageTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    slots_ = mfp::LiveSlotCount();
    // Kept in the build folder for people to look at.
    pictures_ = std::string(MFP_BUILD_DIR_PATH) + "/faxui16_pictures";
    mkdir(pictures_.c_str(), 0700);
  }
  void TearDown() override {
    // The driver was given a raw pointer to `script_`, which dies with the fixture, so it is taken
    // back here.
    mfp::SetDialogDriver(nullptr);
    EXPECT_EQ(mfp::LiveSlotCount(), slots_) << "a block or the state outlived the sheet";
    GuiTest::TearDown();
  }

  // Runs the module's own sheet for `printer` on `record` with `script`;
  // answers GUIPROMPT's answer and leaves the record after the sheet in
  // `after_`.
  LONG RunSheet(const std::string& printer, const QLDEVMODE& record, const std::string& script) {
    // The sheet works on a heap copy, so the caller's `record` stays as it was and can serve as
    // the reference for later comparisons.
    auto* r = static_cast<QLDEVMODE*>(GlobalAllocPtr(GHND, sizeof(QLDEVMODE)));
    std::memcpy(r, &record, sizeof *r);
    std::string error;
    // The first script line names the dialog by its title: for printer "Office Fax" it is "Office
    // Fax Document Settings". The callers' scripts therefore start with the steps inside the
    // sheet.
    script_ = mfp::UiScript::Parse("dialog \"" + printer + " Document Settings\"\n" + script, &error);
    EXPECT_NE(script_, nullptr) << error;
    // 0 is neither of the answers the tests expect (1 for a stored change, 2 for none).
    if (!script_) return 0;
    script_->SetPictureFolder(pictures_);
    mfp::SetDialogDriver(script_.get());
    const LONG shown = GUIPROMPT(nullptr, r, &r->gui, nullptr, 0, 1, DM_UPDATE);
    // Copied before the cleanup call, which is handed the same block.
    after_ = *r;
    GUICLEANUPPROMPT(r, &r->gui);
    return shown;
  }

  std::unique_ptr<mfp::UiScript> script_;
  QLDEVMODE after_{};
  std::string pictures_;
  size_t slots_ = 0;
};

// One sample model with the choice to make and the values expected in the record. The order of
// `papers` and `resolutions` matters, because the items are checked by index.
struct ModelCase {
  const char* file;                 // compiled sample model
  std::vector<std::string> papers;  // the paper combo's items
  std::vector<std::string> resolutions;
  const char* choose;     // the paper chosen
  SHORT paper;            // its number
  // Zero-based position in `resolutions`, and also the value expected in sResolution after OK.
  int resolution;         // the resolution index chosen
  SHORT winResolution, x, y;
  // The paper number the page is sent as. It equals `paper` unless the paper is scaled: A3 (8) in
  // the VERANTOC7300 row expects A4 (9).
  SHORT scaleTarget;
};

const ModelCase kModels[] = {
    {"VERANTO7140", {"A4", "Letter", "Legal"}, {"Standard", "Fine", "Superfine"}, "Legal", 5, 2, 300, 300, 300, 5},
    {"VERANTOC5200", {"A4", "Letter", "Legal"}, {"Standard", "Fine"}, "Letter", 1, 1, 1200, 1200, 1200, 1},
    {"VERANTOC7300", {"A4", "Letter", "Legal", "A3"}, {"Standard", "Fine"}, "A3", 8, 0, 600, 600, 600, 9},
    {"VERANTOC8800", {"A4", "Letter", "Legal"}, {"Standard", "Fine"}, "A4", 9, 1, 600, 600, 600, 9},
    {"VERANTOP4100", {"A4", "Letter", "Legal"}, {"Standard", "Fine"}, "Legal", 5, 0, 600, 600, 600, 5},
    {"VERANTOP6500", {"A4", "Letter", "Legal"}, {"Standard", "Fine"}, "Letter", 1, 1, 1200, 1200, 1200, 1},
};

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

TEST_F(PaperPageTest, EachSampleModelOffersItsPapersAndStoresTheChoiceOnOk) {
  for (const ModelCase& m : kModels) {
    SCOPED_TRACE(m.file);
    const std::string printer = std::string("Fax ") + m.file;
    coretest::InstallSamplePrinter(root_, printer, m.file);
    QLDEVMODE start = Defaults(printer);
    // Starts from a paper other than the chosen one: Letter (1) when A4 is chosen, A4 (9)
    // otherwise. A sheet closed with nothing changed answers 2, not the 1 expected below.
    start.dm.dmPaperSize = m.paper == 9 ? 1 : 9;  // a change to make
    // Control 3104 is the paper combo, 3106 the orientation and 3108 the resolution. For
    // VERANTO7140 the script begins with expect-count 3104 3, then expect-item 3104 0 "A4".
    std::string script = "expect-count 3104 " + std::to_string(m.papers.size()) + "\n";
    for (size_t i = 0; i < m.papers.size(); ++i)
      script += "expect-item 3104 " + std::to_string(i) + " " + Quoted(m.papers[i]) + "\n";
    script += "expect-count 3108 " + std::to_string(m.resolutions.size()) + "\n";
    for (size_t i = 0; i < m.resolutions.size(); ++i)
      script += "expect-item 3108 " + std::to_string(i) + " " + Quoted(m.resolutions[i]) + "\n";
    script += "expect-item 3106 0 \"Portrait\"\nexpect-item 3106 1 \"Landscape\"\n";
    // Paper and orientation are chosen by their text, the resolution by its index. The checks
    // above come first in the script, so they see the lists before a choice is made.
    script += std::string("select 3104 ") + Quoted(m.choose) + "\nselect 3106 \"Landscape\"\nselect 3108 " +
              std::to_string(m.resolution) + "\nclick OK\n";
    EXPECT_EQ(RunSheet(printer, start, script), 1);
    EXPECT_EQ(script_->Error(), "");

    const DEVMODE& dm = after_.dm;
    const DDIGUIINFO& g = after_.gui;
    SHORT width = 0, length = 0, targetWidth = 0, targetLength = 0;
    // The expected sizes come from GetDimensions for the same printer, so the test holds the
    // record to the driver's own figures instead of fixed numbers.
    GetDimensions(printer.c_str(), nullptr, m.paper, &width, &length);
    GetDimensions(printer.c_str(), nullptr, m.scaleTarget, &targetWidth, &targetLength);
    // The unary plus promotes the SHORT field to an int value, so the macro binds to a temporary
    // and not to the field inside the record; DWORD{...} does the same below.
    EXPECT_EQ(+dm.dmPaperSize, +m.paper);
    EXPECT_EQ(+dm.dmPaperWidth, +width);
    EXPECT_EQ(+dm.dmPaperLength, +length);
    EXPECT_EQ(+dm.dmOrientation, +2);
    EXPECT_EQ(+g.gui_info.sResolution, +m.resolution);
    EXPECT_EQ(DWORD{g.ulResolution}, DWORD(m.winResolution));
    EXPECT_EQ(+dm.dmPrintQuality, +m.x);
    EXPECT_EQ(+dm.dmYResolution, +m.y);
    EXPECT_EQ(+g.sScaleTarget, +m.scaleTarget);
    EXPECT_EQ(+g.sTargetWidth, +targetWidth);
    EXPECT_EQ(+g.sTargetLength, +targetLength);
  }
}

TEST_F(PaperPageTest, CancelAndAChangeTakenBackLeaveTheRecord) {
  coretest::InstallSamplePrinter(root_, "Office Fax", "VERANTO7140");
  const QLDEVMODE start = Defaults("Office Fax");
  // `back` is the orientation the record starts with, so selecting `other` and then `back` ends
  // where it began, whichever default the printer has.
  const std::string back = start.dm.dmOrientation == 1 ? "Portrait" : "Landscape";
  const std::string other = start.dm.dmOrientation == 1 ? "Landscape" : "Portrait";
  struct {
    const char* name;
    std::string script;
  } cases[] = {
      {"cancel", "select 3104 \"Legal\"\nselect 3108 2\nclick CANCEL\n"},
      {"changed back", "select 3106 " + Quoted(other) + "\nselect 3106 " + Quoted(back) + "\nclick OK\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // OK without a net change gives the same answer as Cancel.
    EXPECT_EQ(RunSheet("Office Fax", start, c.script), 2);
    EXPECT_EQ(script_->Error(), "");
    // Compares the whole DEVMODE part byte by byte, so a change to a field that no script touches
    // is caught too.
    EXPECT_EQ(std::memcmp(&after_.dm, &start.dm, sizeof start.dm), 0);
    EXPECT_EQ(+after_.gui.gui_info.sResolution, +start.gui.gui_info.sResolution);
    EXPECT_EQ(+after_.gui.sScaleTarget, +start.gui.sScaleTarget);
  }
}

// A model with the five fax papers and four resolutions.
void InstallWideModel(const std::string& root, const std::string& printer) {
  // The name numbers 601 to 604 refer to the string lines under the language entry. The first
  // resolution differs in x and y (200 by 100), the others are square.
  const std::string text =
      "model \"WIDE\"\npdl image\npapers 1 5 8 9 12\n"
      "resolution name=601 win=100 x=200 y=100\nresolution name=602 win=200 x=200 y=200\n"
      "resolution name=603 win=300 x=300 y=300\nresolution name=604 win=400 x=400 y=400\n"
      "language 9\nstring 601 \"a\"\nstring 602 \"b\"\nstring 603 \"c\"\nstring 604 \"d\"\n";
  std::vector<uint8_t> xpi;
  std::string error;
  // ASSERT_TRUE needs a function returning void, and a failure leaves just this helper, not the
  // test that called it.
  ASSERT_TRUE(xpic::CompileXpi(text, ".", &xpi, &error)) << error;
  coretest::WriteFileBytes(coretest::SystemDir(root) + "/WIDE.XPI", xpi.data(), xpi.size());
  coretest::InstallPrinter(printer, "WIDE", {{"WIDE.XPI", "FAX.DRV"}, "", "", "FAX.DRV"});
}

TEST_F(PaperPageTest, BFourIsSentScaledToAFour) {
  InstallWideModel(root_, "Wide Fax");
  QLDEVMODE start = Defaults("Wide Fax");
  start.dm.dmPaperSize = 9;
  // The combo does not follow the order of the model's papers line: 8 stands third there, yet A3
  // is item 3, after three others. The text "B4 -> A4" is checked before OK, so it must follow the
  // selection at once.
  EXPECT_EQ(RunSheet("Wide Fax", start,
                     "expect-item 3104 3 \"A3\"\nexpect-item 3104 4 \"B4\"\nexpect-count 3108 4\n"
                     "select 3104 \"B4\"\npicture \"b4.png\"\nexpect-text 3109 \"B4 -> A4\"\nclick OK\n"),
            1);
  EXPECT_EQ(script_->Error(), "");
  SHORT width = 0, length = 0, a4Width = 0, a4Length = 0;
  GetDimensions("Wide Fax", nullptr, 12, &width, &length);
  GetDimensions("Wide Fax", nullptr, 9, &a4Width, &a4Length);
  EXPECT_EQ(+after_.dm.dmPaperSize, +12);
  EXPECT_EQ(+after_.dm.dmPaperWidth, +width);
  EXPECT_EQ(+after_.dm.dmPaperLength, +length);
  // The record keeps B4 (12) as its paper and its size, while the target fields describe the A4
  // page.
  EXPECT_EQ(+after_.gui.sScaleTarget, +9);
  EXPECT_EQ(+after_.gui.sTargetWidth, +a4Width);
  EXPECT_EQ(+after_.gui.sTargetLength, +a4Length);
}

TEST_F(PaperPageTest, AResolutionIndexTheModelLacksShowsNoPictureAndIsNotApplied) {
  coretest::InstallSamplePrinter(root_, "Office Fax", "VERANTO7140");
  QLDEVMODE start = Defaults("Office Fax");
  // The model has three resolutions, indexes 0 to 2, so 7 matches none.
  start.gui.gui_info.sResolution = 7;  // from another model or program
  // Marker values: finding them unchanged after OK shows that no resolution was written over them.
  start.gui.ulResolution = 1234;
  start.dm.dmPrintQuality = 77;
  start.dm.dmYResolution = 66;
  start.dm.dmPaperSize = 9;
  EXPECT_EQ(RunSheet("Office Fax", start, "select 3104 \"Letter\"\nclick OK\n"), 1);
  EXPECT_EQ(script_->Error(), "");
  // The bad resolution does not hold up the rest: the new paper is stored and the sheet answers 1.
  EXPECT_EQ(+after_.dm.dmPaperSize, +1);
  EXPECT_EQ(DWORD{after_.gui.ulResolution}, 1234u);
  EXPECT_EQ(+after_.dm.dmPrintQuality, +77);
  EXPECT_EQ(+after_.dm.dmYResolution, +66);
  EXPECT_TRUE(Traced("ERROR: The model has no resolution 7.\n"));
}

// The page alone in a modeless sheet, for looking at its windows.
struct OpenPage {
  PROMPT* p = nullptr;
  std::unique_ptr<PageInSheet> open;
  HWND page = nullptr;
  // When GetPrompt gives null, `open` and `page` stay null as well, so tests assert on `page`
  // before using the rest.
  explicit OpenPage(QLDEVMODE* record) : p(GetPrompt(record)) {
    if (!p) return;
    open = std::make_unique<PageInSheet>(p, 3101, ZRB_GUIPAPERDLGPROC);
    page = open->page;
  }
  ~OpenPage() {
    // The window goes first, while the prompt it was built on still exists; then the sheet's
    // blocks are released, and last the prompt itself.
    open.reset();
    if (p) {
      ReleaseSheetBlocks(p);
      FreePrompt(p);
    }
  }
  // IsWindowVisible is also false when a parent window is hidden, so this answers for the page as
  // a whole too.
  bool Shown(int id) const { return IsWindowVisible(GetDlgItem(page, id)) != FALSE; }
  // CB_SETCURSEL sends no CBN_SELCHANGE to the parent, so the notification is sent by hand;
  // without it the page would not learn of the new choice.
  void Select(int id, int index) {
    SendDlgItemMessageA(page, id, CB_SETCURSEL, WPARAM(index), 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(GetDlgItem(page, id)));
  }
};

TEST_F(PaperPageTest, TheOrientationAndResolutionPicturesFollowTheChoice) {
  InstallWideModel(root_, "Wide Fax");
  QLDEVMODE r = Defaults("Wide Fax");
  r.dm.dmOrientation = 1;
  r.gui.gui_info.sResolution = 1;
  OpenPage open(&r);
  ASSERT_NE(open.page, nullptr);
  const int pictures[] = {3009, 3010, 3011, 3012, 3013, 3014};
  // Lists the visible pictures, resolution ones first and the orientation pair 3007 and 3008 last;
  // the expected vectors keep that order.
  auto shownPictures = [&] {
    std::vector<int> shown;
    for (int id : pictures)
      if (open.Shown(id)) shown.push_back(id);
    if (open.Shown(3007)) shown.push_back(3007);
    if (open.Shown(3008)) shown.push_back(3008);
    return shown;
  };
  // With resolution index 1, portrait shows 3010 and landscape 3013. Index 0 in landscape gives
  // 3012, so the landscape pictures seen here are 3012 plus the index.
  EXPECT_EQ(shownPictures(), (std::vector<int>{3010, 3007}));
  open.Select(3106, 1);  // landscape
  EXPECT_EQ(shownPictures(), (std::vector<int>{3013, 3008}));
  open.Select(3108, 0);
  EXPECT_EQ(shownPictures(), (std::vector<int>{3012, 3008}));
  open.Select(3108, 3);  // no picture for index 3
  EXPECT_EQ(shownPictures(), (std::vector<int>{3008}));
  // The choice is stored even though it has no picture.
  EXPECT_EQ(+open.p->ZRB_lpGuiInfo->sResolution, 3);
}

// Pixels of a picture.
struct Pixels {
  mfp::WindowPicture picture;
  uint32_t At(int x, int y) const {
    // Rows lie one after another without padding, three bytes to a pixel, and the first byte ends
    // up highest in the result. In a picture 100 wide, pixel (2, 1) starts at byte 306. The
    // coordinates must lie inside the picture.
    const uint8_t* q = &picture.rgb[(size_t(y) * picture.width + x) * 3];
    return uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2];
  }
  // The bounding box of the white pixels inside `r`.
  RECT WhiteBox(const RECT& r) const {
    // The box starts inside out, so the first white pixel sets all four sides. In {0, 0, 10, 10} a
    // lone pixel at (3, 4) gives {3, 4, 4, 5}, right and bottom being exclusive. With no white
    // pixel the width and height stay negative.
    RECT box{r.right, r.bottom, r.left, r.top};
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (At(x, y) == 0xFFFFFF) {
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1);
          box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box;
  }
  int Count(const RECT& r, uint32_t colour) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += At(x, y) == colour;
    return n;
  }
};

TEST_F(PaperPageTest, TheLayoutPictureShowsTheSheetToScaleAndTheScaledMark) {
  InstallWideModel(root_, "Wide Fax");
  QLDEVMODE r = Defaults("Wide Fax");
  r.dm.dmOrientation = 1;
  r.dm.dmPaperSize = 9;
  OpenPage open(&r);
  ASSERT_NE(open.page, nullptr);
  RECT layout;
  GetWindowRect(GetDlgItem(open.page, IDC_LAYOUT), &layout);
  // From screen to page coordinates, as the rectangle is used to index the page's picture. A RECT
  // is passed as its two corner points.
  MapWindowPoints(nullptr, open.page, reinterpret_cast<POINT*>(&layout), 2);

  struct View {
    const char* file;
    int paper, orientation;
  } views[] = {{"layout-a4-portrait.png", 0, 0}, {"layout-a4-landscape.png", 0, 1}, {"layout-b4-portrait.png", 4, 0}};
  std::vector<Pixels> seen;
  // Both combos are set for each view, so no view depends on what the one before left selected.
  for (const View& v : views) {
    open.Select(3104, v.paper);
    open.Select(3106, v.orientation);
    Pixels px;
    ASSERT_TRUE(mfp::DrawWindowPicture(open.page, &px.picture));
    ASSERT_TRUE(mfp::WritePicturePng(px.picture, pictures_ + "/" + v.file));
    seen.push_back(px);
  }
  // A4 portrait: a sheet higher than wide, in the picture's area, drawn
  // proportionally (not the whole height) and with the sample document's
  // black lines on it.
  const RECT portrait = seen[0].WhiteBox(layout);
  const LONG pw = portrait.right - portrait.left, ph = portrait.bottom - portrait.top;
  // Also fails when no white was found, since the width is then negative.
  EXPECT_GT(pw, 10);
  EXPECT_GT(ph, pw);
  // 297 / 210 is about 1.41; the margin leaves room for rounding to whole pixels in a small
  // drawing.
  EXPECT_NEAR(double(ph) / pw, 297.0 / 210.0, 0.15);
  EXPECT_LT(ph, layout.bottom - layout.top);
  // The white box spans the outermost white pixels, so black lines drawn on the sheet fall inside
  // it and can be counted.
  EXPECT_GT(seen[0].Count(portrait, 0x000000), 20);
  // Landscape: the same sheet turned.
  const RECT landscape = seen[1].WhiteBox(layout);
  EXPECT_GT(landscape.right - landscape.left, landscape.bottom - landscape.top);
  EXPECT_NEAR(double(landscape.right - landscape.left) / (landscape.bottom - landscape.top), 297.0 / 210.0, 0.15);
  // B4 is drawn as the A4 page it is sent as, with the scaled mark in the
  // lower right quarter: more black there than on plain A4.
  const RECT b4 = seen[2].WhiteBox(layout);
  EXPECT_NEAR(b4.right - b4.left, pw, 2);
  // Taken from the plain A4 sheet and used for both pictures, so the two counts cover the same
  // pixels. A sheet {20, 10, 60, 66} gives {40, 38, 60, 66}.
  const RECT corner{(portrait.left + portrait.right) / 2, (portrait.top + portrait.bottom) / 2, portrait.right,
                    portrait.bottom};
  EXPECT_GT(seen[2].Count(corner, 0x000000), seen[0].Count(corner, 0x000000) + 20);
}

}  // namespace
