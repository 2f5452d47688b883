// EXTTEXTOUT on the device: widths, justification, character positions and
// bounds of a run, its opaque rectangle, the MetText records (at most 1024
// characters each, the positions running on from record to record), and
// underline and strike-out.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "clip_records.h"
#include "gdi_fonts.h"
#include "glyph_sets.h"
#include "gui_link.h"
#include "job.h"
#include "output.h"
#include "record_stream.h"
#include "text.h"
#include "ui16/fixmath.h"

namespace imgdrv {
namespace {

using namespace metstream;

// Turns one text call into records in a fixed order. RecordTextRun settles the codes and the
// justified widths once, then takes the extent, the pen positions, the bounding boxes and the
// underline length from those same widths, so they agree with each other. The opaque fill goes out
// before the text, and underline and strike-out after it, so that later records paint over earlier
// ones. WriteTextRecord in turn sends the glyphs, brush and clip its record names before the
// record itself. Angles are tenths of a degree about the run's starting point; quarter turns use
// plain additions, and other angles go through RotateOffset.
constexpr DWORD kValBlackText = 0x20000000;

bool WideCodes(const FONTINFO* font) { return (FontType(font) & kFontWideCodes) != 0; }

// The glyph call of the code's width: 8-bit or 16-bit codes.
bool GlyphMetrics(const PDEVICE* dev, const FONTINFO* font, WORD code, GLYPHBMPMETRICS* m) {
  // The null buffer of size 0 asks for the measurements alone; they come back through m.
  const DWORD size = WideCodes(font) ? ENGINEGETGLYPHBMPW(dev->hAppDC, font, code, GLYPHBMP_METRICS, nullptr, 0, m)
                                     : ENGINEGETGLYPHBMP(dev->hAppDC, font, code, GLYPHBMP_METRICS, nullptr, 0, m);
  return size != GLYPHBMP_ERROR;
}

// The value is 16.16 fixed point and the shift rounds down, not towards zero: minus a half
// (0xFFFF8000) gives -1, so even a slight overhang widens the box by a pixel.
LONG IntegerPart(LONG fixed) { return fixed >> 16; }

// The pen position s pixels along the run from (x, y).
POINT Along(LONG x, LONG y, int angle, LONG s) {
  // Device y grows downwards, so a run at 900 climbs: 10 pixels along from (100, 200) is (100,
  // 190).
  switch (angle) {
    case 0: return {x + s, y};
    case 900: return {x, y - s};
    case 1800: return {x - s, y};
    case 2700: return {x, y + s};
    default: {
      const POINT centre{x, y};
      return RotateOffset(&centre, angle, POINT{x + s, y});
    }
  }
}

// The box of n characters from (x, y): the cells' height, the advances but
// for the last character, whose inked width counts, and the first
// character's overhang to the left; turned when the run is.
RECT TextBounds(const PDEVICE* dev, const FONTINFO* font, const WORD* codes, const SHORT* widths, int n, LONG x,
                LONG y, int angle) {
  // Returning here also keeps codes[n - 1] below from reading in front of the array.
  if (n == 0) return RECT{x, y, x, y};
  RECT box{x, y, x, y + LONG(font->dfPixHeight)};
  LONG sum = 0;
  for (int i = 0; i + 1 < n; ++i) sum += widths[i];
  GLYPHBMPMETRICS m{};
  const bool engine = (FontType(font) & kFontEngine) != 0;
  LONG last = 0;
  if (!engine) last = GdiFontWidth(font, codes[n - 1]);
  else if (GlyphMetrics(dev, font, codes[n - 1], &m) && m.gbWidth != 0) last = m.gbWidth + IntegerPart(m.gbOriginX);
  // A glyph without ink, such as a space, or one whose metrics fail leaves 0, and its advance is
  // used instead. With advances 10, 10, 12 and a last glyph 9 wide at origin 1, the right edge is
  // x + 20 + 10.
  if (last == 0) last = widths[n - 1];
  box.right = x + sum + last;
  if (engine && GlyphMetrics(dev, font, codes[0], &m) && IntegerPart(m.gbOriginX) < 0)
    box.left += IntegerPart(m.gbOriginX);
  if (angle == 0) return box;
  const POINT centre{x, y};
  // Starts inside out so that the first corner replaces all four sides; this relies on coordinates
  // staying within the 16-bit range.
  RECT turned{32767, 32767, -32767, -32767};
  // All four corners are turned because which of them is outermost depends on the angle.
  for (LONG cx : {box.left, box.right})
    for (LONG cy : {box.top, box.bottom}) {
      const POINT p = RotateOffset(&centre, angle, POINT{cx, cy});
      turned.left = std::min(turned.left, p.x), turned.top = std::min(turned.top, p.y);
      turned.right = std::max(turned.right, p.x), turned.bottom = std::max(turned.bottom, p.y);
    }
  return turned;
}

RECT Union(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

// Underline or strike-out (offset p from the cell top, thickness t) over
// the run's width W.
BOOL RecordTextLine(PDEVICE* dev, RealizedBrush* brush, const DRAWMODE* drawMode, const void* clip, LONG x, LONG y,
                    LONG W, int angle, SHORT p, SHORT t) {
  // A quarter turn swaps the roles of the axes: at 900 the offset p runs to the right and the
  // width upwards. From (100, 200) with W 50, p 12 and t 2 the fill is (112, 150) to (114, 200).
  switch (angle) {
    case 0: return RecordFillRect(dev, nullptr, brush, drawMode, clip, x, y + p, x + W, y + p + t);
    case 900: return RecordFillRect(dev, nullptr, brush, drawMode, clip, x + p, y - W, x + p + t, y);
    case 1800: return RecordFillRect(dev, nullptr, brush, drawMode, clip, x - W, y - p - t, x, y - p);
    case 2700: return RecordFillRect(dev, nullptr, brush, drawMode, clip, x - p - t, y, x - p, y + W);
    default: break;
  }
  // A fill has upright sides only, so at other angles the bar becomes a pen line of width t along
  // its middle, hence the t / 2.
  const POINT centre{x, y};
  const POINT from = RotateOffset(&centre, angle, POINT{x, y + p + t / 2});
  const POINT to = RotateOffset(&centre, angle, POINT{x + W, y + p + t / 2});
  DDILOGPEN logPen{};
  logPen.lopnStyle = PS_SOLID;
  logPen.lopnWidthX = t;
  logPen.lopnColor = brush->colour;
  // The first RealizePen call, without an output, gives the size needed. Storage is counted in
  // max_align_t units, rounded up, so the cast to RealizedPen below is aligned; a size of 0 leaves
  // it empty and fails the line.
  std::vector<std::max_align_t> storage(
      (RealizePen(dev, nullptr, &logPen, nullptr) + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
  if (storage.empty() || !RealizePen(dev, nullptr, &logPen, storage.data())) return FALSE;
  return RecordLine(dev, reinterpret_cast<RealizedPen*>(storage.data()), drawMode, clip, from.x, from.y, to.x, to.y);
}

// One MetText record of the characters [first, first + n) of the run.
BOOL WriteTextRecord(PDEVICE* dev, FONTINFO* font, const RECT& bounds, DWORD fontRef, FontMode mode, BYTE* sent,
                     const std::vector<LONG>& positions, const std::vector<WORD>& codes, int first, int n,
                     RealizedBrush* brush, const DRAWMODE* drawMode, const void* clip, int angle, const BYTE* bytes) {
  // Glyph bitmap records carry 16-bit codes even when the font's own codes are 8-bit.
  const bool wide = WideCodes(font) || mode == kGlyphBitmaps;
  // Each character takes 8 bytes for its x and y, then 2 or 1 for its code: ten wide characters
  // add 100 bytes to the fixed part.
  const DWORD length = kTextFixed + 8 * DWORD(n) + (wide ? 2 : 1) * DWORD(n);
  std::vector<BYTE> record(length);
  MetText head{};
  head.hdr = {kMetText, 0, length};
  head.bounds[0] = bounds.left, head.bounds[1] = bounds.top, head.bounds[2] = bounds.right,
  head.bounds[3] = bounds.bottom;
  head.font = fontRef;
  head.count = DWORD(n);
  head.flags = wide ? kTextWideCodes : kTextFaceName;
  head.rop = head.rop2 = RawOperation(drawMode);
  // Positions hold two LONGs per character, so the slice starts at twice its first index.
  std::memcpy(record.data() + kTextFixed, positions.data() + 2 * size_t(first), 8 * size_t(n));
  BYTE* out = record.data() + kTextFixed + 8 * size_t(n);
  if (wide) {
    std::memcpy(out, codes.data() + first, 2 * size_t(n));
  } else {
    std::memcpy(out, bytes + first, size_t(n));
  }
  // A font without the driver's block sends its glyphs through the sent table; one with it goes by
  // angle through the engine. Either must come before WriteRecordData, so that the record finds
  // its glyphs already in the stream.
  if (mode == kGlyphBitmaps && !FontBlockOf(font)) {
    if (!SendRasterGlyphs(dev, font, fontRef, sent, n, codes.data() + first)) return FALSE;
  } else if (mode == kGlyphBitmaps && !SendEngineGlyphs(dev, font, angle, n, codes.data() + first)) {
    return FALSE;
  }
  POINT origin;
  if (!RecordBrush(dev, brush, drawMode, &origin, &head.brush) || !RecordClip(dev, clip, &head.clip)) return FALSE;
  head.brushOrgX = origin.x, head.brushOrgY = origin.y;
  // The header is copied in last because its brush, brush origin and clip are known only after the
  // calls above.
  std::memcpy(record.data(), &head, sizeof head);
  return WriteRecordData(dev, record.data(), length);
}

}  // namespace

DWORD AdmitTextRun(PDEVICE* dev, const void* string, int count) {
  // A null string is accepted with a count of 0, which is how a call draws just its opaque
  // rectangle.
  if (count != 0 && !string) return kTextFailed;
  // Must stay ahead of AdmitOutput, so that measuring text does not depend on whether output can
  // be recorded.
  if (count < 0) return 0;  // the extent alone
  switch (AdmitOutput(dev)) {
    case kFailOutput: return kTextFailed;
    case kSkipOutput: return 1;  // nothing is recorded, nothing is lost
    default: return 0;
  }
}

RealizedBrush SolidTextBrush(DWORD colour) {
  RealizedBrush brush{};
  brush.style = BS_SOLID;
  // Dropping the top byte leaves plain RGB.
  brush.colour = colour & 0x00FFFFFF;
  return brush;
}

DWORD TextColourOf(const PDEVICE* dev, const DRAWMODE* drawMode) {
  const DWORD colour = drawMode ? drawMode->TextColor & 0x00FFFFFF : 0;
  // White is exempt, so white text on a dark ground does not turn black with the rest.
  if (colour != 0x00FFFFFF && dev->lpGui && GuiGetValue(kValBlackText, dev->lpGui)) return 0;
  return colour;
}

void RunCodes(const FONTINFO* font, const void* string, int n, WORD* codes) {
  const BYTE* bytes = static_cast<const BYTE*>(string);
  for (int i = 0; i < n; ++i) {
    if (WideCodes(font)) {
      // Copied bytewise because the caller's string need not be aligned for 16-bit reads.
      std::memcpy(&codes[i], bytes + 2 * size_t(i), 2);
    } else {
      codes[i] = bytes[i];
    }
  }
}

void GetCharWidths(const FONTINFO* font, const WORD* codes, SHORT* widths, int n) {
  for (int i = 0; i < n; ++i) {
    SHORT w = 0;
    if (!(FontType(font) & kFontEngine)) {
      w = GdiFontWidth(font, codes[i]);
    } else if (WideCodes(font)) {
      ENGINEGETCHARWIDTHEX(font, codes[i], codes[i], &w);
      // A code with its high bit set for which the engine gives no width takes the font's widest
      // advance, so that the next character does not land on top of it.
      if (w == 0 && (codes[i] & 0x8000)) w = SHORT(font->dfMaxWidth);
    } else {
      ENGINEGETCHARWIDTH(font, BYTE(codes[i]), BYTE(codes[i]), &w);
    }
    widths[i] = w;
  }
}

void AddJustification(const PDEVICE* dev, const FONTINFO* font, DRAWMODE* drawMode, const WORD* codes, SHORT* widths,
                      int n) {
  SHORT just[4];  // character extra, character count, break extra, break count
  std::memcpy(just, dev->JustValues, sizeof just);
  // The device's values win as soon as either of their counts is positive; the two sources are
  // never mixed.
  const bool fromDrawMode = just[1] <= 0 && just[3] <= 0;
  LONG breakExtra, breakCount, error = 0, remainder = 0, charExtra, charCount;
  if (fromDrawMode) {
    if (!drawMode) return;
    breakExtra = drawMode->BreakExtra, error = drawMode->BreakErr, remainder = drawMode->BreakRem;
    breakCount = drawMode->BreakCount;
    charExtra = drawMode->CharacterExtra, charCount = n;
  } else {
    breakExtra = just[2], breakCount = just[3], charExtra = just[0], charCount = just[1];
  }
  if ((breakExtra == 0 || breakCount == 0) && (charExtra == 0 || charCount == 0)) return;
  // For 16-bit codes the two font bytes form one code, high byte first: 0x81 and 0x40 make 0x8140.
  // For 8-bit fonts the break character is stored relative to the first character.
  const WORD breakChar = WideCodes(font) ? WORD(font->dfBreakChar * 256 + font->dfDefaultChar)
                                         : WORD(font->dfFirstChar + font->dfBreakChar);
  LONG breaks = 0;
  for (int i = 0; i < n; ++i) {
    LONG w = widths[i];
    if (codes[i] == breakChar && breaks < breakCount) {
      w += breakExtra;
      // Spreads the leftover pixels over the breaks. With count 3, remainder 2 and a starting
      // error of 2, the three breaks gain 0, 1 and 1 pixels and the error ends at 2 again.
      if (error >= breakCount) {
        ++w;
        error -= breakCount;
      }
      error += remainder;
      ++breaks;
    }
    if (i < charCount) w += charExtra;
    widths[i] = SHORT(std::clamp<LONG>(w, -32768, 32767));
  }
  // The next run of the same line carries on from this error, so a line drawn in pieces keeps its
  // total width.
  if (fromDrawMode) drawMode->BreakErr = SHORT(error);
}

POINT RotateOffset(const POINT* centre, int angle, POINT point) {
  const LONG cx = centre ? centre->x : 0, cy = centre ? centre->y : 0;
  // dy is flipped to point upwards, and the result flips it back: (10, 0) turned by 900 about the
  // origin gives (0, -10). The 64-bit type keeps the products with the scaled sine and cosine from
  // overflowing.
  const int64_t dx = point.x - cx, dy = cy - point.y;
  const int64_t c = Cosine(SHORT(angle)), s = Sine(SHORT(angle));
  return POINT{cx + RoundScaled(dx * c - dy * s), cy + RoundScaled(-dx * s - dy * c)};
}

void PlaceCharacters(const FONTINFO* font, LONG x, LONG y, int angle, const WORD* codes, const SHORT* widths, int n,
                     LONG* positions) {
  const LONG ascent = (FontType(font) & kFontEngine) ? LONG(font->dfAscent) : 0;
  LONG s = 0;
  for (int i = 0; i < n; ++i) {
    // A glyph record stands at its own y origin.
    const BYTE* record = IsGlyphRecordFont(font) ? GlyphRecordOf(font, codes[i]) : nullptr;
    // b is the distance down the cell, and turns with the run: at 900 it is added to x.
    const LONG b = ascent - (record ? LONG(record[1]) : 0);
    POINT p;
    switch (angle) {
      case 0: p = {x + s, y + b}; break;
      case 900: p = {x + b, y - s}; break;
      case 1800: p = {x - s, y - b}; break;
      case 2700: p = {x - b, y + s}; break;
      default: {
        const POINT centre{x, y};
        p = RotateOffset(&centre, angle, POINT{x + s, y + b});
      }
    }
    positions[2 * i] = p.x, positions[2 * i + 1] = p.y;
    s += widths[i];
  }
}

// Answers kTextFailed on failure, the extent for a negative count and otherwise 1. A failure part
// way leaves the records already written in the stream.
DWORD RecordTextRun(PDEVICE* dev, LONG x, LONG y, const RECTS* clip, const void* string, int count,
                    const FONTINFO* constFont, DRAWMODE* drawMode, const TEXTXFORM* xform, const SHORT* givenWidths,
                    const RECTS* opaque, UINT options) {
  // Engine fonts GDI realised itself: GDI draws their runs as glyph bitmaps.
  if (!constFont || (!FontBlockOf(constFont) && (FontType(constFont) & kFontEngine))) return kTextFailed;
  FONTINFO* font = const_cast<FONTINFO*>(constFont);
  const int n = count < 0 ? -count : count;
  if (const DWORD answer = AdmitTextRun(dev, string, count)) return answer;
  RECTS clipped;
  const RECTS* runClip = clip;
  // Clipping to the opaque rectangle narrows the caller's clip. Where the two do not meet, the
  // result collapses to an empty rectangle: clip 0 to 100 against 150 to 200 gives 150 to 150, not
  // an inverted pair.
  if ((options & ETO_CLIPPED) && opaque) {
    clipped = *opaque;
    if (clip) {
      clipped.left = std::max(clip->left, opaque->left), clipped.top = std::max(clip->top, opaque->top);
      clipped.right = std::min(clip->right, opaque->right), clipped.bottom = std::min(clip->bottom, opaque->bottom);
      if (clipped.right < clipped.left) clipped.right = clipped.left;
      if (clipped.bottom < clipped.top) clipped.bottom = clipped.top;
    }
    runClip = &clipped;
  }

  std::vector<WORD> codes(static_cast<size_t>(n));
  std::vector<SHORT> widths(static_cast<size_t>(n));
  DWORD answer = kTextFailed;
  if (n > 0) {
    if (FontType(font) & kFontEngine) ENGINESETFONTCONTEXT(font, 0);
    RunCodes(font, string, n, codes.data());
    // Widths from the caller replace the font's own, but justification is still added to them.
    if (givenWidths) {
      std::memcpy(widths.data(), givenWidths, sizeof(SHORT) * size_t(n));
    } else {
      GetCharWidths(font, codes.data(), widths.data(), n);
    }
    AddJustification(dev, font, drawMode, codes.data(), widths.data(), n);
    LONG sum = 0;
    for (SHORT w : widths) sum += w;
    const LONG height = std::abs(LONG(SHORT(font->dfPixHeight)));
    // Width is in the low word and height in the high word. Capping both at 0x7FFF keeps the top
    // bit clear, so an extent cannot be mistaken for kTextFailed.
    answer = DWORD(std::clamp<LONG>(sum, 0, 0x7FFF)) | DWORD(std::min<LONG>(height, 0x7FFF)) << 16;
  }
  if (count < 0) return answer;

  // A font without bits offset carries the run's box in the transform's
  // first four values, and no transform.
  const bool givenBox = font->dfBitsOffset == 0;
  RECTS box{};
  if (givenBox && xform) std::memcpy(&box, xform, sizeof box);
  // Clearing the transform also means no rotation, underline or strike-out for such a font.
  if (givenBox) xform = nullptr;
  const int angle = xform ? xform->ftOrientation : 0;
  std::vector<LONG> positions(2 * size_t(n));
  PlaceCharacters(font, x, y, angle, codes.data(), widths.data(), n, positions.data());
  // The box of each record's characters, from its own pen position.
  std::vector<RECT> boxes;
  RECT all{x, y, x, y};
  LONG along = 0;
  // A run of 2500 characters gives slices of 1024, 1024 and 452. An empty run still passes through
  // once, for a box at the pen position.
  for (int first = 0; first < n || (n == 0 && boxes.empty()); first += kMaxRecordChars) {
    const int part = std::min(n - first, kMaxRecordChars);
    const POINT at = Along(x, y, angle, along);
    const RECT bounds = givenBox ? RECT{box.left, box.top, box.right, box.bottom}
                                 : TextBounds(dev, font, codes.data() + first, widths.data() + first, part, at.x,
                                              at.y, angle);
    all = boxes.empty() ? bounds : Union(all, bounds);
    boxes.push_back(bounds);
    for (int i = 0; i < part; ++i) along += widths[size_t(first + i)];
    if (n == 0) break;
  }

  // ETO_OPAQUE fills the caller's rectangle if there is one; an opaque background mode alone fills
  // the box of the whole run, and only when there are characters.
  if ((options & ETO_OPAQUE) || (drawMode && drawMode->bkMode == OPAQUE && n > 0)) {
    RealizedBrush background = SolidTextBrush(drawMode ? drawMode->bkColor : 0x00FFFFFF);
    const RECT r = (options & ETO_OPAQUE) && opaque ? RECT{opaque->left, opaque->top, opaque->right, opaque->bottom}
                                                    : all;
    if (!RecordFillRect(dev, nullptr, &background, drawMode, runClip, r.left, r.top, r.right, r.bottom))
      return kTextFailed;
  }
  if (n == 0) return 1;  // nothing but the opaque rectangle (if any) to draw

  RealizedBrush text = SolidTextBrush(TextColourOf(dev, drawMode));
  DWORD fontRef;
  FontMode mode = kGlyphBitmaps;
  BYTE* sent = nullptr;
  // RecordRunFont may change the mode to text by face name; a font GDI realised stays with glyph
  // bitmaps and gets its sent table here.
  if (FontBlockOf(font) ? !RecordRunFont(dev, font, &fontRef, &mode) : !RecordGdiGlyphSet(dev, font, &fontRef, &sent))
    return kTextFailed;
  for (size_t k = 0; k < boxes.size(); ++k) {
    const int first = int(k) * kMaxRecordChars, part = std::min(n - first, kMaxRecordChars);
    if (!WriteTextRecord(dev, font, boxes[k], fontRef, mode, sent, positions, codes, first, part, &text, drawMode,
                         runClip,
                         angle, static_cast<const BYTE*>(string)))
      return kTextFailed;
  }
  // Drawn once over the whole run, with along now the sum of all widths, rather than per record,
  // so long runs show no joins.
  if (xform && (xform->ftUnderline || xform->ftStrikeOut)) {
    const auto* engine = reinterpret_cast<const ENGINEFONTINFO*>(font);
    if (xform->ftUnderline && !RecordTextLine(dev, &text, drawMode, runClip, x, y, along, angle,
                                              engine->efUnderlineOffset, engine->efUnderlineThickness))
      return kTextFailed;
    if (xform->ftStrikeOut && !RecordTextLine(dev, &text, drawMode, runClip, x, y, along, angle,
                                              engine->efStrikeOutOffset, engine->efStrikeOutThickness))
      return kTextFailed;
  }
  return 1;
}

}  // namespace imgdrv
