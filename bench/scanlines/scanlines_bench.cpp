// Throughput of the final scan's per-line work on a 600 dpi A4 colour image
// (4960 x 7015 pixels, about 104 MB), on one core, against memcpy of the
// same buffer as the baseline:
//  - the lookup tables: tables 0, 1 and 2 applied to bytes 0, 1 and 2 of
//    every pixel, line by line, as the final scan applies them;
//  - the sharpness filter (step 1) on each channel, in windows of lines.
// Each pass is measured in pairs with memcpy (5 pairs, one run after the
// other); its share of memcpy's bandwidth is the median of the per-pair
// shares. Goal: the table pass at 25 % or more of memcpy's bandwidth.
//   scanlines_bench [--smoke]
// --smoke: one pair over 64 lines only, so that it keeps working; it
// measures nothing.
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "paired.h"
#include "pixel_lines.h"

namespace {

constexpr unsigned kWidth = 4960, kLine = kWidth * 3;
// The image and the pairs: the full run, or the smoke run's.
unsigned gHeight = 7015;
size_t gBytes = static_cast<size_t>(kLine) * gHeight;
int gPairs = 5;

double MegabytesPerSecond(double seconds) { return gBytes / seconds / 1e6; }

// A pass beside memcpy: its bandwidth as a share of memcpy's, per pair.
template <class Pass, class Baseline>
bench::Paired BesideMemcpy(Pass&& pass, Baseline&& memcpyPass) {
  return bench::MeasureInPairs(
      gPairs, [&] { return bench::Seconds(pass); }, [&] { return bench::Seconds(memcpyPass); },
      [](double passSeconds, double memcpySeconds) { return memcpySeconds / passSeconds; });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--smoke") == 0) {
    gHeight = 64;
    gBytes = static_cast<size_t>(kLine) * gHeight;
    gPairs = 1;
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: scanlines_bench [--smoke]\n");
    return 2;
  }
  std::vector<BYTE> image(gBytes), copy(gBytes);
  std::mt19937 rng(7);
  for (auto& b : image) b = static_cast<BYTE>(rng());
  std::memcpy(copy.data(), image.data(), gBytes);
  BYTE tables[3][256];
  for (int t = 0; t < 3; ++t)
    for (int i = 0; i < 256; ++i) tables[t][i] = static_cast<BYTE>((i * (t + 3) + 17) & 0xFF);

  const auto memcpyPass = [&] { std::memcpy(copy.data(), image.data(), gBytes); };
  const bench::Paired lut = BesideMemcpy(
      [&] {
        for (unsigned y = 0; y < gHeight; ++y) {
          BYTE* line = image.data() + static_cast<size_t>(y) * kLine;
          for (int c = 0; c < 3; ++c) ApplyLut(line + c, tables[c], kWidth, 3);
        }
      },
      memcpyPass);
  // In windows of 64 source lines, each overlapping the last by the two
  // context lines, as the filter driver feeds it.
  const bench::Paired sharpen = BesideMemcpy(
      [&] {
        for (unsigned y = 0; y + 2 < gHeight; y += 62) {
          const unsigned lines = gHeight - y < 64 ? gHeight - y : 64;
          const size_t at = static_cast<size_t>(y) * kLine;
          for (int c = 0; c < 3; ++c) SharpenLowRgb(image.data() + at + c, copy.data() + at + c, lines, kWidth, kLine);
        }
      },
      memcpyPass);

  std::printf("image: %u x %u colour, %.1f MB, %d pairs of each pass and memcpy\n", kWidth, gHeight, gBytes / 1e6,
              gPairs);
  std::printf("memcpy (baseline)   %8.0f MB/s\n", MegabytesPerSecond(lut.Baseline()));
  std::printf("lookup tables       %8.0f MB/s  %5.1f %% of memcpy (goal >= 25 %%: %s)\n",
              MegabytesPerSecond(lut.System()), 100 * lut.Ratio(), lut.Ratio() >= 0.25 ? "met" : "NOT met");
  std::printf("sharpen (step 1)    %8.0f MB/s  %5.1f %% of memcpy\n", MegabytesPerSecond(sharpen.System()),
              100 * sharpen.Ratio());
  return 0;
}
