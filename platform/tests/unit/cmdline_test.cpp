// Command-line splitting by the Windows rules, and the way back.
#include <gtest/gtest.h>

#include "win/process.h"

namespace {

using Words = std::vector<std::string>;

// A line as a program receives it and the words it must give. The C++ escapes come on top: \\\" in
// the source is one backslash and a quote in the line.
struct SplitCase {
  const char* line;
  Words words;
};

TEST(CommandLine, SplitsByTheRunTimeRules) {
  // Before a quote, two backslashes make one and the quote keeps its meaning; an odd one left over
  // makes the quote literal. So a\\"b c" gives a\b c, and a\\\"b gives a\"b. The first word
  // follows a simpler rule, which is why "C:\dir\" ends at its second quote.
  const SplitCase cases[] = {
      {"", {}},
      {"   \t ", {}},
      {"prog", {"prog"}},
      {"  prog  a   b  ", {"prog", "a", "b"}},
      {"prog a\tb", {"prog", "a", "b"}},
      // The program name: quotes group, backslashes are plain.
      {"\"C:\\Program Files\\x.exe\" a", {"C:\\Program Files\\x.exe", "a"}},
      {"\"C:\\dir\\\" a", {"C:\\dir\\", "a"}},
      {"C:\\a\"b c\"d e", {"C:\\ab cd", "e"}},
      // Quotes and blanks in the other words.
      {"p \"two words\" x", {"p", "two words", "x"}},
      {"p a\"b c\"d", {"p", "ab cd"}},
      {"p \"\"", {"p", ""}},
      {"p \"\" \"\"", {"p", "", ""}},
      {"p a\"\"b", {"p", "ab"}},
      // Backslashes: only those before a quote are special.
      {"p a\\b c\\\\d", {"p", "a\\b", "c\\\\d"}},
      {"p a\\\"b", {"p", "a\"b"}},
      {"p a\\\\\"b c\"", {"p", "a\\b c"}},
      {"p a\\\\\\\"b", {"p", "a\\\"b"}},
      {"p \"trail\\\\\" x", {"p", "trail\\", "x"}},
      {"p \"C:\\dir\\\\\"", {"p", "C:\\dir\\"}},
      // "" inside quotes is a literal quote and quoting goes on.
      {"p \"a\"\"b c\"", {"p", "a\"b c"}},
      {"p \"\"\"\"", {"p", "\""}},
      {"p \"unterminated word", {"p", "unterminated word"}},
      // Nothing a shell would read is special.
      {"p ; $(rm -rf x) `id` | & > y", {"p", ";", "$(rm", "-rf", "x)", "`id`", "|", "&", ">", "y"}},
      {"spl -o OCM.DLL -p \"Printer 1\" -j 7  -b 4194304  C:\\TEMP\\A.MET",
       {"spl", "-o", "OCM.DLL", "-p", "Printer 1", "-j", "7", "-b", "4194304", "C:\\TEMP\\A.MET"}},
      {"spl -p\"glued value\"", {"spl", "-pglued value"}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(mfp::SplitCommandLine(c.line), c.words) << "line: [" << c.line << "]";
  }
  // A null line has no words, like an empty one.
  EXPECT_TRUE(mfp::SplitCommandLine(nullptr).empty());
}

// Checks building against splitting: the quoting may take any form as long as the same words come
// back, including empty ones, quotes and closing backslashes.
TEST(CommandLine, BuiltLinesSplitBackToTheSameWords) {
  const Words cases[] = {
      {"prog"},
      {"C:\\Program Files\\x.exe", "plain"},
      {"p", ""},
      {"p", "two words", "tab\there"},
      {"p", "quote\"inside", "\"", "\"\""},
      {"p", "back\\slash", "trail\\", "trail\\\\", "both\\\"", "C:\\dir with blank\\"},
      {"p", "; $(touch x)", "'single'"},
  };
  for (const Words& words : cases) {
    std::string line = mfp::BuildCommandLine(words);
    EXPECT_EQ(mfp::SplitCommandLine(line.c_str()), words) << "line: [" << line << "]";
  }
  EXPECT_EQ(mfp::QuoteCommandLineWord("plain"), "plain");
  // The blank forces quotes, and the last backslash is doubled because it now stands before the
  // closing quote; single, it would make that quote part of the word.
  EXPECT_EQ(mfp::QuoteCommandLineWord("a b\\"), "\"a b\\\\\"");
}

TEST(CommandLine, TailIsWhatFollowsTheProgramName) {
  // The tail is the raw rest of the line: blanks before it are skipped, but its own quotes stay,
  // as the next check shows with "q".
  EXPECT_STREQ(mfp::CommandLineTail("prog  -a b"), "-a b");
  EXPECT_STREQ(mfp::CommandLineTail("\"C:\\Program Files\\x.exe\"   \"q\" r"), "\"q\" r");
  // Without arguments, or without a line, the answer is an empty string and not a null pointer, so
  // a caller can read it directly.
  EXPECT_STREQ(mfp::CommandLineTail("  prog"), "");
  EXPECT_STREQ(mfp::CommandLineTail(nullptr), "");
}

}  // namespace
