// The record-stream dump tool as a program: every record in words, and the
// framing faults of a damaged stream found, with its exit code.
#include "host_fixture.h"

namespace imgdrv::hosttest {
namespace {

using namespace metstream;

// Each test builds a stream in memory from Magic() and then Add() for each record, in file order,
// hands it to the tool as a file or a spool job, and judges the exit code and the printed text.
class DumpToolTest : public HostFixture {
 protected:
  // Takes the record by value and overwrites its hdr, so callers can pass a temporary and leave
  // hdr unset. The length is the struct's own size, which suits only records without variable data
  // behind them.
  template <class T>
  static void Add(std::string& s, T record, uint16_t type, uint16_t subtype) {
    record.hdr = MetRecordHeader{type, subtype, uint32_t(sizeof record)};
    s.append(reinterpret_cast<const char*>(&record), sizeof record);
  }
  // The length 8 must be given: built from the literal alone, the string would end at the first
  // zero byte, after five bytes.
  static std::string Magic() { return std::string("QuMf\x08\0\0\0", 8); }
  // Every call uses the same path, so dump one stream before writing the next.
  std::string WriteStream(const std::string& bytes) {
    const std::string path = root_ + "/stream.bin";
    mfp::test::WriteLinuxFile(path, bytes);
    return path;
  }
};

TEST_F(DumpToolTest, AWholeJobIsListedRecordByRecord) {
  std::string s = Magic();
  MetJobHeader job{};
  job.copies = 2;
  job.resolutionX = job.resolutionY = 600;
  Add(s, job, kMetJobHeader, kJobHeaderSubtype);
  MetPageHeader page{};
  page.physWidth = 4960;
  page.physHeight = 7016;
  Add(s, page, kMetPageHeader, kPageHeaderSubtype);
  Add(s, MetPageEnd{}, kMetPageEnd, kPageEndSubtype);
  Add(s, MetJobEnd{}, kMetJobEnd, kJobEndSubtype);
  const auto r = Dump({WriteStream(s)});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  // The magic counts as a record of its own, so the four added records make 5.
  for (const char* line : {"00000000 MetMagic", "MetJobHeader(1) sub=2 len=188", "copies=2 res=600x600",
                           "MetPageHeader(3) sub=3 len=108", "phys=4960x7016", "MetPageEnd(4) sub=2 len=68",
                           "MetJobEnd(2) sub=1 len=12", "job: 5 record(s), 1 page(s), ended, 0 problem(s)"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

// --pages draws every page as the image engine does: the picture of the
// printable area.
TEST_F(DumpToolTest, PagesAreDrawnAsPictures) {
  std::string s = Magic();
  MetJobHeader job{};
  job.resolutionX = job.resolutionY = 300;
  job.colourMode = 1;
  Add(s, job, kMetJobHeader, kJobHeaderSubtype);
  MetPageHeader page{};
  page.physWidth = 40;
  page.physHeight = 30;
  // Two pixels off each side leave a picture of 40 - 2 - 2 = 36 by 30 - 2 - 2 = 26, the size
  // checked below.
  page.offsets[0] = page.offsets[1] = page.offsets[2] = page.offsets[3] = 2;
  Add(s, page, kMetPageHeader, kPageHeaderSubtype);
  MetSolidRect rect{};
  rect.rect[0] = 5, rect.rect[1] = 5, rect.rect[2] = 20, rect.rect[3] = 15, rect.brush = kDirectColour | 0x0000FF;
  Add(s, rect, kMetSolidRect, 0);
  Add(s, MetPageEnd{}, kMetPageEnd, kPageEndSubtype);
  Add(s, MetJobEnd{}, kMetJobEnd, kJobEndSubtype);
  const std::string dir = root_ + "/pages";
  const auto r = Dump({"--quiet", "--pages", dir, WriteStream(s)});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("1 page picture(s) in " + dir), std::string::npos) << r.out;
  const std::string png = mfp::test::ReadLinuxFile(dir + "/page-001.png");
  // A PNG has an 8-byte signature, then the header chunk's length and type of 4 bytes each, so
  // width lies at 16 and height at 20. Reading both needs 24 bytes.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  uint32_t width, height;  // big-endian in the header chunk
  std::memcpy(&width, png.data() + 16, 4);
  std::memcpy(&height, png.data() + 20, 4);
  EXPECT_EQ(__builtin_bswap32(width), 36u);
  EXPECT_EQ(__builtin_bswap32(height), 26u);
}

TEST_F(DumpToolTest, FramingFaultsAreReported) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* problem;
  };
  // A sound beginning that the cases share; each adds or cuts one thing, so that the expected
  // problem has a single cause.
  std::string head = Magic();
  Add(head, MetJobHeader{}, kMetJobHeader, kJobHeaderSubtype);
  std::string open = head;
  Add(open, MetPageHeader{}, kMetPageHeader, kPageHeaderSubtype);
  std::string shortEnd = head;
  MetJobEnd end{};
  // The record stays 12 bytes long, but with 40 bytes of data its counts give 12 + 40 = 52.
  end.dataSize = 40;  // more end data than the record holds
  Add(shortEnd, end, kMetJobEnd, kJobEndSubtype);
  // The cut case loses the last 10 bytes of the job header, whose length field still says 188.
  const Case cases[] = {
      {"no job end", head, "no job end record"},
      {"open page", open, "the last page is not ended"},
      {"cut record", head.substr(0, head.size() - 10), "runs past the end"},
      {"wrong count", shortEnd, "its counts give 52"},
  };
  for (const Case& c : cases) {
    const auto r = Dump({"--quiet", WriteStream(c.bytes)});
    EXPECT_EQ(r.code, 1) << c.what << "\n" << r.out;
    EXPECT_NE(r.out.find(std::string("PROBLEM at ")), std::string::npos) << c.what;
    EXPECT_NE(r.out.find(c.problem), std::string::npos) << c.what << "\n" << r.out;
  }
  // Exit code 2 means there was no stream to judge (no argument, no such file, no such job), as
  // against 1 for a stream with problems.
  EXPECT_EQ(Dump({}).code, 2);
  EXPECT_EQ(Dump({root_ + "/missing.bin"}).code, 2);
  EXPECT_EQ(Dump({"--job", "77"}).code, 2);
}

// A document name from an application reaches the terminal neither as
// control functions nor as bytes of another code page.
TEST_F(DumpToolTest, TheJobsNamesAreShownEscapedAndAsUtf8) {
  MakeFolder("C:\\OUT");
  // 0xFC is u with diaeresis in the Windows Western code page; in UTF-8 it becomes the two bytes
  // C3 BC expected below.
  HPJOB job = OpenJob(const_cast<LPSTR>("C:\\OUT\\name.prn"), const_cast<LPSTR>("B\xFCro\x1B]0;x\x07\r\nfake"), nullptr);
  ASSERT_GT(job, 0);
  std::string s = Magic();
  Add(s, MetJobHeader{}, kMetJobHeader, kJobHeaderSubtype);
  Add(s, MetJobEnd{}, kMetJobEnd, kJobEndSubtype);
  WriteSpool(job, s.data(), int(s.size()));
  const auto r = Dump({"--quiet", "--job", std::to_string(mfp::SpoolJobIdOf(job))});
  EXPECT_NE(r.out.find("document \"B\xC3\xBCro\\x1B]0;x\\x07\\x0D\\x0Afake\""), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find('\x1B'), std::string::npos);
  EXPECT_EQ(r.out.find('\r'), std::string::npos);
  // The job is deleted only after the dump, which looks it up by its spool id.
  DeleteJob(job, 0);
}

// A spool job whose page table lacks a page of its stream (the table could
// not grow when the disk ran full).
TEST_F(DumpToolTest, ASpoolJobsPageTableIsComparedWithItsPages) {
  MakeFolder("C:\\OUT");
  HPJOB job = OpenJob(const_cast<LPSTR>("C:\\OUT\\table.prn"), const_cast<LPSTR>("table"), nullptr);
  ASSERT_GT(job, 0);
  auto write = [&](const std::string& bytes) { WriteSpool(job, const_cast<LPSTR>(bytes.data()), int(bytes.size())); };
  std::string head = Magic();
  Add(head, MetJobHeader{}, kMetJobHeader, kJobHeaderSubtype);
  write(head);
  for (int page = 0; page < 2; ++page) {
    std::string records;
    Add(records, MetPageHeader{}, kMetPageHeader, kPageHeaderSubtype);
    Add(records, MetPageEnd{}, kMetPageEnd, kPageEndSubtype);
    // Only the first page is bracketed by the spooler's page calls. The second goes in as plain
    // data, so the table counts 1 page and the stream 2.
    if (page == 0) StartSpoolPage(job);
    write(records);
    if (page == 0) EndSpoolPage(job);
  }
  std::string end;
  Add(end, MetJobEnd{}, kMetJobEnd, kJobEndSubtype);
  write(end);
  const auto r = Dump({"--quiet", "--job", std::to_string(mfp::SpoolJobIdOf(job))});
  EXPECT_EQ(r.code, 1) << r.out;
  // The stream itself is well formed, so this mismatch alone accounts for exit code 1.
  EXPECT_NE(r.out.find("PROBLEM at 00000000: the spooler's page table lists 1 page(s), the stream holds 2"),
            std::string::npos)
      << r.out;
  DeleteJob(job, 0);
}

}  // namespace
}  // namespace imgdrv::hosttest
