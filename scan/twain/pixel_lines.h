// Tight loops over raw sample buffers that every image path of the source
// runs its lines through: channel swaps, lookup tables, histograms,
// hue/saturation/lightness, row padding, plane spreading and the 3x3
// sharpen/smooth filters. They keep no state and never allocate. Counts and
// sizes are 16-bit, as the callers pass them (chunks of at most 65 000 bytes).
#pragma once

#include "win/types.h"

// Exchanges byte 0 and byte 2 of every 3-byte pixel.
void SwapRedBlue(BYTE* pixels, WORD count);

// For count samples from `first`, stepping by `stride` bytes: s = table[s].
void ApplyLut(BYTE* first, const BYTE* table, WORD count, WORD stride);

// For count 3-byte pixels, channel c through the table at tables + 256 c, in
// one pass (what ApplyLut does for each channel at stride 3).
void ApplyPixelLuts(BYTE* pixels, const BYTE* tables, WORD count);

// For count samples from `first`, stepping by `stride`: histogram[s] += 1.
void CountHistogram(const BYTE* first, DWORD* histogram, WORD count, WORD stride);

// Hue shift 0..359 degrees, saturation and lightness 0..200 (100 leaves the
// pixel alone) over `lines` lines of bytesPerLine bytes of 3-byte pixels;
// order 0 reads red, green, blue, any other value blue, green, red.
void AdjustHueSatLight(BYTE* pixels, WORD bytesPerLine, WORD lines, WORD hueShift, BYTE saturation,
                       BYTE lightness, WORD order);

// Spreads rows packed at rowBytes into rows of rowBytes + padBytes, each
// followed by padBytes zeros, in place; the buffer holds the padded size.
void PadRows(BYTE* buffer, WORD rowBytes, WORD padBytes, WORD rows);

// destination[3i] = source[i] for i below count: one plane into pixels.
void SpreadPlane(BYTE* destination, const BYTE* source, WORD count);

// 3x3 filters. Source row i + 1 lies opposite destination row i, so the
// destination's rows 0 .. lines - 3 and columns 1 .. width - 2 are written.
// Gray filters: width is the sample count and the row stride in bytes.
// Channel filters: one channel of 3-byte pixels (the caller advances both
// pointers by 0, 1 or 2), width in pixels, stride in bytes.
// Sharpening results outside 0..255 leave the destination sample as it was.
void SharpenLowGray(BYTE* destination, const BYTE* source, WORD lines, WORD width);
void SharpenMidGray(BYTE* destination, const BYTE* source, WORD lines, WORD width);
void SharpenHighGray(BYTE* destination, const BYTE* source, WORD lines, WORD width);
void SmoothLowGray(BYTE* destination, const BYTE* source, WORD lines, WORD width);
void SmoothHighGray(BYTE* destination, const BYTE* source, WORD lines, WORD width);
void SharpenLowRgb(BYTE* destination, const BYTE* source, WORD lines, WORD width, WORD stride);
void SharpenMidRgb(BYTE* destination, const BYTE* source, WORD lines, WORD width, WORD stride);
void SharpenHighRgb(BYTE* destination, const BYTE* source, WORD lines, WORD width, WORD stride);
void SmoothLowRgb(BYTE* destination, const BYTE* source, WORD lines, WORD width, WORD stride);
void SmoothHighRgb(BYTE* destination, const BYTE* source, WORD lines, WORD width, WORD stride);
// All three channels of 3-byte pixels in one pass: the same samples as the
// three channel filters at offsets 0, 1 and 2 give, faster.
void SharpenLowPixels(BYTE* destination, const BYTE* source, WORD lines, WORD width, WORD stride);
void SharpenMidPixels(BYTE* destination, const BYTE* source, WORD lines, WORD width, WORD stride);
void SharpenHighPixels(BYTE* destination, const BYTE* source, WORD lines, WORD width, WORD stride);
void SmoothLowPixels(BYTE* destination, const BYTE* source, WORD lines, WORD width, WORD stride);
void SmoothHighPixels(BYTE* destination, const BYTE* source, WORD lines, WORD width, WORD stride);
// The gray (`pixels` false: width the sample count and the stride) or
// all-channel filter of the sharp setting `sharp` (1, 2, 3, -1, -2; others
// do nothing) into a destination apart from the source, which need not
// hold the lines first: a result outside 0..255 writes the source's centre
// sample (what the filters above leave where the destination holds the
// source's lines). The edge columns are not written.
void FilterApart(int sharp, bool pixels, BYTE* destination, const BYTE* source, WORD lines, WORD width, WORD stride);
