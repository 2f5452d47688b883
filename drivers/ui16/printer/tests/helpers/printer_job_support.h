// Helpers of the printer build's job tests: a root with the three printer
// sample models installed as printers (and variants of them compiled on the
// spot), their default settings records, and the loaded model of a record.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "loaded_model.h"
#include "ui16/defaults.h"
#include "ui16/devmode.h"
#include "ui16/xpi.h"
#include "win/windowsx.h"
#include "xpi_model.h"

namespace prnjob {

const char kPcl6Printer[] = "Colour C7300";
const char kPsPrinter[] = "PostScript P6500";
const char kImagePrinter[] = "Image C8800";
const char kVariantPrinter[] = "Variant";

using jobtest::LoadedModel;

class PrinterJobRoot : public coretest::TraceRoot {
 protected:
  void SetUp() override {
    TraceRoot::SetUp();
    system_ = coretest::SystemDir(root_);
    Install(kPcl6Printer, "VERANTOC7300");
    Install(kPsPrinter, "VERANTOP6500");
    Install(kImagePrinter, "VERANTOC8800");
  }
  void Install(const std::string& printer, const char* file) {
    coretest::InstallSamplePrinter(root_, printer, file, {"DRVUI16.DLL", "DRVML.DLL"});
  }
  // A sample model's text with `extra` lines put in before its strings (and
  // `strings` after them), compiled into `file` of the system directory.
  void WriteVariant(const char* sample, const std::string& extra, const std::string& strings, const char* file) {
    std::string text = coretest::ReadFileText(coretest::SourceDir() + "/resources/models/" + sample);
    const size_t at = text.find("\nlanguage ");
    text.insert(at == std::string::npos ? text.size() : at + 1, extra + "\n");
    text += "\n" + strings + "\n";
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(xpic::CompileXpi(text, coretest::SourceDir() + "/resources/models", &bytes, &error)) << error;
    coretest::WriteFileBytes(system_ + "/" + file, bytes.data(), bytes.size());
  }
  // A printer "Variant" of a sample model's text with `extra` lines put in
  // before its strings (and `strings` after them).
  void InstallVariant(const char* sample, const std::string& extra, const std::string& strings = "") {
    WriteVariant(sample, extra, strings, "VARIANT.XPI");
    coretest::InstallPrinter(kVariantPrinter, "VARIANT", {{"VARIANT.XPI", "FAX.DRV", "DRVUI16.DLL"}, "", "", "FAX.DRV"});
  }
  // The printer's defaults, as the driver gets them.
  static QLDEVMODE Defaults(const char* printer) {
    QLDEVMODE r{};
    GetDefaultDevMode(printer, printer, &r, FALSE);
    return r;
  }
  std::string system_;
};

inline std::string Text(const std::vector<BYTE>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace prnjob
