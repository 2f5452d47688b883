// Text on a printer: EXTTEXTOUT once per clip rectangle with the font the
// driver realised (or, when it keeps none, the font engine's). When the
// driver takes no engine fonts, GDI draws the run as glyph bitmaps: masks
// of the glyphs and of the opaque cells made with the font engine, sent
// through BITBLT with solid brushes of the text and background colours.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "ddi_paint.h"
#include "dm_objects.h"

namespace mfp::gdi::host {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Where the source (a mask) is 1 the brush, elsewhere the destination.
constexpr DWORD kMaskedPattern = 0x00E20746;

// The spacing of a run (character extra, justification) from its draw mode.
DrawState SpacingOf(const DRAWMODE& dm) { return detail::StateOf(&dm); }

TextRun RunOf(const TextArgs& t, const std::vector<int>& dx, const EngineFont& font) {
  TextRun run;
  run.codes = t.codes.data();
  run.count = int(t.codes.size());
  run.dx = dx.empty() ? nullptr : dx.data();
  run.angle = t.angle;
  run.underline = font.logFont().lfUnderline != 0;
  run.strikeOut = font.logFont().lfStrikeOut != 0;
  return run;
}

// The box of the run's cells, turned by its angle, grown by `margin`.
RECT CellBox(const TextArgs& t, SIZE extent, int margin) {
  double a = t.angle * kPi / 1800.0, c = std::cos(a), s = std::sin(a);
  double xs[4], ys[4];
  const double along[4] = {0, double(extent.cx), 0, double(extent.cx)}, down[4] = {0, 0, double(extent.cy), double(extent.cy)};
  for (int i = 0; i < 4; ++i) {
    xs[i] = t.x + along[i] * c + down[i] * s;
    ys[i] = t.y - along[i] * s + down[i] * c;
  }
  return RECT{LONG(std::floor(*std::min_element(xs, xs + 4))) - margin, LONG(std::floor(*std::min_element(ys, ys + 4))) - margin,
              LONG(std::ceil(*std::max_element(xs, xs + 4))) + margin, LONG(std::ceil(*std::max_element(ys, ys + 4))) + margin};
}

struct GlyphJob {
  TextArgs text;
  std::vector<int> dx;
  std::shared_ptr<EngineFont> font;
  DRAWMODE dm;
  int bkMode;
  COLORREF textColor, bkColor;
  POINT brushOrg;
};

// One clip rectangle of a run drawn as glyph bitmaps.
bool GlyphRun(PrinterDevice& dev, const RECT& piece, const GlyphJob& job) {
  const TextArgs& t = job.text;
  TextRun run = RunOf(t, job.dx, *job.font);
  DrawState spacing = SpacingOf(job.dm);
  SIZE extent = TextExtent(*job.font, run, spacing);
  RECT box = CellBox(t, extent, extent.cy / 2 + 2);
  if (t.options & ETO_OPAQUE) {
    box = RECT{std::min(box.left, t.rect.left), std::min(box.top, t.rect.top), std::max(box.right, t.rect.right),
               std::max(box.bottom, t.rect.bottom)};
  }
  RECT limit = piece;
  if (t.options & ETO_CLIPPED) limit = IntersectRect(limit, t.rect);
  box = IntersectRect(box, limit);
  if (RectEmpty(box)) return true;
  DRAWMODE mask = job.dm;
  mask.Rop2 = R2_COPYPEN;
  mask.TextColor = dev.Physical(RGB(0, 0, 0));
  mask.bkColor = dev.Physical(RGB(255, 255, 255));
  mask.LTextColor = RGB(0, 0, 0);
  mask.LbkColor = RGB(255, 255, 255);
  BrushObj solid;
  solid.color = job.bkColor;
  bool ok = true;
  auto sendMask = [&](int bkMode, const std::shared_ptr<Realized>& brush) {
    auto bits = BitmapObj::CreateDevice(box.right - box.left, box.bottom - box.top, 1);
    GDIBITMAP header;
    if (!bits || !bits->DescribeForDriver(nullptr, &header)) return false;
    DrawState st = SpacingOf(job.dm);
    st.rop2 = R2_COPYPEN;
    st.bkMode = bkMode;
    st.textColor = st.bkColor = RGB(255, 255, 255);
    DrawText(bits->surface, t.x - box.left, t.y - box.top, *job.font, run, 0, nullptr, st);
    DRAWMODE m = mask;
    return dev.fn().bitBlt(dev.pdev(), box.left, box.top, &header, 0, 0, box.right - box.left,
                           box.bottom - box.top, kMaskedPattern, Raw(brush), &m) != 0;
  };
  if (t.options & ETO_OPAQUE) {
    RECT r = IntersectRect(t.rect, limit);
    if (!RectEmpty(r)) {
      auto brush = dev.RealizeBrush(solid, job.brushOrg, job.bkColor);
      DRAWMODE m = job.dm;
      ok = dev.fn().bitBlt(dev.pdev(), r.left, r.top, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, PATCOPY,
                           Raw(brush), &m) != 0;
    }
  } else if (job.bkMode == OPAQUE) {
    ok = sendMask(OPAQUE, dev.RealizeBrush(solid, job.brushOrg, job.bkColor));
  }
  solid.color = job.textColor;
  return sendMask(TRANSPARENT, dev.RealizeBrush(solid, job.brushOrg, job.bkColor)) && ok;
}

}  // namespace

