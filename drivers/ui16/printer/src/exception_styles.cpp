// Bounded decoding and encoding of a printer-build record's exception data.
#include "ui16/exception_styles.h"

#include <cstring>

#include "ui16/xpi_format.h"

namespace {

constexpr size_t kHeader = 4;     // usSize, bType, bUsage
constexpr size_t kOverlayName = 5;  // the overlay name's place in a type-5 style
// The watermark's fixed fields fill bytes 4 to 24, so its name starts right behind them.
constexpr size_t kWatermarkName = 25;

// Types 2 and 3 satisfy both this test and HasPaper, as their paper fields follow the media
// fields; ExceptionStyleSize must therefore ask HasPaper first.
bool HasMedia(BYTE type) { return type >= 1 && type <= 3; }
bool HasPaper(BYTE type) { return type == 2 || type == 3; }
// For the image language a style of the overlay type is treated as a bare header, without a name.
bool IsOverlay(BYTE type, int pdl) { return type == EXCEPTION_STYLE_OVERLAY && pdl != PDL_IMAGE; }

// Values are little-endian and put together bytewise, since styles of odd length leave later ones
// unaligned: bytes 34 12 (hex) give 0x1234.
WORD Get16(const BYTE* p) { return WORD(p[0] | p[1] << 8); }
DWORD Get32(const BYTE* p) { return DWORD(Get16(p)) | DWORD(Get16(p + 2)) << 16; }
void Put16(BYTE* p, WORD v) { p[0] = BYTE(v), p[1] = BYTE(v >> 8); }
void Put32(BYTE* p, DWORD v) { Put16(p, WORD(v)), Put16(p + 2, WORD(v >> 16)); }

// A name terminated inside [at, end) of the style.
bool Name(const BYTE* style, size_t at, size_t size, std::string* out) {
  // Without this test the unsigned size - at would wrap and the search would run far past the
  // style.
  if (at >= size) return false;
  const void* nul = std::memchr(style + at, 0, size - at);
  if (nul == nullptr) return false;
  out->assign(reinterpret_cast<const char*>(style + at), static_cast<const BYTE*>(nul) - (style + at));
  return true;
}

}  // namespace

// The size covers header, fixed fields and terminator: a watermark file named with 2 characters
// takes 25 + 2 + 1 = 28 bytes. An overlay name starts at 5, so 18 plus its length leaves 13 zero
// bytes behind it.
size_t ExceptionStyleSize(const PrinterExceptionStyle& s, int pdl) {
  if (HasPaper(s.bType)) return 14;
  if (HasMedia(s.bType)) return 8;
  if (IsOverlay(s.bType, pdl)) return 18 + s.name.size();
  if (s.bType == EXCEPTION_STYLE_WATERMARK_FILE) return 26 + s.name.size();
  return kHeader;
}

// The area holds a style count, a block count, the styles and then the blocks. On false, out keeps
// what was decoded before the bad entry, so a caller must test the result before using it.
bool DecodePrinterExceptions(const BYTE area[QL_EXCEPTIONDATA_SIZE], int pdl, PrinterExceptions* out) {
  out->styles.clear();
  out->blocks.clear();
  const int styles = area[0], blocks = area[1];
  size_t at = 2;
  for (int i = 0; i < styles; ++i) {
    if (at + kHeader > QL_EXCEPTIONDATA_SIZE) return false;
    const BYTE* p = area + at;
    const size_t size = Get16(p);
    // The least size of 4 keeps the loop moving forward, and the upper bound keeps all reads of
    // this style inside the area.
    if (size < kHeader || at + size > QL_EXCEPTIONDATA_SIZE) return false;
    PrinterExceptionStyle s;
    s.bType = p[2];
    s.bUsage = p[3];
    // A style shorter than its type calls for is accepted; the fields it lacks keep their
    // defaults.
    if (HasMedia(s.bType) && size >= 8) {
      s.sBin = SHORT(Get16(p + 4));
      s.sMediaTypeIndex = SHORT(Get16(p + 6));
    }
    if (HasPaper(s.bType) && size >= 14) {
      s.sPaperSize = SHORT(Get16(p + 8));
      s.sPaperLength = SHORT(Get16(p + 10));
      s.sPaperWidth = SHORT(Get16(p + 12));
    }
    if (IsOverlay(s.bType, pdl)) {
      if (size <= kOverlayName || !Name(p, kOverlayName, size, &s.name)) return false;
      s.bUnder = p[4];
    }
    if (s.bType == EXCEPTION_STYLE_WATERMARK_FILE) {
      // A name found from byte 25 on proves that the style is longer than 25 bytes, so the fixed
      // fields read below lie inside it.
      if (!Name(p, kWatermarkName, size, &s.name)) return false;
      s.bOver = p[4];
      s.bPlacement = p[5];
      s.lPositionX = LONG(Get32(p + 6));
      s.lPositionY = LONG(Get32(p + 10));
      s.lWidth = LONG(Get32(p + 14));
      s.lLength = LONG(Get32(p + 18));
      s.sResolution = SHORT(Get16(p + 22));
      s.bAlpha = p[24];
    }
    out->styles.push_back(s);
    // The step is the stored size, so extra bytes at a style's end are skipped.
    at += size;
  }
  for (int j = 0; j < blocks; ++j) {
    if (at + 2 > QL_EXCEPTIONDATA_SIZE) return false;
    PrinterExceptionBlock b;
    // The index is not compared with the style count here; CopyExceptionPages drops blocks whose
    // style it does not hold.
    b.bStyleIndex = area[at];
    const size_t pages = area[at + 1];
    // A block takes two bytes plus two per page, so three pages need 8 bytes.
    if (at + 2 + 2 * pages > QL_EXCEPTIONDATA_SIZE) return false;
    for (size_t k = 0; k < pages; ++k) b.pages.push_back(Get16(area + at + 2 + 2 * k));
    out->blocks.push_back(b);
    at += 2 + 2 * pages;
  }
  return true;
}

