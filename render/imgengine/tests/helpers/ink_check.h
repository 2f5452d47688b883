// Whether a decoded plane holds ink exactly inside a rectangle: what the
// tests that render fixture pages look at in the device's output.
#pragma once

#include <gtest/gtest.h>

#include "imodriver/raster.h"
#include "win/types.h"

namespace imetest {

// Looked at on a grid of every fifth pixel.
inline ::testing::AssertionResult InkOnlyIn(const imo::Raster& raster, const RECT& rect) {
  for (int y = 0; y < raster.height; y += 5)
    for (int x = 0; x < raster.width; x += 5) {
      const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
      if (raster.Get(x, y) != inside)
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << (inside ? " lacks ink" : " has ink");
    }
  return ::testing::AssertionSuccess();
}

}  // namespace imetest
