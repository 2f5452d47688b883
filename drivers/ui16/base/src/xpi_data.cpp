// The printer build's data area of a model file: binary items (halftone
// thresholds) found by data id through an offset table.
#include <cstring>

#include "ui16/trace.h"
#include "xpi_layout.h"

// Finds an item in two steps: a 4-byte entry in the table at lReserved2 gives an offset, which
// counts from the data area at lReserved3. The result is that offset, or -1 on failure. A null
// buffer or a size of 0 asks for the offset alone.
LONG XpiData(XpiSource& src, int id, LPVOID buffer, LONG size) {
  const bool fill = buffer != nullptr && size > 0;
  // Cleared first, so that a failure leaves zeros.
  if (fill) std::memset(buffer, 0, size_t(size));
  XpiLayout layout;
  if (!ReadXpiHeader(src, &layout, "ERROR: ReadFile(XPIHEADER) failed.  error=%d\n")) return -1;
  const LONG table = layout.h.lReserved2, data = layout.h.lReserved3;
  if (table <= 0 || data <= 0) {
    Tracef(2, "ERROR: XPI has no data area (data id %d).\n", id);
    return -1;
  }
  BYTE entry[4];
  const uint64_t at = uint64_t(table) + 4 * uint64_t(id & XPI_DATA_ID_MASK);
  if (!ReadXpiArea(src, layout, table, at, entry, sizeof entry)) {
    Tracef(2, "ERROR: XPI data id %d not found.\n", id);
    return -1;
  }
  const DWORD offset = XpiDword(entry);
  // A larger offset would turn negative in the LONG result and look like a failure.
  if (offset > 0x7FFFFFFF) {
    Tracef(2, "ERROR: XPI data id %d has a bad offset %lu.\n", id, offset);
    return -1;
  }
  if (fill && !ReadXpiArea(src, layout, data, uint64_t(data) + offset, buffer, DWORD(size))) {
    std::memset(buffer, 0, size_t(size));
    Tracef(2, "ERROR: XPI data id %d: %ld bytes at %lu are not inside the data area.\n", id, size, offset);
    return -1;
  }
  return LONG(offset);
}
