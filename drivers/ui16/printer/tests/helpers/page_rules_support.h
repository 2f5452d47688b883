// The fixture of the page rules' tests: the sample printers installed and
// the colour PCL6 model (VERANTO C7300) with its default record loaded.
#pragma once

#include <memory>

#include "printer_job_support.h"

namespace prnjob {

class SampleModelRoot : public PrinterJobRoot {
 protected:
  void SetUp() override {
    PrinterJobRoot::SetUp();
    record_ = Defaults(kPcl6Printer);
    model_ = std::make_unique<LoadedModel>(record_.gui.gui_info.tcXPIName);
    ASSERT_NE(model_->info, nullptr);
    info_ = model_->info;
  }
  QLDEVMODE record_{};
  std::unique_ptr<LoadedModel> model_;
  const PRNINFO* info_ = nullptr;
};

}  // namespace prnjob
