// The record buffer, its two targets, the metafile and embedded recordings.
#include <sys/stat.h>
#include <unistd.h>

#include "device_fixture.h"
#include "metstream/reader.h"
#include "record_stream.h"
#include "win/files.h"
#include "win/kobject.h"
#include "win/workfiles.h"

namespace imgdrv::test {
namespace {

// Tests how record bytes pass through the device's buffer to one of two targets, the spool job or
// a temporary metafile, and how a recorded file is copied into that stream. SetUp opens a spool
// job before allocating the buffer, and TearDown frees the buffer before deleting the job. Tests
// write through WriteRecordData, then compare what is still buffered with what has reached the
// target. Bytes still in the buffer are missing from the spool file, so tests that compare whole
// streams flush first.
class RecordStreamTest : public DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    MakeFolder("C:\\OUT");
    dev_.hJob = OpenJob(const_cast<LPSTR>("C:\\OUT\\job.prn"), const_cast<LPSTR>("test"), nullptr);
    ASSERT_GT(dev_.hJob, 0);
    ASSERT_TRUE(AllocRecordBuffer(&dev_));
  }
  void TearDown() override {
    // Runs even when an assertion in SetUp stopped it early, so the job handle is checked before
    // the delete.
    FreeRecordBuffer(&dev_);
    if (dev_.hJob > 0) DeleteJob(dev_.hJob, 0);
    DeviceFixture::TearDown();
  }
  // What the spool job holds so far.
  std::string Spooled() {
    mfp::SpoolJobInfo job;
    EXPECT_TRUE(mfp::GetSpoolJob(mfp::SpoolJobIdOf(dev_.hJob), job));
    return Read(job.dataFile.c_str());
  }
  // lpRecPos is the next free byte, so its distance from the buffer's start is the fill level.
  DWORD Buffered() const { return DWORD(dev_.lpRecPos - dev_.lpRecBuf); }
};

TEST_F(RecordStreamTest, ARecordOfExactlyTheRoomFillsTheBufferWithoutAFlush) {
  const std::string first = Pattern(100), full = Pattern(RECORD_BUFFER_SIZE - 100, 2);
  ASSERT_TRUE(WriteRecordData(&dev_, first.data(), DWORD(first.size())));
  ASSERT_TRUE(WriteRecordData(&dev_, full.data(), DWORD(full.size())));
  EXPECT_EQ(Buffered(), DWORD(RECORD_BUFFER_SIZE));
  EXPECT_EQ(Spooled(), "");
  // The buffer is exactly full, so this one byte forces the flush and is then the only byte
  // buffered. ulRecordBytes counts it although it has not been spooled.
  ASSERT_TRUE(WriteRecordData(&dev_, "x", 1));
  EXPECT_EQ(Buffered(), 1u);
  EXPECT_EQ(Spooled(), first + full);
  EXPECT_EQ(dev_.ulRecordBytes, DWORD(RECORD_BUFFER_SIZE + 1));
}

TEST_F(RecordStreamTest, ALargeBlockGoesStraightToTheSpoolJobInOrder) {
  // 100000 bytes reach WriteSpool in chunks of at most 32767 (it refuses more).
  const std::string head = Pattern(10), big = Pattern(100000, 3), tail = Pattern(20, 4);
  ASSERT_TRUE(WriteRecordData(&dev_, head.data(), DWORD(head.size())));
  // 100000 bytes need at least four writes: three of 32767 make 98301, leaving 1699. The ten
  // buffered head bytes must go out first or the order breaks.
  ASSERT_TRUE(WriteRecordData(&dev_, big.data(), DWORD(big.size())));
  ASSERT_TRUE(WriteRecordData(&dev_, tail.data(), DWORD(tail.size())));
  ASSERT_TRUE(FlushRecordBuffer(&dev_));
  EXPECT_EQ(Spooled(), head + big + tail);
  EXPECT_EQ(dev_.ulRecordBytes, DWORD(head.size() + big.size() + tail.size()));
}

TEST_F(RecordStreamTest, AFailedFlushStillEmptiesTheBuffer) {
  ASSERT_TRUE(WriteRecordData(&dev_, "abcd", 4));
  const HPJOB job = dev_.hJob;
  dev_.hJob = 0x7000;  // not a job
  EXPECT_FALSE(FlushRecordBuffer(&dev_));
  EXPECT_EQ(Buffered(), 0u);
  EXPECT_TRUE(dev_.bStreamFailed);  // the stream is incomplete from now on
  // Put the real handle back so that TearDown deletes the job.
  dev_.hJob = job;
}

TEST_F(RecordStreamTest, TheMetafileTargetReceivesTheSameBytes) {
  UseTempFolder();
  dev_.hMetafile = CreateTempMetafile(dev_.szTempDir, &dev_.ulMetafileNo, &dev_.hMetafileHold);
  ASSERT_NE(dev_.hMetafile, INVALID_HANDLE_VALUE);
  dev_.bToMetafile = 1;
  const std::string a = Pattern(5000), b = Pattern(70000, 5);
  ASSERT_TRUE(WriteRecordData(&dev_, a.data(), DWORD(a.size())));
  ASSERT_TRUE(WriteRecordData(&dev_, b.data(), DWORD(b.size())));
  ASSERT_TRUE(FlushRecordBuffer(&dev_));
  char path[PATH_SIZE];
  // Fetched while the metafile is still open, because the path is needed again after the delete.
  ASSERT_TRUE(MetafilePath(&dev_, path));
  EXPECT_EQ(Read(path), a + b);
  EXPECT_EQ(Spooled(), "");
  DeleteTempMetafile(&dev_);
  EXPECT_FALSE(Exists(path));
}

