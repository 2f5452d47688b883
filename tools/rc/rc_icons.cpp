// Icons and cursors of resource scripts: a netpbm picture becomes the
// image the 16-bit system keeps under RT_ICON or RT_CURSOR (an information
// header of twice the picture's height, the colour bits, then the AND
// mask: 1 where the screen shows through), and the group directory that
// names it under RT_GROUP_ICON or RT_GROUP_CURSOR.
#include "byte_writer.h"
#include "rc_script.h"

namespace rc {
namespace {

using mfptool::ByteWriter;

constexpr uint32_t kTransparent = 0xFF00FF;  // magenta pixels let the screen through
constexpr int kMostSide = 64;

size_t Stride(int width, int bits) { return ((size_t(width) * bits + 31) / 32) * 4; }

bool Light(uint32_t rgb) {
  const uint32_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
  return r * 30 + g * 59 + b * 11 >= 128 * 100;
}

}  // namespace

bool MakeIconImage(const mfptool::Picture& pic, bool cursor, IconImage* out, std::string* why) {
  if (pic.width < 1 || pic.height < 1 || pic.width > kMostSide || pic.height > kMostSide) {
    *why = "an icon or cursor is 1 to " + std::to_string(kMostSide) + " pixels a side";
    return false;
  }
  const int bits = cursor ? 1 : 24;
  const size_t colourStride = Stride(pic.width, bits), maskStride = Stride(pic.width, 1);
  ByteWriter w;
  w.U32(40);
  w.U32(uint32_t(pic.width));
  w.U32(uint32_t(pic.height * 2));  // the colour bits and the mask
  w.U16(1);
  w.U16(uint32_t(bits));
  w.U32(0);  // BI_RGB
  w.U32(uint32_t((colourStride + maskStride) * pic.height));
  for (int i = 0; i < 4; ++i) w.U32(0);
  if (cursor) {  // black and white
    w.U32(0x000000);
    w.U32(0xFFFFFF);
  }
  auto pixel = [&](int x, int y) { return pic.pixels[size_t(y) * pic.width + x] & 0xFFFFFF; };
  for (int y = pic.height - 1; y >= 0; --y) {  // bottom-up rows
    std::vector<uint8_t> row(colourStride, 0);
    for (int x = 0; x < pic.width; ++x) {
      const uint32_t p = pixel(x, y);
      if (p == kTransparent) continue;  // black: the mask alone decides
      if (cursor) {
        if (Light(p)) row[size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
      } else {
        row[size_t(x) * 3] = uint8_t(p);
        row[size_t(x) * 3 + 1] = uint8_t(p >> 8);
        row[size_t(x) * 3 + 2] = uint8_t(p >> 16);
      }
    }
    w.Raw(row.data(), row.size());
  }
  for (int y = pic.height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(maskStride, 0);
    for (int x = 0; x < pic.width; ++x)
      if (pixel(x, y) == kTransparent) row[size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
    w.Raw(row.data(), row.size());
  }
  out->width = pic.width;
  out->height = pic.height;
  out->bitCount = bits;
  out->dib = w.Bytes();
  return true;
}

std::vector<uint8_t> IconResourceData(const IconImage& image, bool cursor) {
  ByteWriter w;
  if (cursor) {
    w.U16(uint32_t(image.hotX));
    w.U16(uint32_t(image.hotY));
  }
  w.Raw(image.dib.data(), image.dib.size());
  return w.Bytes();
}

std::vector<uint8_t> IconGroup(const IconImage& image, int id, bool cursor) {
  ByteWriter w;
  w.U16(0);
  w.U16(cursor ? 2 : 1);
  w.U16(1);  // one image
  const uint32_t size = uint32_t(IconResourceData(image, cursor).size());
  if (cursor) {
    w.U16(uint32_t(image.width));
    w.U16(uint32_t(image.height * 2));
  } else {
    w.U8(uint32_t(image.width));
    w.U8(uint32_t(image.height));
    w.U8(0);  // colours: 0 for more than 8 bits a pixel
    w.U8(0);
  }
  w.U16(1);  // planes
  w.U16(uint32_t(image.bitCount));
  w.U32(size);
  w.U16(uint32_t(id));
  return w.Bytes();
}

}  // namespace rc
