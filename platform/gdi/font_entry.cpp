// The font engine's DDI entries.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "win/fontengine.h"

using namespace mfp::gdi;

namespace {

// Null until SetDeviceFontEnumerator stores a hook; EnumFontFamilies then tries it before the
// engine's own list. Atomic, so it can be replaced while another thread enumerates.
std::atomic<DeviceFontEnumerator> deviceFonts{nullptr};

// Answers the full size of the glyph's bits even when the buffer is null or too small, so a caller
// can ask first and allocate after. A blank glyph such as a space has size 0 but still reports its
// advance.
DWORD GlyphBitmap(const FONTINFO* info, uint32_t code, WORD format, LPVOID buffer, DWORD capacity,
                  LPGLYPHBMPMETRICS metrics) {
  if (format != GLYPHBMP_MONO && format != GLYPHBMP_METRICS) return GLYPHBMP_ERROR;
  auto font = FindFont(info);
  GlyphImage g;
  // The negative angle selects the font's context angle, which ENGINESETFONTCONTEXT changes.
  if (!font || !font->Glyph(code, -1, &g)) return GLYPHBMP_ERROR;
  DWORD size = DWORD(g.bits.size());
  if (metrics) {
    GLYPHBMPMETRICS m{};
    m.gbWidth = g.width;
    m.gbHeight = g.height;
    // Origins are whole pixels and become 16.16 fixed point here; the shift is done unsigned
    // because they may be negative: -3 gives 0xFFFD0000. The advances already come in 16.16.
    m.gbOriginX = LONG(uint32_t(g.originX) << 16);
    m.gbOriginY = LONG(uint32_t(g.originY) << 16);
    m.gbAdvanceX = g.advanceX;
    m.gbAdvanceY = g.advanceY;
    std::memcpy(metrics, &m, sizeof m);
  }
  if (format == GLYPHBMP_MONO && buffer) std::memcpy(buffer, g.bits.data(), std::min(size, capacity));
  return size;
}

template <class Code>
BOOL CharWidths(const FONTINFO* info, Code first, Code last, SHORT* widths) {
  auto font = FindFont(info);
  if (!font || !widths || last < first) return FALSE;
  // The counter is wider than Code: a BYTE counter would wrap from 255 to 0 and never pass a last
  // code of 255. The caller's array needs last - first + 1 entries.
  for (uint32_t c = first; c <= uint32_t(last); ++c)
    widths[c - first] = SHORT(std::min(font->Advance(c), 0x7FFF));
  return TRUE;
}

}  // namespace

void mfp::gdi::SetDeviceFontEnumerator(DeviceFontEnumerator enumerator) { deviceFonts.store(enumerator); }

extern "C" {

// A null font asks only for the record's size and realises nothing. Otherwise the font is
// registered, and the id written into the record is how later calls find it, until
// ENGINEDELETEFONT releases it.
DWORD ENGINEREALIZEFONTEXT(HDC hdc, const LOGFONT* logFont, LPTEXTXFORM xform, LPFONTINFO font, DWORD flags) {
  if (!logFont) return 0;
  if (!font) return sizeof(ENGINEFONTINFO);
  auto realised = RealizeFont(*logFont, DcResolution(hdc));
  if (!realised) return 0;
  uint32_t id = RegisterFont(realised);
  ENGINEFONTINFO info;
  FillFontInfo(*realised, id, &info);
  std::memcpy(font, &info, sizeof info);
  if (xform) FillTextXform(*realised, xform);
  return sizeof(ENGINEFONTINFO);
}

BOOL ENGINEDELETEFONT(LPFONTINFO font) { return ReleaseFont(font) ? TRUE : FALSE; }

int ENGINEENUMERATEFONT(LPCSTR face, FONTENUMPROC proc, LPARAM data) { return EnumerateFonts(face, proc, data); }

BOOL ENGINEGETCHARWIDTH(const FONTINFO* font, BYTE first, BYTE last, SHORT* widths) {
  return CharWidths(font, first, last, widths);
}

BOOL ENGINEGETCHARWIDTHEX(const FONTINFO* font, WORD first, WORD last, SHORT* widths) {
  return CharWidths(font, first, last, widths);
}

BOOL ENGINESETFONTCONTEXT(const FONTINFO* font, INT angle) {
  auto f = FindFont(font);
  if (!f) return FALSE;
  f->SetContextAngle(angle);
  return TRUE;
}

DWORD ENGINEGETGLYPHBMP(HDC hdc, const FONTINFO* font, WORD code, WORD format, LPVOID buffer, DWORD capacity,
                        LPGLYPHBMPMETRICS metrics) {
  // Only the low byte counts here, so 0x0141 draws code 0x41; the W entry passes the whole word.
  return GlyphBitmap(font, code & 0xFF, format, buffer, capacity, metrics);
}

DWORD ENGINEGETGLYPHBMPW(HDC hdc, const FONTINFO* font, WORD code, WORD format, LPVOID buffer, DWORD capacity,
                         LPGLYPHBMPMETRICS metrics) {
  return GlyphBitmap(font, code, format, buffer, capacity, metrics);
}

int EnumFontFamilies(HDC hdc, LPCSTR family, FONTENUMPROC proc, LPARAM data) {
  int answer = 0;
  auto device = deviceFonts.load();
  // The hook's answer counts only when it returns true; otherwise the engine's fonts are listed.
  if (device && hdc && device(hdc, family, proc, data, &answer)) return answer;
  return EnumerateFonts(family, proc, data);
}

int EnumFontFamiliesA(HDC hdc, LPCSTR family, FONTENUMPROC proc, LPARAM data) {
  return EnumFontFamilies(hdc, family, proc, data);
}

}  // extern "C"
