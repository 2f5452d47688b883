// The DLL's file wrappers: the access and creation table, reads and writes
// in pieces of 0x7FFF bytes, and the size and position answers.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "core_test_support.h"
#include "ui16/filewrap.h"

namespace {

// A device that keeps the size of every read and write it is asked for.
class PieceDevice : public mfp::IoObject {
 public:
  const char* Kind() const override { return "piece device"; }
  bool Read(void* buffer, DWORD count, DWORD* done) override {
    pieces.push_back(count);
    // The whole count is filled and reported, so the wrapper never meets a short piece and has to
    // go on to the end of the request.
    std::memset(buffer, 'r', count);
    *done = count;
    return true;
  }
  bool Write(const void*, DWORD count, DWORD* done) override {
    pieces.push_back(count);
    *done = count;
    return true;
  }
  // Shared by all the devices, since the tests hold only an HFILE and not the object made on
  // opening. The sizes outlive both the handle and the test, so they must be cleared before a new
  // count.
  static std::vector<DWORD> pieces;
};
std::vector<DWORD> PieceDevice::pieces;

class FileWrapTest : public mfp::test::RootFixture {
 protected:
  void SetUp() override {
    // The base comes first: the directory made next lies under root_.
    RootFixture::SetUp();
    mkdir((root_ + "/c").c_str(), 0700);
    // The factory ignores its arguments and makes a new device for each open.
    mfp::RegisterDevice("PIECES", [](const std::string&, DWORD, DWORD) -> std::shared_ptr<mfp::IoObject> {
      return std::make_shared<PieceDevice>();
    });
    PieceDevice::pieces.clear();
  }
  void TearDown() override {
    mfp::UnregisterDevice("PIECES");
    RootFixture::TearDown();
  }
  // The host path of a file that the wrappers open as C:\name, so that a test can prepare or
  // inspect it without them.
  std::string Disk(const char* name) { return root_ + "/c/" + name; }
};

TEST_F(FileWrapTest, ReadsAndWritesGoInPiecesOf32767) {
  HFILE h = ui16::OpenFile16("\\\\.\\PIECES", ui16::kReadAccess, 0, nullptr, ui16::kOpenExisting, 0, nullptr);
  ASSERT_NE(h, HFILE_ERROR);
  std::vector<BYTE> buf(70000);
  DWORD done = 0;
  EXPECT_TRUE(ui16::ReadFile16(h, buf.data(), 70000, &done, nullptr));
  EXPECT_EQ(done, 70000u);
  // 70000 is two full pieces, 65534 bytes together, and a rest of 4466.
  EXPECT_EQ(PieceDevice::pieces, (std::vector<DWORD>{32767, 32767, 4466}));
  ui16::CloseFile16(h);

  PieceDevice::pieces.clear();
  h = ui16::OpenFile16("\\\\.\\PIECES", ui16::kWriteAccess, 0, nullptr, ui16::kOpenExisting, 0, nullptr);
  ASSERT_NE(h, HFILE_ERROR);
  EXPECT_TRUE(ui16::WriteFile16(h, buf.data(), 70000, &done, nullptr));
  EXPECT_EQ(PieceDevice::pieces, (std::vector<DWORD>{32767, 32767, 4466}));
  ui16::CloseFile16(h);
}

TEST_F(FileWrapTest, AFileReadsBackWhatWasWritten) {
  std::vector<BYTE> data(70000);
  // The product is cut to a byte, so the pattern repeats every 256 bytes. 32767 is no multiple of
  // that, so a piece repeated or put in another's place would show in the comparison.
  for (size_t i = 0; i < data.size(); ++i) data[i] = BYTE(i * 7);
  HFILE h = ui16::OpenFile16("C:\\DATA.BIN", ui16::kWriteAccess, 0, nullptr, ui16::kCreateAlways, 0, nullptr);
  ASSERT_NE(h, HFILE_ERROR);
  DWORD done = 0;
  ASSERT_TRUE(ui16::WriteFile16(h, data.data(), DWORD(data.size()), &done, nullptr));
  EXPECT_EQ(ui16::FileSize16(h, nullptr), 70000u);
  // Writing left the position at 70000; without this the read would start at the end. The handle
  // was opened for writing alone, yet it must also read.
  EXPECT_EQ(ui16::SeekFile16(h, 0, nullptr, 0), 0u);
  std::vector<BYTE> back(70010, 0);
  EXPECT_FALSE(ui16::ReadFile16(h, back.data(), 70010, &done, nullptr));  // the file ends first
  EXPECT_EQ(done, 70000u);
  back.resize(70000);
  EXPECT_EQ(back, data);
  EXPECT_EQ(ui16::CloseFile16(h), 0);
}

TEST_F(FileWrapTest, AccessAndCreationTable) {
  coretest::WriteFileBytes(Disk("OLD.TXT"), "old text", 8);
  struct Case {
    const char* name;
    const char* path;
    DWORD access, creation;
    bool opens;
    long sizeAfter;  // bytes in the file once closed, -1: no file
  } cases[] = {
      {"read existing", "C:\\OLD.TXT", 0x8000, 3, true, 8},
      {"read missing", "C:\\NONE.TXT", 0x8000, 3, false, -1},
      {"write + open-existing creates", "C:\\NEW1.TXT", 0x4000, 3, true, 0},
      {"write + open-existing empties", "C:\\OLD.TXT", 0x4000, 3, true, 0},
      {"write + create-always", "C:\\NEW2.TXT", 0x4000, 2, true, 0},
      {"read + create-always", "C:\\NEW3.TXT", 0x8000, 2, false, -1},
      {"read and write", "C:\\NEW4.TXT", 0xC000, 3, false, -1},
      {"open-always", "C:\\NEW5.TXT", 0x4000, 4, false, -1},
      {"Win32 access value", "C:\\NEW6.TXT", 0x80000000, 3, false, -1},
  };
  // The order of the rows matters: OLD.TXT must be read with its 8 bytes before a later row
  // empties it.
  for (const Case& c : cases) {
    HFILE h = ui16::OpenFile16(c.path, c.access, 0, nullptr, c.creation, 0, nullptr);
    EXPECT_EQ(h != HFILE_ERROR, c.opens) << c.name;
    if (h != HFILE_ERROR) ui16::CloseFile16(h);
    struct stat st;
    const std::string onDisk = Disk(c.path + 3);
    const long size = stat(onDisk.c_str(), &st) == 0 ? long(st.st_size) : -1;
    EXPECT_EQ(size, c.sizeAfter) << c.name;
  }
}

TEST_F(FileWrapTest, SizeAndPosition) {
  coretest::WriteFileBytes(Disk("EMPTY.TXT"), "", 0);
  coretest::WriteFileBytes(Disk("TEN.TXT"), "0123456789", 10);
  HFILE empty = ui16::OpenFile16("C:\\EMPTY.TXT", 0x8000, 0, nullptr, 3, 0, nullptr);
  // An empty file gives the same answer as the closed handle at the end of this test, so -1 alone
  // does not tell the two apart.
  EXPECT_EQ(ui16::FileSize16(empty, nullptr), DWORD(-1));
  ui16::CloseFile16(empty);

  HFILE h = ui16::OpenFile16("C:\\TEN.TXT", 0x8000, 0, nullptr, 3, 0, nullptr);
  EXPECT_EQ(ui16::SeekFile16(h, 4, nullptr, 0), 4u);
  EXPECT_EQ(ui16::FileSize16(h, nullptr), 10u);  // the position stays
  // Method 1 counts from the current position: 4 + 2 = 6 holds only if FileSize16 left it at 4.
  // Method 2 below counts from the end: 10 - 3 = 7.
  EXPECT_EQ(ui16::SeekFile16(h, 2, nullptr, 1), 6u);
  EXPECT_EQ(ui16::SeekFile16(h, -3, nullptr, 2), 7u);
  EXPECT_EQ(ui16::SeekFile16(h, 1, nullptr, 9), 7u);  // moves nothing
  char c = 0;
  DWORD done = 0;
  EXPECT_TRUE(ui16::ReadFile16(h, &c, 1, &done, nullptr));
  // The digit equals its offset, so this proves the real position and not just the number
  // SeekFile16 returned.
  EXPECT_EQ(c, '7');
  EXPECT_EQ(ui16::CloseFile16(h), 0);
  EXPECT_EQ(ui16::CloseFile16(h), HFILE_ERROR);  // closed already
  EXPECT_EQ(ui16::FileSize16(h, nullptr), DWORD(-1));
}

}  // namespace
