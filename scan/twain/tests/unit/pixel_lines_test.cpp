// The pixel line routines against plain reference computations.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "pixel_lines.h"

namespace {

// The engine's output is fixed by its seed, so the same n and seed give the same bytes in any run
// and a failing comparison can be repeated. The low 8 bits of each 32-bit number are kept.
std::vector<BYTE> RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<BYTE> v(n);
  for (auto& b : v) b = static_cast<BYTE>(rng());
  return v;
}

// Compares the whole buffer, so a write before the first sample, between strides or past the last
// one fails the test as surely as a wrong mapping.
TEST(ApplyLut, MapsEveryValueAtEveryStrideAndLeavesTheRest) {
  std::array<BYTE, 256> table;
  // Since 7 is odd, the 256 entries are all different, and no value maps to itself: 255 - 7i = i
  // would need 8i = 255 modulo 256. A skipped sample or one looked up in the wrong entry therefore
  // shows.
  for (int i = 0; i < 256; ++i) table[i] = static_cast<BYTE>(255 - i * 7);
  for (WORD stride : {1, 2, 3}) {
    for (WORD count : {0, 1, 3, 5, 256}) {
      // The furthest sample is 1 + 255 * 3 = 766 of 776 bytes, which leaves a tail that must come
      // back unchanged.
      std::vector<BYTE> data(256 * 3 + 8);
      for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<BYTE>(i);
      std::vector<BYTE> expected = data;
      for (size_t i = 0; i < count; ++i) expected[1 + i * stride] = table[expected[1 + i * stride]];
      ApplyLut(data.data() + 1, table.data(), count, stride);
      EXPECT_EQ(data, expected) << "stride " << stride << " count " << count;
    }
  }
}

// The 768 bytes are three tables of 256, one after the other; byte c of a pixel goes through table
// c. Three single-channel passes at stride 3 serve as the reference for the combined pass.
TEST(ApplyLut, PixelTablesInOnePassEqualEachChannelAtStrideThree) {
  const std::vector<BYTE> tables = RandomBytes(768, 5);
  for (WORD count : {0, 1, 7, 300}) {
    // Even 300 pixels use just 900 of the 904 bytes, so an overrun of up to four bytes is caught
    // by the comparison.
    const std::vector<BYTE> data = RandomBytes(3 * 300 + 4, 6 + count);
    std::vector<BYTE> channels = data, pixels = data;
    for (int c = 0; c < 3; ++c) ApplyLut(channels.data() + c, tables.data() + 256 * c, count, 3);
    ApplyPixelLuts(pixels.data(), tables.data(), count);
    EXPECT_EQ(pixels, channels) << "count " << count;
  }
}

// The histogram is added to and not cleared by the call: a count of 0 leaves it at zero, and two
// equal calls must double the counts.
TEST(CountHistogram, AccumulatesOverCallsWithStride) {
  std::vector<BYTE> data = RandomBytes(999, 1);
  DWORD histogram[256] = {};
  CountHistogram(data.data(), histogram, 0, 1);
  for (DWORD h : histogram) EXPECT_EQ(h, 0u);
  // Starting at byte 2 with stride 3, 333 samples end at 2 + 332 * 3 = 998, the last byte of the
  // buffer.
  CountHistogram(data.data() + 2, histogram, 333, 3);
  CountHistogram(data.data() + 2, histogram, 333, 3);
  DWORD expected[256] = {};
  for (size_t i = 2; i < data.size(); i += 3) expected[data[i]] += 2;
  for (int v = 0; v < 256; ++v) EXPECT_EQ(histogram[v], expected[v]) << v;
}

