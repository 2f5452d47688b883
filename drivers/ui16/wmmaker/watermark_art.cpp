/*
 * Turns a text or a BMP file into an Art whose rows run top first and are padded to 4 bytes. A
 * text is drawn black on white into a 24-bit bitmap, reduced to an ink mask, optionally hollowed
 * out, and packed as 1 bit per pixel. A BMP is loaded whole, its header checked against the bytes
 * present, and its pixels converted to 24-bit colour or 8-bit grey. Both paths share the size
 * limits and the row padding.
 */
#include "watermark_art.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "win/files.h"
#include "win/fontengine.h"
#include "win/gdi.h"
#include "win/strings.h"

namespace wmmaker {
namespace {

// Rounds a row up to whole 32-bit words: 10 pixels at 24 bits are 240 bits, so 8 words or 32
// bytes.
size_t RowBytes(int width, int bpp) { return ((size_t(width) * size_t(bpp) + 31) / 32) * 4; }

// Both limits matter: a picture 16384 wide may have at most 4096 rows before it passes kMaxPixels.
bool SizeFits(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

// Ink pixels that lie within `r` of paper (an edge `r` pixels thick): the
// ink minus its erosion by a square, taken row by row and then column by
// column with running counts.
std::vector<uint8_t> Edge(const std::vector<uint8_t>& ink, int w, int h, int r) {
  std::vector<uint8_t> across(ink.size());
  for (int y = 0; y < h; ++y) {
    int run = 0;  // ink pixels in the window
    // Starting at -r fills the window before column 0 is judged. Columns outside the picture add
    // nothing to the count, so ink near the border counts as near paper.
    for (int x = -r; x < w + r; ++x) {
      if (x + r < w) run += ink[size_t(y) * w + (x + r)];
      if (x - r - 1 >= 0) run -= ink[size_t(y) * w + (x - r - 1)];
      if (x >= 0 && x < w) across[size_t(y) * w + x] = run == 2 * r + 1;
    }
  }
  std::vector<uint8_t> edge(ink.size());
  for (int x = 0; x < w; ++x) {
    int run = 0;
    for (int y = -r; y < h + r; ++y) {
      if (y + r < h) run += across[size_t(y + r) * w + x];
      if (y - r - 1 >= 0) run -= across[size_t(y - r - 1) * w + x];
      // A full count down the column means the whole square of side 2r+1 is ink; such inner pixels
      // are dropped and the other ink stays.
      if (y >= 0 && y < h) edge[size_t(y) * w + x] = ink[size_t(y) * w + x] && run != 2 * r + 1;
    }
  }
  return edge;
}

// Stores blue, green, red, 0 as an RGBQUAD expects: 0x00FF8040 becomes FF 80 40 00.
void PutQuad(std::vector<uint8_t>& palette, uint32_t colour) {
  palette.insert(palette.end(), {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour), 0});
}

}  // namespace

bool DrawText(const TextRequest& q, Art* art, bool* faceChanged, std::string* why) {
  *faceChanged = false;
  if (q.text.empty()) return *why = "no text", false;
  // A point is 1/72 inch, so 72 points at 600 dpi give 600 pixels. The product is taken in 64
  // bits, and tiny sizes still get one pixel.
  const int pixels = std::max(1, int(int64_t(q.pointSize) * q.resolution / 72));
  LOGFONT lf{};
  // A negative height asks for the character height rather than the cell height.
  lf.lfHeight = -pixels;
  lf.lfEscapement = lf.lfOrientation = q.angleTenths;
  lf.lfWeight = q.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = q.italic ? 1 : 0;
  lf.lfCharSet = BYTE(q.charSet);
  std::strncpy(lf.lfFaceName, q.face.c_str(), sizeof lf.lfFaceName - 1);

  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return *why = "no drawing surface", false;
  HFONT font = CreateFontIndirect(&lf);
  HGDIOBJ oldFont = SelectObject(dc, font);
  char face[LF_FACESIZE] = {};
  GetTextFaceA(dc, sizeof face, face);
  *faceChanged = !q.face.empty() && lstrcmpiA(face, q.face.c_str()) != 0;
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  // The realised font's character set is used, since it may differ from the requested one. The
  // extent below is measured on the reordered string, the same one that is drawn.
  const std::string drawn = mfp::gdi::VisualOrder(q.text, metrics.tmCharSet, q.rightToLeft);
  SIZE extent{};
  GetTextExtentPoint32A(dc, drawn.c_str(), int(drawn.size()), &extent);

  // The text box turned by the angle (y grows downwards): along the
  // baseline u, down the cell v.
  const double a = q.angleTenths * M_PI / 1800.0;
  const double ux = std::cos(a), uy = -std::sin(a), vx = std::sin(a), vy = std::cos(a);
  const double w = extent.cx, h = extent.cy;
  // The extent ignores the escapement, so the upright box is worked out here; the 2 extra pixels
  // leave room for rounding.
  const int64_t width = int64_t(std::ceil(std::fabs(w * ux) + std::fabs(h * vx))) + 2;
  const int64_t height = int64_t(std::ceil(std::fabs(w * uy) + std::fabs(h * vy))) + 2;
  bool ok = SizeFits(width, height);
  if (!ok) *why = "the text is too large to draw";

  HBITMAP bitmap = nullptr;
  void* bits = nullptr;
  if (ok) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = LONG(width);
    info.bmiHeader.biHeight = -LONG(height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) ok = false, *why = "no memory for the text's picture";
  }
  std::vector<uint8_t> ink;
  if (ok) {
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, int(width), int(height), WHITENESS);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    SetTextAlign(dc, TA_TOP | TA_LEFT);
    // Offset from the text's top left corner to the centre of the turned box. For a 100 by 20 text
    // at 90 degrees it is (10, -50); the bitmap is 22 by 102, so drawing starts at (1, 101) and
    // runs upwards.
    const double cx = (w * ux + h * vx) / 2, cy = (w * uy + h * vy) / 2;
    TextOutA(dc, int(std::lround(width / 2.0 - cx)), int(std::lround(height / 2.0 - cy)), drawn.c_str(),
             int(drawn.size()));
    const size_t stride = RowBytes(int(width), 24);
    ink.resize(size_t(width * height));
    for (int64_t y = 0; y < height; ++y)
      for (int64_t x = 0; x < width; ++x) {
        const uint8_t* p = static_cast<const uint8_t*>(bits) + size_t(y) * stride + size_t(x) * 3;
        // Smoothed edge pixels become ink when their three channels average below 128.
        ink[size_t(y * width + x)] = (p[0] + p[1] + p[2]) < 3 * 128;
      }
    SelectObject(dc, oldBitmap);
  }
  if (bitmap) DeleteObject(bitmap);
  // The old font goes back first, because a font still selected into a device context must not be
  // deleted.
  SelectObject(dc, oldFont);
  DeleteObject(font);
  DeleteDC(dc);
  if (!ok) return false;

  // The radius is at least 1; with 0 every ink pixel would count as inner and the outline would be
  // empty.
  if (q.outline) ink = Edge(ink, int(width), int(height), std::max(1, pixels / 40));
  art->width = art->drawWidth = int(width);
  art->height = art->drawHeight = int(height);
  art->bitsPerPixel = 1;
  art->palette.clear();
  PutQuad(art->palette, q.colour);
  PutQuad(art->palette, 0xFFFFFF);
  const size_t stride = RowBytes(art->width, 1);
  // Zero bits mean ink (palette entry 0), so only paper pixels are set, leftmost pixel in the
  // highest bit: x = 10 sets 0x20 in byte 1.
  art->rows.assign(stride * size_t(height), 0);
  for (int64_t y = 0; y < height; ++y)
    for (int64_t x = 0; x < width; ++x)
      if (!ink[size_t(y * width + x)]) art->rows[size_t(y) * stride + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
  return true;
}

