// The watermarks dialog and its editors played in the printer's own sheet:
// the printers of the watermark tests, the dialog opened from the Setup
// page, and what the stored list and printer folder hold afterwards.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "sheet_support.h"
#include "ui16/watermark_apply.h"
#include "ui16/watermark_list.h"
#include "watermark_maker_support.h"

namespace wmtest {

// A monochrome model (the image language), beside the colour ones.
constexpr char kMonoPrinter[] = "Mono 7140";

// The printer's sheet as a host shows it (the watermarks button is closed
// in the sheet an application opens) with the watermarks dialog opened
// from its Setup page; the printers' driver files name the watermark maker.
class WatermarkDialogRoot : public sheettest::PrinterSheetRoot {
 protected:
  void SetUp() override {
    PrinterSheetRoot::SetUp();
    coretest::InstallSamplePrinter(root_, kImagePrinter, "VERANTOC8800", {"DRVUI16.DLL", "DRVML.DLL", "WM.EXE"});
    coretest::InstallSamplePrinter(root_, kColourPclPrinter, "VERANTOC5200", {"DRVUI16.DLL", "DRVML.DLL", "WM.EXE"});
    coretest::InstallSamplePrinter(root_, kMonoPrinter, "VERANTO7140", {"DRVUI16.DLL", "DRVML.DLL", "WM.EXE"});
  }
  // `list` played in the watermarks dialog, then `end` in the sheet.
  void Sheet(const char* printer, const std::string& list, const std::string& end = "click OK\n") {
    const std::string sheet = "dialog \"Printer Properties\"\n";
    RunHostSheet(printer, sheet + "click 5301\ndialog 1040\n" + list + sheet + end, DM_UPDATE,
                 PictureFolder());
  }
  static std::vector<watermark> Stored(const char* printer) {
    watermark* list = nullptr;
    const int n = GetWatermarks(printer, &list);
    std::vector<watermark> records(list, list + (list ? n : 0));
    if (list) GlobalFreePtr(list);
    return records;
  }
  static std::vector<std::string> Names(const std::vector<watermark>& list) {
    std::vector<std::string> names;
    for (const watermark& w : list) names.push_back(w.tcWMString);
    return names;
  }
  static std::string Linux(const std::string& windowsPath) {
    std::string path;
    mfp::MapPath(windowsPath.c_str(), path);
    return path;
  }
  bool Exists(const char* windowsPath) { return windowsPath[0] && access(Linux(windowsPath).c_str(), F_OK) == 0; }
  // The files the maker rendered into the printer's folder.
  int RenderedFiles(const char* printer) {
    char folder[260] = {};
    GetPrinterFolder(printer, folder, sizeof folder);
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(Linux(folder)))
      if (e.path().extension() == ".WM" || e.path().extension() == ".CWM") ++n;
    return n;
  }
  std::string Bmp() {
    // 8 x 4, 24 bits, black.
    std::vector<uint8_t> b(54 + 8 * 3 * 4);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    b[0] = 'B', b[1] = 'M';
    put32(2, uint32_t(b.size())), put32(10, 54), put32(14, 40), put32(18, 8), put32(22, 4);
    b[26] = 1, b[28] = 24;
    coretest::WriteFileBytes(root_ + "/c/STAMP.BMP", b.data(), b.size());
    return "C:\\STAMP.BMP";
  }
  void InstallMakerScript(const std::string& script) {
    const std::string path = coretest::SystemDir(root_) + "/WM.EXE";
    coretest::WriteFileBytes(path, script.data(), script.size());
    chmod(path.c_str(), 0755);
  }
};

}  // namespace wmtest
