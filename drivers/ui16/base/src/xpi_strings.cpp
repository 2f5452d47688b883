// Localised strings and PJL strings of a model file.
#include <cstring>

#include "ui16/trace.h"
#include "xpi_layout.h"

namespace {

// Copies the text at the start of `raw` (n bytes, maybe unterminated) into
// the caller's buffer: at most `limit` characters and what `size` holds.
void CopyText(const BYTE* raw, DWORD n, int limit, LPSTR buffer, int size) {
  DWORD len = 0;
  while (len < n && raw[len] != 0) ++len;
  if (len > DWORD(limit)) len = DWORD(limit);
  if (len > DWORD(size - 1)) len = DWORD(size - 1);
  std::memcpy(buffer, raw, len);
  buffer[len] = '\0';
}

// Reads the 16-bit entry `index` of the table that begins at `table`.
bool TableEntry(XpiSource& src, const XpiLayout& layout, LONG table, int64_t index, WORD* out) {
  if (table <= 0 || index < 0) return false;
  BYTE raw[2];
  if (!ReadXpiArea(src, layout, table, uint64_t(table) + 2 * uint64_t(index), raw, 2)) return false;
  *out = XpiWord(raw);
  return true;
}

// Reads the bytes of a string at `offset` from the data area `data`, up to
// `max` bytes and never past `end` (when end is greater than the start).
DWORD ReadString(XpiSource& src, const XpiLayout& layout, LONG data, SHORT offset, DWORD max,
                 LONG end, BYTE* raw) {
  if (data <= 0 || offset < 0) return 0;
  const uint64_t pos = uint64_t(data) + uint64_t(offset);
  uint64_t limit = layout.AreaEnd(data);
  if (end > 0 && uint64_t(end) > pos && uint64_t(end) < limit) limit = uint64_t(end);
  if (pos >= limit) return 0;
  DWORD n = limit - pos < max ? DWORD(limit - pos) : max;
  DWORD actual = 0;
  src.ReadAt(DWORD(pos), raw, n, &actual);
  return actual;
}

}  // namespace

void XpiIdString(XpiSource& src, int language, int id, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return;
  buffer[0] = '\0';
  XpiLayout layout;
  if (!ReadXpiHeader(src, &layout, "ERROR: ReadFile(XPIHEADER) failed.  error=%d\n")) return;

  // A language the table does not reach has entry 0: the plain identifier.
  WORD first = 0;
  if (!TableEntry(src, layout, layout.h.lLanguageOffsets, language, &first)) first = 0;
  WORD offset = 0;
  if (!TableEntry(src, layout, layout.h.lStringOffsets, int64_t(first) + id, &offset)) {
    Tracef(2, "ERROR: XPI string %d of language %d not found.\n", id, language);
    return;
  }
  BYTE raw[XPI_STRING_MAX + 1];
  const DWORD n = ReadString(src, layout, layout.h.lStringTable, SHORT(offset), sizeof raw, 0, raw);
  CopyText(raw, n, XPI_STRING_MAX, buffer, size);
}

void XpiPjlString(XpiSource& src, int id, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return;
  buffer[0] = '\0';
  XpiLayout layout;
  if (!ReadXpiHeader(src, &layout, "ERROR: ReadFile(XPIHEADER) failed.  error=%d\n")) return;

  WORD offset = 0;
  if (!TableEntry(src, layout, layout.h.lPJLStringOffsets, id, &offset)) {
    Tracef(1, "ERROR: XPI PJL string %d not found.\n", id);
    return;
  }
  BYTE raw[XPI_PJLSTRING_MAX + 1];
  const DWORD n = ReadString(src, layout, layout.h.lPJLStringTable, SHORT(offset), sizeof raw,
                             layout.h.lFontMetrics, raw);
  CopyText(raw, n, XPI_PJLSTRING_MAX, buffer, size);
}
