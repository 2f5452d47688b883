/*
 * Checks the Windows-style text formatter through its three entrances: wsprintf, the size-bounded
 * wsprintfn and wvsprintf with an argument list. A table pairs each expected text with a small
 * function that formats into a given buffer, and one loop compares both the text and the returned
 * length. Separate tests cover the built-in output limit, small and zero sizes, and arguments
 * passed on by a variadic caller. Where stray writes matter, the buffer is filled with 'Z' first,
 * so an untouched byte can be told from a written one.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>

#include "win/strings.h"

namespace {

// The call is wrapped in a function because each case passes arguments of its own number and
// types, which a plain table column could not hold.
struct Case {
  const char* expected;
  std::function<int(char*)> format;
};

const WCHAR kWide[] = {'w', 'i', 'd', 'e', 0};
// Converted to code page 1252 these become E9, 80 and '?', the last standing in for the character
// without a match.
const WCHAR kAccented[] = {0x00E9, 0x20AC, 0x4E2D, 0};  // é € and a character 1252 lacks

// Some rules the cases fix: '-' wins over '0', so "%-05d" pads with spaces on the right. A width
// never cuts, but a precision does, and before padding: "%5.2s" of "abc" is "ab" behind three
// spaces. The prefix counts towards the width, so "%#06X" of 0x1F is 0X001F. 'h' keeps 16 bits:
// 65535 reads as -1, and 65537 as 1. An unknown letter is copied without its '%', and a lone '%'
// at the end gives nothing.
const Case kCases[] = {
    {"0", [](char* b) { return wsprintf(b, "%d", 0); }},
    {"-1", [](char* b) { return wsprintf(b, "%d", -1); }},
    {"-2147483648", [](char* b) { return wsprintf(b, "%d", INT_MIN); }},
    {"7", [](char* b) { return wsprintf(b, "%i", 7); }},
    {"4294967295", [](char* b) { return wsprintf(b, "%u", -1); }},
    {"ff", [](char* b) { return wsprintf(b, "%x", 255); }},
    {"ABCDEF", [](char* b) { return wsprintf(b, "%X", 0xABCDEF); }},
    {"-5", [](char* b) { return wsprintf(b, "%ld", static_cast<LONG>(-5)); }},
    {"123456789", [](char* b) { return wsprintf(b, "%li", static_cast<LONG>(123456789)); }},
    {"4294967295", [](char* b) { return wsprintf(b, "%lu", static_cast<DWORD>(0xFFFFFFFF)); }},
    {"deadbeef", [](char* b) { return wsprintf(b, "%lx", static_cast<DWORD>(0xDEADBEEF)); }},
    {"FFFFFFFF", [](char* b) { return wsprintf(b, "%08lX", static_cast<LONG>(-1)); }},
    {"FFFFFFFE", [](char* b) { return wsprintf(b, "%08lX", static_cast<LONG>(-2)); }},
    {"00001234", [](char* b) { return wsprintf(b, "%08lX", static_cast<LONG>(0x1234)); }},
    {"   42", [](char* b) { return wsprintf(b, "%5d", 42); }},
    {"42   |", [](char* b) { return wsprintf(b, "%-5d|", 42); }},
    {"00042", [](char* b) { return wsprintf(b, "%05d", 42); }},
    {"-0042", [](char* b) { return wsprintf(b, "%05d", -42); }},
    {"42   |", [](char* b) { return wsprintf(b, "%-05d|", 42); }},
    {"12345", [](char* b) { return wsprintf(b, "%3d", 12345); }},
    {"007", [](char* b) { return wsprintf(b, "%.3d", 7); }},
    {"0xff", [](char* b) { return wsprintf(b, "%#x", 255); }},
    {"0X001F", [](char* b) { return wsprintf(b, "%#06X", 0x1F); }},
    {"-1", [](char* b) { return wsprintf(b, "%hd", 65535); }},
    {"1", [](char* b) { return wsprintf(b, "%hu", 65537); }},
    {"abc", [](char* b) { return wsprintf(b, "%s", "abc"); }},
    {"   ab", [](char* b) { return wsprintf(b, "%5s", "ab"); }},
    {"ab   |", [](char* b) { return wsprintf(b, "%-5s|", "ab"); }},
    {"ab", [](char* b) { return wsprintf(b, "%.2s", "abcdef"); }},
    {"   ab|", [](char* b) { return wsprintf(b, "%5.2s|", "abc"); }},
    {"abc", [](char* b) { return wsprintf(b, "%.*s", 3, "abcdef"); }},
    {"   7", [](char* b) { return wsprintf(b, "%*d", 4, 7); }},
    {"(null)", [](char* b) { return wsprintf(b, "%s", static_cast<const char*>(nullptr)); }},
    {"\xE9t\xE9", [](char* b) { return wsprintf(b, "%s", "\xE9t\xE9"); }},
    {"x", [](char* b) { return wsprintf(b, "%hs", "x"); }},
    {"wide", [](char* b) { return wsprintf(b, "%S", kWide); }},
    {"wide", [](char* b) { return wsprintf(b, "%ls", kWide); }},
    {"\xE9\x80?", [](char* b) { return wsprintf(b, "%S", kAccented); }},
    {"x", [](char* b) { return wsprintf(b, "%c", 'x'); }},
    {"  x", [](char* b) { return wsprintf(b, "%3c", 'x'); }},
    {"\xE9", [](char* b) { return wsprintf(b, "%C", 0x00E9); }},
    {"100%", [](char* b) { return wsprintf(b, "100%%"); }},
    {"y", [](char* b) { return wsprintf(b, "%y"); }},
    {"end", [](char* b) { return wsprintf(b, "end%"); }},
    // Formats the system builds.
    {"QL5", [](char* b) { return wsprintf(b, "%s%d", "QL", 5); }},
    {"A1-2", [](char* b) { return wsprintf(b, "%s%d-%d", "A", 1, 2); }},
    {"QLIMG12.MET", [](char* b) { return wsprintf(b, "QLIMG%lu.MET", static_cast<DWORD>(12)); }},
    {"\\\\.\\Usbscan3", [](char* b) { return wsprintf(b, "\\\\.\\Usbscan%d", 3); }},
    {"Error Code = -5", [](char* b) { return wsprintf(b, "Error Code = %d", -5); }},
    {"C:\\x\\0", [](char* b) { return wsprintf(b, "%s\\0", "C:\\x"); }},
};

TEST(Wsprintf, FormatsTheWindowsSubset) {
  for (const Case& c : kCases) {
    char buf[64];
    // With no zeros left in the buffer, a missing terminator shows up as trailing 'Z's in the
    // comparison.
    memset(buf, 'Z', sizeof(buf));
    int n = c.format(buf);
    EXPECT_STREQ(buf, c.expected);
    EXPECT_EQ(n, static_cast<int>(strlen(c.expected))) << c.expected;
  }
}

// The text is longer than the limit and the buffer reaches beyond it, so the cut must come from
// the formatter itself. The limit includes the closing zero.
TEST(Wsprintf, StopsAtTheWindowsLimit) {
  std::string longText(3000, 'a');
  std::string buf(2000, 'Z');
  int n = wsprintf(buf.data(), "%s%s", longText.c_str(), "tail");
  EXPECT_EQ(n, WSPRINTF_LIMIT - 1);
  EXPECT_EQ(buf[WSPRINTF_LIMIT - 1], '\0');
  // The first byte that is not 'a' is the terminator, so the long text fills all the room and
  // nothing of "tail" gets in.
  EXPECT_EQ(buf.find_first_not_of('a'), static_cast<size_t>(WSPRINTF_LIMIT - 1));
  EXPECT_EQ(buf[WSPRINTF_LIMIT], 'Z') << "nothing written past the limit";
}

// The size counts the closing zero: 11 just holds the ten letters, 8 holds seven and 1 only the
// zero. Padding uses up room like text does, so "%100s" in 5 bytes gives four spaces and never
// reaches the letters.
TEST(Wsprintf, BoundedVariantNeverWritesPastTheSize) {
  struct Bounded {
    size_t size;
    const char* fmt;
    const char* expected;
  } cases[] = {
      {8, "%s", "abcdefg"},   // "abcdefghij" cut, zero at the end
      {11, "%s", "abcdefghij"},
      {1, "%s", ""},
      {5, "%100s", "    "},    // a width beyond the room
      {6, "%-100s|", "abcde"},
      {4, "%999999999999s", "   "},  // absurd widths are cut, not looped over
  };
  for (const Bounded& c : cases) {
    char buf[32];
    memset(buf, 'Z', sizeof(buf));
    int n = mfp::wsprintfn(buf, c.size, c.fmt, "abcdefghij");
    EXPECT_STREQ(buf, c.expected) << c.fmt << " in " << c.size;
    EXPECT_EQ(n, static_cast<int>(strlen(c.expected)));
    // The byte at index size is the first one out of bounds and must still hold the fill.
    EXPECT_EQ(buf[c.size], 'Z') << c.fmt << " in " << c.size;
  }
  // With size 0 there is no room even for the terminator, so nothing is written and the count is
  // 0.
  char untouched = 'Z';
  EXPECT_EQ(mfp::wsprintfn(&untouched, 0, "%s", "abc"), 0);
  EXPECT_EQ(untouched, 'Z');
}

// A variadic caller in the style of a logging function, handing its arguments on as a va_list. No
// size is passed, so out must have room for the whole text.
int Trace(char* out, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  int n = wvsprintf(out, fmt, args);
  // The list is used up by wvsprintf and must be closed before returning; only the count is kept.
  va_end(args);
  return n;
}

// A string followed by a number shows that arguments of different types are fetched from the list
// in order.
TEST(Wsprintf, ListFormTakesTheCallersArguments) {
  char buf[256];
  const char* expected = "ERROR: CreateFile(C:\\A.INI) failed.  error=2\n";
  EXPECT_EQ(Trace(buf, "ERROR: CreateFile(%s) failed.  error=%d\n", "C:\\A.INI", 2), static_cast<int>(strlen(expected)));
  EXPECT_STREQ(buf, expected);
}

}  // namespace
