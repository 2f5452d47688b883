// Halftone sets: screens loaded from a halftone file or a built-in
// resource, applied to ink images (ordinal 18) or flat inks (ordinal 19).
#include <new>

#include "engine_objects.h"
#include "halftone_format.h"
#include "source.h"

namespace eng {

namespace {

// The plane's ink amount at column x of one source row.
inline BYTE InkAt(const BYTE* row, LONG x, int bytesPerPixel, int plane) {
  return row[x * bytesPerPixel + plane];
}

bool ValidTargets(const EngHalftoneJob* job, size_t planes, LONG width, LONG height) {
  for (size_t p = 0; p < planes; ++p) {
    const EngImage& target = job->planes[p];
    if (!ValidImage(&target, 1) || target.width < width || target.height < height) return false;
  }
  return true;
}

// Writes one plane row: ink(x) decides each pixel against the screen row.
template <class InkOf>
DWORD ScreenRow(const Screen& screen, LONG originX, LONG y, LONG width, BYTE* out, LONG outBytes, InkOf ink) {
  const BYTE* thresholds = &screen.thresholds[static_cast<size_t>(y % screen.height) * screen.width];
  DWORD inked = 0;
  LONG cell = static_cast<LONG>(originX % screen.width);
  for (LONG byteIndex = 0; byteIndex < outBytes; ++byteIndex) {
    BYTE bits = 0;
    const LONG first = byteIndex * 8;
    if (first + 8 <= width && !ink(first) && !ink(first + 1) && !ink(first + 2) && !ink(first + 3) &&
        !ink(first + 4) && !ink(first + 5) && !ink(first + 6) && !ink(first + 7)) {
      // No ink takes no dot, whatever the thresholds: the cells move on.
      out[byteIndex] = 0;
      cell += 8;
      while (cell >= static_cast<LONG>(screen.width)) cell -= screen.width;
      continue;
    }
    for (int bit = 0; bit < 8; ++bit) {
      const LONG x = byteIndex * 8 + bit;
      if (x < width && ink(x) > thresholds[cell]) bits |= static_cast<BYTE>(0x80 >> bit);
      if (++cell == screen.width) cell = 0;
    }
    out[byteIndex] = bits;
    if (bits) ++inked;
  }
  return inked;
}

LONG Positive(LONG value, LONG period) {
  const LONG r = value % period;
  return r < 0 ? r + period : r;
}

}  // namespace

}  // namespace eng

using namespace eng;

extern "C" {

DWORD EngHalftoneNew(void) { return Adopt(new (std::nothrow) HalftoneSet); }

int EngHalftoneFree(DWORD set) { return Drop<HalftoneSet>(set) ? 0 : ENG_ERROR_ARGUMENT; }

int EngHalftoneLoad(DWORD handle, const EngSource* source, const EngFormatDesc* format, DWORD planeCount,
                    const DWORD* planeMap) {
  HalftoneSet* set = Resolve<HalftoneSet>(handle);
  if (!set || !format || !planeMap || (planeCount != 1 && planeCount != 4)) return ENG_ERROR_ARGUMENT;
  std::vector<BYTE> data;
  if (int error = ReadSource(source, data)) return error;
  std::vector<Screen> screens;
  if (!ParseHalftones(data.data(), data.size(), screens)) return ENG_ERROR_FORMAT;
  std::vector<Screen> planes;
  for (DWORD p = 0; p < planeCount; ++p) {
    const DWORD wanted = planeMap[2 * p];
    const Screen* found = nullptr;
    for (const Screen& screen : screens)
      if (screen.id == wanted) found = &screen;
    if (!found) return ENG_ERROR_FORMAT;
    planes.push_back(*found);
  }
  set->planes = std::move(planes);
  return 0;
}

int EngHalftoneObject(DWORD handle, DWORD output, BYTE* pixelFormat, ULONG_PTR value) {
  const HalftoneSet* set = Resolve<HalftoneSet>(handle);
  const auto* job = reinterpret_cast<EngHalftoneJob*>(value);
  if (!set || set->planes.empty() || !job) return ENG_ERROR_ARGUMENT;
  const int planes = static_cast<int>(set->planes.size());
  const int bytesPerPixel = planes == 1 ? 1 : 4;
  const EngImage* source = job->source;
  if (!ValidImage(source, bytesPerPixel * 8) || !ValidTargets(job, planes, source->width, source->height))
    return ENG_ERROR_ARGUMENT;
  auto* out = const_cast<EngHalftoneJob*>(job);
  for (int p = 0; p < planes; ++p) {
    const Screen& screen = set->planes[p];
    const EngImage& target = job->planes[p];
    const LONG outBytes = (target.width + 7) / 8;
    const LONG originX = Positive(job->originX, screen.width);
    DWORD inked = 0;
    for (LONG y = 0; y < source->height; ++y) {
      const BYTE* row = source->pixels + static_cast<size_t>(y) * source->stride;
      inked += ScreenRow(screen, originX, Positive(job->originY + y, screen.height), source->width,
                         target.pixels + static_cast<size_t>(y) * target.stride, outBytes,
                         [&](LONG x) { return InkAt(row, x, bytesPerPixel, p); });
    }
    out->inkBytes[p] = inked;
  }
  return 0;
}

int EngHalftoneValue(DWORD handle, DWORD output, ULONG_PTR ink, ULONG_PTR value) {
  const HalftoneSet* set = Resolve<HalftoneSet>(handle);
  auto* job = reinterpret_cast<EngHalftoneJob*>(value);
  if (!set || set->planes.empty() || !job) return ENG_ERROR_ARGUMENT;
  const int planes = static_cast<int>(set->planes.size());
  for (int p = 0; p < planes; ++p)
    if (!ValidImage(&job->planes[p], 1)) return ENG_ERROR_ARGUMENT;
  for (int p = 0; p < planes; ++p) {
    const Screen& screen = set->planes[p];
    EngImage& target = job->planes[p];
    const BYTE level = static_cast<BYTE>((ink >> (8 * (planes == 1 ? 0 : p))) & 0xFF);
    const LONG outBytes = (target.width + 7) / 8;
    const LONG originX = Positive(job->originX, screen.width);
    DWORD inked = 0;
    for (LONG y = 0; y < target.height; ++y)
      inked += ScreenRow(screen, originX, Positive(job->originY + y, screen.height), target.width,
                         target.pixels + static_cast<size_t>(y) * target.stride, outBytes,
                         [&](LONG) { return level; });
    job->inkBytes[p] = inked;
  }
  return 0;
}

}  // extern "C"
