// The font engine: TrueType and OpenType faces through FreeType, chosen
// through fontconfig. The Windows faces the system names map to the
// metric-compatible Liberation faces; unknown faces fall back by family and
// pitch. The driver's ENGINE... entries (win/ddi.h), the DIB engine's text
// and the application's text calls all use these functions.
//
// Internal to the platform: system code sees only the Windows-named calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "win/ddi.h"
#include "win/dibengine.h"
#include "win/gdi.h"

namespace mfp::gdi {

// The file a logical font is drawn from and the name the system sees.
struct FaceChoice {
  std::string file;
  int index = 0;
  std::string family;  // the font's own family name ("Liberation Sans")
  std::string face;    // the name reported to the system ("Arial")
  int weight = FW_NORMAL;  // of the file
  bool italic = false;     // of the file
  bool fixedPitch = false;
  BYTE familyClass = FF_SWISS;  // FF_ROMAN, FF_SWISS, FF_MODERN
};

// Picks the face for a logical font; false only when no font is installed.
bool ChooseFace(const LOGFONT& logFont, FaceChoice* out);

// Metrics of a realised font in device pixels. Underline and strike-out
// offsets count from the top of the character cell.
struct FontMetrics {
  int ppemX = 0, ppemY = 0;
  int height = 0, ascent = 0, descent = 0;
  int internalLeading = 0, externalLeading = 0;
  int avgWidth = 0, maxWidth = 0;
  int weight = FW_NORMAL;
  bool italic = false, underline = false, strikeOut = false;
  BYTE charSet = ANSI_CHARSET;
  BYTE pitchAndFamily = 0;  // TEXTMETRIC form: TMPF_ bits and FF_ family
  bool fixedPitch = false;
  int underlineOffset = 0, underlineThickness = 1;
  int strikeOutOffset = 0, strikeOutThickness = 1;
  int dpi = 96;
};

// First, last, default and break characters of every engine font.
constexpr BYTE kFirstChar = 0x1E, kLastChar = 0xFF, kDefaultChar = 0x1F, kBreakChar = 0x20;

// A glyph as 1-bit rows, top row first, most significant bit leftmost,
// each row padded to 4 bytes. The origin is the top-left pixel's offset
// from the character's reference point on the baseline (y down).
struct GlyphImage {
  int width = 0, height = 0;
  int originX = 0, originY = 0;
  LONG advanceX = 0, advanceY = 0;  // rotated advance, 16.16
  int rowBytes = 0;
  std::vector<uint8_t> bits;
  bool Pixel(int x, int y) const { return (bits[size_t(y * rowBytes + x / 8)] >> (7 - x % 8)) & 1; }
};

class EngineFont;

// Realises a logical font (heights in device pixels; dpi only sets the
// default size and the point size). Null when no face can be opened.
std::shared_ptr<EngineFont> RealizeFont(const LOGFONT& logFont, int dpi = 96);

class EngineFont {
 public:
  virtual ~EngineFont() = default;
  virtual const FontMetrics& metrics() const = 0;
  virtual const FaceChoice& choice() const = 0;
  const std::string& face() const { return choice().face; }
  virtual const LOGFONT& logFont() const = 0;
  // The baseline angle of the logical font, tenths of a degree (0..3599).
  virtual int escapement() const = 0;
  // The angle at which Glyph renders when given -1 (the font context).
  virtual int contextAngle() const = 0;
  virtual void SetContextAngle(int tenths) = 0;
  // Unicode of a code: 8-bit codes through the font's code page; 16-bit
  // codes from 256 up are Unicode themselves.
  virtual uint32_t UnicodeOf(uint32_t code) const = 0;
  // Advance of a code along the baseline, whole pixels.
  virtual int Advance(uint32_t code) const = 0;
  // The glyph of a code at an angle (tenths of a degree; -1: the context).
  virtual bool Glyph(uint32_t code, int angle, GlyphImage* out) const = 0;
  // The same glyph as the font keeps it (no copy); null when there is none.
  virtual std::shared_ptr<const GlyphImage> SharedGlyph(uint32_t code, int angle) const = 0;
};

// The FONTINFO, TEXTXFORM and TEXTMETRIC of a realised font.
void FillFontInfo(const EngineFont& font, uint32_t id, ENGINEFONTINFO* out);
void FillTextXform(const EngineFont& font, TEXTXFORM* out);
void FillTextMetric(const EngineFont& font, TEXTMETRIC* out);

// The realised fonts behind FONTINFO records: registered when a FONTINFO is
// filled, found again from it, released when GDI deletes it.
uint32_t RegisterFont(std::shared_ptr<EngineFont> font);
std::shared_ptr<EngineFont> FindFont(const FONTINFO* info);
bool ReleaseFont(const FONTINFO* info);

// Tells the engine the resolution of device contexts (ENGINEREALIZEFONTEXT
// gets one); without it, or for 0, 96 dpi.
void SetDcResolutionQuery(int (*query)(HDC hdc));
int DcResolution(HDC hdc);

// Lists the fonts of a device context whose device has fonts of its own
// (a printer driver's ENUMDFONTS); EnumFontFamilies asks it first and lists
// the engine's faces when it answers false.
using DeviceFontEnumerator = bool (*)(HDC hdc, LPCSTR family, FONTENUMPROC proc, LPARAM data, int* answer);
void SetDeviceFontEnumerator(DeviceFontEnumerator enumerator);

// Angles in tenths of a degree brought into 0..3599.
inline int NormalizeAngle(long tenths) {
  long r = tenths % 3600;
  return int(r < 0 ? r + 3600 : r);
}

// Unicode of an 8-bit code in a character set: Windows-1255 for Hebrew,
// the symbol area (0xF000 + code) for symbol fonts, Windows-1252 for every
// other set.
uint32_t CodeToUnicode(BYTE code, BYTE charSet);

// The 8-bit code of Unicode character `u` in a character set (the reverse
// of CodeToUnicode); 0 when the set has no code for it.
BYTE UnicodeToCode(uint32_t u, BYTE charSet);

// A line of 8-bit codes of `charSet`, typed in reading order, in the order
// it is drawn from left to right, by the Unicode bidirectional algorithm
// (GNU FriBidi): runs of right-to-left letters (Hebrew) turned round, a
// right-to-left line's runs taken from right to left (`rightToLeft`),
// digits kept in their order, marks and points after the letter they go
// with, and mirrored signs (brackets) of right-to-left runs drawn as their
// mirror where the set has one.
std::string VisualOrder(const std::string& text, BYTE charSet, bool rightToLeft);

// The installed faces as the system lists them (EnumFontFamilies form).
int EnumerateFonts(LPCSTR family, FONTENUMPROC proc, LPARAM data);

// Text: draws glyphs of `font` into a surface. (x, y) is the top left of the
// first character cell; advances come from `dx` (one per character) or the
// font, plus the state's character extra and break justification (whose
// running error is written back). Options: ETO_OPAQUE fills `opaque` with
// the background colour, ETO_CLIPPED limits the drawing to it; an opaque
// background mode fills the cells. Glyph bits are drawn in the text colour.
struct TextRun {
  const void* codes = nullptr;  // bytes, or WORDs when wide
  int count = 0;
  bool wide = false;
  const int* dx = nullptr;
  int angle = -1;  // tenths of a degree; -1 the font's escapement
  bool underline = false, strikeOut = false;
};
// The extent of a run: the advance sum and the cell height.
SIZE TextExtent(const EngineFont& font, const TextRun& run, const DrawState& state);
bool DrawText(Surface& dst, int x, int y, const EngineFont& font, const TextRun& run, UINT options,
              const RECT* opaque, DrawState& state, const Clip* clip = nullptr);

}  // namespace mfp::gdi
