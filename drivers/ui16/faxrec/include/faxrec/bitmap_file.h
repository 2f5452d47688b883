// Reading a bitmap file that a user picked (the cover page's image): its
// headers are checked before anything is taken from them.
#pragma once

#include "win/types.h"

// The picture of a bitmap file as one packed bitmap in a new block
// (information header, colour table, bits, in that order; the caller frees
// it with GlobalFreePtr). *colorTableSize receives the colour table's bytes.
// Null for a missing file or one that is not a bitmap this system draws: a
// signature other than "BM", an information header of another size than 40,
// 108 or 124 bytes, a compression other than none (or bit fields for 16 and
// 32 bits), a width or height of 0 or beyond 32767, a colour table or bits
// that the file does not hold. An image size of 0 is filled in from the
// rows' length, each rounded up to 4 bytes.
LPVOID LoadBmpFile(LPCSTR path, LPDWORD colorTableSize);

// The same for a file image already in memory (`length` bytes).
LPVOID PackedBitmapFromFileImage(LPCVOID image, DWORD length, LPDWORD colorTableSize);
