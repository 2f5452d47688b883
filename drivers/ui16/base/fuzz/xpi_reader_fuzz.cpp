// Fuzz target: every operation of the model reader over arbitrary bytes.
// Nothing may read or write outside the input or the blocks answered, and
// every answer block must come back.
#include <cstdint>
#include <cstdlib>

#include "win/windowsx.h"
#include "ui16/xpi_source.h"

namespace {
volatile DWORD g_sink;  // keeps the walks below from being optimised away
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("MFP_TRACE", "0", 1);  // the reader traces every failure
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  XpiBytes src(data, DWORD(size));
  LPPRNINFO info = XpiLoadInfo(src);
  if (info != nullptr) {
    // Walk every list to its end row, as the settings code does.
    DWORD sum = 0;
    for (int i = 0; i <= info->nPaperSource && info->lpPaperSource; ++i) sum += info->lpPaperSource[i].dwBit;
    for (int i = 0; i <= info->nPrinterMargin && info->lpPrinterMargin; ++i)
      sum += info->lpPrinterMargin[i].sResolution;
    for (int i = 0; i < info->nColorSelections; ++i) sum += info->lpColorSelections[i].sObjectType;
    for (int i = 0; i <= info->nFontGroups && info->lpsFontId; ++i) sum += info->lpsFontId[i];
    sum += GetXPIAvailMemory(info, 64);
    g_sink = sum;
    GlobalFreePtr(info);
  }
  char text[300];
  for (int id : {0, 1, 2, 10, 101, 601}) {
    XpiIdString(src, 9, id, text, sizeof text);
    XpiIdString(src, 7, id, text, 16);
    XpiPjlString(src, id, text, sizeof text);
  }
  for (int id = 0; id < 3; ++id) GlobalFreePtr(XpiDib(src, id));
  LONG groups[16];
  const int count = XpiFontList(src, groups, 16);
  for (int g = 0; g < count && g < 16; ++g) {
    const WORD need = XpiFontMetric(src, nullptr, 0, groups[g]);
    if (need > 0) {
      void* buf = malloc(need);
      XpiFontMetric(src, buf, need, groups[g]);
      free(buf);
    }
  }
  const LONG length = XpiColorCommands(src, nullptr, 0);
  if (length > 0 && length < (1 << 20)) {
    void* buf = malloc(length);
    XpiColorCommands(src, buf, DWORD(length));
    free(buf);
  }
  return 0;
}
