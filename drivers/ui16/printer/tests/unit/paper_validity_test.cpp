// The paper validity table and the layout questions, with the sheet's
// pages closed (the record decides): which papers a source, a media and
// duplex allow.
#include <gtest/gtest.h>

#include "page_controls.h"

namespace {

struct Closed {
  QLDEVMODE record{};
  PROMPT p;
  Closed(SHORT source, SHORT media, SHORT duplex) {
    p.lpQLDM = &record;
    p.lpDM = &record.dm;
    p.lpGui = &record.gui;
    p.lpGuiInfo = &record.gui.gui_info;
    record.dm.dmDefaultSource = source;
    record.gui.sMediaTypeIndex = media;
    record.dm.dmDuplex = duplex;
  }
  bool Valid(SHORT paper) { return PaperValid(nullptr, &p, FindPaperValidity(paper), 0, 0) != FALSE; }
};

TEST(PaperValidity, SourcesMediaAndDuplexAllowTheirPapers) {
  const struct {
    SHORT source, media, duplex, paper;
    bool valid;
  } cases[] = {
      {258, 1, 1, 511, false},  // source 258 takes no envelope-class paper
      {257, 2, 1, 511, false},  // nor media 2 those of the plain rows
      {257, 1, 2, 509, false},  // long-edge duplex: the one-sided rows are refused
      {257, 1, 3, 505, false},  // short-edge alike
      {256, 1, 2, 511, true},   // the plain rows go both sides
      {258, 4, 3, 1, true},     // Letter and A4 go anywhere
      {258, 4, 3, 9, true},
      {257, 1, 1, 505, false},  // the heavy rows refuse media 1
      {257, 3, 1, 505, true},
      {300, 1, 1, 511, true},   // a source past 258 is valid for every paper
      {257, 5, 2, 509, false},  // a media past 4 is, but duplex still counts
      {257, 5, 1, 509, true},
      {258, 2, 2, 600, true},   // a paper without a row is allowed with everything
  };
  for (const auto& c : cases) {
    Closed closed(c.source, c.media, c.duplex);
    EXPECT_EQ(closed.Valid(c.paper), c.valid) << c.source << " " << c.media << " " << c.duplex << " " << c.paper;
  }
}

TEST(PaperValidity, TheTableKeepsItsOrderAndEndsAtItsEndRow) {
  const SHORT order[] = {1,   511, 510, 509, 508, 9,   507, 506, 505, 504, 503, 502, 501, 500,
                         499, 498, 497, 496, 495, 494, 493, 492, 491, 490, 489, 488, 487};
  int n = 0;
  for (const PAPERVALIDITY* row = Paper_validity; row->sPaper != 0; ++row, ++n) {
    ASSERT_LT(n, 27);
    EXPECT_EQ(row->sPaper, order[n]);
  }
  EXPECT_EQ(n, 27);
  EXPECT_EQ(FindPaperValidity(0), nullptr);
  EXPECT_EQ(FindPaperValidity(486), nullptr);
  ASSERT_NE(FindPaperValidity(487), nullptr);
  EXPECT_EQ(FindPaperValidity(487)->sPaper, 487);
}

TEST(PaperValidity, DuplexIsBlockedByMediaAndByPapersOfOneSide) {
  const struct {
    SHORT paper, frontMedia, backPaper;
    bool blocked;
  } cases[] = {
      {9, 1, 9, false}, {509, 1, 9, true}, {9, 2, 9, true}, {9, 4, 9, true}, {9, 3, 9, false}, {9, 1, 505, true},
  };
  for (const auto& c : cases) {
    Closed closed(257, 1, 1);
    closed.record.dm.dmPaperSize = c.paper;
    closed.record.gui.sFrontMediaIndex = c.frontMedia;
    closed.record.gui.sBackPaperSize = c.backPaper;
    EXPECT_EQ(DuplexBlocked(nullptr, &closed.p) != FALSE, c.blocked) << c.paper << " " << c.frontMedia;
  }
}

TEST(PaperValidity, BookletNeedsTheDuplexOptionWhileTheSetupPageIsClosed) {
  Closed closed(257, 1, 1);
  closed.record.gui.sBookletPrint = 1;
  EXPECT_FALSE(BookletChosen(&closed.p));
  DEVICE_INFO installed{0, 0, DI_OPTION_DUPLEX, 0};
  closed.p.lpDeviceInfo = &installed;
  EXPECT_TRUE(BookletChosen(&closed.p));
  closed.record.gui.lPagesPerSheet = 4;
  EXPECT_TRUE(MultiplePagesChosen(&closed.p));
  closed.p.lpDeviceInfo = nullptr;  // the state does not own it here
}

}  // namespace
