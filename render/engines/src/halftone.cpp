// Halftone sets: screens loaded from a halftone file or a built-in
// resource, applied to ink images (ordinal 18) or flat inks (ordinal 19).
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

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

// A screen's threshold rows, each followed by its first eight entries
// again (wrapping as often as a narrow screen needs), so that the eight
// thresholds from any cell are in a row.
std::vector<BYTE> WrappedRows(const Screen& screen) {
  const size_t w = screen.width, span = w + 8;
  std::vector<BYTE> rows(span * screen.height);
  for (size_t y = 0; y < screen.height; ++y)
    for (size_t x = 0; x < span; ++x) rows[y * span + x] = screen.thresholds[y * w + x % w];
  return rows;
}

// Writes one plane row: ink(x) decides each pixel against the screen row
// (`thresholds`, wrapped as WrappedRows makes it); noInk8(x) tells that
// pixels x to x + 7 have none.
template <class InkOf, class NoInk8>
DWORD ScreenRow(const BYTE* thresholds, LONG screenWidth, LONG originX, LONG width, BYTE* out, LONG outBytes,
                InkOf ink, NoInk8 noInk8) {
  DWORD inked = 0;
  LONG cell = originX % screenWidth;
  const LONG whole = width / 8;
  for (LONG byteIndex = 0; byteIndex < whole; ++byteIndex) {
    const LONG first = byteIndex * 8;
    // Four bytes without ink at once.
    if (byteIndex + 4 <= whole && noInk8(first) && noInk8(first + 8) && noInk8(first + 16) && noInk8(first + 24)) {
      std::memset(out + byteIndex, 0, 4);
      byteIndex += 3;
      cell = (cell + 32) % screenWidth;
      continue;
    }
    BYTE bits = 0;
    // No ink takes no dot, whatever the thresholds: the cells move on.
    if (!noInk8(first)) {
      const BYTE* t = thresholds + cell;
      for (int bit = 0; bit < 8; ++bit) bits |= static_cast<BYTE>((ink(first + bit) > t[bit]) << (7 - bit));
    }
    out[byteIndex] = bits;
    if (bits) ++inked;
    cell += 8;
    while (cell >= screenWidth) cell -= screenWidth;
  }
  for (LONG byteIndex = whole; byteIndex < outBytes; ++byteIndex) {
    BYTE bits = 0;
    for (int bit = 0; bit < 8; ++bit) {
      const LONG x = byteIndex * 8 + bit;
      if (x < width && ink(x) > thresholds[cell]) bits |= static_cast<BYTE>(0x80 >> bit);
      if (++cell == screenWidth) cell = 0;
    }
    out[byteIndex] = bits;
    if (bits) ++inked;
  }
  return inked;
}

// Whether eight pixels of one plane from `at` hold no ink.
inline bool NoInk8(const BYTE* row, LONG at, int bytesPerPixel, int plane) {
  auto load = [](const BYTE* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
  };
  if (bytesPerPixel == 1) return load(row + at) == 0;
  const BYTE* p = row + static_cast<size_t>(at) * 4;
  const uint64_t mask = (uint64_t{0xFF} << (8 * plane)) * 0x0000000100000001ull;
  return ((load(p) | load(p + 8) | load(p + 16) | load(p + 24)) & mask) == 0;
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
    const std::vector<BYTE> wrapped = WrappedRows(screen);
    const EngImage& target = job->planes[p];
    const LONG outBytes = (target.width + 7) / 8;
    const LONG originX = Positive(job->originX, screen.width);
    DWORD inked = 0;
    for (LONG y = 0; y < source->height; ++y) {
      const BYTE* row = source->pixels + static_cast<size_t>(y) * source->stride;
      const BYTE* thresholds = &wrapped[static_cast<size_t>(Positive(job->originY + y, screen.height)) * (screen.width + 8)];
      inked += ScreenRow(
          thresholds, screen.width, originX, source->width, target.pixels + static_cast<size_t>(y) * target.stride,
          outBytes, [&](LONG x) { return InkAt(row, x, bytesPerPixel, p); },
          [&](LONG x) { return NoInk8(row, x, bytesPerPixel, p); });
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
    const std::vector<BYTE> wrapped = WrappedRows(screen);
    EngImage& target = job->planes[p];
    const BYTE level = static_cast<BYTE>((ink >> (8 * (planes == 1 ? 0 : p))) & 0xFF);
    const LONG outBytes = (target.width + 7) / 8;
    const LONG originX = Positive(job->originX, screen.width);
    // One flat ink gives every row of a screen row the same bits: each
    // screen row met is screened once, and its bits copied to the others.
    std::vector<BYTE> phaseBits(static_cast<size_t>(outBytes) * screen.height);
    std::vector<DWORD> phaseInk(screen.height);
    std::vector<char> screened(screen.height, 0);
    DWORD inked = 0;
    for (LONG y = 0; y < target.height; ++y) {
      const LONG phase = Positive(job->originY + y, screen.height);
      BYTE* bits = &phaseBits[static_cast<size_t>(phase) * outBytes];
      if (!screened[phase]) {
        phaseInk[phase] = ScreenRow(
            &wrapped[static_cast<size_t>(phase) * (screen.width + 8)], screen.width, originX, target.width, bits,
            outBytes, [&](LONG) { return level; }, [&](LONG) { return level == 0; });
        screened[phase] = 1;
      }
      std::memcpy(target.pixels + static_cast<size_t>(y) * target.stride, bits, static_cast<size_t>(outBytes));
      inked += phaseInk[phase];
    }
    job->inkBytes[p] = inked;
  }
  return 0;
}

}  // extern "C"
