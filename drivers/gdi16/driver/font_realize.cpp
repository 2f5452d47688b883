// Fonts the driver realises: the font engine's FONTINFO with the driver's
// DeviceFontBlock behind it (its font record ready), and the transform GDI
// gets back.
#include <cstring>

#include "device.h"
#include "glyph_sets.h"
#include "gui_link.h"
#include "ui16/trace.h"

namespace imgdrv {
namespace {

constexpr DWORD kValDefaultFontFace = 0x00004000;
constexpr DWORD kValDefaultFontSize = 0x00008000;

// Angles brought into 0..3599.
SHORT Normalize(LONG v) {
  // C++ keeps the sign in %, so negative angles are first raised by whole turns: -900 gives 4499 /
  // 3600 = 1 turn and ends at 2700, and -3600 ends at 0.
  if (v < 0) v += 3600 * ((3599 - v) / 3600);
  return SHORT(v % 3600);
}

// The logical font completed: weight 400 for 0, the settings' default size
// for height 0, the settings' default face for an empty one.
LOGFONT CompleteLogFont(PDEVICE* dev, const LOGFONT& given) {
  LOGFONT lf = given;
  if (lf.lfWeight == 0) lf.lfWeight = FW_NORMAL;
  if (lf.lfHeight == 0 && dev->lpGui) {
    const LONG size = LONG(GuiGetValue(kValDefaultFontSize, dev->lpGui));
    // Turns points into pixels; the negative sign asks for character height, not cell height. 12
    // points at 600 dpi give -7200 / 72 = -100.
    lf.lfHeight = -(size * UsableResolution(dev->sResolution)) / 72;
  }
  if (lf.lfFaceName[0] == '\0' && dev->lpGui) {
    const auto* face = reinterpret_cast<const char*>(GuiGetValue(kValDefaultFontFace, dev->lpGui));
    // A face with no terminator within LF_FACESIZE is ignored and the name stays empty, so the
    // copy below always includes the zero.
    if (face && strnlen(face, LF_FACESIZE) < LF_FACESIZE) {
      std::memcpy(lf.lfFaceName, face, strnlen(face, LF_FACESIZE) + 1);
      lf.lfOutPrecision = 5;
    }
  }
  return lf;
}

}  // namespace

WORD FontType(const FONTINFO* font) {
  WORD type;
  std::memcpy(&type, font, sizeof type);
  return type;
}

void SetFontType(FONTINFO* font, WORD type) { std::memcpy(font, &type, sizeof type); }

// Null unless the driver's flag is set and the offset lies behind the FONTINFO, so
// RealizeDeviceFont has to set both before it calls this.
DeviceFontBlock* FontBlockOf(const FONTINFO* font) {
  if (!font || !(FontType(font) & kFontDriver) || font->dfBitsOffset < sizeof(FONTINFO)) return nullptr;
  return reinterpret_cast<DeviceFontBlock*>(const_cast<BYTE*>(reinterpret_cast<const BYTE*>(font)) +
                                            font->dfBitsOffset);
}

void FontFace(const FONTINFO* font, char (&face)[LF_FACESIZE]) {
  face[0] = '\0';
  // dfFace is an offset from the start of the font. Zero or a value of 0x10000 and above yields an
  // empty face.
  if (!font->dfFace || font->dfFace >= 0x10000) return;
  const char* name = reinterpret_cast<const char*>(font) + font->dfFace;
  const size_t n = strnlen(name, LF_FACESIZE - 1);
  std::memcpy(face, name, n);
  face[n] = '\0';
}

// Called twice for a font: with a null out it answers the bytes needed, then with a buffer of that
// size it fills in the font and the block behind it.
DWORD RealizeDeviceFont(PDEVICE* dev, const LOGFONT* logFont, FONTINFO* out, TEXTXFORM* xform) {
  if (!logFont) return 0;
  const LOGFONT lf = CompleteLogFont(dev, *logFont);
  // The engine takes the resolution from the application's device context.
  const DWORD size = ENGINEREALIZEFONTEXT(dev->hAppDC, &lf, xform, out, 0);
  if (size == 0) return 0;
  if (!out) {
    // Remembered because it fixes where the block starts: for an engine size of 600 the caller
    // provides 600 + sizeof(DeviceFontBlock), and the second call puts the block at 600.
    dev->sFontEngineSize = SHORT(size);
    return size + sizeof(DeviceFontBlock);
  }
  const DWORD engineSize = dev->sFontEngineSize > 0 ? DWORD(dev->sFontEngineSize) : size;
  SetFontType(out, FontType(out) | kFontDriver);
  out->dfBitsOffset = engineSize;
  DeviceFontBlock* block = FontBlockOf(out);
  std::memset(block, 0, sizeof *block);
  block->jobSerial = WORD(dev->sJobSerial);
  metstream::MetFont& f = block->record;
  f.hdr = {metstream::kMetFont, 0, metstream::kFontSize};
  f.id = NextRecordId(dev);
  // Gives the negative character height: 15 pixels of leading in a cell of 100 make -85.
  f.height = LONG(out->dfInternalLeading) - LONG(out->dfPixHeight);
  if (xform) {
    // The engine's values must be taken now, because the same transform is overwritten for GDI
    // further down.
    f.width = xform->ftWidth;
    f.escapement = xform->ftEscapement;
    f.orientation = xform->ftOrientation;
    f.outPrecision = BYTE(xform->ftOutPrecision);
    f.clipPrecision = BYTE(xform->ftClipPrecision);
  }
  f.weight = out->dfWeight;
  f.italic = out->dfItalic, f.underline = out->dfUnderline, f.strikeOut = out->dfStrikeOut;
  f.charSet = out->dfCharSet;
  f.quality = lf.lfQuality;
  f.pitchAndFamily = out->dfPitchAndFamily;
  char face[LF_FACESIZE];
  FontFace(out, face);
  std::memcpy(f.face, face, sizeof face);
  if (xform) {
    // As on Windows 9x, the escapement turns the characters too.
    xform->ftEscapement = Normalize(lf.lfEscapement);
    xform->ftOrientation = xform->ftEscapement;
    xform->ftStrikeOut = CHAR(lf.lfStrikeOut);
    xform->ftUnderline = CHAR(lf.lfUnderline);
    xform->ftWeight = SHORT(out->dfWeight);
    xform->ftHeight = SHORT(out->dfPixHeight);
    xform->ftWidth = SHORT(out->dfAvgWidth);
    xform->ftItalic = CHAR(out->dfItalic);
    xform->ftOverhang = 0;
    xform->ftOutPrecision = 2;
    xform->ftClipPrecision = 1;
  }
  return kRealized;
}

DWORD DeleteDeviceFont(FONTINFO* font) {
  if (!font) return kRealized;
  // The glyph set is released through the font, so this comes before the engine deletes it.
  FreeFontGlyphSet(font);
  ENGINEDELETEFONT(font);
  return kRealized;
}

}  // namespace imgdrv
