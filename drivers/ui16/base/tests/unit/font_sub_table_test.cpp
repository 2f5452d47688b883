// The font substitution table as the fonts page's lines and back: twins
// and delete entries, exact sizes, malformed tables and lines.
#include "ui16/font_sub_table.h"

#include <gtest/gtest.h>

#include "font_sub_support.h"

#include <string>
#include <vector>

namespace {

std::vector<char> Table(const std::vector<std::pair<std::string, std::string>>& pairs) {
  return fontsubtest::Table(pairs);
}

std::vector<std::string> Lines(const std::vector<char>& table) {
  return FontSubLines(table.data(), DWORD(table.size()));
}

TEST(FontSubTableTest, TablesShowOneLinePerPairButTwinsAndDeleteEntries) {
  struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> pairs;
    std::vector<std::string> lines;
  } cases[] = {
      {"plain pairs", {{"Arial", "Swiss"}, {"Courier New", "Courier"}}, {"Arial => Swiss", "Courier New => Courier"}},
      {"a suffixed pair and its twin",
       {{"Arial (Western)", "X"}, {"Arial", "X"}},
       {"Arial (Western) => X"}},
      {"a twin to another printer face is a pair of its own",
       {{"Arial (Western)", "X"}, {"Arial", "Y"}},
       {"Arial (Western) => X", "Arial => Y"}},
      {"a face that only begins like the suffixed one",
       {{"Arial Black (Western)", "X"}, {"Arial", "X"}},
       {"Arial Black (Western) => X", "Arial => X"}},
      {"delete entries are not shown", {{"Courier", ""}, {"Times New Roman", "Roman"}}, {"Times New Roman => Roman"}},
      {"empty", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Lines(Table(c.pairs)), c.lines);
  }
}

TEST(FontSubTableTest, ATableWithoutItsEndIsReadOnlyAsFarAsItsSize) {
  const std::string bytes("Arial\0Swiss\0Courier", 19);  // no end, the last pair cut
  EXPECT_EQ(FontSubLines(bytes.data(), DWORD(bytes.size())), (std::vector<std::string>{"Arial => Swiss"}));
  EXPECT_TRUE(FontSubLines(nullptr, 10).empty());
}

TEST(FontSubTableTest, ALongLineIsCutToTheLineSize) {
  const std::string face(200, 'a');
  const std::vector<std::string> lines = Lines(Table({{face, "X"}}));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), size_t(FONTSUB_LINE - 1));
}

TEST(FontSubTableTest, LinesBecomePairsWithTheirTwinsAtTheExactSize) {
  const std::vector<std::string> lines = {"Arial (Western) => X", "Courier New => Courier", "no separator here"};
  const std::vector<char> table = FontSubTable(lines, {}, {});
  EXPECT_EQ(table, Table({{"Arial (Western)", "X"}, {"Arial", "X"}, {"Courier New", "Courier"}}));
  // What was saved reads back as the same lines (the bad one dropped).
  EXPECT_EQ(Lines(table), (std::vector<std::string>{"Arial (Western) => X", "Courier New => Courier"}));
}

TEST(FontSubTableTest, LongSuffixedLinesFitTheirTable) {
  // Each line stands for two pairs of nearly its own length: more than a
  // block of one line's size per line would hold.
  std::vector<std::string> lines;
  for (int i = 0; i < 20; ++i) {
    std::string face = std::string(60, char('a' + i)) + " (Central European)";
    lines.push_back(face + " => " + std::string(FONTSUB_LINE - 1 - face.size() - 4, 'P'));
  }
  const std::vector<char> table = FontSubTable(lines, {}, {});
  size_t expected = 1;
  for (const std::string& line : lines) {
    const size_t split = line.find(" => ");
    const size_t face = split, printer = line.size() - split - 4, bare = line.find(" (");
    expected += (face + 1 + printer + 1) + (bare + 1 + printer + 1);
  }
  EXPECT_EQ(table.size(), expected);
  EXPECT_GT(table.size(), lines.size() * FONTSUB_LINE);
  EXPECT_EQ(Lines(table), lines);
}

TEST(FontSubTableTest, ResidentFacesThatAreDisplayFontsGetDeleteEntries) {
  const std::vector<FaceCharSet> resident = {{"Courier", 0}, {"Courier", 0}, {"Roman", 0}, {"Symbol", 2},
                                             {"Swiss", 0}};
  const std::vector<FaceCharSet> display = {{"Courier", 0}, {"Roman", 2}, {"Symbol", 2}, {"Swiss", 0}};
  // Swiss has a pair already; Roman is a display font of another set.
  const std::vector<char> table = FontSubTable({"Swiss => Helvetica"}, resident, display);
  EXPECT_EQ(table, Table({{"Swiss", "Helvetica"}, {"Courier", ""}, {"Symbol", ""}}));
  EXPECT_EQ(Lines(table), (std::vector<std::string>{"Swiss => Helvetica"}));
}

}  // namespace
