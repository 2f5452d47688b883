// The Windows-1252 code page: case mapping and conversion to and from
// UTF-16 and UTF-8.
#include <cstring>
#include <vector>

#include "win/errors.h"
#include "win/strings.h"

namespace mfp {
namespace {

// Unicode of the bytes 0x80-0x9F; the rest of the code page is Latin-1.
// The five unassigned bytes map to the C1 controls of the same value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// Stands for ill-formed input when the target is Unicode; conversions to Windows-1252 put a single
// character of that page there instead.
constexpr char32_t kReplacement = 0xFFFD;

// The byte for a code point, or -1 when Windows-1252 lacks it.
int FromUnicode(char32_t cp) {
  // Code points 0x80-0x9F must go through the table, since most bytes of that range mean something
  // else: U+20AC answers 0x80, while U+0080 has no byte and answers -1.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp) return 0x80 + i;
  return -1;
}

// Decodes one UTF-8 character. Answers the bytes consumed (at least 1);
// `valid` is false for an ill-formed sequence, which then covers its
// longest well-formed prefix (one replacement per broken piece).
size_t DecodeUtf8(const unsigned char* s, size_t n, char32_t& cp, bool& valid) {
  unsigned char b0 = s[0];
  valid = false;
  if (b0 < 0x80) {
    cp = b0;
    valid = true;
    return 1;
  }
  // `need` counts the continuation bytes still expected after the lead byte.
  size_t need;
  unsigned char lo = 0x80, hi = 0xBF;  // range of the first continuation byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return 1;
  }
  for (size_t k = 1; k <= need; ++k) {
    // Answering k leaves the offending byte unread, so it starts the next character: E2 82 41
    // answers 2 and the 41 is then decoded as 'A'. The length test comes first, which keeps s[k]
    // inside the input. On this path `cp` holds only partial bits, so callers look at `valid`
    // before using it.
    if (k >= n || s[k] < lo || s[k] > hi) return k;
    cp = (cp << 6) | (s[k] & 0x3F);
    lo = 0x80;
    hi = 0xBF;
  }
  valid = true;
  return need + 1;
}

// Appends one to four bytes by the size of the code point; U+20AC becomes E2 82 AC. Surrogates are
// not tested for here, so callers have to replace them first.
void EncodeUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void EncodeUtf16(char32_t cp, std::vector<WCHAR>& out) {
  if (cp < 0x10000) {
    out.push_back(static_cast<WCHAR>(cp));
  } else {
    // What remains after the subtraction fits in 20 bits, ten for each half: U+1F600 leaves
    // 0xF600, which gives D83D and DE00.
    cp -= 0x10000;
    out.push_back(static_cast<WCHAR>(0xD800 | (cp >> 10)));
    out.push_back(static_cast<WCHAR>(0xDC00 | (cp & 0x3FF)));
  }
}

// Decodes one UTF-16 character; a lone surrogate is invalid.
size_t DecodeUtf16(const WCHAR* s, size_t n, char32_t& cp, bool& valid) {
  WCHAR w = s[0];
  valid = true;
  cp = w;
  // A pair is taken only when its second half lies within the input. Otherwise one unit is
  // consumed, so an ordinary character after a lone high surrogate is still decoded by itself.
  if (w >= 0xD800 && w <= 0xDBFF && n > 1 && s[1] >= 0xDC00 && s[1] <= 0xDFFF) {
    cp = 0x10000 + ((static_cast<char32_t>(w) - 0xD800) << 10) + (s[1] - 0xDC00);
    return 2;
  }
  if (w >= 0xD800 && w <= 0xDFFF) valid = false;
  return 1;
}

// Unknown makes both conversion functions fail with ERROR_INVALID_PARAMETER.
enum class Page { Ansi, Utf8, Unknown };

Page PageOf(UINT codePage) {
  switch (codePage) {
    case CP_ACP:
    case CP_THREAD_ACP:
    case CP_1252:
      return Page::Ansi;
    case CP_UTF8:
      return Page::Utf8;
    default:
      return Page::Unknown;
  }
}

}  // namespace

// Every byte has a value, so decoding this page cannot fail and MB_ERR_INVALID_CHARS has nothing
// to reject in it.
char32_t Cp1252ToUnicode(BYTE b) { return (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : b; }

// Case pairs lie 0x20 apart except for the four listed one by one. 0xFF has to stay out of the
// range test, because subtracting 0x20 would turn it into 0xDF, which is ß.
BYTE UpperCp1252(BYTE c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // à-þ, not ÷
  switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    default: return c;       // ß, µ, ƒ have no upper case here
  }
}

// Mirrors the pairs of UpperCp1252. The range ends at 0xDE because ß plus 0x20 would come out as
// ÿ.
BYTE LowerCp1252(BYTE c) {
  if (c >= 'A' && c <= 'Z') return c + 0x20;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;  // À-Þ, not ×
  switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
  }
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // The cast to BYTE matters where char is signed: a negative value would miss the table range.
  // One byte can grow to three, so the reserved size is only a start.
  for (char c : text) EncodeUtf8(Cp1252ToUnicode(static_cast<BYTE>(c)), out);
  return out;
}

