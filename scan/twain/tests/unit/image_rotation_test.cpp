// The quarter turns of 8- and 24-bit raw images, fed in chunks as the scan
// feeds them, against a plain turn pixel by pixel; 24-bit lines both as
// interleaved pixels and as the device's planes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "image_rotation.h"
#include "pixel_lines.h"

namespace {

struct Case {
  DWORD pixels, lines, bits;
};

// Pixel j of raw line l goes to row j, column (lines - 1 - l) in a right
// turn; to row (pixels - 1 - j), column l in a left turn.
std::vector<BYTE> PlainTurn(const std::vector<BYTE>& raw, const Case& c, bool right) {
  const DWORD pixel = c.bits / 8, lineBytes = c.pixels * pixel, rowBytes = c.lines * pixel;
  std::vector<BYTE> out(static_cast<size_t>(rowBytes) * c.pixels);
  for (DWORD l = 0; l < c.lines; ++l)
    for (DWORD j = 0; j < c.pixels; ++j) {
      const DWORD row = right ? j : c.pixels - 1 - j, column = right ? c.lines - 1 - l : l;
      for (DWORD k = 0; k < pixel; ++k)
        out[static_cast<size_t>(row) * rowBytes + column * pixel + k] = raw[l * lineBytes + j * pixel + k];
    }
  return out;
}

// The turned image of `raw` fed `chunk` lines at a time, as planes when
// `planes` is set (the raw lines are then converted to planes first).
std::vector<BYTE> Turned(const std::vector<BYTE>& raw, const Case& c, bool right, DWORD chunk, bool planes) {
  const DWORD pixel = c.bits / 8, lineBytes = c.pixels * pixel;
  std::vector<BYTE> input = raw;
  if (planes) {
    for (DWORD l = 0; l < c.lines; ++l)
      for (DWORD j = 0; j < c.pixels; ++j)
        for (DWORD k = 0; k < 3; ++k) input[l * lineBytes + k * c.pixels + j] = raw[l * lineBytes + j * 3 + k];
  }
  ImageRotation rotation;
  EXPECT_TRUE(rotation.Start(lineBytes, c.lines, c.bits, right));
  for (DWORD l = 0; l < c.lines; l += chunk) {
    const DWORD n = std::min(chunk, c.lines - l);
    if (planes)
      rotation.FeedPlanes(input.data() + static_cast<size_t>(l) * lineBytes, n);
    else
      rotation.Feed(input.data() + static_cast<size_t>(l) * lineBytes, n);
  }
  EXPECT_EQ(rotation.RowBytes(), c.lines * pixel);
  const BYTE* rows = rotation.Rows(c.pixels);
  return std::vector<BYTE>(rows, rows + static_cast<size_t>(rotation.RowBytes()) * c.pixels);
}

TEST(ImageRotation, TilesAndPlanesGiveThePlainTurn) {
  // Sizes on and beside the turn's bands (64 lines) and tiles (256 pixels).
  const Case cases[] = {{1, 1, 24}, {7, 5, 24}, {256, 64, 24}, {300, 130, 24}, {513, 67, 8}, {5, 200, 8}};
  for (const Case& c : cases) {
    std::mt19937 rng(c.pixels * 131 + c.lines);
    std::vector<BYTE> raw(static_cast<size_t>(c.pixels) * c.lines * (c.bits / 8));
    for (BYTE& b : raw) b = static_cast<BYTE>(rng());
    for (bool right : {true, false}) {
      const std::vector<BYTE> expected = PlainTurn(raw, c, right);
      for (DWORD chunk : {1u, 64u, 100u}) {
        SCOPED_TRACE(std::to_string(c.pixels) + "x" + std::to_string(c.lines) + " bits " + std::to_string(c.bits) +
                     (right ? " right" : " left") + " chunk " + std::to_string(chunk));
        EXPECT_EQ(Turned(raw, c, right, chunk, false), expected);
        if (c.bits == 24) {
          EXPECT_EQ(Turned(raw, c, right, chunk, true), expected);
        }
      }
    }
  }
}

}  // namespace
