// Bitmaps from packed DIBs and .BMP files (every length checked), and the
// system's icons and cursors.
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "user_test_support.h"
#include "win/images.h"

namespace {

using mfp::test::UserFixture;

// A packed bitmap: header, colour table, rows padded to 4 bytes.
std::vector<BYTE> PackedDib(int width, int height, int bits, int colours) {
  // A negative height is kept as given in the header, meaning rows top-down; only the size
  // computed below uses its absolute value.
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bits);
  h.biClrUsed = static_cast<DWORD>(colours);
  // Bits are rounded up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, so 3 units or 12
  // bytes.
  size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  // Each colour table entry takes 4 bytes. The 3 x 2 case of 24 bits is 40 + 0 + 2 * 12 = 64
  // bytes.
  std::vector<BYTE> out(sizeof h + colours * 4 + stride * static_cast<size_t>(height < 0 ? -height : height), 0x5A);
  std::memcpy(out.data(), &h, sizeof h);
  return out;
}

class ImageTest : public UserFixture {};

TEST_F(ImageTest, PackedBitmapsAreCheckedThenMade) {
  // The refused cases each break one rule: a depth of 16 bits, 17 colours where 4 bits can name
  // 16, and a width of 0.
  struct Case {
    const char* what;
    std::vector<BYTE> dib;
    bool made;
  } cases[] = {
      {"24 bits", PackedDib(3, 2, 24, 0), true},
      {"8 bits, 2 colours", PackedDib(5, -4, 8, 2), true},
      {"1 bit, the full table", PackedDib(9, 3, 1, 2), true},
      {"16 bits", PackedDib(3, 2, 16, 0), false},
      {"more colours than the depth has", PackedDib(3, 2, 4, 17), false},
      {"no width", PackedDib(0, 2, 24, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HBITMAP b = mfp::BitmapFromPackedDib(c.dib.data(), c.dib.size());
    EXPECT_EQ(b != nullptr, c.made);
    if (!b) continue;
    BITMAP info{};
    // For a bitmap GetObjectA returns the number of bytes written, so a full BITMAP is expected.
    ASSERT_EQ(GetObjectA(b, sizeof info, &info), static_cast<int>(sizeof info));
    BITMAPINFOHEADER h;
    std::memcpy(&h, c.dib.data(), sizeof h);
    EXPECT_EQ(info.bmWidth, h.biWidth);
    // The made bitmap reports a positive height: -4 in the header becomes 4.
    EXPECT_EQ(info.bmHeight, h.biHeight < 0 ? -h.biHeight : h.biHeight);
    DeleteObject(b);
  }
  // Cut anywhere, a bitmap is refused and nothing past it is read.
  std::vector<BYTE> whole = PackedDib(7, 5, 8, 3);
  // The whole is 40 + 3 * 4 + 5 * 8 = 92 bytes, so the loop tries lengths 0 to 91.
  for (size_t n = 0; n < whole.size(); ++n) {
    // Each cut gets a vector of its own, so a read past n leaves the vector's contents instead of
    // finding the rest of the bitmap.
    std::vector<BYTE> cut(whole.begin(), whole.begin() + static_cast<long>(n));
    EXPECT_EQ(mfp::BitmapFromPackedDib(cut.data(), cut.size()), nullptr) << n;
  }
}

TEST_F(ImageTest, BitmapFilesAreLoadedByWindowsPath) {
  mkdir((root_ + "/c").c_str(), 0700);
  std::vector<BYTE> dib = PackedDib(4, 4, 24, 0);
  // The pixel offset is 54 and the file size 14 + 40 + 4 * 12 = 102 bytes.
  BITMAPFILEHEADER f{0x4D42, static_cast<DWORD>(sizeof f + dib.size()), 0, 0, sizeof f + sizeof(BITMAPINFOHEADER)};
  {
    // The inner block closes both streams, so their contents are on disk before LoadImageA opens
    // the files.
    std::ofstream out(root_ + "/c/logo.bmp", std::ios::binary);
    out.write(reinterpret_cast<const char*>(&f), sizeof f);
    out.write(reinterpret_cast<const char*>(dib.data()), static_cast<std::streamsize>(dib.size()));
    std::ofstream bad(root_ + "/c/bad.bmp", std::ios::binary);
    // Starts with the right two letters, so the refusal has to come from what follows them.
    bad << "BMnot a bitmap at all";
  }
  // The file on disk is logo.bmp, so the name must be matched without regard to case.
  HANDLE b = LoadImageA(nullptr, "C:\\LOGO.BMP", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  ASSERT_NE(b, nullptr);
  DeleteObject(b);
  EXPECT_EQ(LoadImageA(nullptr, "C:\\bad.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(LoadImageA(nullptr, "C:\\none.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCE(77)), nullptr);  // the test program carries no resources
}

TEST_F(ImageTest, SystemIconsAndCursors) {
  HICON icon = LoadIconA(nullptr, IDI_APPLICATION);
  EXPECT_NE(icon, nullptr);
  // Loading the same system icon again gives the same handle, while another icon has its own.
  EXPECT_EQ(LoadIconA(nullptr, IDI_APPLICATION), icon);
  EXPECT_NE(LoadIconA(nullptr, IDI_HAND), icon);
  EXPECT_EQ(LoadIconA(reinterpret_cast<HINSTANCE>(0x1000), MAKEINTRESOURCE(1)), nullptr);
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW), wait = LoadCursorA(nullptr, IDC_WAIT);
  ASSERT_NE(arrow, nullptr);
  // SetCursor returns the cursor it replaces; the first one is kept and put back at the end.
  HCURSOR before = SetCursor(wait);
  EXPECT_EQ(SetCursor(arrow), wait);
  EXPECT_EQ(GetCursor(), arrow);
  SetCursor(before);
}

}  // namespace
