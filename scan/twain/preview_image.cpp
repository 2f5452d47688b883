// Loading, adjusting and drawing the preview, and the automatic table.
#include "preview_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "adjust_lut.h"
#include "adjust_settings.h"
#include "dib_helpers.h"
#include "pixel_lines.h"
#include "prescan_file.h"
#include "scan_settings.h"

namespace {

// Turns the prescan file into a packed bitmap, adjusts it, draws it, and derives the automatic
// lookup table from the same file. For a picture, LoadPrescanImage comes first, MakePreviewImage
// then changes its pixels in place, and DrawPreview only reads them. AutoExposureLut works apart
// from that: it counts histograms, takes white and black points from them and stores the resulting
// table in the shared adjustment tables. That table reaches the picture when a caller passes the
// class's block to MakePreviewImage.
constexpr int kBufferLines = 1051;  // the prescan's lines of the whole bed

bool EightBit(int mode) { return mode != 0; }

}  // namespace

// Spreads the choice evenly with a running remainder. For n = 5, m = 2 it runs 2, 4, 6 (keep, 1
// left), 3, 5 (keep), giving 0 0 1 0 1. For n = 3, m = 5 the entries are 1 2 2. They add up to m
// as long as m is at most 2n, since no source is used more than twice.
std::vector<BYTE> KeepTable(int n, int m) {
  std::vector<BYTE> keep(static_cast<size_t>(std::max(0, n)), 0);
  long acc = 0;
  for (int i = 0; i < n; ++i) {
    if (n >= m) {
      acc += m;
      if (acc >= n) {
        keep[static_cast<size_t>(i)] = 1;
        acc -= n;
      }
    } else {
      acc += m - n;
      keep[static_cast<size_t>(i)] = 1;
      if (acc >= n) {
        keep[static_cast<size_t>(i)] = 2;
        acc -= n;
      }
    }
  }
  return keep;
}

bool LoadPrescanImage(int width, int height, int mode, PreviewImage& out) {
  PrescanReader reader;
  if (reader.Open() != PrescanError::kNone) return false;
  const PrescanHeader& h = reader.Header();
  // Four pixels less than the control: drawn at (2, 2), the image just fits inside the border of
  // ClearPreviewArea.
  const int w = width - 4;
  // With height 704 and a covered length of 700 this gives 352 - 4 = 348 rows.
  const int rows = height * h.length / kPrescanBedLength - 4;
  if (w <= 0 || rows <= 0) return false;
  PreviewImage image;
  image.width = w;
  image.height = rows;
  image.color = !EightBit(mode);
  const size_t rowBytes = image.RowBytes();
  image.block.assign(image.BitsOffset() + rowBytes * rows, 0);
  BITMAPINFOHEADER* hd = image.Header();
  hd->biSize = sizeof(BITMAPINFOHEADER);
  hd->biWidth = w;
  hd->biHeight = rows;
  hd->biPlanes = 1;
  hd->biBitCount = image.color ? 24 : 8;
  hd->biCompression = BI_RGB;
  hd->biSizeImage = static_cast<DWORD>(rowBytes * rows);
  // Dots per inch to dots per metre: 300 becomes 11811.
  const LONG ppm = static_cast<LONG>(Settings().xResolution * 10000 / 254);
  hd->biXPelsPerMeter = ppm;
  hd->biYPelsPerMeter = static_cast<LONG>(Settings().yResolution * 10000 / 254);
  hd->biClrUsed = image.color ? 0 : 256;
  if (!image.color) {
    auto* table = reinterpret_cast<RGBQUAD*>(image.block.data() + sizeof(BITMAPINFOHEADER));
    for (int i = 0; i < 256; ++i) {
      // Apart from mode 1, the 8-bit modes show black or white through the colour table alone. The
      // pixels keep their 256 levels, so the adjustments still work on grays before the split at
      // 128.
      const BYTE v = mode == 1 ? static_cast<BYTE>(i) : i < 128 ? 0 : 255;
      table[i] = RGBQUAD{v, v, v, 0};
    }
  }
  // The prescan bottom-up in a buffer of the whole bed's lines; lines the
  // file does not have stay black.
  const size_t lineBytes = PrescanLineBytes(h);
  std::vector<BYTE> buffer(kBufferLines * lineBytes, 0);
  for (int slot = kBufferLines - 1; slot >= 0; --slot) {
    // The file starts at the top of the bed and the bitmap at the bottom, so the first line goes
    // into the last slot. A failed read also ends the loop, and the picture is made from the lines
    // read so far.
    if (reader.ReadLines(buffer.data() + slot * lineBytes, lineBytes, 1) != 1) break;
    if (image.color) SwapRedBlue(buffer.data() + slot * lineBytes, h.pixels);
  }
  const std::vector<BYTE> across = KeepTable(h.pixels, w), down = KeepTable(kBufferLines, rows);
  BYTE* row = image.Bits();
  int made = 0;
  std::vector<BYTE> line(rowBytes);
  for (int y = 0; y < kBufferLines && made < rows; ++y) {
    if (!down[static_cast<size_t>(y)]) continue;
    std::fill(line.begin(), line.end(), 0);
    size_t at = 0;
    const BYTE* src = buffer.data() + y * lineBytes;
    for (int x = 0; x < h.pixels; ++x)
      for (int k = 0; k < across[static_cast<size_t>(x)] && at < static_cast<size_t>(w); ++k, ++at) {
        if (image.color) {
          std::memcpy(&line[at * 3], src + 3 * x, 3);
        } else {
          // Gray images take the red byte, the same channel AutoExposureLut counts for them.
          line[at] = src[3 * x];
        }
      }
    for (int k = 0; k < down[static_cast<size_t>(y)] && made < rows; ++k, ++made)
      std::memcpy(row + static_cast<size_t>(made) * rowBytes, line.data(), rowBytes);
  }
  // Only a finished image reaches the caller; on the false returns out is untouched.
  out = std::move(image);
  return true;
}