// The data is built in a work buffer and copied at the end, so a failure leaves the area all zero,
// which decodes as no styles and no blocks.
bool EncodePrinterExceptions(const PrinterExceptions& set, int pdl, BYTE area[QL_EXCEPTIONDATA_SIZE]) {
  std::memset(area, 0, QL_EXCEPTIONDATA_SIZE);
  BYTE work[QL_EXCEPTIONDATA_SIZE] = {};
  // Both counts are stored in one byte each.
  if (set.styles.size() > 255 || set.blocks.size() > 255) return false;
  work[0] = BYTE(set.styles.size());
  work[1] = BYTE(set.blocks.size());
  size_t at = 2;
  for (const PrinterExceptionStyle& s : set.styles) {
    if (s.name.size() > EXCEPTION_STYLE_NAME_MAX) return false;
    // The size comes from the same rules for type and page language as the fields written below;
    // the zeroed work buffer supplies the terminator after each name.
    const size_t size = ExceptionStyleSize(s, pdl);
    if (at + size > QL_EXCEPTIONDATA_SIZE) return false;
    BYTE* p = work + at;
    Put16(p, WORD(size));
    p[2] = s.bType;
    p[3] = s.bUsage;
    if (HasMedia(s.bType)) {
      Put16(p + 4, WORD(s.sBin));
      Put16(p + 6, WORD(s.sMediaTypeIndex));
    }
    if (HasPaper(s.bType)) {
      Put16(p + 8, WORD(s.sPaperSize));
      Put16(p + 10, WORD(s.sPaperLength));
      Put16(p + 12, WORD(s.sPaperWidth));
    }
    if (IsOverlay(s.bType, pdl)) {
      p[4] = s.bUnder;
      std::memcpy(p + kOverlayName, s.name.data(), s.name.size());
    }
    if (s.bType == EXCEPTION_STYLE_WATERMARK_FILE) {
      p[4] = s.bOver;
      p[5] = s.bPlacement;
      Put32(p + 6, DWORD(s.lPositionX));
      Put32(p + 10, DWORD(s.lPositionY));
      Put32(p + 14, DWORD(s.lWidth));
      Put32(p + 18, DWORD(s.lLength));
      Put16(p + 22, WORD(s.sResolution));
      p[24] = s.bAlpha;
      std::memcpy(p + kWatermarkName, s.name.data(), s.name.size());
    }
    at += size;
  }
  for (const PrinterExceptionBlock& b : set.blocks) {
    if (b.pages.size() > 255 || at + 2 + 2 * b.pages.size() > QL_EXCEPTIONDATA_SIZE) return false;
    work[at] = b.bStyleIndex;
    work[at + 1] = BYTE(b.pages.size());
    for (size_t k = 0; k < b.pages.size(); ++k) Put16(work + at + 2 + 2 * k, b.pages[k]);
    at += 2 + 2 * b.pages.size();
  }
  std::memcpy(area, work, sizeof work);
  return true;
}
