// The engine's reader takes a job apart as the driver writes it and
// refuses, with the offset and a reason, every stream that is not.
#include <gtest/gtest.h>

#include "job_reader.h"
#include "metafile_builder.h"

namespace imetest {
namespace {

using ime::JobReader;
using Part = JobReader::Part;

struct Read {
  // Holds the part that ended the reading as its last entry, so parts.back() tells how the stream
  // ended.
  std::vector<Part> parts;
  std::string error;
  uint64_t errorOffset = 0;
};

Read ReadAll(const std::string& bytes) {
  ime::MemorySource source(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  JobReader reader(source);
  Read r;
  // The bound of 100 parts keeps a reader that never reports an end from hanging the test. The
  // last part is then none of the three endings, and the refusal test fails on it.
  for (int i = 0; i < 100; ++i) {
    const Part p = reader.Next();
    r.parts.push_back(p);
    if (p == Part::kJobEnd || p == Part::kFailed || p == Part::kStopped) break;
  }
  r.error = reader.error();
  r.errorOffset = reader.errorOffset();
  return r;
}

TEST(JobReaderTest, AJobIsItsHeaderRecordingsDataPagesAndEnd) {
  MetafileBuilder m(600, 300, 1, 3, "JOBDATA");
  m.BeginRecording(4, 100, 100).SolidRect(0, 0, 10, 10, MetafileBuilder::Rgb(0, 0, 0)).EndRecording();
  m.Raw("raw bytes");
  m.BeginPage(2480, 3508, 10, 20, 30, 40).Clip(4, {}, 0, 0, 5, 5).FillRect(1, 2, 3, 4, MetafileBuilder::Rgb(1, 2, 3), 0, 4);
  m.Overlay(4, 5, 6).EndPage();
  m.BeginPage(100, 100).EndPage().EndJob("END");

  const std::string& bytes = m.bytes();
  ime::MemorySource source(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  JobReader reader(source);
  ASSERT_EQ(reader.Next(), Part::kJobStart);
  EXPECT_EQ(reader.settings().header.resolutionX, 600);
  EXPECT_EQ(reader.settings().header.copies, 3);
  EXPECT_EQ(std::string(reader.settings().jobData.begin(), reader.settings().jobData.end()), "JOBDATA");
  ASSERT_EQ(reader.Next(), Part::kRecording);
  EXPECT_EQ(reader.recording().size.id, 4u);
  // The run holds what was drawn between the begin and end records, not those two themselves: one
  // rectangle recorded, one record here.
  ASSERT_EQ(reader.recording().run.records.size(), 1u);
  EXPECT_EQ(reader.recording().run.records[0].baseType(), kMetSolidRect);
  ASSERT_EQ(reader.Next(), Part::kRawData);
  EXPECT_EQ(std::string(reader.rawData().begin(), reader.rawData().end()), "raw bytes");
  ASSERT_EQ(reader.Next(), Part::kPage);
  // page() follows the reader: after the next call of Next it gives page 2, so everything asked of
  // page 1 stands before that call.
  const ime::Page& page = reader.page();
  // Pages count from 1, and the recording and the raw data ahead of this one take no number.
  EXPECT_EQ(page.number, 1u);
  EXPECT_EQ(page.offset, m.pageStarts()[0]);
  EXPECT_EQ(page.header.physWidth, 2480);
  EXPECT_EQ(page.header.offsets[3], 40);
  ASSERT_EQ(page.run.records.size(), 3u);  // clip, fill, overlay reference
  EXPECT_EQ(page.run.records[1].baseType(), kMetFillRect);
  // Offsets count from the stream's start. The fill lies behind the page header and the clip
  // record, which without rectangles is 32 bytes: 8 of record header, 4 of id, 16 of bounds and 4
  // of count.
  EXPECT_EQ(page.run.records[1].offset, m.pageStarts()[0] + kPageHeaderFixed + 32);
  EXPECT_EQ(RecordAs<MetFillRect>(page.run.records[1]).rect[2], 3);
  ASSERT_EQ(reader.Next(), Part::kPage);
  EXPECT_EQ(reader.page().number, 2u);
  EXPECT_TRUE(reader.page().run.records.empty());
  ASSERT_EQ(reader.Next(), Part::kJobEnd);
  EXPECT_EQ(std::string(reader.endData().begin(), reader.endData().end()), "END");
  EXPECT_EQ(reader.Next(), Part::kJobEnd);  // and so on
}

// Streams the driver does not write: each is refused at the offset of the
// fault, with a reason that names it.
struct Bad {
  const char* name;
  std::string bytes;
  const char* reason;  // part of the error
  long offset;         // -1: not looked at
};
// Makes a failing case print as its name instead of a dump of its stream's bytes.
void PrintTo(const Bad& b, std::ostream* out) { *out << b.name; }

std::vector<Bad> BadStreams() {
  const uint32_t black = MetafileBuilder::Rgb(0, 0, 0);
  std::vector<Bad> cases;
  const std::string head = MetafileBuilder().bytes();  // magic and job header
  // Where the first record behind the job header starts. It holds for the cases below because
  // their builders are made with the same defaults as this one; the first record inside a page
  // then lies kPageHeaderFixed further on.
  const long page = long(head.size());
  auto job = [] { return MetafileBuilder(); };
  cases.push_back({"Empty", "", "empty", 0});
  cases.push_back({"NoMagic", job().bytes().substr(8), "magic", 0});
  // The magic alone is kept from head, and the second builder's own magic and job header are cut
  // off, so a page header stands at offset 8 where the job header belongs.
  cases.push_back({"NoHeader", head.substr(0, 8) + MetafileBuilder().BeginPage(10, 10).bytes().substr(head.size()),
                   "job header", 8});
  cases.push_back({"OnlyTheMagic", head.substr(0, 8), "before the job header", 8});
  cases.push_back({"NoJobEnd", job().BeginPage(10, 10).EndPage().bytes(), "before the job end", -1});
  // The fault is reported at the start of the page left open, not at the stream's end where it
  // shows.
  cases.push_back({"PageNeverEnds", job().BeginPage(10, 10).SolidRect(0, 0, 1, 1, black).bytes(), "never ends", page});
  cases.push_back({"JobEndsInsideAPage", job().BeginPage(10, 10).EndJob().bytes(), "inside the page", -1});
  cases.push_back({"PageInsideAPage", job().BeginPage(10, 10).BeginPage(10, 10).EndPage().EndPage().EndJob().bytes(),
                   "MetPageHeader inside the page", page + long(kPageHeaderFixed)});
  cases.push_back({"DrawingOutsideAPage", job().SolidRect(0, 0, 1, 1, black).EndJob().bytes(), "outside a page", page});
  cases.push_back({"UnknownType", job().BeginPage(10, 10).Record(20, 0, "xxxx").EndPage().EndJob().bytes(),
                   "unknown record type 20", page + long(kPageHeaderFixed)});
  // Five bytes of content behind the 8-byte record header make the 13 bytes the reason quotes.
  cases.push_back({"WrongSize", job().BeginPage(10, 10).Record(kMetSolidRect, 0, "short").EndPage().EndJob().bytes(),
                   "MetSolidRect is 13 bytes", page + long(kPageHeaderFixed)});
  cases.push_back({"WrongSubtype", job().BeginPage(10, 10).Record(kMetPageEnd, 7, std::string(60, '\0')).EndJob().bytes(),
                   "subtype 7", page + long(kPageHeaderFixed)});
  // A bare record header: the type in the first four bytes, the length in the last four, low byte
  // first. The length counts the header itself, so 4 is less than the 8 bytes already there.
  cases.push_back({"LengthBelowHeader", job().Append(std::string("\x11\0\0\0\x04\0\0\0", 8)).bytes(),
                   "below the header size", page});
  // The length says 0x30, 48 bytes, but the stream ends after the 8 of the header.
  cases.push_back({"LengthPastTheEnd", job().Append(std::string("\x16\0\0\0\x30\0\0\0", 8)).bytes(),
                   "runs past the stream's end", page});
  // The length is 0x7F000000. It is refused for its size alone, with a reason of its own, before
  // the stream's end comes into question.
  cases.push_back({"HugeLength", job().Append(std::string("\x16\0\0\0\0\0\0\x7F", 8)).bytes(), "larger than any", page});
  {
    const int32_t clip[11] = {4, 0, 0, 9, 9, 5, 0, 0, 1, 1};  // id, bounds, a count of 5, one rectangle
    // The 40 bytes passed are the ten values given. With the header the record is 48 bytes long,
    // while a count of 5 asks for 32 + 5 * 16 = 112.
    cases.push_back({"CountsPastTheRecord",
                     job().BeginPage(10, 10).Record(kMetClipRects, 0, std::string(reinterpret_cast<const char*>(clip), 40))
                         .EndPage().EndJob().bytes(),
                     "its counts give 112", page + long(kPageHeaderFixed)});
  }
  cases.push_back({"LoneBitmapPiece", job().BeginPage(10, 10).Record(kMetBitmapMore, 0, "x").EndPage().EndJob().bytes(),
                   "without a continued bitmap", page + long(kPageHeaderFixed)});
  cases.push_back({"OverlayInARecording",
                   job().BeginRecording(4, 10, 10).Overlay(5, 0, 0).EndRecording().EndJob().bytes(),
                   "overlay reference inside the recording", -1});
  cases.push_back({"SecondMagic", job().Append(head.substr(0, 8)).EndJob().bytes(), "magic record out of place", page});
  return cases;
}

class JobReaderRefusalTest : public ::testing::TestWithParam<Bad> {};

TEST_P(JobReaderRefusalTest, RefusesTheStream) {
  const Bad& c = GetParam();
  const Read r = ReadAll(c.bytes);
  // Good parts may come before the fault, such as the job's start, so only the last part has to be
  // the failure.
  ASSERT_EQ(r.parts.back(), Part::kFailed);
  EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
  if (c.offset >= 0) {
    EXPECT_EQ(r.errorOffset, uint64_t(c.offset)) << r.error;
  }
}

INSTANTIATE_TEST_SUITE_P(Streams, JobReaderRefusalTest, ::testing::ValuesIn(BadStreams()),
                         [](const auto& info) { return std::string(info.param.name); });

// A source that holds back all but the first `visible` bytes until it is
// waited on, then shows `step` more each time.
class GrowingSource : public ime::StreamSource {
 public:
  GrowingSource(const std::string& bytes, size_t visible, size_t step) : bytes_(bytes), visible_(visible), step_(step) {}
  // Read here is the result type inherited from StreamSource, which hides the struct of the same
  // name above.
  Read ReadAt(uint64_t offset, void* out, size_t size) override {
    // The offset is tested first so that the subtraction cannot wrap below zero. With 3 bytes
    // visible, a read of 8 at offset 0 gives kNotYet; the same shortfall once all bytes are
    // visible gives kBeyondEnd.
    if (offset > visible_ || size > visible_ - offset) return visible_ >= bytes_.size() ? Read::kBeyondEnd : Read::kNotYet;
    std::memcpy(out, bytes_.data() + offset, size);
    return Read::kDone;
  }
  bool WaitForMore() override {
    ++waits;
    if (visible_ >= bytes_.size()) return false;
    visible_ = std::min(bytes_.size(), visible_ + step_);
    return true;
  }
  // Counts the calls that return false as well.
  int waits = 0;

 private:
  std::string bytes_;
  size_t visible_, step_;
};

TEST(JobReaderTest, ARecordIsTakenOnlyOnceItIsWhollyWritten) {
  MetafileBuilder m;
  m.BeginPage(50, 50).SolidRect(0, 0, 5, 5, MetafileBuilder::Rgb(9, 9, 9)).EndPage().EndJob();
  // Three bytes do not even hold the 8-byte magic, so the reader has to wait before its first
  // part, and steps of 5 keep cutting through records.
  GrowingSource source(m.bytes(), 3, 5);
  JobReader reader(source);
  ASSERT_EQ(reader.Next(), Part::kJobStart);
  ASSERT_EQ(reader.Next(), Part::kPage);
  EXPECT_EQ(RecordAs<MetSolidRect>(reader.page().run.records[0]).rect[2], 5);
  ASSERT_EQ(reader.Next(), Part::kJobEnd);
  // Showing a stream of 103 bytes takes (103 - 3) / 5 = 20 waits, and the test asks for at least
  // 19.
  EXPECT_GE(source.waits, int(m.bytes().size() / 5) - 1);
}

TEST(JobReaderTest, ASourceThatGivesUpStopsTheReader) {
  MetafileBuilder m;
  m.BeginPage(50, 50).EndPage().EndJob();
  class Stopping : public GrowingSource {
   public:
    using GrowingSource::GrowingSource;
    // Gives up while four bytes are still held back, so ReadAt keeps answering kNotYet. The cut
    // falls inside the job end record: the start and the page come out whole, then the reader
    // reports kStopped rather than kFailed.
    bool WaitForMore() override { return false; }
  } source(m.bytes(), m.bytes().size() - 4, 0);
  JobReader reader(source);
  ASSERT_EQ(reader.Next(), Part::kJobStart);
  ASSERT_EQ(reader.Next(), Part::kPage);
  EXPECT_EQ(reader.Next(), Part::kStopped);
}

}  // namespace
}  // namespace imetest
