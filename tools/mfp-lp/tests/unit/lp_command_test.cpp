// mfp-lp's command line and page lists, as tables of what a user types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lp_command.h"

namespace mfplp {
namespace {

bool Parse(std::vector<std::string> words, LpCommand* c, std::string* error) {
  words.insert(words.begin(), "mfp-lp");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  return ParseLpCommand(static_cast<int>(argv.size()), argv.data(), c, error);
}

TEST(LpCommand, TakesTheOptionsOfLp) {
  LpCommand c;
  std::string error;
  ASSERT_TRUE(Parse({"-d", "Office", "-n3", "-o", "media=A4", "-olandscape", "-t", "Report", "-P", "1-3,5", "-q",
                     "--preview", "out", "--ui-script", "answers.txt", "a.txt", "b.png"},
                    &c, &error))
      << error;
  EXPECT_EQ(c.printer, "Office");
  EXPECT_EQ(c.copies, 3);
  ASSERT_EQ(c.options.size(), 2u);
  EXPECT_EQ(c.options[0], (std::pair<std::string, std::string>{"media", "A4"}));
  EXPECT_EQ(c.options[1], (std::pair<std::string, std::string>{"landscape", "true"}));
  EXPECT_EQ(c.title, "Report");
  EXPECT_EQ(c.pages, "1-3,5");
  EXPECT_TRUE(c.quiet);
  EXPECT_EQ(c.preview, "out");
  EXPECT_EQ(c.uiScript, "answers.txt");
  EXPECT_EQ(c.files, (std::vector<std::string>{"a.txt", "b.png"}));
}

TEST(LpCommand, RefusesWhatLpWouldRefuse) {
  const struct {
    std::vector<std::string> words;
    const char* says;
  } cases[] = {
      {{}, "a file to print"},
      {{"-n", "0", "a"}, "copies"},
      {{"-n", "1000", "a"}, "copies"},
      {{"-n", "two", "a"}, "copies"},
      {{"-o", "=A4", "a"}, "name=value"},
      {{"-o", "media=", "a"}, "name=value"},
      {{"-P", "3-1", "a"}, "page list"},
      {{"-P", "x", "a"}, "page list"},
      {{"-d"}, "-d needs a value"},
      {{"a", "--ui-script"}, "--ui-script needs a value"},
      {{"-x", "a"}, "unknown option -x"},
      {{"--colour", "a"}, "unknown option --colour"},
      {{"--test-page", "a"}, "prints no files"},
      {{"-j", "0", "a"}, "threads"},
  };
  for (const auto& c : cases) {
    LpCommand command;
    std::string error;
    EXPECT_FALSE(Parse(c.words, &command, &error)) << c.says;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(LpCommand, PageListsSelectTheirPages) {
  const struct {
    const char* list;
    std::vector<int> selected;  // of pages 1 to 9
  } cases[] = {
      {"1", {1}}, {"2-4", {2, 3, 4}}, {"1,3,5-6", {1, 3, 5, 6}}, {"8-", {8, 9}}, {"4-4,4", {4}},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<int, int>> ranges;
    ASSERT_TRUE(ParsePageList(c.list, &ranges)) << c.list;
    std::vector<int> got;
    for (int p = 1; p <= 9; ++p)
      if (PageSelected(ranges, p)) got.push_back(p);
    EXPECT_EQ(got, c.selected) << c.list;
  }
  std::vector<std::pair<int, int>> ranges;
  for (const char* bad : {"", ",", "1,", "0", "-3", "2-1", "1-2-3", "a"}) EXPECT_FALSE(ParsePageList(bad, &ranges)) << bad;
}

}  // namespace
}  // namespace mfplp
