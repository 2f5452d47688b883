// The reader's framing checks on hand-built streams.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "metstream/reader.h"

namespace metstream {
namespace {

// Builds a stream record by record.
class StreamBuilder {
 public:
  // The magic has the shape of a record header, with the little-endian length 8 at offset 4, and
  // the reader counts it as a record of its own: the describe test finds it at records[0].
  StreamBuilder& Magic() {
    bytes_.insert(bytes_.end(), {'Q', 'u', 'M', 'f', 8, 0, 0, 0});
    return *this;
  }
  // A record of `size` bytes (header included) whose body is zero except
  // for the 32-bit values placed at the given offsets.
  StreamBuilder& Add(uint16_t type, uint16_t subtype, uint32_t size, std::vector<std::pair<size_t, uint32_t>> fields = {}) {
    // Field offsets count from the start of the new record, not of the stream, so the body begins
    // at 8 and a smaller offset would overwrite the header. Nothing here checks ranges: size must
    // be at least 8 and each offset must leave room for four bytes.
    const size_t at = bytes_.size();
    bytes_.resize(at + size);
    std::memcpy(&bytes_[at], &type, 2);
    std::memcpy(&bytes_[at + 2], &subtype, 2);
    std::memcpy(&bytes_[at + 4], &size, 4);
    for (auto [offset, value] : fields) std::memcpy(&bytes_[at + offset], &value, 4);
    return *this;
  }
  StreamBuilder& JobHeader(uint32_t data = 0) { return Add(kMetJobHeader, 2, kJobHeaderFixed + data); }
  StreamBuilder& PageHeader() { return Add(kMetPageHeader, 3, kPageHeaderFixed); }
  StreamBuilder& PageEnd() { return Add(kMetPageEnd, 2, kPageEndSize); }
  // The count at offset 8 and the n zero bytes behind the fixed part agree, so the reader's size
  // check passes; the "end data size" case goes through Add to make them differ.
  StreamBuilder& JobEnd(uint32_t n = 0) { return Add(kMetJobEnd, 1, kJobEndFixed + n, {{8, n}}); }
  StreamBuilder& Line() { return Add(kMetLine, 0, kLineSize); }
  // Appends bytes without a header or a length, which is how the cases below make records that Add
  // could not frame.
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
  // The semicolon after each text means that a result of "" proves the list empty, even if a
  // problem had no text.
  for (const Problem& p : s.problems) all += p.text + ";";
  return all;
}

TEST(MetStreamReader, WellFormedJobHasNoProblem) {
  StreamBuilder b;
  // Nine records: magic, job header, raw data, page header, line, page end, page header, page end,
  // job end. The 20 and 4 give the job's two end records trailing data, which must be counted as
  // part of them.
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
  b.Add(kMetLabel, 0, kLabelFixed + 3).Add(kMetPageSize, 0, kPageSizeSize).Add(kMetSolidRect, 0, kSolidRectSize).Add(kMetEnd, 0, 8);
  std::vector<uint8_t> bytes = b.bytes();
  // The label's text starts right behind the 8-byte header. The bytes are copied first because the
  // builder hands them out as const.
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
  // Takes the builder by value, so the reference returned by a chain on a temporary is copied
  // before that temporary dies.
  auto add = [&](const char* name, StreamBuilder b, const char* problem) { cases.push_back({name, b, problem}); };
  add("no job end", StreamBuilder().Magic().JobHeader().PageHeader().PageEnd(), "no job end record");
  add("page not ended", StreamBuilder().Magic().JobHeader().PageHeader().Line(), "the last page is not ended");
  // The explicit 8 keeps the zero bytes, at which a plain C string would stop. The header gives
  // type 0x11 and length 4, less than the header's own 8 bytes; the next case gives 0x40, or 64
  // bytes, where only 8 remain.
  add("short length", StreamBuilder().Magic().JobHeader().Raw(std::string("\x11\0\0\0\4\0\0\0", 8)), "below the header");
  add("past the end", StreamBuilder().Magic().JobHeader().Raw(std::string("\x11\0\0\0\x40\0\0\0", 8)), "runs past the end");
  add("stray bytes", StreamBuilder().Magic().JobHeader().JobEnd().Raw("xyz"), "stray bytes");
  add("page end size", StreamBuilder().Magic().JobHeader().PageHeader().Add(kMetPageEnd, 2, 60).JobEnd(), "68 expected");
  add("bad subtype", StreamBuilder().Magic().Add(kMetJobHeader, 1, kJobHeaderFixed).JobEnd(), "subtype 1");
  add("drawing outside", StreamBuilder().Magic().JobHeader().Line().JobEnd(), "MetLine outside a page");
  add("job end in page", StreamBuilder().Magic().JobHeader().PageHeader().JobEnd(), "inside a page");
  add("after job end", StreamBuilder().Magic().JobHeader().JobEnd().PageHeader().PageEnd(), "after the end");
  add("no header", StreamBuilder().Magic().PageHeader().PageEnd().JobEnd(), "not followed by the job header");
  add("unknown type", StreamBuilder().Magic().JobHeader().Add(99, 0, 8).JobEnd(), "unknown record type 99");
  // An unassigned number among the drawing records, outside a page.
  add("unknown drawing type", StreamBuilder().Magic().JobHeader().Add(20, 0, 9).JobEnd(), "unknown record type 20");
  // The record is 12 bytes long but announces 5 bytes of data, so its counts give 12 + 5 = 17.
  add("end data size", StreamBuilder().Magic().JobHeader().Add(kMetJobEnd, 1, 12, {{8, 5}}), "counts give 17");
  // Two characters need 18 bytes behind the fixed 52, which makes 70; the record has room for only
  // one.
  add("text count", StreamBuilder().Magic().JobHeader().PageHeader().Add(kMetText, 0, 52 + 9, {{44, 2}}).PageEnd().JobEnd(),
      "counts give 70");
  add("piece not followed",
      StreamBuilder().Magic().JobHeader().PageHeader().Add(kMetBitmap | kContinued, 0, 40).PageEnd().JobEnd(),
      "not followed by its next piece");
  add("stray piece", StreamBuilder().Magic().JobHeader().PageHeader().Add(kMetBitmapMore, 0, 20).PageEnd().JobEnd(),
      "without a continued bitmap");
  add("neither", StreamBuilder().PageHeader().PageEnd(), "neither a job");
  // A page size record opens a recording, so the line after it is in place and the missing end is
  // what gets reported.
  add("recording without end", StreamBuilder().Add(kMetPageSize, 0, kPageSizeSize).Line(), "no end record");
  return cases;
}

TEST(MetStreamReader, FramingFaultsAreFound) {
  for (const BadCase& c : BadCases()) {
    const Stream s = Parse(c.stream);
    // ASSERT stops the test here, since front() on an empty list is undefined.
    ASSERT_FALSE(s.problems.empty()) << c.name;
    EXPECT_NE(s.problems.front().text.find(c.problem), std::string::npos) << c.name << ": " << Problems(s);
  }
}

TEST(MetStreamReader, ContinuedBitmapPiecesFollowEachOther) {
  StreamBuilder b;
  // The continued flag says that another piece follows. The first two pieces carry it and the last
  // does not, which closes the bitmap before the page ends.
  b.Magic().JobHeader().PageHeader().Add(kMetBitmap | kContinued, 0, 40).Add(kMetBitmapMore | kContinued, 0, 20)
      .Add(kMetBitmapMore, 0, 12).PageEnd().JobEnd();
  EXPECT_EQ(Problems(Parse(b)), "");
}

TEST(MetStreamReader, PointListPiecesMustFillTheRecord) {
  // One piece of two points: 32 + 8 + 16 bytes.
  StreamBuilder good, bad;
  good.Magic().JobHeader().PageHeader().Add(kMetPointList, 0, 56, {{28, 1}, {36, 2}}).PageEnd().JobEnd();
  // The same counts as in the good record, which account for 56 bytes, in a record of 64: eight
  // bytes belong to no piece.
  bad.Magic().JobHeader().PageHeader().Add(kMetPointList, 0, 64, {{28, 1}, {36, 2}}).PageEnd().JobEnd();
  EXPECT_EQ(Problems(Parse(good)), "");
  EXPECT_NE(Problems(Parse(bad)).find("pieces do not fill"), std::string::npos);
}

TEST(MetStreamReader, SpoolPageRangesMustHoldWholePages) {
  StreamBuilder b;
  b.Magic().JobHeader().PageHeader().Line().PageEnd().JobEnd();
  const Stream s = Parse(b);
  // Byte offsets from the start of the stream. The leading 8 is the magic, and pageEnd lies just
  // past the page end record.
  const uint64_t pageStart = 8 + kJobHeaderFixed, pageEnd = pageStart + kPageHeaderFixed + kLineSize + kPageEndSize;
  std::vector<Problem> problems;
  CheckPageRanges(s, {{pageStart, pageEnd}}, problems);
  EXPECT_TRUE(problems.empty());
  CheckPageRanges(s, {{0, pageEnd}}, problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].text.find("does not begin"), std::string::npos);
  // Emptied so that the next size check counts only what the last call reports.
  problems.clear();
  // Stops before the page end record, so the range cuts the page short although it falls on a
  // record boundary.
  CheckPageRanges(s, {{pageStart, pageEnd - kPageEndSize}}, problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].text.find("does not end"), std::string::npos);
}

TEST(MetStreamReader, DescribeDecodesTheJobRecords) {
  StreamBuilder b;
  b.Magic().Add(kMetJobHeader, 2, kJobHeaderFixed, {{8, 0x21}, {12, 3}, {16, 600}, {20, 600}}).JobEnd();
  const Stream s = Parse(b);
  ASSERT_EQ(s.records.size(), 3u);
  EXPECT_EQ(DescribeRecord(s.records[0]), "00000000 MetMagic \"QuMf\" len=8");
  const std::string header = DescribeRecord(s.records[1]);
  EXPECT_NE(header.find("MetJobHeader(1) sub=2 len=188 flags=0x21 copies=3 res=600x600"), std::string::npos) << header;
}

}  // namespace
}  // namespace metstream
