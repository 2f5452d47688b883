// Text into surfaces: character advances with extra spacing and break
// justification, glyphs placed along the baseline at the run's angle,
// opaque rectangles and cell backgrounds, underline and strike-out.
#include <cmath>
#include <cstring>

#include "dm_objects.h"
#include "paint.h"
#include "win/fontengine.h"

namespace mfp::gdi {
namespace {

using detail::PaintSpan;
using detail::PatternSource;
using detail::VisibleSpans;

constexpr double kPi = 3.14159265358979323846;
// The pattern alone: ink and background replace the destination, whatever rop2 the draw state
// holds.
constexpr uint8_t kPatCopy = 0xF0;

// Wide codes are copied out bytewise because the string may lie at an odd address; code 3 is bytes
// 6 and 7. The caller keeps i below run.count.
uint32_t CodeAt(const TextRun& run, int i) {
  if (run.wide) {
    WORD w;
    std::memcpy(&w, static_cast<const BYTE*>(run.codes) + 2 * i, 2);
    return w;
  }
  return static_cast<const BYTE*>(run.codes)[i];
}

// Advances with the draw mode's extras; the break error carries on.
std::vector<int> Advances(const EngineFont& font, const TextRun& run, DrawState& state) {
  std::vector<int> w(size_t(run.count > 0 ? run.count : 0));
  int breaks = 0;
  for (int i = 0; i < run.count; ++i) {
    uint32_t code = CodeAt(run, i);
    // Widths given by the caller replace the font's advance only; break and character extras are
    // still added to them.
    int advance = run.dx ? run.dx[i] : font.Advance(code);
    if (code == kBreakChar && state.breakCount > 0 && breaks < state.breakCount) {
      advance += state.breakExtra;
      // Spreads the remainder of the justification over the breaks. With breakCount 3, breakRem 1
      // and breakErr 1, the error goes 2, 3, and the third break takes the extra pixel and leaves
      // 1 again. The error stays in state, so a following run carries on from it.
      if (state.breakErr >= state.breakCount) {
        advance += 1;
        state.breakErr -= state.breakCount;
      }
      state.breakErr += state.breakRem;
      ++breaks;
    }
    w[size_t(i)] = advance + state.charExtra;
  }
  return w;
}

// A point at offset (along, down) from the origin, turned by the angle.
struct Frame {
  // The origin, then the cosine and sine of the angle. y grows downwards, so a positive angle
  // turns the text counterclockwise: at 90 degrees, 10 along is 10 pixels up and 5 down is 5
  // pixels to the right.
  double x, y, c, s;
  void At(double along, double down, double* px, double* py) const {
    *px = x + along * c + down * s;
    *py = y - along * s + down * c;
  }
};

// Fills the turned rectangle [a0, a1) x [d0, d1) of the frame.
void FillTurned(Surface& dst, const Frame& f, double a0, double a1, double d0, double d1, const PatternSource& ink,
                uint8_t rop, const Clip* clip) {
  // Upright text needs no polygon: its rows are painted directly, cut to the surface and the clip.
  if (f.s == 0 && f.c == 1) {
    RECT r{LONG(std::lround(f.x + a0)), LONG(std::lround(f.y + d0)), LONG(std::lround(f.x + a1)),
           LONG(std::lround(f.y + d1))};
    for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, dst.height); ++y)
      VisibleSpans(dst, clip, y, r.left, r.right, [&](int a, int b) { PaintSpan(dst, y, a, b, rop, &ink, nullptr); });
    return;
  }
  POINT corners[4];
  double px, py;
  // The corners go round the rectangle in order, so that its outline does not cross itself.
  f.At(a0, d0, &px, &py), corners[0] = {LONG(std::lround(px)), LONG(std::lround(py))};
  f.At(a1, d0, &px, &py), corners[1] = {LONG(std::lround(px)), LONG(std::lround(py))};
  f.At(a1, d1, &px, &py), corners[2] = {LONG(std::lround(px)), LONG(std::lround(py))};
  f.At(a0, d1, &px, &py), corners[3] = {LONG(std::lround(px)), LONG(std::lround(py))};
  DrawState st;
  // R2_COPYPEN becomes 0xF0 in Rop2ToRop3, the same operation as kPatCopy, which the callers pass
  // as rop.
  st.rop2 = R2_COPYPEN;
  // A solid brush of the ink's own pixel value.
  uint32_t value = 0;
  // One sample stands for the whole ink, so the ink must be of a single colour, as both inks of
  // DrawText are.
  ink.Row(0, 0, 1, &value, nullptr);
  Brush b = Brush::Solid(PixelToColor(dst, value));
  Polygon(dst, corners, 4, nullptr, &b, st, clip);
}

