// Throughput of the final scan's per-line work on a 600 dpi A4 colour image
// (4960 x 7015 pixels, about 104 MB), on one core, against memcpy of the
// same buffer as the baseline:
//  - the lookup tables: tables 0, 1 and 2 applied to bytes 0, 1 and 2 of
//    every pixel, line by line, as the final scan applies them;
//  - the sharpness filter (step 1) on each channel, in windows of lines.
// Goal: the table pass at 25 % or more of memcpy's bandwidth.
//   scanlines_bench [--smoke]
// --smoke: one round over 64 lines only, so that it keeps working; it
// measures nothing.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "pixel_lines.h"

namespace {

constexpr unsigned kWidth = 4960, kLine = kWidth * 3;
// The image and the rounds: the full run, or the smoke run's.
unsigned gHeight = 7015;
size_t gBytes = static_cast<size_t>(kLine) * gHeight;
int gRounds = 5;

// Best time of the rounds, in seconds.
template <class F>
double Best(F&& pass) {
  double best = 1e9;
  for (int round = 0; round < gRounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    pass();
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (took.count() < best) best = took.count();
  }
  return best;
}

double MegabytesPerSecond(double seconds) { return gBytes / seconds / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--smoke") == 0) {
    gHeight = 64;
    gBytes = static_cast<size_t>(kLine) * gHeight;
    gRounds = 1;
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

  const double memcpyTime = Best([&] { std::memcpy(copy.data(), image.data(), gBytes); });
  const double lutTime = Best([&] {
    for (unsigned y = 0; y < gHeight; ++y) {
      BYTE* line = image.data() + static_cast<size_t>(y) * kLine;
      for (int c = 0; c < 3; ++c) ApplyLut(line + c, tables[c], kWidth, 3);
    }
  });
  // In windows of 64 source lines, each overlapping the last by the two
  // context lines, as the filter driver feeds it.
  const double sharpenTime = Best([&] {
    for (unsigned y = 0; y + 2 < gHeight; y += 62) {
      const unsigned lines = gHeight - y < 64 ? gHeight - y : 64;
      const size_t at = static_cast<size_t>(y) * kLine;
      for (int c = 0; c < 3; ++c) SharpenLowRgb(image.data() + at + c, copy.data() + at + c, lines, kWidth, kLine);
    }
  });

  const double base = MegabytesPerSecond(memcpyTime);
  const double lut = MegabytesPerSecond(lutTime);
  const double sharpen = MegabytesPerSecond(sharpenTime);
  std::printf("image: %u x %u colour, %.1f MB, best of %d rounds\n", kWidth, gHeight, gBytes / 1e6, gRounds);
  std::printf("memcpy (baseline)   %8.0f MB/s\n", base);
  std::printf("lookup tables       %8.0f MB/s  %5.1f %% of memcpy (goal >= 25 %%: %s)\n", lut, 100 * lut / base,
              lut >= 0.25 * base ? "met" : "NOT met");
  std::printf("sharpen (step 1)    %8.0f MB/s  %5.1f %% of memcpy\n", sharpen, 100 * sharpen / base);
  return 0;
}
