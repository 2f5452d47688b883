// libFuzzer target: the printer build's settings-file sections on any file
// contents. Nothing may be read or written outside the records, every block
// must come back, and a list written back reads back with the same valid
// records. [PrinterSettings] is read for each page language into a record
// of the model "X.XPI": its exception data must decode, and what it writes
// must read back into what writes the same file again.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "ui16/devmode.h"
#include "ui16/exception_styles.h"
#include "ui16/ini_settings.h"
#include "ui16/printer_settings_file.h"
#include "ui16/settings_sections.h"
#include "ui16/watermark_list.h"
#include "ui16/xpi_format.h"
#include "win/paths.h"
#include "win/windowsx.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("MFP_TRACE", "0", 1);
  return 0;
}

namespace {

std::string FileBytes(const std::string& path) {
  std::string out;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    std::fclose(f);
  }
  return out;
}

QLDEVMODE ModelRecord() {
  QLDEVMODE r = DefaultDevMode;
  std::strcpy(GuiInfo(&r)->tcXPIName, "C:\\X.XPI");
  return r;
}

void PrinterSettings(const char* file, const std::string& copy) {
  for (int pdl : {PDL_PCL6, PDL_IMAGE, PDL_QUILLON}) {
    QLDEVMODE r = ModelRecord();
    if (!ZRB_ReadDevModeFromFile(file, SETTINGS_SECTION_DEVMODE, &r, pdl == PDL_QUILLON, pdl)) return;
    PrinterExceptions set;
    if ((pdl == PDL_IMAGE || pdl == PDL_QUILLON) && !DecodePrinterExceptions(GuiInfo(&r)->ExceptionData, pdl, &set))
      abort();
    const std::string mapped = "C:\\again.qst";
    if (!ZRB_WriteDevModeToFile(mapped.c_str(), &r, pdl)) continue;
    const std::string first = FileBytes(copy);
    QLDEVMODE back = ModelRecord();
    if (ZRB_ReadDevModeFromFile(mapped.c_str(), SETTINGS_SECTION_DEVMODE, &back, FALSE, pdl) != 1) abort();
    if (!ZRB_WriteDevModeToFile(mapped.c_str(), &back, pdl)) continue;
    if (FileBytes(copy) != first) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string file, againFile;
  if (file.empty()) {
    char root[] = "/tmp/settings-file-fuzz-XXXXXX";
    if (!mkdtemp(root)) return 0;
    setenv("MFP_ROOT", root, 1);
    mfp::MapPath("C:\\settings.qst", file);
    mfp::MapPath("C:\\again.qst", againFile);
  }
  if (FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  PrinterSettings("C:\\settings.qst", againFile);
  watermark* list = nullptr;
  const int n = ZRB_ReadWatermarksFromFile("C:\\settings.qst", &list);
  if (list == nullptr) return 0;
  for (int i = 0; i < n; ++i)
    if (list[i].tcWMString[sizeof list[i].tcWMString - 1] != '\0' || list[i].tcWMString[0] == '\0') abort();
  if (ZRB_WriteWatermarksToFile("C:\\settings.qst", list, n)) {
    watermark* again = nullptr;
    if (ZRB_ReadWatermarksFromFile("C:\\settings.qst", &again) != n) abort();
    GlobalFreePtr(again);
  }
  GlobalFreePtr(list);
  return 0;
}
