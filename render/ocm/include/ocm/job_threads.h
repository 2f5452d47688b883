// The threads a render job works on: $MFP_ENCODER_THREADS when it is 1 to
// 256 (mfp-lp's -j sets it), else one per core. The image engine draws the
// strips of a side on that many, the printer's module codes bands on as
// many.
#pragma once

#include <cstdlib>
#include <thread>

namespace ocm {

inline int JobThreads() {
  if (const char* text = std::getenv("MFP_ENCODER_THREADS")) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (*text && *end == '\0' && n >= 1 && n <= 256) return static_cast<int>(n);
  }
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : cores > 256 ? 256 : static_cast<int>(cores);
}

}  // namespace ocm
