/*
 * Checks the string functions against tables of inputs and expected results: copying, joining,
 * comparing, changing case and stepping through text. Bytes above 0x7F are taken as Windows-1252,
 * so accented letters have case partners too. The hand-written cases cover limits, null arguments
 * and single characters passed as pointers. A last test compares every byte except zero with the C
 * library's Unicode tables and needs a UTF-8 locale while it runs.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <cwctype>

#include "win/strings.h"

namespace {

TEST(Lstr, CopyWithLimitCopiesAtMostOneLessAndTerminates) {
  struct Case {
    const char* src;
    int n;
    const char* expected;  // null: the destination stays untouched
  } cases[] = {
      {"hello", 6, "hello"}, {"hello", 100, "hello"}, {"hello", 5, "hell"},
      {"hello", 1, ""},      {"", 4, ""},             {"hello", 0, nullptr},
      {"hello", -3, nullptr},
  };
  for (const Case& c : cases) {
    char dst[16];
    // The filler shows which bytes a call has written. The zero in the last place keeps dst a
    // proper string when a check prints it.
    memset(dst, 'Z', sizeof(dst));
    dst[15] = '\0';
    EXPECT_EQ(lstrcpyn(dst, c.src, c.n), dst);
    if (c.expected) {
      EXPECT_STREQ(dst, c.expected) << c.src << " " << c.n;
      // With "hello" and a limit of 5, "hell" takes bytes 0 to 3 and the zero byte 4, so byte 5
      // must still be the filler.
      EXPECT_EQ(dst[strlen(c.expected) + 1], 'Z') << "nothing written after the zero";
    } else {
      EXPECT_EQ(dst[0], 'Z') << c.n;
    }
  }
  // A source without a terminator is read no further than the limit.
  const char unterminated[4] = {'a', 'b', 'c', 'd'};
  char dst[8];
  // A limit of 5 leaves room for four characters and the zero, so the fifth source byte, which
  // does not exist, is never looked at.
  EXPECT_STREQ(lstrcpyn(dst, unterminated, 5), "abcd");
  EXPECT_STREQ(lstrcpyn(dst, unterminated, 3), "ab");
}

TEST(Lstr, NullArgumentsAreRefusedWithoutWriting) {
  char dst[4] = "abc";
  EXPECT_EQ(lstrcpy(dst, nullptr), nullptr);
  EXPECT_EQ(lstrcpyn(dst, nullptr, 4), nullptr);
  EXPECT_EQ(lstrcat(dst, nullptr), nullptr);
  EXPECT_EQ(lstrcpy(nullptr, "x"), nullptr);
  // One check after all the refused calls is enough, since a write by any of them would have
  // changed the text.
  EXPECT_STREQ(dst, "abc");
  EXPECT_EQ(lstrlen(nullptr), 0);
  EXPECT_EQ(lstrlen("abc"), 3);
}

TEST(Lstr, CopyAndConcatenate) {
  char buf[32];
  EXPECT_EQ(lstrcpy(buf, "Velloran"), buf);
  EXPECT_EQ(lstrcat(buf, " 10.36"), buf);
  EXPECT_STREQ(buf, "Velloran 10.36");
}

TEST(Lstr, CompareIsByteOrderAndNullSortsFirst) {
  EXPECT_EQ(lstrcmp("abc", "abc"), 0);
  EXPECT_LT(lstrcmp("abc", "abd"), 0);
  EXPECT_GT(lstrcmp("a", "B"), 0) << "case-sensitive, in byte order";
  EXPECT_GT(lstrcmp("\xE9", "z"), 0) << "bytes compare unsigned";
  EXPECT_LT(lstrcmp("ab", "abc"), 0);
  EXPECT_LT(lstrcmp(nullptr, ""), 0);
  EXPECT_GT(lstrcmp("", nullptr), 0);
  EXPECT_EQ(lstrcmp(nullptr, nullptr), 0);
}

TEST(Lstr, CompareWithoutCaseFoldsWindows1252Letters) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"Default DevMode", "DEFAULT DEVMODE", 0},
      {".cw", ".CW", 0},
      {"\xC9" "cole", "\xE9" "COLE", 0},   // École / éCOLE
      {"\xC7" "a", "\xE7" "A", 0},         // Ça / çA
      {"\x8A\x8C\x8E", "\x9A\x9C\x9E", 0},  // ŠŒŽ / šœž
      {"\x9F", "\xFF", 0},                  // Ÿ / ÿ
      {"\xD7", "\xF7", -1},                 // × and ÷ are not a case pair
      {"\xDF", "SS", 1},                    // ß has no capital in this code page
      {"abc", "ABD", -1},
      {"ABD", "abc", 1},
      {"a_", "AB", -1},                     // folded to lower case, '_' < 'b'
  };
  // The direction of folding shows in "a_" and "AB": '_' is 0x5F, below 'b' at 0x62 but above 'B'
  // at 0x42, so folding to capitals would turn the order round.
  for (const Case& c : cases) {
    int r = lstrcmpi(c.a, c.b);
    // Only the sign of the result counts, so it is reduced to -1, 0 or 1 before comparing.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
  }
}

TEST(CharCase, ConvertsInPlaceOrASingleCharacter) {
  // The literal is split after \xDF because a hex escape takes in every hex digit that follows,
  // and the 'e' is one.
  char text[] = "stra\xDF" "e \xE9t\xE9 \xFF \x9A \xF7";
  EXPECT_EQ(CharUpper(text), text);
  EXPECT_STREQ(text, "STRA\xDF" "E \xC9T\xC9 \x9F \x8A \xF7");
  EXPECT_EQ(AnsiLower(text), text);
  EXPECT_STREQ(text, "stra\xDF" "e \xE9t\xE9 \xFF \x9A \xF7");
  // A pointer value that fits in 16 bits is taken as a character, not as an address, and the
  // converted character comes back in the same form.
  EXPECT_EQ(CharUpper(reinterpret_cast<LPSTR>(static_cast<uintptr_t>('a'))),
            reinterpret_cast<LPSTR>(static_cast<uintptr_t>('A')));
  EXPECT_EQ(AnsiUpper(reinterpret_cast<LPSTR>(static_cast<uintptr_t>(0xE9))),
            reinterpret_cast<LPSTR>(static_cast<uintptr_t>(0xC9)));
  char buf[] = "abcdef";
  EXPECT_EQ(CharUpperBuff(buf, 3), 3u);
  EXPECT_STREQ(buf, "ABCdef");
}

TEST(CharCase, NextAndPreviousStayInsideTheString) {
  const char* s = "ab";
  EXPECT_EQ(CharNext(s), s + 1);
  // At the terminating zero there is nothing further to step to, so the pointer stays. CharPrev
  // does the same at the start.
  EXPECT_EQ(CharNext(s + 2), s + 2);
  EXPECT_EQ(CharPrev(s, s + 2), s + 1);
  EXPECT_EQ(CharPrev(s, s), s);
  EXPECT_EQ(AnsiNext(s), s + 1);
}

// The C library's Unicode tables are an independent reference for the case
// rules and character classes of every byte of the code page.
TEST(CharCase, EveryByteMatchesTheUnicodeRules) {
  // In the plain "C" locale the wide functions would not know letters beyond ASCII, so without
  // this locale the comparison would mean nothing.
  ASSERT_NE(setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int b = 1; b < 256; ++b) {
    char in = static_cast<char>(b);
    WCHAR w = 0;
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, &in, 1, &w, 1), 1);
    // Brings a converted character back to its byte: 0xFF is U+00FF, its capital is U+0178, and
    // that is byte 0x9F. If the code page lacks the result, the byte is expected to stay
    // unchanged.
    auto toByte = [&](wint_t u) {
      WCHAR wc = static_cast<WCHAR>(u);
      char out = 0;
      BOOL lost = FALSE;
      WideCharToMultiByte(CP_ACP, 0, &wc, 1, &out, 1, nullptr, &lost);
      return lost ? static_cast<BYTE>(b) : static_cast<BYTE>(out);  // no partner in the code page
    };
    EXPECT_EQ(mfp::UpperCp1252(static_cast<BYTE>(b)), toByte(towupper(w))) << b;
    EXPECT_EQ(mfp::LowerCp1252(static_cast<BYTE>(b)), toByte(towlower(w))) << b;
    EXPECT_EQ(!!IsCharAlpha(in), !!iswalpha(w)) << b;
    // Only the ten ASCII digits are added to the letters, so superscript digits of the code page
    // do not count as alphanumeric.
    EXPECT_EQ(!!IsCharAlphaNumeric(in), iswalpha(w) || (b >= '0' && b <= '9')) << b;
    EXPECT_EQ(!!IsCharUpper(in), !!iswupper(w)) << b;
    EXPECT_EQ(!!IsCharLower(in), !!iswlower(w)) << b;
  }
  // The locale belongs to the whole process, so it is put back for the tests that follow.
  setlocale(LC_CTYPE, "C");
}

}  // namespace
