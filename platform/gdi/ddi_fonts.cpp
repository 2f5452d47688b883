// Fonts and queries of a printer: text metrics and widths from the
// realised font, its face, colour matching, and the driver's pens and
// brushes listed for EnumObjects.
#include <cstring>

#include "ddi_host.h"

namespace mfp::gdi::host {

// ------------------------------------------------------------------ fonts
bool PrinterDevice::Metrics(DcObj& dc, TEXTMETRIC* out) {
  // Without a realised font the result is false and the caller's structure stays untouched.
  auto font = FontOf(dc);
  if (!font) return false;
  FONTINFO f;
  std::memcpy(&f, font->get(), sizeof f);
  TEXTMETRIC t{};
  t.tmHeight = f.dfPixHeight;
  t.tmAscent = f.dfAscent;
  // The font record holds no descent, so it is what remains below the ascent: height 50 and ascent
  // 40 give 10.
  t.tmDescent = LONG(f.dfPixHeight) - f.dfAscent;
  t.tmInternalLeading = f.dfInternalLeading;
  t.tmExternalLeading = f.dfExternalLeading;
  t.tmAveCharWidth = f.dfAvgWidth;
  t.tmMaxCharWidth = f.dfMaxWidth;
  t.tmWeight = f.dfWeight;
  t.tmDigitizedAspectX = f.dfHorizRes;
  t.tmDigitizedAspectY = f.dfVertRes;
  t.tmFirstChar = f.dfFirstChar;
  t.tmLastChar = f.dfLastChar;
  // The record stores the default and break characters as offsets from the first character: with
  // first 32, a break offset of 0 means character 32.
  t.tmDefaultChar = BYTE(f.dfFirstChar + f.dfDefaultChar);
  t.tmBreakChar = BYTE(f.dfFirstChar + f.dfBreakChar);
  t.tmItalic = f.dfItalic ? 255 : 0;
  t.tmUnderlined = f.dfUnderline ? 255 : 0;
  t.tmStruckOut = f.dfStrikeOut ? 255 : 0;
  // TMPF_DEVICE marks a font the driver realised itself; one from the font engine goes without it.
  t.tmPitchAndFamily = BYTE(f.dfPitchAndFamily | (font->engineFont ? 0 : TMPF_DEVICE));
  t.tmCharSet = f.dfCharSet;
  *out = t;
  return true;
}

bool PrinterDevice::CharWidths(DcObj& dc, UINT first, UINT last, int* out) {
  auto font = FontOf(dc);
  // The order test keeps the unsigned count from wrapping, and the upper limit keeps both ends
  // within the WORDs the driver takes. The caller's array needs last - first + 1 entries.
  if (!font || last < first || last > 0xFFFF) return false;
  size_t n = last - first + 1;
  if (fn().getCharWidth) {
    std::vector<SHORT> w(n);
    DRAWMODE dm = DrawMode(dc);
    // The driver fills 16-bit widths, widened afterwards into the caller's ints. An answer of zero
    // or less falls through to the widths below.
    if (fn().getCharWidth(pdev(), w.data(), WORD(first), WORD(last), font->font(), &dm, &font->xform) > 0) {
      for (size_t i = 0; i < n; ++i) out[i] = w[i];
      return true;
    }
  }
  // The driver does not tell: the font engine's widths, or the average.
  auto engine = FindFont(font->font());
  FONTINFO f;
  std::memcpy(&f, font->get(), sizeof f);
  // Preference runs from the engine's advance to the fixed pixel width, then to the average when
  // that width is zero.
  for (size_t i = 0; i < n; ++i) out[i] = engine ? engine->Advance(first + UINT(i)) : f.dfPixWidth ? f.dfPixWidth : f.dfAvgWidth;
  return true;
}

std::string PrinterDevice::Face(DcObj& dc) {
  auto font = FontOf(dc);
  if (!font) return std::string();
  FONTINFO f;
  std::memcpy(&f, font->get(), sizeof f);
  // The face is an offset from the start of the record; one that points into the fixed part or
  // past the realised bytes yields no name.
  if (f.dfFace < sizeof(FONTINFO) || f.dfFace >= font->size) return std::string();
  const char* name = static_cast<const char*>(font->get()) + f.dfFace;
  // The length is bounded by the bytes left as well as LF_FACESIZE, so an unterminated name cannot
  // run past the object: size 200 and offset 190 allow 10 characters.
  return std::string(name, strnlen(name, std::min<size_t>(LF_FACESIZE, font->size - f.dfFace)));
}

// The answer is the driver's return value; the physical colour it also writes is dropped here.
COLORREF PrinterDevice::NearestColor(DcObj& dc, COLORREF color) {
  DWORD phys = 0;
  return fn().colorInfo(pdev(), color, &phys);
}

namespace {

// Lives on the stack of EnumObjects, so its address is good only until the driver's enumeration
// call returns.
struct EnumContext {
  GOBJENUMPROC proc;
  LPARAM data;
  int style;
};

// The driver's logical objects turned into the application's.
int CALLBACK EnumTrampoline(LPVOID logObj, LPARAM data) {
  auto* c = reinterpret_cast<EnumContext*>(data);
  if (c->style == OBJ_PEN) {
    DDILOGPEN p;
    std::memcpy(&p, logObj, sizeof p);
    LOGPEN pen{p.lopnStyle, POINT{p.lopnWidthX, 0}, p.lopnColor};
    // The application's answer goes back to the driver unchanged.
    return c->proc(&pen, c->data);
  }
  DDILOGBRUSH b;
  std::memcpy(&b, logObj, sizeof b);
  LOGBRUSH brush{b.lbStyle, b.lbColor, b.lbHatch};
  return c->proc(&brush, c->data);
}

}  // namespace

bool PrinterDevice::EnumObjects(DcObj& dc, int style, GOBJENUMPROC proc, LPARAM data, int* answer) {
  // False means the question was not put to the driver, and the answer is left unset. Limiting the
  // styles here lets the trampoline treat whatever is not a pen as a brush.
  if (!fn().enumObj || (style != OBJ_PEN && style != OBJ_BRUSH)) return false;
  EnumContext c{proc, data, style};
  *answer = fn().enumObj(pdev(), style, &EnumTrampoline, reinterpret_cast<LPARAM>(&c));
  return true;
}

}  // namespace mfp::gdi::host
