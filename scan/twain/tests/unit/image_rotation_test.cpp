// The quarter turns of 8- and 24-bit raw images, turned in bands of rows as
// the scan takes them, against a plain turn pixel by pixel; 24-bit lines both as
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

// The turned image of `raw` turned `band` rows at a time, each band in
// `parts` parts (one after the other here), from the device's planes when
// `planes` is set (the raw lines are then converted to planes first).
std::vector<BYTE> Turned(const std::vector<BYTE>& raw, const Case& c, bool right, DWORD band, bool planes,
                         unsigned parts = 1) {
  const DWORD pixel = c.bits / 8, lineBytes = c.pixels * pixel;
  std::vector<BYTE> input = raw;
  if (planes) {
    for (DWORD l = 0; l < c.lines; ++l)
      for (DWORD j = 0; j < c.pixels; ++j)
        for (DWORD k = 0; k < 3; ++k) input[l * lineBytes + k * c.pixels + j] = raw[l * lineBytes + j * 3 + k];
  }
  ImageRotation rotation;
  EXPECT_TRUE(rotation.Start(input.data(), lineBytes, c.lines, c.bits, right, planes));
  EXPECT_EQ(rotation.RowBytes(), c.lines * pixel);
  EXPECT_EQ(rotation.FirstImageRow(c.pixels), 0u);
  std::vector<BYTE> out(static_cast<size_t>(rotation.RowBytes()) * c.pixels);
  for (DWORD r = 0; r < c.pixels; r += band)
    for (unsigned k = 0; k < parts; ++k)
      rotation.TurnRows(r, band, out.data() + static_cast<size_t>(r) * rotation.RowBytes(), k, parts);
  return out;
}

TEST(ImageRotation, TilesAndPlanesGiveThePlainTurn) {
  // Sizes on and beside the turn's bands (64 lines) and tiles (256 pixels),
  // in parts of whole bands (more parts than bands leave some empty).
  const Case cases[] = {{1, 1, 24}, {7, 5, 24}, {256, 64, 24}, {300, 130, 24}, {513, 67, 8}, {5, 200, 8}, {40, 300, 24}};
  for (const Case& c : cases) {
    std::mt19937 rng(c.pixels * 131 + c.lines);
    std::vector<BYTE> raw(static_cast<size_t>(c.pixels) * c.lines * (c.bits / 8));
    for (BYTE& b : raw) b = static_cast<BYTE>(rng());
    for (bool right : {true, false}) {
      const std::vector<BYTE> expected = PlainTurn(raw, c, right);
      for (DWORD band : {1u, 16u, 100u, 100000u}) {
        SCOPED_TRACE(std::to_string(c.pixels) + "x" + std::to_string(c.lines) + " bits " + std::to_string(c.bits) +
                     (right ? " right" : " left") + " band " + std::to_string(band));
        for (unsigned parts : {1u, 3u}) {
          EXPECT_EQ(Turned(raw, c, right, band, false, parts), expected) << parts << " parts";
          if (c.bits == 24) {
            EXPECT_EQ(Turned(raw, c, right, band, true, parts), expected) << parts << " parts";
          }
        }
      }
    }
  }
}

}  // namespace

namespace {

// 1-bit lines: bit j of raw line l goes to row j, bit (lines - 1 - l) in a
// right turn, to row (pixels - 1 - j), bit l in a left turn; the rest of a
// row's last byte stays clear.
TEST(ImageRotation, OneBitLinesTurnIntoByteColumns) {
  for (DWORD lineBytes : {1u, 3u}) {
    for (DWORD lines : {1u, 8u, 13u}) {
      std::mt19937 rng(lineBytes * 31 + lines);
      std::vector<BYTE> raw(static_cast<size_t>(lineBytes) * lines);
      for (BYTE& b : raw) b = static_cast<BYTE>(rng());
      const DWORD pixels = lineBytes * 8, rowBytes = (lines + 7) / 8;
      for (bool right : {true, false}) {
        std::vector<BYTE> expected(static_cast<size_t>(rowBytes) * pixels);
        for (DWORD l = 0; l < lines; ++l)
          for (DWORD j = 0; j < pixels; ++j) {
            if (!(raw[l * lineBytes + j / 8] >> (7 - j % 8) & 1)) continue;
            const DWORD row = right ? j : pixels - 1 - j, bit = right ? lines - 1 - l : l;
            expected[row * rowBytes + bit / 8] |= static_cast<BYTE>(0x80 >> bit % 8);
          }
        for (DWORD band : {1u, 5u, 64u}) {
          SCOPED_TRACE(std::to_string(lineBytes) + " bytes x " + std::to_string(lines) + (right ? " right" : " left") +
                       " band " + std::to_string(band));
          ImageRotation rotation;
          ASSERT_TRUE(rotation.Start(raw.data(), lineBytes, lines, 1, right, false));
          ASSERT_EQ(rotation.RowBytes(), rowBytes);
          std::vector<BYTE> out(expected.size());
          for (DWORD r = 0; r < pixels; r += band)
            for (unsigned k = 0; k < 2; ++k) rotation.TurnRows(r, band, out.data() + r * rowBytes, k, 2);
          EXPECT_EQ(out, expected);
        }
      }
    }
  }
}

}  // namespace
