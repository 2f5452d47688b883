#include "prn_tables.h"

#include <algorithm>
#include <cstdlib>

#include "win/strings.h"

namespace ocm {

namespace {

struct PaperSize {
  LONG shortSide, longSide;
  int code;
};

// The left column of the device's table first, then the right one.
const PaperSize kPaperSizes[] = {
    {7248, 10500, 1},  {8500, 11000, 2},  {8500, 14000, 3},  {5846, 8268, 25},  {8268, 11693, 26},
    {3937, 5826, 71},  {5827, 7874, 72},  {3874, 7500, 80},  {4126, 9500, 81},  {4331, 8661, 90},
    {6378, 9016, 91},  {6929, 9843, 100}, {8270, 13000, 300}, {4724, 9252, 301},
    {8500, 12690, 302}, {8000, 13000, 303}, {5500, 8500, 304}, {7680, 10630, 305}, {8000, 10500, 306},
    {8500, 13000, 307}, {3620, 6500, 308}, {8000, 10000, 309}, {4130, 9250, 310}, {7170, 10120, 311},
    {4490, 6380, 312}, {3540, 8070, 313}, {7280, 10240, 314}, {5120, 7280, 315},
};

}  // namespace

int PaperSourceCode(DWORD source) {
  switch (source) {
    case 257: case 1: return 1;
    case 258: case 4: return 2;
    case 260: case 2: return 4;
    default: return 7;  // 263, 1025 and every other source
  }
}

int MediaCode(const char* name) {
  if (!name) return 0;
  if (lstrcmpi(name, "Transparency") == 0) return 4;
  if (lstrcmpi(name, "Thick") == 0) return 10;
  if (lstrcmpi(name, "Envelope") == 0) return 11;
  return 0;  // "Plain" and every other name
}

int PaperSizeCode(LONG width, LONG height) {
  const long long shortSide = std::min(width, height), longSide = std::max(width, height);
  for (const PaperSize& size : kPaperSizes)
    if (std::llabs(shortSide - size.shortSide) < 100 && std::llabs(longSide - size.longSide) < 100) return size.code;
  return kCustomPaperSize;
}

}  // namespace ocm
