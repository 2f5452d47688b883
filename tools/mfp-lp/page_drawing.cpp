// The pages of mfp-lp through GDI.
#include "page_drawing.h"

#include <algorithm>
#include <cstring>

namespace mfplp {
namespace {

// LayOut measures with this size and DrawTextPage draws with it; were they to differ, the lines
// would no longer fit the pages they were split into.
constexpr int kTextPoints = 10;
constexpr int kTabStop = 8;

// The page's measures in device pixels, with one margin used on all four sides.
struct Frame {
  int width, height, dpiX, dpiY, margin;
};

// Asks the device context for its size and resolution. The margin is half an inch across: 300
// pixels at 600 dpi.
Frame FrameOf(HDC dc) {
  Frame f{GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES), GetDeviceCaps(dc, LOGPIXELSX),
          GetDeviceCaps(dc, LOGPIXELSY), 0};
  // A resolution of zero or less would give fonts and margins of no use, so 300 dpi stands in, and
  // the vertical one falls back to the horizontal.
  if (f.dpiX <= 0) f.dpiX = 300;
  if (f.dpiY <= 0) f.dpiY = f.dpiX;
  f.margin = f.dpiX / 2;
  return f;
}

// A negative height asks GDI for the character height without internal leading, which is what a
// point size means: 10 points at 600 dpi give -(6000 / 72) = -83. The caller owns the font and
// must delete it.
HFONT TextFont(const Frame& f, int points, int weight, bool fixed) {
  return CreateFontA(-(points * f.dpiY / 72), 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                     fixed ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS),
                     fixed ? "Courier New" : "Arial");
}

// Character cells of the text font: its width and line height in pixels.
void Cell(HDC dc, int* width, int* height) {
  // Measures whichever font is selected, so the text font must be in the device context first. One
  // "M" stands for all characters because that font has a fixed pitch. Both results are at least
  // 1, since LayOut divides by them.
  SIZE size{0, 0};
  GetTextExtentPoint32A(dc, "M", 1, &size);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  *width = std::max<int>(1, size.cx);
  *height = std::max<int>(1, tm.tmHeight + tm.tmExternalLeading);
}

// Splits text into pages of lines, one byte to a column, breaking at the column limit and not
// between words. There is at least one page, so an empty file still gives a blank one.
std::vector<std::vector<std::string>> TextPages(const std::string& text, size_t columns, size_t rows) {
  std::vector<std::vector<std::string>> pages(1);
  std::string line;
  auto endLine = [&] {
    // A new page starts only when a line needs it, so text that exactly fills a page brings no
    // empty page after it.
    if (pages.back().size() >= rows) pages.emplace_back();
    pages.back().push_back(line);
    line.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') continue;
    if (c == '\n') {
      endLine();
    } else if (c == '\f') {
      // A form feed first ends a line in progress, or its text would land on the next page.
      if (!line.empty()) endLine();
      pages.emplace_back();
    } else {
      // Tabs become blanks up to the next multiple of eight: after 3 characters 5 are added, after
      // 8 another 8.
      if (c == '\t')
        line.append(kTabStop - line.size() % kTabStop, ' ');
      else
        line += c;
      if (line.size() >= columns) endLine();
    }
  }
  if (!line.empty()) endLine();
  // A form feed at the very end has opened a page with nothing on it, which is dropped. The size
  // test keeps the sole page of an empty text.
  if (pages.size() > 1 && pages.back().empty()) pages.pop_back();
  return pages;
}

bool DrawTextPage(HDC dc, const Frame& f, const std::vector<std::string>& lines) {
  HFONT font = TextFont(f, kTextPoints, FW_NORMAL, true);
  HGDIOBJ old = SelectObject(dc, font);
  int cw = 0, lh = 0;
  Cell(dc, &cw, &lh);
  int y = f.margin;
  bool ok = true;
  for (const std::string& line : lines) {
    // An empty line draws nothing but still moves down below. A failed line is remembered while
    // the rest are drawn, and DrawPages then gives up the job.
    if (!line.empty() && !TextOutA(dc, f.margin, y, line.c_str(), static_cast<int>(line.size()))) ok = false;
    y += lh;
  }
  // GDI does not delete a font properly while it is selected, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(font);
  return ok;
}

