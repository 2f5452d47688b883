// A build's user-interface module as the printer driver reaches it: loaded
// by name (UI16_MODULE, the tests' definition: "faxui16" or "drvui16"),
// every GUI function taken from its exports.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core_test_support.h"
#include "ui16/defaults.h"
#include "ui16/gui.h"
#include "win/module.h"

namespace guitest {

class GuiTest : public coretest::TraceRoot {
 protected:
  void SetUp() override {
    TraceRoot::SetUp();
    module_ = LoadLibrary(UI16_MODULE);
    ASSERT_NE(module_, nullptr) << mfp::LastModuleLoadError();
    Bind(GetValue, "GUIGETVALUE");
    Bind(Modify, "GUIMODIFY");
    Bind(PhysPageSize, "GUIGETPHYSPAGESIZE");
    Bind(PrintingOffset, "GUIGETPRINTINGOFFSET");
    Bind(SetPrinterData, "GUISETPRINTERDATA");
    Bind(GetPrinterData, "GUIGETPRINTERDATA");
    Bind(PrinterModel, "GUIGETPRINTERMODEL");
    Bind(Papers, "GUIPAPERS");
    Bind(PaperNames, "GUIPAPERNAMES");
    Bind(EnumResolutions, "GUIENUMRESOLUTIONS");
    Bind(TrueType, "GUITRUETYPE");
    Bind(FontList, "GUIGETFONTLIST");
    Bind(FontPfm, "GUIGETFONTPFM");
    Bind(FontSubstitutions, "GUIGETFONTSUBSTITUTIONS");
    Bind(FileDependencies, "GUIFILEDEPENDENCIES");
  }
  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
    TraceRoot::TearDown();
  }
  template <class F>
  void Bind(F*& f, const char* name) {
    f = reinterpret_cast<F*>(GetProcAddress(module_, name));
    ASSERT_NE(f, nullptr) << name;
  }

  // The default record of an installed printer, as the driver builds it:
  // the device name in place, then the defaults selector.
  QLDEVMODE Defaults(const std::string& printer) {
    QLDEVMODE r = DefaultDevMode;
    SetDeviceName(r.dm.dmDeviceName, printer.c_str(), CCHDEVICENAME);
    EXPECT_EQ(GetValue(GUI_VALUE_DEFAULTS, &r.gui), 1);
    return r;
  }

  HMODULE module_ = nullptr;
  decltype(&GUIGETVALUE) GetValue = nullptr;
  decltype(&GUIMODIFY) Modify = nullptr;
  decltype(&GUIGETPHYSPAGESIZE) PhysPageSize = nullptr;
  decltype(&GUIGETPRINTINGOFFSET) PrintingOffset = nullptr;
  decltype(&GUISETPRINTERDATA) SetPrinterData = nullptr;
  decltype(&GUIGETPRINTERDATA) GetPrinterData = nullptr;
  decltype(&GUIGETPRINTERMODEL) PrinterModel = nullptr;
  decltype(&GUIPAPERS) Papers = nullptr;
  decltype(&GUIPAPERNAMES) PaperNames = nullptr;
  decltype(&GUIENUMRESOLUTIONS) EnumResolutions = nullptr;
  decltype(&GUITRUETYPE) TrueType = nullptr;
  decltype(&GUIGETFONTLIST) FontList = nullptr;
  decltype(&GUIGETFONTPFM) FontPfm = nullptr;
  decltype(&GUIGETFONTSUBSTITUTIONS) FontSubstitutions = nullptr;
  decltype(&GUIFILEDEPENDENCIES) FileDependencies = nullptr;
};

}  // namespace guitest
