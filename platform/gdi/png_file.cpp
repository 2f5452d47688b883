// The PNG encoder (see win/pngfile.h).
#include "win/pngfile.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

// Writes an image to a PNG file through libpng, asking the callback for each row from the top down
// into one reused buffer, as 3 bytes a pixel for RGB or packed 1-bit gray otherwise.
bool mfp::WritePng(const std::string& path, int width, int height, bool rgb,
                   const std::function<void(int y, uint8_t* row)>& row) {
  if (width <= 0 || height <= 0) return false;
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<uint8_t> buffer(rgb ? static_cast<size_t>(width) * 3 : (static_cast<size_t>(width) + 7) / 8);
  // libpng reports errors by jumping back here. The buffer is created before this point, so it
  // still exists after the jump and is freed by the return.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), rgb ? 8 : 1,
               rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    row(y, buffer.data());
    png_write_row(png, buffer.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}
