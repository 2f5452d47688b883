// Drawing of memory and screen device contexts, straight through the DIB
// engine and the font engine.
#include "engine_device.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace mfp::gdi::host {
namespace {

struct Drawing {
  Surface& surface;
  DrawState state;
  Clip clip;
  std::optional<Pen> pen;
  std::optional<Brush> brush;
};

// What a call needs from the device context: the target, the attributes,
// the clip, and the pen and brush when they draw.
Drawing Prepare(DcObj& dc, bool usePen = true, bool useBrush = true) {
  Drawing d{dc.state.bitmap->surface, EngineState(dc.state), EffectiveClip(dc).ToClip(), std::nullopt, std::nullopt};
  if (usePen && dc.state.pen && (dc.state.pen->pen.lopnStyle & PS_STYLE_MASK) != PS_NULL) d.pen = EnginePen(dc.state);
  if (useBrush && dc.state.brush && dc.state.brush->style != BS_HOLLOW) d.brush = EngineBrush(*dc.state.brush);
  return d;
}

const Pen* PenOf(const Drawing& d) { return d.pen ? &*d.pen : nullptr; }
const Brush* BrushOf(const Drawing& d) { return d.brush ? &*d.brush : nullptr; }

class EngineDevice : public Device {
 public:
  bool Polyline(DcObj& dc, const std::vector<POINT>& p) override {
    Drawing d = Prepare(dc, true, false);
    if (d.pen) gdi::Polyline(d.surface, p.data(), int(p.size()), *d.pen, d.state, &d.clip);
    return true;
  }

  bool PolyBezier(DcObj& dc, const std::vector<POINT>& p) override {
    Drawing d = Prepare(dc, true, false);
    if (d.pen) gdi::PolyBezier(d.surface, p.data(), int(p.size()), *d.pen, d.state, &d.clip);
    return true;
  }

  bool PolyPolygon(DcObj& dc, const std::vector<POINT>& p, const std::vector<int>& counts, bool usePen,
                   bool useBrush) override {
    Drawing d = Prepare(dc, usePen, useBrush);
    gdi::PolyPolygon(d.surface, p.data(), counts.data(), int(counts.size()), PenOf(d), BrushOf(d), d.state, &d.clip);
    return true;
  }

  bool Shape(DcObj& dc, const ShapeArgs& s) override {
    Drawing d = Prepare(dc, true, s.kind != ShapeKind::kArc);
    const RECT& r = s.box;
    switch (s.kind) {
      case ShapeKind::kRectangle:
        gdi::Rectangle(d.surface, r.left, r.top, r.right, r.bottom, PenOf(d), BrushOf(d), d.state, &d.clip);
        break;
      case ShapeKind::kEllipse:
        gdi::Ellipse(d.surface, r.left, r.top, r.right, r.bottom, PenOf(d), BrushOf(d), d.state, &d.clip);
        break;
      case ShapeKind::kRoundRect:
        gdi::RoundRect(d.surface, r.left, r.top, r.right, r.bottom, s.a.x, s.a.y, PenOf(d), BrushOf(d), d.state,
                       &d.clip);
        break;
      case ShapeKind::kArc:
        if (d.pen) gdi::Arc(d.surface, r.left, r.top, r.right, r.bottom, s.a.x, s.a.y, s.b.x, s.b.y, *d.pen, d.state, &d.clip);
        break;
      case ShapeKind::kChord:
        gdi::Chord(d.surface, r.left, r.top, r.right, r.bottom, s.a.x, s.a.y, s.b.x, s.b.y, PenOf(d), BrushOf(d),
                   d.state, &d.clip);
        break;
      case ShapeKind::kPie:
        gdi::Pie(d.surface, r.left, r.top, r.right, r.bottom, s.a.x, s.a.y, s.b.x, s.b.y, PenOf(d), BrushOf(d),
                 d.state, &d.clip);
        break;
    }
    return true;
  }

  bool PatBlt(DcObj& dc, const RECT& r, DWORD rop, const BrushObj* brush) override {
    Drawing d = Prepare(dc, false, false);
    Brush b = EngineBrush(brush ? *brush : dc.state.brush ? *dc.state.brush : BrushObj());
    return gdi::PatBlt(d.surface, r.left, r.top, r.right - r.left, r.bottom - r.top, &b, rop, d.state, &d.clip);
  }

  bool Blt(DcObj& dc, const BltArgs& a) override {
    Drawing d = Prepare(dc, false, false);
    Brush b = EngineBrush(dc.state.brush ? *dc.state.brush : BrushObj());
    const Surface* src = a.src ? &a.src->surface : nullptr;
    int sx = a.srcX, sy = a.srcY;
    // A bitmap copied onto itself is read from a copy of the source area,
    // cut to the bitmap: what lies off it is no source, as from another DC.
    std::shared_ptr<Bitmap> copy;
    if (a.src && a.src == dc.state.bitmap) {
      const long left = std::max<long>(0, std::min<long>(a.srcX, long(a.srcX) + a.srcW));
      const long top = std::max<long>(0, std::min<long>(a.srcY, long(a.srcY) + a.srcH));
      const long right = std::min<long>(src->width, std::max<long>(a.srcX, long(a.srcX) + a.srcW));
      const long bottom = std::min<long>(src->height, std::max<long>(a.srcY, long(a.srcY) + a.srcH));
      // With nothing of the bitmap under the source, the transfer reads no
      // pixel of it and needs no copy.
      if (left < right && top < bottom) {
        const RECT area{LONG(left), LONG(top), LONG(right), LONG(bottom)};
        copy = Bitmap::CopyOf(*src, area);
        if (!copy) return false;
        src = &copy->surface();
        sx -= area.left;
        sy -= area.top;
      }
    }
    if (a.stretch)
      return gdi::StretchBlt(d.surface, a.x, a.y, a.width, a.height, src, sx, sy, a.srcW, a.srcH, a.rop, &b, d.state,
                             &d.clip);
    return gdi::BitBlt(d.surface, a.x, a.y, a.width, a.height, src, sx, sy, a.rop, &b, d.state, &d.clip);
  }

