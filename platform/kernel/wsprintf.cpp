// wsprintf: the Windows formatting subset, always bounded.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "win/strings.h"

namespace {

// Collects output up to a fixed room, leaving space for the terminator.
class Sink {
 public:
  // A null buffer or a size of zero leaves no room, so nothing is written, not even the
  // terminator. With size 5, room_ is 4 and the fifth byte stays free for Finish.
  Sink(char* out, size_t size) : out_(out), room_(out && size ? size - 1 : 0), hasRoom_(out && size) {}
  void Put(char c) {
    if (n_ < room_) out_[n_++] = c;
  }
  void Put(std::string_view s) {
    // n_ never exceeds room_, so this subtraction cannot wrap. Text that does not fit is cut
    // without an error.
    size_t k = std::min(s.size(), room_ - n_);
    if (k == 0) return;  // an empty view may have no data pointer
    memcpy(out_ + n_, s.data(), k);
    n_ += k;
  }
  void Pad(char c, size_t count) {
    count = std::min(count, room_ - n_);
    if (count == 0) return;
    memset(out_ + n_, c, count);
    n_ += count;
  }
  // Answers the characters stored, not the length the uncut text would have had.
  int Finish() {
    if (hasRoom_) out_[n_] = '\0';
    return static_cast<int>(n_);
  }

 private:
  char* out_;
  size_t room_;
  bool hasRoom_;
  size_t n_ = 0;
};

struct Conversion {
  bool left = false;
  bool zero = false;
  bool alt = false;
  size_t width = 0;
  int precision = -1;  // -1: none given
  char size = 0;       // 'l', 'h' or 0
};

// Widths and precisions beyond any output room are cut here.
constexpr int kMaxField = 1 << 20;

// Leaves p on the first character that is not a digit and answers 0 when there are no digits, so
// "%.d" means precision 0. Cutting at each step keeps value * 10 from overflowing on a long run of
// digits.
int ParseNumber(const char*& p) {
  int value = 0;
  while (*p >= '0' && *p <= '9') {
    value = std::min(value * 10 + (*p - '0'), kMaxField);
    ++p;
  }
  return value;
}

// Writes prefix (sign or "0x") and body within the field width.
void PutField(Sink& sink, const Conversion& conv, std::string_view prefix, std::string_view body, bool zeroPad) {
  size_t len = prefix.size() + body.size();
  // Both sizes are unsigned, so they are compared before subtracting; a field narrower than its
  // text gets no padding and the text is not cut.
  size_t pad = conv.width > len ? conv.width - len : 0;
  if (conv.left) {
    sink.Put(prefix);
    sink.Put(body);
    sink.Pad(' ', pad);
  } else if (zeroPad) {
    // Zeros go between sign and digits: -42 in width 6 becomes "-00042", while the space-padded
    // form puts the blanks before the sign.
    sink.Put(prefix);
    sink.Pad('0', pad);
    sink.Put(body);
  } else {
    sink.Pad(' ', pad);
    sink.Put(prefix);
    sink.Put(body);
  }
}

void PutNumber(Sink& sink, const Conversion& conv, char type, unsigned magnitude, bool negative) {
  char digits[16];
  int n = 0;
  unsigned base = (type == 'x' || type == 'X') ? 16 : 10;
  const char* set = type == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
  // Digits come out lowest first and are read back in reverse below. For 42 with precision 5, n is
  // 2, so three zeros lead and the body is "00042".
  for (unsigned v = magnitude; v; v /= base) digits[n++] = set[v % base];
  // The loop above yields no digit for zero, so one is added here; an explicit precision of 0
  // prints zero as empty text.
  if (magnitude == 0 && conv.precision != 0) digits[n++] = '0';
  std::string body;
  if (conv.precision > n) body.assign(static_cast<size_t>(conv.precision - n), '0');
  while (n) body += digits[--n];
  std::string_view prefix;
  if (negative) prefix = "-";
  if (conv.alt && base == 16) prefix = type == 'X' ? "0X" : "0x";
  // A given precision switches the zero flag off: "%08.3d" with 7 gives five blanks and "007".
  PutField(sink, conv, prefix, body, conv.zero && conv.precision < 0);
}

// Narrow text, reading at most `precision` bytes (the text need not be
// terminated within them).
void PutText(Sink& sink, const Conversion& conv, const char* s) {
  if (!s) s = "(null)";
  size_t len = conv.precision < 0 ? strlen(s) : strnlen(s, static_cast<size_t>(conv.precision));
  PutField(sink, conv, {}, std::string_view(s, len), false);
}

// Wide text in Windows-1252 ('?' where the code page lacks a character).
void PutWideText(Sink& sink, const Conversion& conv, const WCHAR* s) {
  if (!s) return PutText(sink, conv, nullptr);
  size_t len = 0;
  while (s[len] && (conv.precision < 0 || len < static_cast<size_t>(conv.precision))) ++len;
  std::string text(len, '\0');
  // The output length equals the input length because the code page uses one byte per character.
  // Empty text skips the call, which treats a length of 0 as an error.
  if (len) WideCharToMultiByte(CP_ACP, 0, s, static_cast<int>(len), text.data(), static_cast<int>(len), nullptr, nullptr);
  PutField(sink, conv, {}, text, false);
}

}  // namespace

