// The cover-sheet dialog's rules: when each side is possible and what each
// value opens, custom target papers numbered as this build numbers them,
// the length rules of sources and media, and the apply with its change
// check.
#include <gtest/gtest.h>

#include "ui16/cover_rules.h"

namespace {

// The cover rules are plain functions, so these tests call them with values alone and need no
// printer or model. CoverFront and CoverBack turn a stored value and the current layout into a
// COVER_SIDE that says what the side shows and which controls it opens. The custom-paper checks
// then decide which sizes, sources and media rows go together. Last, ApplyCovers writes two
// COVER_CHOICE values into a record, and CoversUnchanged compares that same record with later
// choices.
TEST(CoverRulesTest, EachSideIsPossibleOnlyWithLayoutsThatTakeIt) {
  struct {
    const char* name;
    bool front;
    SHORT value;
    bool poster, booklet;
    // Only front rows pass this on, and only back rows pass onePage; in the other rows the value
    // is a filler.
    int numberEdit;
    bool onePage;
    bool possible;
    // A side that is not possible shows 0 whatever was stored, and so does a stored value outside
    // the known ones, such as 7, although that side stays possible.
    SHORT shown;
    bool paper, source, media, fromDocument;
  } cases[] = {
      {"front own", true, 1, false, false, 0, true, true, 1, true, true, true, false},
      {"front from the document", true, 2, false, false, 0, true, true, 2, false, true, true, true},
      {"front none", true, 0, false, false, 0, true, true, 0, false, false, false, false},
      {"front with a poster", true, 1, true, false, 0, true, false, 0, false, false, false, false},
      {"front with booklet, edit 3", true, 1, false, true, 3, true, true, 1, true, true, true, false},
      {"front with booklet, edit 4", true, 1, false, true, 4, true, false, 0, false, false, false, false},
      {"back with booklet", false, 1, false, true, 0, true, false, 0, false, false, false, false},
      {"back with a poster", false, 2, true, false, 0, true, false, 0, false, false, false, false},
      {"back from the document, one page", false, 2, false, false, 0, true, true, 2, false, true, true, true},
      {"back from the document, four pages", false, 2, false, false, 0, false, true, 2, false, false, false, true},
      {"a stored value out of range", true, 7, false, false, 0, true, true, 0, false, false, false, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    const COVER_SIDE s = c.front ? CoverFront(c.value, c.poster, c.booklet, c.numberEdit, nullptr)
                                 : CoverBack(c.value, c.poster, c.booklet, c.onePage, nullptr);
    EXPECT_EQ(s.possible, c.possible);
    EXPECT_EQ(s.value, c.shown);
    EXPECT_EQ(s.paperEnabled, c.paper);
    EXPECT_EQ(s.sourceEnabled, c.source);
    EXPECT_EQ(s.mediaEnabled, c.media);
    EXPECT_EQ(s.fromDocument, c.fromDocument);
  }
}

TEST(CoverRulesTest, CustomTargetsAreThisBuildsCustomPapers) {
  // Custom sizes are papers 448 + i here; 257 to 288 are model papers.
  struct {
    SHORT paper;
    int count, index;
  } cases[] = {{448, 2, 0}, {449, 2, 1}, {450, 2, -1}, {447, 2, -1}, {257, 32, -1}, {448, 0, -1}, {9, 3, -1}};
  // The index is the paper number less 448 and must lie below the count: with two sizes 449 gives
  // 1, while 450 would give 2 and is refused. Paper 257 stays refused even with 32 sizes.
  for (auto& c : cases) EXPECT_EQ(CustomPaperIndex(c.paper, c.count), c.index) << c.paper;

  EXPECT_TRUE(CoverSourceTakesCustom(1, 10000));
  EXPECT_FALSE(CoverSourceTakesCustom(256, 29799));
  EXPECT_TRUE(CoverSourceTakesCustom(258, 29800));
  struct {
    int row;
    LONG length;
    bool takes;
  } media[] = {{0, 29800, true}, {1, 29800, false}, {0, 19700, false}, {1, 19700, true},
               {0, 25000, true}, {2, 25000, true}};
  // Lengths are in hundredths of a millimetre. Row 0 takes 298 mm but not 197 mm, row 1 the
  // reverse, and 250 mm suits rows 0 and 2.
  for (auto& m : media) EXPECT_EQ(CoverMediaTakesCustom(m.row, m.length), m.takes) << m.row << " " << m.length;
}

TEST(CoverRulesTest, ApplyWritesBothSidesAndTheCheckComparesSidesInUse) {
  QLDEVMODE r{};
  const COVER_CHOICE front{COVER_OWN, 9, 2100, 2970, 2, 3};
  const COVER_CHOICE back{COVER_NONE, 5, 0, 0, 7, 1};
  ApplyCovers(&r, front, back);
  // The unary plus makes a temporary copy, so the macro's reference does not bind to the record's
  // own field.
  EXPECT_EQ(+r.gui.sFrontCover, 1);
  EXPECT_EQ(+r.gui.sFrontPaperSize, 9);
  EXPECT_EQ(+r.gui.sFrontWidth, 2100);
  EXPECT_EQ(+r.gui.sFrontLength, 2970);
  EXPECT_EQ(+r.gui.sFrontBin, 2);
  EXPECT_EQ(+r.gui.sFrontMediaIndex, 3);
  EXPECT_EQ(+r.gui.sBackCover, 0);
  EXPECT_TRUE(CoversUnchanged(r, front, back));
  // A side out of use may show any paper; one in use may not.
  COVER_CHOICE otherBack = back;
  otherBack.paper = 1;
  EXPECT_TRUE(CoversUnchanged(r, front, otherBack));
  COVER_CHOICE otherFront = front;
  otherFront.mediaIndex = 1;
  EXPECT_FALSE(CoversUnchanged(r, otherFront, back));
  // The value itself is compared even when the side was out of use before: going from none to the
  // document's paper is a change.
  otherBack.value = COVER_DOCUMENT;
  EXPECT_FALSE(CoversUnchanged(r, front, otherBack));
}

}  // namespace
