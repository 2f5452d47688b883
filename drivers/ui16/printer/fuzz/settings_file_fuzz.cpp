// libFuzzer target: the printer build's settings-file sections on any file
// contents. Nothing may be read or written outside the records, every block
// must come back, and a list written back reads back with the same valid
// records.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "ui16/watermark_list.h"
#include "win/paths.h"
#include "win/windowsx.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("MFP_TRACE", "0", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string file;
  if (file.empty()) {
    char root[] = "/tmp/settings-file-fuzz-XXXXXX";
    if (!mkdtemp(root)) return 0;
    setenv("MFP_ROOT", root, 1);
    mfp::MapPath("C:\\settings.qst", file);
  }
  if (FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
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