namespace mfp {

int wvsprintfn(LPSTR out, size_t size, LPCSTR fmt, va_list args) {
  Sink sink(out, size);
  // A null format with a usable buffer still leaves an empty, terminated string.
  if (!out || !fmt) return sink.Finish();
  for (const char* p = fmt; *p;) {
    if (*p != '%') {
      sink.Put(*p++);
      continue;
    }
    ++p;
    Conversion conv;
    // Flags may come in any order and repeat. A leading 0 is taken here, so "%08x" sets zero and
    // leaves 8 for the width.
    for (;; ++p) {
      if (*p == '-') conv.left = true;
      else if (*p == '0') conv.zero = true;
      else if (*p == '#') conv.alt = true;
      else break;
    }
    if (*p == '*') {
      // long is wider than int on 64-bit Linux, so negating even INT_MIN does not overflow. A
      // negative width means left-aligned with its absolute value.
      long w = va_arg(args, int);
      if (w < 0) {
        conv.left = true;
        w = -w;
      }
      conv.width = static_cast<size_t>(std::min<long>(w, kMaxField));
      ++p;
    } else {
      conv.width = static_cast<size_t>(ParseNumber(p));
    }
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        int prec = va_arg(args, int);
        // A negative precision argument counts as none given.
        conv.precision = prec < 0 ? -1 : std::min(prec, kMaxField);
        ++p;
      } else {
        conv.precision = ParseNumber(p);
      }
    }
    if (*p == 'l' || *p == 'h') conv.size = *p++;
    char type = *p;
    // A format that ends inside a conversion stops here; stepping on would carry p past the
    // terminator.
    if (!type) break;
    ++p;
    switch (type) {
      case 'd':
      case 'i': {
        int v = va_arg(args, int);  // int and LONG are both 32 bits here
        // Only the low 16 bits count with 'h': 65535 prints as -1 here and as 65535 under 'u'.
        if (conv.size == 'h') v = static_cast<short>(v);
        // Negating as unsigned keeps INT_MIN defined: it gives 2147483648, which a signed int
        // cannot hold.
        unsigned magnitude = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
        PutNumber(sink, conv, 'd', magnitude, v < 0);
        break;
      }
      case 'u':
      case 'x':
      case 'X': {
        unsigned v = va_arg(args, unsigned);
        if (conv.size == 'h') v = static_cast<unsigned short>(v);
        PutNumber(sink, conv, type, v, false);
        break;
      }
      case 'c':
      case 'C': {
        int v = va_arg(args, int);
        // A capital letter means wide unless 'h' is given, a small one narrow unless 'l' is given.
        // The string case below follows the same rule.
        bool wide = (type == 'C' && conv.size != 'h') || (type == 'c' && conv.size == 'l');
        if (wide) {
          WCHAR w[2] = {static_cast<WCHAR>(v), 0};
          PutWideText(sink, conv, w);
        } else {
          char c = static_cast<char>(v);
          PutField(sink, conv, {}, std::string_view(&c, 1), false);
        }
        break;
      }
      case 's':
      case 'S': {
        bool wide = (type == 'S' && conv.size != 'h') || (type == 's' && conv.size == 'l');
        if (wide)
          PutWideText(sink, conv, va_arg(args, const WCHAR*));
        else
          PutText(sink, conv, va_arg(args, const char*));
        break;
      }
      default:  // "%%" and unknown conversions print the character itself
        sink.Put(type);
        break;
    }
  }
  return sink.Finish();
}

int wsprintfn(LPSTR out, size_t size, LPCSTR fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int n = wvsprintfn(out, size, fmt, args);
  va_end(args);
  return n;
}

}  // namespace mfp

extern "C" int wvsprintf(LPSTR lpOut, LPCSTR lpFmt, va_list arglist) {
  return mfp::wvsprintfn(lpOut, WSPRINTF_LIMIT, lpFmt, arglist);
}

extern "C" int wsprintf(LPSTR lpOut, LPCSTR lpFmt, ...) {
  va_list args;
  va_start(args, lpFmt);
  int n = mfp::wvsprintfn(lpOut, WSPRINTF_LIMIT, lpFmt, args);
  va_end(args);
  return n;
}