namespace {

// Assembles little-endian values byte by byte, so alignment does not matter; the caller must have
// checked that the offset is in range.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

constexpr LONG kMaxFileBytes = 256l << 20;

}  // namespace

bool ReadPicture(const std::string& path, bool grey, int scaleX, int scaleY, int resolution, Art* art,
                 std::string* why) {
  const HFILE file = _lopen(path.c_str(), OF_READ);
  if (file == HFILE_ERROR) return *why = "the picture cannot be opened", false;
  const LONG size = _llseek(file, 0, FILE_END);
  _llseek(file, 0, FILE_BEGIN);
  std::vector<uint8_t> b;
  if (size > 0 && size <= kMaxFileBytes) {
    b.resize(size_t(size));
    if (_hread(file, b.data(), size) != size) b.clear();
  }
  _lclose(file);
  // 54 bytes are the 14-byte file header and the 40-byte info header, which covers each fixed
  // offset read below. An empty, oversized or short-read file left the buffer empty and also ends
  // here.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return *why = "the picture is no BMP file", false;
  const uint32_t dataAt = U32(b, 10), headerSize = U32(b, 14);
  const int32_t width = int32_t(U32(b, 18)), rawHeight = int32_t(U32(b, 22));
  const uint16_t planes = U16(b, 26), bpp = U16(b, 28);
  const uint32_t compression = U32(b, 30), pelsPerMetre = U32(b, 38), used = U32(b, 46);
  const bool topDown = rawHeight < 0;
  // Widened before negating, since the lowest 32-bit value has no positive 32-bit counterpart.
  const int64_t height = topDown ? -int64_t(rawHeight) : rawHeight;
  if (headerSize < 40 || 14 + uint64_t(headerSize) > b.size() || planes != 1)
    return *why = "the picture's header is damaged", false;
  if (!(compression == 0 || (compression == 3 && bpp == 32)) ||
      (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32))
    return *why = "the picture's format is not read (uncompressed 1, 4, 8, 24 or 32 bits only)", false;
  if (!SizeFits(width, height)) return *why = "the picture's size is out of range", false;
  // A count of 0 means the full table, such as 16 entries at 4 bits.
  const uint64_t colours = bpp <= 8 ? (used ? used : 1u << bpp) : 0;
  const uint64_t paletteAt = 14 + uint64_t(headerSize) + (compression == 3 ? 12 : 0);
  const size_t stride = RowBytes(width, bpp);
  // The sums are 64-bit, so large header values cannot wrap past these checks; the pixel loop
  // relies on them for its bounds.
  if (colours > 256 || paletteAt + 4 * colours > dataAt || dataAt + uint64_t(stride) * height > b.size())
    return *why = "the picture's data runs past its file", false;

  const int outBpp = grey ? 8 : 24;
  const size_t outStride = RowBytes(width, outBpp);
  // Rows are filled before the last possible failure, so after a false return the Art may be half
  // changed.
  art->rows.assign(outStride * size_t(height), 0);
  for (int64_t y = 0; y < height; ++y) {
    // A positive height means the file stores the bottom row first, so the rows are flipped.
    const uint8_t* row = b.data() + dataAt + size_t(topDown ? y : height - 1 - y) * stride;
    uint8_t* out = art->rows.data() + size_t(y) * outStride;
    for (int32_t x = 0; x < width; ++x) {
      uint8_t bgr[3];
      if (bpp <= 8) {
        // Packed pixels start at the high bits: at 4 bits, x = 3 is the low half of byte 1.
        const unsigned index = (row[size_t(x) * bpp / 8] >> (8 - bpp - (size_t(x) * bpp) % 8)) & ((1u << bpp) - 1);
        if (index >= colours) return *why = "the picture names a colour its palette lacks", false;
        std::memcpy(bgr, b.data() + paletteAt + 4 * index, 3);
      } else {
        std::memcpy(bgr, row + size_t(x) * (bpp / 8), 3);
      }
      // The weights add up to 256, so white stays 255 after the shift.
      if (grey)
        out[x] = uint8_t((bgr[2] * 74 + bgr[1] * 155 + bgr[0] * 27) >> 8);
      else
        std::memcpy(out + size_t(x) * 3, bgr, 3);
    }
  }
  const int dpi = pelsPerMetre ? std::max(1, int(std::lround(pelsPerMetre * 0.0254))) : 96;
  // For example, 600 pixels at 300 dpi, scaled to 50 percent for a 600 dpi printer, give 600
  // printer pixels.
  const auto scaled = [&](int pixels, int percent) {
    return int(std::clamp<int64_t>(int64_t(pixels) * std::clamp(percent, 1, 1000) * resolution / (100ll * dpi), 1,
                                   kMaxSide * 4ll));
  };
  art->width = width;
  art->height = int(height);
  art->bitsPerPixel = outBpp;
  art->palette.clear();
  art->drawWidth = scaled(width, scaleX);
  art->drawHeight = scaled(int(height), scaleY);
  return true;
}

}  // namespace wmmaker
