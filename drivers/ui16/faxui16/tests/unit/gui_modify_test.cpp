// GUIMODIFY: a caller's settings merged into the current ones; refusals and
// failures leave the current settings byte for byte.
#include <cstring>

#include "gui_test_support.h"

namespace {

using guitest::GuiTest;

// Each test merges source_ into target_ through Modify. Both start from the same printer defaults
// and differ only in the contrast and four run-time links, so a later difference comes from the
// merge or from what the test itself changed.
class ModifyTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    coretest::InstallSamplePrinter(root_, "Colour", "VERANTOC5200");
    target_ = Defaults("Colour");
    GUI_INFO* ti = GuiInfo(&target_);
    // The links are plain marker numbers, 101 to 104 here and 201 to 204 in the source, so a link
    // wrongly copied by the merge shows up as a number above 200.
    ti->State.lpPrint = 101;
    ti->State.lpPrompt = 102;
    ti->FaxCoverPageInfo = 103;
    ti->SenderUserInfo = 104;
    source_ = target_;
    GUI_INFO* si = GuiInfo(&source_);
    si->State.lpPrint = 201;
    si->State.lpPrompt = 202;
    si->FaxCoverPageInfo = 203;
    si->SenderUserInfo = 204;
    source_.gui.sContrast = 33;
  }
  // The merge is refused or fails: the target must not change at all.
  void ExpectUntouched(const char* trace) {
    // Taken after the test has spoiled its records, so the byte comparison sees only what Modify
    // does, in the public part as well as the private one.
    const QLDEVMODE before = target_;
    EXPECT_EQ(Modify(&source_.gui, &target_.gui), 0);
    EXPECT_EQ(std::memcmp(&target_, &before, sizeof before), 0);
    // A null trace means the refusal is checked without its message.
    if (trace != nullptr) {
      EXPECT_TRUE(Traced(trace)) << trace;
    }
  }
  QLDEVMODE source_, target_;
};

TEST_F(ModifyTest, MergesThePrivatePartAndKeepsTheTargetsRunTimeLinks) {
  ASSERT_EQ(Modify(&source_.gui, &target_.gui), 1);
  EXPECT_EQ(target_.gui.sContrast, 33);
  const GUI_INFO* ti = GuiInfo(&target_);
  EXPECT_EQ(ti->State.lpPrint, 101u);
  EXPECT_EQ(ti->State.lpPrompt, 102u);
  EXPECT_EQ(coretest::Packed(ti->FaxCoverPageInfo), 103u);
  EXPECT_EQ(coretest::Packed(ti->SenderUserInfo), 104u);
  // Everything else of the private part is the source's.
  QLDEVMODE got = target_;
  // The links must differ after a merge, so the copy is given the source's; then one memcmp can
  // cover the whole private part while target_ stays as merged.
  GuiInfo(&got)->State = GuiInfo(&source_)->State;
  GuiInfo(&got)->FaxCoverPageInfo = GuiInfo(&source_)->FaxCoverPageInfo;
  GuiInfo(&got)->SenderUserInfo = GuiInfo(&source_)->SenderUserInfo;
  EXPECT_EQ(std::memcmp(&got.gui, &source_.gui, sizeof got.gui), 0);
}

TEST_F(ModifyTest, RefusalsLeaveTheTargetAsItWas) {
  // Restored before each case, so that only one field is wrong at a time and the trace belongs to
  // that field.
  QLDEVMODE good = source_;
  source_.dm.dmDriverExtra = 100;
  ExpectUntouched("ERROR: dm_from->dmSize=148  dm_from->dmDriverExtra=100\n");
  source_ = good;
  source_.gui.ulVersion = 0xCACA0002;
  ExpectUntouched("ERROR: gui_from->ulVersion=0xCACA0002  should be 0xCACA0001\n");
  source_ = good;
  GuiInfo(&source_)->OEMData.ulOEMOffset = 12;
  ExpectUntouched("ERROR: gui_info->OEMData.ulOEMOffset=12  should be 848\n");
  source_ = good;
  GuiInfo(&source_)->OEMData.ulOEMSize = 12;
  ExpectUntouched("ERROR: gui_info->OEMData.ulOEMSize=12  should be 860\n");
  source_ = good;
  std::strcpy(GuiInfo(&source_)->tcXPIName, "C:\\WINDOWS\\SYSTEM\\VERANTO7140.XPI");
  ExpectUntouched("ERROR: gui_info_from->tcXPIName='VERANTO7140.XPI'  should be 'VERANTOC5200.XPI'\n");
  source_ = good;
  // The folder differs too, but a different folder alone is accepted, as a later test shows, so it
  // is the lower-case name that causes the refusal.
  std::strcpy(GuiInfo(&source_)->tcXPIName, "C:\\OTHER\\verantoc5200.xpi");  // names compare with case
  ExpectUntouched(nullptr);
}

