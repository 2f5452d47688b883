// The driver's about dialog and tab: the model's copyright lines, the
// printer driver file's version lines from its version resource, and the
// dialog's empty lines closed up.
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "gui_test_support.h"
#include "page_in_sheet.h"
#include "sheet.h"
#include "win/uiscript.h"
#include "win/version.h"
#include "xpi_model.h"

namespace {

// Tests that open the modal dialog go through RunDialog, which builds a PROMPT for an installed
// printer, lets a UI script act as the user and frees everything again. The tab test builds its
// PROMPT itself, because the page needs a sheet around it.
class AboutDialogTest : public guitest::GuiTest {
 protected:
  void TearDown() override {
    // The dialog driver is set globally, so it is cleared before the base class takes its own
    // setup down.
    mfp::SetDialogDriver(nullptr);
    GuiTest::TearDown();
  }
  // Plays `script` on the modal about dialog of `printer`.
  void RunDialog(const std::string& printer, const std::string& script,
                 const std::function<void()>& afterPrompt = [] {}) {
    QLDEVMODE r = Defaults(printer);
    PROMPT* p = GetPrompt(&r);
    ASSERT_NE(p, nullptr);
    // Runs between GetPrompt and the dialog, so a test can change the installed printer while the
    // PROMPT still holds what it read at the start.
    afterPrompt();
    const std::string pictures = std::string(MFP_BUILD_DIR_PATH) + "/faxui16_pictures";
    mkdir(pictures.c_str(), 0700);
    std::string error;
    auto parsed = mfp::UiScript::Parse("dialog 3550\n" + script, &error);
    ASSERT_NE(parsed, nullptr) << error;
    parsed->SetPictureFolder(pictures);
    // The driver gets a bare pointer while `parsed` keeps ownership, so it has to be cleared below
    // before `parsed` goes out of scope.
    mfp::SetDialogDriver(parsed.get());
    // The call is modal and returns only once the script has closed the dialog. The PROMPT reaches
    // the dialog procedure as the LPARAM of WM_INITDIALOG.
    EXPECT_EQ(DialogBoxParamA(p->hResource, MAKEINTRESOURCEA(IDD_ABOUT), nullptr, GUIABOUTDLGPROC,
                              reinterpret_cast<LPARAM>(p)),
              0);
    EXPECT_EQ(parsed->Error(), "");
    mfp::SetDialogDriver(nullptr);
    // The sheet's blocks are reached through `p`, so they go before the PROMPT itself.
    ReleaseSheetBlocks(p);
    FreePrompt(p);
  }
};

// Two model lines fill 3502 and 3503, 3504 stays empty as the gap, and the three version lines
// follow in 3505 to 3507. The controls left over are disabled.
TEST_F(AboutDialogTest, CopyrightLinesThenAGapThenTheDriversVersion) {
  coretest::InstallSamplePrinter(root_, "Office Fax", "VERANTO7140");  // copyright strings 10 and 11
  RunDialog("Office Fax",
            "expect-text 3502 \"VERANTO 7140 fax\"\n"
            "expect-text 3503 \"Copyright (C) Velloran Imaging\"\n"
            "expect-text 3504 \"\"\n"
            "expect-text 3505 \"Velloran Imaging Printer Driver\"\n"
            "expect-text 3506 \"Version 1.00\"\n"
            "expect-text 3507 \"Copyright (C) Velloran Imaging\"\n"
            "expect-disabled 3508\nexpect-disabled 3522\n"
            "expect-text 1036 \"Close\"\n"
            "picture \"about-dialog.png\"\n"
            "click 1036\n");
  EXPECT_TRUE(Traced("-> About_WM_INITDIALOG\n"));
}

TEST_F(AboutDialogTest, AModelWithoutCopyrightsStartsWithTheVersion) {
  const std::string text = "model \"BARE\"\npdl image\npapers 9\nlanguage 9\n";
  std::vector<uint8_t> xpi;
  std::string error;
  ASSERT_TRUE(xpic::CompileXpi(text, ".", &xpi, &error)) << error;
  coretest::WriteFileBytes(coretest::SystemDir(root_) + "/BARE.XPI", xpi.data(), xpi.size());
  coretest::InstallPrinter("Bare Fax", "BARE", {{"BARE.XPI", "FAX.DRV"}, "", "", "FAX.DRV"});
  RunDialog("Bare Fax", "expect-text 3502 \"Velloran Imaging Printer Driver\"\nexpect-disabled 3505\nclick 1036\n");
}

TEST_F(AboutDialogTest, ADriverFileWithoutAVersionResourceShowsNoVersionLines) {
  coretest::InstallSamplePrinter(root_, "Office Fax", "VERANTO7140");
  // The sheet started with the printer's usual files; its driver file is
  // then one without version data.
  RunDialog("Office Fax", "expect-text 3502 \"VERANTO 7140 fax\"\nexpect-disabled 3505\nclick 1036\n", [] {
    // Installing again under the same name swaps the driver file behind the live PROMPT. The
    // missing version lines show that the file is looked up when the dialog opens, not when
    // GetPrompt runs.
    coretest::InstallPrinter("Office Fax", "VERANTO 7140",
                             {{"VERANTO7140.XPI", "NOWHERE.DRV"}, "", "", "NOWHERE.DRV"});
  });
  EXPECT_TRUE(Traced("ERROR: GetFileVersionInfoSize() failed\n"));
}

TEST_F(AboutDialogTest, TheTabKeepsItsLinesAndIsExportedByOrdinal) {
  coretest::InstallSamplePrinter(root_, "Office Fax", "VERANTO7140");
  QLDEVMODE r = Defaults("Office Fax");
  PROMPT* p = GetPrompt(&r);
  ASSERT_NE(p, nullptr);
  {
    // The inner scope closes the page before the blocks and the PROMPT it works on are released.
    PageInSheet open(p, IDD_ABOUT_TAB, GUIABOUTTABDLGPROC);
    ASSERT_NE(open.page, nullptr);
    EXPECT_EQ(p->hWnd[PAGE_DRIVER_ABOUT], open.page);
    char text[64] = {};
    GetDlgItemTextA(open.page, 3505, text, sizeof text);
    EXPECT_STREQ(text, "Velloran Imaging Printer Driver");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(open.page, 3508)));  // the tab hides nothing
  }
  ReleaseSheetBlocks(p);
  FreePrompt(p);
  EXPECT_EQ(GetProcAddress(module_, MAKEINTRESOURCEA(GUI_ORD_ABOUTDLG)), GetProcAddress(module_, "GUIABOUTDLGPROC"));
  EXPECT_EQ(GetProcAddress(module_, MAKEINTRESOURCEA(GUI_ORD_ABOUTTAB)),
            GetProcAddress(module_, "GUIABOUTTABDLGPROC"));
  // Two failed lookups would also compare equal, so the tab's procedure must be found as well.
  EXPECT_NE(GetProcAddress(module_, "GUIABOUTTABDLGPROC"), nullptr);
}

