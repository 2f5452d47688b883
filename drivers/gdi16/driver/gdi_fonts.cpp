// Raster and glyph-record fonts of GDI: widths, glyphs and their glyph sets.
#include <cstring>
#include <new>
#include <vector>

#include "clip_records.h"
#include "gdi_fonts.h"
#include "glyph_sets.h"
#include "record_stream.h"
#include "text.h"

namespace imgdrv {
namespace {

using namespace metstream;

constexpr DWORD kFontKeyBytes = 82;

const BYTE* Bytes(const FONTINFO* font) { return reinterpret_cast<const BYTE*>(font); }
GlyphSetCache* CacheOfFonts(const PDEVICE* dev) { return static_cast<GlyphSetCache*>(dev->lpFontCache); }

WORD Word(const BYTE* at) {
  WORD v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

}  // namespace

bool IsRasterFont(const FONTINFO* font) { return !(FontType(font) & kFontEngine) && font->dfBitsOffset != 0; }
bool IsGlyphRecordFont(const FONTINFO* font) { return !(FontType(font) & kFontEngine) && font->dfBitsOffset == 0; }

WORD FontTableIndex(const FONTINFO* font, WORD code) {
  if (IsGlyphRecordFont(font)) {
    if (code <= 0xFF) return code;
    const WORD fallback = WORD(font->dfFirstChar + font->dfDefaultChar);
    return fallback <= 0xFF ? fallback : 0;
  }
  const WORD count = WORD(font->dfLastChar >= font->dfFirstChar ? font->dfLastChar - font->dfFirstChar + 1 : 1);
  const WORD index = (FontType(font) & kFontWideCodes) ? code : WORD(code - font->dfFirstChar);
  if (code >= font->dfFirstChar && index < count) return index;
  return font->dfDefaultChar < count ? font->dfDefaultChar : 0;
}

SHORT GdiFontWidth(const FONTINFO* font, WORD code) {
  if (IsRasterFont(font) && font->dfPixWidth) return SHORT(font->dfPixWidth);
  const WORD index = FontTableIndex(font, code);
  if (IsRasterFont(font)) return SHORT(Word(Bytes(font) + FONTINFO_CHARTABLE + 6 * size_t(index)));
  return SHORT(Word(Bytes(font) + FONTINFO_GLYPHWIDTHS + 2 * size_t(index)));
}

const BYTE* GlyphRecordOf(const FONTINFO* font, WORD code) {
  const WORD offset = Word(Bytes(font) + FONTINFO_GLYPHOFFSETS + 2 * size_t(FontTableIndex(font, code)));
  return offset ? Bytes(font) + offset : nullptr;
}

BOOL AllocGlyphSetCache(PDEVICE* dev) {
  dev->ulRecordId = 1;
  auto* cache = new (std::nothrow) GlyphSetCache{};
  dev->lpFontCache = cache;
  return cache != nullptr;
}

void FlushGlyphSetCache(PDEVICE* dev) {
  GlyphSetCache* cache = CacheOfFonts(dev);
  if (!cache) return;
  for (GlyphSetSlot*& slot : cache->slots) {
    delete slot;
    slot = nullptr;
  }
}

void FreeGlyphSetCache(PDEVICE* dev) {
  FlushGlyphSetCache(dev);
  delete CacheOfFonts(dev);
  dev->lpFontCache = nullptr;
}

BOOL WriteGlyphRecord(PDEVICE* dev, WORD code, DWORD setId, LONG width, LONG height, LONG originX, LONG originY,
                      const std::vector<BYTE>& bits) {
  MetGlyph head{};
  head.hdr = {kMetGlyph, 0, DWORD(kGlyphFixed + bits.size())};
  head.code = code;
  head.glyphSet = setId;
  head.width = width, head.height = height;
  head.originX = originX, head.originY = originY;
  return WriteRecordData(dev, &head, sizeof head) &&
         (bits.empty() || WriteRecordData(dev, bits.data(), DWORD(bits.size())));
}

BOOL RecordGdiGlyphSet(PDEVICE* dev, const FONTINFO* font, DWORD* id, BYTE** sent) {
  return RecordCachedGlyphSet(dev, font, Crc32Huge(font, kFontKeyBytes, 0xFFFFFFFFu), IsRasterFont(font) ? 4 : 16, id,
                              sent);
}

BOOL RecordCachedGlyphSet(PDEVICE* dev, const void* font, DWORD key, DWORD kind, DWORD* id, BYTE** sent) {
  *sent = nullptr;
  GlyphSetCache* cache = CacheOfFonts(dev);
  if (cache) {
    for (const GlyphSetSlot* slot : cache->slots) {
      if (slot && slot->font == font && slot->key == key) {
        *id = slot->header.id;
        *sent = const_cast<BYTE*>(slot->sent);
        return TRUE;
      }
    }
  }
  MetGlyphSet header{};
  header.hdr = {kMetGlyphSet, 0, kGlyphSetSize};
  header.id = NextRecordId(dev);
  header.kind = kind;
  *id = header.id;
  if (cache) {
    GlyphSetSlot*& slot = cache->slots[cache->index];
    if (!slot) slot = new (std::nothrow) GlyphSetSlot;
    if (slot) {
      slot->font = font;
      slot->key = key;
      slot->header = header;
      std::memset(slot->sent, 0, sizeof slot->sent);
      *sent = slot->sent;
      cache->index = WORD((cache->index + 1) % 8);
    }
  }
  return WriteRecordData(dev, &header, sizeof header);
}

BOOL SendRasterGlyphs(PDEVICE* dev, const FONTINFO* font, DWORD setId, BYTE* pageSent, int n, const WORD* codes) {
  std::vector<BYTE> runSent(pageSent ? 0 : 8192, 0);
  BYTE* sent = pageSent ? pageSent : runSent.data();
  for (int i = 0; i < n; ++i) {
    const WORD code = codes[i], index = FontTableIndex(font, code);
    if ((sent[code / 8] >> (code % 8)) & 1) continue;
    LONG width, height;
    const BYTE* record = nullptr;
    const BYTE* columns = nullptr;
    if (IsRasterFont(font)) {
      const BYTE* entry = Bytes(font) + FONTINFO_CHARTABLE + 6 * size_t(index);
      DWORD offset;
      std::memcpy(&offset, entry + 2, sizeof offset);
      height = LONG(font->dfPixHeight);
      width = font->dfPixWidth ? LONG(font->dfPixWidth) : LONG(Word(entry));
      columns = Bytes(font) + offset;
    } else {
      record = GlyphRecordOf(font, codes[i]);
      width = record ? record[2] : 0;
      height = record ? record[3] : 0;
      if (font->dfPixWidth) width = font->dfPixWidth;
    }
    std::vector<BYTE> bits;
    if (width == 0 || height == 0) {
      width = height = 1;  // a blank glyph
      bits.assign(4, 0);
    } else {
      const size_t stride = (size_t(width) + 31) / 32 * 4, rowBytes = (size_t(width) + 7) / 8;
      bits.assign(stride * size_t(height), 0);
      for (LONG y = 0; y < height; ++y)
        for (size_t c = 0; c < rowBytes; ++c)
          bits[stride * size_t(y) + c] =
              columns ? columns[c * size_t(height) + size_t(y)] : record[4 + rowBytes * size_t(y) + c];
      // Bits right of the glyph's width are not the glyph's.
      if (width % 8)
        for (LONG y = 0; y < height; ++y) bits[stride * size_t(y) + rowBytes - 1] &= BYTE(0xFF << (8 - width % 8));
    }
    if (!WriteGlyphRecord(dev, codes[i], setId, width, height, 0, 0, bits)) return FALSE;
    sent[code / 8] |= BYTE(1u << (code % 8));
  }
  return TRUE;
}

}  // namespace imgdrv
