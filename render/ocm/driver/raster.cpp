/*
 * Implements one-bit pages in memory, generates test pages from them and converts them to and from
 * netpbm files. Rows in memory may have padding bytes that depend on the alignment, while rows in
 * a file have none, so the code copies row by row. Comparisons look only at real pixels and ignore
 * the unused low bits of a row's last byte. The readers check sizes before they copy any samples.
 */
#include "imodriver/raster.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <random>
#include <sstream>

namespace imo {

Raster::Raster(int w, int h, int rowAlign) : width(w), height(h) {
  // The width is rounded up to bytes, then to the alignment: 100 pixels need 13 bytes, which
  // become 16 with an alignment of 4.
  stride = ((w + 7) / 8 + rowAlign - 1) / rowAlign * rowAlign;
  bits.assign(static_cast<size_t>(stride) * h, 0);
}

void Raster::Set(int x, int y, bool ink) {
  uint8_t& byte = bits[static_cast<size_t>(y) * stride + x / 8];
  const uint8_t mask = static_cast<uint8_t>(0x80 >> (x % 8));
  byte = ink ? (byte | mask) : (byte & ~mask);
}

// Counts bytes that are not zero, not pixels: eight ink pixels within one byte count as 1.
size_t Raster::InkBytes() const {
  size_t n = 0;
  for (int y = 0; y < height; ++y)
    for (int i = 0; i < (width + 7) / 8; ++i) n += Row(y)[i] != 0;
  return n;
}

bool Raster::HasInk() const {
  const int full = width / 8, rest = width % 8;
  // The mask keeps the pixels of a partly used last byte: with 3 left over, 0xFF00 >> 3 is 0x1FE0,
  // cut to 0xE0.
  const uint8_t mask = static_cast<uint8_t>(0xFF00 >> rest);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = Row(y);
    for (int i = 0; i < full; ++i)
      if (row[i]) return true;
    // The test of the remainder comes first because, at a width that is a multiple of 8, row[full]
    // may lie beyond the row.
    if (rest && (row[full] & mask)) return true;
  }
  return false;
}

bool Raster::SamePixels(const Raster& other) const {
  if (width != other.width || height != other.height) return false;
  const int full = width / 8, rest = width % 8;
  const uint8_t mask = static_cast<uint8_t>(0xFF00 >> rest);
  for (int y = 0; y < height; ++y) {
    if (std::memcmp(Row(y), other.Row(y), full) != 0) return false;
    if (rest && ((Row(y)[full] ^ other.Row(y)[full]) & mask)) return false;
  }
  return true;
}

Raster Raster::Crop(int x0, int y0, int w, int h) const {
  Raster out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x0 + x < width && y0 + y < height && Get(x0 + x, y0 + y)) out.Set(x, y);
  return out;
}

Raster TextLikePage(int width, int height, unsigned seed) {
  Raster page(width, height);
  // The standard fixes the output of mt19937, and the values are used without a library
  // distribution, so a seed gives the same page everywhere.
  std::mt19937 random(seed);
  const int margin = width / 12, lineHeight = std::max(8, height / 66), glyph = std::max(4, lineHeight * 6 / 10);
  for (int top = margin; top + lineHeight < height - margin; top += lineHeight) {
    int x = margin;
    while (x < width - margin) {
      const int word = 2 + static_cast<int>(random() % 8);
      for (int g = 0; g < word && x + glyph < width - margin; ++g, x += glyph) {
        // A glyph: a few strokes of its cell, chosen by the random bits.
        const unsigned shape = random();
        for (int y = 0; y < glyph; ++y)
          for (int dx = 0; dx < glyph - 1; ++dx) {
            // The low four bits of the shape each switch on one stroke, so a glyph can also come
            // out blank. The last column of the cell is never inked and separates neighbours.
            const bool stem = (shape & 1) && dx < 2;
            const bool bar = (shape & 2) && (y == 0 || y == 1);
            const bool mid = (shape & 4) && y == glyph / 2;
            const bool right = (shape & 8) && dx >= glyph - 3;
            if (stem || bar || mid || right) page.Set(x + dx, top + y);
          }
      }
      // This step is taken even when no glyph fitted any more, and so the loop always reaches the
      // right margin and ends.
      x += glyph;  // the space between words
    }
  }
  return page;
}

