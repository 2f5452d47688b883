#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "file_test_support.h"
#include "test_support.h"
#include "win/errors.h"
#include "win/files.h"

namespace mfp::test {
namespace {

class Files16Test : public RootFixture {
 protected:
  static std::string Slurp(const std::string& linuxPath) { return ReadLinuxFile(linuxPath); }
  static std::vector<char> Pattern(size_t n) {
    std::vector<char> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    return v;
  }
};

TEST_F(Files16Test, HugeWritesAndReadsIn32767BytePieces) {
  std::vector<char> data = Pattern(70000);
  HFILE f = _lcreat("C:\\big.dat", 0);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_GE(f, 5);  // a small number, after the DOS devices
  EXPECT_EQ(_hwrite(f, data.data(), 70000), 70000);
  EXPECT_EQ(_lclose(f), 0);
  std::string onDisk = Slurp(root_ + "/c/big.dat");
  ASSERT_EQ(onDisk.size(), 70000u);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), onDisk.begin()));

  f = _lopen("C:\\BIG.DAT", OF_READ | OF_SHARE_DENY_WRITE);
  ASSERT_NE(f, HFILE_ERROR);
  std::vector<char> back(70000);
  EXPECT_EQ(_hread(f, back.data(), 70000), 70000);
  EXPECT_EQ(back, data);
  EXPECT_EQ(_llseek(f, 0, 0), 0);
  std::vector<UINT> pieces;
  std::vector<char> again;
  char piece[32767];
  for (;;) {
    UINT n = _lread(f, piece, sizeof piece);
    ASSERT_NE(n, static_cast<UINT>(HFILE_ERROR));
    if (n == 0) break;
    pieces.push_back(n);
    again.insert(again.end(), piece, piece + n);
  }
  EXPECT_EQ(pieces, (std::vector<UINT>{32767, 32767, 4466}));
  EXPECT_EQ(again, data);
  EXPECT_EQ(_lclose(f), 0);
  EXPECT_EQ(OpenHandleCount(), 0u);
}

