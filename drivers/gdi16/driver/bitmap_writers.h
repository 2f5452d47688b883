// The filters that end the bitmap writer's chains: they write the rows
// they are handed into the record stream, as plain padded rows after a
// header the writer has written, or coded as kind 7 runs in pieces of at
// most 64 KB (one row more for rows wider than that) that they frame
// themselves.
#pragma once

#include <vector>

#include "metstream/records.h"
#include "pdevice.h"
#include "row_filters.h"

namespace imgdrv {

// WriteRowsFilter: each row is written padded to a multiple of 4 bytes;
// the bits behind its `rowBits` pixel bits are written as zeros, never as
// the memory after the row.
struct WriteRowsContext {
  PDEVICE* device = nullptr;
  DWORD rowBits = 0;
  std::vector<BYTE> row;  // a padded row being written
};
WORD WriteRowsFilter(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot);

// Rle24Filter (pixels of blue, green, red) and Rle32Filter (a fourth byte
// dropped): the header goes into the first piece, each row is coded
// against the last row coded as runs of the same piece, and the last piece
// is written when the last of `rowsToCome` rows has been coded.
struct RleContext {
  PDEVICE* device = nullptr;
  metstream::MetBitmap header{};
  bool headerPending = true;
  LONG width = 0;
  DWORD rowsToCome = 0;
  size_t capacity = 0;        // bytes of a piece
  std::vector<BYTE> piece;    // the piece being built
  std::vector<BYTE> previous; // the comparison row's code
  bool havePrevious = false;
  std::vector<BYTE> pixels, code;
};
// A context for `height` rows of `width` pixels under `header`.
void StartRle(RleContext* c, PDEVICE* dev, const metstream::MetBitmap& header, LONG width, LONG height);
WORD Rle24Filter(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot);
WORD Rle32Filter(const BYTE* rows, LONG step, DWORD length, DWORD count, FilterSlot* slot);

}  // namespace imgdrv
