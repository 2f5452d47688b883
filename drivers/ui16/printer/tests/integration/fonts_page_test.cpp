// The printer build's Fonts page and its substitution editor played by UI
// scripts on the PCL6 colour model (resident Courier and Swiss): the list
// from the printer's stored table, a line added, one for a listed face
// replacing it in place, one removed, a cancelled add, the table stored as
// "FontSub" at apply; the resident-font switch; no font manager, no button.
#include <memory>
#include <string>
#include <vector>

#include "dialog_session_support.h"
#include "font_sub_support.h"
#include "printer_job_support.h"
#include "ui16/font_faces.h"
#include "ui16/fonts_page.h"
#include "ui16/stored_values.h"
#include "win/prsht.h"

namespace {

class PrinterFontsPageTest : public prnjob::PrinterJobRoot {
 protected:
  void SetUp() override {
    PrinterJobRoot::SetUp();
    record_ = Defaults(prnjob::kPcl6Printer);
    model_ = std::make_unique<dialogtest::SessionModel>(prnjob::kPcl6Printer, prnjob::kPcl6Printer);
    ASSERT_NE(model_->nls, nullptr);
    ASSERT_NE(model_->info, nullptr);
    fonts_ = EnumSystemFonts(nullptr);
    ASSERT_NE(fonts_, nullptr);
    s_.hResource = model_->nls;
    std::strcpy(s_.tcPrinterName, prnjob::kPcl6Printer);
    s_.lpWorking = &record_;
    s_.lpPrnInfo = model_->info;
    s_.hXPI = model_->xpi;
    s_.lpFontList = fonts_;
  }
  void TearDown() override {
    FreeFontList(fonts_);
    model_.reset();
    PrinterJobRoot::TearDown();
  }
  static std::vector<char> Table(const std::vector<std::pair<std::string, std::string>>& pairs) {
    return fontsubtest::Table(pairs);
  }
  INT_PTR RunPage(const std::string& script) {
    PROPSHEETPAGEA psp{};
    psp.dwSize = sizeof psp;
    psp.hInstance = s_.hResource;
    psp.pszTemplate = MAKEINTRESOURCEA(IDD_PRINTER_FONTS);
    psp.pfnDlgProc = GUIFONTSDLGPROC;
    psp.lParam = reinterpret_cast<LPARAM>(&s_);
    PROPSHEETHEADERA h{};
    h.dwSize = sizeof h;
    h.dwFlags = PSH_PROPSHEETPAGE;
    h.pszCaption = "Fonts Test";
    h.nPages = 1;
    h.ppsp = &psp;
    return dialogtest::Played("dialog \"Fonts Test\"\n" + script, [&] { return PropertySheetA(&h); });
  }
  std::vector<char> Stored() {
    LPSTR table = nullptr;
    const DWORD size = GetFontSubs(prnjob::kPcl6Printer, &table);
    std::vector<char> out(table, table + size);
    if (table) GlobalFreePtr(table);
    return out;
  }
  // A display face of character set 0 that the model's table does not name.
  std::string FreeFace() {
    for (const FaceCharSet& f : DisplayFaces(fonts_))
      if (f.charSet == 0 && f.face != "Arial" && f.face != "Courier New" && f.face.find(" (") == std::string::npos)
        return f.face;
    return {};
  }

  QLDEVMODE record_{};
  FontsSession s_;
  LPFONTLIST fonts_ = nullptr;
  std::unique_ptr<dialogtest::SessionModel> model_;
};

TEST_F(PrinterFontsPageTest, LinesAreAddedReplacedAndRemovedAndStoredAtApply) {
  s_.table = Table({{"Arial", "Swiss"}, {"Courier New", "Courier"}});
  record_.gui.ulNumResFonts = 2;
  const std::string face = FreeFace();
  ASSERT_FALSE(face.empty());
  const INT_PTR rc = RunPage(
      "expect-count 1404 2\n"
      "expect-item 1404 0 \"Arial => Swiss\"\n"
      "expect-disabled 1713\n"
      "expect-disabled 1750\n"  // no font manager on this machine
      // A cancelled add keeps list and selection.
      "select 1404 1\n"
      "click 1712\n"
      "dialog 1032\n"
      "click 1703\n"
      "dialog \"Fonts Test\"\n"
      "expect-count 1404 2\n"
      "expect-enabled 1714\n"
      // A new line for a free face.
      "click 1712\n"
      "dialog 1032\n"
      "expect-text 1717 \"Add\"\n"
      "select 1319 \"" + face + "\"\n"
      "select 1320 \"Courier\"\n"
      "picture \"printer-font-sub-editor.png\"\n"
      "click 1717\n"
      "dialog \"Fonts Test\"\n"
      "expect-count 1404 3\n"
      // A line for Arial again replaces the first line in place.
      "click 1712\n"
      "dialog 1032\n"
      "select 1319 \"Arial\"\n"
      "select 1320 \"Courier\"\n"
      "click 1717\n"
      "dialog \"Fonts Test\"\n"
      "expect-count 1404 3\n"
      "expect-item 1404 0 \"Arial => Courier\"\n"
      // The Courier New line removed.
      "select 1404 \"Courier New => Courier\"\n"
      "click 1714\n"
      "expect-count 1404 2\n"
      "picture \"printer-fonts-page.png\"\n"
      "click OK\n");
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(s_.bApplied, 1);
  std::vector<std::pair<std::string, std::string>> expected = {{"Arial", "Courier"}, {face, "Courier"}};
  for (const char* resident : {"Courier", "Swiss"})
    if (FontName2CharSet(fonts_, resident) == 0 && face != resident) expected.push_back({resident, ""});
  EXPECT_EQ(Stored(), Table(expected));
}

TEST_F(PrinterFontsPageTest, WithoutResidentFontsTheListWaitsForTheSwitch) {
  record_.gui.ulNumResFonts = 0;
  record_.gui.sBitmapFonts = 0;
  const INT_PTR rc = RunPage(
      "expect-unchecked 1807\n"
      "expect-disabled 1404\n"
      "expect-disabled 1712\n"
      "expect-disabled 1715\n"
      "click 1807\n"
      "expect-enabled 1404\n"
      "expect-enabled 1712\n"
      "click 1715\n"
      "expect-item 1404 0 \"Arial => Swiss\"\n"
      "click 1810\n"
      "click OK\n");
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(coretest::Packed(record_.gui.ulNumResFonts), 2u);
  EXPECT_EQ(coretest::Packed(record_.gui.sBitmapFonts), 32767);
}

}  // namespace