// Each move is checked together with the bytes it must leave alone: the two after the swapped
// pixels, and the 0xAA between the spread samples.
TEST(PixelMoves, SwapSpreadAndPad) {
  BYTE pixels[] = {1, 2, 3, 4, 5, 6, 7, 8};
  SwapRedBlue(pixels, 2);
  EXPECT_EQ(std::vector<BYTE>(pixels, pixels + 8), (std::vector<BYTE>{3, 2, 1, 6, 5, 4, 7, 8}));

  BYTE plane[] = {10, 20, 30};
  std::vector<BYTE> out(9, 0xAA);
  SpreadPlane(out.data() + 1, plane, 3);
  EXPECT_EQ(out, (std::vector<BYTE>{0xAA, 10, 0xAA, 0xAA, 20, 0xAA, 0xAA, 30, 0xAA}));
  // A count of 0 must not even write the first sample, where 10 would replace 0xAA.
  SpreadPlane(out.data(), plane, 0);
  EXPECT_EQ(out[0], 0xAA);

  // Three rows of five bytes with three pad bytes land at 0, 8 and 16.
  std::vector<BYTE> rows(24, 0xEE);
  for (int i = 0; i < 15; ++i) rows[i] = static_cast<BYTE>(i + 1);
  // The rows widen in place, so the order of the moves matters: row 1 goes from 5..9 to 8..12,
  // which overlaps row 2's old place at 10..14. Row 2 has to be moved or saved first. The 0xEE
  // filling shows whether the last pad is really zeroed.
  PadRows(rows.data(), 5, 3, 3);
  EXPECT_EQ(rows, (std::vector<BYTE>{1, 2, 3, 4, 5, 0, 0, 0, 6, 7, 8, 9, 10, 0, 0, 0, 11, 12, 13, 14, 15, 0, 0, 0}));
}

// Hue, saturation and lightness worked out step by step as written: sort
// the channels, find the hue from the sector table, move the extremes,
// rebuild from the sector of the new hue, then lightness.
std::array<int, 3> ReferenceHsl(std::array<int, 3> rgb, int shift, int sat, int light) {
  int r = rgb[0], g = rgb[1], b = rgb[2];
  const int mx = std::max({r, g, b}), mn = std::min({r, g, b});
  // A grey pixel has no hue and would divide by zero below, so it skips hue and saturation and
  // goes straight to lightness.
  if (mx != mn) {
    const int mid = r + g + b - mx - mn;
    struct Sector {
      bool match;
      int base, x;
    };
    // Exactly one row matches any pixel with unequal channels. The bases after the first are one
    // below a multiple of 60, and the truncated division keeps the hue within 0..358. Rounding or
    // evening out the bases would change the expected results.
    const Sector sectors[] = {
        {r >= g && g >= b, 0, g - b},         // A
        {r < g && g >= b && r >= b, 59, g - r},  // B
        {r < g && g >= b && r < b, 119, b - r},  // C
        {r < g && g < b, 179, b - g},         // D
        {r >= g && g < b && r < b, 239, r - g},  // E
        {r >= g && g < b && r >= b, 299, r - b},  // F
    };
    int hue = 0;
    for (const Sector& s : sectors)
      if (s.match) hue = s.base + 60 * s.x / (mx - mn);
    // The hue is at most 358 and the tests shift by up to 359, so the remainder brings the sum
    // back to 0..359, as the sector search below needs.
    hue = (hue + shift) % 360;
    int hi, lo;
    if (sat >= 100) {
      // Both extremes move apart by the same amount, held to the room left at either end so that
      // neither is clipped. For 250, 100, 50 at saturation 200 the wish is 200 * 100 / 150 = 133,
      // the room is min(5, 50) = 5, and the result is 255 and 45.
      const int d = std::min((mx - mn) * (sat - 100) / 150, std::min(255 - mx, mn));
      hi = mx + d, lo = mn - d;
    } else {
      // Below 100 the extremes close in on the mean. For 200, 100, 50 the mean is 116; at
      // saturation 0 both land on it and the pixel turns grey.
      const int a = (mx + mid + mn) / 3;
      hi = mx - (mx - a) * (100 - sat) / 100;
      lo = mn + (a - mn) * (100 - sat) / 100;
    }
    // The comparison is strict, so a hue of exactly 60 stays in sector 0 with its middle channel
    // at the full height. With hue at most 359, k ends at 5 or less and indexes the six rows
    // below.
    int k = 0;
    while (hue > 60 * (k + 1)) ++k;
    // The middle channel is rebuilt from the truncated hue and not from its old value. For 200,
    // 101, 50 the hue is 60 * 51 / 150 = 20, v is 150 * 20 / 60 = 50, and the middle comes back as
    // 100 instead of 101.
    const int v = (hi - lo) * (hue - 60 * k) / 60;
    const std::array<std::array<int, 3>, 6> rebuilt = {{{hi, lo + v, lo},
                                                        {hi - v, hi, lo},
                                                        {lo, hi, lo + v},
                                                        {lo, hi - v, hi},
                                                        {lo + v, lo, hi},
                                                        {hi, lo, hi - v}}};
    r = rebuilt[k][0], g = rebuilt[k][1], b = rebuilt[k][2];
  }
  // Runs for grey pixels too. Below 100 a channel shrinks towards 0, above it closes the gap to
  // 255, and 100 changes nothing: 200 becomes 80 at lightness 40 and 233 at 160.
  for (int* c : {&r, &g, &b}) {
    if (light < 100) *c -= *c * (100 - light) / 100;
    if (light > 100) *c += (255 - *c) * (light - 100) / 100;
  }
  return {r, g, b};
}