TEST_F(Files16Test, SeekOriginsAndErrors) {
  HFILE f = _lcreat("C:\\seek.dat", 0);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(_lwrite(f, "0123456789", 10), 10u);
  EXPECT_EQ(_llseek(f, 2, 0), 2);
  EXPECT_EQ(_llseek(f, 3, 1), 5);
  EXPECT_EQ(_llseek(f, -8, 2), 2);  // relative to the end, as the metafile rewrites its header
  EXPECT_EQ(_llseek(f, -3, 1), HFILE_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  EXPECT_EQ(_llseek(f, 0, 7), HFILE_ERROR);
  EXPECT_EQ(_llseek(f, 0, 1), 2);
  char c = 0;
  EXPECT_EQ(_lread(f, &c, 1), 1u);
  EXPECT_EQ(c, '2');
  EXPECT_EQ(_lclose(f), 0);
  EXPECT_EQ(_lclose(f), HFILE_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(_lread(f, &c, 1), static_cast<UINT>(HFILE_ERROR));
  EXPECT_EQ(_lread(9999, &c, 1), static_cast<UINT>(HFILE_ERROR));
}

TEST_F(Files16Test, ZeroByteWriteEndsTheFileAtThePosition) {
  HFILE f = _lcreat("C:\\trunc.dat", 0);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(_lwrite(f, "abcdefgh", 8), 8u);
  EXPECT_EQ(_llseek(f, 3, 0), 3);
  EXPECT_EQ(_lwrite(f, "", 0), 0u);
  EXPECT_EQ(_llseek(f, 0, 2), 3);
  EXPECT_EQ(_llseek(f, 6, 0), 6);  // a zero write past the end makes the file longer
  EXPECT_EQ(_hwrite(f, "", 0), 0);
  EXPECT_EQ(_lclose(f), 0);
  EXPECT_EQ(Slurp(root_ + "/c/trunc.dat"), std::string("abc\0\0\0", 6));
}

TEST_F(Files16Test, OpenFileModes) {
  OFSTRUCT of;
  memset(&of, 0x55, sizeof of);
  // OF_EXIST on a missing file fails and tells why.
  EXPECT_EQ(OpenFile("C:\\TEMP\\QLIMG0.MET", &of, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(of.cBytes, sizeof(OFSTRUCT));
  ASSERT_TRUE(CreateDirectoryA("C:\\TEMP", nullptr));
  EXPECT_EQ(OpenFile("C:\\TEMP\\QLIMG0.MET", &of, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, ERROR_FILE_NOT_FOUND);
  // Create it as the metafile writer does, then look again.
  HFILE f = OpenFile("c:/temp/qlimg0.met", &of, OF_CREATE | OF_SHARE_DENY_NONE | OF_WRITE);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_STREQ(of.szPathName, "C:\\temp\\qlimg0.met");
  EXPECT_EQ(of.nErrCode, 0);
  EXPECT_EQ(_lwrite(f, "META", 4), 4u);
  // OF_EXIST answers a number and leaves the file closed.
  HFILE probe = OpenFile("C:\\TEMP\\QLIMG0.MET", &of, OF_EXIST);
  EXPECT_NE(probe, HFILE_ERROR);
  EXPECT_EQ(_lclose(probe), HFILE_ERROR);
  EXPECT_STREQ(of.szPathName, "C:\\TEMP\\QLIMG0.MET");
  // A reader that denies writing cannot join a writer.
  EXPECT_EQ(OpenFile("C:\\TEMP\\QLIMG0.MET", &of, OF_READ | OF_SHARE_DENY_WRITE), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, ERROR_SHARING_VIOLATION);
  EXPECT_EQ(_lclose(f), 0);
  // OF_REOPEN takes the name from the record.
  f = OpenFile(nullptr, &of, OF_REOPEN | OF_READ);
  ASSERT_NE(f, HFILE_ERROR);
  char buf[8] = {};
  EXPECT_EQ(_lread(f, buf, sizeof buf), 4u);
  EXPECT_STREQ(buf, "META");
  EXPECT_EQ(_lclose(f), 0);
  // OF_PARSE fills the record and opens nothing.
  SetCurrentDirectoryA("C:\\TEMP");
  EXPECT_EQ(OpenFile("sub\\..\\x.y", &of, OF_PARSE), 0);
  EXPECT_STREQ(of.szPathName, "C:\\TEMP\\x.y");
  EXPECT_FALSE(std::filesystem::exists(root_ + "/c/TEMP/x.y"));
  // OF_DELETE removes the file.
  EXPECT_EQ(OpenFile("C:\\TEMP\\QLIMG0.MET", &of, OF_DELETE), 1);
  EXPECT_FALSE(std::filesystem::exists(root_ + "/c/TEMP/qlimg0.met"));
  EXPECT_EQ(OpenFile("C:\\TEMP\\QLIMG0.MET", &of, OF_DELETE), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, ERROR_FILE_NOT_FOUND);
  // A path the record cannot hold is refused.
  std::string deep = "C:\\" + std::string(130, 'd');
  EXPECT_EQ(OpenFile(deep.c_str(), &of, OF_PARSE), HFILE_ERROR);
  EXPECT_EQ(of.nErrCode, ERROR_FILENAME_EXCED_RANGE);
  EXPECT_EQ(OpenHandleCount(), 0u);
}

TEST_F(Files16Test, BareNamesAreFoundInTheWindowsFolders) {
  char sys[MAX_PATH];
  GetSystemDirectoryA(sys, sizeof sys);
  std::ofstream(root_ + "/c/WINDOWS/SYSTEM/ql.ini") << "[x]";
  OFSTRUCT of;
  HFILE f = OpenFile("QL.INI", &of, OF_READ);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_STREQ(of.szPathName, "C:\\WINDOWS\\SYSTEM\\QL.INI");
  _lclose(f);
  // Creating a bare name makes it in the current folder.
  f = OpenFile("QL.INI", &of, OF_CREATE);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_STREQ(of.szPathName, "C:\\QL.INI");
  _lclose(f);
}

TEST_F(Files16Test, LcreatAndLopenModes) {
  // The folder test of the printer driver: create, close, delete.
  HFILE f = _lcreat("C:\\qlimg1234.tst", 0);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(_lclose(f), 0);
  EXPECT_TRUE(DeleteFileA("C:\\qlimg1234.tst"));
  // The trace writer: open read-write, else create; append at the end.
  for (int round = 0; round < 2; ++round) {
    f = _lopen("C:\\trace.log", OF_READWRITE);
    if (f == HFILE_ERROR) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
      f = _lcreat("C:\\trace.log", 0);
    } else {
      _llseek(f, 0, 2);
    }
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_lwrite(f, "line\n", 5), 5u);
    _lclose(f);
  }
  EXPECT_EQ(Slurp(root_ + "/c/trace.log"), "line\nline\n");
  // A read-only file made by _lcreat is written through its handle, then
  // refuses writers.
  f = _lcreat("C:\\locked.dat", 1);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(_lwrite(f, "x", 1), 1u);
  _lclose(f);
  EXPECT_EQ(GetFileAttributesA("C:\\locked.dat"), FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(_lopen("C:\\locked.dat", OF_WRITE), HFILE_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(_lcreat("C:\\locked.dat", 0), HFILE_ERROR);
  // Exclusive opens refuse every other one, 16-bit or 32-bit.
  f = _lopen("C:\\trace.log", OF_READ | OF_SHARE_EXCLUSIVE);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(_lopen("C:\\trace.log", OF_READ | OF_SHARE_DENY_NONE), HFILE_ERROR);
  EXPECT_EQ(CreateFileA("C:\\trace.log", GENERIC_READ, 7, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  // Numbers are reused lowest first.
  HFILE g = _lopen("C:\\locked.dat", OF_READ);
  _lclose(f);
  HFILE h = _lopen("C:\\locked.dat", OF_READ);
  EXPECT_EQ(h, f);
  EXPECT_NE(HandleOfHFILE(h), nullptr);
  _lclose(g);
  _lclose(h);
  EXPECT_EQ(HandleOfHFILE(h), nullptr);
}

}  // namespace
}  // namespace mfp::test
