// Windows-1252 <-> UTF-8.
#include "cp1252.h"

#include <cstdint>

namespace mfpreg {
namespace {

// Characters of the bytes 0x80..0x9F; the others equal their byte.
const uint16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
};

uint32_t CharOf(unsigned char b) { return b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b; }

void AppendUtf8(uint32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 character at `i`; false when malformed.
bool NextChar(std::string_view s, size_t& i, uint32_t& c) {
  unsigned char b = static_cast<unsigned char>(s[i]);
  int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0 || s.size() - i <= static_cast<size_t>(extra)) return false;
  c = extra == 0 ? b : b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xC0) != 0x80) return false;
    c = (c << 6) | (t & 0x3F);
  }
  static const uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  i += static_cast<size_t>(extra) + 1;
  return true;
}

bool ByteOf(uint32_t c, unsigned char& b) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
    b = static_cast<unsigned char>(c);
    return true;
  }
  for (int k = 0; k < 32; ++k) {
    if (kHigh[k] == c) {
      b = static_cast<unsigned char>(0x80 + k);
      return true;
    }
  }
  return false;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) AppendUtf8(CharOf(static_cast<unsigned char>(ch)), out);
  return out;
}

bool Utf8ToCp1252(std::string_view text, std::string& bytes, size_t* badOffset) {
  bytes.clear();
  for (size_t i = 0; i < text.size();) {
    size_t at = i;
    uint32_t c = 0;
    unsigned char b = 0;
    if (!NextChar(text, i, c) || !ByteOf(c, b)) {
      if (badOffset) *badOffset = at;
      return false;
    }
    bytes += static_cast<char>(b);
  }
  return true;
}

}  // namespace mfpreg
