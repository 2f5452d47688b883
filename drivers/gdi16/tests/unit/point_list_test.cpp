// Point lists and paths: how pieces join, the buffer's capacity, the
// written record, and the path escapes (levels, drawing, clip path, and
// the state always ending with the outermost END_PATH).
#include "drawing_fixture.h"
#include "job.h"
#include "point_list.h"

namespace imgdrv::test {
namespace {

using namespace metstream;

// Works on a point list directly, below the level of OUTPUT. SetUp opens a document and starts a
// list; the tests append runs of points with flags and compare the pieces that result. An append
// either goes on with the last piece or begins a new one, depending on flags and on whether the
// points continue. Calling StartPointList again gives an empty list, which several tests do
// between their parts.
class PointListTest : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    ASSERT_EQ(StartDoc(), 1);
    // The document comes first because the list is started on the device with its job open.
    list_ = StartPointList(Dev());
    ASSERT_NE(list_, nullptr);
  }
  // Answers false when the points were refused; the list is then expected to be as it was before.
  BOOL Append(std::vector<POINTS> points, WORD flags) {
    return AppendListPoints(Dev(), list_, LONG(points.size()), points.data(), 0, flags);
  }
  // Pieces as (flags, points).
  std::vector<std::pair<WORD, std::vector<std::pair<int, int>>>> Held() {
    std::vector<std::pair<WORD, std::vector<std::pair<int, int>>>> out;
    for (LONG i = 0; i < LONG(list_->record.pieces); ++i) {
      MetPieceHeader* piece = GetListPiece(list_, i);
      std::vector<std::pair<int, int>> points;
      // The points of a piece follow its header directly.
      const auto* p = reinterpret_cast<const POINTS*>(piece + 1);
      for (DWORD k = 0; k < piece->count; ++k) points.emplace_back(p[k].x, p[k].y);
      out.emplace_back(piece->flags, points);
    }
    return out;
  }
  PointList* list_ = nullptr;
};

using PieceList = std::vector<std::pair<WORD, std::vector<std::pair<int, int>>>>;

// Each case begins with an empty list and appends in the order given, as joining depends on the
// piece before.
TEST_F(PointListTest, PiecesJoinWhereTheyContinue) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::vector<POINTS>, WORD>> appends;
    PieceList pieces;
  };
  const Case cases[] = {
      {"a line from the last point goes on without repeating it",
       {{{{0, 0}, {5, 0}}, kPieceNewFigure}, {{{5, 0}, {5, 5}}, 0}},
       {{kPieceNewFigure, {{0, 0}, {5, 0}, {5, 5}}}}},
      {"a line from elsewhere is joined by a line",
       {{{{0, 0}, {5, 0}}, kPieceNewFigure}, {{{9, 9}, {9, 5}}, kPieceEndFigure}},
       {{kPieceNewFigure | kPieceEndFigure, {{0, 0}, {5, 0}, {9, 9}, {9, 5}}}}},
      {"unless it begins a figure of its own when apart",
       {{{{0, 0}, {5, 0}}, kPieceNewFigure}, {{{9, 9}, {9, 5}}, kPieceNewIfApart}, {{{9, 5}, {1, 1}}, kPieceNewIfApart}},
       {{kPieceNewFigure, {{0, 0}, {5, 0}}}, {kPieceNewFigure, {{9, 9}, {9, 5}, {1, 1}}}}},
      {"a Bezier piece stands apart from a line",
       {{{{0, 0}, {5, 0}}, kPieceNewFigure}, {{{5, 0}, {6, 1}, {7, 1}, {8, 0}}, kPieceBezier}},
       {{kPieceNewFigure, {{0, 0}, {5, 0}}}, {kPieceBezier, {{5, 0}, {6, 1}, {7, 1}, {8, 0}}}}},
      {"and joins a Bezier piece only at its last point",
       {{{{0, 0}, {1, 1}, {2, 1}, {3, 0}}, kPieceBezier},
        {{{3, 0}, {4, 1}, {5, 1}, {6, 0}}, kPieceBezier},
        {{{7, 7}, {8, 8}, {9, 8}, {9, 9}}, kPieceBezier}},
       {{kPieceBezier, {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, 1}, {5, 1}, {6, 0}}},
        {kPieceBezier, {{7, 7}, {8, 8}, {9, 8}, {9, 9}}}}},
      {"a new figure never joins",
       {{{{0, 0}, {5, 0}}, 0}, {{{5, 0}, {5, 5}}, kPieceNewFigure}},
       {{0, {{0, 0}, {5, 0}}}, {kPieceNewFigure, {{5, 0}, {5, 5}}}}},
  };
  for (const Case& c : cases) {
    // Without a new list the pieces of the previous case would still be there, and the first
    // append could join them.
    list_ = StartPointList(Dev());
    for (const auto& [points, flags] : c.appends) ASSERT_TRUE(Append(points, flags)) << c.name;
    EXPECT_EQ(Held(), c.pieces) << c.name;
  }
  // Pending flags go to the next new piece only.
  list_ = StartPointList(Dev());
  // The list has no pieces yet, so the flag is held as pending and given to the piece that the
  // next append creates.
  SetPieceFlags(Dev(), list_, 0, kPieceNewFigure, 0);
  ASSERT_TRUE(Append({{1, 1}}, 0));
  // Begins at the last point held, so it joins the piece and {1, 1} is not repeated.
  ASSERT_TRUE(Append({{1, 1}, {2, 2}}, 0));
  EXPECT_EQ(Held(), (PieceList{{kPieceNewFigure, {{1, 1}, {2, 2}}}}));
  EXPECT_EQ(list_->pendingFlags, 0u);
  // Index -1 names the last piece. The first mask is set and the second cleared, so the new-figure
  // flag gives way to the end flag.
  SetPieceFlags(Dev(), list_, -1, kPieceEndFigure, kPieceNewFigure);
  EXPECT_EQ(GetListPiece(list_, 0)->flags, kPieceEndFigure);
  SetPieceFlags(Dev(), list_, 5, kPieceBezier, 0);  // beyond the pieces: nothing
  EXPECT_EQ(GetListPiece(list_, 5), nullptr);
  EXPECT_EQ(GetListPiece(list_, -2), nullptr);
}

