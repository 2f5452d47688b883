// A watermark sheet state for the dialog tests: the printer's list, its
// default settings as the working record and the pages' copy, the language
// module, and scripted runs of the watermarks dialog.
#pragma once

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "ui16/defaults.h"
#include "ui16/language_module.h"
#include "ui16/watermark_list.h"
#include "ui16/watermark_sheet.h"
#include "watermark_dialogs.h"
#include "watermark_maker_support.h"
#include "win/errors.h"
#include "win/module.h"
#include "win/resource.h"
#include "win/uiscript.h"
#include "win/windowsx.h"

namespace wmtest {

class SheetRoot : public MakerRoot {
 protected:
  void TearDown() override {
    mfp::SetDialogDriver(nullptr);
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
  // Plays `script` on the watermarks dialog; answers the dialog's answer.
  INT_PTR RunList(const std::string& script) {
    const std::string pictures = std::string(MFP_BUILD_DIR_PATH) + "/drvui16_pictures";
    mkdir(pictures.c_str(), 0700);
    std::string error;
    auto parsed = mfp::UiScript::Parse("dialog 1040\n" + script, &error);
    EXPECT_NE(parsed, nullptr) << error;
    if (!parsed) return -2;
    parsed->SetPictureFolder(pictures);
    mfp::SetDialogDriver(parsed.get());
    const INT_PTR answer = DialogBoxParamA(state_.hResource, MAKEINTRESOURCEA(IDD_WATERMARKS), nullptr,
                                           GUIWATERMARKSDLGPROC, reinterpret_cast<LPARAM>(&state_));
    EXPECT_EQ(parsed->Error(), "") << "module " << state_.hResource << " answer " << answer << " error " << GetLastError();
    mfp::SetDialogDriver(nullptr);
    return answer;
  }
  WATERMARKSHEET state_{};
  QLDEVMODE record_{}, page_{};
};

}  // namespace wmtest
