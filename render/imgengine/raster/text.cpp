// Text runs: each character at the position the record gives (the
// baseline point of the driver's font, already turned for rotated runs),
// either as the glyph bitmap the page holds for its code (glyph sets) or
// through the font engine by the face name of a font record (device
// fonts: the device's own font of that name, here the platform's).
#include <cstring>

#include "paint.h"

namespace imgraster {

using namespace metstream;

namespace {

constexpr DWORD kPaintWhereSourceIsSet = 0x00E20746;  // DSPDxax: P where S is 1, else D

struct Run {
  MetText head;
  std::vector<POINT> at;
  std::vector<uint32_t> codes;
};

bool ReadRun(const Record& r, Run* run) {
  run->head = RecordAs<MetText>(r);
  const uint64_t n = run->head.count;
  const bool wide = (run->head.flags & kTextWideCodes) != 0;
  if (kTextFixed + n * (8 + (wide ? 2 : 1)) > r.length) return false;
  const uint8_t* p = r.bytes + kTextFixed;
  run->at.resize(n);
  run->codes.resize(n);
  for (uint64_t i = 0; i < n; ++i, p += 8) {
    int32_t xy[2];
    std::memcpy(xy, p, 8);
    run->at[i] = POINT{Limit(xy[0]), Limit(xy[1])};
  }
  for (uint64_t i = 0; i < n; ++i) {
    if (wide) {
      uint16_t c;
      std::memcpy(&c, p + 2 * i, 2);
      run->codes[i] = c;
    } else {
      run->codes[i] = p[i];
    }
  }
  return true;
}

// One glyph: its set bits painted with the selected brush.
void DrawGlyph(HDC dc, const Record& glyph, const POINT& at) {
  const MetGlyph g = RecordAs<MetGlyph>(glyph);
  if (g.width <= 0 || g.height <= 0 || g.width > 4096 || g.height > 4096) return;
  const uint64_t stride = (uint64_t(g.width) + 31) / 32 * 4;
  if (glyph.length < kGlyphFixed + stride * uint64_t(g.height)) return;
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colours[2];
  } info{{sizeof(BITMAPINFOHEADER), g.width, -g.height, 1, 1, BI_RGB, 0, 0, 0, 2, 0},
         {{0, 0, 0, 0}, {255, 255, 255, 0}}};
  StretchDIBits(dc, at.x + g.originX, at.y + g.originY, g.width, g.height, 0, 0, g.width, g.height,
                glyph.bytes + kGlyphFixed, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS,
                kPaintWhereSourceIsSet);
}

}  // namespace

Rasteriser::~Rasteriser() {
  for (auto& [key, font] : fonts_) DeleteObject(font);
}

HFONT Rasteriser::FontOf(const Record& record) {
  const MetFont f = RecordAs<MetFont>(record);
  const std::string key(reinterpret_cast<const char*>(&f) + 12, sizeof f - 12);
  if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  char face[sizeof f.face + 1] = {};
  std::memcpy(face, f.face, sizeof f.face);
  // Underline and strike-out come as rectangles of their own. The record's
  // width is the average width the font engine realised, not one asked
  // for: the face's own widths are used.
  HFONT font = CreateFontA(f.height, 0, f.escapement, f.orientation, f.weight, f.italic, 0, 0, f.charSet,
                           f.outPrecision, f.clipPrecision, f.quality, f.pitchAndFamily, face);
  fonts_[key] = font;
  return font;
}

Result Rasteriser::Text(const Record& r, const Place& place) {
  Run run;
  if (!ReadRun(r, &run)) return Result::kDamaged;
  if (run.head.count == 0) return Result::kDrawn;
  BrushSpec brush;
  ClipSpec clip;
  const Result res = Worse(ResolveBrush(run.head.brush, place.objects, format_.colour, &brush),
                           ResolveClip(run.head.clip, place.objects, &clip));
  if (res != Result::kDrawn) return res;
  const Record* font = place.objects.Font(run.head.font);
  const Record* set = font ? nullptr : place.objects.GlyphSet(run.head.font);
  if (!font && !set) return Result::kDamaged;
  if (!brush.fills) return Result::kDrawn;
  // The run's bounds, with room for glyphs that reach beyond them.
  const long long margin = (static_cast<long long>(run.head.bounds[3]) - run.head.bounds[1]) + 16;
  if (!MayReach(place, run.head.bounds[1], run.head.bounds[3], margin)) return Result::kDrawn;
  Canvas c(place, place.objects);
  if (!c.SetClip(clip)) return Result::kDrawn;
  HDC dc = c.dc();
  if (set) {
    c.SetBrush(brush, run.head.brushOrgX, run.head.brushOrgY);
    for (size_t i = 0; i < run.at.size(); ++i)
      if (const Record* glyph = place.objects.Glyph(run.head.font, run.codes[i])) DrawGlyph(dc, *glyph, run.at[i]);
    return Result::kDrawn;
  }
  HFONT engineFont = FontOf(*font);
  if (!engineFont) return Result::kDrawn;
  SelectObject(dc, engineFont);
  SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
  SetTextColor(dc, brush.colour);
  for (size_t i = 0; i < run.at.size(); ++i) {
    if (run.codes[i] > 0xFF) continue;  // the device's fonts are 8-bit
    const char code = static_cast<char>(run.codes[i]);
    TextOutA(dc, run.at[i].x, run.at[i].y, &code, 1);
  }
  return Result::kDrawn;
}

}  // namespace imgraster
