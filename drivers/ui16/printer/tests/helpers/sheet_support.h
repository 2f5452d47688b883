// Helpers of the printer sheet's tests: the sample printers of the job
// tests, a driver INI that offers the Settings page, the record the driver
// hands over, a played UI script and the stored defaults.
#pragma once

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "printer_job_support.h"
#include "ui16/stored_values.h"
#include "ui16/record_fields.h"
#include "sheet.h"
#include "sheet_script.h"
#include "win/handles.h"
#include "win/printerdata.h"
#include "win/uiscript.h"
#include "win/windowsx.h"

namespace sheettest {

// A printer of a sample model whose driver INI allows editing the
// settings record (the Settings page and the expert editor).
constexpr char kEditablePrinter[] = "Editable P6500";
constexpr char kRulesPrinter[] = "Rules P6500";

// What the Colour page's apply writes on a model whose one correction row
// is "no correction": no intent, no colour commands.
inline void AppliedWithoutCorrection(QLDEVMODE& r) {
  r.dm.dmICMMethod = 1;
  r.dm.dmICMIntent = 0;
  DDIGUIINFO& g = r.gui;
  g.sTextHdrOffset = g.sTextHdrLength = g.sImageHdrOffset = g.sImageHdrLength = 0;
  g.sGraphicsHdrOffset = g.sGraphicsHdrLength = 0;
  g.sTextOffset = g.sTextLength = g.sImageOffset = g.sImageLength = g.sGraphicsOffset = g.sGraphicsLength = 0;
  g.sGenColorCmdCount = 0;
}

class PrinterSheetRoot : public prnjob::PrinterJobRoot {
 protected:
  void SetUp() override {
    PrinterJobRoot::SetUp();
    slots_ = mfp::LiveSlotCount();
    const std::string ini = "[PrinterDriver]\r\nAllowEditDEVMODE=1\r\n";
    coretest::WriteFileBytes(system_ + "/EDITABLE.INI", ini.data(), ini.size());
    // A driver of its own (the driver key holds the file lists), with the
    // PostScript sample's model file.
    const std::vector<uint8_t> xpi = coretest::SampleModel("VERANTOP6500");
    coretest::WriteFileBytes(system_ + "/EDITABLE.XPI", xpi.data(), xpi.size());
    coretest::InstallPrinter(kEditablePrinter, "EDITABLE P6500",
                             {{"EDITABLE.XPI", "FAX.DRV", "DRVUI16.DLL", "DRVML.DLL", "EDITABLE.INI"}, "", "",
                              "FAX.DRV"});
  }
  // An editable printer "Rules P6500" of the PostScript sample with `extra`
  // lines put in before its strings (and `strings` after them).
  void InstallEditableVariant(const std::string& extra, const std::string& strings) {
    WriteVariant("verantop6500.xpt", extra, strings, "RULES.XPI");
    coretest::InstallPrinter(kRulesPrinter, "RULES P6500",
                             {{"RULES.XPI", "FAX.DRV", "DRVUI16.DLL", "DRVML.DLL", "EDITABLE.INI"}, "", "", "FAX.DRV"});
  }
  void TearDown() override {
    EXPECT_EQ(mfp::LiveSlotCount(), slots_) << "a block or the state outlived the sheet";
    PrinterJobRoot::TearDown();
  }
  // The record the driver hands over: a global block the sheet frees.
  static QLDEVMODE* Handed(const char* printer) {
    auto* r = static_cast<QLDEVMODE*>(GlobalAllocPtr(GHND, sizeof(QLDEVMODE)));
    const QLDEVMODE d = Defaults(printer);
    std::memcpy(r, &d, sizeof d);
    return r;
  }
  void Play(const std::string& text, const std::string& pictures = "") { player_.Play(text, pictures); }
  // The build folder's picture folder, made when missing.
  static std::string PictureFolder() {
    const std::string dir = std::string(MFP_BUILD_DIR_PATH) + "/drvui16_pictures";
    std::filesystem::create_directories(dir);
    return dir;
  }
  std::string ScriptError() { return player_.Error(); }
  // The module's own sheet played by `script`: GUIPROMPT's and
  // GUICLEANUPPROMPT's answers, and the record as it was before cleanup.
  struct Run {
    LONG shown, ended;
    QLDEVMODE record;
  };
  Run RunOwnSheet(const char* printer, const std::string& script, SHORT mode, const std::string& pictures = "") {
    return RunOwnSheetWith(printer, nullptr, script, mode, pictures);
  }
  // The same with the handed record changed by `edit` first.
  Run RunOwnSheetWith(const char* printer, const std::function<void(QLDEVMODE*)>& edit, const std::string& script,
                      SHORT mode, const std::string& pictures = "") {
    QLDEVMODE* r = Handed(printer);
    if (edit) edit(r);
    Play(script, pictures);
    Run run{};
    run.shown = GUIPROMPT(nullptr, r, &r->gui, nullptr, 0, 1, mode);
    run.record = *r;
    run.ended = GUICLEANUPPROMPT(r, &r->gui);
    return run;
  }
  // The pages a host got from GUIPROMPT (HostAddPage collects them).
  static std::vector<HPROPSHEETPAGE>& HostPages() {
    static std::vector<HPROPSHEETPAGE> pages;
    return pages;
  }
  static BOOL CALLBACK HostAddPage(LPVOID page, LPARAM) {
    HostPages().push_back(static_cast<HPROPSHEETPAGE>(page));
    return TRUE;
  }
  // The sheet a host shows (GUIPROMPT with an add-page function; the
  // printer's own settings, always the factory ones: not the stored ones
  // the driver would hand over) played by `script`; answers the host's
  // sheet.
  INT_PTR RunHostSheet(const char* printer, const std::string& script, SHORT mode, const std::string& pictures = "") {
    Play(script, pictures);
    QLDEVMODE* r = Handed(printer);
    sheetscript::Host host;
    EXPECT_EQ(GUIPROMPT(nullptr, r, &r->gui, sheetscript::Host::Add, reinterpret_cast<LPARAM>(&host), 1, mode), 2);
    return host.Run();
  }
  // The stored "Default DevMode" as a record (zero when none is stored),
  // and the value emptied so that the next sheet starts from the defaults.
  static QLDEVMODE TakeStoredRecord(const char* printer) {
    QLDEVMODE r{};
    const std::vector<BYTE> bytes = StoredDefaults(printer);
    EXPECT_EQ(bytes.size(), sizeof r);
    if (bytes.size() == sizeof r) std::memcpy(&r, bytes.data(), sizeof r);
    mfp::SetPrinterDataByName(printer, "Default DevMode", REG_BINARY, nullptr, 0);
    return r;
  }
  // The printer's stored "Default DevMode", empty when none.
  static std::vector<BYTE> StoredDefaults(const char* printer) {
    return sheetscript::StoredDefaults(printer, sizeof(QLDEVMODE) + 16);
  }
  // The printer's stored custom paper sizes and installed options.
  static std::vector<SIZE_INFO> StoredSizes(const char* printer) {
    LPSIZE_INFO list = nullptr;
    const int n = GetCustomSizes(printer, nullptr, &list);
    std::vector<SIZE_INFO> out(list, list + n);
    if (list) GlobalFreePtr(list);
    return out;
  }
  static DEVICE_INFO StoredDeviceInfo(const char* printer) {
    DEVICE_INFO d{};
    if (LPDEVICE_INFO stored = GetDeviceInfo(printer, nullptr)) {
      d = *stored;
      GlobalFreePtr(stored);
    }
    return d;
  }
  // Where a stored record differs from the expected one: the fields (by
  // the record's field table) with their bytes stored/expected; empty when
  // they agree. The run-time slots are no settings; the overlay folder and
  // the easy-set box's state are the sheet's own (their tests check them).
  static std::string DifferingBytes(QLDEVMODE stored, QLDEVMODE expected) {
    stored.gui.gui_info.State = {};
    expected.gui.gui_info.State = {};
    std::memcpy(expected.gui.gui_info.tcOverlayDir, stored.gui.gui_info.tcOverlayDir,
                sizeof stored.gui.gui_info.tcOverlayDir);
    expected.gui.gui_info.sEasySetState = stored.gui.gui_info.sEasySetState;
    const auto* a = reinterpret_cast<const BYTE*>(&stored);
    const auto* b = reinterpret_cast<const BYTE*>(&expected);
    std::string out;
    const char* last = nullptr;
    for (size_t i = 0; i < sizeof stored; ++i) {
      if (a[i] == b[i]) continue;
      const char* name = "?";
      for (const RecordField& f : kRecordFields)
        if (f.view != kHidden && f.at <= i) name = f.name;
      if (name != last) out += std::string(out.empty() ? "" : " ") + name + "@" + std::to_string(i) + ":";
      out += " " + std::to_string(a[i]) + "/" + std::to_string(b[i]);
      last = name;
    }
    return out;
  }
  // One page's choices played on the module's own sheet of `printer` (its
  // handed record changed by `before` first): Cancel stores nothing, OK
  // stores with DM_UPDATE the record before with exactly the fields
  // `change` sets.
  void ExpectOkStoresTheChangeAndCancelNothing(const char* printer, const std::function<void(QLDEVMODE*)>& before,
                                               const std::string& script,
                                               const std::function<void(QLDEVMODE&)>& change) {
    const std::string dialog = "dialog \"" + std::string(printer) + "\"\n";
    Run run = RunOwnSheetWith(printer, before, dialog + script + "click CANCEL\n", DM_UPDATE, PictureFolder());
    EXPECT_EQ(ScriptError(), "");
    EXPECT_EQ(run.shown, 2);
    EXPECT_TRUE(StoredDefaults(printer).empty());

    run = RunOwnSheetWith(printer, before, dialog + script + "click OK\n", DM_UPDATE, PictureFolder());
    EXPECT_EQ(ScriptError(), "");
    EXPECT_EQ(run.shown, 1);
    if (StoredDefaults(printer).empty()) return ADD_FAILURE() << "OK stored nothing";
    QLDEVMODE expected = Defaults(printer);
    if (before) before(&expected);
    change(expected);
    EXPECT_EQ(DifferingBytes(TakeStoredRecord(printer), expected), "") << "fields that differ from the expected record";
  }
  // The same on a host's sheet (the printer's own settings), from the
  // defaults: Cancel stores nothing, OK stores the defaults with exactly
  // the fields `change` sets.
  void ExpectHostOkStoresTheChangeAndCancelNothing(const char* printer, const std::string& script,
                                                   const std::function<void(QLDEVMODE&)>& change) {
    const std::string dialog = "dialog \"Printer Properties\"\n";
    EXPECT_EQ(RunHostSheet(printer, dialog + script + "click CANCEL\n", DM_UPDATE, PictureFolder()), 0);
    EXPECT_EQ(ScriptError(), "");
    EXPECT_TRUE(StoredDefaults(printer).empty());

    EXPECT_EQ(RunHostSheet(printer, dialog + script + "click OK\n", DM_UPDATE, PictureFolder()), 1);
    EXPECT_EQ(ScriptError(), "");
    if (StoredDefaults(printer).empty()) return ADD_FAILURE() << "OK stored nothing";
    QLDEVMODE expected = Defaults(printer);
    change(expected);
    EXPECT_EQ(DifferingBytes(TakeStoredRecord(printer), expected), "") << "fields that differ from the expected record";
  }
  sheetscript::Player player_;
  size_t slots_ = 0;
};

}  // namespace sheettest