TEST(VersionInfoTest, ValuesAreFoundByPathAndMalformedBlocksAnswerNothing) {
  // Starts at a value other than zero, so the check below proves that the call wrote the handle.
  DWORD handle = 7;
  const DWORD size = GetFileVersionInfoSizeA("C:\\WINDOWS\\SYSTEM\\FAX.DRV", &handle);
  ASSERT_GT(size, 0u);
  EXPECT_EQ(handle, 0u);
  std::vector<BYTE> block(size);
  ASSERT_TRUE(GetFileVersionInfoA("C:\\WINDOWS\\SYSTEM\\FAX.DRV", 0, size, block.data()));
  // A buffer one byte short is refused instead of being filled in part.
  EXPECT_FALSE(GetFileVersionInfoA("C:\\WINDOWS\\SYSTEM\\FAX.DRV", 0, size - 1, block.data()));
  LPVOID value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\", &value, &length));
  EXPECT_EQ(static_cast<const VS_FIXEDFILEINFO*>(value)->dwSignature, 0xFEEF04BDu);
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length));
  EXPECT_EQ(length, 4u);
  // The lower-case path shows that block names are matched without regard to case.
  ASSERT_TRUE(VerQueryValueA(block.data(), "\\stringfileinfo\\040904e4\\FileVersion", &value, &length));
  EXPECT_STREQ(static_cast<const char*>(value), "1.00");
  EXPECT_FALSE(VerQueryValueA(block.data(), "\\StringFileInfo\\04070000\\FileVersion", &value, &length));
  // `value` still pointed at the FileVersion text, so a failed lookup has to clear it.
  EXPECT_EQ(value, nullptr);
  // A value longer than its entry is refused.
  std::vector<BYTE> spoiled = block;
  // Bytes 2 and 3 are the root entry's value length, low byte first, which now reads 0x7FFF or
  // 32767. The lookup must pass through the root, so even a path to an undamaged entry fails.
  spoiled[2] = 0xFF;
  spoiled[3] = 0x7F;
  EXPECT_FALSE(VerQueryValueA(spoiled.data(), "\\VarFileInfo\\Translation", &value, &length));
  EXPECT_EQ(GetFileVersionInfoSizeA("C:\\WINDOWS\\SYSTEM\\NOWHERE.DRV", &handle), 0u);
}

}  // namespace