// The fewest bits a pixel of `image` needs in a DIB: 1 when every pixel is
// black or white, 8 when every pixel is a gray, else 24. A page of text
// kept at one bit is a twenty-fourth of its colour form all the way to the
// device.
int DibBitsOf(const Image& image) {
  if (image.bilevel()) return 1;
  bool bilevel = true;
  const uint8_t* p = image.rgb.data();
  for (size_t i = 0, n = image.rgb.size(); i < n; i += 3) {
    // One coloured pixel settles it at 24. A gray such as 128 only rules out one bit, and the scan
    // goes on because a colour may still follow.
    if (p[i] != p[i + 1] || p[i] != p[i + 2]) return 24;
    if (p[i] != 0 && p[i] != 255) bilevel = false;
  }
  return bilevel ? 1 : 8;
}

// A bottom-up DIB of `image` at `bits` per pixel (1 and 8 through a gray
// palette, 24 blue first).
struct Dib {
  // The palette must directly follow the header, since DrawImage passes this struct as a
  // BITMAPINFO and GDI looks for the colours there.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD palette[256];
  } info{};
  std::vector<BYTE> bits;
};

// Fills header, palette and pixels. The depth must come from DibBitsOf: the branches for 1 and 8
// bits read only the red byte and rely on the pixels being gray.
void FillDib(const Image& image, int bits, Dib* dib) {
  // DIB rows are padded to a multiple of 4 bytes. Ten pixels at 24 bits are 240 bits, (240 + 31) /
  // 32 = 8 words, so 32 bytes for 30 of data.
  const size_t stride = (static_cast<size_t>(image.width) * bits + 31) / 32 * 4;
  dib->bits.assign(stride * image.height, 0);
  BITMAPINFOHEADER& h = dib->info.header;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = image.width;
  // A positive height declares the rows bottom-up, which is why both copies below write row y at
  // height - 1 - y.
  h.biHeight = image.height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bits);
  h.biCompression = BI_RGB;
  if (bits <= 8) {
    const int colours = 1 << bits;
    h.biClrUsed = static_cast<DWORD>(colours);
    for (int i = 0; i < colours; ++i) {
      // With two colours this gives 0 and 255, with 256 the index itself, so a gray value can
      // serve directly as its palette index.
      const BYTE v = static_cast<BYTE>(i * 255 / (colours - 1));
      dib->info.palette[i] = RGBQUAD{v, v, v, 0};
    }
  }
  if (image.bilevel()) {
    // 1 black in the image, the palette's black first in the DIB; the bits
    // past the width stay 0.
    const size_t rowBytes = image.rowBytes();
    // Keeps the bits inside the width in the last byte: for a width of 10, 0xFF00 >> 2 is 0x3FC0,
    // cut to 0xC0, the top two bits.
    const BYTE lastMask = image.width % 8 ? static_cast<BYTE>(0xFF00 >> (image.width % 8)) : 0xFF;
    for (int y = 0; y < image.height; ++y) {
      const uint8_t* in = image.bits.data() + static_cast<size_t>(y) * rowBytes;
      BYTE* out = dib->bits.data() + static_cast<size_t>(image.height - 1 - y) * stride;
      for (size_t i = 0; i < rowBytes; ++i) out[i] = static_cast<BYTE>(~in[i]);
      // The inversion has turned the zero bits past the width into ones; the mask clears them
      // again.
      out[rowBytes - 1] &= lastMask;
    }
    return;
  }
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* in = image.rgb.data() + static_cast<size_t>(y) * image.width * 3;
    BYTE* out = dib->bits.data() + static_cast<size_t>(image.height - 1 - y) * stride;
    if (bits == 1) {
      for (int x0 = 0; x0 < image.width; x0 += 8) {
        const int n = std::min(8, image.width - x0);
        unsigned byte = 0;
        // Pixels here are 0 or 255, so the lowest bit is already the palette index, 1 for white.
        // The leftmost pixel goes to the top bit; a last group of fewer than eight leaves the low
        // bits 0.
        for (int k = 0; k < n; ++k) byte |= (in[(x0 + k) * 3] & 1u) << (7 - k);
        out[x0 >> 3] = static_cast<BYTE>(byte);
      }
    } else if (bits == 8) {
      for (int x = 0; x < image.width; ++x) out[x] = in[x * 3];
    } else {
      for (int x = 0; x < image.width; ++x, in += 3, out += 3) out[0] = in[2], out[1] = in[1], out[2] = in[0];
    }
  }
}

