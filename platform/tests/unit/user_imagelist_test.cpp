// Image lists: pictures cut from bitmaps, their masks, drawing onto a
// memory bitmap read back pixel by pixel, and refused handles.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "user_test_support.h"
#include "win/imagelist.h"

namespace {

using mfp::test::UserFixture;

// Builds small colour strips, puts them into image lists and reads drawn pixels back to see which
// parts of a picture reached the target. Strip makes the source bitmaps, with this colour marking
// the pixels that AddMasked turns into the mask. Canvas is the white surface that the drawing
// tests paint on, fresh for each drawing case. Lists and strips are freed by the tests themselves,
// while a Canvas frees its own objects at the end of its scope.
const COLORREF kMagenta = RGB(255, 0, 255);

// A 24-bit DIB section `count` pictures of 16 x 16 wide: picture k is
// filled with colours[k], with a magenta (the mask colour) top-left corner
// of 4 x 4 and a magenta right column.
HBITMAP Strip(const std::vector<COLORREF>& colours) {
  // Pictures lie side by side in one row: three colours give a bitmap 48 x 16, which a list 16
  // wide cuts into three.
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = static_cast<LONG>(16 * colours.size());
  info.bmiHeader.biHeight = -16;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP b = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  // The previous object is kept because a bitmap cannot be deleted while a DC holds it; it goes
  // back before the DC is deleted.
  HGDIOBJ old = SelectObject(dc, b);
  for (size_t k = 0; k < colours.size(); ++k)
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        // Leaves (8, 8) in the picture's colour, and (1, 1) and (15, 8) in magenta, the points the
        // tests read.
        bool masked = (x < 4 && y < 4) || x == 15;
        SetPixel(dc, static_cast<int>(16 * k) + x, y, masked ? kMagenta : colours[k]);
      }
  SelectObject(dc, old);
  DeleteDC(dc);
  // The caller owns the bitmap and must delete it.
  return b;
}

// A memory DC with a white 40 x 20 bitmap selected, wide enough for one picture plus untouched
// pixels on both sides. Copying one would free the same handles twice, so tests make each in
// place.
struct Canvas {
  HDC dc = CreateCompatibleDC(nullptr);
  // Members are initialised in the order declared, so dc exists by now. This bitmap is never
  // selected; the constructor deletes it and puts a 24-bit one in its place, so colours read back
  // exactly.
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 40, 20);
  HGDIOBJ old;
  Canvas() {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 40;
    // A negative height makes the rows run top-down.
    info.bmiHeader.biHeight = -20;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    DeleteObject(bitmap);
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old = SelectObject(dc, bitmap);
    RECT all{0, 0, 40, 20};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &all, white);
    DeleteObject(white);
  }
  ~Canvas() {
    // The order matters: the bitmap must be out of the DC before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

class ImageListTest : public UserFixture {};

TEST_F(ImageListTest, ABitmapIsCutIntoPicturesOfTheListsWidth) {
  // Room for 5 pictures, growing by 1; the six added below make the list grow.
  HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 5, 1);
  ASSERT_NE(list, nullptr);
  int cx = 0, cy = 0;
  ASSERT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
  EXPECT_EQ(cx, 16);
  EXPECT_EQ(cy, 16);
  HBITMAP three = Strip({RGB(255, 0, 0), RGB(0, 128, 0), RGB(0, 0, 255)});
  // The result is the index of the first picture added, so three pictures give 0 and the next
  // three give 3.
  EXPECT_EQ(ImageList_AddMasked(list, three, kMagenta), 0);
  EXPECT_EQ(ImageList_AddMasked(list, three, kMagenta), 3);  // the next ones follow
  EXPECT_EQ(ImageList_GetImageCount(list), 6);
  EXPECT_TRUE(ImageList_Remove(list, 0));
  EXPECT_EQ(ImageList_GetImageCount(list), 5);
  // After the removal five pictures are left, with indices 0 to 4, so 5 is one past the end.
  EXPECT_FALSE(ImageList_Remove(list, 5));
  EXPECT_TRUE(ImageList_RemoveAll(list));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  DeleteObject(three);

  // A bitmap narrower than one picture adds nothing.
  HIMAGELIST wide = ImageList_Create(32, 16, ILC_COLOR24, 1, 1);
  // 16 pixels wide against pictures of 32: 16 / 32 is 0 whole pictures.
  HBITMAP one = Strip({RGB(1, 2, 3)});
  EXPECT_EQ(ImageList_Add(wide, one, nullptr), -1);
  EXPECT_EQ(ImageList_GetImageCount(wide), 0);
  DeleteObject(one);
  EXPECT_TRUE(ImageList_Destroy(wide));
  EXPECT_TRUE(ImageList_Destroy(list));

  // Zero, a negative side and 257 are all refused with a null list.
  for (int side : {0, -1, 257}) EXPECT_EQ(ImageList_Create(side, 16, ILC_COLOR24, 1, 1), nullptr) << side;
}