Raster BlankPage(int width, int height) { return Raster(width, height); }

std::vector<uint8_t> GrayRamp(int width, int height) {
  std::vector<uint8_t> ramp(static_cast<size_t>(width) * height);
  // A width of 5 gives 0, 63, 127, 191, 255. For a width of 1 the divisor is held at 1, which
  // avoids a division by zero.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) ramp[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(x * 255 / std::max(1, width - 1));
  return ramp;
}

std::string ToPbm(const Raster& raster) {
  std::string out = "P4\n" + std::to_string(raster.width) + " " + std::to_string(raster.height) + "\n";
  // Only the bytes that hold pixels are written, without the padding. PBM also uses 1 for black,
  // so no bit is inverted.
  const int rowBytes = (raster.width + 7) / 8;
  for (int y = 0; y < raster.height; ++y) out.append(reinterpret_cast<const char*>(raster.Row(y)), rowBytes);
  return out;
}

namespace {

// Reads the header of a netpbm file: magic, width, height and, for gray
// and colour, the largest sample; comments are skipped.
bool ReadHeader(const std::string& data, char& kind, int& width, int& height, int& maxValue, size_t& at) {
  if (data.size() < 3 || data[0] != 'P') return false;
  kind = data[1];
  at = 2;
  // Kind 4 has no largest sample, so its third value stays at the preset 255.
  const int fields = (kind == '4') ? 2 : 3;
  int values[3] = {0, 0, 255};
  for (int f = 0; f < fields; ++f) {
    while (at < data.size() && (std::isspace(static_cast<unsigned char>(data[at])) || data[at] == '#')) {
      if (data[at] == '#') while (at < data.size() && data[at] != '\n') ++at;
      else ++at;
    }
    long value = 0;
    bool digits = false;
    while (at < data.size() && std::isdigit(static_cast<unsigned char>(data[at]))) {
      value = value * 10 + (data[at++] - '0');
      digits = true;
      // Checked after each digit, so a long run of digits cannot overflow the value.
      if (value > 1 << 20) return false;
    }
    if (!digits) return false;
    values[f] = static_cast<int>(value);
  }
  if (at >= data.size()) return false;
  // No more than one may be skipped, because the first data byte can itself have the value of a
  // blank or line feed.
  ++at;  // one blank ends the header
  width = values[0];
  height = values[1];
  maxValue = values[2];
  return width > 0 && height > 0 && maxValue > 0 && maxValue < 256;
}

}  // namespace

bool ReadPbm(const std::string& data, Raster& raster) {
  char kind;
  int width, height, maxValue;
  size_t at;
  if (!ReadHeader(data, kind, width, height, maxValue, at) || kind != '4') return false;
  const int rowBytes = (width + 7) / 8;
  // The header reader leaves the position at or before the end of the data, so this subtraction
  // cannot wrap. The caller's raster is replaced only after the check.
  if (data.size() - at < static_cast<size_t>(rowBytes) * height) return false;
  raster = Raster(width, height);
  for (int y = 0; y < height; ++y) std::memcpy(raster.Row(y), data.data() + at + static_cast<size_t>(y) * rowBytes, rowBytes);
  return true;
}

bool ReadPnm(const std::string& data, int& width, int& height, int& channels, std::vector<uint8_t>& samples) {
  char kind;
  int maxValue;
  size_t at;
  if (!ReadHeader(data, kind, width, height, maxValue, at) || (kind != '5' && kind != '6')) return false;
  channels = kind == '5' ? 1 : 3;
  // Colour samples stay interleaved as in the file, three bytes to a pixel. Bytes after the last
  // sample are ignored.
  const size_t size = static_cast<size_t>(width) * height * channels;
  if (data.size() - at < size) return false;
  samples.assign(data.begin() + at, data.begin() + at + size);
  return true;
}

}  // namespace imo
