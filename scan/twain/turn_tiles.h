// The quarter turn's inner step in vector registers: a tile of 16 raw
// lines by 16 pixels transposed at once (8-bit samples, or 24-bit pixels
// taken from the device's three planes), where the plain loop moves one
// byte at a time.
#pragma once

#include <cstddef>

#include "win/types.h"

constexpr unsigned kTurnTile = 16;

// Whether the processor has what TurnTile24 needs (TurnTile8 needs only
// the x86-64 baseline).
bool TurnTile24Available();

// Line i of the tile starts at in + i * lineStride (plane k of a 24-bit line
// k * planeStride further). Pixel jj of the tile goes to the row at
// out + jj * rowStride, as a run of the 16 lines' samples (3-byte pixels),
// the last line first when `reverse` is set.
void TurnTile8(const BYTE* in, size_t lineStride, bool reverse, BYTE* out, ptrdiff_t rowStride);
void TurnTile24(const BYTE* in, size_t lineStride, size_t planeStride, bool reverse, BYTE* out,
                ptrdiff_t rowStride);
