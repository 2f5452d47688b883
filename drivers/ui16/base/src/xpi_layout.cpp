// Reading the model file's header and the areas it names.
#include "xpi_layout.h"

#include <cstring>

#include "ui16/trace.h"
#include "win/errors.h"

// Serves a model held in memory and checks ranges of any source against the areas its header
// names. ReadXpiHeader comes first, as it supplies the starts and the length that AreaEnd needs.
// ReadXpiArea then refuses a range outside its area before reading. A read past the end copies
// what there is, but fails.
bool XpiBytes::ReadAt(DWORD pos, void* buffer, DWORD count, DWORD* actual) {
  DWORD n = 0;
  if (pos < size_) n = size_ - pos < count ? size_ - pos : count;
  if (n > 0) std::memcpy(buffer, data_ + pos, n);
  *actual = n;
  if (n < count) {
    SetLastError(ERROR_HANDLE_EOF);
    return false;
  }
  return true;
}

DWORD XpiLayout::AreaEnd(LONG start) const {
  const LONG starts[] = {h.lPrinterName,      h.lPrinterInfo,   h.lLanguageOffsets,
                         h.lStringOffsets,    h.lStringTable,   h.lPJLStringOffsets,
                         h.lPJLStringTable,   h.lFontMetricOffsets, h.lFontMetrics,
                         h.lBitmapOffsets,    h.lBitmap,        h.lColorCommandTable,
                         h.lReserved2,        h.lReserved3};
  // With starts 100, 400 and 900, the area at 400 ends at 900; the last one ends with the file.
  DWORD end = length;
  for (LONG s : starts)
    if (s > start && DWORD(s) < end) end = DWORD(s);
  return end;
}

bool XpiLayout::Inside(LONG start, uint64_t pos, uint64_t count) const {
  if (start < 0 || pos < uint64_t(start)) return false;
  // A count of 0 may sit exactly at the end.
  return pos + count <= AreaEnd(start);
}

bool ReadXpiHeader(XpiSource& src, XpiLayout* layout, const char* failed, const char* shortRead) {
  DWORD actual = 0;
  if (!src.ReadAt(0, &layout->h, sizeof layout->h, &actual)) {
    if (actual == 0 || shortRead == nullptr)
      Tracef(1, failed, GetLastError());
    else
      Tracef(2, shortRead, DWORD(sizeof layout->h), actual);
    return false;
  }
  layout->length = src.Length();
  return true;
}

bool ReadXpiArea(XpiSource& src, const XpiLayout& layout, LONG start, uint64_t pos, void* buffer,
                 DWORD count) {
  if (!layout.Inside(start, pos, count)) return false;
  DWORD actual = 0;
  // The cast loses nothing, since Inside keeps `pos` within a DWORD end.
  return src.ReadAt(DWORD(pos), buffer, count, &actual);
}
