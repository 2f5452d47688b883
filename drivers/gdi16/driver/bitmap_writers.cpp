// The writing filters of the bitmap writer's chains.
#include <algorithm>
#include <cstring>

#include "bitmap_records.h"
#include "bitmap_writers.h"
#include "record_stream.h"

namespace imgdrv {
namespace {

using namespace metstream;

// A piece of a kind 7 bitmap: at most this many bytes, or one row more.
constexpr size_t kPieceSize = 0xFFFF;

const BYTE* RowAt(const BYTE* rows, LONG step, DWORD i) { return rows + ptrdiff_t(step) * ptrdiff_t(i); }

// Writes the piece with its length; a piece that continues gets 0x4000 in
// its type.
BOOL ClosePiece(RleContext* c, bool last) {
  MetRecordHeader h;
  std::memcpy(&h, c->piece.data(), sizeof h);
  h.length = DWORD(c->piece.size());
  if (!last) h.type |= kContinued;
  std::memcpy(c->piece.data(), &h, sizeof h);
  return WriteRecordData(c->device, c->piece.data(), DWORD(c->piece.size()));
}

// Codes the batch's rows (`pixel` bytes a pixel, the first three blue,
// green, red) into the pieces.
WORD CodeRows(const BYTE* rows, LONG step, DWORD length, DWORD count, RleContext* c, size_t pixel) {
  const size_t plain = 3 * size_t(c->width);
  if (c->capacity < plain + 1) return 0;
  if (length < size_t(c->width) * pixel) return 0;  // rows shorter than the image
  if (c->headerPending) {
    c->piece.assign(reinterpret_cast<const BYTE*>(&c->header), reinterpret_cast<const BYTE*>(&c->header) + kBitmapFixed);
    c->headerPending = false;
    c->havePrevious = false;
  }
  count = std::min(count, c->rowsToCome);
  c->rowsToCome -= count;
  for (DWORD i = 0; i < count; ++i) {
    if (c->capacity - c->piece.size() < plain + 4) {
      if (!ClosePiece(c, false)) return 0;
      const MetRecordHeader more{kMetBitmapMore, 0, 0};
      c->piece.assign(reinterpret_cast<const BYTE*>(&more), reinterpret_cast<const BYTE*>(&more) + sizeof more);
      c->havePrevious = false;
    }
    const BYTE* row = RowAt(rows, step, i);
    if (pixel != 3) {
      for (LONG x = 0; x < c->width; ++x) std::memcpy(&c->pixels[3 * size_t(x)], row + pixel * size_t(x), 3);
      row = c->pixels.data();
    }
    bool runs;
    CodeRle24Row(row, c->width, c->havePrevious ? &c->previous : nullptr, &c->code, &runs);
    c->piece.insert(c->piece.end(), c->code.begin(), c->code.end());
    if (!runs) {
      c->havePrevious = false;
    } else if (!(c->code.size() == 1 && c->code[0] == 0x82)) {
      c->previous = c->code;
      c->havePrevious = true;
    }
  }
  if (c->rowsToCome == 0) return ClosePiece(c, true) ? 1 : 0;
  return 1;
}

}  // namespace

WORD WriteRowsFilter(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot) {
  auto* c = static_cast<WriteRowsContext*>(slot->context);
  const DWORD bytes = (c->rowBits + 7) / 8, padded = (bytes + 3) / 4 * 4;
  if (length < bytes) return 0;
  // Rows that lie one after the other and fill their padded size go out in
  // one write.
  if (c->rowBits % 32 == 0 && step == LONG(padded) && uint64_t(padded) * count <= 0xFFFFFFFFu)
    return WriteRecordData(c->device, rows, padded * count) ? 1 : 0;
  c->row.assign(padded, 0);
  const BYTE lastMask = c->rowBits % 8 ? BYTE(0xFF << (8 - c->rowBits % 8)) : BYTE(0xFF);
  for (DWORD i = 0; i < count; ++i) {
    std::memcpy(c->row.data(), RowAt(rows, step, i), bytes);
    if (bytes) c->row[bytes - 1] &= lastMask;
    if (!WriteRecordData(c->device, c->row.data(), padded)) return 0;
  }
  return 1;
}

void StartRle(RleContext* c, PDEVICE* dev, const MetBitmap& header, LONG width, LONG height) {
  c->device = dev;
  c->header = header;
  c->header.hdr.length = 0;
  c->headerPending = true;
  c->width = width;
  c->rowsToCome = DWORD(height < 0 ? -height : height);
  // Wide rows get a piece of their size.
  c->capacity = std::max(kPieceSize, kBitmapFixed + 3 * size_t(width) + 4);
  c->piece.clear();
  c->piece.reserve(c->capacity);
  c->pixels.assign(3 * size_t(width), 0);
  c->havePrevious = false;
}

WORD Rle24Filter(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot) {
  return CodeRows(rows, step, length, count, static_cast<RleContext*>(slot->context), 3);
}

WORD Rle32Filter(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot) {
  return CodeRows(rows, step, length, count, static_cast<RleContext*>(slot->context), 4);
}

}  // namespace imgdrv
