// Text: the fonts the driver realises through the font engine, and the text
// runs EXTTEXTOUT records. Each run becomes MetText records naming a font
// record (text by face name) or a glyph set (glyph bitmaps, glyph_sets.h),
// a brush (the text colour) and a clip; an opaque rectangle is a fill, and
// underline and strike-out are fills or lines.
//
// A realised font is the font engine's FONTINFO (its own part included)
// followed, at dfBitsOffset, by the driver's DeviceFontBlock. Raster and
// glyph-record fonts GDI realised go as glyph bitmaps (gdi_fonts.h); engine
// fonts GDI realised are refused, so GDI draws their runs itself.
#pragma once

#include "metstream/records.h"
#include "pdevice.h"
#include "pens_brushes.h"
#include "win/ddi.h"

namespace imgdrv {

// dfType bits.
constexpr WORD kFontEngine = PF_ENGINE_TYPE;  // widths and glyphs from the font engine
constexpr WORD kFontWideCodes = PF_WIDE_CODES;
constexpr WORD kFontGlyphMode = 0x0100;       // runs go as glyph bitmaps
constexpr WORD kFontFaceMode = 0x0200;        // runs go as text by face name
constexpr WORD kFontDriver = 0x0800;          // realised here: carries a DeviceFontBlock

struct GlyphSet;

#pragma pack(push, 1)
// Lives in GDI's memory only, so the glyph set is a native pointer beside
// the font record rather than in its first bytes.
struct DeviceFontBlock {
  WORD jobSerial;            // the job that last used the font
  DWORD page;                // the page its record was last written in
  GlyphSet* glyphSet;        // glyph mode: the font's glyph set
  metstream::MetFont record; // complete but for its id in a new job
};
#pragma pack(pop)

// The driver's block of a font it realised, else null.
DeviceFontBlock* FontBlockOf(const FONTINFO* font);
WORD FontType(const FONTINFO* font);
void SetFontType(FONTINFO* font, WORD type);
// The face name (dfFace), at most 31 characters, always terminated.
void FontFace(const FONTINFO* font, char (&face)[LF_FACESIZE]);

// REALIZEOBJECT for fonts on the device: the size (null output), 0 on
// failure, kRealized after a realisation. Delete answers kRealized.
DWORD RealizeDeviceFont(PDEVICE* dev, const LOGFONT* logFont, FONTINFO* out, TEXTXFORM* xform);
DWORD DeleteDeviceFont(FONTINFO* font);

// Characters a MetText record holds at most; longer runs take several.
constexpr int kMaxRecordChars = 1024;
constexpr DWORD kTextFailed = 0x80000000u;

// EXTTEXTOUT on the device record.
DWORD RecordTextRun(PDEVICE* dev, LONG x, LONG y, const RECTS* clip, const void* string, int count,
                    const FONTINFO* font, DRAWMODE* drawMode, const TEXTXFORM* xform, const SHORT* widths,
                    const RECTS* opaque, UINT options);

// Whether a run of `count` characters (negative: its extent only) is
// recorded: 0 to go on, else the run's answer (no string, a page that could
// not begin, output that is skipped).
DWORD AdmitTextRun(PDEVICE* dev, const void* string, int count);
// A solid brush of the colour (text and opaque fills).
RealizedBrush SolidTextBrush(DWORD colour);
// The colour a run's text is drawn in: the draw mode's, or black when the
// settings ask for black text and it is not white.
DWORD TextColourOf(const PDEVICE* dev, const DRAWMODE* drawMode);

// The run's codes as 16-bit values (16-bit fonts: as given; else each byte).
void RunCodes(const FONTINFO* font, const void* string, int n, WORD* codes);
// n advance widths of the codes.
void GetCharWidths(const FONTINFO* font, const WORD* codes, SHORT* widths, int n);
// Adds the justification (the device's SETALLJUSTVALUES values, else the
// draw mode's) to the widths; the draw mode's break error is written back
// when its values were used.
void AddJustification(const PDEVICE* dev, const FONTINFO* font, DRAWMODE* drawMode, const WORD* codes, SHORT* widths,
                      int n);
// The point turned by `angle` (tenths of a degree) about `centre` (null:
// the origin), rounded half away from zero.
POINT RotateOffset(const POINT* centre, int angle, POINT point);
// Where each character goes: pen positions s(i) from (x, y) along the
// angle, moved down by the ascent (engine fonts).
// A glyph-record font's glyph stands at its own y origin.
void PlaceCharacters(const FONTINFO* font, LONG x, LONG y, int angle, const WORD* codes, const SHORT* widths, int n,
                     LONG* positions);

}  // namespace imgdrv