bool PrinterDevice::Text(DcObj& dc, const TextArgs& t) {
  auto font = FontOf(dc);
  if (!font) return false;
  GlyphJob job{t, t.dx, font->engineFont ? FindFont(font->font()) : nullptr, DrawMode(dc), dc.state.bkMode,
               dc.state.textColor, dc.state.bkColor, dc.state.brushOrg};
  // An engine font goes to the driver only when it takes such fonts.
  bool offer = !font->engineFont || (info_.dpText & TC_RA_ABLE);
  std::vector<SHORT> widths;
  for (int w : t.dx) widths.push_back(SHORT(std::clamp(w, -32768, 32767)));
  RECTS bounds{};
  if (job.font) {
    TextRun run = RunOf(t, job.dx, *job.font);
    bounds = ToRects(CellBox(t, TextExtent(*job.font, run, SpacingOf(job.dm)), 0));
  }
  auto breakErr = std::make_shared<int>(dc.state.breakErr);
  bool ok = Submit(dc, [this, font, job, offer, widths, bounds, breakErr](const Region& clip) {
    const TextArgs& t = job.text;
    bool good = true;
    bool withRect = t.options & (ETO_OPAQUE | ETO_CLIPPED);
    RECTS opaque = ToRects(t.rect);
    for (const RECT& piece : clip.rects()) {
      if (offer) {
        RECTS cr = ToRects(piece);
        DRAWMODE m = job.dm;
        TEXTXFORM xform = font->xform;
        // With a font GDI realised, the driver reads the run's bounds here.
        if (font->engineFont) std::memcpy(&xform, &bounds, sizeof bounds);
        DWORD answer = DDI_TEXT_FAILED;
        if (fn().extTextOut) {
          answer = fn().extTextOut(pdev(), t.x, t.y, &cr, t.codes.data(), int(t.codes.size()), font->font(), &m,
                                   &xform, widths.empty() ? nullptr : widths.data(), withRect ? &opaque : nullptr,
                                   t.options);
        } else if (fn().strBlt && widths.empty() && !withRect) {
          answer = fn().strBlt(pdev(), t.x, t.y, &cr, t.codes.data(), int(t.codes.size()), font->font(), &m, &xform);
        }
        if (answer != DDI_TEXT_FAILED) {
          *breakErr = m.BreakErr;
          continue;
        }
        if (!font->engineFont) {
          good = false;
          continue;
        }
      }
      good = job.font && GlyphRun(*this, piece, job) && good;
    }
    return good;
  });
  if (!Recording()) dc.state.breakErr = *breakErr;
  return ok;
}

}  // namespace mfp::gdi::host
