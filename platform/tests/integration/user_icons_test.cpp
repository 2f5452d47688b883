// Icons and cursors of a compiled resource module (icontest.so, made by the
// resource compiler from tests/doubles/icontest.rcs) and of .ICO files
// written here byte by byte: their pictures, DrawIcon onto a picture, an
// SS_ICON static that names its icon, and the cursor a window's class
// chooses through WM_SETCURSOR.
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "user_test_support.h"
#include "win/dialog.h"
#include "win/errors.h"
#include "win/images.h"
#include "win/module.h"
#include "win/snapshot.h"

namespace {

using mfp::test::UserFixture;

// Compares icon and cursor pictures pixel by pixel, from the decoded resource through to what is
// drawn into a bitmap or a dialog. The fixture loads the resource module for each test, and At and
// Through read a decoded picture's colour and mask. The same known points of icon 700 serve the
// decoding, DrawIcon and dialog tests, so a change to that icon affects all three. Icon files are
// built in memory, with lengths that can be made to lie, and written below the root's drive
// folder. The last test posts mouse messages and looks at the cursor they leave behind.
constexpr COLORREF kBlue = RGB(0, 0, 255), kGreen = RGB(0, 160, 0), kRed = RGB(255, 0, 0);

class IconTest : public UserFixture {
 protected:
  void SetUp() override {
    UserFixture::SetUp();
    module_ = LoadLibraryA("ICONTEST.DLL");
    ASSERT_NE(module_, nullptr) << "the test resource module";
  }
  void TearDown() override {
    // TearDown also runs after SetUp failed its assertion, when module_ is still null.
    if (module_) FreeLibrary(module_);
    UserFixture::TearDown();
  }
  HINSTANCE Instance() const { return reinterpret_cast<HINSTANCE>(module_); }
  HMODULE module_ = nullptr;
};

// The picture stores a pixel as 0xRRGGBB, while a COLORREF has red in its low byte, so the
// channels are taken apart and put together again: 0x0000FF becomes RGB(0, 0, 255). Pixels lie row
// by row from the top, and x and y are not checked, so callers must stay inside the picture.
COLORREF At(const mfp::IconPicture& p, int x, int y) {
  const uint32_t c = p.colour[static_cast<size_t>(y) * p.width + x];
  return RGB(c >> 16 & 0xFF, c >> 8 & 0xFF, c & 0xFF);
}
// A mask entry other than zero means that the background shows at that pixel.
bool Through(const mfp::IconPicture& p, int x, int y) { return p.mask[static_cast<size_t>(y) * p.width + x] != 0; }

TEST_F(IconTest, AModulesIconIsReadWithItsMaskAndShared) {
  HICON icon = LoadIconA(Instance(), MAKEINTRESOURCE(700));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(LoadIconA(Instance(), MAKEINTRESOURCE(700)), icon) << "the same handle each time";
  // Asking through LoadImageA at the icon's own size gives the shared handle too, even without
  // LR_SHARED.
  EXPECT_EQ(LoadImageA(Instance(), MAKEINTRESOURCE(700), IMAGE_ICON, 32, 32, 0), icon);
  mfp::IconPicture p;
  ASSERT_TRUE(mfp::GetIconPicture(icon, &p));
  EXPECT_EQ(p.width, 32);
  EXPECT_EQ(p.height, 32);
  EXPECT_FALSE(p.cursor);
  // The points sit close to borders on purpose: column 20 is blue in row 15 and green in row 16.
  // The colour of a see-through pixel is not compared, so those rows carry 0.
  struct Case {
    int x, y;
    bool through;
    COLORREF colour;  // where not see-through
  } cases[] = {{0, 0, true, 0},      {1, 20, true, 0},     {31, 31, true, 0}, {5, 3, false, kBlue},
               {20, 15, false, kBlue}, {20, 16, false, kGreen}, {3, 28, false, kGreen}, {10, 10, false, kRed},
               {29, 29, false, kRed}};
  for (const Case& c : cases) {
    EXPECT_EQ(Through(p, c.x, c.y), c.through) << c.x << "," << c.y;
    if (!c.through) EXPECT_EQ(At(p, c.x, c.y), c.colour) << c.x << "," << c.y;
  }
  DestroyIcon(icon);  // shared: it stays
  EXPECT_TRUE(mfp::GetIconPicture(LoadIconA(Instance(), MAKEINTRESOURCE(700)), &p));
}

TEST_F(IconTest, AModulesCursorKeepsItsHotSpot) {
  HCURSOR cursor = LoadCursorA(Instance(), MAKEINTRESOURCE(701));
  ASSERT_NE(cursor, nullptr);
  mfp::IconPicture p;
  ASSERT_TRUE(mfp::GetCursorPicture(cursor, &p));
  EXPECT_TRUE(p.cursor);
  EXPECT_EQ(p.width, 16);
  // EXPECT_EQ takes its arguments by reference, which cannot be bound to a packed member; the
  // copies avoid that.
  const LONG hotX = p.hotSpot.x, hotY = p.hotSpot.y;  // packed: read by value
  EXPECT_EQ(hotX, 3);
  EXPECT_EQ(hotY, 2);
  EXPECT_FALSE(Through(p, 3, 2));
  EXPECT_EQ(At(p, 3, 2), RGB(255, 255, 255));  // the tip, on the edge
  EXPECT_EQ(At(p, 5, 10), RGB(0, 0, 0));
  EXPECT_TRUE(Through(p, 12, 3));
  EXPECT_FALSE(mfp::GetCursorPicture(LoadCursorA(nullptr, IDC_ARROW), &p)) << "the display draws the system's";
}

// Icons and cursors are looked up by type as well as by number. 700 and 701 both exist in the
// module, yet asking for one as the other kind fails like an unknown number.
TEST_F(IconTest, WhatAModuleLacksIsRefused) {
  struct Case {
    const char* what;
    bool cursor;
    int id;
  } cases[] = {{"no such icon", false, 999}, {"a cursor's id asked as an icon", false, 701},
               {"an icon's id asked as a cursor", true, 700}};
  for (const Case& c : cases) {
    SetLastError(0);
    HANDLE h = c.cursor ? HANDLE(LoadCursorA(Instance(), MAKEINTRESOURCE(c.id)))
                        : HANDLE(LoadIconA(Instance(), MAKEINTRESOURCE(c.id)));
    EXPECT_EQ(h, nullptr) << c.what;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND)) << c.what;
  }
}

