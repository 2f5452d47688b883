// Pixel rows of every depth the engine draws, and the colour rules between
// pixel values, RGB colours and the DDI's physical colours.
#include <cstring>

#include "win/dibengine.h"

namespace mfp::gdi {
namespace {

// Unpacks rows of 1 to 32 bits a pixel into one 32-bit value per pixel, packs them back, and
// translates such values to and from RGB colours. ReadRow and WriteRow are the only places that
// know the byte layout; the single-pixel calls and Bitmap::CopyOf go through them. Up to 8 bits a
// value is an index into the table EffectivePalette picks, at 16 bits the surface's masks split
// it, and above that it holds blue in the low byte. Surfaces only point at their bits and palette,
// while a Bitmap owns the memory its surface points into.
constexpr RGBQUAD Quad(BYTE r, BYTE g, BYTE b) { return RGBQUAD{b, g, r, 0}; }

const RGBQUAD kMono[2] = {Quad(0, 0, 0), Quad(255, 255, 255)};

// The 16 colours of the standard 4-bit colour table.
const RGBQUAD kVga[16] = {
    Quad(0, 0, 0),       Quad(128, 0, 0),   Quad(0, 128, 0),   Quad(128, 128, 0),
    Quad(0, 0, 128),     Quad(128, 0, 128), Quad(0, 128, 128), Quad(192, 192, 192),
    Quad(128, 128, 128), Quad(255, 0, 0),   Quad(0, 255, 0),   Quad(255, 255, 0),
    Quad(0, 0, 255),     Quad(255, 0, 255), Quad(0, 255, 255), Quad(255, 255, 255)};

// The default 8-bit table: the 16 colours above, a 6x6x6 colour cube and
// 24 grays.
struct Default256 {
  RGBQUAD entries[256];
  // The 16 fixed colours and 216 cube entries fill 0 to 231, and the grays 8, 18 up to 238 fill
  // 232 to 255. A cube colour sits at 16 + 36r + 6g + b. Some colours occur twice, such as black
  // at 0 and 16; matching takes the lower index.
  Default256() {
    int n = 0;
    for (const RGBQUAD& q : kVga) entries[n++] = q;
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b) entries[n++] = Quad(BYTE(r * 51), BYTE(g * 51), BYTE(b * 51));
    for (int i = 0; n < 256; ++i) {
      BYTE v = BYTE(8 + i * 10);
      entries[n++] = Quad(v, v, v);
    }
  }
};
const Default256 kDefault256;

// Number of zero bits below the field: 0x03E0 gives 5. The test for zero comes first because the
// loop would not end without a set bit.
int MaskShift(uint32_t mask) {
  int shift = 0;
  if (!mask) return 0;
  while (!(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// Expands a masked field to 8 bits.
BYTE FieldTo8(uint32_t value, uint32_t mask) {
  if (!mask) return 0;
  int shift = MaskShift(mask);
  uint32_t max = mask >> shift;
  uint32_t v = (value & mask) >> shift;
  // Adding half of max rounds to nearest: 16 in a 5-bit field gives (4080 + 15) / 31 = 132.
  return BYTE((v * 255 + max / 2) / max);
}

// The reverse of FieldTo8, also rounded: 132 under mask 0x03E0 gives (4092 + 127) / 255 = 16,
// shifted to 0x200.
uint32_t FieldFrom8(BYTE v, uint32_t mask) {
  if (!mask) return 0;
  int shift = MaskShift(mask);
  uint32_t max = mask >> shift;
  return ((uint32_t(v) * max + 127) / 255) << shift;
}

}  // namespace

// The stride may be negative, for rows that run backwards in memory, so its size alone is compared
// with the bytes a row needs. Nine 1-bit pixels need (9 + 7) / 8 = 2 bytes.
bool Surface::Valid() const {
  if (!bits || width <= 0 || height <= 0) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  size_t need = (size_t(width) * bpp + 7) / 8;
  return size_t(stride < 0 ? -stride : stride) >= need;
}

// A 32-bit surface shares the 24-bit mask because its fourth byte is not part of a pixel value.
uint32_t Surface::ValueMask() const {
  switch (bpp) {
    case 1: return 0x1;
    case 4: return 0xF;
    case 8: return 0xFF;
    case 16: return 0xFFFF;
    default: return 0xFFFFFF;
  }
}

// The returned table is borrowed, from the surface or from the constants above. A surface's own
// table may have fewer entries than the depth allows, so an index has to be checked against count.
const RGBQUAD* EffectivePalette(const Surface& s, int* count) {
  if (s.bpp > 8) {
    *count = 0;
    return nullptr;
  }
  if (s.palette && s.paletteSize > 0) {
    *count = s.paletteSize;
    return s.palette;
  }
  switch (s.bpp) {
    case 1: *count = 2; return kMono;
    case 4: *count = 16; return kVga;
    default: *count = 256; return kDefault256.entries;
  }
}

uint32_t ReadPixel(const Surface& s, int x, int y) {
  uint32_t v = 0;
  ReadRow(s, x, y, 1, &v);
  return v;
}

void WritePixel(Surface& s, int x, int y, uint32_t value) { WriteRow(s, x, y, 1, &value); }

// No bounds are checked: the columns x to x + n - 1 and row y must exist. Bits must point at row
// 0, also when the stride is negative.
void ReadRow(const Surface& s, int x, int y, int n, uint32_t* out) {
  const uint8_t* row = s.bits + y * s.stride;
  switch (s.bpp) {
    case 1: {
      // Single pixels lead up to a byte boundary and finish the rest. With x = 5 and n = 14 that
      // is 3 pixels, one whole byte, then 3 more.
      int i = 0;
      // Whole bytes eight pixels at a time.
      for (; i < n && ((x + i) & 7); ++i) out[i] = (row[(x + i) >> 3] >> (7 - ((x + i) & 7))) & 1;
      for (; i + 8 <= n; i += 8) {
        const uint8_t b = row[(x + i) >> 3];
        for (int k = 0; k < 8; ++k) out[i + k] = (b >> (7 - k)) & 1;
      }
      for (; i < n; ++i) out[i] = (row[(x + i) >> 3] >> (7 - ((x + i) & 7))) & 1;
      break;
    }
    case 4:
      for (int i = 0; i < n; ++i) {
        int px = x + i;
        // The even pixel of a pair is in the high half of the byte.
        out[i] = (px & 1) ? (row[px >> 1] & 0xF) : (row[px >> 1] >> 4);
      }
      break;
    case 8:
      for (int i = 0; i < n; ++i) out[i] = row[x + i];
      break;
    case 16:
      for (int i = 0; i < n; ++i) {
        const uint8_t* p = row + 2 * (x + i);
        out[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8;
      }
      break;
    case 24:
      for (int i = 0; i < n; ++i) {
        const uint8_t* p = row + 3 * (x + i);
        out[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
      }
      break;
    case 32:
      for (int i = 0; i < n; ++i) {
        const uint8_t* p = row + 4 * (x + i);
        // The fourth byte is dropped, so a colour has the same value as on a 24-bit surface.
        out[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
      }
      break;
    default:
      std::memset(out, 0, sizeof(uint32_t) * size_t(n));
  }
}

// Has the same need for valid coordinates as ReadRow. Values are cut to the low bits the depth
// stores, and pixels whose mask entry is 0 keep their contents.
void WriteRow(Surface& s, int x, int y, int n, const uint32_t* values, const uint8_t* mask) {
  uint8_t* row = s.bits + y * s.stride;
  // One loop per depth, so the depth is not decided again for every pixel.
  const auto each = [&](auto&& put) {
    if (mask) {
      for (int i = 0; i < n; ++i)
        if (mask[i]) put(x + i, values[i]);
    } else {
      for (int i = 0; i < n; ++i) put(x + i, values[i]);
    }
  };
  switch (s.bpp) {
    case 1: {
      const auto put = [row](int px, uint32_t v) {
        uint8_t bit = uint8_t(0x80 >> (px & 7));
        if (v & 1)
          row[px >> 3] |= bit;
        else
          row[px >> 3] &= uint8_t(~bit);
      };
      // A masked row goes pixel by pixel, since storing whole bytes would overwrite the pixels the
      // mask leaves out.
      if (mask) {
        each(put);
        break;
      }
      // Whole bytes eight pixels at a time.
      int i = 0;
      for (; i < n && ((x + i) & 7); ++i) put(x + i, values[i]);
      for (; i + 8 <= n; i += 8) {
        // The byte can be built without reading the old one because all eight of its pixels are
        // replaced.
        uint8_t b = 0;
        for (int k = 0; k < 8; ++k) b = uint8_t(b | (values[i + k] & 1) << (7 - k));
        row[(x + i) >> 3] = b;
      }
      for (; i < n; ++i) put(x + i, values[i]);
      break;
    }
    case 4:
      each([row](int px, uint32_t v) {
        // Two pixels share this byte, so the neighbour's half is kept.
        uint8_t& b = row[px >> 1];
        if (px & 1)
          b = uint8_t((b & 0xF0) | (v & 0xF));
        else
          b = uint8_t((b & 0x0F) | ((v & 0xF) << 4));
      });
      break;
    case 8: each([row](int px, uint32_t v) { row[px] = uint8_t(v); }); break;
    case 16:
      each([row](int px, uint32_t v) {
        row[2 * px] = uint8_t(v);
        row[2 * px + 1] = uint8_t(v >> 8);
      });
      break;
    case 24:
      each([row](int px, uint32_t v) {
        row[3 * px] = uint8_t(v);
        row[3 * px + 1] = uint8_t(v >> 8);
        row[3 * px + 2] = uint8_t(v >> 16);
      });
      break;
    case 32:
      each([row](int px, uint32_t v) {
        row[4 * px] = uint8_t(v);
        row[4 * px + 1] = uint8_t(v >> 8);
        row[4 * px + 2] = uint8_t(v >> 16);
        row[4 * px + 3] = 0;
      });
      break;
    default: break;
  }
}

// An index beyond the table reads as black.
COLORREF PixelToColor(const Surface& s, uint32_t value) {
  if (s.bpp <= 8) {
    int count = 0;
    const RGBQUAD* pal = EffectivePalette(s, &count);
    if (int(value) >= count) return 0;
    const RGBQUAD& q = pal[value];
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
  }
  if (s.bpp == 16)
    return RGB(FieldTo8(value, s.masks[0]), FieldTo8(value, s.masks[1]), FieldTo8(value, s.masks[2]));
  // Pixel values keep red in the high byte and COLORREF keeps it in the low one, so 0x112233
  // becomes 0x332211.
  return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

uint32_t ColorToPixel(const Surface& s, COLORREF color) {
  if (s.bpp <= 8) {
    int count = 0;
    const RGBQUAD* pal = EffectivePalette(s, &count);
    // A high byte of 1 marks a palette index instead of an RGB colour. The low 16 bits are used
    // directly, and an index outside the table becomes 0.
    if ((color >> 24) == 0x01) {
      uint32_t index = color & 0xFFFF;
      return index < uint32_t(count) ? index : 0;
    }
    int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    uint32_t best = 0;
    // -1 means that no entry has been compared yet. Only a strictly smaller distance replaces the
    // best, so among equals the lowest index wins.
    long bestDistance = -1;
    for (int i = 0; i < count; ++i) {
      long dr = r - pal[i].rgbRed, dg = g - pal[i].rgbGreen, db = b - pal[i].rgbBlue;
      long d = dr * dr + dg * dg + db * db;
      if (bestDistance < 0 || d < bestDistance) {
        bestDistance = d;
        best = uint32_t(i);
        if (d == 0) break;
      }
    }
    return best;
  }
  // There is no table to look an index up in at these depths, so it becomes black.
  if ((color >> 24) == 0x01) color = 0;
  BYTE r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  if (s.bpp == 16) return FieldFrom8(r, s.masks[0]) | FieldFrom8(g, s.masks[1]) | FieldFrom8(b, s.masks[2]);
  return uint32_t(b) | uint32_t(g) << 8 | uint32_t(r) << 16;
}

// Up to 16 bits the physical colour is the pixel value itself; deeper surfaces use an RGB colour
// with red in the low byte.
DWORD PixelToPhysical(const Surface& s, uint32_t value) {
  if (s.bpp <= 16) return value & s.ValueMask();
  return PixelToColor(s, value);
}

uint32_t PhysicalToPixel(const Surface& s, DWORD physical) {
  if (s.bpp <= 16) return physical & s.ValueMask();
  // Clearing the high byte keeps the colour from being taken for a palette index.
  return ColorToPixel(s, physical & 0x00FFFFFF);
}

// Returns null for sizes or depths out of range and for more than 2^31 bytes of rows. New pixels
// all have value 0.
std::shared_ptr<Bitmap> Bitmap::Create(int width, int height, int bpp, const RGBQUAD* palette, int paletteSize) {
  if (width <= 0 || height <= 0 || width > 65535 * 4 || height > 65535 * 4) return nullptr;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return nullptr;
  size_t rowBytes = DibRowBytes(width, bpp);
  if (rowBytes * size_t(height) > (size_t(1) << 31)) return nullptr;
  auto b = std::make_shared<Bitmap>();
  b->rows_.assign(rowBytes * size_t(height), 0);
  if (palette && paletteSize > 0 && bpp <= 8) {
    int limit = 1 << bpp;
    // Entries beyond what the depth can address are dropped, for example all after the 16th at 4
    // bits.
    b->palette_.assign(palette, palette + (paletteSize < limit ? paletteSize : limit));
  }
  Surface& s = b->surface_;
  // The surface points into the bitmap's own vectors, so resizing them later would leave these
  // pointers dangling.
  s.bits = b->rows_.data();
  s.stride = ptrdiff_t(rowBytes);
  s.width = width;
  s.height = height;
  s.bpp = bpp;
  s.palette = b->palette_.empty() ? nullptr : b->palette_.data();
  s.paletteSize = int(b->palette_.size());
  return b;
}

// The area may reach past the source; pixels there stay 0. An empty area gives null, through
// Create.
std::shared_ptr<Bitmap> Bitmap::CopyOf(const Surface& s, const RECT& area) {
  int w = area.right - area.left, h = area.bottom - area.top;
  auto b = Create(w, h, s.bpp, s.palette, s.paletteSize);
  if (!b) return nullptr;
  // Create takes no channel masks, so the copy has to get them here for its 16-bit values to keep
  // their colours.
  std::memcpy(b->surface_.masks, s.masks, sizeof s.masks);
  std::vector<uint32_t> row(size_t(w), 0);
  for (int y = 0; y < h; ++y) {
    int sy = area.top + y;
    if (sy < 0 || sy >= s.height) continue;
    // x0 and x1 are columns of the copy. An area from -2 to 5 on a source 4 wide gives 2 and 6, so
    // source columns 0 to 3 land in columns 2 to 5.
    int x0 = area.left < 0 ? -area.left : 0;
    int x1 = area.right > s.width ? s.width - area.left : w;
    if (x1 <= x0) continue;
    ReadRow(s, area.left + x0, sy, x1 - x0, row.data());
    WriteRow(b->surface_, x0, y, x1 - x0, row.data());
  }
  return b;
}

// Rounds up to whole 4-byte units: 10 pixels of 24 bits are 240 bits, giving 8 units or 32 bytes.
size_t DibRowBytes(int width, int bpp) { return ((size_t(width) * size_t(bpp) + 31) / 32) * 4; }

// Nothing is copied: the description shares bits and colours with the surface and is usable only
// while they exist.
void DescribeBitmap(const Surface& s, void* device, GDIBITMAP* out) {
  std::memset(out, 0, sizeof *out);
  out->bmType = 0;
  out->bmWidth = s.width;
  out->bmHeight = s.height;
  out->bmWidthBytes = int(s.stride);
  out->bmPlanes = 1;
  out->bmBitsPixel = BYTE(s.bpp);
  out->bmSegmentIndex = 0;
  out->bmScanSegment = s.height;
  out->bmWidthPlanes = DWORD(s.stride);
  out->bmBits = s.bits;
  out->bmlpPDevice = device;
  out->bmColors = s.palette;
  out->bmNumColors = WORD(s.paletteSize);
}

// Builds the surface in a local, so *out is untouched on failure. The result borrows the bitmap's
// bits and colours.
bool SurfaceOfBitmap(const GDIBITMAP* b, Surface* out) {
  if (!b || b->bmType != 0 || !b->bmBits || b->bmWidth <= 0 || b->bmHeight <= 0 || b->bmWidthBytes <= 0) return false;
  Surface s;
  s.bits = b->bmBits;
  s.width = b->bmWidth;
  s.height = b->bmHeight;
  if (b->bmPlanes == 3 && b->bmBitsPixel == 8) {
    // A device's colour bitmap: three planes of bytes in one row, stored
    // blue, green, red per pixel.
    s.bpp = 24;
    // bmWidthBytes counts one plane, and a row holds all three: 100 becomes 300.
    s.stride = ptrdiff_t(b->bmWidthBytes) * 3;
  } else if (b->bmPlanes == 1) {
    s.bpp = b->bmBitsPixel;
    s.stride = b->bmWidthBytes;
  } else {
    return false;
  }
  if (s.bpp <= 8 && b->bmColors && b->bmNumColors > 0) {
    s.palette = b->bmColors;
    s.paletteSize = b->bmNumColors > (1 << s.bpp) ? (1 << s.bpp) : b->bmNumColors;
  }
  // 16-bit bitmaps are taken as 5 bits each of red, green and blue.
  if (s.bpp == 16) s.masks[0] = 0x7C00, s.masks[1] = 0x03E0, s.masks[2] = 0x001F;
  // Refuses the remaining unsupported depths and rows too short for the width.
  if (!s.Valid()) return false;
  *out = s;
  return true;
}

}  // namespace mfp::gdi