std::string ShownText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const BYTE b = static_cast<BYTE>(c);
    const char32_t cp = Cp1252ToUnicode(b);
    // Tests the code point, not the byte, because most bytes in 0x80-0x9F are printable: 0x80
    // comes out as the euro sign, but 0x81 as \x81. A backslash already in the text is not
    // escaped.
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {  // C0, DEL, and the C1 stand-ins
      static const char kDigits[] = "0123456789ABCDEF";
      out += "\\x";
      out += kDigits[b >> 4];
      out += kDigits[b & 0xF];
    } else {
      EncodeUtf8(cp, out);
    }
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  size_t n = text.size();
  for (size_t i = 0; i < n;) {
    char32_t cp;
    bool valid;
    i += DecodeUtf8(s + i, n - i, cp, valid);
    // A well-formed character without a byte and a broken piece each give one '?', however many
    // bytes they took: E2 82 41 becomes "?A".
    int b = valid ? FromUnicode(cp) : -1;
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

}  // namespace mfp

namespace {

// Hands a converted text to the caller: its length when the room is 0 (a
// size query), else a copy, or ERROR_INSUFFICIENT_BUFFER when it does not fit.
template <class T, class Text>
int Deliver(const Text& text, T* out, int room) {
  // Sizes are in units of T, and a terminating zero is counted only if the caller had it
  // converted. The size query never touches `out`, which may then be null.
  if (room == 0) return static_cast<int>(text.size());
  if (text.size() > static_cast<size_t>(room)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(out, text.data(), text.size() * sizeof(T));
  return static_cast<int>(text.size());
}

}  // namespace

extern "C" int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                                   LPWSTR lpWideCharStr, int cchWideChar) {
  mfp::Page page = mfp::PageOf(CodePage);
  // A length of 0 is refused and -1 means zero-terminated. The buffers are compared by their start
  // only, and only when output is wanted.
  if (page == mfp::Page::Unknown || !lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
      (cchWideChar > 0 && !lpWideCharStr) ||
      (cchWideChar > 0 && static_cast<const void*>(lpMultiByteStr) == static_cast<const void*>(lpWideCharStr))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  DWORD allowed = page == mfp::Page::Utf8 ? MB_ERR_INVALID_CHARS
                                          : MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS;
  if (dwFlags & ~allowed) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  // With -1 the zero is converted as well, so "AB" yields 3 units. An explicit length adds no
  // zero, and the output ends without one unless the input held it.
  size_t n = cbMultiByte == -1 ? strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
  const auto* s = reinterpret_cast<const unsigned char*>(lpMultiByteStr);
  // The whole text is converted here first, so an invalid sequence or a short buffer leaves the
  // caller's buffer unwritten.
  std::vector<WCHAR> out;
  out.reserve(n);
  for (size_t i = 0; i < n;) {
    char32_t cp;
    bool valid = true;
    if (page == mfp::Page::Ansi) {
      cp = mfp::Cp1252ToUnicode(s[i++]);
    } else {
      i += mfp::DecodeUtf8(s + i, n - i, cp, valid);
    }
    if (!valid) {
      if (dwFlags & MB_ERR_INVALID_CHARS) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
      }
      cp = mfp::kReplacement;
    }
    mfp::EncodeUtf16(cp, out);
  }
  return Deliver(out, lpWideCharStr, cchWideChar);
}

extern "C" int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                                   LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                                   LPBOOL lpUsedDefaultChar) {
  mfp::Page page = mfp::PageOf(CodePage);
  // UTF-8 takes neither a default character nor the used-default flag, since its only substitute
  // is U+FFFD.
  if (page == mfp::Page::Unknown || !lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
      (cbMultiByte > 0 && !lpMultiByteStr) ||
      (page == mfp::Page::Utf8 && (lpDefaultChar || lpUsedDefaultChar))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  DWORD allowed = page == mfp::Page::Utf8
                      ? WC_ERR_INVALID_CHARS
                      : WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR | WC_NO_BEST_FIT_CHARS;
  if (dwFlags & ~allowed) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  size_t n = 0;
  if (cchWideChar == -1) {
    while (lpWideCharStr[n]) ++n;
    ++n;  // the terminating zero is converted too
  } else {
    n = static_cast<size_t>(cchWideChar);
  }
  // Only the first byte of the caller's default is used.
  char fallback = lpDefaultChar ? *lpDefaultChar : '?';
  bool usedDefault = false;
  std::string out;
  out.reserve(n);
  for (size_t i = 0; i < n;) {
    char32_t cp;
    bool valid;
    i += mfp::DecodeUtf16(lpWideCharStr + i, n - i, cp, valid);
    if (page == mfp::Page::Ansi) {
      // A surrogate pair is decoded as one character, so U+1F600 gives one fallback byte, not two.
      // A lone surrogate gives one too.
      int b = valid ? mfp::FromUnicode(cp) : -1;
      if (b < 0) usedDefault = true;
      out += b < 0 ? fallback : static_cast<char>(b);
      continue;
    }
    if (!valid) {
      if (dwFlags & WC_ERR_INVALID_CHARS) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
      }
      cp = mfp::kReplacement;
    }
    mfp::EncodeUtf8(cp, out);
  }
  // Set before the delivery, so the caller gets it for a size query and also when the buffer turns
  // out too small.
  if (lpUsedDefaultChar) *lpUsedDefaultChar = usedDefault;
  return Deliver(out, lpMultiByteStr, cbMultiByte);
}
