// The reader's framing checks on hand-built streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "metstream/reader.h"

namespace metstream {
namespace {

// Builds a stream record by record.
class StreamBuilder {
 public:
  StreamBuilder& Magic() {
    bytes_.insert(bytes_.end(), {'Q', 'u', 'M', 'f', 8, 0, 0, 0});
    return *this;
  }
  // A record of `size` bytes (header included) whose body is zero except
  // for the 32-bit values placed at the given offsets.
  StreamBuilder& Add(uint16_t type, uint16_t subtype, uint32_t size, std::vector<std::pair<size_t, uint32_t>> fields = {}) {
    // The old length becomes the record's start. resize fills the new bytes with zeros, so a test
    // names only the fields that matter to it. The values are copied in the host's byte order,
    // which matches the stream on a little-endian machine.
    const size_t at = bytes_.size();
    bytes_.resize(at + size);
    std::memcpy(&bytes_[at], &type, 2);
    std::memcpy(&bytes_[at + 2], &subtype, 2);
    std::memcpy(&bytes_[at + 4], &size, 4);
    // Runs after the header is written and always copies four bytes, so two 16-bit or four 8-bit
    // fields that share a word must be packed into one value, as Poly does.
    for (auto [offset, value] : fields) std::memcpy(&bytes_[at + offset], &value, 4);
    return *this;
  }
  StreamBuilder& JobHeader(uint32_t data = 0) { return Add(kMetJobHeader, 2, kJobHeaderFixed + data); }
  StreamBuilder& PageHeader() { return Add(kMetPageHeader, 3, kPageHeaderFixed); }
  StreamBuilder& PageEnd() { return Add(kMetPageEnd, 2, kPageEndSize); }
  StreamBuilder& JobEnd(uint32_t n = 0) { return Add(kMetJobEnd, 1, kJobEndFixed + n, {{8, n}}); }
  // A black thin line, copied onto the page.
  StreamBuilder& Line() { return Add(kMetLine, 0, kLineSize, {{24, kDirectColour}, {32, 13}}); }
  // Takes a std::string rather than a C string because the broken headers passed in contain zero
  // bytes.
  StreamBuilder& Raw(const std::string& b) {
    bytes_.insert(bytes_.end(), b.begin(), b.end());
    return *this;
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

Stream Parse(const StreamBuilder& b) { return ParseStream(b.bytes().data(), b.bytes().size()); }

std::string Problems(const Stream& s) {
  std::string all;
  for (const Problem& p : s.problems) all += p.text + ";";
  return all;
}

TEST(MetStreamReader, WellFormedJobHasNoProblem) {
  StreamBuilder b;
  // The second page is empty, which is allowed. The 20 and 4 bytes of trailing data check that the
  // reader steps over a record by its length and not by its fixed size.
  b.Magic().JobHeader(20).Add(kMetRawData, 0, 12).PageHeader().Line().PageEnd().PageHeader().PageEnd().JobEnd(4);
  const Stream s = Parse(b);
  EXPECT_EQ(s.kind, StreamKind::kJob);
  EXPECT_EQ(Problems(s), "");
  EXPECT_EQ(s.pages, 2u);
  EXPECT_TRUE(s.ended);
  EXPECT_EQ(s.records.size(), 9u);
  EXPECT_EQ(s.framedBytes, b.bytes().size());
}

TEST(MetStreamReader, RecordingWithLabelIsAccepted) {
  StreamBuilder b;
  b.Add(kMetLabel, 0, kLabelFixed + 3).Add(kMetPageSize, 0, kPageSizeSize)
      .Add(kMetSolidRect, 0, kSolidRectSize, {{16, 10}, {20, 10}, {24, kDirectColour}})
      .Add(kMetEnd, 0, 8);
  std::vector<uint8_t> bytes = b.bytes();
  std::memcpy(&bytes[8], "abc", 3);
  const Stream s = ParseStream(bytes.data(), bytes.size());
  EXPECT_EQ(s.kind, StreamKind::kRecording);
  EXPECT_EQ(Problems(s), "");
  EXPECT_EQ(s.pages, 1u);
  EXPECT_TRUE(s.ended);
}

struct BadCase {
  const char* name;
  StreamBuilder stream;
  const char* problem;  // a part of the first problem's text
};

std::vector<BadCase> BadCases() {
  std::vector<BadCase> cases;
  auto add = [&](const char* name, StreamBuilder b, const char* problem) { cases.push_back({name, b, problem}); };
  add("no job end", StreamBuilder().Magic().JobHeader().PageHeader().PageEnd(), "no job end record");
  // This stream also lacks its job end, but the test looks at the first problem, so the unfinished
  // page has to be reported first.
  add("page not ended", StreamBuilder().Magic().JobHeader().PageHeader().Line(), "the last page is not ended");
  add("short length", StreamBuilder().Magic().JobHeader().Raw(std::string("\x11\0\0\0\4\0\0\0", 8)), "below the header");
  add("past the end", StreamBuilder().Magic().JobHeader().Raw(std::string("\x11\0\0\0\x40\0\0\0", 8)), "runs past the end");
  add("stray bytes", StreamBuilder().Magic().JobHeader().JobEnd().Raw("xyz"), "stray bytes");
  add("page end size", StreamBuilder().Magic().JobHeader().PageHeader().Add(kMetPageEnd, 2, 60).JobEnd(), "68 expected");
  // The builder's own job header uses subtype 2, so this one goes through Add to differ in nothing
  // else.
  add("bad subtype", StreamBuilder().Magic().Add(kMetJobHeader, 1, kJobHeaderFixed).JobEnd(), "subtype 1");
  add("drawing outside", StreamBuilder().Magic().JobHeader().Line().JobEnd(), "MetLine outside a page");
  add("job end in page", StreamBuilder().Magic().JobHeader().PageHeader().JobEnd(), "inside a page");
  add("after job end", StreamBuilder().Magic().JobHeader().JobEnd().PageHeader().PageEnd(), "after the end");
  add("no header", StreamBuilder().Magic().PageHeader().PageEnd().JobEnd(), "not followed by the job header");
  add("unknown type", StreamBuilder().Magic().JobHeader().Add(99, 0, 8).JobEnd(), "unknown record type 99");
  // An unassigned number among the drawing records, outside a page.
  add("unknown drawing type", StreamBuilder().Magic().JobHeader().Add(20, 0, 9).JobEnd(), "unknown record type 20");
  add("end data size", StreamBuilder().Magic().JobHeader().Add(kMetJobEnd, 1, 12, {{8, 5}}), "counts give 17");
  // With two characters counted at offset 44, the record should hold 52 + 18 = 70 bytes, but it
  // holds 61.
  add("text count", StreamBuilder().Magic().JobHeader().PageHeader().Add(kMetText, 0, 52 + 9, {{44, 2}}).PageEnd().JobEnd(),
      "counts give 70");
  add("piece not followed",
      StreamBuilder().Magic().JobHeader().PageHeader().Add(kMetBitmap | kContinued, 0, 40).PageEnd().JobEnd(),
      "not followed by its next piece");
  // A later piece is only valid straight after a bitmap or piece flagged as continued; here a page
  // header comes before it.
  add("stray piece", StreamBuilder().Magic().JobHeader().PageHeader().Add(kMetBitmapMore, 0, 20).PageEnd().JobEnd(),
      "without a continued bitmap");
  add("neither", StreamBuilder().PageHeader().PageEnd(), "neither a job");
  add("recording without end", StreamBuilder().Add(kMetPageSize, 0, kPageSizeSize).Line(), "no end record");
  return cases;
}

TEST(MetStreamReader, FramingFaultsAreFound) {
  for (const BadCase& c : BadCases()) {
    const Stream s = Parse(c.stream);
    ASSERT_FALSE(s.problems.empty()) << c.name;
    // Only the first problem is matched, because one framing fault can bring others after it. The
    // whole list is printed on failure to show them.
    EXPECT_NE(s.problems.front().text.find(c.problem), std::string::npos) << c.name << ": " << Problems(s);
  }
}

TEST(MetStreamReader, ContinuedBitmapPiecesFollowEachOther) {
  StreamBuilder b;
  // Each piece is a full record with its own header and length. Dropping the flag from the middle
  // piece would leave the last one stray.
  b.Magic().JobHeader().PageHeader().Add(kMetBitmap | kContinued, 0, 40).Add(kMetBitmapMore | kContinued, 0, 20)
      .Add(kMetBitmapMore, 0, 12).PageEnd().JobEnd();
  EXPECT_EQ(Problems(Parse(b)), "");
}

TEST(MetStreamReader, PointListPiecesMustFillTheRecord) {
  // One piece of two points (both 0, 0): 32 + 8 + 16 bytes.
  StreamBuilder good, bad;
  // Offsets 20 and 24 are the right and bottom bounds. They are 1, not 0, because the bounds end
  // one past the largest coordinate; both points lie at 0, 0.
  good.Magic().JobHeader().PageHeader().Add(kMetPointList, 0, 56, {{8, 1}, {20, 1}, {24, 1}, {28, 1}, {36, 2}})
      .PageEnd().JobEnd();
  bad.Magic().JobHeader().PageHeader().Add(kMetPointList, 0, 64, {{28, 1}, {36, 2}}).PageEnd().JobEnd();
  EXPECT_EQ(Problems(Parse(good)), "");
  EXPECT_NE(Problems(Parse(bad)).find("pieces do not fill"), std::string::npos);
}

TEST(MetStreamReader, SpoolPageRangesMustHoldWholePages) {
  StreamBuilder b;
  b.Magic().JobHeader().PageHeader().Line().PageEnd().JobEnd();
  const Stream s = Parse(b);
  // With the job header's 188 bytes the page starts at 8 + 188 = 196. The end is exclusive: it is
  // the offset of the record after the page end.
  const uint64_t pageStart = 8 + kJobHeaderFixed, pageEnd = pageStart + kPageHeaderFixed + kLineSize + kPageEndSize;
  std::vector<Problem> problems;
  CheckPageRanges(s, {{pageStart, pageEnd}}, problems);
  EXPECT_TRUE(problems.empty());
  // Offset 0 is a record boundary too, but that of the magic, so a range must start at a page
  // header and not merely at some record.
  CheckPageRanges(s, {{0, pageEnd}}, problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].text.find("does not begin"), std::string::npos);
  problems.clear();
  CheckPageRanges(s, {{pageStart, pageEnd - kPageEndSize}}, problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].text.find("does not end"), std::string::npos);
}

// A page of drawing records, built field by field.
StreamBuilder DrawingPage(const std::function<void(StreamBuilder&)>& draw) {
  StreamBuilder b;
  b.Magic().JobHeader().PageHeader();
  // The callback writes through the reference into the open page, so its first record is number 3
  // of the stream, after the magic, the job header and the page header.
  draw(b);
  b.PageEnd().JobEnd();
  return b;
}

// A point list of one piece of the points (x, y), with its bounds.
void PointListRecord(StreamBuilder& b, uint32_t id, uint16_t flags, const std::vector<std::pair<int32_t, int32_t>>& pts,
                     bool rightBounds = true) {
  // The list's id is at 8 and its number of pieces at 28. The single piece starts at 32 with its
  // flags, then its point count at 36.
  std::vector<std::pair<size_t, uint32_t>> fields{{8, id}, {28, 1}, {32, flags}, {36, uint32_t(pts.size())}};
  // Starting from the opposite extremes lets the first point set all four values. An empty list
  // would leave them reversed, so callers pass at least one point.
  int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
  for (size_t i = 0; i < pts.size(); ++i) {
    // Points start at 40, eight bytes each: point 2 has its x at 56 and its y at 60. Negative
    // coordinates keep their bits through the cast.
    fields.push_back({40 + 8 * i, uint32_t(pts[i].first)});
    fields.push_back({44 + 8 * i, uint32_t(pts[i].second)});
    minX = std::min(minX, pts[i].first), minY = std::min(minY, pts[i].second);
    maxX = std::max(maxX, pts[i].first), maxY = std::max(maxY, pts[i].second);
  }
  // Right and bottom are exclusive, so the points 0,0 and 4,4 give 0,0,5,5. With rightBounds false
  // only the bottom moves, to 6, and the record stays well framed so that just its contents are
  // wrong. The + 1 needs coordinates below INT32_MAX.
  const int32_t bounds[4] = {minX, minY, maxX + 1, maxY + (rightBounds ? 1 : 2)};
  for (int k = 0; k < 4; ++k) fields.push_back({12 + 4 * size_t(k), uint32_t(bounds[k])});
  // 32 fixed bytes, 8 for the piece and 8 for each point: three points make 64. The size must
  // match the counts, or the framing check would report the record.
  b.Add(kMetPointList, 0, uint32_t(40 + 8 * pts.size()), fields);
}

void Poly(StreamBuilder& b, uint32_t list, uint32_t pen, uint32_t brush = 0, uint32_t clip = 0) {
  // The word at 32 packs three bytes: the raster operation 13 twice, since two that differ are a
  // problem, then fill mode 1, which the describe test shows as alternate. Pen and brush may be an
  // id, a direct colour or 0 for none.
  b.Add(kMetPolyOutput, 0, kPolyOutputSize, {{16, pen}, {20, brush}, {24, clip}, {28, list}, {32, 13 | 13 << 8 | 1 << 16}});
}

TEST(MetStreamReader, DrawingRecordsNameObjectsWrittenBeforeInTheirPage) {
  // The flag alone, with no colour bits set, is black. A reference with this bit is a colour and
  // not an id, so it needs no record before it.
  const uint32_t black = kDirectColour;
  // A pen, a clip and a point list written before the output that names them.
  StreamBuilder good = DrawingPage([&](StreamBuilder& b) {
    b.Add(kMetPen, 0, kPenSize, {{8, 4}, {12, kPenDash}, {16, 3}, {24, black}});
    // Clip 5 has the bounds 0,0,100,100 and one rectangle of 16 bytes, 0,0,50,60, which lies
    // inside them.
    b.Add(kMetClipRects, 0, kClipRectsFixed + 16, {{8, 5}, {20, 100}, {24, 100}, {28, 1}, {40, 50}, {44, 60}});
    PointListRecord(b, 1, kPieceNewFigure | kPieceEndFigure, {{0, 0}, {10, 5}, {20, 0}});
    // Names list 1, pen 4 and clip 5, all written above, and no brush.
    Poly(b, 1, 4, 0, 5);
  });
  EXPECT_EQ(Problems(Parse(good)), "");

  struct Case {
    const char* name;
    std::function<void(StreamBuilder&)> draw;
    const char* problem;
  };
  // Apart from the fault they show, the records are framed correctly, so the checks of their
  // contents and references are reached. The Bezier case fails on its count: a start point and
  // three more for each curve make 4 or 7 points, never 3.
  const Case cases[] = {
      {"pen used before it is written",
       [&](StreamBuilder& b) {
         PointListRecord(b, 1, 3, {{0, 0}, {1, 1}});
         // The pen is written only after this record. References are checked in stream order, so
         // the later definition does not help.
         Poly(b, 1, 4);
         b.Add(kMetPen, 0, kPenSize, {{8, 4}, {12, kPenDot}, {24, black}});
       },
       "names pen 4, which is not written before it in its page"},
      {"unknown point list", [&](StreamBuilder& b) { Poly(b, 9, black); }, "names point list 9"},
      {"unknown clip", [&](StreamBuilder& b) { b.Add(kMetLine, 0, kLineSize, {{24, black}, {28, 7}, {32, 13}}); },
       "names clip 7"},
      {"pattern brush without its binding",
       [&](StreamBuilder& b) {
         // Brush 6 has no direct colour bit and is therefore an id, but no pattern record on the
         // page defines it.
         b.Add(kMetFillRect, 0, kFillRectSize, {{16, 10}, {20, 10}, {32, 6}, {44, 13 | 13 << 8}});
       },
       "names brush 6"},
      {"pen defined twice",
       [&](StreamBuilder& b) {
         b.Add(kMetPen, 0, kPenSize, {{8, 4}, {12, kPenDot}, {24, black}});
         // Byte for byte the same pen. The id alone decides, so even an identical copy counts as a
         // second definition.
         b.Add(kMetPen, 0, kPenSize, {{8, 4}, {12, kPenDot}, {24, black}});
       },
       "defines pen 4 again"},
      {"bounds that are not the points'", [&](StreamBuilder& b) { PointListRecord(b, 1, 3, {{0, 0}, {4, 4}}, false); },
       "bounds 0,0,5,6 are not those of its points"},
      {"piece flags", [&](StreamBuilder& b) { PointListRecord(b, 1, 0x10, {{0, 0}, {4, 4}}); }, "piece 0 has flags 0x10"},
      {"Bezier points", [&](StreamBuilder& b) { PointListRecord(b, 1, kPieceBezier, {{0, 0}, {1, 1}, {2, 2}}); },
       "Bezier piece 0 holds 3 points"},
      {"pen style", [&](StreamBuilder& b) { b.Add(kMetPen, 0, kPenSize, {{8, 4}, {12, 0x81 | 0x30000}, {24, black}}); },
       "style code 0x30081"},
      {"raw operations differ",
       [&](StreamBuilder& b) { b.Add(kMetFillRect, 0, kFillRectSize, {{16, 10}, {20, 10}, {32, black}, {44, 13 | 6 << 8}}); },
       "two raw operations, 13 and 6"},
      {"solid rectangle without a colour",
       [&](StreamBuilder& b) { b.Add(kMetSolidRect, 0, kSolidRectSize, {{16, 10}, {20, 10}, {24, 5}}); },
       "brush 0x5 is no colour"},
      {"clip rectangle outside its bounds",
       [&](StreamBuilder& b) {
         // The bounds end at 10,10 while the rectangle reaches 50,60.
         b.Add(kMetClipRects, 0, kClipRectsFixed + 16, {{8, 5}, {20, 10}, {24, 10}, {28, 1}, {40, 50}, {44, 60}});
       },
       "rectangle 0 (0,0,50,60) is reversed or outside the bounds"},
      {"clip path level", [&](StreamBuilder& b) { b.Add(kMetClipPath, 0, kClipPathFixed + 8, {{8, 4}, {16, 1}}); },
       "level has fill mode 0"},
  };
  // A new stream for each case keeps ids such as pen 4 from carrying over. The text is searched in
  // the whole list, as a case may cause further problems.
  for (const Case& c : cases) {
    const Stream s = Parse(DrawingPage(c.draw));
    EXPECT_NE(Problems(s).find(c.problem), std::string::npos) << c.name << ": " << Problems(s);
  }
}

TEST(MetStreamReader, PagesKeepTheirObjectsAndTheJobItsBitmaps) {
  const uint32_t black = kDirectColour;
  StreamBuilder b;
  b.Magic().JobHeader().PageHeader();
  b.Add(kMetPen, 0, kPenSize, {{8, 4}, {12, kPenDot}, {24, black}});
  // One pixel, 1 wide and with height -1, so its rows run from the top. The word at 20 holds 2
  // palette entries and, from bit 16, 1 bit per pixel. Behind the fixed part come 8 bytes of
  // palette and one row padded to 4 bytes.
  b.Add(kMetBitmap, 0, kBitmapFixed + 8 + 4, {{8, 1}, {12, 1}, {16, uint32_t(-1)}, {20, 2 | 1 << 16}});
  b.Add(kMetLine, 0, kLineSize, {{24, 4}, {32, 13}});
  b.PageEnd().PageHeader();
  // The bitmap of the first page is the job's; its pen was the page's.
  b.Add(kMetBitBlt, 0, kBitBltSize, {{56, 1}, {64, 0xCCCC}});
  // The same record as on the first page, where pen 4 was known. The new page header has cleared
  // the page's objects, so here the name fails.
  b.Add(kMetLine, 0, kLineSize, {{24, 4}, {32, 13}});
  b.PageEnd().JobEnd();
  const std::string problems = Problems(Parse(b));
  // Comparing the whole text proves more than the pen's fault: the bitmap named across pages and
  // the line on the first page caused no problem.
  EXPECT_EQ(problems, "MetLine names pen 4, which is not written before it in its page;") << problems;
}

TEST(MetStreamReader, TheSpoolersPageTableMustListEveryPage) {
  StreamBuilder b;
  b.Magic().JobHeader().PageHeader().PageEnd().PageHeader().PageEnd().JobEnd();
  const Stream s = Parse(b);
  // Both pages are empty, so each takes a page header and a page end, and the second starts where
  // the first one stops.
  const uint64_t first = 8 + kJobHeaderFixed, second = first + kPageHeaderFixed + kPageEndSize;
  const uint64_t end = second + kPageHeaderFixed + kPageEndSize;
  std::vector<Problem> problems;
  CheckPageRanges(s, {{first, second}, {second, end}}, problems);
  EXPECT_TRUE(problems.empty());
  // The range itself is good, since it holds the whole first page. Only the number of ranges, one
  // against two pages, is wrong.
  CheckPageRanges(s, {{first, second}}, problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].text, "the spooler's page table lists 1 page(s), the stream holds 2");
  problems.clear();
  // An empty table is reported as well; it does not count as having no table to check.
  CheckPageRanges(s, {}, problems);
  ASSERT_EQ(problems.size(), 1u);
}

TEST(MetStreamReader, DescribeDecodesTheJobRecords) {
  StreamBuilder b;
  b.Magic().Add(kMetJobHeader, 2, kJobHeaderFixed, {{8, 0x21}, {12, 3}, {16, 600}, {20, 600}}).JobEnd();
  const Stream s = Parse(b);
  // Magic, job header and job end. The assertion guards the indexing below.
  ASSERT_EQ(s.records.size(), 3u);
  EXPECT_EQ(DescribeRecord(s.records[0]), "00000000 MetMagic \"QuMf\" len=8");
  // Searched and not compared whole, so the offset in front and any further fields may change
  // without breaking the test.
  const std::string header = DescribeRecord(s.records[1]);
  EXPECT_NE(header.find("MetJobHeader(1) sub=2 len=188 flags=0x21 copies=3 res=600x600"), std::string::npos) << header;
}

TEST(MetStreamReader, DescribeDecodesTheDrawingRecords) {
  StreamBuilder b = DrawingPage([](StreamBuilder& p) {
    // The style joins type, cap and join bits in one word, which the description splits into names
    // again. In the colour the low byte is red, so 0x0000FF must print as FF0000.
    p.Add(kMetPen, 0, kPenSize, {{8, 4}, {12, kPenGeometric | kPenCapFlat | kPenJoinMiter}, {16, 5}, {24, kDirectColour | 0x0000FF}});
    PointListRecord(p, 1, kPieceNewFigure | kPieceBezier, {{0, 0}, {1, 2}, {3, 4}, {5, 6}});
    // 0xFF8000 has blue in its high byte and prints as 0080FF; a mix-up of red and blue would show
    // here.
    Poly(p, 1, 4, kDirectColour | 0xFF8000);
  });
  const Stream s = Parse(b);
  // Three records open the page and two close the job, so the pen, the point list and the output
  // stand at 3, 4 and 5.
  ASSERT_EQ(s.records.size(), 8u);
  EXPECT_NE(DescribeRecord(s.records[3]).find("id=4 style=0x2040081(geometric+flatcap+miterjoin) width=5 miter=0 "
                                              "colour=rgb:FF0000"),
            std::string::npos)
      << DescribeRecord(s.records[3]);
  EXPECT_NE(DescribeRecord(s.records[4]).find("pieces=1 [new,bezier n=4: 0,0 1,2 3,4 5,6]"), std::string::npos)
      << DescribeRecord(s.records[4]);
  // The clip was left at 0 and must read as none, while the colour and the pen id are told apart
  // by the direct colour bit.
  EXPECT_NE(DescribeRecord(s.records[5]).find("points=1 pen=4 brush=rgb:0080FF origin=0,0 clip=none fill=alternate rop=13"),
            std::string::npos)
      << DescribeRecord(s.records[5]);
}

}  // namespace
}  // namespace metstream