// A list's size in bytes has to fit 16 bits, and an append that would exceed this changes nothing.
TEST_F(PointListTest, TheBufferTakesWhatFitsAndRefusesTheRestWhole) {
  // One point with its piece header takes 12 bytes, and the list itself starts at 40. So 5457
  // pieces use 65524 bytes, and one more would need 65536, just past 65535.
  for (SHORT i = 0; i < 5457; ++i) ASSERT_TRUE(Append({{i, SHORT(-i)}}, kPieceNewFigure)) << i;
  const WORD used = list_->bytesInUse;
  EXPECT_EQ(used, 40 + 5457 * 12);
  EXPECT_FALSE(Append({{1, 1}}, kPieceNewFigure));
  EXPECT_EQ(list_->bytesInUse, used);
  EXPECT_EQ(list_->record.pieces, 5457u);
  // Counts no buffer holds, or below zero, append nothing.
  list_ = StartPointList(Dev());
  // As one piece, 16372 points need 40 + 8 + 65488 = 65536 bytes and are refused. The 16369
  // appended next use 65524.
  std::vector<POINTS> many(16372, POINTS{1, 1});
  EXPECT_FALSE(AppendListPoints(Dev(), list_, LONG(many.size()), many.data(), 0, 0));
  EXPECT_TRUE(AppendListPoints(Dev(), list_, 16371 - 2, many.data(), 0, 0));
  EXPECT_FALSE(AppendListPoints(Dev(), list_, -1, many.data(), 0, 0));
  // Multiplied by 4 bytes a point, this count overflows 32 bits, so it has to be refused before
  // such a product is relied on.
  EXPECT_FALSE(AppendListPoints(Dev(), list_, 0x7FFFFFFF, many.data(), 0, 0));
  EXPECT_EQ(list_->record.pieces, 1u);
  // The three refused appends left no trace in the total.
  EXPECT_EQ(list_->totalPoints, 16369);
}

