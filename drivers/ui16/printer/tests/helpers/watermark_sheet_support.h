// The watermark part of a sheet state for the tests of the choice's rules
// (no dialog; the dialogs are played in the printer's sheet): the
// printer's list, its default settings as the record being edited and the
// pages' copy, and the language module.
#pragma once

#include <cstring>
#include <string>

#include "ui16/defaults.h"
#include "ui16/language_module.h"
#include "ui16/watermark_list.h"
#include "ui16/watermark_sheet.h"
#include "watermark_maker_support.h"
#include "win/module.h"
#include "win/windowsx.h"

namespace wmtest {

class SheetRoot : public MakerRoot {
 protected:
  void TearDown() override {
    Release();
    MakerRoot::TearDown();
  }
  void Open(const char* printer, SHORT pdl, SHORT colourMode) {
    Release();
    state_ = WATERMARKSHEET{};
    std::strcpy(state_.tcDeviceName, printer);
    GetPrinterFolder(printer, state_.tcPrinterFolder, sizeof state_.tcPrinterFolder);
    state_.sPDL = pdl;
    state_.sColorMode = colourMode;
    state_.hResource = LoadNLS(printer, nullptr);
    state_.sNumWatermarks = SHORT(GetWatermarks(printer, &state_.lpWatermarks));
    GetDefaultDevMode(printer, printer, &record_, FALSE);
    page_ = record_;
    state_.lpQLDM = &record_;
    state_.lpPageQLDM = &page_;
    state_.bAppliedMetric = record_.gui.gui_info.bMetric;
    state_.fontFamilies = {"Arial", "Courier New", "Times New Roman"};
  }
  void Release() {
    if (state_.lpWatermarks) GlobalFreePtr(state_.lpWatermarks);
    if (state_.lpDeletedWatermarks) GlobalFreePtr(state_.lpDeletedWatermarks);
    if (state_.hResource) FreeLibrary(state_.hResource);
    state_.lpWatermarks = state_.lpDeletedWatermarks = nullptr;
    state_.hResource = nullptr;
  }
  WATERMARKSHEET state_{};
  QLDEVMODE record_{}, page_{};
};

}  // namespace wmtest
