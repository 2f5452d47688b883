// Filter chains: the rows of a rectangle of a DIB or of a memory bitmap,
// top row first, pushed in batches through conversions (indexes to colour,
// colour to gray or one bit, 32 to 24 bits), tests (black and white only,
// one colour only) and a final filter that stores them somewhere.
//
// A chain is an array of slots {filter, context}. A filter is called with
// its own slot and hands what it converted to the filter of the slot after
// it (PassOn). A converting filter whose slot has no next filter is a
// broken chain: AssertFailed reports it on standard error and the walk
// stops with 0 (a driver fault never holds up a printing program).
//
// Memory is flat here, so rows are handed in place wherever they start on
// a byte; only rows that start inside a byte are shifted into the caller's
// buffer. Lengths and counts are 32-bit: rows wider than 64 KB are read
// like any other.
#pragma once

#include "dib_rows.h"
#include "pdevice.h"
#include "win/ddi.h"
#include "win/gdi.h"

namespace imgdrv {

struct FilterSlot;

// rows: the first byte of the batch's first row; step: from one row to the
// next (negative when the rows lie upward in memory); length: the bytes of
// each row that belong to the rectangle; count: rows. Answers non-zero to
// go on, 0 to stop the walk (a failed write, or a test that has its answer).
using RowFilter = WORD (*)(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot);

struct FilterSlot {
  RowFilter pfnFilter = nullptr;
  void* context = nullptr;
};

// The context of a converting filter or a test.
struct ConvertContext {
  PDEVICE* device = nullptr;
  BYTE* output = nullptr;      // where converted rows go
  DWORD outputSize = 0;        // its bytes
  DWORD width = 0;             // pixels a row
  DWORD outputStep = 0;        // bytes from one converted row to the next
  const BYTE* table = nullptr; // a 256-byte table, or a palette of blue, green, red, 0
  DWORD tableEntries = 0;      // palette entries (indexes beyond them are black)
  DWORD colour = 0;            // SolidColourTest: 0x80000000 | 0x00BBGGRR once the first pixel set it
};

// Reports a broken chain ("ASSERTION FAILED", "Expression %s, File %s,
// Line %d") on standard error; never waits for anyone.
void AssertFailed(const char* expression, const char* file, int line);

// Hands a batch to the filter after `slot`: its answer, or 0 (reported)
// when the chain ends at `slot`.
WORD PassOn(FilterSlot* slot, const BYTE* rows, LONG step, DWORD length, DWORD count);

// Conversions; each passes its converted rows on.
WORD Index1ToRgb24Filter(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot);
WORD Index4ToRgb24Filter(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot);
WORD Index8ToRgb24Filter(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot);
WORD Index8ToMonoFilter(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot);
WORD Index8ToGrayFilter(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot);
WORD Rgb24ToMonoFilter(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot);
WORD Rgb24ToGrayFilter(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot);
WORD Rgb32ToGrayFilter(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot);
WORD Rgb32ToRgb24Filter(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot);

// Tests: 1 while every pixel passes, 0 at the first that fails; they pass
// nothing on.
WORD PaletteBlackWhiteTest(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot);  // 8 bits
WORD RgbBlackWhiteTest(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot);      // 24 bits
WORD SolidColourTest(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot);        // 24 bits

// Writers of the device's memory bitmaps: rows stored one after the other
// from `row` on, at most `rowsLeft` of them and `rowSize` bytes each.
// `lastBits` (1 to 7) keeps the bits of a row's last byte behind that many
// pixel bits as they were (a 1-bit bitmap wider than the rows); 0 stores
// whole bytes.
struct StoreRowsContext {
  BYTE* row = nullptr;
  LONG step = 0;        // bytes from one stored row to the next (negative: upward)
  DWORD rowSize = 0;
  DWORD rowsLeft = 0;
  DWORD lastBits = 0;
};
WORD StoreBitmapRowsFilter(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot);
// The same into a DIB buffer; the bits of a row's last byte behind
// `lastBits` pixel bits are stored as zeros, never as the source's.
WORD StoreDibRowsFilter(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot);

// The rows [top, bottom) x [left, right) of a DIB as stored in memory (row
// 0 first in memory: the bottom row of a bottom-up image), top row of the
// image first. The answer of the last filter call, 1 for a rectangle
// without rows, 0 for a DIB it does not read (run-length data, a depth
// other than 1, 4, 8, 16, 24, 32), a buffer that cannot hold a row, or a
// 32-bit DIB without imgcore32's "Img32OffsetCopy".
WORD ConvertScanlines(PDEVICE* dev, const BITMAPINFO* info, const void* bits, const RECT& rect, BYTE* buffer,
                      DWORD bufferSize, FilterSlot* chain);

// The same over a DIB opened already.
WORD ReadDibRows(PDEVICE* dev, const DibSource& dib, const RECT& rect, BYTE* buffer, DWORD bufferSize,
                 FilterSlot* chain);

// The rows of a rectangle (null: the whole bitmap) of a 1-bit or 24-bit
// memory bitmap, top first; as above, 0 for another depth.
WORD ReadBitmapRows(PDEVICE* dev, const GDIBITMAP* bitmap, const RECT* rect, BYTE* buffer, DWORD bufferSize,
                    FilterSlot* chain);

}  // namespace imgdrv
