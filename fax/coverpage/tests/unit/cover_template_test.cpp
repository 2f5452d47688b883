// The template as the installation ships it, and templates that lie: missing
// or negative counts, rules off the page, huge title sizes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "cover_template.h"

namespace cover {
namespace {

// Each test process has its own file: tests of this file run at once.
std::string WriteTemplate(const std::string& text) {
  const std::string path = testing::TempDir() + "/cover_template_test." + std::to_string(getpid()) + ".INI";
  // Made on the first call and destroyed at process exit, which removes the file. One remover is
  // enough, as the path is the same on each call within a process.
  static const struct Remover {
    std::string path;
    ~Remover() { std::remove(path.c_str()); }
  } remover{path};
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // caller opens the path. A later call replaces the earlier text.
  std::ofstream(path, std::ios::trunc) << text;
  return path;
}

TEST(CoverTemplateTest, TheShippedTemplateHasItsStyles) {
  // Reads the copy in the source tree, so a change to that file's styles must be matched here.
  const CoverTemplate t(std::string(MFP_SOURCE_DIR_PATH) + "/fax/coverpage/coverpage.INI");
  ASSERT_TRUE(t.Exists());
  ASSERT_EQ(t.StyleCount(), 3);
  EXPECT_EQ(t.FontName(), "Arial");
  CoverStyle s;
  ASSERT_TRUE(t.Style(2, &s));
  EXPECT_EQ(s.title, "FACSIMILE");
  EXPECT_TRUE(s.centred);
  EXPECT_TRUE(s.inverted);
  ASSERT_EQ(s.rules.size(), 2u);
  EXPECT_EQ(s.rules[0].ex, -5);  // negative: counted back from the right edge
  EXPECT_FALSE(t.Style(0, &s));
  // Styles count from 1 to 3, so 0 and 4 are the nearest numbers refused.
  EXPECT_FALSE(t.Style(4, &s));
}

TEST(CoverTemplateTest, MissingKeysTakeTheirDefaults) {
  // COUNT has to be written: without it the count is 0 and style 1 would be refused.
  const CoverTemplate t(WriteTemplate("[DEFINE]\nCOUNT=1\n[STYLE1]\n"));
  CoverStyle s;
  ASSERT_TRUE(t.Style(1, &s));
  EXPECT_EQ(s.title, "FAX");
  EXPECT_FALSE(s.centred);
  EXPECT_EQ(s.titleFontSize, 0);
  EXPECT_TRUE(s.rules.empty());
  EXPECT_EQ(t.FontName(), "Arial");
  EXPECT_EQ(t.CharSet(), 0);
}

// Each case gives a template and what must be left of it. A claim of 100000 rules yields 64, the
// unwritten ones with their ends at 0. In the off-page case 5000 exceeds 130 and drops the first
// rule, while the second's -1 is valid, counted back from the edge. Title sizes of 99999 and -40
// become 130 and 0.
TEST(CoverTemplateTest, LyingTemplatesAreHeldToThePage) {
  struct Case {
    const char* name;
    const char* text;
    int styles;
    size_t rules;       // of style 1 when there is one
    int fontSize;
  } cases[] = {
      {"missing file", nullptr, 0, 0, 0},
      {"negative count", "[DEFINE]\nCOUNT=-3\n", 0, 0, 0},
      {"huge count", "[DEFINE]\nCOUNT=100000\n[STYLE1]\n", kMaxStyles, 0, 0},
      {"negative rule count", "[DEFINE]\nCOUNT=1\n[STYLE1]\nLINE_COUNT=-1\n", 1, 0, 0},
      {"more rules claimed than written",
       "[DEFINE]\nCOUNT=1\n[STYLE1]\nLINE_COUNT=100000\nLINE1_SX=1\nLINE1_EX=9\n", 1, size_t(kMaxRules), 0},
      {"a rule off the page is skipped",
       "[DEFINE]\nCOUNT=1\n[STYLE1]\nLINE_COUNT=2\nLINE1_EX=5000\nLINE2_SX=1\nLINE2_EX=-1\n", 1, 1, 0},
      {"a huge title", "[DEFINE]\nCOUNT=1\n[STYLE1]\nTITLE_FONTSIZE=99999\n", 1, 0, kTemplateLong},
      {"a negative title", "[DEFINE]\nCOUNT=1\n[STYLE1]\nTITLE_FONTSIZE=-40\n", 1, 0, 0},
  };
  for (const Case& c : cases) {
    // A null text means no file is written, and the path names one that is not there.
    const CoverTemplate t(c.text ? WriteTemplate(c.text) : testing::TempDir() + "/no-such-template.INI");
    EXPECT_EQ(t.StyleCount(), c.styles) << c.name;
    CoverStyle s;
    if (c.styles > 0) {
      ASSERT_TRUE(t.Style(1, &s)) << c.name;
      EXPECT_EQ(s.rules.size(), c.rules) << c.name;
      EXPECT_EQ(s.titleFontSize, c.fontSize) << c.name;
    } else {
      // With a count of 0 even style 1 is refused.
      EXPECT_FALSE(t.Style(1, &s)) << c.name;
    }
  }
}

}  // namespace
}  // namespace cover
