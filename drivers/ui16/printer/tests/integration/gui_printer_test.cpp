// The printer build's module as the printer driver reaches it: its record's
// size and defaults, the selectors only its record answers, and GUIMODIFY's
// rescaling of the back-side binding margins.
#include <cstring>

#include "gui_test_support.h"
#include "ui16/gui.h"

namespace {

using guitest::GuiTest;

class PrinterGuiTest : public GuiTest {
 protected:
  // The base set-up has to run first, because installing the sample model needs root_. Each test
  // then finds a printer "Colour" to take its defaults from.
  void SetUp() override {
    GuiTest::SetUp();
    coretest::InstallSamplePrinter(root_, "Colour", "VERANTOC5200");
  }
};

TEST_F(PrinterGuiTest, TheModuleAnswersThePrinterRecordsSizeWithoutARecord) {
  // The null record matters: a caller has to learn the size before it can allocate a record. The
  // defaults carry the same 2251 in dmDriverExtra.
  EXPECT_EQ(GetValue(GUI_VALUE_PRIVATE_SIZE, nullptr), 2251);
}

TEST_F(PrinterGuiTest, DefaultsAreAValidPrinterRecordWithTheSheetsStateCleared) {
  const QLDEVMODE r = Defaults("Colour");
  const char* why = nullptr;
  EXPECT_TRUE(IsValidDevMode(&r, &why)) << why;
  // EXPECT_EQ takes its arguments by reference, which a packed field cannot be bound to, so the
  // fields go through Packed as values.
  EXPECT_EQ(coretest::Packed(r.dm.dmDriverExtra), 2251);
  EXPECT_STREQ(r.dm.dmDeviceName, "Colour");
  const GUI_INFO* gi = GuiInfo(&r);
  EXPECT_EQ(coretest::Packed(gi->OEMData.ulOEMOffset), 1248u);
  EXPECT_EQ(coretest::Packed(gi->OEMData.ulOEMSize), 460u);
  EXPECT_EQ(coretest::Packed(gi->sEasySetIndex), -1);
  EXPECT_EQ(coretest::Packed(gi->sSetupSelection), -1);
  EXPECT_EQ(coretest::Packed(gi->sEasySetState), 0);
  EXPECT_EQ(coretest::Packed(r.gui.sOverlayDirOffset), 172);
  EXPECT_EQ(coretest::Packed(r.gui.sGenColorCmdOffset), 340);
  EXPECT_EQ(coretest::Packed(r.gui.sInsertPageOffset), 620);
  // The model's part: its file and its default resolution row.
  EXPECT_NE(std::strstr(gi->tcXPIName, "VERANTOC5200.XPI"), nullptr);
  EXPECT_EQ(coretest::Packed(r.gui.ulResolution), 600u);
}

TEST_F(PrinterGuiTest, SelectorsOfFieldsOnlyThePrinterRecordHas) {
  // The values are picked to show how each field is widened to LONG_PTR. 0xFFFE must come back as
  // 65534, where a signed read would give -2, while -7 and -3 must keep their sign.
  QLDEVMODE r = Defaults("Colour");
  r.gui.ulReserved0 = 0x12345678;
  r.gui.usBindingMode = 0xFFFE;
  r.gui.lBindLongBack = -7;
  r.gui.lBindShortBack = 9;
  r.gui.sMaxPageFeature = -3;
  r.gui.sPageBorderLength = 44;
  r.gui.sMargins = 2;
  const struct {
    DWORD selector;
    LONG_PTR answer;
  } cases[] = {
      {0x00000050, 0x12345678}, {0x00000060, 0xFFFE},  // unsigned: zero high word
      {0x00000061, -7},         {0x00000062, 9},
      {0x01000001, -3},         {0x01000014, 44},
      {0x00000020, 1},          {0x00400000, 0},  // not in the table
  };
  for (const auto& c : cases) EXPECT_EQ(GetValue(c.selector, &r.gui), c.answer) << std::hex << c.selector;
}

TEST_F(PrinterGuiTest, ModifyRescalesTheBackSideBindingMarginsWithTheResolution) {
  QLDEVMODE target = Defaults("Colour");
  QLDEVMODE source = target;
  // The driver's copy asks for 1200 dpi (row 1), the merged settings select row 0.
  target.dm.dmPrintQuality = 1200;
  target.dm.dmYResolution = 1200;
  // Only the source's margins are set, yet the results are read from the target: Modify merges
  // them across and scales by 1200/600, so 100 becomes 200, 150 becomes 300 and 25 becomes 50.
  source.gui.lBindLong = 100;
  source.gui.lBindLongBack = 150;
  source.gui.lBindShortBack = 25;
  ASSERT_EQ(Modify(&source.gui, &target.gui), 1);
  EXPECT_EQ(coretest::Packed(GuiInfo(&target)->sResolution), 1);
  EXPECT_EQ(coretest::Packed(target.gui.lBindLong), 200);
  EXPECT_EQ(coretest::Packed(target.gui.lBindLongBack), 300);
  EXPECT_EQ(coretest::Packed(target.gui.lBindShortBack), 50);
}

TEST_F(PrinterGuiTest, ModifyRefusesARecordOfTheFaxBuildsSize) {
  QLDEVMODE target = Defaults("Colour");
  QLDEVMODE source = target;
  source.dm.dmDriverExtra = 2251 - 1;
  // A refusal has to leave the target as it was, byte for byte; answering 0 after a partial merge
  // would fail the comparison with this copy.
  const QLDEVMODE before = target;
  EXPECT_EQ(Modify(&source.gui, &target.gui), 0);
  EXPECT_EQ(std::memcmp(&target, &before, sizeof before), 0);
}

}  // namespace
