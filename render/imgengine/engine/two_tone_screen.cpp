// Screening black and white from 1-bit strips.
#include "two_tone_screen.h"

#include <cstring>
#include <vector>

namespace ime {

namespace {

constexpr int kProbeRows = 64;  // rows of the side screened at a time

// The last byte of a row of `width` pixels: its pixels' bits.
uint8_t TailMask(int width) { return (width & 7) ? uint8_t(0xFF << (8 - (width & 7))) : uint8_t(0xFF); }

// What a plane's rows hold so far: nothing seen, no dot, every dot, or both.
enum class Dots { kUnseen, kNone, kAll, kMixed };

Dots RowDots(const uint8_t* row, LONG bytes, uint8_t tail) {
  bool none = true, all = true;
  for (LONG i = 0; i + 1 < bytes; ++i) {
    none = none && row[i] == 0;
    all = all && row[i] == 0xFF;
  }
  const uint8_t last = row[bytes - 1] & tail;
  none = none && last == 0;
  all = all && last == tail;
  return none ? Dots::kNone : all ? Dots::kAll : Dots::kMixed;
}

Dots Join(Dots a, Dots b) { return a == Dots::kUnseen ? b : a == b ? a : Dots::kMixed; }

// The dots each plane takes for `ink` over the side, or false.
bool ScreenInk(const OutputModule& module, bool colour, ULONG_PTR ink, LONG originX, LONG originY, int width,
               int height, bool* dots) {
  const int planes = colour ? 4 : 1;
  const LONG stride = (width + 31) / 32 * 4, bytes = (width + 7) / 8;
  const uint8_t tail = TailMask(width);
  std::vector<uint8_t> bits[4];
  Dots seen[4] = {Dots::kUnseen, Dots::kUnseen, Dots::kUnseen, Dots::kUnseen};
  for (int top = 0; top < height; top += kProbeRows) {
    const int rows = std::min(kProbeRows, height - top);
    EngHalftoneJob job{};
    job.originX = originX;
    job.originY = originY + top;
    for (int p = 0; p < planes; ++p) {
      bits[p].assign(static_cast<size_t>(stride) * rows, 0);
      job.planes[p] = EngImage{OCM_COLOR_GRAY1, width, rows, 1, stride, bits[p].data()};
    }
    BYTE pixelFormat = static_cast<BYTE>((colour ? OCM_COLOR_CMYK32 : OCM_COLOR_GRAY8) & 0xFF);
    if (module.slots().HalftoneValue(module.context(), ink, &pixelFormat, reinterpret_cast<ULONG_PTR>(&job)) != 0)
      return false;
    for (int p = 0; p < planes; ++p) {
      for (int y = 0; y < rows; ++y) seen[p] = Join(seen[p], RowDots(bits[p].data() + size_t(y) * stride, bytes, tail));
      if (seen[p] == Dots::kMixed) return false;
    }
  }
  for (int p = 0; p < planes; ++p) dots[p] = seen[p] == Dots::kAll;
  return true;
}

}  // namespace

TwoToneScreen AskTwoToneScreen(const OutputModule& module, bool colour, LONG originX, LONG originY, int width,
                               int height) {
  TwoToneScreen screen;
  screen.planes = colour ? 4 : 1;
  if (width <= 0 || height <= 0 || !module.slots().ColorConvertImage || !module.slots().HalftoneValue) return screen;
  // White and black through the module's conversion, as a strip's pixels go.
  const int inkBytes = colour ? 4 : 1;
  uint8_t pixels[8] = {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0};
  uint8_t inks[8] = {};
  EngImage source{OCM_COLOR_BGR24, 2, 1, 24, 8, pixels};
  EngImage target{colour ? static_cast<DWORD>(OCM_COLOR_CMYK32) : static_cast<DWORD>(OCM_COLOR_GRAY8), 2, 1,
                  static_cast<DWORD>(inkBytes * 8), 2 * inkBytes, inks};
  if (module.slots().ColorConvertImage(module.context(), kObjectGraphics, &source, &target) != 0) return screen;
  auto inkOf = [&](int pixel) {
    uint32_t v = 0;
    std::memcpy(&v, inks + pixel * inkBytes, inkBytes);
    return static_cast<ULONG_PTR>(v);
  };
  screen.fits = ScreenInk(module, colour, inkOf(0), originX, originY, width, height, screen.whiteDots) &&
                ScreenInk(module, colour, inkOf(1), originX, originY, width, height, screen.blackDots);
  return screen;
}

void ScreenTwoTone(const TwoToneScreen& screen, const imgraster::Strip& strip, uint8_t* const* rows, DWORD stride,
                   DWORD* ink) {
  const int width = strip.width();
  const size_t bytes = static_cast<size_t>(width + 7) / 8;
  const uint8_t tail = TailMask(width);
  for (int p = 0; p < screen.planes; ++p) {
    ink[p] = 0;
    const bool black = screen.blackDots[p], white = screen.whiteDots[p];
    if (!black && !white) continue;
    // A set bit of the strip is paper: the plane is the strip's bits, their
    // inverse, or solid.
    const uint8_t flip = black && !white ? 0xFF : 0x00, solid = black && white ? 0xFF : 0x00;
    DWORD inked = 0;
    for (int y = 0; y < strip.rows(); ++y) {
      const uint8_t* in = strip.Row(strip.top() + y);
      uint8_t* out = rows[p] + static_cast<size_t>(y) * stride;
      size_t i = 0;
      // Eight bytes at a time; the row's last byte keeps only its pixels' bits.
      const uint64_t flip8 = flip * 0x0101010101010101ull, solid8 = solid * 0x0101010101010101ull;
      for (; i + 8 < bytes; i += 8) {
        uint64_t v;
        std::memcpy(&v, in + i, 8);
        v = (v ^ flip8) | solid8;
        std::memcpy(out + i, &v, 8);
        if (v)
          for (int k = 0; k < 8; ++k) inked += ((v >> (8 * k)) & 0xFF) != 0;
      }
      for (; i < bytes; ++i) {
        uint8_t v = static_cast<uint8_t>((in[i] ^ flip) | solid);
        if (i + 1 == bytes) v &= tail;
        out[i] = v;
        inked += v != 0;
      }
      std::memset(out + bytes, 0, stride - bytes);
    }
    ink[p] = inked;
  }
}

}  // namespace ime
