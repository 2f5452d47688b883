#include <cstring>

extern "C" {
#include <jbig.h>
}

#include "jobstream.h"

namespace jobstream {

namespace {

uint32_t BigEndian32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

}  // namespace

bool DecodeBie(const uint8_t* data, size_t size, imo::Raster& image, size_t& used, std::string& error,
               uint64_t maxPixels) {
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
  if (width == 0 || height == 0 || width > (1u << 20) || width * height > maxPixels) {
    error = "image size " + std::to_string(width) + "x" + std::to_string(height) + " refused";
    return false;
  }
  jbg_dec_state state;
  jbg_dec_init(&state);
  jbg_dec_maxsize(&state, static_cast<unsigned long>(width), static_cast<unsigned long>(height));
  size_t count = 0;
  const int result = jbg_dec_in(&state, const_cast<unsigned char*>(data), size, &count);
  bool ok = false;
  if (result == JBG_EOK) {
    const int w = static_cast<int>(jbg_dec_getwidth(&state)), h = static_cast<int>(jbg_dec_getheight(&state));
    const unsigned char* bits = jbg_dec_getimage(&state, 0);
    if (bits && w > 0 && h > 0) {
      image = imo::Raster(w, h);
      const int rowBytes = (w + 7) / 8;
      for (int y = 0; y < h; ++y) std::memcpy(image.Row(y), bits + static_cast<size_t>(y) * rowBytes, rowBytes);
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
  jbg_dec_free(&state);
  return ok;
}

}  // namespace jobstream