TEST_F(RecordStreamTest, TheMetafileNameSkipsTakenNamesAndNeverFollowsALink) {
  UseTempFolder();
  const std::string victim = root_ + "/victim";
  mfp::test::WriteLinuxFile(victim, "keep");
  ASSERT_EQ(symlink(victim.c_str(), Linux("C:\\TEMP\\QLIMG0.MET").c_str()), 0);
  // Taken by a job that runs (it holds its metafile).
  mfp::test::WriteLinuxFile(Linux("C:\\TEMP\\QLIMG1.MET"), "taken");
  HANDLE taken = mfp::HoldWorkingFile("C:\\TEMP\\QLIMG1.MET");
  ASSERT_NE(taken, nullptr);
  // Starts at a value the search would not give, so the 2 below must come from the call.
  DWORD number = 99;
  HANDLE hold = nullptr;
  HANDLE file = CreateTempMetafile(dev_.szTempDir, &number, &hold);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_EQ(number, 2u);
  EXPECT_NE(hold, nullptr);
  CloseHandle(file);
  EXPECT_EQ(mfp::test::ReadLinuxFile(victim), "keep");
  EXPECT_EQ(Read("C:\\TEMP\\QLIMG1.MET"), "taken");
  struct stat st;
  ASSERT_EQ(stat(Linux("C:\\TEMP\\QLIMG2.MET").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0077, 0u);  // private to the user
  // Held, the new one is no left-over either.
  EXPECT_EQ(mfp::SweepWorkingFiles("C:\\TEMP", "QLIMG*.MET"), 0);
  CloseHandle(hold);
  CloseHandle(taken);
}

TEST_F(RecordStreamTest, TheMetafileSearchEnds) {
  DWORD number = 0;
  // A folder that does not exist fails at once instead of trying every number.
  HANDLE hold = nullptr;
  EXPECT_EQ(CreateTempMetafile("C:\\NOWHERE\\", &number, &hold), INVALID_HANDLE_VALUE);
  // The folder alone is 254 characters; a name such as QLIMG0.MET makes it 264, beyond MAX_PATH
  // (260).
  const std::string longDir = "C:\\" + std::string(250, 'D') + "\\";
  EXPECT_EQ(CreateTempMetafile(longDir.c_str(), &number, &hold), INVALID_HANDLE_VALUE);
}

// A recorded file made of raw record bytes.
class RecordFileTest : public RecordStreamTest {
 protected:
  // Builds an 8-byte header, with the type at offset 0 and the total length at offset 4, then the
  // body padded or cut to that length. Rec(type, 12, "abc") is the header, three letters and one
  // zero. A length below 8 is stored as given, but the header stays whole.
  static std::string Rec(uint16_t type, uint32_t length, const std::string& body = "") {
    std::string r(8, '\0');
    std::memcpy(&r[0], &type, 2);
    std::memcpy(&r[4], &length, 4);
    r += body;
    r.resize(length < 8 ? 8 : length, '\0');
    return r;
  }
  std::string File(const std::string& bytes) {
    mfp::test::WriteLinuxFile(Linux("C:\\OVL\\cover.ovl"), bytes);
    return "C:\\OVL\\cover.ovl";
  }
  // Spooled returns everything the job has received, so the result is the copy alone only on the
  // first call in a test.
  std::string Embedded(const std::string& bytes, BOOL* ok) {
    *ok = CopyRecordFile(&dev_, File(bytes).c_str(), 6);
    FlushRecordBuffer(&dev_);
    return Spooled();
  }
};

TEST_F(RecordFileTest, TheLabelIsSkippedAndThePageSizeTakesTheId) {
  const std::string label = Rec(metstream::kMetLabel, 12, "abc");
  const std::string pen = Rec(metstream::kMetPen, 32);
  const std::string size = Rec(metstream::kMetPageSize, 28);
  const std::string rest = Rec(metstream::kMetSolidRect, 28) + Rec(metstream::kMetEnd, 8) + "tail";
  BOOL ok;
  const std::string out = Embedded(label + pen + size + rest, &ok);
  EXPECT_TRUE(ok);
  std::string expectedSize = size;
  const uint32_t id = 6;
  // The id overwrites the four bytes right after the page size record's header; all else in that
  // record stays.
  std::memcpy(&expectedSize[8], &id, 4);
  EXPECT_EQ(out, pen + expectedSize + rest);
}

TEST_F(RecordFileTest, DamagedFilesAreRefused) {
  // Each case breaks one rule. A page size of length 10 has two bytes after its header where the
  // id needs four, and a length of 0 would never move a reader forward.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"no page size", Rec(metstream::kMetPen, 32) + Rec(metstream::kMetEnd, 8)},
      {"page size too long", Rec(metstream::kMetPageSize, 36)},
      {"page size without room for the id", Rec(metstream::kMetPageSize, 10)},
      {"length below the header", Rec(metstream::kMetPen, 0) + Rec(metstream::kMetPageSize, 28)},
      {"record cut short", Rec(metstream::kMetPen, 32).substr(0, 20)},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    // Preset to TRUE so that only the copy itself can turn it false.
    BOOL ok = TRUE;
    Embedded(c.bytes, &ok);
    EXPECT_FALSE(ok) << c.name;
  }
  EXPECT_FALSE(CopyRecordFile(&dev_, "C:\\OVL\\missing.ovl", 4));
}

}  // namespace
}  // namespace imgdrv::test
