// Filter chains over the rows of DIBs and memory bitmaps.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "metstream/records.h"
#include "row_filters.h"
#include "win/module.h"

namespace imgdrv {
namespace {

ConvertContext* ContextOf(const FilterSlot* slot) { return static_cast<ConvertContext*>(slot->context); }

// The index is multiplied as a signed pointer offset, so a negative step walks upward in memory:
// with step -8, row 2 lies 16 bytes before `rows`.
const BYTE* RowAt(const BYTE* rows, LONG step, DWORD i) { return rows + ptrdiff_t(step) * ptrdiff_t(i); }

// Pixel x of a row of 1, 4 or 8 bits.
DWORD IndexAt(const BYTE* row, int bpp, DWORD x) {
  if (bpp == 8) return row[x];
  // An even x sits in the high half of its byte: 0x5A gives 5 for x = 0 and 10 for x = 1.
  if (bpp == 4) return (row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F;
  return (row[x / 8] >> (7 - x % 8)) & 1;
}

// Pixels of a row the batch holds: the context's width, never more than
// the row's bytes carry.
DWORD PixelsOf(const ConvertContext* c, DWORD length, DWORD bitsPerPixel) {
  // The bits are counted in 64 bits, since length * 8 can overflow a DWORD. A row of 10 bytes at
  // 24 bits carries 3 whole pixels, even if the context's width is larger.
  return std::min<DWORD>(c->width, DWORD(uint64_t(length) * 8 / bitsPerPixel));
}

// Converts the batch into the context's output as many rows at a time as
// the output holds, `outLength` bytes a row, and hands each part on.
template <typename Convert>
WORD ConvertRows(const BYTE* rows, LONG step, DWORD count, FilterSlot* slot, DWORD outLength, Convert convert) {
  if (!slot[1].pfnFilter) {
    AssertFailed("pfnFilter", __FILE__, __LINE__);
    return 0;
  }
  const ConvertContext* c = ContextOf(slot);
  // A converted row has to fit into one output step, and a step of zero would divide by zero
  // below.
  if (!c->output || c->outputStep < outLength || c->outputStep == 0) return 0;
  // With an output of 4096 bytes and a step of 100, a part is 40 rows, so a batch of 90 is handed
  // on as 40, 40 and 10.
  const DWORD per = c->outputSize / c->outputStep;
  if (per == 0) return 0;
  WORD go = 1;
  for (DWORD done = 0; done < count && go; done += std::min(per, count - done)) {
    const DWORD part = std::min(per, count - done);
    for (DWORD i = 0; i < part; ++i) {
      BYTE* out = c->output + size_t(c->outputStep) * i;
      // The output is reused for each part, and some converters only set bits or skip pixels.
      // Without the clearing, pixels of the previous part would show through.
      std::memset(out, 0, c->outputStep);
      convert(RowAt(rows, step, done + i), out);
    }
    // The next filter must be done with these rows when it returns, because the next part
    // overwrites them. Its 0 ends the loop and becomes the answer to the caller.
    go = slot[1].pfnFilter(c->output, LONG(c->outputStep), outLength, part, slot + 1);
  }
  return go;
}

WORD IndexToRgb24(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot, int bpp) {
  const ConvertContext* c = ContextOf(slot);
  const DWORD w = PixelsOf(c, length, DWORD(bpp));
  return ConvertRows(rows, step, count, slot, 3 * w, [&](const BYTE* in, BYTE* out) {
    for (DWORD x = 0; x < w; ++x, out += 3) {
      const DWORD v = IndexAt(in, bpp, x);
      // Table entries are four bytes apart and the first three are copied in their order: value 2
      // takes bytes 8 to 10. A value beyond the table leaves the pixel at zero.
      if (c->table && v < c->tableEntries) std::memcpy(out, c->table + 4 * size_t(v), 3);
    }
  });
}

// Each pixel of every row through `passes`; 0 at the first that fails.
template <typename Passes>
WORD TestRows(const BYTE* rows, LONG step, DWORD count, DWORD pixels, DWORD bytesPerPixel, Passes passes) {
  for (DWORD i = 0; i < count; ++i) {
    const BYTE* p = RowAt(rows, step, i);
    for (DWORD x = 0; x < pixels; ++x, p += bytesPerPixel)
      if (!passes(p)) return 0;
  }
  return 1;
}

// A count of 0 means that the last byte is full, so the mask is 0xFF; 3 gives 0xE0, the three
// leftmost pixels of a 1-bit row.
BYTE LastByteMask(DWORD lastBits) { return lastBits ? BYTE(0xFF << (8 - lastBits)) : BYTE(0xFF); }

// Stores rows one after the other; the last byte of each takes only its
// first `lastBits` bits from the row, the rest from `keep` (the old byte,
// or 0).
WORD StoreRows(const BYTE* rows, LONG step, DWORD length, DWORD count, StoreRowsContext* c, bool keepOld) {
  if (!c || !c->row) return 0;
  const DWORD bytes = std::min(length, c->rowSize);
  const BYTE mask = LastByteMask(c->lastBits);
  // The context carries the position from batch to batch. Rows beyond rowsLeft are dropped, and
  // the answer is still 1, so the chain goes on.
  for (DWORD i = 0; i < count && c->rowsLeft > 0; ++i, --c->rowsLeft) {
    if (bytes) {
      // The old byte has to be read before the copy overwrites it.
      const BYTE old = c->row[bytes - 1];
      std::memcpy(c->row, RowAt(rows, step, i), bytes);
      c->row[bytes - 1] = BYTE((c->row[bytes - 1] & mask) | (keepOld ? old & ~mask : 0));
    }
    c->row += c->step;
  }
  return 1;
}

// Rows that start inside a byte: each shifted left by `shift` bits into
// the buffer (rows of `bitLength` bits, zeros behind them), and handed on
// batch by batch.
WORD PassShiftedRows(const BYTE* first, LONG step, DWORD count, DWORD shift, DWORD bitLength, BYTE* buffer,
                     DWORD bufferSize, FilterSlot* chain) {
  // Output rows are padded to four bytes: 10 bits need 2 bytes and take a step of 4. The filter is
  // told both numbers and must not take the padding for pixels.
  const DWORD length = (bitLength + 7) / 8, outStep = (length + 3) / 4 * 4;
  const DWORD per = outStep ? bufferSize / outStep : 0;
  if (!buffer || per == 0) return 0;
  WORD go = 1;
  for (DWORD done = 0; done < count && go;) {
    const DWORD part = std::min(per, count - done);
    for (DWORD i = 0; i < part; ++i) {
      const BYTE* src = RowAt(first, step, done + i);
      BYTE* out = buffer + size_t(outStep) * i;
      for (DWORD b = 0; b < length; ++b) {
        // Shift 3 and 10 bits: byte 0 takes five bits from the first source byte and three from
        // the second. For byte 1 the sum is 3 + 10 - 8 = 5, so no third source byte is read, which
        // could lie behind the bitmap.
        BYTE v = BYTE(src[b] << shift);
        // The next source byte only when this output byte needs its bits.
        if (shift && shift + bitLength - 8 * b > 8) v |= BYTE(src[b + 1] >> (8 - shift));
        out[b] = v;
      }
      out[length - 1] &= LastByteMask(bitLength % 8);
    }
    go = chain[0].pfnFilter(buffer, LONG(outStep), length, part, chain);
    done += part;
  }
  return go;
}

// Rows of `bpp` bits from column `left` to `right`: in place when they
// start on a byte, else shifted.
WORD PassRows(const BYTE* first, LONG step, DWORD count, int bpp, LONG left, LONG right, BYTE* buffer,
              DWORD bufferSize, FilterSlot* chain) {
  const uint64_t bitOffset = uint64_t(left) * uint64_t(bpp), bitLength = uint64_t(right - left) * uint64_t(bpp);
  // The limit keeps the rounding up to bytes, bitLength + 7, within a DWORD on both ways below.
  if (bitLength > 0xFFFFFFF8u) return 0;
  // Rows of 8 and 24 bits always take this way and need no buffer. Bits of the last byte beyond
  // `right` are not cleared here, unlike in the shifted rows.
  if (bitOffset % 8 == 0)
    return chain[0].pfnFilter(first + bitOffset / 8, step, DWORD((bitLength + 7) / 8), count, chain);
  // At 4 bits and left = 3 the offset is 12 bits: the source starts one byte further on, with a
  // shift of 4.
  return PassShiftedRows(first + bitOffset / 8, step, count, DWORD(bitOffset % 8), DWORD(bitLength), buffer,
                         bufferSize, chain);
}

using OffsetCopy = BOOL (*)(void* destination, const void* source, DWORD offset, DWORD length);

// 32-bit rows, each copied into the buffer by imgcore32's Img32OffsetCopy
// and handed on batch by batch.
WORD ReadDibRows32(PDEVICE* dev, const DibSource& dib, LONG firstRow, LONG rowStep, DWORD count, LONG left,
                   LONG right, BYTE* buffer, DWORD bufferSize, FilterSlot* chain) {
  const DWORD length = DWORD(right - left) * 4;
  const DWORD per = length ? bufferSize / length : 0;
  if (!buffer || per == 0 || !dev || !dev->hCore32) return 0;
  const auto copy = reinterpret_cast<OffsetCopy>(GetProcAddress32W(dev->hCore32, "Img32OffsetCopy"));
  if (!copy) return 0;
  WORD go = 1;
  for (DWORD done = 0; done < count && go;) {
    const DWORD part = std::min(per, count - done);
    for (DWORD i = 0; i < part; ++i) {
      // The copy function takes the start of the bits and a byte offset instead of a row pointer.
      // Row 3 with a stride of 400 and left = 10 gives 1240. An offset that does not fit its DWORD
      // ends the pass.
      const uint64_t offset = uint64_t(firstRow + rowStep * LONG(done + i)) * dib.stride + uint64_t(left) * 4;
      if (offset > 0xFFFFFFFFu) return 0;
      copy(buffer + size_t(length) * i, dib.bits, DWORD(offset), length);
    }
    // The rows were copied in reading order, so the step is positive here even for a bottom-up
    // DIB.
    go = chain[0].pfnFilter(buffer, LONG(length), length, part, chain);
    done += part;
  }
  return go;
}

bool ChainStarts(FilterSlot* chain) {
  if (chain && chain[0].pfnFilter) return true;
  AssertFailed("pfnFilter", __FILE__, __LINE__);
  return false;
}

}  // namespace

// Only reports to stderr and returns; the caller has to give up by itself, as the filters here do
// by answering 0.
void AssertFailed(const char* expression, const char* file, int line) {
  const char* name = std::strrchr(file, '/');
  std::fprintf(stderr, "imgdrv16: ASSERTION FAILED: Expression %s, File %s, Line %d\n", expression,
               name ? name + 1 : file, line);
}

// For a filter that leaves the rows as they are. The slot array needs an entry behind the last
// filter, since its pfnFilter is read before the call.
WORD PassOn(FilterSlot* slot, const BYTE* rows, LONG step, DWORD length, DWORD count) {
  if (!slot[1].pfnFilter) {
    AssertFailed("pfnFilter", __FILE__, __LINE__);
    return 0;
  }
  return slot[1].pfnFilter(rows, step, length, count, slot + 1);
}

WORD Index1ToRgb24Filter(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot) {
  return IndexToRgb24(rows, step, length, count, slot, 1);
}
WORD Index4ToRgb24Filter(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot) {
  return IndexToRgb24(rows, step, length, count, slot, 4);
}
WORD Index8ToRgb24Filter(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot) {
  return IndexToRgb24(rows, step, length, count, slot, 8);
}

// The table has one byte per index here, not four, and any value but 0 sets the pixel's bit. The
// index is not compared with tableEntries, so the table must cover every byte value in the rows.
WORD Index8ToMonoFilter(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot) {
  const ConvertContext* c = ContextOf(slot);
  const DWORD w = PixelsOf(c, length, 8);
  return ConvertRows(rows, step, count, slot, (w + 7) / 8, [&](const BYTE* in, BYTE* out) {
    for (DWORD x = 0; x < w; ++x)
      if (c->table && c->table[in[x]]) out[x / 8] |= BYTE(0x80 >> (x % 8));
  });
}

// Converts `length` bytes rather than the context's width, so the output step must be at least the
// length of the incoming row.
WORD Index8ToGrayFilter(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot) {
  const ConvertContext* c = ContextOf(slot);
  return ConvertRows(rows, step, count, slot, length, [&](const BYTE* in, BYTE* out) {
    for (DWORD x = 0; x < length; ++x) out[x] = c->table ? c->table[in[x]] : 0;
  });
}

// Looks at the lowest bit of a pixel's first byte alone. That is enough for pixels that
// RgbBlackWhiteTest passes, 0 or 0xFF in all three bytes; a grey of 0x80 would come out as 0.
WORD Rgb24ToMonoFilter(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot) {
  const DWORD w = PixelsOf(ContextOf(slot), length, 24);
  return ConvertRows(rows, step, count, slot, (w + 7) / 8, [&](const BYTE* in, BYTE* out) {
    for (DWORD x = 0; x < w; ++x)
      if (in[3 * size_t(x)] & 1) out[x / 8] |= BYTE(0x80 >> (x % 8));
  });
}

WORD Rgb24ToGrayFilter(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot) {
  return ConvertRows(rows, step, count, slot, length / 3,
                     [&](const BYTE* in, BYTE* out) { Rgb24ToGray(in, LONG(length / 3), out); });
}

WORD Rgb32ToGrayFilter(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot) {
  return ConvertRows(rows, step, count, slot, length / 4,
                     [&](const BYTE* in, BYTE* out) { Rgb32ToGray(in, LONG(length / 4), out); });
}

WORD Rgb32ToRgb24Filter(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot) {
  return ConvertRows(rows, step, count, slot, length / 4 * 3,
                     [&](const BYTE* in, BYTE* out) { Rgb32ToRgb24(in, LONG(length / 4), out); });
}

// The table marks the indices that pass with a value other than 0; without a table, any pixel
// fails.
WORD PaletteBlackWhiteTest(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot) {
  const ConvertContext* c = ContextOf(slot);
  return TestRows(rows, step, count, length, 1, [&](const BYTE* p) { return c->table && c->table[*p] != 0; });
}

WORD RgbBlackWhiteTest(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot*) {
  return TestRows(rows, step, count, length / 3, 3,
                  [](const BYTE* p) { return p[0] == p[1] && p[1] == p[2] && (p[0] == 0 || p[0] == 0xFF); });
}

WORD SolidColourTest(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot) {
  ConvertContext* c = ContextOf(slot);
  return TestRows(rows, step, count, length / 3, 3, [&](const BYTE* p) {
    // The first byte goes to bits 16 to 23 and the third to the lowest: bytes 0x10, 0x20, 0x30
    // give 0x102030, plus the flag.
    const DWORD colour = metstream::kDirectColour | DWORD(p[2]) | DWORD(p[1]) << 8 | DWORD(p[0]) << 16;
    // The first pixel sets the colour, and the flag keeps it for later batches. A context used for
    // another image needs the flag cleared, or its pixels are compared with the old colour.
    if (!(c->colour & metstream::kDirectColour)) c->colour = colour;
    return c->colour == colour;
  });
}

// Keeps the old bits behind the last pixel, so what the destination bitmap holds to the right of
// the stored rows survives.
WORD StoreBitmapRowsFilter(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot) {
  return StoreRows(rows, step, length, count, static_cast<StoreRowsContext*>(slot->context), true);
}

WORD StoreDibRowsFilter(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot) {
  return StoreRows(rows, step, length, count, static_cast<StoreRowsContext*>(slot->context), false);
}

WORD ConvertScanlines(PDEVICE* dev, const BITMAPINFO* info, const void* bits, const RECT& rect, BYTE* buffer,
                      DWORD bufferSize, FilterSlot* chain) {
  DibSource dib;
  if (!OpenDib(info, bits, &dib)) return 0;
  return ReadDibRows(dev, dib, rect, buffer, bufferSize, chain);
}

WORD ReadDibRows(PDEVICE* dev, const DibSource& dib, const RECT& rect, BYTE* buffer, DWORD bufferSize,
                 FilterSlot* chain) {
  // Run-length rows have no fixed stride, so a row cannot be found by multiplication.
  if (dib.runLength()) return 0;
  const LONG left = std::max<LONG>(rect.left, 0), right = std::min<LONG>(rect.right, dib.width);
  const LONG top = std::max<LONG>(rect.top, 0), bottom = std::min<LONG>(rect.bottom, dib.height);
  // An empty section counts as success, and the chain is neither called nor checked.
  if (right <= left || bottom <= top) return 1;
  if (!ChainStarts(chain)) return 0;
  const DWORD count = DWORD(bottom - top);
  // The image's top row first: a bottom-up DIB is walked upward in memory.
  const LONG firstRow = dib.bottomUp ? bottom - 1 : top, rowStep = dib.bottomUp ? -1 : 1;
  if (dib.bpp == 32) return ReadDibRows32(dev, dib, firstRow, rowStep, count, left, right, buffer, bufferSize, chain);
  // For a bottom-up DIB the step is negative: rows 2 to 5 (bottom excluded) start at memory row 4
  // and go down to 2.
  const LONG step = rowStep * LONG(dib.stride);
  return PassRows(dib.bits + dib.stride * size_t(firstRow), step, count, dib.bpp, left, right, buffer, bufferSize,
                  chain);
}

WORD ReadBitmapRows(PDEVICE*, const GDIBITMAP* bitmap, const RECT* rect, BYTE* buffer, DWORD bufferSize,
                    FilterSlot* chain) {
  if (!bitmap || !bitmap->bmBits) return 0;
  const int depth = bitmap->bmPlanes * bitmap->bmBitsPixel;
  if (depth != 1 && depth != 24) return 0;
  const size_t rowSize = size_t(bitmap->bmWidthBytes) * bitmap->bmPlanes;
  // bmWidthBytes must hold the pixels it claims: a width of 10 at 24 bits needs 30 bytes.
  // Otherwise columns near the right edge would be read from the next row.
  if (bitmap->bmWidth < 0 || rowSize < (size_t(bitmap->bmWidth) * size_t(depth) + 7) / 8) return 0;
  const RECT whole{0, 0, bitmap->bmWidth, bitmap->bmHeight};
  const RECT& r = rect ? *rect : whole;
  const LONG left = std::max<LONG>(r.left, 0), right = std::min<LONG>(r.right, bitmap->bmWidth);
  const LONG top = std::max<LONG>(r.top, 0), bottom = std::min<LONG>(r.bottom, bitmap->bmHeight);
  if (right <= left || bottom <= top) return 1;
  if (!ChainStarts(chain)) return 0;
  // Memory bitmaps are walked from the top down, so the step is positive. The buffer is used for
  // 1-bit rows whose left column is no multiple of 8.
  return PassRows(bitmap->bmBits + rowSize * size_t(top), LONG(rowSize), DWORD(bottom - top), depth, left, right,
                  buffer, bufferSize, chain);
}

}  // namespace imgdrv
