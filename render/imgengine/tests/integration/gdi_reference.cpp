// The engine's page against the GDI layer's own drawing of the same calls.
#include "gdi_reference.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "side.h"
#include "win/module.h"
#include "win/pngfile.h"

namespace imetest {

namespace {

// The weights add up to 256, so white stays 255 and still passes White() after graying. Pure red
// gives 74 * 255 >> 8 = 73.
void Gray(PagePixels& page) {
  for (size_t i = 0; i + 2 < page.bgr.size(); i += 3) {
    uint8_t* p = &page.bgr[i];
    p[0] = p[1] = p[2] = uint8_t((74 * p[2] + 155 * p[1] + 27 * p[0]) >> 8);
  }
}

bool White(const uint8_t* p) { return p[0] == 255 && p[1] == 255 && p[2] == 255; }

// The box of the page's ink (right and bottom inclusive; r < 0 for none).
RECT InkRect(const PagePixels& p) {
  // The box starts inside out, so the first ink pixel sets all four edges. A blank page returns
  // (width, height, -1, -1); Judge() relies on this, since its minimum and maximum with the other
  // page's box then ignore the blank one.
  int l = p.width, t = p.height, r = -1, b = -1;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (!White(p.At(x, y))) l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
  return RECT{l, t, r, b};
}

std::string InkBox(const PagePixels& p) {
  const RECT box = InkRect(p);
  const int l = box.left, t = box.top, r = box.right, b = box.bottom;
  if (r < 0) return "no ink";
  return "ink " + std::to_string(l) + "," + std::to_string(t) + " to " + std::to_string(r) + "," + std::to_string(b);
}

std::string Hex(const uint8_t* p) {
  char s[16];
  snprintf(s, sizeof s, "%02X%02X%02X", p[2], p[1], p[0]);
  return s;
}

}  // namespace

std::string Comparison::Describe() const {
  std::string out = "engine " + InkBox(engine) + ", gdi " + InkBox(reference);
  if (engine.width != reference.width || engine.height != reference.height) return out;
  for (int y = 0; y < engine.height; ++y)
    for (int x = 0; x < engine.width; ++x)
      if (std::memcmp(engine.At(x, y), reference.At(x, y), 3) != 0)
        return out + "; first difference at " + std::to_string(x) + "," + std::to_string(y) + ": engine " +
               Hex(engine.At(x, y)) + ", gdi " + Hex(reference.At(x, y));
  return out;
}

SIZE FitIn(int cw, int ch, int pw, int ph) {
  // Compares cw / ch with pw / ph by cross multiplication. A 600 x 300 page in a 400 x 300 cell
  // gives 120000 <= 180000 and becomes 400 x 200; a 300 x 600 page gives 240000 > 90000 and
  // becomes 150 x 300.
  if (long(cw) * ph <= long(ch) * pw) return SIZE{cw, LONG(long(ph) * cw / pw)};
  return SIZE{LONG(long(pw) * ch / ph), ch};
}

void ScaleInto(const PagePixels& page, PagePixels* side, RECT place, Turn turn, int frame, bool upsideDown) {
  const int w = page.width, h = page.height, sw = place.right - place.left, sh = place.bottom - place.top;
  static const uint8_t kInk[3] = {0, 0, 0};
  // The reading frame's size; only what lies in it is drawn.
  const int rw = turn == Turn::kNone ? side->width : side->height, rh = turn == Turn::kNone ? side->height : side->width;
  // The place may reach beyond the reading frame. With left = -5, sw = 20 and rw = 10, i runs from
  // 5 to 14 and lands on x = 0 to 9, so the write below stays inside the side's buffer.
  const int iFirst = std::max(0, -int(place.left)), iLast = std::min(sw, rw - int(place.left));
  const int jFirst = std::max(0, -int(place.top)), jLast = std::min(sh, rh - int(place.top));
  for (int j = jFirst; j < jLast; ++j) {
    // Shrinking 100 rows to 40, row j = 1 covers source rows 2 to 4. Enlarging 10 rows to 20, row
    // j = 2 would run from 1 to 1 and cover none; the maximum makes it one row, which also keeps
    // the divisor n above zero.
    const int y0 = int(long(j) * h / sh), y1 = std::max(y0 + 1, int(long(j + 1) * h / sh));
    for (int i = iFirst; i < iLast; ++i) {
      const int x0 = int(long(i) * w / sw), x1 = std::max(x0 + 1, int(long(i + 1) * w / sw));
      unsigned sum[3] = {};
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
          for (int b = 0; b < 3; ++b) sum[b] += page.At(x, y)[b];
      const unsigned n = unsigned((y1 - y0) * (x1 - x0));
      uint8_t p[3];
      for (int b = 0; b < 3; ++b) p[b] = uint8_t((sum[b] + n / 2) / n);
      // Measured on the whole place, so a border that was cut off is not redrawn at the cut.
      const bool edge = i < frame || i >= sw - frame || j < frame || j >= sh - frame;
      // Reading frame to side.
      int x = place.left + i, y = place.top + j;
      // The swap exchanges the axes and the flip picks the direction. For kTopLeft the reading
      // origin lands at the side's bottom left, for kTopRight at its top right.
      if (turn == Turn::kTopLeft) std::swap(x, y), y = side->height - 1 - y;
      if (turn == Turn::kTopRight) std::swap(x, y), x = side->width - 1 - x;
      if (upsideDown) x = side->width - 1 - x, y = side->height - 1 - y;
      std::memcpy(&side->bgr[(size_t(y) * side->width + x) * 3], edge ? kInk : p, 3);
    }
  }
}

void Solid(HDC dc, COLORREF c, int l, int t, int r, int b) {
  HBRUSH brush = CreateSolidBrush(c);
  RECT rect{l, t, r, b};
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void RasterOperationBars(HDC dc) {
  const int rops[] = {R2_BLACK, R2_NOTMERGEPEN, R2_MASKNOTPEN, R2_NOTCOPYPEN, R2_MASKPENNOT, R2_NOT,
                      R2_XORPEN, R2_NOTMASKPEN, R2_MASKPEN, R2_NOTXORPEN, R2_NOP, R2_MERGENOTPEN,
                      R2_COPYPEN, R2_MERGEPENNOT, R2_MERGEPEN, R2_WHITE};
  for (int i = 0; i < 16; ++i) {
    SetROP2(dc, rops[i]);
    // Bars are 20 wide at a pitch of 25, the last from x = 387 to 407. The mode acts on outline
    // and filling alike.
    Rectangle(dc, 12 + 25 * i, 20, 32 + 25 * i, 80);
    MoveToEx(dc, 12 + 25 * i, 90, nullptr);
    LineTo(dc, 32 + 25 * i, 120);
  }
  SetROP2(dc, R2_COPYPEN);
}

void Text(HDC dc, const char* face, int height, int escapement, int x, int y, const char* text, COLORREF colour,
          int weight, bool italic, bool underline) {
  // A negative height asks for the character height, a positive one for the cell. Escapement is in
  // tenths of a degree (300 is 30 degrees) and is also the orientation, so characters turn with
  // their line.
  HFONT font = CreateFontA(height, 0, escapement, escapement, weight, italic, underline, 0, ANSI_CHARSET, 0, 0, 0, 0,
                           face);
  HGDIOBJ old = SelectObject(dc, font);
  SetTextColor(dc, colour);
  SetBkMode(dc, TRANSPARENT);
  TextOutA(dc, x, y, text, int(std::strlen(text)));
  // The font must be deselected before it is deleted. The text colour and transparent mode stay
  // set, so a caller that wants opaque text asks for it after this call.
  SelectObject(dc, old);
  DeleteObject(font);
}

void NumberedPage(HDC dc, int k, int w, int h) {
  const int edge = std::max(4, w / 100);
  Solid(dc, RGB(0, 0, 0), 0, 0, w, edge);
  Solid(dc, RGB(0, 0, 0), 0, h - edge, w, h);
  Solid(dc, RGB(0, 0, 0), 0, 0, edge, h);
  Solid(dc, RGB(0, 0, 0), w - edge, 0, w, h);
  Solid(dc, RGB(0, 0, 0), 0, 0, w / 6, w / 6);
  // Red repeats after 6 pages and green after 5, so the pair repeats after 30. Page k = 7 gets
  // (40, 140, 137).
  const COLORREF colour = RGB(40 * (k % 6), 200 - 30 * (k % 5), 60 + 11 * k);
  for (int i = 0; i <= k; ++i) Solid(dc, colour, w / 4, h / 8 + i * h / 40, w * 3 / 4, h / 8 + i * h / 40 + h / 60);
  HFONT font = CreateFontA(-h / 12, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "DejaVu Sans");
  HGDIOBJ old = SelectObject(dc, font);
  SetTextColor(dc, RGB(0, 0, 160));
  SetBkMode(dc, TRANSPARENT);
  const std::string text = "Page " + std::to_string(k + 1);
  TextOutA(dc, w / 4, h * 3 / 4, text.c_str(), int(text.size()));
  SelectObject(dc, old);
  DeleteObject(font);
}

void WritePicture(const std::string& name, const PagePixels& page, RECT area) {
  const std::string dir = MFP_PICTURE_DIR;
  mkdir(dir.c_str(), 0755);
  area.left = std::max<LONG>(area.left, 0), area.top = std::max<LONG>(area.top, 0);
  area.right = std::min<LONG>(area.right, page.width), area.bottom = std::min<LONG>(area.bottom, page.height);
  // Two blank pages give an area that is inside out; a corner of at most 64 x 64 is written then,
  // so the picture still exists.
  if (area.right <= area.left || area.bottom <= area.top) area = RECT{0, 0, std::min(page.width, 64), std::min(page.height, 64)};
  mfp::WritePng(dir + "/" + name + ".png", area.right - area.left, area.bottom - area.top, true, [&](int y, uint8_t* row) {
    for (int x = area.left; x < area.right; ++x) {
      const uint8_t* p = page.At(x, y + area.top);
      uint8_t* out = row + 3 * (x - area.left);
      out[0] = p[2], out[1] = p[1], out[2] = p[0];
    }
  });
}

void GdiReferenceFixture::SetUpModel(const char* printer, const char* model, const std::string& ini) {
  SetUpDc(printer, model, ini);
}

ImeRenderFn GdiReferenceFixture::LoadEngine(HMODULE* module) {
  *module = LoadLibraryA("imgengine.dll");
  // ASSERT macros cannot be used in a function that returns a value, so a failed load goes on and
  // returns null, which the caller has to test.
  EXPECT_NE(*module, nullptr) << mfp::LastModuleLoadError();
  const auto render = *module ? reinterpret_cast<ImeRenderFn>(GetProcAddress(*module, IME_RENDER_EXPORT)) : nullptr;
  EXPECT_NE(render, nullptr);
  MakeFolder("C:\\TEMP");
  return render;
}

bool GdiReferenceFixture::RenderJob(int stripRows, const std::function<void(PagePixels&&)>& onPage,
                                    std::string* problem) {
  // Gathers the rows of one page across the strip calls. The strip at row 0 starts it afresh, and
  // the one that reaches the bottom hands it on.
  PagePixels out;
  auto strip = [&](const metstream::MetPageHeader& header, size_t, const imgraster::PageFormat& format,
                   const imgraster::Strip& s) {
    // Set before the page is handed on, because onPage may call DrawReference(), which reads it.
    colour_ = format.colour;
    // Blank sides and covers the settings add carry no layout flags.
    if (!(header.flags & (0x2000 | 0x10000))) return;
    if (s.top() == 0) out = PagePixels{format.width, format.height, std::vector<uint8_t>(size_t(format.width) * format.height * 3)};
    for (int y = s.top(); y < s.bottom(); ++y)
      std::memcpy(&out.bgr[size_t(y) * out.width * 3], s.Row(y), size_t(out.width) * 3);
    if (s.bottom() == format.height) onPage(std::move(out));
  };
  return imgraster::DrawJobPages(reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size(), stripRows, strip,
                                 problem);
}

PagePixels GdiReferenceFixture::DrawReference(const Drawing& draw) {
  PagePixels page;
  page.width = GetDeviceCaps(dc_, HORZRES);
  page.height = GetDeviceCaps(dc_, VERTRES);
  BITMAPINFO info{};
  // The negative height puts the top row first in memory, as PagePixels has it.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), page.width, -page.height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(mem, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, bitmap);
  // A new DIB section is all zero, that is black, so the paper has to be painted first.
  PatBlt(mem, 0, 0, page.width, page.height, WHITENESS);
  draw(mem);
  // DIB rows are padded to four bytes, PagePixels rows are not: 5 pixels take 16 bytes here and 15
  // there. The copy comes before DeleteObject, which frees the bits.
  const size_t stride = (size_t(page.width) * 3 + 3) / 4 * 4;
  page.bgr.resize(size_t(page.width) * page.height * 3);
  for (int y = 0; y < page.height; ++y)
    std::memcpy(&page.bgr[size_t(y) * page.width * 3], static_cast<uint8_t*>(bits) + y * stride,
                size_t(page.width) * 3);
  SelectObject(mem, old);
  DeleteObject(bitmap);
  DeleteDC(mem);
  // Grayed after the drawing is complete, so overlapping colours have already been combined as
  // colours.
  if (!colour_) Gray(page);
  return page;
}

void GdiReferenceFixture::Judge(const std::string& name, Comparison& c) {
  // A page fitted to paper of another size: the reference scaled, in
  // proportion, into the engine's side and centred on it.
  if (!c.engine.bgr.empty() && (c.engine.width != c.reference.width || c.engine.height != c.reference.height)) {
    PagePixels fitted{c.engine.width, c.engine.height, std::vector<uint8_t>(c.engine.bgr.size(), 0xFF)};
    const SIZE size = FitIn(c.engine.width, c.engine.height, c.reference.width, c.reference.height);
    const LONG left = (c.engine.width - size.cx) / 2, top = (c.engine.height - size.cy) / 2;
    ScaleInto(c.reference, &fitted, RECT{left, top, left + size.cx, top + size.cy});
    c.reference = std::move(fitted);
  }
  // After the fitting above, sizes can still differ only when the engine's page has no pixels.
  if (c.engine.width != c.reference.width || c.engine.height != c.reference.height) {
    c.problem = "the engine's page is " + std::to_string(c.engine.width) + "x" + std::to_string(c.engine.height) +
                ", the printable area " + std::to_string(c.reference.width) + "x" + std::to_string(c.reference.height);
    return;
  }
  PagePixels diff = c.reference;
  for (int y = 0; y < c.engine.height; ++y)
    for (int x = 0; x < c.engine.width; ++x) {
      const uint8_t *a = c.engine.At(x, y), *b = c.reference.At(x, y);
      const bool same = std::memcmp(a, b, 3) == 0;
      // A differing pixel is also an inked one, since two white pixels are equal; so Fraction()
      // stays between 0 and 1.
      c.inked += !(White(a) && White(b));
      c.differing += !same;
      uint8_t* d = &diff.bgr[(size_t(y) * diff.width + x) * 3];
      // Differences in red, agreeing ink in light gray.
      if (!same) d[0] = 0, d[1] = 0, d[2] = 255;
      else if (!White(b)) d[0] = d[1] = d[2] = 200;
    }
  // The pictures show the inked part of the page, with a margin.
  const RECT a = InkRect(c.engine), b = InkRect(c.reference);
  // InkRect() includes its right and bottom while the area excludes them, so 9 there gives the
  // same margin of 8. WritePicture() clips what passes the page.
  const RECT area{std::min(a.left, b.left) - 8, std::min(a.top, b.top) - 8, std::max(a.right, b.right) + 9,
                  std::max(a.bottom, b.bottom) + 9};
  WritePicture(name + "-engine", c.engine, area);
  WritePicture(name + "-gdi", c.reference, area);
  WritePicture(name + "-diff", diff, area);
  c.summary = c.Describe();
}

std::vector<Comparison> GdiReferenceFixture::CompareAll(const std::string& prefix, const std::vector<Case>& cases,
                                                        int stripRows) {
  std::vector<Comparison> out(cases.size());
  // Page i of the document is case i; the rendering below pairs them again by order alone.
  Print(int(cases.size()), [&](int page) { cases[size_t(page)].draw(dc_); });
  // The printer keeps its printed jobs: the one just printed is the last.
  if (const auto jobs = Jobs(); jobs.size() > 1) bytes_ = Read(jobs.back().dataFile.c_str());
  std::ofstream(std::string(MFP_PICTURE_DIR) + "/" + prefix + ".met", std::ios::binary) << bytes_;
  size_t index = 0;
  std::string problem;
  const bool whole = RenderJob(stripRows, [&](PagePixels&& page) {
    if (index >= cases.size()) return;
    Comparison& c = out[index];
    const Case& k = cases[index++];
    c.engine = std::move(page);
    c.reference = DrawReference(k.draw);
    Judge(prefix + "-" + k.name, c);
    // Only the counts are kept: a page at 600 dpi is large.
    c.engine = PagePixels{c.engine.width, c.engine.height, {}};
    c.reference = PagePixels{c.reference.width, c.reference.height, {}};
  }, &problem);
  // These cases got no page: either the job ended early without an error, or rendering broke off
  // for the reason in problem.
  for (size_t i = index; i < cases.size(); ++i) out[i].problem = whole ? "the job has no page for it" : problem;
  return out;
}

size_t GdiReferenceFixture::ExpectSidesExact(const std::string& prefix, size_t sides,
                                             const std::function<PagePixels(size_t)>& expected) {
  size_t index = 0;
  std::string problem;
  const bool whole = RenderJob(256, [&](PagePixels&& engine) {
    // Sides past the expected ones are counted too, so the caller can check the total.
    const size_t at = index++;
    if (at >= sides) return;
    SCOPED_TRACE("side " + std::to_string(at + 1));
    Comparison r;
    r.engine = std::move(engine);
    r.reference = expected(at);
    // Sizes are checked before Judge(), which would otherwise scale the reference to fit. A failed
    // ASSERT leaves only this callback, and later sides are still compared.
    ASSERT_EQ(r.engine.width, r.reference.width);
    ASSERT_EQ(r.engine.height, r.reference.height);
    Judge(prefix + "-side" + std::to_string(at + 1), r);
    ASSERT_TRUE(r.problem.empty()) << r.problem;
    std::printf("%s side %zu: %zu of %zu inked pixels differ\n", prefix.c_str(), at + 1, r.differing, r.inked);
    EXPECT_GT(r.inked, 0u);
    EXPECT_EQ(r.differing, 0u) << r.summary;
  }, &problem);
  EXPECT_TRUE(whole) << problem;
  return index;
}

void GdiReferenceFixture::ExpectAgree(const std::string& prefix, const std::vector<Case>& cases) {
  const std::vector<Comparison> results = CompareAll(prefix, cases);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& k = cases[i];
    const Comparison& r = results[i];
    SCOPED_TRACE(k.name);
    if (!r.problem.empty()) {
      ADD_FAILURE() << r.problem;
      continue;
    }
    std::printf("%s-%s: %zu of %zu inked pixels differ\n", prefix.c_str(), k.name, r.differing, r.inked);
    // Two blank pages would agree with a fraction of 0, so some ink is required as well.
    EXPECT_GT(r.inked, 0u);
    EXPECT_LE(r.Fraction(), k.allowed) << r.differing << " of " << r.inked << " inked pixels differ (" << r.summary
                                       << ")" << (k.reason ? std::string(": allowed because ") + k.reason : "");
  }
}

}  // namespace imetest