// Runs one line of one pixel. With a nonzero order the first and third bytes are exchanged before
// the call and back after it, so callers compare in red, green, blue order either way.
std::array<int, 3> RunHsl(std::array<int, 3> rgb, int shift, int sat, int light, WORD order = 0) {
  BYTE p[3] = {static_cast<BYTE>(rgb[0]), static_cast<BYTE>(rgb[1]), static_cast<BYTE>(rgb[2])};
  if (order) std::swap(p[0], p[2]);
  AdjustHueSatLight(p, 3, 1, static_cast<WORD>(shift), static_cast<BYTE>(sat), static_cast<BYTE>(light), order);
  if (order) std::swap(p[0], p[2]);
  return {p[0], p[1], p[2]};
}

TEST(AdjustHueSatLight, CasesOfTheDescription) {
  using P = std::array<int, 3>;
  EXPECT_EQ(RunHsl({200, 101, 50}, 0, 100, 100), (P{200, 100, 50}));  // the hue's truncation
  EXPECT_EQ(RunHsl({200, 100, 50}, 0, 0, 100), (P{116, 116, 116}));
  const P wide = RunHsl({250, 100, 50}, 0, 200, 100);
  EXPECT_EQ(wide[0], 255);  // widened by the headroom 5 only
  EXPECT_EQ(wide[2], 45);
  // Lightness comes last, so its extremes override hue and saturation: 0 gives black and 200 gives
  // white.
  EXPECT_EQ(RunHsl({37, 180, 99}, 123, 150, 0), (P{0, 0, 0}));
  EXPECT_EQ(RunHsl({37, 180, 99}, 123, 50, 200), (P{255, 255, 255}));
  for (int shift : {0, 90, 359})
    for (int sat : {0, 200}) EXPECT_EQ(RunHsl({77, 77, 77}, shift, sat, 100), (P{77, 77, 77}));
}

// Covers 512 colours with 240 settings, 122880 pixels in both byte orders. The values sit around
// the sector borders, the switch at saturation 100 and the ends of the range, where truncation and
// comparisons decide. ASSERT stops at the first mismatch instead of reporting thousands.
TEST(AdjustHueSatLight, MatchesTheReferenceOverAGridOfPixels) {
  const int values[] = {0, 1, 37, 100, 128, 199, 254, 255};
  const int shifts[] = {0, 1, 59, 60, 61, 180, 300, 359};
  const int sats[] = {0, 50, 99, 100, 101, 200};
  const int lights[] = {0, 40, 100, 160, 200};
  for (int r : values)
    for (int g : values)
      for (int b : values)
        for (int shift : shifts)
          for (int sat : sats)
            for (int light : lights) {
              const std::array<int, 3> in = {r, g, b};
              const auto expected = ReferenceHsl(in, shift, sat, light);
              ASSERT_EQ(RunHsl(in, shift, sat, light, 0), expected)
                  << r << "," << g << "," << b << " shift " << shift << " sat " << sat << " light " << light;
              ASSERT_EQ(RunHsl(in, shift, sat, light, 1), expected);
            }
}

