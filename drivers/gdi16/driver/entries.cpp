// The module's entry, its ordinal table, and the drawing entries not
// recorded elsewhere (OUTPUT, REALIZEOBJECT and ENUMOBJ have files of their
// own).
//
// These entries hand GDI's memory bitmaps to the DIB engine (and
// DEVICEBITMAPBITS to memory_bitmaps.h), but for the fills, copies and
// pixels the device draws on its colour bitmaps itself (memory_bitmap_draw.h). On the driver's own device text,
// blits, DIBs and pixels are recorded (text.h, blits.h). An argument that is
// neither answers the entry's failure value.
#include "device.h"
#include "pens_brushes.h"
#include "blits.h"
#include "glyph_tables.h"
#include "memory_bitmap_draw.h"
#include "memory_bitmaps.h"
#include "text.h"
#include "ui16/trace.h"
#include "win/ddihost.h"
#include "win/module.h"

using namespace imgdrv;

// GDI finds a printer driver's entries by ordinal, so an entry has to keep its number in this
// table.
MFP_EXPORT_ORDINALS(DDI_EXPORT_ORDINALS);

namespace {

// A bare cast without a test: use it only where CheckPdevice has answered kMemoryBitmap.
LPGDIBITMAP Bitmap(void* p) { return static_cast<LPGDIBITMAP>(p); }

// The DIB engine's part of a brush the driver realised for a memory bitmap.
const DIBBRUSH* EnginePart(const void* brush) { return GetEngineBrush(brush); }

}  // namespace