// The image scaled to the page inside its margins, its shape kept.
bool DrawImage(HDC dc, const Frame& f, const Image& image) {
  const int areaW = f.width - 2 * f.margin, areaH = f.height - 2 * f.margin;
  if (areaW <= 0 || areaH <= 0) return false;
  // The smaller ratio makes both sides fit. An image of 3000 x 2000 in an area of 4500 x 6400
  // takes 1.5, not 3.2, becomes 4500 x 3000 and starts 1700 pixels below the top margin.
  const double scale = std::min(double(areaW) / image.width, double(areaH) / image.height);
  // A very long, thin image could round down to nothing, so a side is at least one pixel.
  const int w = std::max(1, int(image.width * scale)), h = std::max(1, int(image.height * scale));
  Dib dib;
  FillDib(image, DibBitsOf(image), &dib);
  return StretchDIBits(dc, f.margin + (areaW - w) / 2, f.margin + (areaH - h) / 2, w, h, 0, 0, image.width,
                       image.height, dib.bits.data(), reinterpret_cast<const BITMAPINFO*>(&dib.info),
                       DIB_RGB_COLORS, SRCCOPY) != 0;
}

void Box(HDC dc, int x, int y, int w, int h, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  HGDIOBJ old = SelectObject(dc, brush);
  Rectangle(dc, x, y, x + w, y + h);
  SelectObject(dc, old);
  DeleteObject(brush);
}

// The outcome of TextOutA is not passed on; of the test page's calls only the outer frame decides
// success.
void Write(HDC dc, const Frame& f, int points, int weight, int x, int y, const std::string& text) {
  HFONT font = TextFont(f, points, weight, false);
  HGDIOBJ old = SelectObject(dc, font);
  TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
  SelectObject(dc, old);
  DeleteObject(font);
}

