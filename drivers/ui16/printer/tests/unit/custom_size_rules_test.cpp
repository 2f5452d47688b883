// The custom sizes dialog's rules against the sample models' limits: sizes
// of 0, at and past each limit (the first failure names its field and
// limit), a model without limits, compaction, and the paper-list filter.
#include <gtest/gtest.h>

#include <cstring>

#include "page_rules_support.h"
#include "ui16/custom_size_rules.h"

namespace {

class CustomSizeRulesTest : public prnjob::SampleModelRoot {};

TEST_F(CustomSizeRulesTest, SizesOutsideTheModelsLimitsNameTheirFieldAndLimit) {
  // VERANTO C7300: width 76.2 to 297 mm, length 127 to 420 mm.
  const CUSTOM_LIMITS l = CustomLimits(info_);
  EXPECT_EQ(l.minWidth, 7620);
  EXPECT_EQ(l.maxWidth, 29700);
  EXPECT_EQ(l.minLength, 12700);
  EXPECT_EQ(l.maxLength, 42000);
  struct {
    const char* name;
    LONG width, length;
    int field;
    LONG limit;
    bool minimum;
  } cases[] = {
      {"fits", 21000, 29700, 0, 0, false},
      {"at the limits", 7620, 42000, 0, 0, false},
      {"zero", 0, 0, IDC_CUSTOM_WIDTH, 7620, true},
      {"negative length", 10000, -5, IDC_CUSTOM_LENGTH, 12700, true},
      {"too narrow", 7619, 20000, IDC_CUSTOM_WIDTH, 7620, true},
      {"too wide", 29701, 20000, IDC_CUSTOM_WIDTH, 29700, false},
      {"too short", 10000, 12699, IDC_CUSTOM_LENGTH, 12700, true},
      {"too long", 10000, 42001, IDC_CUSTOM_LENGTH, 42000, false},
      // Width is checked first.
      {"both wrong", 30000, 50000, IDC_CUSTOM_WIDTH, 29700, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CUSTOM_CHECK k = CheckCustomSize(c.width, c.length, l);
    EXPECT_EQ(k.field, c.field);
    if (!c.field) continue;
    EXPECT_EQ(k.limit, c.limit);
    EXPECT_EQ(k.minimum, c.minimum);
  }
}

TEST(CustomSizeRulesUnitTest, AModelWithoutLimitsStillRefusesZero) {
  PRNINFO info{};
  const CUSTOM_LIMITS l = CustomLimits(&info);
  EXPECT_EQ(CheckCustomSize(0, 100, l).field, IDC_CUSTOM_WIDTH);
  EXPECT_EQ(CheckCustomSize(1, 0, l).field, IDC_CUSTOM_LENGTH);
  EXPECT_EQ(CheckCustomSize(0, 0, CustomLimits(nullptr)).field, IDC_CUSTOM_WIDTH);
}

TEST(CustomSizeRulesUnitTest, CompactionKeepsNamedSizesInOrderAndAFreshDefault) {
  SIZE_INFO list[4]{};
  const char* names[] = {"Card", "", "Banner", ""};
  for (int i = 0; i < 4; ++i) {
    std::strcpy(list[i].tcName, names[i]);
    list[i].lWidth = 1000 * (i + 1);
  }
  SIZE_INFO fresh{};
  fresh.lWidth = 7700;
  const auto out = CompactCustomSizes(list, 4, fresh);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_STREQ(out[0].tcName, "Card");
  EXPECT_STREQ(out[1].tcName, "Banner");
  EXPECT_EQ(+out[1].lWidth, 3000);
  EXPECT_EQ(+out[2].lWidth, 7700);
  EXPECT_EQ(CompactCustomSizes(nullptr, 0, fresh).size(), 1u);
  // Never more than a printer keeps.
  std::vector<SIZE_INFO> many(40);
  for (auto& s : many) std::strcpy(s.tcName, "x");
  EXPECT_EQ(CompactCustomSizes(many.data(), 40, fresh).size(), size_t(CUSTOM_SIZE_MAX) + 1);
}

TEST(CustomSizeRulesUnitTest, PaperListsOfferCustomSizesThatFitSourceMediaAndDuplex) {
  struct {
    LONG source, media;
    SHORT duplex;
    LONG length;
    bool offered;
  } cases[] = {
      {1, 1, 1, 25000, true},    {258, 1, 1, 25000, false},   // never from source 258
      {1, 1, 2, 27939, false},   {1, 1, 2, 27940, true},      // duplex: at least 279.4 mm
      {1, 1, 0, 20000, true},                                  // 0 is no duplex too
      {1, 1, 1, 19000, false},   {1, 2, 1, 19000, true},      // short: other media only
      {1, 2, 1, 30000, false},   {1, 1, 1, 30000, true},      // long: the first media only
      {1, 1, 3, 30000, true},
  };
  for (auto& c : cases)
    EXPECT_EQ(CustomSizeFitsMedia(c.source, c.media, c.duplex, c.length), c.offered)
        << c.source << " " << c.media << " " << c.duplex << " " << c.length;
}

}  // namespace