extern "C" {

BOOL DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

// The library's start routine: nothing is kept.
BOOL LibMain(HINSTANCE, WORD, WORD, LPSTR) { return TRUE; }

INT WEP(INT) { return 1; }

// The destination alone selects the branch; src is cast to a bitmap without a check of its own.
BOOL BITBLT(LPVOID dst, INT dstX, INT dstY, LPVOID src, INT srcX, INT srcY, INT width, INT height, DWORD rop,
            LPVOID brush, LPDRAWMODE drawMode) {
  switch (CheckPdevice(dst)) {
    case kMemoryBitmap: {
      const INT drawn = BltMemoryBitmap(Bitmap(dst), dstX, dstY, static_cast<const GDIBITMAP*>(src), srcX, srcY, width,
                                        height, rop, static_cast<const RealizedBrush*>(brush), drawMode);
      // A negative answer means the driver's own drawing did not take the case, and the engine
      // gets it. Zero counts as an answer and is returned without trying the engine.
      if (drawn >= 0) return drawn;
      // The engine knows nothing of RealizedBrush, so it gets only the engine's part, while
      // BltMemoryBitmap and RecordBitBlt take the whole realised brush.
      return DMBITBLT(Bitmap(dst), dstX, dstY, static_cast<const GDIBITMAP*>(src), srcX, srcY, width, height, rop,
                      EnginePart(brush), drawMode);
    }
    case kOwnDevice:
      return RecordBitBlt(static_cast<PDEVICE*>(dst), dstX, dstY, static_cast<const GDIBITMAP*>(src), srcX, srcY, width,
                          height, rop, static_cast<RealizedBrush*>(brush), drawMode);
    default: return FALSE;
  }
}

// For an argument that is neither kind only the top byte survives: 0x02123456 answers 0x02000000,
// and physColor is not written.
DWORD COLORINFO(LPVOID dev, DWORD color, LPDWORD physColor) {
  switch (CheckPdevice(dev)) {
    case kMemoryBitmap: return DMCOLORINFO(Bitmap(dev), color, physColor);
    case kOwnDevice: return DeviceColorInfo(static_cast<PDEVICE*>(dev), color, physColor);
    default: return color & 0xFF000000;
  }
}

// The fonts offered are the font engine's (the driver realises them).
INT ENUMDFONTS(LPVOID dev, LPCSTR face, FONTENUMPROC callback, LPARAM data) {
  // Memory bitmaps are refused too, unlike in the drawing entries: only the driver's own device
  // lists fonts.
  if (CheckPdevice(dev) != kOwnDevice) return 0;
  return ENGINEENUMERATEFONT(face, callback, data);
}

DWORD PIXEL(LPVOID dev, INT x, INT y, DWORD physColor, LPDRAWMODE drawMode) {
  switch (CheckPdevice(dev)) {
    case kMemoryBitmap: {
      bool handled;
      // A flag reports whether the pixel was taken, where BITBLT uses the sign. It has no initial
      // value, so PixelMemoryBitmap must set it on every path.
      const DWORD answer = PixelMemoryBitmap(Bitmap(dev), x, y, physColor, drawMode, &handled);
      return handled ? answer : DMPIXEL(Bitmap(dev), x, y, physColor, drawMode);
    }
    case kOwnDevice: return RecordPixel(static_cast<PDEVICE*>(dev), x, y, physColor, drawMode);
    default: return DDI_PIXEL_FAILED;
  }
}

// The common end of the text entries: DDIEXTTEXTOUT and STRBLT call it directly and DDISTRBLT
// through STRBLT, so a change here reaches all four.
DWORD EXTTEXTOUT(LPVOID dev, INT x, INT y, const RECTS* clip, const void* string, INT count, const FONTINFO* font,
                 LPDRAWMODE drawMode, const TEXTXFORM* xform, const SHORT* widths, const RECTS* opaque,
                 UINT options) {
  switch (CheckPdevice(dev)) {
    case kMemoryBitmap:
      return DMEXTTEXTOUT(Bitmap(dev), x, y, clip, string, count, font, drawMode, xform, widths, opaque, options);
    case kOwnDevice:
      // This test must come before RecordTextRun: for a glyph table run, font points to a
      // GlyphTableFont, which must not be read as a FONTINFO.
      if (IsGlyphTableRun(font, options))
        return RecordGlyphTableRun(static_cast<PDEVICE*>(dev), x, y, clip, string, count,
                                   reinterpret_cast<const GlyphTableFont*>(font), drawMode, xform, widths, opaque,
                                   options);
      return RecordTextRun(static_cast<PDEVICE*>(dev), x, y, clip, string, count, font, drawMode, xform, widths,
                           opaque, options);
    default: return DDI_TEXT_FAILED;
  }
}

DWORD DDIEXTTEXTOUT(LPVOID dev, INT x, INT y, const RECTS* clip, const void* string, INT count, const FONTINFO* font,
                    LPDRAWMODE drawMode, const TEXTXFORM* xform, const SHORT* widths, const RECTS* opaque,
                    UINT options) {
  return EXTTEXTOUT(dev, x, y, clip, string, count, font, drawMode, xform, widths, opaque, options);
}

DWORD STRBLT(LPVOID dev, INT x, INT y, const RECTS* clip, LPCSTR string, INT count, const FONTINFO* font,
             LPDRAWMODE drawMode, const TEXTXFORM* xform) {
  // With no width array, no opaque rectangle and options 0, this is the plain form of EXTTEXTOUT.
  return EXTTEXTOUT(dev, x, y, clip, string, count, font, drawMode, xform, nullptr, nullptr, 0);
}

DWORD DDISTRBLT(LPVOID dev, INT x, INT y, const RECTS* clip, LPCSTR string, INT count, const FONTINFO* font,
                LPDRAWMODE drawMode, const TEXTXFORM* xform) {
  return STRBLT(dev, x, y, clip, string, count, font, drawMode, xform);
}

// The range includes last, so widths needs last - first + 1 elements: codes 65 to 67 fill
// widths[0] to widths[2]. Both memory bitmaps and the driver's device are accepted, because the
// widths come from the font.
INT GETCHARWIDTH(LPVOID dev, SHORT* widths, WORD first, WORD last, const FONTINFO* font, LPDRAWMODE, const TEXTXFORM*) {
  if (CheckPdevice(dev) == kInvalidDevice || !widths || !font || last < first) return 0;
  // Engine fonts are answered in one call for the whole range; the loop below serves only the
  // other font types.
  if (FontType(font) & kFontEngine) return ENGINEGETCHARWIDTHEX(font, first, last, widths);
  // GDI's raster and glyph-record fonts: every code computed, however many.
  for (DWORD code = first; code <= last; ++code) {
    // The counter is a DWORD because last may be 0xFFFF: a WORD would wrap to 0 after it and the
    // loop would never end. Each code fits a WORD again here.
    const WORD c = WORD(code);
    GetCharWidths(font, &c, &widths[code - first], 1);
  }
  return 1;
}

INT DDIGETCHARWIDTH(LPVOID dev, SHORT* widths, WORD first, WORD last, const FONTINFO* font, LPDRAWMODE drawMode,
                    const TEXTXFORM* xform) {
  return GETCHARWIDTH(dev, widths, first, last, font, drawMode, xform);
}

// Only a memory bitmap has pixels to scan. The driver's own device gets the same -1 as an invalid
// argument.
INT SCANLR(LPVOID dev, INT x, INT y, DWORD physColor, INT style) {
  if (CheckPdevice(dev) == kMemoryBitmap) return DMSCANLR(Bitmap(dev), x, y, physColor, style);
  return -1;
}

// As in BITBLT the destination decides, but memory bitmaps go straight to the engine without a
// first try by the driver.
INT STRETCHBLT(LPVOID dst, INT x, INT y, INT width, INT height, LPVOID src, INT srcX, INT srcY, INT srcW, INT srcH,
               DWORD rop, LPVOID brush, LPDRAWMODE drawMode, const void* clip) {
  switch (CheckPdevice(dst)) {
    case kMemoryBitmap:
      return DMSTRETCHBLT(Bitmap(dst), x, y, width, height, static_cast<const GDIBITMAP*>(src), srcX, srcY, srcW, srcH,
                          rop, EnginePart(brush), drawMode, clip);
    case kOwnDevice:
      return RecordStretchBlt(static_cast<PDEVICE*>(dst), x, y, width, height, static_cast<const GDIBITMAP*>(src),
                              srcX, srcY, srcW, srcH, rop, static_cast<RealizedBrush*>(brush), drawMode, clip);
    default: return 0;
  }
}

// A non-zero get asks for bits to be read back. The engine can do so from a memory bitmap; the
// recording device cannot.
INT STRETCHDIBITS(LPVOID dst, INT get, INT x, INT y, INT width, INT height, INT srcX, INT srcY, INT srcW, INT srcH,
                  LPVOID bits, LPBITMAPINFO info, LPVOID conversion, DWORD rop, LPVOID brush, LPDRAWMODE drawMode,
                  const void* clip) {
  switch (CheckPdevice(dst)) {
    case kMemoryBitmap:
      return DMSTRETCHDIBITS(Bitmap(dst), get, x, y, width, height, srcX, srcY, srcW, srcH, bits, info, conversion, rop,
                             EnginePart(brush), drawMode, clip);
    case kOwnDevice:
      if (get) return -1;  // GDI reads the page it keeps
      return RecordStretchDibits(static_cast<PDEVICE*>(dst), x, y, width, height, srcX, srcY, srcW, srcH, bits, info,
                                 rop, static_cast<RealizedBrush*>(brush), drawMode, clip);
    default: return 0;
  }
}

INT SETDIBITSTODEVICE(LPVOID dev, INT x, INT y, UINT firstScan, UINT scans, const RECTS* clip, LPDRAWMODE drawMode,
                      LPVOID bits, LPBITMAPINFO info, LPVOID conversion) {
  switch (CheckPdevice(dev)) {
    case kMemoryBitmap: {
      // Drawn, one to one, by the DIB engine.
      if (!info || scans == 0 || scans > 0x7FFF) return 0;
      // info is known to be non-null here, and the limit of 0x7FFF on scans keeps INT(scans)
      // positive in the call below. The header's width serves as both source and destination
      // width, so nothing is scaled.
      const INT width = info->bmiHeader.biWidth;
      const INT drawn = DMSTRETCHDIBITS(Bitmap(dev), 0, x, y, width, INT(scans), 0, INT(firstScan), width, INT(scans),
                                        bits, info, conversion, SRCCOPY, nullptr, drawMode, clip);
      // Success is reported as the number of scans asked for, not as the engine's own count: 16
      // scans give 16 whenever the engine's answer is above zero.
      return drawn > 0 ? INT(scans) : 0;
    }
    case kOwnDevice:
      return RecordSetDibits(static_cast<PDEVICE*>(dev), x, y, firstScan, scans, clip, drawMode, bits, info);
    default: return 0;
  }
}

INT DEVICEBITMAPBITS(LPVOID bitmap, BOOL get, UINT firstScan, UINT scans, LPVOID bits, LPBITMAPINFO info,
                     LPDRAWMODE drawMode, LPVOID) {
  // Only memory bitmaps pass, so the driver's own device answers 0 like an invalid argument. The
  // last parameter is unnamed because it is not used.
  if (CheckPdevice(bitmap) != kMemoryBitmap) return 0;
  return DeviceBitmapBits(static_cast<GDIBITMAP*>(bitmap), get, firstScan, scans, bits, info, drawMode);
}

// The entries GDI never calls on this driver.
DWORD DEVICEBITMAP(LPVOID) { return 0; }
DWORD FASTBORDER(LPVOID) { return 0; }
DWORD SETATTRIBUTE(LPVOID) { return 0; }
DWORD CREATEDIBITMAP(LPVOID) { return 0; }

}  // extern "C"
