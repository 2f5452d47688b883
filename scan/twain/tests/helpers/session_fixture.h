// A session opened through the source-manager harness on a simulated
// scanner in a fresh root; the source must keep to the state rules.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "test_support.h"
#include "twain_harness.h"
#include "win/scansim.h"

namespace mfp::test {

class OpenSession : public RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    scanner_ = std::make_shared<mfp::usb::ScannerSimulator>(Options());
    mfp::usb::AttachDevice(0, scanner_);
    ASSERT_EQ(dsm_.OpenSource(), TWRC_SUCCESS);
    mfp::twain::TakeMessageBoxes();
  }
  void TearDown() override {
    EXPECT_TRUE(dsm_.Violations().empty()) << dsm_.Violations().front();
    mfp::usb::DetachAllDevices();
    RootFixture::TearDown();
  }
  // The simulator's options for the session.
  virtual mfp::usb::SimulatorOptions Options() const { return {}; }

  // The text of the one box shown since the last look.
  std::string OnlyBox() {
    auto boxes = mfp::twain::TakeMessageBoxes();
    return boxes.size() == 1 ? boxes[0].text : "(" + std::to_string(boxes.size()) + " boxes)";
  }
  TW_UINT16 Condition() { return dsm_.Status().ConditionCode; }

  std::shared_ptr<mfp::usb::ScannerSimulator> scanner_;
  mfp::twain::SourceManagerHarness dsm_;
};

}  // namespace mfp::test
