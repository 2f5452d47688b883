// A root for the watermark tests: printers of the image-language and a
// colour PCL sample model whose driver files name the watermark maker,
// their printer folders, and stand-in makers that misbehave.
#pragma once

#include <sys/stat.h>

#include <string>

#include "core_test_support.h"
#include "ui16/printer_folder.h"
#include "ui16/watermark_maker.h"
#include "ui16/xpi_format.h"
#include "win/paths.h"

namespace wmtest {

const char kImagePrinter[] = "Image C8800";
const char kColourPclPrinter[] = "Colour C5200";

class MakerRoot : public coretest::TraceRoot {
 protected:
  void SetUp() override {
    TraceRoot::SetUp();
    coretest::InstallSamplePrinter(root_, kImagePrinter, "VERANTOC8800", {"DRVUI16.DLL", "DRVML.DLL", "WM.EXE"});
    coretest::InstallSamplePrinter(root_, kColourPclPrinter, "VERANTOC5200", {"DRVUI16.DLL", "DRVML.DLL", "WM.EXE"});
  }
  // The target of a printer, with its folder (made).
  WatermarkMakerTarget Target(const char* printer, SHORT pdl, SHORT colourMode) {
    GetPrinterFolder(printer, folder_, sizeof folder_);
    return {printer, folder_, pdl, colourMode, 600};
  }
  // A maker in the system directory, where the driver's files are: a
  // program that is found before the built stand-in.
  void InstallMakerScript(const std::string& script) {
    const std::string path = coretest::SystemDir(root_) + "/WM.EXE";
    coretest::WriteFileBytes(path, script.data(), script.size());
    chmod(path.c_str(), 0755);
  }
  // The Linux path of a Windows path.
  static std::string Linux(const std::string& windowsPath) {
    std::string path;
    mfp::MapPath(windowsPath.c_str(), path);
    return path;
  }
  char folder_[260] = {};
};

}  // namespace wmtest
