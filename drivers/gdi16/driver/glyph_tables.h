// Glyph table fonts: the special text protocol's fonts (EXTTEXTOUT options
// 0x0100 or 0x0200 with a font whose first word is 0x0400). The font holds
// its own glyph bitmaps behind two tables, one glyph offset and one advance
// width per code; its runs always go as glyph bitmaps of a glyph set of
// kind 8, kept in the job's glyph-set cache under the font's address and
// identity value.
#pragma once

#include "pdevice.h"
#include "win/ddi.h"

namespace imgdrv {

constexpr WORD kGlyphTableMark = 0x0400;
// EXTTEXTOUT options of the protocol.
constexpr UINT kTextProtocolGlyphs = 0x0100;  // runs of a glyph table font
constexpr UINT kTextProtocolOther = 0x0200;   // refused
constexpr UINT kTextGlyphIndexes = 0x0010;    // the string holds 16-bit glyph indexes

#pragma pack(push, 1)
struct GlyphTableFont {
  WORD mark;          // 0x0400
  WORD flags;         // kGlyphTableBitmaps, kGlyphTableLarge
  WORD glyphOffsets;  // offset of the glyph-offset table (16-bit entries; 32-bit with kGlyphTableLarge)
  WORD widths;        // offset of the advance-width table (16-bit entries)
  SHORT height;
  DWORD identity;
};
#pragma pack(pop)
constexpr WORD kGlyphTableBitmaps = 0x0001;  // the glyphs carry their rows
constexpr WORD kGlyphTableLarge = 0x0080;    // 32-bit offsets to 8-byte glyph headers of 16-bit values

bool IsGlyphTableRun(const void* font, UINT options);

// A glyph of the font: its header (origin, size) and its rows of
// (width + 7) / 8 bytes (null without rows).
struct TableGlyph {
  LONG originX = 0, originY = 0, width = 0, height = 0;
  const BYTE* rows = nullptr;
};
TableGlyph GetGlyphMetrics(const GlyphTableFont* font, WORD code);
SHORT GetTableFontWidth(const GlyphTableFont* font, WORD code);

// EXTTEXTOUT of a glyph table run on the device: 1, the extent for a
// negative count, 0x80000000 on failure.
DWORD RecordGlyphTableRun(PDEVICE* dev, LONG x, LONG y, const RECTS* clip, const void* string, int count,
                          const GlyphTableFont* font, DRAWMODE* drawMode, const void* bounds, const SHORT* widths,
                          const RECTS* opaque, UINT options);

}  // namespace imgdrv