// A frame, the printer's name and page size, a grey ramp, colour boxes,
// circles and lines: what shows that text, fills and lines come out.
bool DrawTestPage(HDC dc, const Frame& f, const std::string& printer) {
  const int m = f.margin, inch = f.dpiX;
  // Without a fill, Rectangle draws just the outline.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  const bool framed = Rectangle(dc, m / 2, m / 2, f.width - m / 2, f.height - m / 2) != 0;
  SelectObject(dc, oldBrush);
  Write(dc, f, 28, FW_BOLD, m, m, "mfphost test page");
  Write(dc, f, 12, FW_NORMAL, m, m + inch * 2 / 3, "Printer: " + printer);
  Write(dc, f, 12, FW_NORMAL, m, m + inch * 2 / 3 + f.dpiY / 5,
        "Page: " + std::to_string(f.width) + " x " + std::to_string(f.height) + " pixels at " +
            std::to_string(f.dpiX) + " x " + std::to_string(f.dpiY) + " dpi");
  const int rampY = m + inch * 3 / 2, step = (f.width - 2 * m) / 11;
  for (int i = 0; i <= 10; ++i) {
    // Eleven steps from white to black: 255 at 0, 128 at 5, 0 at 10.
    const BYTE v = static_cast<BYTE>(255 - i * 255 / 10);
    Box(dc, m + i * step, rampY, step, inch / 2, RGB(v, v, v));
  }
  const COLORREF colours[] = {RGB(0, 255, 255), RGB(255, 0, 255), RGB(255, 255, 0), RGB(255, 0, 0),
                              RGB(0, 255, 0),   RGB(0, 0, 255),   RGB(0, 0, 0)};
  const int boxY = rampY + inch * 3 / 4, boxStep = (f.width - 2 * m) / 7;
  // Boxes are a tenth of an inch narrower than their step, which leaves a gap between them.
  for (int i = 0; i < 7; ++i) Box(dc, m + i * boxStep, boxY, boxStep - inch / 10, inch / 2, colours[i]);
  const int cx = f.width / 2, cy = boxY + inch * 2;
  for (int r = inch / 4; r <= inch; r += inch / 4) Ellipse(dc, cx - r, cy - r, cx + r, cy + r);
  const int lineY = cy + inch * 3 / 2;
  // Nine lines fan out from one point at the left, their right ends an eighth of an inch apart,
  // from level to one inch down.
  for (int i = 0; i <= 8; ++i) {
    MoveToEx(dc, m, lineY, nullptr);
    LineTo(dc, f.width - m, lineY + i * inch / 8);
  }
  Write(dc, f, 10, FW_NORMAL, m, lineY + inch * 3 / 2,
        "The quick brown fox jumps over the lazy dog. 0123456789 \xC4\xD6\xDC\xE4\xF6\xFC\xDF \x80");
  return framed;
}

}  // namespace

// Counts the pages and, for text, splits it with the font DrawTextPage will use. Images and the
// test page take one page and leave the text empty.
Pages LayOut(HDC dc, const Document& d) {
  Pages p;
  if (d.kind != Document::Kind::kText) {
    p.count = 1;
    return p;
  }
  const Frame f = FrameOf(dc);
  HFONT font = TextFont(f, kTextPoints, FW_NORMAL, true);
  HGDIOBJ old = SelectObject(dc, font);
  int cw = 0, lh = 0;
  Cell(dc, &cw, &lh);
  SelectObject(dc, old);
  DeleteObject(font);
  // The lower limits keep a tiny page from giving zero, or a negative number that would turn huge
  // as size_t. With 4800 pixels across, margins of 300 and cells of 50, a line has 84 columns.
  const size_t columns = static_cast<size_t>(std::max(10, (f.width - 2 * f.margin) / cw));
  const size_t rows = static_cast<size_t>(std::max(5, (f.height - 2 * f.margin) / lh));
  p.text = TextPages(d.text, columns, rows);
  p.count = static_cast<int>(p.text.size());
  return p;
}

// Returns the number of pages drawn, 0 when none is selected, or -1 at the first failure. The
// pages must come from LayOut on a device context with the same measures, as the lines are not
// split again here.
int DrawPages(HDC dc, const Document& d, const Pages& pages, const std::function<bool(int)>& selected,
              const std::string& printerName, const std::function<void(int, int)>& progress) {
  const Frame f = FrameOf(dc);
  int total = 0;
  // Counted beforehand so that progress can report the total from the first page on.
  for (int page = 1; page <= pages.count; ++page) total += selected(page) ? 1 : 0;
  int drawn = 0;
  for (int page = 1; page <= pages.count; ++page) {
    if (!selected(page)) continue;
    if (StartPage(dc) <= 0) return -1;
    bool ok = true;
    switch (d.kind) {
      case Document::Kind::kText: ok = DrawTextPage(dc, f, pages.text[page - 1]); break;
      case Document::Kind::kImage: ok = DrawImage(dc, f, d.image); break;
      case Document::Kind::kTestPage: ok = DrawTestPage(dc, f, printerName); break;
    }
    // A page whose drawing failed is not ended: EndPage runs only if ok holds. Progress therefore
    // counts finished pages alone.
    if (!ok || EndPage(dc) <= 0) return -1;
    progress(++drawn, total);
  }
  return drawn;
}

}  // namespace mfplp
