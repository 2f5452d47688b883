// The trace formatter: the window system's wsprintf conversions, bounded by
// the output buffer.
#include <cstring>

#include "ui16/trace.h"

namespace {

// The values handed in, one per conversion. Numbers print as the 16-bit
// wsprintf prints them: without "l" only the low 16 bits count.
class Values {
 public:
  Values(const TraceArg* args, int n) : args_(args), n_(n) {}
  // A number; a string or a missing value reads as 0.
  uint32_t Number() {
    if (next_ >= n_) return 0;
    const TraceArg& a = args_[next_++];
    return a.kind == TraceArg::kNumber ? a.number : 0;
  }
  // A string; a number, a null pointer or a missing value prints "(null)".
  const char* String() {
    const char* s = nullptr;
    if (next_ < n_) {
      const TraceArg& a = args_[next_++];
      if (a.kind == TraceArg::kString) s = a.string;
    }
    return s != nullptr ? s : "(null)";
  }

 private:
  const TraceArg* args_;
  int n_;
  int next_ = 0;
};

class Out {
 public:
  Out(char* buf, int capacity) : buf_(buf), cap_(capacity - 1) {}
  void Put(char c) {
    if (len_ < cap_) buf_[len_] = c;
    ++len_;
  }
  void Put(const char* s, int n) {
    for (int i = 0; i < n; ++i) Put(s[i]);
  }
  void Fill(char c, int n) {
    for (int i = 0; i < n; ++i) Put(c);
  }
  // Terminates the text; a text that did not fit keeps its last character
  // when that was a line feed, so that trace lines stay lines.
  int Finish(bool endsInNewline) {
    if (len_ <= cap_) {
      buf_[len_] = '\0';
      return len_;
    }
    buf_[cap_] = '\0';
    if (endsInNewline && cap_ > 0) buf_[cap_ - 1] = '\n';
    return cap_;
  }

 private:
  char* buf_;
  int cap_;
  int len_ = 0;
};

struct Conversion {
  bool left = false;
  bool zero = false;
  bool alternate = false;
  int width = 0;
  int precision = -1;
};

void PutPadded(Out& out, const Conversion& sp, const char* text, int n, const char* prefix = "") {
  const int plen = int(std::strlen(prefix));
  const int pad = sp.width > n + plen ? sp.width - n - plen : 0;
  if (!sp.left && !sp.zero) out.Fill(' ', pad);
  out.Put(prefix, plen);
  if (!sp.left && sp.zero) out.Fill('0', pad);
  out.Put(text, n);
  if (sp.left) out.Fill(' ', pad);
}

void PutNumber(Out& out, const Conversion& sp, char type, uint32_t value, bool isLong) {
  char digits[16];
  int n = 0;
  bool negative = false;
  if (type == 'd' || type == 'i') {
    int32_t v = isLong ? int32_t(value) : int16_t(value);
    negative = v < 0;
    value = negative ? uint32_t(-(int64_t)v) : uint32_t(v);
  }
  const unsigned base = (type == 'x' || type == 'X') ? 16 : 10;
  const char* set = type == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
  do {
    digits[n++] = set[value % base];
    value /= base;
  } while (value != 0);
  char text[24];
  int len = 0;
  for (int i = n; i < sp.precision && len < 12; ++i) text[len++] = '0';
  while (n > 0) text[len++] = digits[--n];
  const char* prefix = negative ? "-" : (sp.alternate && base == 16 ? (type == 'X' ? "0X" : "0x") : "");
  PutPadded(out, sp, text, len, prefix);
}

}  // namespace

int TraceFormat(char* buf, int capacity, const char* format, const TraceArg* args, int n) {
  Out out(buf, capacity);
  Values values(args, n);
  const char* p = format;
  while (*p != '\0') {
    if (*p != '%') {
      out.Put(*p++);
      continue;
    }
    ++p;
    Conversion sp;
    for (;; ++p) {
      if (*p == '-') sp.left = true;
      else if (*p == '0') sp.zero = true;
      else if (*p == '#') sp.alternate = true;
      else break;
    }
    while (*p >= '0' && *p <= '9') sp.width = sp.width * 10 + (*p++ - '0');
    if (sp.width > TRACE_BUFFER_SIZE) sp.width = TRACE_BUFFER_SIZE;
    if (*p == '.') {
      ++p;
      sp.precision = 0;
      while (*p >= '0' && *p <= '9') sp.precision = sp.precision * 10 + (*p++ - '0');
      if (sp.precision > TRACE_BUFFER_SIZE) sp.precision = TRACE_BUFFER_SIZE;
    }
    bool isLong = false;
    if (*p == 'l' || *p == 'L') {
      isLong = true;
      ++p;
    } else if (*p == 'h' || *p == 'H') {
      ++p;
    }
    const char type = *p;
    if (type == '\0') break;
    ++p;
    switch (type) {
      case 'd': case 'i': case 'u': case 'x': case 'X': {
        const uint32_t v = values.Number();
        PutNumber(out, sp, type, isLong ? v : (v & 0xFFFF), isLong);
        break;
      }
      case 'c': {
        const char c = char(values.Number());
        PutPadded(out, sp, &c, 1);
        break;
      }
      case 's': {
        const char* s = values.String();
        int len = int(std::strlen(s));
        if (sp.precision >= 0 && len > sp.precision) len = sp.precision;
        PutPadded(out, sp, s, len);
        break;
      }
      default:  // "%%" and unknown conversions copy the character
        out.Put(type);
        break;
    }
  }
  const size_t flen = std::strlen(format);
  return out.Finish(flen > 0 && format[flen - 1] == '\n');
}
