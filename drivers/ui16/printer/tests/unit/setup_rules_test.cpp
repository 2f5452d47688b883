// The Setup page's rules over the sample models' records: the rows offered
// by each mask, automatic-media bins (and bins past the model's media
// table), booklet's effects on the working copy, duplex bound by the media
// and by the installed unit, and the choices round-tripped through the
// record with the change check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_rules_support.h"
#include "ui16/setup_rules.h"

namespace {

std::vector<LONG> Offered(const CHOICE_ROW* rows, DWORD mask) {
  std::vector<LONG> out;
  for (const CHOICE_ROW* r = rows; r->sIds; ++r)
    if (ChoiceOffered(*r, mask)) out.push_back(r->lValue);
  return out;
}

TEST(SetupRowsTest, PagesPerSheetAndOrdersFollowTheirMasks) {
  using V = std::vector<LONG>;
  EXPECT_EQ(Offered(kPagesPerSheetRows, PagesPerSheetMask(false, false)), (V{1, 2, 4, 6, 9, 16}));
  EXPECT_EQ(Offered(kPagesPerSheetRows, PagesPerSheetMask(true, false)), (V{1, PPS_BOOKLET, 2, 4, 6, 9, 16}));
  EXPECT_EQ(Offered(kPagesPerSheetRows, PagesPerSheetMask(false, true)), (V{1, 2, 4, 6, 9, 16}));
  struct {
    LONG pps;
    SHORT orientation;
    bool poster;
    V orders;
    int label;
  } cases[] = {{1, 1, false, {}, 1919},
               {4, 1, true, {}, 1919},
               {2, 1, false, {0, 1}, 2346},
               {PPS_BOOKLET, 2, false, {0, 1}, 2346},
               {4, 2, false, {0, 1, 2, 3, 16, 17, 18, 19}, 1919},
               {16, 1, false, {0, 1, 2, 3, 16, 17, 18, 19}, 1919}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.pps);
    EXPECT_EQ(Offered(kPageOrderRows, PageOrderMask(c.pps, c.orientation, c.poster)), c.orders);
    EXPECT_EQ(PageOrderLabel(c.pps), c.label);
  }
  // Portrait and landscape two-up use rows of their own (other strings).
  std::vector<SHORT> portrait, landscape;
  for (const CHOICE_ROW* r = kPageOrderRows; r->sIds; ++r) {
    if (ChoiceOffered(*r, PageOrderMask(2, 1, false))) portrait.push_back(r->sIds);
    if (ChoiceOffered(*r, PageOrderMask(2, 2, false))) landscape.push_back(r->sIds);
  }
  EXPECT_EQ(portrait, (std::vector<SHORT>{2338, 2339}));
  EXPECT_EQ(landscape, (std::vector<SHORT>{2340, 2341}));
}

class SetupRulesTest : public prnjob::SampleModelRoot {};

TEST_F(SetupRulesTest, AutomaticMediaBinsSelectTheirMediaWithinTheModelsTable) {
  QLDEVMODE r = record_;  // three media types
  r.gui.sMediaTypeIndex = 1;
  struct {
    SHORT bin;
    SHORT source, media;
  } cases[] = {{1, 1, 1},        {4, 4, 1},
               {2002, 1025, 2},  {2003, 1025, 3},
               // Past the table, or item 0: the automatic source, media kept.
               {2004, 1025, 1},  {2000, 1025, 1}, {32000, 1025, 1}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.bin);
    r.dm.dmDefaultSource = c.bin;
    const SOURCE_MEDIA sm = SourceAndMedia(r, info_);
    EXPECT_EQ(sm.source, c.source);
    EXPECT_EQ(sm.mediaItem, c.media);
  }
}

TEST_F(SetupRulesTest, BookletForcesShortEdgeDuplexWithoutSeparatorsOrBackCover) {
  struct {
    SHORT scale, zoom;
    int numberEdit;
    SHORT scaleAfter, zoomAfter, frontAfter;
  } cases[] = {{2, 150, 0, 0, 100, 1},  // a zoom turns into no scaling
               {2, 100, 4, 2, 100, 0},  // number edit above 3: no front cover
               {1, 9, 3, 1, 9, 1}};     // a target stays
  for (auto& c : cases) {
    QLDEVMODE w = record_;
    w.dm.dmDuplex = 1;
    w.gui.sSeparators = 2;
    w.gui.sBackCover = 1;
    w.gui.sFrontCover = 1;
    w.gui.sScale = c.scale;
    w.gui.sScaleZoom = c.zoom;
    ApplyBookletRules(&w, c.numberEdit);
    EXPECT_EQ(+w.dm.dmDuplex, 3);
    EXPECT_EQ(+w.gui.sSeparators, 0);
    EXPECT_EQ(+w.gui.sBackCover, 0);
    EXPECT_EQ(+w.gui.sScale, c.scaleAfter);
    EXPECT_EQ(+w.gui.sScaleZoom, c.zoomAfter);
    EXPECT_EQ(+w.gui.sFrontCover, c.frontAfter);
  }
}

