// Pictures of a model file: whole bitmap file images.
#include "win/windowsx.h"
#include "ui16/trace.h"
#include "win/errors.h"
#include "xpi_layout.h"

// Loads one picture as a complete bitmap file image into a global block, which the caller frees
// with GlobalFreePtr. The id selects a 4-byte entry in the offset table, the entry is added to
// lBitmap, and the size comes from the bitmap's own file header. The whole range is checked before
// memory is allocated, and a failure gives null.
LPVOID XpiDib(XpiSource& src, int id) {
  XpiLayout layout;
  if (!ReadXpiHeader(src, &layout, "ERROR: ReadFile(XPIHEADER) failed.  error=%d\n")) return nullptr;
  if (id < 0 || layout.h.lBitmapOffsets <= 0 || layout.h.lBitmap <= 0) {
    Tracef(1, "ERROR: XPI picture %d not found.\n", id);
    return nullptr;
  }
  BYTE entry[4];
  if (!ReadXpiArea(src, layout, layout.h.lBitmapOffsets,
                   uint64_t(layout.h.lBitmapOffsets) + 4 * uint64_t(id), entry, 4)) {
    Tracef(1, "ERROR: XPI picture %d not found.\n", id);
    return nullptr;
  }
  const uint64_t pos = uint64_t(layout.h.lBitmap) + XpiDword(entry);

  BYTE fileHeader[14];
  if (!ReadXpiArea(src, layout, layout.h.lBitmap, pos, fileHeader, sizeof fileHeader)) {
    Tracef(0, "ERROR: read of DIB file header failed.\n");
    return nullptr;
  }
  // Bytes 2 to 5 hold the file size, which includes these 14 header bytes.
  const DWORD size = XpiDword(fileHeader + 2);
  if (fileHeader[0] != 'B' || fileHeader[1] != 'M' || size <= sizeof fileHeader ||
      !layout.Inside(layout.h.lBitmap, pos, size)) {
    Tracef(2, "ERROR: DIB %d is not a bitmap inside the picture data.  size=%ld\n", id, size);
    return nullptr;
  }

  LPVOID block = GlobalAllocPtr(GHND, size);
  if (block == nullptr) {
    Tracef(1, "ERROR: malloc(GetXPIdib) failed.  size=%ld\n", size);
    return nullptr;
  }
  DWORD actual = 0;
  // Reads from `pos` again, so the block starts with the file header.
  if (!src.ReadAt(DWORD(pos), block, size, &actual)) {
    Tracef(2, "ERROR: read of DIB failed.  count=%ld  actual=%ld\n", size, actual);
    GlobalFreePtr(block);
    return nullptr;
  }
  return block;
}