TEST(AdjustHueSatLight, WalksLinesOfWholePixels) {
  // Two lines of two pixels, one after the other; the byte after them is
  // not touched.
  std::vector<BYTE> data = {200, 100, 50, 10, 20, 30, 200, 100, 50, 10, 20, 30, 99};
  // The second argument is the line's length in bytes, 6 for two pixels, and not a pixel count. At
  // saturation 0 the pixels become their means, 116 and 20.
  AdjustHueSatLight(data.data(), 6, 2, 0, 0, 100, 0);
  EXPECT_EQ(data, (std::vector<BYTE>{116, 116, 116, 20, 20, 20, 116, 116, 116, 20, 20, 20, 99}));
}

// The filters: reference per destination sample from the text.
enum class Step { kSharpen1, kSharpen2, kSharpen3, kSmooth1, kSmooth2 };

// Here c is the centre sample, s4 the sum of its four direct neighbours and s9 the sum of all
// nine. Each division truncates on its own, so merging terms changes results. Sharpening can leave
// the byte range: kSharpen3 with c = 255 and s4 = 0 gives 510 + 127 = 637. The smoothing steps are
// averages and stay within it.
int ReferenceFilter(Step step, int c, int s4, int s9) {
  switch (step) {
    case Step::kSharpen1: return c + c / 2 - s4 / 8;
    case Step::kSharpen2: return 2 * c - s4 / 4;
    case Step::kSharpen3: return 2 * c + c / 2 - 3 * s4 / 8;
    case Step::kSmooth1: return (c + s4 / 4) / 2;
    default: return s9 / 9;
  }
}

void RunGray(Step step, BYTE* d, const BYTE* s, WORD lines, WORD width) {
  switch (step) {
    case Step::kSharpen1: return SharpenLowGray(d, s, lines, width);
    case Step::kSharpen2: return SharpenMidGray(d, s, lines, width);
    case Step::kSharpen3: return SharpenHighGray(d, s, lines, width);
    case Step::kSmooth1: return SmoothLowGray(d, s, lines, width);
    case Step::kSmooth2: return SmoothHighGray(d, s, lines, width);
  }
}

// Filters one channel of 3-byte pixels. The caller selects it by advancing both pointers by the
// same 0, 1 or 2 bytes.
void RunRgb(Step step, BYTE* d, const BYTE* s, WORD lines, WORD width, WORD stride) {
  switch (step) {
    case Step::kSharpen1: return SharpenLowRgb(d, s, lines, width, stride);
    case Step::kSharpen2: return SharpenMidRgb(d, s, lines, width, stride);
    case Step::kSharpen3: return SharpenHighRgb(d, s, lines, width, stride);
    case Step::kSmooth1: return SmoothLowRgb(d, s, lines, width, stride);
    case Step::kSmooth2: return SmoothHighRgb(d, s, lines, width, stride);
  }
}

// Expected destination: samples at `step` bytes apart in rows of `stride`.
std::vector<BYTE> ReferenceImage(Step step, const std::vector<BYTE>& src, std::vector<BYTE> dst, int lines,
                                 int width, int pixelStep, int stride, int offset) {
  // Signed int indices let the loops below run zero times for images under three lines or columns.
  auto at = [&](int row, int col) { return src[row * stride + col * pixelStep + offset]; };
  // The window covers source rows row to row + 2 and its result goes to destination row `row`, one
  // above its centre. Hence the last two destination rows and the edge columns keep their
  // contents.
  for (int row = 0; row + 2 < lines; ++row)
    for (int col = 1; col + 1 < width; ++col) {
      const int c = at(row + 1, col);
      const int s4 = at(row, col) + at(row + 2, col) + at(row + 1, col - 1) + at(row + 1, col + 1);
      int s9 = 0;
      for (int dr = 0; dr < 3; ++dr)
        for (int dc = -1; dc <= 1; ++dc) s9 += at(row + dr, col + dc);
      const int v = ReferenceFilter(step, c, s4, s9);
      // A result out of range is dropped, not clamped: the sample keeps what the caller's
      // destination held.
      if (v >= 0 && v <= 255) dst[row * stride + col * pixelStep + offset] = static_cast<BYTE>(v);
    }
  return dst;
}