// In memory a point has two 16-bit coordinates, in the stream two of 32 bits.
TEST_F(PointListTest, TheRecordWidensThePointsAndBoundsTheirLastPixel) {
  ASSERT_TRUE(Append({{-3, 7}, {10, -2}}, kPieceNewFigure));
  ASSERT_TRUE(Append({{1, 1}, {2, 2}, {3, 3}, {4, 4}}, kPieceBezier));
  // The list is written directly and not through OUTPUT, so the test itself has to begin the
  // page's output first.
  ASSERT_EQ(BeginPageJob(Dev()), 1);
  DWORD id = 0;
  ASSERT_TRUE(WritePointList(Dev(), list_, &id));
  EXPECT_EQ(id, list_->record.id);
  EXPECT_EQ(Page(), 1);
  EXPECT_EQ(Control(ENDDOC), 1);
  const std::string stream = Stream();
  EXPECT_EQ(Problems(stream), "");
  const auto record = Nth<MetPointList>(stream, kMetPointList);
  // A head of 32 bytes, then 8 for each of the two piece headers and the six points: 96 in all.
  EXPECT_EQ(record.hdr.length, 8u * (4 + 2 + 6));
  EXPECT_EQ(record.bounds[0], -3);
  EXPECT_EQ(record.bounds[1], -2);
  // Right and bottom are exclusive: the largest x is 10 and the largest y is 7, which gives 11 and
  // 8.
  EXPECT_EQ(record.bounds[2], 11);
  EXPECT_EQ(record.bounds[3], 8);
  const auto pieces = Pieces(stream);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].points, (Points{{-3, 7}, {10, -2}}));
  EXPECT_EQ(pieces[1].flags, kPieceBezier);
}

// Drives paths through the escapes. Between BEGIN_PATH and the outermost END_PATH, output is
// gathered in a point list and not drawn, and the PathInfo given at the end decides how it is
// drawn.
class PathTest : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    // Enable reads this value, so it has to be set before the call; a later change takes effect
    // only after another Enable.
    gui_->values[kValLanguageFeatures] = 0x400;  // a language with paths
    ASSERT_EQ(Enable(), 1);
    pen_ = Pen(PS_SOLID, 0, 0);
    brush_ = Brush(BS_SOLID, 0x00FF00);
    outline_.renderMode = 1;
    outline_.fillMode = 1;
    outline_.penColour = 0x0000FF;
    // Copied after the outline is complete, so both share its pen, and only the fill's own fields
    // are changed.
    fill_ = outline_;
    fill_.renderMode = 2;
    fill_.fillMode = 2;
    fill_.brushStyle = BS_HATCHED;
    fill_.brushHatch = HS_BDIAGONAL;
  }
  // Answers the level just begun, or 0 if none could be.
  int Begin() { return Control(BEGIN_PATH); }
  int End(const PathInfo& info) { return Control(END_PATH, &info); }
  int Line(std::vector<POINTS> p) { return Output(OS_POLYLINE, p, &pen_, nullptr); }
  Realised pen_, brush_;
  PathInfo outline_{}, fill_{};
};