// The glyph's set bits on the surface's rows, a run at a time; runs are
// found a byte at a time over blank and full bytes.
void DrawGlyph(Surface& dst, const GlyphImage& g, int left, int top, const PatternSource& ink, const Clip* clip) {
  // Only glyph rows on the surface are visited: with top -3 the first is row 3. Columns are cut
  // later, by VisibleSpans.
  const int first = std::max(0, -top), last = std::min(g.height, dst.height - top);
  // Never more columns than the row has bits, so no read runs into the next row.
  const int width = std::min(g.width, g.rowBytes * 8);
  for (int y = first; y < last; ++y) {
    const int row = top + y;
    const uint8_t* bits = g.bits.data() + size_t(y) * size_t(g.rowBytes);
    // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
    const auto on = [bits](int x) { return (bits[x >> 3] >> (7 - (x & 7))) & 1; };
    int x = 0;
    while (x < width) {
      // x may step past width here, which just ends the loop.
      if ((x & 7) == 0 && bits[x >> 3] == 0) {
        x += 8;
        continue;
      }
      if (!on(x)) {
        ++x;
        continue;
      }
      const int run = x;
      while (x < width) {
        // A full byte is taken whole only if it lies inside the width; otherwise its bits go one
        // by one, so that padding bits are not painted.
        if ((x & 7) == 0 && x + 8 <= width && bits[x >> 3] == 0xFF)
          x += 8;
        else if (on(x))
          ++x;
        else
          break;
      }
      VisibleSpans(dst, clip, row, left + run, left + x,
                   [&](int a, int b) { PaintSpan(dst, row, a, b, kPatCopy, &ink, nullptr); });
    }
  }
}

}  // namespace

// Measures along the baseline, whatever the angle. Advances changes the break error, so it works
// on a copy and measuring leaves the caller's justification as it was.
SIZE TextExtent(const EngineFont& font, const TextRun& run, const DrawState& state) {
  DrawState copy = state;
  long sum = 0;
  for (int w : Advances(font, run, copy)) sum += w;
  return SIZE{LONG(sum), font.metrics().height};
}

bool DrawText(Surface& dst, int x, int y, const EngineFont& font, const TextRun& run, UINT options,
              const RECT* opaque, DrawState& state, const Clip* clip) {
  if (!dst.Valid() || (run.count > 0 && !run.codes)) return false;
  // Declared out here because clip may point to it until the end of the call.
  Clip limited;
  if ((options & ETO_CLIPPED) && opaque) {
    std::vector<RECT> pieces;
    for (const RECT& r : clip ? clip->rects() : std::vector<RECT>{RECT{0, 0, dst.width, dst.height}}) {
      RECT c{std::max(r.left, opaque->left), std::max(r.top, opaque->top), std::min(r.right, opaque->right),
             std::min(r.bottom, opaque->bottom)};
      pieces.push_back(c);
    }
    limited = Clip::FromRects(pieces);
    clip = &limited;
  }
  PatternSource background(ColorToPixel(dst, state.bkColor)), ink(ColorToPixel(dst, state.textColor));
  if ((options & ETO_OPAQUE) && opaque)
    for (int row = std::max<int>(opaque->top, 0); row < std::min<int>(opaque->bottom, dst.height); ++row)
      VisibleSpans(dst, clip, row, opaque->left, opaque->right,
                   [&](int a, int b) { PaintSpan(dst, row, a, b, kPatCopy, &background, nullptr); });
  // An empty run is a success: it can serve just to fill the opaque rectangle.
  if (run.count <= 0) return true;

  std::vector<int> advances = Advances(font, run, state);
  // Angles are in tenths of a degree; a negative one in the run means the font's own escapement.
  int angle = run.angle < 0 ? font.escapement() : NormalizeAngle(run.angle);
  double t = angle * kPi / 1800;
  Frame frame{double(x), double(y), std::cos(t), std::sin(t)};
  // At quarter turns cos and sin come out as tiny values instead of 0; rounding makes the frame
  // exact.
  if (angle % 900 == 0) frame.c = std::lround(frame.c), frame.s = std::lround(frame.s);
  const FontMetrics& m = font.metrics();
  long total = 0;
  for (int w : advances) total += w;
  // The background of the whole run goes down before any glyph, so a glyph that reaches into the
  // next cell is not cut off.
  if (state.bkMode == OPAQUE) FillTurned(dst, frame, 0, double(total), 0, m.height, background, kPatCopy, clip);

  long along = 0;
  for (int i = 0; i < run.count; ++i) {
    const std::shared_ptr<const GlyphImage> g = font.SharedGlyph(CodeAt(run, i), angle);
    if (g && g->width > 0 && g->height > 0) {
      double px, py;
      // The glyph hangs from a point on the baseline, the ascent below the cell's top. It is
      // worked out from the whole sum of advances, so rounding at an angle does not add up along
      // the run.
      frame.At(double(along), double(m.ascent), &px, &py);
      DrawGlyph(dst, *g, int(std::lround(px)) + g->originX, int(std::lround(py)) + g->originY, ink, clip);
    }
    // Glyphs without pixels, such as blanks, still move the position.
    along += advances[size_t(i)];
  }
  if (run.underline)
    FillTurned(dst, frame, 0, double(total), m.underlineOffset, m.underlineOffset + m.underlineThickness, ink,
               kPatCopy, clip);
  if (run.strikeOut)
    FillTurned(dst, frame, 0, double(total), m.strikeOutOffset, m.strikeOutOffset + m.strikeOutThickness, ink,
               kPatCopy, clip);
  return true;
}

}  // namespace mfp::gdi