const Step kSteps[] = {Step::kSharpen1, Step::kSharpen2, Step::kSharpen3, Step::kSmooth1, Step::kSmooth2};

TEST(Filters, FlatAreaStaysAndABrightSampleFollowsTheSteps) {
  for (Step step : kSteps) {
    std::vector<BYTE> src(25, 90), dst(25, 90);
    RunGray(step, dst.data(), src.data(), 5, 5);
    EXPECT_EQ(dst, src);
  }
  // 200 on a background of 100: step 1 gives 250; step 2 gives 300, which
  // is out of range, so the sample keeps what it held.
  std::vector<BYTE> src(9, 100);
  src[4] = 200;
  std::vector<BYTE> dst = src;
  SharpenLowGray(dst.data(), src.data(), 3, 3);
  EXPECT_EQ(dst[1], 250);  // destination row 0 lies opposite source row 1
  // The first filter left 250 in dst[1], so the destination is reset before the next one shows
  // what an unwritten sample keeps.
  dst = src;
  SharpenMidGray(dst.data(), src.data(), 3, 3);
  EXPECT_EQ(dst[1], 100);
}

TEST(Filters, GrayAndChannelFiltersMatchTheReferenceOnSmallImages) {
  for (Step step : kSteps) {
    for (auto [lines, width] : {std::pair{3, 3}, std::pair{4, 7}, std::pair{9, 5}}) {
      const std::vector<BYTE> src = RandomBytes(lines * width, 10 + lines * width);
      // The destination starts with bytes unrelated to the source, so a sample that should stay
      // but is written, or the reverse, is likely to show.
      const std::vector<BYTE> start = RandomBytes(lines * width, 99);
      std::vector<BYTE> dst = start;
      RunGray(step, dst.data(), src.data(), static_cast<WORD>(lines), static_cast<WORD>(width));
      EXPECT_EQ(dst, ReferenceImage(step, src, start, lines, width, 1, width, 0));

      // One channel of 3-byte pixels in rows padded to a larger stride.
      const int stride = width * 3 + 2;
      const std::vector<BYTE> rgb = RandomBytes(lines * stride, 20 + lines);
      for (int channel = 0; channel < 3; ++channel) {
        const std::vector<BYTE> before = RandomBytes(lines * stride, 77);
        std::vector<BYTE> out = before;
        RunRgb(step, out.data() + channel, rgb.data() + channel, static_cast<WORD>(lines),
               static_cast<WORD>(width), static_cast<WORD>(stride));
        // The whole buffer is compared, so the other two channels and the two pad bytes per row
        // must come through a single-channel pass unchanged.
        EXPECT_EQ(out, ReferenceImage(step, rgb, before, lines, width, 3, stride, channel));
      }
    }
  }
}

void RunPixels(Step step, BYTE* d, const BYTE* s, WORD lines, WORD width, WORD stride) {
  switch (step) {
    case Step::kSharpen1: return SharpenLowPixels(d, s, lines, width, stride);
    case Step::kSharpen2: return SharpenMidPixels(d, s, lines, width, stride);
    case Step::kSharpen3: return SharpenHighPixels(d, s, lines, width, stride);
    case Step::kSmooth1: return SmoothLowPixels(d, s, lines, width, stride);
    case Step::kSmooth2: return SmoothHighPixels(d, s, lines, width, stride);
  }
}

