// Bitmap and glyph records decoded into pictures: the dump tool writes them
// as PNG pictures, the reader checks with them that every bitmap's data
// decodes to exactly its width and height.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "metstream/reader.h"

namespace metstream {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // red, green, blue per pixel, top row first
};

// The bitmap record `index` of the stream (with the pieces that continue
// it) decoded: kinds 0 (1, 4, 8, 16 and 24 bits), 1 and 2 (the
// application's 4- and 8-bit run-length data; pixels its codes skip stay
// white), 3, 4 and 7. False with the reason for data that does not decode
// to the header's size or runs past the record.
bool BitmapPicture(const Stream& stream, size_t index, Picture* out, std::string* why);

// The glyphs of glyph set `id` sent in the page that holds record `from`
// and after it, side by side on white (ink black), each below its origin.
bool GlyphSetPicture(const Stream& stream, size_t from, uint32_t id, Picture* out, std::string* why);

}  // namespace metstream