// ------------------------------------------------------------ DDI entry
extern "C" DWORD DMEXTTEXTOUT(LPGDIBITMAP dst, INT x, INT y, const void* clipArg, const void* string, INT count,
                              const FONTINFO* font, LPDRAWMODE drawMode, const TEXTXFORM* xform, const SHORT* widths,
                              const RECTS* opaque, UINT options) {
  using namespace mfp::gdi;
  constexpr DWORD kFailure = 0x80000000u;
  constexpr int kMaxRun = 0x7FFF;
  auto f = FindFont(font);
  Surface s;
  if (!f || !SurfaceOfBitmap(dst, &s)) return kFailure;
  WORD type;
  std::memcpy(&type, font, sizeof type);
  TextRun run;
  run.codes = string;
  // A negative count asks for the extent only: -5 measures five codes and draws nothing.
  run.count = std::min(count < 0 ? -count : count, kMaxRun);
  run.wide = (type & PF_WIDE_CODES) != 0;
  if (run.count > 0 && !string) return kFailure;
  std::vector<int> dx;
  if (widths) {
    dx.resize(size_t(run.count));
    for (int i = 0; i < run.count; ++i) {
      SHORT w;
      std::memcpy(&w, widths + i, sizeof w);
      dx[size_t(i)] = w;
    }
    run.dx = dx.data();
  }
  TEXTXFORM xf{};
  if (xform) std::memcpy(&xf, xform, sizeof xf);
  // -1 makes DrawText fall back to the font's escapement.
  run.angle = xform ? xf.ftOrientation : -1;
  run.underline = xform ? xf.ftUnderline != 0 : f->metrics().underline;
  run.strikeOut = xform ? xf.ftStrikeOut != 0 : f->metrics().strikeOut;
  DrawState st = detail::StateOf(drawMode);
  if (count < 0) {
    SIZE e = TextExtent(*f, run, st);
    // Width in the low word, height in the high word: 300 by 16 gives 0x0010012C. The cap of
    // 0x7FFF keeps the top bit clear, so an extent cannot look like kFailure.
    return DWORD(std::min<LONG>(e.cx, 0x7FFF)) | DWORD(std::min<LONG>(e.cy, 0x7FFF)) << 16;
  }
  Clip clip;
  const Clip* c = Clip::FromDdi(clipArg, &clip) ? &clip : nullptr;
  RECT box{};
  if (opaque) {
    RECTS r;
    std::memcpy(&r, opaque, sizeof r);
    box = RECT{r.left, r.top, r.right, r.bottom};
  }
  if (!DrawText(s, x, y, *f, run, options, opaque ? &box : nullptr, st, c)) return kFailure;
  // Hands the break error back, so that the next call on the same line goes on spreading the
  // remainder. Measuring and failed calls return earlier and leave it alone.
  if (drawMode) {
    SHORT err = SHORT(st.breakErr);
    std::memcpy(reinterpret_cast<BYTE*>(drawMode) + offsetof(DRAWMODE, BreakErr), &err, sizeof err);
  }
  return 1;
}
