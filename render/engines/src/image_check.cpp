/*
 * Accepts or rejects an image description by depth, sides and stride, without reading pixels.
 */
#include "engine_objects.h"

namespace eng {

namespace {
constexpr LONG kMaxSide = 1 << 20;
}

bool ValidImage(const EngImage* image, DWORD bitsPerPixel) {
  if (!image || image->bitsPerPixel != bitsPerPixel) return false;
  if (image->width < 0 || image->height < 0 || image->width > kMaxSide || image->height > kMaxSide) return false;
  // An empty image passes even with null pixels or a short stride.
  if (image->width == 0 || image->height == 0) return true;
  long long rowBytes = (static_cast<long long>(image->width) * bitsPerPixel + 7) / 8;
  return image->pixels && image->stride >= rowBytes;
}

}  // namespace eng