TEST_F(ModifyTest, AModelThatCannotBeReadLeavesTheTargetAsItWas) {
  // Same file name, but neither the given folder nor the printer's driver
  // files hold a readable model.
  std::strcpy(GuiInfo(&source_)->tcXPIName, "C:\\ELSEWHERE\\VERANTOC5200.XPI");
  std::strcpy(GuiInfo(&target_)->tcXPIName, "C:\\GONE\\VERANTOC5200.XPI");
  std::strcpy(source_.dm.dmDeviceName, "No Such Printer");
  ExpectUntouched("ERROR: _open(C:\\ELSEWHERE\\VERANTOC5200.XPI) failed in GuiModify\n");
}

TEST_F(ModifyTest, AModelInAnotherFolderIsFoundAgainAmongTheDriverFiles) {
  std::strcpy(GuiInfo(&source_)->tcXPIName, "C:\\ELSEWHERE\\VERANTOC5200.XPI");
  ASSERT_EQ(Modify(&source_.gui, &target_.gui), 1);
  // The target ends up with the path where the model was found, not the source's path, which leads
  // to no file.
  EXPECT_STREQ(GuiInfo(&target_)->tcXPIName, "C:\\WINDOWS\\SYSTEM\\VERANTOC5200.XPI");
  EXPECT_TRUE(Traced("   Updating XPI file name.\n"));
}

TEST_F(ModifyTest, APublicResolutionTheModelLacksIsReplacedAndSettingsFollow) {
  // The target asks for 1200 dpi (row 1), the merged settings select row 0.
  target_.dm.dmPrintQuality = 1200;
  target_.dm.dmYResolution = 1200;
  // These three lengths are in dots at the source's 600 dpi. Going to 1200 doubles them: 100
  // becomes 200, 300 becomes 600, and -50 becomes -100 with its sign kept.
  source_.gui.sMarginLeft = 100;
  source_.gui.lBindLong = 300;
  source_.gui.ptlWMPosition.x = -50;
  ASSERT_EQ(Modify(&source_.gui, &target_.gui), 1);
  // The target's public resolution wins over the row the source selected, and the private
  // resolution and row index must both follow it.
  EXPECT_EQ(coretest::Packed(target_.gui.ulResolution), 1200u);
  EXPECT_EQ(GuiInfo(&target_)->sResolution, 1);
  EXPECT_EQ(target_.gui.sMarginLeft, 200);
  EXPECT_EQ(coretest::Packed(target_.gui.lBindLong), 600);
  EXPECT_EQ(coretest::Packed(target_.gui.ptlWMPosition.x), -100);
  EXPECT_TRUE(Traced("   Adjusting resolution dependent settings.  old_res=600  new_res=1200\n"));

  // A resolution no row has: the model's default row, and the public part
  // with it.
  target_.dm.dmPrintQuality = 333;
  target_.dm.dmYResolution = 333;
  // The source is now on the 1200 dpi row while the merge falls back to 600, so scaling runs
  // downwards: 200 x 600 / 1200 = 100.
  GuiInfo(&source_)->sResolution = 1;
  source_.gui.sMarginLeft = 200;
  ASSERT_EQ(Modify(&source_.gui, &target_.gui), 1);
  EXPECT_EQ(coretest::Packed(target_.dm.dmPrintQuality), 600);
  EXPECT_EQ(coretest::Packed(target_.dm.dmYResolution), 600);
  EXPECT_EQ(GuiInfo(&target_)->sResolution, 0);
  EXPECT_EQ(coretest::Packed(target_.gui.ulResolution), 600u);
  EXPECT_EQ(target_.gui.sMarginLeft, 100);
  EXPECT_TRUE(Traced("   Invalid public resolution (333x333). Using default.\n"));
}

TEST_F(ModifyTest, AResolutionIndexOutsideTheTableIsTheDefaultRow) {
  // The model's rows are 0 and 1, so 2 is the first index past the end, -1 lies below the start
  // and 30000 far outside.
  for (SHORT index : {SHORT(2), SHORT(-1), SHORT(30000)}) {
    // A fresh copy for each index, since a merge writes into its target and would otherwise affect
    // the next round.
    QLDEVMODE target = target_;
    target.dm.dmPrintQuality = 1200;
    target.dm.dmYResolution = 1200;
    GuiInfo(&source_)->sResolution = index;
    source_.gui.sMarginTop = 10;
    ASSERT_EQ(Modify(&source_.gui, &target.gui), 1) << index;
    EXPECT_EQ(coretest::Packed(GuiInfo(&target)->sResolution), 1) << index;
    EXPECT_EQ(coretest::Packed(target.gui.sMarginTop), 20) << index;  // rescaled from the default row's 600
  }
}

TEST_F(ModifyTest, MatchingResolutionsChangeNothing) {
  // Source and target are both at 600 dpi here, so the margin must come through unscaled.
  source_.gui.sMarginLeft = 100;
  ASSERT_EQ(Modify(&source_.gui, &target_.gui), 1);
  EXPECT_EQ(target_.gui.sMarginLeft, 100);
  EXPECT_EQ(coretest::Packed(target_.gui.ulResolution), 600u);
}

}  // namespace
