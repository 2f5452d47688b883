// Runs of glyph table fonts: widths from the font's table, the opaque
// rectangles, MetText records with 16-bit codes naming a kind 8 glyph set,
// and each glyph the page (or, without a cache slot, the run) lacks.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "clip_records.h"
#include "gdi_fonts.h"
#include "glyph_tables.h"
#include "output.h"
#include "pens_brushes.h"
#include "record_stream.h"
#include "text.h"

namespace imgdrv {
namespace {

using namespace metstream;

constexpr DWORD kTableGlyphKind = 8;
// Opaque rectangles a run fills at most (the list ends with an empty one).
constexpr int kMaxOpaqueRects = 4096;

const BYTE* Bytes(const GlyphTableFont* font) { return reinterpret_cast<const BYTE*>(font); }

template <typename T>
T Read(const BYTE* at) {
  T v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

BOOL SendTableGlyphs(PDEVICE* dev, const GlyphTableFont* font, DWORD setId, BYTE* pageSent, int n,
                     const WORD* codes) {
  std::vector<BYTE> runSent(pageSent ? 0 : 8192, 0);
  BYTE* sent = pageSent ? pageSent : runSent.data();
  for (int i = 0; i < n; ++i) {
    const WORD code = codes[i];
    if ((sent[code / 8] >> (code % 8)) & 1) continue;
    TableGlyph g = GetGlyphMetrics(font, code);
    std::vector<BYTE> bits;
    if (g.width <= 0 || g.height <= 0) {
      g.width = g.height = 1;  // a blank glyph
      bits.assign(4, 0);
    } else {
      const size_t stride = (size_t(g.width) + 31) / 32 * 4, rowBytes = (size_t(g.width) + 7) / 8;
      bits.assign(stride * size_t(g.height), 0);
      if (g.rows && (font->flags & kGlyphTableBitmaps))
        for (LONG row = 0; row < g.height; ++row) {
          BYTE* out = &bits[stride * size_t(row)];
          std::memcpy(out, g.rows + rowBytes * size_t(row), rowBytes);
          if (g.width % 8) out[rowBytes - 1] &= BYTE(0xFF << (8 - g.width % 8));
        }
    }
    if (!WriteGlyphRecord(dev, code, setId, g.width, g.height, g.originX, g.originY, bits)) return FALSE;
    sent[code / 8] |= BYTE(1u << (code % 8));
  }
  return TRUE;
}

// Fills each rectangle of the list before its empty terminator with the
// background colour; every one is tried, the answer is whether all were.
BOOL FillOpaqueList(PDEVICE* dev, const RECTS* list, DRAWMODE* drawMode, const RECTS* clip) {
  BOOL all = TRUE;
  RealizedBrush background = SolidTextBrush(drawMode ? drawMode->bkColor : 0x00FFFFFF);
  for (int i = 0; list && i < kMaxOpaqueRects; ++i) {
    const RECTS& r = list[i];
    if (r.left == r.right || r.top == r.bottom) break;
    if (!RecordFillRect(dev, nullptr, &background, drawMode, clip, r.left, r.top, r.right, r.bottom)) all = FALSE;
  }
  return all;
}

}  // namespace

bool IsGlyphTableRun(const void* font, UINT options) {
  return font && (options & (kTextProtocolGlyphs | kTextProtocolOther)) &&
         Read<WORD>(static_cast<const BYTE*>(font)) == kGlyphTableMark;
}

TableGlyph GetGlyphMetrics(const GlyphTableFont* font, WORD code) {
  TableGlyph g;
  const BYTE* base = Bytes(font);
  if (font->flags & kGlyphTableLarge) {
    const DWORD offset = Read<DWORD>(base + font->glyphOffsets + 4 * size_t(code));
    if (!offset) return g;
    const BYTE* head = base + offset;
    g.originX = Read<SHORT>(head), g.originY = Read<SHORT>(head + 2);
    g.width = Read<SHORT>(head + 4), g.height = Read<SHORT>(head + 6);
    g.rows = head + 8;
  } else {
    const WORD offset = Read<WORD>(base + font->glyphOffsets + 2 * size_t(code));
    if (!offset) return g;
    const BYTE* head = base + offset;
    g.originX = static_cast<signed char>(head[0]), g.originY = static_cast<signed char>(head[1]);
    g.width = head[2], g.height = head[3];
    g.rows = head + 4;
  }
  return g;
}

SHORT GetTableFontWidth(const GlyphTableFont* font, WORD code) {
  return Read<SHORT>(Bytes(font) + font->widths + 2 * size_t(code));
}

DWORD RecordGlyphTableRun(PDEVICE* dev, LONG x, LONG y, const RECTS* clip, const void* string, int count,
                          const GlyphTableFont* font, DRAWMODE* drawMode, const void* bounds, const SHORT* givenWidths,
                          const RECTS* opaque, UINT options) {
  if (options & kTextProtocolOther) return kTextFailed;
  const int n = count < 0 ? -count : count;
  if (const DWORD answer = AdmitTextRun(dev, string, count)) return answer;
  // The codes: 16-bit glyph indexes, or bytes widened.
  const bool indexes = (options & kTextGlyphIndexes) != 0;
  std::vector<WORD> codes(static_cast<size_t>(n));
  std::vector<SHORT> widths(static_cast<size_t>(n));
  const BYTE* bytes = static_cast<const BYTE*>(string);
  for (int i = 0; i < n; ++i) codes[size_t(i)] = indexes ? Read<WORD>(bytes + 2 * size_t(i)) : bytes[i];
  LONG sum = 0;
  for (int i = 0; i < n; ++i) {
    widths[size_t(i)] = givenWidths ? givenWidths[i] : GetTableFontWidth(font, codes[size_t(i)]);
    sum += widths[size_t(i)];
  }
  if (count < 0) {
    const LONG height = std::abs(LONG(font->height));
    return DWORD(std::clamp<LONG>(sum, 0, 0x7FFF)) | DWORD(std::min<LONG>(height, 0x7FFF)) << 16;
  }
  const BOOL filled = FillOpaqueList(dev, opaque, drawMode, clip);
  if (n == 0 || !filled) return filled ? 1 : kTextFailed;

  RECTS box{};
  if (bounds) std::memcpy(&box, bounds, sizeof box);
  RealizedBrush text = SolidTextBrush(TextColourOf(dev, drawMode));
  DWORD setId;
  BYTE* sent = nullptr;
  if (!RecordCachedGlyphSet(dev, font, font->identity, kTableGlyphKind, &setId, &sent)) return kTextFailed;
  LONG along = 0;
  for (int first = 0; first < n; first += kMaxRecordChars) {
    const int part = std::min(n - first, kMaxRecordChars);
    const DWORD length = kTextFixed + 10 * DWORD(part);
    std::vector<BYTE> record(length);
    MetText head{};
    head.hdr = {kMetText, 0, length};
    head.bounds[0] = box.left, head.bounds[1] = box.top, head.bounds[2] = box.right, head.bounds[3] = box.bottom;
    head.font = setId;
    head.count = DWORD(part);
    head.flags = kTextWideCodes;
    head.rop = head.rop2 = RawOperation(drawMode);
    BYTE* positions = record.data() + kTextFixed;
    for (int i = 0; i < part; ++i) {
      const LONG at[2] = {x + along, y};
      std::memcpy(positions + 8 * size_t(i), at, sizeof at);
      along += widths[size_t(first + i)];
    }
    std::memcpy(positions + 8 * size_t(part), codes.data() + first, 2 * size_t(part));
    if (!SendTableGlyphs(dev, font, setId, sent, part, codes.data() + first)) return kTextFailed;
    POINT origin;
    if (!RecordBrush(dev, &text, drawMode, &origin, &head.brush) || !RecordClip(dev, clip, &head.clip))
      return kTextFailed;
    head.brushOrgX = origin.x, head.brushOrgY = origin.y;
    std::memcpy(record.data(), &head, sizeof head);
    if (!WriteRecordData(dev, record.data(), length)) return kTextFailed;
  }
  return 1;
}

}  // namespace imgdrv