TEST_F(IconTest, DrawIconLetsTheScreenThroughItsMask) {
  HICON icon = LoadIconA(Instance(), MAKEINTRESOURCE(700));
  BITMAPINFO info{};
  // The negative height makes the bitmap top-down, 40 by 40 pixels with 24 bits each.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 40, -40, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP b = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(b, nullptr);
  HGDIOBJ old = SelectObject(dc, b);
  RECT all{0, 0, 40, 40};
  HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
  // Yellow is not among the icon's tested colours, so a yellow pixel afterwards was left alone by
  // the drawing.
  FillRect(dc, &all, yellow);
  DeleteObject(yellow);
  ASSERT_TRUE(DrawIcon(dc, 4, 4, icon));
  // Points written as 4 + n are icon coordinates moved by the drawing position: (4 + 3, 4 + 28) is
  // the icon's pixel (3, 28), which is green. (5, 5) lies within the icon but is see-through,
  // while (2, 2) and (39, 39) lie outside it.
  struct Case {
    int x, y;
    COLORREF colour;
  } cases[] = {{2, 2, RGB(255, 255, 0)},  {5, 5, RGB(255, 255, 0)},  {4 + 5, 4 + 3, kBlue},
               {4 + 3, 4 + 28, kGreen},   {4 + 10, 4 + 10, kRed},    {4 + 31, 4 + 20, RGB(255, 255, 0)},
               {39, 39, RGB(255, 255, 0)}};
  for (const Case& c : cases) EXPECT_EQ(GetPixel(dc, c.x, c.y), c.colour) << c.x << "," << c.y;
  ASSERT_TRUE(DrawIconEx(dc, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL));  // at half size
  // At half size (8, 2) shows the icon near (16, 4), which is blue. The first drawing began at row
  // 4, so this colour can only come from the second.
  EXPECT_EQ(GetPixel(dc, 8, 2), kBlue);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 0));
  EXPECT_FALSE(DrawIcon(dc, 0, 0, reinterpret_cast<HICON>(0x1234)));
  // A bitmap cannot be deleted properly while it is selected into a device context, so the old one
  // goes back first.
  SelectObject(dc, old);
  DeleteObject(b);
  DeleteDC(dc);
}