// The range test applies per sample: one channel of a pixel may keep its old value while the other
// two are written, and a combined pass has to reproduce that.
TEST(Filters, OnePassOverPixelsEqualsTheThreeChannelPasses) {
  // Random samples, so that sharpening leaves the range often; widths
  // around the vector lengths, rows padded beyond the pixels.
  for (Step step : kSteps) {
    for (auto [lines, width] : {std::pair{3, 3}, std::pair{5, 17}, std::pair{4, 64}, std::pair{7, 333}}) {
      const int stride = width * 3 + 5;
      const std::vector<BYTE> src = RandomBytes(lines * stride, 30 + width);
      const std::vector<BYTE> before = RandomBytes(lines * stride, 40 + lines);
      // Both start from the same bytes, since samples whose result is out of range keep them and
      // would differ otherwise.
      std::vector<BYTE> channels = before, pixels = before;
      for (int c = 0; c < 3; ++c)
        RunRgb(step, channels.data() + c, src.data() + c, static_cast<WORD>(lines), static_cast<WORD>(width),
               static_cast<WORD>(stride));
      RunPixels(step, pixels.data(), src.data(), static_cast<WORD>(lines), static_cast<WORD>(width),
                static_cast<WORD>(stride));
      EXPECT_EQ(pixels, channels) << "lines " << lines << " width " << width;
    }
  }
}

// FilterApart takes the filter as one signed number: positive strengths sharpen, negative ones
// smooth.
int SharpOf(Step step) {
  switch (step) {
    case Step::kSharpen1: return 1;
    case Step::kSharpen2: return 2;
    case Step::kSharpen3: return 3;
    case Step::kSmooth1: return -1;
    default: return -2;
  }
}

// In place, an out-of-range sample keeps the source's centre sample, because the destination row
// holds that source row. FilterApart has to store that sample itself: 200 on a background of 100
// gives 300 at strength 2, so 200 is written.
TEST(Filters, FiltersApartWriteWhatTheInPlaceOnesLeaveOverTheSourcesLines) {
  // Random samples (sharpening leaves the range often): a destination
  // apart, holding anything, gets what the in-place filter leaves in one
  // that holds the source's lines, but for the edge columns and padding,
  // which are not written.
  for (Step step : kSteps) {
    for (bool pixels : {false, true}) {
      for (auto [lines, width] : {std::pair{3, 3}, std::pair{5, 17}, std::pair{7, 333}}) {
        const int stride = pixels ? width * 3 + 5 : width;
        const std::vector<BYTE> src = RandomBytes(lines * stride, 50 + width);
        // Destination row i lies opposite source row i + 1.
        std::vector<BYTE> inPlace(src.begin() + stride, src.end());
        std::vector<BYTE> apart = RandomBytes(inPlace.size(), 60 + lines);
        const std::vector<BYTE> untouched = apart;
        if (pixels)
          RunPixels(step, inPlace.data(), src.data(), static_cast<WORD>(lines), static_cast<WORD>(width),
                    static_cast<WORD>(stride));
        else
          RunGray(step, inPlace.data(), src.data(), static_cast<WORD>(lines), static_cast<WORD>(width));
        FilterApart(SharpOf(step), pixels, apart.data(), src.data(), static_cast<WORD>(lines),
                    static_cast<WORD>(width), static_cast<WORD>(stride));
        const int pixelBytes = pixels ? 3 : 1;
        for (int row = 0; row + 2 < lines; ++row)
          for (int b = 0; b < stride; ++b) {
            const size_t i = static_cast<size_t>(row) * stride + b;
            // The first and last pixel of a row and its padding stay as they were. At 17 pixels,
            // bytes 3 to 47 are written, 48 to 50 are the last pixel and 51 to 55 the padding.
            const bool written = b >= pixelBytes && b < (width - 1) * pixelBytes;
            ASSERT_EQ(apart[i], written ? inPlace[i] : untouched[i]) << "row " << row << " byte " << b;
          }
      }
    }
  }
}

// With two lines or two columns no sample has neighbours on all sides, so there is no centre to
// compute.
TEST(Filters, WindowsTooSmallWriteNothing) {
  std::vector<BYTE> src = RandomBytes(12, 3), dst(12, 7);
  SharpenHighGray(dst.data(), src.data(), 2, 6);
  SmoothHighGray(dst.data(), src.data(), 6, 2);
  EXPECT_EQ(dst, std::vector<BYTE>(12, 7));
}

}  // namespace
