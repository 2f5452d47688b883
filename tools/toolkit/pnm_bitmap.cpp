// Plain netpbm pictures to Windows bitmap file images.
#include "pnm_bitmap.h"

#include <cctype>
#include <sstream>

#include "byte_writer.h"

namespace mfptool {

namespace {

// Netpbm words: numbers separated by white space, comments from '#'. P1
// digits may also stand without separators.
class PnmWords {
 public:
  explicit PnmWords(const std::string& t) : t_(t) {}
  bool Next(std::string* w) {
    for (;;) {
      while (i_ < t_.size() && isspace(static_cast<unsigned char>(t_[i_]))) ++i_;
      if (i_ < t_.size() && t_[i_] == '#') {
        while (i_ < t_.size() && t_[i_] != '\n') ++i_;
        continue;
      }
      break;
    }
    if (i_ >= t_.size()) return false;
    size_t s = i_;
    while (i_ < t_.size() && !isspace(static_cast<unsigned char>(t_[i_])) && t_[i_] != '#') ++i_;
    *w = t_.substr(s, i_ - s);
    return true;
  }
  bool Number(int* v) {
    std::string w;
    if (!Next(&w) || w.empty() || w.size() > 6) return false;
    for (char c : w)
      if (c < '0' || c > '9') return false;
    *v = std::stoi(w);
    return true;
  }
  // One P1 digit, whether or not separated from the next.
  bool Bit(int* v) {
    if (pending_.empty()) {
      if (!Next(&pending_)) return false;
    }
    char c = pending_[0];
    pending_.erase(0, 1);
    if (c != '0' && c != '1') return false;
    *v = c - '0';
    return true;
  }

 private:
  const std::string& t_;
  size_t i_ = 0;
  std::string pending_;
};

}  // namespace

bool ParsePlainPnm(const std::string& text, Picture* pic, std::string* error) {
  PnmWords words(text);
  std::string magic;
  if (!words.Next(&magic) || (magic != "P1" && magic != "P2" && magic != "P3")) {
    *error = "not a plain netpbm picture (P1, P2 or P3)";
    return false;
  }
  if (!words.Number(&pic->width) || !words.Number(&pic->height) || pic->width <= 0 ||
      pic->height <= 0 || pic->width > 4096 || pic->height > 4096) {
    *error = "bad picture size";
    return false;
  }
  int maxval = 1;
  if (magic != "P1" && (!words.Number(&maxval) || maxval <= 0 || maxval > 65535)) {
    *error = "bad maximum value";
    return false;
  }
  pic->bitsPerPixel = magic == "P1" ? 1 : magic == "P2" ? 8 : 24;
  pic->pixels.assign(size_t(pic->width) * pic->height, 0);
  auto scale = [&](int v) { return uint32_t((v * 255 + maxval / 2) / maxval); };
  for (uint32_t& px : pic->pixels) {
    int a = 0, g = 0, b = 0;
    bool ok;
    if (magic == "P1") {
      ok = words.Bit(&a);
      px = a ? 0x000000 : 0xFFFFFF;  // 1 is black
    } else if (magic == "P2") {
      ok = words.Number(&a) && a <= maxval;
      uint32_t v = scale(a);
      px = v << 16 | v << 8 | v;
    } else {
      ok = words.Number(&a) && words.Number(&g) && words.Number(&b) && a <= maxval &&
           g <= maxval && b <= maxval;
      px = scale(a) << 16 | scale(g) << 8 | scale(b);
    }
    if (!ok) {
      *error = "picture data too short or out of range";
      return false;
    }
  }
  return true;
}

std::vector<uint8_t> BitmapFileImage(const Picture& pic) {
  const int bpp = pic.bitsPerPixel;
  const int colours = bpp == 1 ? 2 : bpp == 8 ? 256 : 0;
  const uint32_t stride = ((uint32_t(bpp) * pic.width + 31) / 32) * 4;
  const uint32_t bitsOffset = 14 + 40 + 4 * colours;
  const uint32_t imageSize = stride * pic.height;

  ByteWriter w;
  w.U8('B');
  w.U8('M');
  w.U32(bitsOffset + imageSize);  // bfSize
  w.U16(0);
  w.U16(0);
  w.U32(bitsOffset);
  w.U32(40);  // biSize
  w.U32(pic.width);
  w.U32(pic.height);  // bottom-up
  w.U16(1);
  w.U16(bpp);
  w.U32(0);  // BI_RGB
  w.U32(imageSize);
  w.U32(2835);  // 72 dots per inch
  w.U32(2835);
  w.U32(colours);
  w.U32(0);
  if (bpp == 1) {
    w.U32(0x000000);
    w.U32(0xFFFFFF);
  } else if (bpp == 8) {
    for (int i = 0; i < 256; ++i) w.U32(uint32_t(i) << 16 | uint32_t(i) << 8 | uint32_t(i));
  }
  for (int y = pic.height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(stride, 0);
    for (int x = 0; x < pic.width; ++x) {
      const uint32_t px = pic.pixels[size_t(y) * pic.width + x];
      if (bpp == 1) {
        if (px != 0) row[x / 8] |= uint8_t(0x80 >> (x % 8));  // white is index 1
      } else if (bpp == 8) {
        row[x] = uint8_t(px);
      } else {
        row[3 * x] = uint8_t(px);
        row[3 * x + 1] = uint8_t(px >> 8);
        row[3 * x + 2] = uint8_t(px >> 16);
      }
    }
    w.Raw(row.data(), row.size());
  }
  return w.Bytes();
}

}  // namespace mfptool