TEST_F(IconTest, AnIconStaticShowsTheIconItsTextNames) {
  HWND d = CreateDialogParamA(Instance(), MAKEINTRESOURCE(702), nullptr, nullptr, 0);
  ASSERT_NE(d, nullptr) << mfp::LastDialogError();
  HWND stat = GetDlgItem(d, 703);
  // The handles can be compared because a module's icon is shared: the control and this call get
  // the same one.
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(stat, STM_GETICON, 0, 0)), LoadIconA(Instance(), MAKEINTRESOURCE(700)));
  mfp::WindowPicture pic;
  ASSERT_TRUE(mfp::DrawWindowPicture(d, &pic));
  ASSERT_TRUE(mfp::WritePicturePng(pic, root_ + "/icon_dialog.png"));
  if (const char* keep = getenv("MFP_KEEP_PICTURES")) mfp::WritePicturePng(pic, std::string(keep) + "/icon_dialog.png");
  RECT window, r;
  GetWindowRect(d, &window);
  GetWindowRect(stat, &r);
  // Both rectangles are in screen coordinates, so their difference is the static's place in the
  // picture, which has three bytes per pixel. With the static 20 right and 30 down in a picture
  // 100 wide, pixel (5, 3) starts at (33 * 100 + 25) * 3 = 9975.
  auto pixel = [&](int x, int y) {  // a point of the static, in the picture
    const size_t at = (static_cast<size_t>(r.top - window.top + y) * pic.width + (r.left - window.left + x)) * 3;
    return RGB(pic.rgb[at], pic.rgb[at + 1], pic.rgb[at + 2]);
  };
  EXPECT_EQ(pixel(5, 3), kBlue);
  EXPECT_EQ(pixel(3, 28), kGreen);
  EXPECT_EQ(pixel(12, 12), kRed);
  EXPECT_EQ(pixel(0, 0), RGB(192, 192, 192)) << "the dialog's face shows through";
  DestroyWindow(d);
}

// An .ICO file: its directory (16-byte entries with the image's offset)
// and a 4-bit image of 2 x 2 pixels, written here byte by byte.
std::vector<BYTE> IcoFile(bool cursor, DWORD claimedLength) {
  std::vector<BYTE> f = {0, 0, static_cast<BYTE>(cursor ? 2 : 1), 0, 1, 0};
  const BYTE entry[16] = {2, 2, 16, 0, static_cast<BYTE>(cursor ? 1 : 1), 0, static_cast<BYTE>(cursor ? 1 : 4), 0,
                          static_cast<BYTE>(claimedLength), 0, 0, 0, 22, 0, 0, 0};
  f.insert(f.end(), entry, entry + 16);
  const BYTE header[40] = {40, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0, 4, 0};  // 2 x (2 x 2), 4 bits
  f.insert(f.end(), header, header + 40);
  // The palette has 16 entries of four bytes in the order blue, green, red, zero, which gives 64
  // bytes. White gets its red from the first line and its blue and green from the second.
  for (int i = 0; i < 16; ++i) {  // colour 1 red, 2 white, the rest black
    const BYTE rgbq[4] = {0, 0, static_cast<BYTE>(i == 1 || i == 2 ? 255 : 0), 0};
    BYTE q[4] = {rgbq[0], rgbq[1], rgbq[2], 0};
    if (i == 2) q[0] = q[1] = 255;
    f.insert(f.end(), q, q + 4);
  }
  // Rows run from bottom to top and are padded to four bytes. The high half of a byte is the left
  // pixel: 0x12 is colour 1, then colour 2.
  const BYTE colourRows[8] = {0x20, 0, 0, 0, 0x12, 0, 0, 0};  // bottom row: white, black; top: red, white
  f.insert(f.end(), colourRows, colourRows + 8);
  // One bit per pixel from the highest down: 0x40 is 01 in its top two bits, so only the second
  // pixel is set.
  const BYTE maskRows[8] = {0x40, 0, 0, 0, 0x00, 0, 0, 0};  // the bottom row's right pixel see-through
  f.insert(f.end(), maskRows, maskRows + 8);
  return f;
}