TEST_F(SetupRulesTest, ChoicesGoIntoTheRecordAndBackAndTheChangeCheckSeesEachField) {
  const QLDEVMODE stored = record_;
  ASSERT_TRUE(ModelHasDuplexUnit(info_));
  DEVICE_INFO withUnit{};
  withUnit.dwOptions = DI_OPTION_DUPLEX;
  const DEVICE_INFO without{};
  const SHORT committed = stored.gui.gui_info.sEasySetIndex;

  // The record's own choices leave it unchanged.
  const SETUP_CHOICES own = SetupChoicesOf(stored, info_, withUnit);
  EXPECT_TRUE(SetupUnchanged(stored, own, info_, withUnit, committed));

  struct Case {
    const char* name;
    void (*change)(SETUP_CHOICES&);
  } cases[] = {
      {"source", [](SETUP_CHOICES& c) { c.source = 4; }},
      {"media", [](SETUP_CHOICES& c) { c.mediaItem = 3; }},
      {"duplex", [](SETUP_CHOICES& c) { c.duplex = 2; }},
      {"pages per sheet", [](SETUP_CHOICES& c) { c.pagesPerSheet = 4; }},
      {"booklet", [](SETUP_CHOICES& c) { c.pagesPerSheet = PPS_BOOKLET; }},
      {"watermark", [](SETUP_CHOICES& c) { c.watermark = 0; }},
      {"first page only", [](SETUP_CHOICES& c) { c.firstPageOnly = 1; }},
      {"easy set", [](SETUP_CHOICES& c) { c.easySetIndex = 3; }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    SETUP_CHOICES changed = own;
    c.change(changed);
    EXPECT_FALSE(SetupUnchanged(stored, changed, info_, withUnit, committed));
    // Applied, the record holds it: unchanged again (the easy set compares
    // with the committed index, which apply does not move).
    QLDEVMODE r = stored;
    ApplySetupChoices(&r, changed, info_, withUnit);
    EXPECT_TRUE(SetupUnchanged(r, changed, info_, withUnit, changed.easySetIndex));
  }
  // Order and borders count only with more than one page per sheet.
  SETUP_CHOICES single = own;
  single.pagesPerSheet = 1;
  single.pageOrder = 17;
  QLDEVMODE r = stored;
  ApplySetupChoices(&r, own, info_, withUnit);
  r.gui.lPagesPerSheet = 1;
  EXPECT_TRUE(SetupUnchanged(r, single, info_, withUnit, committed));

  // Booklet: sBookletPrint and 99 pages per sheet; the media's type goes
  // into dmMediaType.
  SETUP_CHOICES booklet = own;
  booklet.pagesPerSheet = PPS_BOOKLET;
  booklet.duplex = 3;
  booklet.mediaItem = 2;
  r = stored;
  ApplySetupChoices(&r, booklet, info_, withUnit);
  EXPECT_EQ(+r.gui.sBookletPrint, 1);
  EXPECT_EQ(+r.gui.lPagesPerSheet, PPS_BOOKLET);
  EXPECT_EQ(+r.dm.dmDuplex, 3);
  EXPECT_EQ(+r.dm.dmMediaType, 256u);
  EXPECT_EQ(SetupChoicesOf(r, info_, withUnit).pagesPerSheet, PPS_BOOKLET);

  // Without the unit installed duplex is stored off whatever the buttons say.
  SETUP_CHOICES longEdge = own;
  longEdge.duplex = 2;
  r = stored;
  ApplySetupChoices(&r, longEdge, info_, without);
  EXPECT_EQ(+r.dm.dmDuplex, 0);
  EXPECT_EQ(SetupChoicesOf(r, info_, without).duplex, 1);
}

TEST_F(SetupRulesTest, MediaTwoAndFourBlockDuplexAndAPosterShowsOnePage) {
  for (int item = 0; item <= 5; ++item) EXPECT_EQ(MediaAllowsDuplex(item), item != 2 && item != 4) << item;
  QLDEVMODE r = record_;
  DEVICE_INFO unit{};
  unit.dwOptions = DI_OPTION_DUPLEX;
  r.dm.dmDuplex = 2;
  r.gui.sMediaTypeIndex = 2;
  EXPECT_EQ(SetupChoicesOf(r, info_, unit).duplex, 1);
  r.gui.sMediaTypeIndex = 3;
  EXPECT_EQ(SetupChoicesOf(r, info_, unit).duplex, 2);

  r.gui.sPosterGrowth = 3;
  r.gui.lPagesPerSheet = 4;
  r.gui.sPageBorders = 1;
  r.gui.sPageOrder = 2;
  const SETUP_CHOICES poster = SetupChoicesOf(r, info_, unit);
  EXPECT_EQ(poster.pagesPerSheet, 1);
  EXPECT_EQ(poster.borders, 0);
  EXPECT_EQ(poster.pageOrder, 0);
}

}  // namespace
