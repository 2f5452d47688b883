// The drawing order of right-to-left text (win/fontengine.h VisualOrder),
// as tables of what is typed and what is drawn from left to right. Hebrew letters are Windows-1255 codes:
// E0 alef, E1 bet, E5 vav, EC lamed, ED final mem, F9 shin; C8 a point.
#include <gtest/gtest.h>

#include <string>

#include "win/fontengine.h"
#include "win/gdi.h"

namespace mfp::gdi {
namespace {

TEST(ReadingOrder, RightToLeftRunsTurnAndDigitsAndLatinKeepTheirOrder) {
  const struct {
    const char* what;
    std::string typed;
    int charSet;
    bool rightToLeft;
    std::string drawn;
  } cases[] = {
      {"a Hebrew word", "\xF9\xEC\xE5\xED", HEBREW_CHARSET, true, "\xED\xE5\xEC\xF9"},
      {"a Hebrew word in a left-to-right text", "\xF9\xEC\xE5\xED", HEBREW_CHARSET, false, "\xED\xE5\xEC\xF9"},
      {"Latin, either way", "ABC", HEBREW_CHARSET, true, "ABC"},
      {"Latin", "ABC", ANSI_CHARSET, false, "ABC"},
      {"Hebrew, a blank and a number", "\xE0\xE1 123", HEBREW_CHARSET, true, "123 \xE1\xE0"},
      {"Hebrew inside Latin", "AB \xE0\xE1 CD", HEBREW_CHARSET, false, "AB \xE1\xE0 CD"},
      {"Latin inside Hebrew", "\xE0 AB \xE1", HEBREW_CHARSET, true, "\xE1 AB \xE0"},
      {"a point stays with its letter", "\xE1\xC8\xE0", HEBREW_CHARSET, true, "\xE0\xE1\xC8"},
      {"the same codes in the Western set are Latin", "\xF9\xEC", ANSI_CHARSET, true, "\xF9\xEC"},
      {"a mark at the end of a right-to-left text", "\xE0\xE1!", HEBREW_CHARSET, true, "!\xE1\xE0"},
      {"a mark at the end of a left-to-right text", "\xE0\xE1!", HEBREW_CHARSET, false, "\xE1\xE0!"},
      {"a symbol font's codes, marks too, are left-to-right", "ab!", SYMBOL_CHARSET, true, "ab!"},
      {"brackets in a right-to-left text are mirrored", "\xE0(\xE1)", HEBREW_CHARSET, true, "(\xE1)\xE0"},
      {"brackets around Hebrew in a left-to-right text", "A (\xE0\xE1)", HEBREW_CHARSET, false, "A (\xE1\xE0)"},
      {"a right-to-left mark joins a number to the Hebrew before it", "\xE0 1\xFE", HEBREW_CHARSET, false,
       "\xFE" "1 \xE0"},
      {"nothing", "", HEBREW_CHARSET, true, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(VisualOrder(c.typed, c.charSet, c.rightToLeft), c.drawn) << c.what;
}

}  // namespace
}  // namespace mfp::gdi
