/*
 * Turns the JBIG1 image at the start of a buffer into a raster and tells how many bytes it took,
 * so that a caller can step to the image behind it. DecodeBie judges the header first, then takes
 * memory, and runs the decoder last. DecodeBieWithin puts a budget for the whole job around it: it
 * works out the cost from the same header fields and, on success, adds the real size to the
 * caller's count.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

extern "C" {
#include <jbig.h>
}

#include "jobstream.h"

namespace jobstream {

namespace {

uint32_t BigEndian32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// The limits hold either way round: with sides of 15616 and 22848, an image of 20000x10000 passes
// just as 10000x20000 does.
bool Fits(uint64_t width, uint64_t height, const Limits& limits) {
  const uint64_t shortSide = width < height ? width : height, longSide = width < height ? height : width;
  return shortSide <= limits.shortSide && longSide <= limits.longSide;
}

}  // namespace

// Rows are padded to whole 32-bit words: 33 pixels take (33 + 31) / 32 = 2 words, so 10 such rows
// come to 80 bytes.
uint64_t DecodedBytes(uint64_t width, uint64_t height) { return (width + 31) / 32 * 4 * height; }

bool DecodeBie(const uint8_t* data, size_t size, imo::Raster& image, size_t& used, std::string& error,
               const Limits& limits) {
  used = 0;
  if (size < 20) {
    error = "image shorter than its 20-byte header";
    return false;
  }
  const uint64_t width = BigEndian32(data + 4), height = BigEndian32(data + 8);
  if (data[2] != 1) {
    error = "image has " + std::to_string(data[2]) + " planes, not 1";
    return false;
  }
  // Zero sides need a test of their own, since Fits accepts them.
  if (width == 0 || height == 0 || !Fits(width, height, limits)) {
    error = "image size " + std::to_string(width) + "x" + std::to_string(height) + " refused";
    return false;
  }
  // The picture's memory is taken first, and as much again is tried for
  // the decoder (which cannot report a failed allocation), so that a lack
  // of memory is an error here rather than an abort inside it.
  imo::Raster decoded;
  try {
    decoded = imo::Raster(static_cast<int>(width), static_cast<int>(height));
  } catch (const std::bad_alloc&) {
    error = "not enough memory for a " + std::to_string(width) + "x" + std::to_string(height) + " image";
    return false;
  }
  void* room = std::malloc(decoded.bits.size() + (1u << 20));
  if (!room) {
    error = "not enough memory to decode a " + std::to_string(width) + "x" + std::to_string(height) + " image";
    return false;
  }
  std::free(room);
  jbg_dec_state state;
  jbg_dec_init(&state);
  jbg_dec_maxsize(&state, static_cast<unsigned long>(width), static_cast<unsigned long>(height));
  size_t count = 0;
  const int result = jbg_dec_in(&state, const_cast<unsigned char*>(data), size, &count);
  bool ok = false;
  if (result == JBG_EOK) {
    const unsigned long w = jbg_dec_getwidth(&state), h = jbg_dec_getheight(&state);
    const unsigned char* bits = jbg_dec_getimage(&state, 0);
    // A stream may end its image early (NEWLEN), never make it larger.
    if (bits && w == width && h > 0 && h <= height) {
      // The decoder packs rows to whole bytes while the raster pads them to words (5 against 8
      // bytes at 33 pixels), so rows are copied one by one.
      const size_t rowBytes = (w + 7) / 8;
      for (size_t y = 0; y < h; ++y) std::memcpy(decoded.Row(static_cast<int>(y)), bits + y * rowBytes, rowBytes);
      decoded.height = static_cast<int>(h);
      // Dropping the rows a shortened image lacks makes bits.size() the true cost, which
      // DecodeBieWithin adds to `held`.
      decoded.bits.resize(static_cast<size_t>(decoded.stride) * h);
      image = std::move(decoded);
      used = count;
      ok = true;
    } else {
      error = "decoder gave no image";
    }
  } else if (result == JBG_EAGAIN) {
    error = "image data ends early";
  } else {
    error = jbg_strerror(result);
  }
  // `bits` belongs to the decoder's state, so this must come after the rows are copied.
  jbg_dec_free(&state);
  return ok;
}

bool DecodeBieWithin(const uint8_t* data, size_t size, imo::Raster& image, size_t& used, std::string& error,
                     const Limits& limits, uint64_t& held) {
  // An image the limits refuse is reported as such by DecodeBie.
  const uint64_t width = size >= 20 ? BigEndian32(data + 4) : 0, height = size >= 20 ? BigEndian32(data + 8) : 0;
  if (Fits(width, height, limits)) {
    const uint64_t need = DecodedBytes(width, height);
    // Capping `held` at the budget keeps the unsigned subtraction from wrapping. With a budget of
    // 100 and 90 held, a need of 16 exceeds the 10 left and is refused.
    if (need > limits.jobBytes - std::min(held, limits.jobBytes)) {
      used = 0;
      error = "not decoded: the job's budget of " + std::to_string(limits.jobBytes) + " decoded bytes is spent";
      return false;
    }
  }
  if (!DecodeBie(data, size, image, used, error, limits)) return false;
  held += image.bits.size();
  return true;
}

}  // namespace jobstream
