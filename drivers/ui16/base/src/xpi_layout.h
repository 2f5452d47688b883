// The header of a model file and the extent of the areas it names. An area
// runs from its offset to the next greater offset the header names, or to
// the end of the file, so a read for one table never strays into another.
#pragma once

#include <cstdint>

#include "ui16/xpi_source.h"

struct XpiLayout {
  XPIHEADER h{};
  DWORD length = 0;

  // End of the area that begins at `start`.
  DWORD AreaEnd(LONG start) const;
  // True when [pos, pos + count) lies inside the area beginning at `start`.
  bool Inside(LONG start, uint64_t pos, uint64_t count) const;
};

// Reads the header. On a failed read it traces `failed` (with the error
// code) when nothing was read, else `shortRead` (with the count and the
// bytes read) when it is given, and answers false.
bool ReadXpiHeader(XpiSource& src, XpiLayout* layout, const char* failed,
                   const char* shortRead = nullptr);

// Reads [pos, pos + count) when it lies inside the area of `start`.
bool ReadXpiArea(XpiSource& src, const XpiLayout& layout, LONG start, uint64_t pos, void* buffer,
                 DWORD count);

// Little-endian numbers from a byte buffer.
inline WORD XpiWord(const BYTE* p) { return WORD(p[0] | (p[1] << 8)); }
inline DWORD XpiDword(const BYTE* p) {
  return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}
