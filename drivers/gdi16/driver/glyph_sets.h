// Glyph sets: whether a realised font's runs go as text by face name (the
// printer has a font of that face, the font is upright and not italic) or
// as glyph bitmaps, and the records that make each page self-contained:
// the font record or glyph-set header before its first run in the page,
// and each glyph bitmap once per page before the run that uses it.
#pragma once

#include "metstream/records.h"
#include "pdevice.h"
#include "text.h"

namespace imgdrv {

// A driver font's glyphs: the header and one bit per 16-bit code, set when
// the glyph was sent in the current page.
struct GlyphSet {
  metstream::MetGlyphSet header;
  BYTE sent[8192];
};

enum FontMode { kGlyphBitmaps = 0, kFaceName = 1 };

// The job's record id counter: 1 at STARTDOC.
DWORD NextRecordId(PDEVICE* dev);

// The mode of the font, chosen once and kept in dfType: 1, or 0 when the
// glyph set of a driver font in glyph mode cannot be had.
BOOL ChooseFontMode(PDEVICE* dev, FONTINFO* font, FontMode* mode);
// Makes sure the page has the font's record or glyph-set header; the
// reference for the text record and the mode. 1, or 0 (write failed, or a
// font the driver did not realise).
BOOL RecordRunFont(PDEVICE* dev, FONTINFO* font, DWORD* ref, FontMode* mode);
// The glyphs of the run the page lacks, as MetGlyph records (angle in
// tenths of a degree). 1, or 0 when a glyph cannot be had or written.
BOOL SendEngineGlyphs(PDEVICE* dev, FONTINFO* font, int angle, int n, const WORD* codes);

// The glyph set of a font in glyph mode is freed with the font.
void FreeFontGlyphSet(FONTINFO* font);

}  // namespace imgdrv