TEST_F(IconTest, IconFilesAreReadWithinTheirSizes) {
  mkdir((root_ + "/c").c_str(), 0700);
  // The folder c below the root is what the tests open as C:\, and the names are found whatever
  // their case: good.ico is asked for as GOOD.ICO.
  auto write = [&](const char* name, const std::vector<BYTE>& bytes) {
    std::ofstream out(root_ + "/c/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  const std::vector<BYTE> good = IcoFile(false, 40 + 64 + 16);
  write("good.ico", good);
  // An image of 250 bytes from offset 22 would end at 272, beyond the 142 bytes of the file.
  write("long.ico", IcoFile(false, 250));  // claims more than the file holds
  // Here the claim is right for a whole file, but five bytes are gone: 137 remain where the image
  // needs 142.
  std::vector<BYTE> cut(good.begin(), good.end() - 5);
  write("cut.ico", cut);
  write("cursor.cur", IcoFile(true, 40 + 64 + 16));

  // With both sizes 0 the icon keeps the size stored in the file, 2 by 2.
  HANDLE icon = LoadImageA(nullptr, "C:\\GOOD.ICO", IMAGE_ICON, 0, 0, LR_LOADFROMFILE);
  ASSERT_NE(icon, nullptr);
  mfp::IconPicture p;
  ASSERT_TRUE(mfp::GetIconPicture(static_cast<HICON>(icon), &p));
  EXPECT_EQ(p.width, 2);
  EXPECT_EQ(p.height, 2);
  EXPECT_EQ(At(p, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(At(p, 1, 0), RGB(255, 255, 255));
  EXPECT_EQ(At(p, 0, 1), RGB(255, 255, 255));
  EXPECT_FALSE(Through(p, 0, 1));
  EXPECT_TRUE(Through(p, 1, 1));
  EXPECT_TRUE(DestroyIcon(static_cast<HICON>(icon)));
  EXPECT_FALSE(mfp::GetIconPicture(static_cast<HICON>(icon), &p)) << "a file's icon is the caller's to destroy";

  struct Case {
    const char* path;
    UINT type;
    DWORD error;
  } refused[] = {{"C:\\LONG.ICO", IMAGE_ICON, ERROR_INVALID_DATA},
                 {"C:\\CUT.ICO", IMAGE_ICON, ERROR_INVALID_DATA},
                 {"C:\\GOOD.ICO", IMAGE_CURSOR, ERROR_INVALID_DATA},  // an icon file is no cursor file
                 {"C:\\NONE.ICO", IMAGE_ICON, ERROR_FILE_NOT_FOUND}};
  for (const Case& c : refused) {
    SetLastError(0);
    EXPECT_EQ(LoadImageA(nullptr, c.path, c.type, 0, 0, LR_LOADFROMFILE), nullptr) << c.path;
    EXPECT_EQ(GetLastError(), c.error) << c.path;
  }
  HANDLE cursor = LoadImageA(nullptr, "C:\\CURSOR.CUR", IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE);
  ASSERT_NE(cursor, nullptr);
  ASSERT_TRUE(mfp::GetIconPicture(static_cast<HICON>(cursor), &p));
  const LONG hotX = p.hotSpot.x, hotY = p.hotSpot.y;  // packed: read by value
  EXPECT_EQ(hotX, 1);  // the entry's planes and bits are the hot spot in a cursor file
  EXPECT_EQ(hotY, 1);
  DestroyCursor(static_cast<HCURSOR>(cursor));
}

// --- WM_SETCURSOR ---------------------------------------------------------

constexpr const char* kCursorClass = "IconTestCursorClass";

TEST_F(IconTest, TheWindowUnderTheMouseChoosesTheCursor) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = kCursorClass;
  wc.hCursor = LoadCursorA(Instance(), MAKEINTRESOURCE(701));
  ASSERT_TRUE(RegisterClassA(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS);
  HWND top = CreateWindowExA(0, kCursorClass, "cursors", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                             nullptr, nullptr);
  HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 10, 80, 20, top, nullptr, nullptr, nullptr);
  HWND plain = CreateWindowExA(0, mfp::test::kRecorderClass, "", WS_CHILD | WS_VISIBLE, 100, 10, 80, 20, top, nullptr,
                               nullptr, nullptr);
  const HCURSOR own = wc.hCursor, ibeam = LoadCursorA(nullptr, IDC_IBEAM), wait = LoadCursorA(nullptr, IDC_WAIT);
  struct Case {
    const char* what;
    HWND window;
    UINT message;
    bool captured;
    HCURSOR after;
  } cases[] = {
      {"the class's own cursor", top, WM_MOUSEMOVE, false, own},
      {"an edit's text cursor", edit, WM_MOUSEMOVE, false, ibeam},
      {"a class with none leaves the cursor", plain, WM_MOUSEMOVE, false, wait},
      {"a press chooses too", edit, WM_LBUTTONDOWN, false, ibeam},
      {"a button up does not", edit, WM_LBUTTONUP, false, wait},
      {"not while a window holds the capture", edit, WM_MOUSEMOVE, true, wait},
  };
  for (const Case& c : cases) {
    // The wait cursor is set again before a case, so finding it afterwards means that the message
    // chose nothing.
    SetCursor(wait);
    if (c.captured) SetCapture(top);
    // The message goes through the queue and the loop empties it before the cursor is read. The
    // capture is released afterwards so that it cannot carry over to another case.
    PostMessageA(c.window, c.message, 0, MAKELPARAM(5, 5));
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    ReleaseCapture();
    EXPECT_EQ(GetCursor(), c.after) << c.what;
  }
  // Destroying the parent also destroys the edit and the plain child.
  DestroyWindow(top);
  SetCursor(nullptr);
}

}  // namespace
