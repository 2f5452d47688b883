// The settings sheet's tests: the fax module loaded, a sample fax printer
// "Office Fax" installed, and a check that no block or state outlives a
// sheet.
#pragma once

#include "core_test_support.h"
#include "gui_test_support.h"
#include "win/dialog.h"
#include "win/handles.h"

namespace sheettest {

constexpr char kPrinter[] = "Office Fax";
constexpr char kCaption[] = "Office Fax Document Settings";

class SheetFixture : public guitest::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    coretest::InstallSamplePrinter(root_, kPrinter, "VERANTO7140");
    slots_ = mfp::LiveSlotCount();
  }
  void TearDown() override {
    mfp::SetDialogDriver(nullptr);
    EXPECT_EQ(mfp::LiveSlotCount(), slots_) << "a block or the state outlived the sheet";
    GuiTest::TearDown();
  }
  size_t slots_ = 0;
};

}  // namespace sheettest
