// Every record kind through the driver and the engine, against the GDI
// layer's DIB engine drawing the same calls on a memory bitmap of the
// printable area: the pages must agree pixel for pixel, except where the
// record stream keeps less than the application drew, which each case
// names with the share of inked pixels that may differ.
#include <cmath>

#include "gdi_reference.h"

namespace imetest {
namespace {

// A DIB of `bpp` bits: a photo-like gradient (24 and 32 bits), a palette
// of bands, or a checker of black and white (1 bit).
struct TestDib {
  std::vector<uint8_t> info, bits;
  const BITMAPINFO* header() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
};
TestDib MakeDib(int width, int height, int bpp, bool topDown = false) {
  TestDib d;
  const int colours = bpp <= 8 ? 1 << bpp : 0;
  d.info.assign(sizeof(BITMAPINFOHEADER) + 4 * colours, 0);
  BITMAPINFOHEADER h{sizeof(BITMAPINFOHEADER), width, topDown ? -height : height, 1, WORD(bpp), BI_RGB, 0, 0, 0, 0, 0};
  std::memcpy(d.info.data(), &h, sizeof h);
  for (int i = 0; i < colours; ++i) {
    uint8_t* e = d.info.data() + sizeof h + 4 * i;
    e[0] = uint8_t(i * 255 / std::max(1, colours - 1)), e[1] = uint8_t(255 - i * 37), e[2] = uint8_t(i * 91);
  }
  if (bpp == 1) {  // black and white
    uint8_t* e = d.info.data() + sizeof h;
    std::memset(e, 0, 4);
    std::memset(e + 4, 255, 3);
  }
  const size_t stride = (size_t(width) * bpp + 31) / 32 * 4;
  d.bits.assign(stride * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* row = d.bits.data() + stride * y;
      const int v = (x * 7 + y * 3) & 0xFF;
      switch (bpp) {
        case 1:
          if (((x / 3) + (y / 3)) & 1) row[x / 8] |= uint8_t(0x80 >> (x % 8));
          break;
        case 4: row[x / 2] |= uint8_t((v >> 4) << (x % 2 ? 0 : 4)); break;
        case 8: row[x] = uint8_t(v); break;
        case 16: {
          const uint16_t p = uint16_t(((x & 31) << 10) | ((y & 31) << 5) | ((x + y) & 31));
          std::memcpy(row + 2 * x, &p, 2);
          break;
        }
        default: {
          uint8_t* p = row + (bpp / 8) * x;
          p[0] = uint8_t(x * 255 / width), p[1] = uint8_t(y * 255 / height), p[2] = uint8_t((x ^ y) & 0xFF);
        }
      }
    }
  return d;
}

// A memory bitmap of `bpp` bits filled with a drawing, selected into a
// device context that the caller's function blits from.
template <class F>
void WithSource(HDC like, int width, int height, int bpp, F&& use) {
  HDC src = CreateCompatibleDC(like);
  TestDib d = MakeDib(width, height, bpp == 1 ? 1 : 24);
  void* bits = nullptr;
  HBITMAP b = bpp == 1 ? CreateBitmap(width, height, 1, 1, nullptr)
                       : CreateDIBSection(src, d.header(), DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(src, b);
  SetDIBits(src, b, 0, UINT(height), d.bits.data(), d.header(), DIB_RGB_COLORS);
  use(src);
  SelectObject(src, old);
  DeleteObject(b);
  DeleteDC(src);
}

void Solid(HDC dc, COLORREF c, int l, int t, int r, int b) {
  HBRUSH brush = CreateSolidBrush(c);
  RECT rect{l, t, r, b};
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// ------------------------------------------------------------ the cases
const std::vector<Case> kBitmapCases = {
    {"dib1", [](HDC dc) { auto d = MakeDib(61, 45, 1); SetDIBitsToDevice(dc, 30, 110, 61, 45, 0, 0, 0, 45, d.bits.data(), d.header(), DIB_RGB_COLORS); }, 0, nullptr},
    {"dib4", [](HDC dc) { auto d = MakeDib(63, 40, 4); SetDIBitsToDevice(dc, 30, 90, 63, 40, 0, 0, 0, 40, d.bits.data(), d.header(), DIB_RGB_COLORS); }, 0, nullptr},
    {"dib8", [](HDC dc) { auto d = MakeDib(70, 150, 8); SetDIBitsToDevice(dc, 40, 60, 70, 150, 0, 0, 0, 150, d.bits.data(), d.header(), DIB_RGB_COLORS); }, 0, nullptr},
    {"dib16", [](HDC dc) { auto d = MakeDib(50, 50, 16); SetDIBitsToDevice(dc, 20, 20, 50, 50, 0, 0, 0, 50, d.bits.data(), d.header(), DIB_RGB_COLORS); }, 0, nullptr},
    {"dib24", [](HDC dc) { auto d = MakeDib(300, 220, 24); SetDIBitsToDevice(dc, 50, 70, 300, 220, 0, 0, 0, 220, d.bits.data(), d.header(), DIB_RGB_COLORS); }, 0, nullptr},
    {"dib24_topdown", [](HDC dc) { auto d = MakeDib(120, 90, 24, true); SetDIBitsToDevice(dc, 50, 70, 120, 90, 0, 0, 0, 90, d.bits.data(), d.header(), DIB_RGB_COLORS); }, 0, nullptr},
    {"dib32", [](HDC dc) { auto d = MakeDib(80, 60, 32); SetDIBitsToDevice(dc, 10, 95, 80, 60, 0, 0, 0, 60, d.bits.data(), d.header(), DIB_RGB_COLORS); }, 0, nullptr},
    {"stretch24", [](HDC dc) { auto d = MakeDib(64, 48, 24); StretchDIBits(dc, 30, 40, 200, 150, 0, 0, 64, 48, d.bits.data(), d.header(), DIB_RGB_COLORS, SRCCOPY); }, 0, nullptr},
    {"stretch8_shrink", [](HDC dc) { auto d = MakeDib(200, 160, 8); SetStretchBltMode(dc, COLORONCOLOR); StretchDIBits(dc, 30, 40, 90, 70, 0, 0, 200, 160, d.bits.data(), d.header(), DIB_RGB_COLORS, SRCCOPY); }, 0, nullptr},
    {"stretch24_mirrored", [](HDC dc) { auto d = MakeDib(64, 48, 24); StretchDIBits(dc, 230, 40, -200, 150, 0, 0, 64, 48, d.bits.data(), d.header(), DIB_RGB_COLORS, SRCCOPY); }, 0, nullptr},
    {"blit_memory24_rops", [](HDC dc) {
       Solid(dc, RGB(0, 128, 255), 0, 0, 400, 120);
       WithSource(dc, 90, 70, 24, [&](HDC src) {
         const DWORD rops[] = {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, NOTSRCCOPY, MERGEPAINT};
         for (int i = 0; i < 6; ++i) BitBlt(dc, 10 + 100 * (i % 3), 20 + 90 * (i / 3), 90, 70, src, 0, 0, rops[i]);
       }); }, 0, nullptr},
    {"blit_memory1_colours", [](HDC dc) {
       WithSource(dc, 70, 50, 1, [&](HDC src) {
         PatBlt(src, 0, 0, 70, 50, WHITENESS);
         PatBlt(src, 10, 10, 30, 20, BLACKNESS);
         SetTextColor(dc, RGB(200, 0, 0));
         SetBkColor(dc, RGB(0, 0, 180));
         BitBlt(dc, 40, 140, 70, 50, src, 0, 0, SRCCOPY);
       }); }, 0, nullptr},
    {"blit_pattern_rop", [](HDC dc) {
       HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 140, 0));
       SelectObject(dc, hatch);
       WithSource(dc, 120, 80, 24, [&](HDC src) { BitBlt(dc, 20, 30, 120, 80, src, 0, 0, 0x00B8074A); });
       SelectObject(dc, GetStockObject(WHITE_BRUSH));
       DeleteObject(hatch); }, 0.9, "the driver records a hatch as its own 8 x 8 bitmap, whose lines are two pixels wide"},
    {"patblt_solid_and_black", [](HDC dc) {
       HBRUSH b = CreateSolidBrush(RGB(10, 200, 90));
       SelectObject(dc, b);
       PatBlt(dc, 10, 10, 200, 90, PATCOPY);
       PatBlt(dc, 40, 30, 50, 120, DSTINVERT);
       PatBlt(dc, 150, 50, 40, 40, BLACKNESS);
       SelectObject(dc, GetStockObject(WHITE_BRUSH));
       DeleteObject(b); }, 0, nullptr},
};

class ReferenceTest : public GdiReferenceFixture {};

// The colour model at 600 dpi: every bitmap encoding the driver writes,
// stretched, mirrored, from memory bitmaps, with raster operations.
TEST_F(ReferenceTest, BitmapsOfEveryEncodingAgree) {
  SetUpModel("Colour C5200", "VERANTOC5200");
  ExpectAgree("bitmap", kBitmapCases);
}

}  // namespace
}  // namespace imetest
