// The Options page's rules on the sample models: the installable items with
// their entry data, installing and removing (the entry's data follows), and
// the apply's effects on duplex, booklet and the collation word.
#include <gtest/gtest.h>

#include <cstring>

#include "page_rules_support.h"
#include "ui16/options_rules.h"

namespace {

class OptionsRulesTest : public prnjob::SampleModelRoot {};

TEST_F(OptionsRulesTest, TheModelsInstallableItemsComeWithTheirCategoryAndState) {
  DEVICE_INFO d{};
  d.dwOptions = 0x01;
  d.dwSources = 0x3;
  const auto items = InstallableItems(info_, d);
  // The built-in rows (duplex, stapler, collation; the model's own rows of
  // them are not listed twice), then the model's destinations and sources:
  // those built in and those that can be installed (the stapler, the
  // collation, the finisher 0x2 and the manual feed 0x4).
  std::vector<DWORD> data;
  std::vector<SHORT> names;
  for (const auto& e : items) {
    data.push_back(e.data);
    names.push_back(e.sidName);
  }
  EXPECT_EQ(data, (std::vector<DWORD>{0x01 | OPTION_ENTRY_OPTION | OPTION_ENTRY_INSTALLED, 0x10 | OPTION_ENTRY_OPTION,
                                     0x02 | OPTION_ENTRY_OPTION, 0x01 | OPTION_ENTRY_DESTINATION,
                                     0x02 | OPTION_ENTRY_DESTINATION,
                                     0x01 | OPTION_ENTRY_SOURCE | OPTION_ENTRY_INSTALLED,
                                     0x02 | OPTION_ENTRY_SOURCE | OPTION_ENTRY_INSTALLED, 0x04 | OPTION_ENTRY_SOURCE}));
  EXPECT_EQ(names, (std::vector<SHORT>{2400, 2402, 2401, 201, 202, 101, 102, 103}));
  EXPECT_TRUE(items[0].builtIn);
  EXPECT_TRUE(items[2].builtIn);
  EXPECT_FALSE(items[3].builtIn);
  EXPECT_TRUE(InstallableItems(nullptr, d).empty());
}

TEST(OptionsRulesUnitTest, InstallingAndRemovingMoveOnlyTheEntrysBits) {
  DEVICE_INFO d{};
  d.dwSources = 0x1;
  DWORD e = SetItemInstalled(&d, 0x4 | OPTION_ENTRY_SOURCE, true);
  EXPECT_EQ(+d.dwSources, 0x5u);
  EXPECT_EQ(e, 0x4 | OPTION_ENTRY_SOURCE | OPTION_ENTRY_INSTALLED);
  e = SetItemInstalled(&d, 0x1 | OPTION_ENTRY_SOURCE | OPTION_ENTRY_INSTALLED, false);
  EXPECT_EQ(+d.dwSources, 0x4u);
  EXPECT_EQ(e, 0x1 | OPTION_ENTRY_SOURCE);
  SetItemInstalled(&d, 0x2 | OPTION_ENTRY_DESTINATION, true);
  SetItemInstalled(&d, 0x10 | OPTION_ENTRY_OPTION, true);
  EXPECT_EQ(+d.dwDestinations, 0x2u);
  EXPECT_EQ(+d.dwOptions, 0x10u);
  // An entry without a category changes nothing.
  const DEVICE_INFO before = d;
  EXPECT_EQ(SetItemInstalled(&d, 0x8, true), 0x8u);
  EXPECT_EQ(std::memcmp(&before, &d, sizeof d), 0);
}

TEST(OptionsRulesUnitTest, ApplyTurnsDuplexBookletAndCollationWithTheInstalledOptions) {
  struct {
    const char* name;
    DWORD options;
    bool setupOpen;
    const char* word;
    bool duplexField;
    SHORT duplex, booklet;
    const char* collate;
  } cases[] = {
      {"duplex unit, Setup closed", 0x1, false, nullptr, true, 1, 1, ""},
      {"duplex unit, Setup open", 0x1, true, nullptr, true, 3, 1, ""},
      {"no duplex unit", 0x0, false, nullptr, false, 0, 0, ""},
      {"collation", 0x2, false, "COLLATE=ON", false, 0, 0, "COLLATE=ON"},
      {"collation word too long", 0x2, false, "COLLATE=ALWAYS", false, 0, 0, ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    QLDEVMODE r{};
    r.dm.dmDuplex = 3;
    r.gui.sBookletPrint = 1;
    std::strcpy(r.gui.cCollatePJL, "OLD");
    DEVICE_INFO d{};
    d.dwOptions = c.options;
    ApplyInstalledOptions(&r, d, c.setupOpen, c.word);
    EXPECT_EQ((r.dm.dmFields & DM_DUPLEX) != 0, c.duplexField);
    EXPECT_EQ(+r.dm.dmDuplex, c.duplex);
    EXPECT_EQ(+r.gui.sBookletPrint, c.booklet);
    EXPECT_STREQ(r.gui.cCollatePJL, c.collate);
    EXPECT_EQ(+r.gui.gui_info.DeviceInfo.dwOptions, c.options);
  }
}

}  // namespace
