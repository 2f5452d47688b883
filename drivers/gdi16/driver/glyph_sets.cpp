// The mode of a realised font, its records in each page, and the glyph
// bitmaps of driver fonts in glyph mode, each sent once per page.
#include <cstring>
#include <new>
#include <vector>

#include "font_list.h"
#include "glyph_sets.h"
#include "record_stream.h"
#include "ui16/trace.h"

namespace imgdrv {
namespace {

using namespace metstream;

bool Sent(const GlyphSet* set, WORD code) { return (set->sent[code / 8] >> (code % 8)) & 1; }
void MarkSent(GlyphSet* set, WORD code) { set->sent[code / 8] |= BYTE(1u << (code % 8)); }

// One glyph of the engine as a MetGlyph record. A glyph whose bitmap cannot
// be had (no memory for its size, or the engine fails) fails the run: a
// record whose size does not match its header is never written.
BOOL SendEngineGlyph(PDEVICE* dev, const FONTINFO* font, const GlyphSet* set, WORD code) {
  const bool wide = (FontType(font) & kFontWideCodes) != 0;
  auto glyph = wide ? ENGINEGETGLYPHBMPW : ENGINEGETGLYPHBMP;
  GLYPHBMPMETRICS m{};
  if (glyph(dev->hAppDC, font, code, GLYPHBMP_METRICS, nullptr, 0, &m) == GLYPHBMP_ERROR || m.gbWidth < 0 ||
      m.gbHeight < 0)
    return FALSE;
  const uint64_t size = uint64_t((uint32_t(m.gbWidth) + 31) / 32) * 4 * uint32_t(m.gbHeight);
  if (size > 0xFFFFFFFFull - kGlyphFixed) return FALSE;
  std::vector<BYTE> bits;
  try {
    bits.resize(size_t(size));
  } catch (const std::bad_alloc&) {
    Tracef(1, "ERROR: no memory for a glyph of %lu bytes\n", DWORD(size));
    return FALSE;
  }
  if (size && glyph(dev->hAppDC, font, code, GLYPHBMP_MONO, bits.data(), DWORD(size), &m) == GLYPHBMP_ERROR)
    return FALSE;
  MetGlyph head{};
  head.hdr = {kMetGlyph, 0, DWORD(kGlyphFixed + size)};
  head.code = code;
  head.glyphSet = set->header.id;
  head.width = m.gbWidth, head.height = m.gbHeight;
  head.originX = m.gbOriginX >> 16, head.originY = m.gbOriginY >> 16;
  return WriteRecordData(dev, &head, sizeof head) && (size == 0 || WriteRecordData(dev, bits.data(), DWORD(size)));
}

}  // namespace

DWORD NextRecordId(PDEVICE* dev) {
  if (dev->ulRecordId == 0) dev->ulRecordId = 1;
  return dev->ulRecordId++;
}

BOOL ChooseFontMode(PDEVICE* dev, FONTINFO* font, FontMode* mode) {
  const WORD type = FontType(font);
  if (type & kFontGlyphMode) return *mode = kGlyphBitmaps, TRUE;
  if (type & kFontFaceMode) return *mode = kFaceName, TRUE;
  DeviceFontBlock* block = FontBlockOf(font);
  if (!block) return *mode = kGlyphBitmaps, TRUE;
  char face[LF_FACESIZE];
  FontFace(font, face);
  if (IsFontInList(dev, face) && block->record.escapement == 0 && !font->dfItalic) {
    SetFontType(font, type | kFontFaceMode);
    return *mode = kFaceName, TRUE;
  }
  auto* set = new (std::nothrow) GlyphSet{};
  if (!set) return FALSE;
  set->header.hdr = {kMetGlyphSet, 0, kGlyphSetSize};
  set->header.id = NextRecordId(dev);
  set->header.kind = 0;
  block->glyphSet = set;
  SetFontType(font, type | kFontGlyphMode);
  return *mode = kGlyphBitmaps, TRUE;
}

BOOL RecordRunFont(PDEVICE* dev, FONTINFO* font, DWORD* ref, FontMode* mode) {
  *ref = 0;
  DeviceFontBlock* block = FontBlockOf(font);
  if (!block || !ChooseFontMode(dev, font, mode)) return FALSE;
  const bool newJob = block->jobSerial != WORD(dev->sJobSerial);
  if (newJob) {
    block->jobSerial = WORD(dev->sJobSerial);
    block->page = 0;
  }
  if (*mode == kFaceName) {
    if (newJob) block->record.id = NextRecordId(dev);
    *ref = block->record.id;
    if (block->page != dev->ulPageSerial) {
      if (!WriteRecordData(dev, &block->record, sizeof block->record)) return FALSE;
      block->page = dev->ulPageSerial;
    }
    return TRUE;
  }
  GlyphSet* set = block->glyphSet;
  if (!set) return FALSE;
  if (newJob) set->header.id = NextRecordId(dev);
  *ref = set->header.id;
  if (block->page != dev->ulPageSerial) {
    if (!WriteRecordData(dev, &set->header, sizeof set->header)) return FALSE;
    block->page = dev->ulPageSerial;
    std::memset(set->sent, 0, sizeof set->sent);
  }
  return TRUE;
}

BOOL SendEngineGlyphs(PDEVICE* dev, FONTINFO* font, int angle, int n, const WORD* codes) {
  DeviceFontBlock* block = FontBlockOf(font);
  if (!block || !block->glyphSet) return FALSE;
  GlyphSet* set = block->glyphSet;
  if (FontType(font) & kFontEngine) ENGINESETFONTCONTEXT(font, angle);
  for (int i = 0; i < n; ++i) {
    if (Sent(set, codes[i])) continue;
    if (!SendEngineGlyph(dev, font, set, codes[i])) return FALSE;
    MarkSent(set, codes[i]);
  }
  return TRUE;
}

void FreeFontGlyphSet(FONTINFO* font) {
  DeviceFontBlock* block = FontBlockOf(font);
  if (!block) return;
  if (FontType(font) & kFontGlyphMode) delete block->glyphSet;
  block->glyphSet = nullptr;
}

}  // namespace imgdrv
