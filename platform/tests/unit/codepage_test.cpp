/*
 * Checks the conversions between Windows-1252, UTF-16 and UTF-8, through the Win32 calls and
 * through the mfp string helpers. Bytes are sent out and back, so a wrong entry in either
 * direction shows, and iconv gives a second opinion where it has an answer. Further tables fix how
 * malformed or unmappable text degrades and which error code a refused call leaves. The last error
 * is shared state, so it is reset before the calls whose code is checked.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <functional>
#include <string>
#include <vector>

#include "win/errors.h"
#include "win/strings.h"

namespace {

const int kUnassigned[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

bool IsUnassigned(int b) {
  for (int u : kUnassigned)
    if (u == b) return true;
  return false;
}

// The C library's converter, as an independent reference. It refuses the
// five unassigned bytes, so it answers nothing for them.
std::string IconvCp1252ToUtf8(char byte) {
  iconv_t cd = iconv_open("UTF-8", "CP1252");
  // A missing converter yields a text that no single byte converts to, so the comparison fails
  // openly.
  if (cd == reinterpret_cast<iconv_t>(-1)) return "<no iconv>";
  char in[1] = {byte};
  char out[8];
  char* ip = in;
  char* op = out;
  // iconv moves op past what it wrote, so the result is the range from out to op. One character of
  // this code page needs at most three bytes.
  size_t il = 1, ol = sizeof(out);
  size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  return r == static_cast<size_t>(-1) ? std::string() : std::string(out, op);
}

TEST(CodePage, EveryByteRoundTripsThroughUtf16) {
  for (int b = 0; b < 256; ++b) {
    char in = static_cast<char>(b);
    WCHAR w = 0xFFFF;
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, &in, 1, &w, 1), 1) << b;
    if (IsUnassigned(b)) {
      EXPECT_EQ(w, b) << "unassigned bytes map to the C1 control of the same value";
    }
    char back = 0;
    // Starts TRUE, so the check below proves that the call cleared it.
    BOOL lost = TRUE;
    ASSERT_EQ(WideCharToMultiByte(1252, 0, &w, 1, &back, 1, nullptr, &lost), 1) << b;
    EXPECT_EQ(static_cast<unsigned char>(back), b);
    EXPECT_FALSE(lost) << b;
  }
  const char euro = '\x80';
  WCHAR w = 0;
  MultiByteToWideChar(CP_ACP, 0, &euro, 1, &w, 1);
  EXPECT_EQ(w, 0x20AC);
}

TEST(CodePage, EveryByteRoundTripsThroughUtf8AndMatchesIconv) {
  for (int b = 1; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    std::string utf8 = mfp::Cp1252ToUtf8(one);
    EXPECT_EQ(mfp::Utf8ToCp1252(utf8), one) << b;
    if (!IsUnassigned(b)) {
      EXPECT_EQ(utf8, IconvCp1252ToUtf8(static_cast<char>(b))) << b;
    } else {
      // Code points 0x80 to 0xBF take two UTF-8 bytes, C2 and then the value itself: byte 0x81
      // becomes C2 81.
      EXPECT_EQ(utf8, std::string("\xC2") + static_cast<char>(b)) << b;
    }
  }
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(mfp::Utf8ToCp1252(mfp::Cp1252ToUtf8(all)), all) << "the zero byte is text too";
}

TEST(CodePage, ShownTextEscapesEveryControlByte) {
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    const bool control = b < 0x20 || b == 0x7F || IsUnassigned(b);
    char escaped[8];
    snprintf(escaped, sizeof escaped, "\\x%02X", b);
    EXPECT_EQ(mfp::ShownText(one), control ? std::string(escaped) : mfp::Cp1252ToUtf8(one)) << b;
  }
  // Bytes 1B, 0D and 0A turn into escapes, while the backslash itself passes unchanged.
  EXPECT_EQ(mfp::ShownText("B\xFCro\x1B[2J\r\n\\x"), "B\xC3\xBCro\\x1B[2J\\x0D\\x0A\\x");
}

TEST(CodePage, WhatWindows1252LacksBecomesAQuestionMark) {
  // The number of question marks is part of the contract. A sequence cut short or a valid
  // character without a 1252 byte gives one, but overlong forms and encoded surrogates give one
  // per byte: C0 AF gives two, ED A0 80 three.
  struct Case {
    const char* utf8;
    const char* expected;
  } cases[] = {
      {"\xE6\x97\xA5\xE6\x9C\xAC", "??"},  // two CJK characters
      {"caf\xC3\xA9", "caf\xE9"},
      {"\xE2\x82\xAC", "\x80"},          // euro sign
      {"\xC2\x80", "?"},                  // a C1 control 1252 has no byte for
      {"\xC3", "?"},                      // cut short
      {"\xE2\x82", "?"},                  // cut short in a three-byte form
      {"\xC0\xAF", "??"},                 // overlong
      {"\xED\xA0\x80", "???"},            // an encoded surrogate
      {"\xF0\x9D\x84\x9E", "?"},          // outside the basic plane
      {"a\xFF" "b", "a?b"},
  };
  for (const Case& c : cases) EXPECT_EQ(mfp::Utf8ToCp1252(c.utf8), c.expected) << c.utf8;

  const WCHAR text[] = {'a', 0x4E2D, 0xD800, 'b'};  // a CJK character and a lone surrogate
  char out[8] = {};
  BOOL lost = FALSE;
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, 4, out, sizeof(out), nullptr, &lost), 4);
  EXPECT_EQ(std::string(out, 4), "a??b");
  EXPECT_TRUE(lost);
  // A caller's default character replaces the question mark, and the lost flag may be left out.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, 4, out, sizeof(out), "#", nullptr), 4);
  EXPECT_EQ(std::string(out, 4), "a##b");
}

TEST(CodePage, Utf8WithSurrogatePairs) {
  const char* utf8 = "\xE2\x82\xAC\xF0\x9D\x84\x9E";  // euro sign, musical G clef
  // Length -1 takes the terminator along: one unit for the euro, two for the clef and one zero
  // make 4. On the way back it is 3 + 4 + 1 = 8 bytes.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0), 4) << "size query counts the zero";
  WCHAR w[4];
  ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, utf8, -1, w, 4), 4);
  EXPECT_EQ(w[0], 0x20AC);
  // The clef is U+1D11E. Less 0x10000 that is 0xD11E, whose upper ten bits 0x34 give D834 and
  // lower ten bits 0x11E give DD1E.
  EXPECT_EQ(w[1], 0xD834);
  EXPECT_EQ(w[2], 0xDD1E);
  EXPECT_EQ(w[3], 0);
  char back[16];
  ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, w, -1, back, sizeof(back), nullptr, nullptr), 8);
  EXPECT_STREQ(back, utf8);

  const char broken[] = "a\xC3";
  WCHAR out[4];
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, broken, 2, out, 4), 2);
  EXPECT_EQ(out[1], 0xFFFD);
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, broken, 2, out, 4), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

TEST(CodePage, ArgumentErrorsAsWindowsReportsThem) {
  // Static storage lets the lambdas below use both buffers without capturing them.
  static WCHAR w[2] = {'a', 0};
  static char c[2];
  struct Case {
    std::function<int()> call;
    DWORD error;
  } cases[] = {
      {[] { return MultiByteToWideChar(932, 0, "a", 1, w, 2); }, ERROR_INVALID_PARAMETER},
      {[] { return MultiByteToWideChar(CP_ACP, 0, "abc", 3, w, 2); }, ERROR_INSUFFICIENT_BUFFER},
      {[] { return MultiByteToWideChar(CP_ACP, 0, "a", 0, w, 2); }, ERROR_INVALID_PARAMETER},
      {[] { return MultiByteToWideChar(CP_ACP, 0, nullptr, 1, w, 2); }, ERROR_INVALID_PARAMETER},
      {[] { return MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "a", 1, w, 2); }, ERROR_INVALID_FLAGS},
      {[] { return WideCharToMultiByte(CP_UTF8, 0, w, 1, c, 2, "?", nullptr); }, ERROR_INVALID_PARAMETER},
      {[] { return WideCharToMultiByte(CP_ACP, WC_ERR_INVALID_CHARS, w, 1, c, 2, nullptr, nullptr); },
       ERROR_INVALID_FLAGS},
      {[] { return WideCharToMultiByte(CP_ACP, 0, w, -1, c, 1, nullptr, nullptr); }, ERROR_INSUFFICIENT_BUFFER},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SetLastError(0);
    EXPECT_EQ(cases[i].call(), 0) << i;
    EXPECT_EQ(GetLastError(), cases[i].error) << i;
  }
}

}  // namespace