  int DibBlt(DcObj& dc, const DibArgs& a) override {
    Drawing d = Prepare(dc, false, false);
    DibImage dib;
    if (!dib.Open(a.info, a.bits, SIZE_MAX, false)) return 0;
    Surface& image = dib.surface();
    // DIB rows count from the first row in memory: the bottom row of a
    // bottom-up image.
    int topY = dib.bottomUp() ? image.height - a.srcY - a.srcH : a.srcY;
    Clip clip = d.clip;
    if (a.setBits) clip = Region::FromRects(clip.rects()).Intersect(Region(a.limit)).ToClip();
    Brush b = EngineBrush(dc.state.brush ? *dc.state.brush : BrushObj());
    bool ok = gdi::StretchBlt(d.surface, a.x, a.y, a.width, a.height, &image, a.srcX, topY, a.srcW, a.srcH, a.rop, &b,
                              d.state, &clip);
    return ok ? (a.setBits ? int(a.scans) : std::abs(a.srcH)) : 0;
  }

  COLORREF SetPixel(DcObj& dc, int x, int y, COLORREF color) override {
    Drawing d = Prepare(dc, false, false);
    d.state.rop2 = R2_COPYPEN;
    uint32_t value = ColorToPixel(d.surface, color);
    if (!SetPixelRop(d.surface, x, y, value, d.state, &d.clip)) return CLR_INVALID;
    return PixelToColor(d.surface, value);
  }

  COLORREF GetPixel(DcObj& dc, int x, int y) override {
    Surface& s = dc.state.bitmap->surface;
    if (!s.Contains(x, y) || !EffectiveClip(dc).Contains(x, y)) return CLR_INVALID;
    return PixelToColor(s, ReadPixel(s, x, y));
  }

  bool Text(DcObj& dc, const TextArgs& t) override {
    auto font = EngineFontOf(dc);
    if (!font) return false;
    Drawing d = Prepare(dc, false, false);
    TextRun run;
    run.codes = t.codes.data();
    run.count = int(t.codes.size());
    run.dx = t.dx.empty() ? nullptr : t.dx.data();
    run.angle = t.angle;
    run.underline = font->logFont().lfUnderline != 0;
    run.strikeOut = font->logFont().lfStrikeOut != 0;
    bool withRect = t.options & (ETO_OPAQUE | ETO_CLIPPED);
    bool ok = DrawText(d.surface, t.x, t.y, *font, run, t.options, withRect ? &t.rect : nullptr, d.state, &d.clip);
    dc.state.breakErr = d.state.breakErr;
    return ok;
  }

  bool Metrics(DcObj& dc, TEXTMETRIC* out) override {
    auto font = EngineFontOf(dc);
    if (!font) return false;
    FillTextMetric(*font, out);
    return true;
  }

  bool CharWidths(DcObj& dc, UINT first, UINT last, int* out) override {
    auto font = EngineFontOf(dc);
    if (!font) return false;
    for (UINT c = first; c <= last; ++c) out[c - first] = font->Advance(c);
    return true;
  }

  COLORREF NearestColor(DcObj& dc, COLORREF color) override {
    Surface& s = dc.state.bitmap->surface;
    return PixelToColor(s, ColorToPixel(s, color));
  }
};

}  // namespace

std::string Device::Face(DcObj& dc) {
  FaceChoice choice;
  return ChooseFace(DeviceFont(dc.state), &choice) ? choice.face : std::string();
}

std::unique_ptr<Device> NewEngineDevice() { return std::make_unique<EngineDevice>(); }

namespace {

// Fonts realised for memory device contexts, shared between them: a page
// drawn band by band, each band on a context of its own, then opens each
// face once, and its glyphs are made once. (These fonts' context angle is
// never set: only the device interface's fonts take one.)
std::shared_ptr<EngineFont> SharedFont(const LOGFONT& lf, int dpi) {
  constexpr size_t kKept = 16;
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<EngineFont>> kept;
  std::string key(reinterpret_cast<const char*>(&lf), sizeof lf);
  key.append(reinterpret_cast<const char*>(&dpi), sizeof dpi);
  std::lock_guard<std::mutex> lock(mutex);
  if (auto it = kept.find(key); it != kept.end()) return it->second;
  std::shared_ptr<EngineFont> font = RealizeFont(lf, dpi);
  if (!font) return font;
  if (kept.size() >= kKept) kept.clear();
  kept.emplace(std::move(key), font);
  return font;
}

}  // namespace

std::shared_ptr<EngineFont> EngineFontOf(DcObj& dc) {
  // One realised font per device context, made again when the device font changes.
  LOGFONT lf = DeviceFont(dc.state);
  int dpi = dc.caps.dpLogPixelsY > 0 ? dc.caps.dpLogPixelsY : 96;
  if (!dc.engineFont || dc.engineFontDpi != dpi || std::memcmp(&dc.engineFontKey, &lf, sizeof lf) != 0) {
    dc.engineFont = SharedFont(lf, dpi);
    dc.engineFontKey = lf;
    dc.engineFontDpi = dpi;
  }
  return dc.engineFont;
}

}  // namespace mfp::gdi::host