TEST_F(ImageListTest, DrawingLeavesMaskedPixelsAsTheTargetHadThem) {
  HIMAGELIST masked = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 1);
  HIMAGELIST plain = ImageList_Create(16, 16, ILC_COLOR24, 2, 1);
  HBITMAP two = Strip({RGB(255, 0, 0), RGB(0, 0, 255)});
  ASSERT_EQ(ImageList_AddMasked(masked, two, kMagenta), 0);
  ASSERT_EQ(ImageList_Add(plain, two, nullptr), 0);
  // Deleted before anything is drawn, so the lists must hold their own copies of the pixels.
  DeleteObject(two);

  // The same strip is in both lists. Without a mask the magenta corner is drawn as a colour like
  // any other; ILD_MASK draws the mask, black where the picture is opaque.
  struct Case {
    const char* what;
    HIMAGELIST list;
    int picture;
    UINT style;
    COLORREF inside, corner;  // at (8, 8) and (1, 1) of the picture
  } cases[] = {
      {"masked, transparent", masked, 1, ILD_TRANSPARENT, RGB(0, 0, 255), RGB(255, 255, 255)},
      {"masked, no background", masked, 0, ILD_NORMAL, RGB(255, 0, 0), RGB(255, 255, 255)},
      {"no mask: every pixel", plain, 0, ILD_NORMAL, RGB(255, 0, 0), kMagenta},
      {"the mask itself", masked, 0, ILD_MASK, RGB(0, 0, 0), RGB(255, 255, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Canvas canvas;
    ASSERT_TRUE(ImageList_Draw(c.list, c.picture, canvas.dc, 10, 2, c.style));
    // The picture's origin is at (10, 2), so its point (8, 8) lands on (18, 10) and its corner
    // point (1, 1) on (11, 3).
    EXPECT_EQ(GetPixel(canvas.dc, 18, 10), c.inside);
    EXPECT_EQ(GetPixel(canvas.dc, 11, 3), c.corner);
    // The picture covers columns 10 to 25, so 9 and 26 are the nearest columns on either side and
    // must stay white.
    EXPECT_EQ(GetPixel(canvas.dc, 9, 10), RGB(255, 255, 255)) << "outside the picture";
    EXPECT_EQ(GetPixel(canvas.dc, 26, 10), RGB(255, 255, 255)) << "outside the picture";
  }

  // A background colour fills the masked pixels.
  EXPECT_EQ(ImageList_SetBkColor(masked, RGB(0, 255, 0)), CLR_NONE);
  Canvas canvas;
  ASSERT_TRUE(ImageList_Draw(masked, 0, canvas.dc, 0, 0, ILD_NORMAL));
  EXPECT_EQ(GetPixel(canvas.dc, 1, 1), RGB(0, 255, 0));
  // Column 15 is the masked right edge, so it takes the background colour as the corner does.
  EXPECT_EQ(GetPixel(canvas.dc, 15, 8), RGB(0, 255, 0));
  // Two pictures were added, so the last valid index is 1.
  EXPECT_FALSE(ImageList_Draw(masked, 2, canvas.dc, 0, 0, ILD_NORMAL)) << "no such picture";
  ImageList_Destroy(masked);
  ImageList_Destroy(plain);
}

TEST_F(ImageListTest, ADestroyedListIsRefused) {
  HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24, 1, 1);
  HBITMAP one = Strip({RGB(9, 9, 9)});
  ASSERT_EQ(ImageList_Add(list, one, nullptr), 0);
  ASSERT_TRUE(ImageList_Destroy(list));
  Canvas canvas;
  // Cleared first, so the error read below can only come from the failed ImageList_Add.
  SetLastError(0);
  EXPECT_EQ(ImageList_Add(list, one, nullptr), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(ImageList_Draw(list, 0, canvas.dc, 0, 0, ILD_NORMAL));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  EXPECT_FALSE(ImageList_Destroy(list));
  // A number that was never a list handle is refused in the same way as a destroyed one.
  EXPECT_EQ(ImageList_Add(reinterpret_cast<HIMAGELIST>(uintptr_t{12345}), one, nullptr), -1);
  DeleteObject(one);
}

TEST_F(ImageListTest, AListIsLoadedFromAModulesBitmapOrAFile) {
  // A .BMP file of two 16 x 16 pictures: 24 bits, rows bottom-up.
  const int width = 32, height = 16;
  // Rows are padded to 4 bytes: 32 * 24 bits is 768, which gives 96 bytes a row.
  const size_t stride = ((width * 24 + 31) / 32) * 4;
  BITMAPFILEHEADER fh{};
  BITMAPINFOHEADER ih{};
  fh.bfType = 0x4D42;
  // The pixels follow the two headers, 14 + 40 = 54 bytes in, so the file is 54 + 96 * 16 = 1590
  // bytes long.
  fh.bfOffBits = sizeof fh + sizeof ih;
  fh.bfSize = static_cast<DWORD>(fh.bfOffBits + stride * height);
  ih.biSize = sizeof ih;
  ih.biWidth = width;
  ih.biHeight = height;
  ih.biPlanes = 1;
  ih.biBitCount = 24;
  std::vector<BYTE> file(fh.bfSize, 0);
  std::memcpy(file.data(), &fh, sizeof fh);
  std::memcpy(file.data() + sizeof fh, &ih, sizeof ih);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Pixels are stored blue, green, red. Green stays at the 0 the vector was filled with, and
      // as all rows are alike their bottom-up order does not affect the result.
      BYTE* p = file.data() + fh.bfOffBits + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
      p[0] = x < 16 ? 0 : 200;  // blue
      p[2] = x < 16 ? 200 : 0;  // red
    }
  std::filesystem::create_directories(root_ + "/c");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the list is loaded from it.
  std::ofstream(root_ + "/c/pictures.bmp", std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                                    static_cast<std::streamsize>(file.size()));
  // 32 pixels cut at a width of 16 give two pictures; drive C: is the folder c under root_.
  HIMAGELIST list = ImageList_LoadImage(nullptr, "C:\\pictures.bmp", 16, 1, CLR_NONE, IMAGE_BITMAP, LR_LOADFROMFILE);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ImageList_GetImageCount(list), 2);
  Canvas canvas;
  // Picture 1 is the right half, where only blue was set.
  ImageList_Draw(list, 1, canvas.dc, 0, 0, ILD_NORMAL);
  EXPECT_EQ(GetPixel(canvas.dc, 5, 5), RGB(0, 0, 200));
  ImageList_Destroy(list);
  EXPECT_EQ(ImageList_LoadBitmap(nullptr, "C:\\missing.bmp", 16, 1, CLR_NONE), nullptr);
}

}  // namespace