TEST_F(PathTest, LevelsNestToThreeAndTheOutermostEndDrawsThePath) {
  const std::string stream = OnePage([&] {
    EXPECT_EQ(Begin(), 1);
    EXPECT_EQ(Line({{0, 0}, {10, 0}, {10, 10}}), 1);
    EXPECT_EQ(Line({{10, 10}, {0, 10}}), 1);  // goes on from the last point
    EXPECT_EQ(Begin(), 2);                    // a level begins a new figure
    EXPECT_EQ(Line({{0, 10}, {50, 50}, {60, 60}}), 1);
    EXPECT_EQ(Begin(), 3);
    // The fourth level is refused and does not count, so three END_PATHs are enough below.
    EXPECT_EQ(Begin(), 0);
    EXPECT_EQ(Output(OS_RECTANGLE, {{100, 100}, {200, 150}}, nullptr, &brush_), 1);  // elsewhere: a figure of its own
    // The inner ends answer the levels still open, 2 and then 1, and draw nothing. The last one
    // answers 1 because the path was drawn.
    EXPECT_EQ(End(outline_), 2);
    EXPECT_EQ(End(outline_), 1);
    EXPECT_EQ(End(fill_), 1);  // drawn
    // The path state ended with it: output is recorded again.
    EXPECT_EQ(Line({{0, 0}, {1, 1}}), 1);
    EXPECT_EQ(End(fill_), -1);
  });
  EXPECT_EQ(Problems(stream), "");
  // The records come in the order of the outermost end: the gathered points, the hatch with its
  // binding, then the output. The line drawn after the path stands alone.
  EXPECT_EQ(DrawingTypes(stream), (std::vector<uint16_t>{kMetPointList, kMetBitmap, kMetBrushPattern, kMetPolyOutput,
                                                         kMetLine}));
  const auto pieces = Pieces(stream);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].flags, kPieceNewFigure);
  EXPECT_EQ(pieces[0].points, (Points{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  EXPECT_EQ(pieces[1].flags, kPieceNewFigure);
  // The first point equals the last one before it, but the new level keeps the two from joining.
  EXPECT_EQ(pieces[1].points, (Points{{0, 10}, {50, 50}, {60, 60}}));
  // The rectangle closed by its first corner; the inner END_PATHs ended
  // the last figure.
  EXPECT_EQ(pieces[2].flags, kPieceNewFigure | kPieceEndFigure);
  EXPECT_EQ(pieces[2].points, (Points{{100, 100}, {200, 100}, {200, 150}, {100, 150}, {100, 100}}));
  const auto out = Nth<MetPolyOutput>(stream, kMetPolyOutput);
  // The pen comes from the PathInfo, red, and not from the black one the lines were drawn with.
  EXPECT_EQ(out.pen, 0x800000FFu);
  EXPECT_EQ(out.brush, Nth<MetBrushPattern>(stream, kMetBrushPattern).serial);
  EXPECT_EQ(out.fillMode, kFillWinding);
  EXPECT_EQ(out.rop, 13);
  EXPECT_EQ(out.clip, 0u);
}

// Separates the answer 0, for a path that had nothing to show, from -1, for no open path or a
// PathInfo that cannot be drawn.
TEST_F(PathTest, EndingWhatWasNeverBegunAndPathsThatDrawNothing) {
  PathInfo nullOutline = outline_, nullFill = fill_;
  nullOutline.penStyle = nullFill.penStyle = PS_NULL;
  nullFill.brushStyle = BS_HOLLOW;
  PathInfo other = outline_;
  other.renderMode = 7;
  const std::string stream = OnePage([&] {
    EXPECT_EQ(End(outline_), -1);
    EXPECT_EQ(Begin(), 1);
    EXPECT_EQ(End(outline_), 0);  // no points
    EXPECT_EQ(End(outline_), -1);
    for (const PathInfo* info : {&nullOutline, &nullFill, &other}) {
      EXPECT_EQ(Begin(), 1);
      EXPECT_EQ(Line({{0, 0}, {5, 5}, {9, 0}}), 1);
      // An outline with a null pen is 0. A fill with neither pen nor brush and the unknown mode 7
      // are -1.
      EXPECT_EQ(End(*info), info == &nullOutline ? 0 : -1);
      EXPECT_EQ(End(*info), -1);  // the state has ended in every case
    }
    // A path the page ends: dropped, and the next page begins without one.
    EXPECT_EQ(Begin(), 1);
    EXPECT_EQ(Line({{0, 0}, {5, 5}, {9, 0}}), 1);
    // Ends the page inside the one that OnePage made, so the stream has two pages.
    EXPECT_EQ(Page(), 1);
    EXPECT_EQ(End(outline_), -1);
    EXPECT_EQ(Line({{0, 0}, {5, 5}, {9, 0}}), 1);
  });
  EXPECT_EQ(Problems(stream), "");
  // Both records come from the last line; the dropped path and the three failed ones left nothing.
  EXPECT_EQ(DrawingTypes(stream), (std::vector<uint16_t>{kMetPointList, kMetPolyOutput}));
  EXPECT_EQ(Parse(stream).pages, 2u);
}

TEST_F(PathTest, WithoutPathsInTheLanguageTheEscapesAreNotTheDevices) {
  gui_->values[kValLanguageFeatures] = 0;
  ASSERT_EQ(Enable(), 1);
  for (WORD e : {BEGIN_PATH, CLIP_TO_PATH, END_PATH}) EXPECT_EQ(Control(QUERYESCSUPPORT, &e), 0) << e;
  ASSERT_EQ(StartDoc(), 1);
  // With a job open it is the missing language feature alone that refuses the path.
  EXPECT_EQ(Begin(), 0);
  EXPECT_EQ(End(outline_), -1);
  gui_->values[kValLanguageFeatures] = 0x400;
  ASSERT_EQ(Enable(), 1);
  // The support query follows the language, not the job: it answers 1 here, while Begin below
  // still answers 0.
  for (WORD e : {BEGIN_PATH, CLIP_TO_PATH, END_PATH}) EXPECT_EQ(Control(QUERYESCSUPPORT, &e), 1) << e;
  EXPECT_EQ(Begin(), 0);  // no job: no path
  const SHORT three = 3;
  DWORD caps = 0;
  EXPECT_EQ(Control(EXT_DEVICE_CAPS, &three, &caps), 1);
  EXPECT_EQ(caps, 15u);
}

}  // namespace
}  // namespace imgdrv::test