void MakePreviewImage(PreviewImage& image, const BYTE block[1024]) {
  if (image.width <= 0 || image.height <= 0) return;
  AdjustPreviewImage(image.Bits(), static_cast<unsigned>(image.width), static_cast<unsigned>(image.height),
                     image.color, block, Adjustments(), Settings().sharp);
}

int PreviewDrawPath(int screenBits, bool eightBitImage, int mode) {
  // Mode 0 in colour gives 2 on a 24-bit screen and 3 on an 8-bit one; modes 2 and 5 give 1 on
  // both.
  if ((screenBits > 8 && eightBitImage) || mode == 2 || mode == 5) return 1;
  if (screenBits > 8 || mode != 0) return 2;
  return 3;
}

void DrawPreview(HDC dc, const PreviewImage& image, int screenBits, int mode) {
  if (image.width <= 0 || image.height <= 0) return;
  // This display layer draws every path into a true-colour context, where
  // selecting a palette changes nothing; the 3-3-2 path still dithers.
  if (PreviewDrawPath(screenBits, !image.color, mode) != 3) {
    StretchDIBits(dc, 2, 2, image.width, image.height, 0, 0, image.width, image.height, image.Bits(),
                  image.Info(), DIB_RGB_COLORS, SRCCOPY);
    return;
  }
  // Dithering overwrites the pixels, so it works on a copy and the caller's image stays in colour.
  PreviewImage copy = image;
  DitherDib(copy.Header(), copy.Bits(), 0);
  PreviewImage indexed;
  indexed.width = image.width;
  indexed.height = image.height;
  indexed.color = false;
  const size_t rowBytes = indexed.RowBytes();
  indexed.block.assign(indexed.BitsOffset() + rowBytes * indexed.height, 0);
  BITMAPINFOHEADER* hd = indexed.Header();
  *hd = *copy.Header();
  hd->biBitCount = 8;
  hd->biSizeImage = static_cast<DWORD>(rowBytes * indexed.height);
  hd->biClrUsed = 256;
  auto* table = reinterpret_cast<RGBQUAD*>(indexed.block.data() + sizeof(BITMAPINFOHEADER));
  if (LOGPALETTE* palette = Make332Palette()) {
    for (int i = 0; i < 256; ++i)
      table[i] = RGBQUAD{palette->palPalEntry[i].peBlue, palette->palPalEntry[i].peGreen,
                         palette->palPalEntry[i].peRed, 0};
    FreeGlobalPtr(palette);
  }
  // After dithering, the copy's pixel memory is read as rows of one byte per pixel, at the 8-bit
  // row length rather than the colour one.
  std::memcpy(indexed.Bits(), copy.Bits(), rowBytes * indexed.height);
  StretchDIBits(dc, 2, 2, indexed.width, indexed.height, 0, 0, indexed.width, indexed.height, indexed.Bits(),
                indexed.Info(), DIB_RGB_COLORS, SRCCOPY);
}

