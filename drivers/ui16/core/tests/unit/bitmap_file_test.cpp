// Bitmap files a user picks for the cover page: files written by netpbm's
// ppmtobmp load and decode again with bmptopnm; damaged or hostile headers
// are refused.
#include <gtest/gtest.h>

#include <cstring>

#include "core_test_support.h"
#include "faxrec/bitmap_file.h"
#include "win/memory.h"
#include "win/windowsx.h"

namespace {

class BitmapFileTest : public mfp::test::RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    mfp::MakeDirs(root_ + "/c");
    blocks_ = mfp::LiveBlockCount();
  }
  void TearDown() override {
    EXPECT_EQ(mfp::LiveBlockCount(), blocks_);
    RootFixture::TearDown();
  }
  // A bitmap file under C:\ with the given bytes.
  void Put(const std::vector<BYTE>& bytes) { coretest::WriteFileBytes(root_ + "/c/PIC.BMP", bytes.data(), bytes.size()); }
  LPVOID Load(DWORD* table = nullptr) {
    DWORD t = 0;
    return LoadBmpFile("C:\\PIC.BMP", table ? table : &t);
  }
  size_t blocks_ = 0;
};

// A file image from a packed bitmap, its bits right behind the table.
std::vector<BYTE> FileImage(const BYTE* dib, size_t size, DWORD table) {
  DWORD infoSize;
  std::memcpy(&infoSize, dib, 4);
  std::vector<BYTE> file = {'B', 'M'};
  for (DWORD v : {DWORD(14 + size), DWORD(0), DWORD(14 + infoSize + table)})
    for (int i = 0; i < 4; ++i) file.push_back(BYTE(v >> (8 * i)));
  file.insert(file.end(), dib, dib + size);
  return file;
}

TEST_F(BitmapFileTest, FilesOfEveryDepthLoadAsPackedBitmaps) {
  struct Case {
    const char* picture;
    const char* bpp;
    DWORD table;
  } cases[] = {
      {"resources/nls/pictures/sample-portrait.pbm", "1", 8},
      {"resources/models/pictures/fax-device.pgm", "4", 64},
      {"resources/models/pictures/ps-device.pgm", "8", 1024},
      {"resources/models/pictures/colour-device.ppm", "24", 0},
  };
  for (const Case& c : cases) {
    const std::string bmp = root_ + "/c/PIC.BMP";
    ASSERT_EQ(coretest::RunToFile({"ppmtobmp", "-bpp", c.bpp, coretest::SourceDir() + "/" + c.picture}, bmp), 0)
        << c.picture;
    DWORD table = 0;
    BYTE* dib = static_cast<BYTE*>(Load(&table));
    ASSERT_NE(dib, nullptr) << c.picture;
    EXPECT_EQ(table, c.table) << c.picture;
    const size_t size = GlobalSize(GlobalPtrHandle(dib));
    const std::vector<BYTE> file = FileImage(dib, size, table);
    if (std::strcmp(c.bpp, "4") != 0) {  // 4 bits cannot hold the grey levels exactly
      coretest::ExpectBitmapMatches(file.data(), file.size(), c.picture, root_);
    }
    GlobalFreePtr(dib);
  }
}

// A small 24-bit file: 3 x 2 pixels, each row 9 bytes padded to 12.
std::vector<BYTE> Small(LONG height = 2, DWORD bitsAt = 54, DWORD imageSize = 24) {
  std::vector<BYTE> b(bitsAt + 24, 0);
  b[0] = 'B';
  b[1] = 'M';
  auto put = [&](size_t at, DWORD v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = BYTE(v >> (8 * i));
  };
  put(2, DWORD(b.size()), 4);
  put(10, bitsAt, 4);
  put(14, 40, 4);
  put(18, 3, 4);
  put(22, DWORD(height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(34, imageSize, 4);
  for (int i = 0; i < 24; ++i) b[bitsAt + i] = BYTE(i + 1);
  return b;
}

TEST_F(BitmapFileTest, SizesAreFilledInAndGapsClosed) {
  Put(Small(-2, 54, 0));  // top-down rows, no image size given
  BYTE* dib = static_cast<BYTE*>(Load());
  ASSERT_NE(dib, nullptr);
  DWORD imageSize;
  std::memcpy(&imageSize, dib + 20, 4);
  EXPECT_EQ(imageSize, 24u);
  EXPECT_EQ(dib[40], 1);
  GlobalFreePtr(dib);

  Put(Small(2, 70));  // 16 bytes between the header and the bits
  dib = static_cast<BYTE*>(Load());
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(GlobalSize(GlobalPtrHandle(dib)), 40u + 24u);
  EXPECT_EQ(dib[40], 1);  // the bits follow the header directly
  GlobalFreePtr(dib);
}

TEST_F(BitmapFileTest, HostileHeadersAreRefused) {
  struct Case {
    const char* name;
    size_t at;
    DWORD value;
    int bytes;
  } cases[] = {
      {"signature", 0, 'X', 1},
      {"core header", 14, 12, 4},
      {"header size", 14, 1000, 4},
      {"no width", 18, 0, 4},
      {"huge width", 18, 100000, 4},
      {"huge height", 22, 0x7FFFFFFF, 4},
      {"no height", 22, 0, 4},
      {"two planes", 26, 2, 2},
      {"depth", 28, 7, 2},
      {"run lengths", 30, 1, 4},
      {"colours of a true-colour picture", 46, 70000, 4},
      {"bits beyond the file", 10, 60, 4},
      {"bits inside the header", 10, 20, 4},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> b = Small();
    for (int i = 0; i < c.bytes; ++i) b[c.at + i] = BYTE(c.value >> (8 * i));
    Put(b);
    EXPECT_EQ(Load(), nullptr) << c.name;
  }
  std::vector<BYTE> cut = Small();
  cut.resize(cut.size() - 1);
  Put(cut);
  EXPECT_EQ(Load(), nullptr);
  EXPECT_EQ(LoadBmpFile("C:\\MISSING.BMP", nullptr), nullptr);
}

}  // namespace
