// The byte layout of the adjustment state file "KM2250.MAP": block A, the
// 3114-byte table area, then block B, 920 bytes of adjustment values
// (little-endian 32-bit fields). Decoding checks every field against its
// documented range, so a damaged or planted file is refused as a whole.
#pragma once

#include <cstddef>

#include "adjust_settings.h"

constexpr size_t kTablesBlockSize = 3114;
constexpr size_t kValuesBlockSize = 920;
constexpr size_t kStateFileSize = kTablesBlockSize + kValuesBlockSize;

// Block A. False, leaving `out` alone, when fewer than 3114 bytes are given
// or a stored hue record lies outside its range.
bool DecodeTablesBlock(const BYTE* data, size_t size, AdjustTables& out);
void EncodeTablesBlock(const AdjustTables& tables, BYTE* out);

// Block B. False, leaving `out` alone, when fewer than 920 bytes are given
// or any value lies outside its range; fields the block does not hold keep
// their values.
bool DecodeValuesBlock(const BYTE* data, size_t size, AdjustSettings& out);
void EncodeValuesBlock(const AdjustSettings& settings, BYTE* out);
