// Fuzz target: the platform's wsprintf with hostile formats, bounded by
// wvsprintfn. The input gives the destination's size, then the format; the
// output goes into a block of exactly that size, and the answer must be
// the characters stored before the terminator.
//
// The arguments: a format may name any conversion, so every argument is
// one that each conversion can take. With an 's' or 'S' anywhere in the
// format they are pointers to terminated text (narrow and wide alike;
// integer conversions read their low bits); otherwise they are integers
// from the input. A format takes at most three arguments a conversion
// (width, precision, value), and the formats are cut to 16 conversions, so
// 48 arguments always suffice.
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "win/strings.h"

namespace {

constexpr int kMaxConversions = 16;

int Format(char* out, size_t size, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const int n = mfp::wvsprintfn(out, size, fmt, args);
  va_end(args);
  return n;
}

#define MFP_ARGS6(a) a, a, a, a, a, a
#define MFP_ARGS48(a) MFP_ARGS6(a), MFP_ARGS6(a), MFP_ARGS6(a), MFP_ARGS6(a), MFP_ARGS6(a), MFP_ARGS6(a), \
                      MFP_ARGS6(a), MFP_ARGS6(a)

// Text that ends in a zero both as bytes and as 16-bit characters.
alignas(2) const char kText[] = "text \xE9\x80 with\0\0\0\0";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t room = data[0] | (data[1] & 0x0F) << 8;  // 0 .. 4095
  std::string fmt(reinterpret_cast<const char*>(data + 2), size - 2);
  // The format ends at its first zero as a C string does; conversions past
  // the limit are cut off.
  fmt.resize(std::strlen(fmt.c_str()));
  int percents = 0;
  for (size_t i = 0; i < fmt.size(); ++i)
    if (fmt[i] == '%' && ++percents > kMaxConversions) {
      fmt.resize(i);
      break;
    }

  std::unique_ptr<char[]> out(new char[room ? room : 1]);
  int n;
  if (fmt.find_first_of("sS") != std::string::npos) {
    const char* t = kText;
    n = Format(room ? out.get() : nullptr, room, fmt.c_str(), MFP_ARGS48(t));
  } else {
    int v[8];
    for (int i = 0; i < 8; ++i) {
      v[i] = 0;
      const size_t at = 2 + 4 * size_t(i);
      if (at + 4 <= size) std::memcpy(&v[i], data + at, 4);
    }
    n = Format(room ? out.get() : nullptr, room, fmt.c_str(), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7],
               v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7],
               v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7],
               v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
  }
  if (n < 0) __builtin_trap();
  if (room == 0) {
    if (n != 0) __builtin_trap();
  } else if (size_t(n) >= room || out[n] != '\0') {
    __builtin_trap();
  }
  return 0;
}
