// Fonts GDI realised itself and hands to EXTTEXTOUT as they are: raster
// fonts (a character table at byte 82 of 6-byte entries: width, offset of
// the glyph's bits stored column by column) and glyph-record fonts (256
// glyph offsets at byte 82, 256 widths at byte 594; a glyph record is x
// and y origin, width and height bytes and its rows). Their glyph sets are
// kept in an eight-slot cache per job, keyed by the font's address and the
// CRC-32 of its first 82 bytes, written once per page and slot; their
// glyphs are sent once per page and slot (by code, so that two codes that
// fall on the default character each have their glyph).
#pragma once

#include <vector>

#include "metstream/records.h"
#include "pdevice.h"
#include "win/ddi.h"

namespace imgdrv {

bool IsRasterFont(const FONTINFO* font);       // not the engine's, dfBitsOffset set
bool IsGlyphRecordFont(const FONTINFO* font);  // not the engine's, dfBitsOffset 0

// The table index of a code: bounded by the font's table (codes outside it
// take the default character).
WORD FontTableIndex(const FONTINFO* font, WORD code);
// The advance width, and for glyph-record fonts the glyph record (null for
// an offset of 0).
SHORT GdiFontWidth(const FONTINFO* font, WORD code);
const BYTE* GlyphRecordOf(const FONTINFO* font, WORD code);

struct GlyphSetSlot {
  const void* font;
  DWORD key;
  metstream::MetGlyphSet header;
  BYTE sent[8192];
};
struct GlyphSetCache {
  WORD index;  // the slot the next font takes (0..7)
  GlyphSetSlot* slots[8];
};

// STARTDOC; every page end frees the slots (the index keeps its value);
// ENDDOC and ABORTDOC.
BOOL AllocGlyphSetCache(PDEVICE* dev);
void FlushGlyphSetCache(PDEVICE* dev);
void FreeGlyphSetCache(PDEVICE* dev);

// The glyph set of a GDI font in the current page: its id (the header
// written when the page has none of it) and the bit set of the glyphs the
// page has of it (null without a cache slot: a new set each run). 1, or 0
// when a write failed.
BOOL RecordGdiGlyphSet(PDEVICE* dev, const FONTINFO* font, DWORD* id, BYTE** sent);
// The same for any font the cache knows by its address and `key`, its
// header of glyph kind `kind`.
BOOL RecordCachedGlyphSet(PDEVICE* dev, const void* font, DWORD key, DWORD kind, DWORD* id, BYTE** sent);
// One MetGlyph: the header and the glyph's rows (1 bit, padded to 4 bytes).
BOOL WriteGlyphRecord(PDEVICE* dev, WORD code, DWORD setId, LONG width, LONG height, LONG originX, LONG originY,
                      const std::vector<BYTE>& bits);
// Each glyph of the run whose bit is clear as a MetGlyph (a width of 0: a
// blank 1x1 bitmap). 1, or 0 when a write failed.
BOOL SendRasterGlyphs(PDEVICE* dev, const FONTINFO* font, DWORD setId, BYTE* sent, int n, const WORD* codes);

}  // namespace imgdrv