void ClearPreviewArea(HDC dc, int width, int height) {
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  // Rectangle leaves out its right and bottom edges, so the border's last column is width - 2.
  Rectangle(dc, 1, 1, width - 1, height - 1);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

void ExposurePoints(const DWORD (*histograms)[256], int count, int& white, int& black) {
  white = 240;
  black = 8;
  if (count <= 0) return;
  DWORD whiteAt[3] = {}, blackAt[3] = {};
  for (int c = 0; c < count; ++c) {
    unsigned long long total = 0;
    for (int level = 8; level <= 248; ++level) total += histograms[c][level];
    // 1.75 percent of the counted samples for white and 0.75 percent for black: 100000 samples
    // give 1750 and 750.
    whiteAt[c] = static_cast<DWORD>(total * 175 / 10000);
    blackAt[c] = static_cast<DWORD>(total * 75 / 10000);
  }
  for (int c = 1; c < count; ++c) {
    // A channel with too few samples borrows the first channel's threshold. If that is 0 too, the
    // search stops at its first level, so empty histograms give 248 and 8.
    if (whiteAt[c] == 0) whiteAt[c] = whiteAt[0];
    if (blackAt[c] == 0) blackAt[c] = blackAt[0];
  }
  auto find = [&](int from, int to, int step, const DWORD* threshold, int& point) {
    unsigned long long sums[3] = {};
    for (int level = from; level != to + step; level += step)
      for (int c = 0; c < count; ++c) {
        sums[c] += histograms[c][level];
        // The first channel to reach its threshold sets the point for all of them.
        if (sums[c] >= threshold[c]) {
          point = level;
          return;
        }
      }
  };
  find(248, 8, -1, whiteAt, white);
  find(8, 248, 1, blackAt, black);
  // The limits keep white and black at least 160 levels apart.
  white = std::max(white, 208);
  black = std::min(black, 48);
}

void ExposureTable(int white, int black, bool plain, BYTE table[256]) {
  BYTE gamma[256];
  for (int v = 0; v < 256; ++v) {
    if (plain) {
      gamma[v] = static_cast<BYTE>(v);
      continue;
    }
    const int g = static_cast<int>(std::pow(v / 255.0, 0.85) * 255 + 0.5);
    gamma[v] = static_cast<BYTE>(g <= 0 ? 1 : g > 255 ? 255 : g);
  }
  const double span = white - black;
  for (int k = 0; k < 256; ++k) {
    // With white 240 and black 8, level 124 gives 116 * 255 / 232 = 127, which the gamma lifts to
    // 141. Index 0 is raised to 1, so even a plain table maps level 0 to 1.
    int i = span != 0 ? static_cast<int>((k - black) * 255 / span) : 255;
    if (i <= 0) i = 1;
    if (i > 255) i = 255;
    table[k] = gamma[i];
  }
}

void AutoExposureLut() {
  AdjustSettings& a = Adjustments();
  AdjustTables& t = AdjustmentTables();
  for (int i = 0; i < kHueRecordCount; ++i) {
    a.hue[i] = 0;
    a.saturation[i] = 10;
    a.lightness[i] = 0;
    const WORD words[3] = {EncodeHueWord(0), EncodeHueWord(10), EncodeHueWord(0)};
    // The encoded records are written along with the plain settings so that both hold the same
    // values.
    std::memcpy(t.hueRecords + 6 * i, words, sizeof words);
  }
  const int mode = Settings().mode;
  const bool plain = mode == 2 || mode == 5;
  int white = 240, black = 8;
  if (plain) {
    white = 255;
    black = 0;
  } else {
    PrescanReader reader;
    if (reader.Open() == PrescanError::kNone && (mode == 0 || reader.Header().kind == kPrescanKindRgb)) {
      const PrescanHeader& h = reader.Header();
      const int count = mode == 0 ? 3 : 1;
      static DWORD histograms[3][256];
      // The histograms are static and would otherwise still hold the counts of the previous call.
      std::memset(histograms, 0, sizeof histograms);
      const size_t lineBytes = PrescanLineBytes(h);
      // Whole lines in at most 65000 bytes: 850 pixels make 2550 bytes a line and 25 lines a read.
      // A line longer than that is read singly.
      const size_t chunk = std::max<size_t>(1, 65000 / lineBytes);
      std::vector<BYTE> buffer(chunk * lineBytes);
      size_t left = h.lines / 3 * 3;
      while (left > 0) {
        const size_t n = reader.ReadLines(buffer.data(), buffer.size(), std::min(chunk, left));
        if (n == 0) break;
        for (int c = 0; c < count; ++c)
          for (size_t line = 0; line < n; ++line)
            CountHistogram(buffer.data() + line * lineBytes + c, histograms[c], h.pixels, 3);
        left -= n;
      }
      ExposurePoints(histograms, count, white, black);
    }
  }
  BYTE table[256];
  ExposureTable(white, black, plain, table);
  BYTE* block = t.lut[CurrentImageClass()];
  // The class's block is four tables of 256 bytes, and the automatic mode fills them alike.
  for (int k = 0; k < 4; ++k) std::memcpy(block + 256 * k, table, 256);
}
