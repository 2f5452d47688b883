// Bitmaps, icons and cursors of resource modules and files.
//
// - LoadBitmap and LoadImage (IMAGE_BITMAP) make a DIB section from a packed
//   bitmap of a module's resources, or with LR_LOADFROMFILE from a .BMP file
//   (a Windows path); 1, 4, 8 and 24 bits a pixel, uncompressed. Every size
//   in the headers is checked against the bytes there are: a short or
//   malformed bitmap answers NULL (ERROR_INVALID_DATA).
// - LoadIcon and LoadCursor read a module's RT_GROUP_ICON / RT_GROUP_CURSOR
//   directory and the image it names nearest 32 pixels wide (LoadImage:
//   nearest the width asked for; with LR_LOADFROMFILE an .ICO or .CUR file
//   at a Windows path); 1, 4, 8, 24 and 32 bits a pixel, up to 256 a side,
//   every size checked (a malformed one answers NULL, ERROR_INVALID_DATA).
//   A module's icon is shared: the same handle each time, never destroyed;
//   one from a file is the caller's (DestroyIcon, DestroyCursor).
// - The system's icons and cursors (IDI_..., IDC_... with a null instance)
//   answer handles of their own; the icons have pictures of their own
//   (a red stop, a blue question, a yellow warning, a blue information
//   sign, a window), the cursors are shown by the display's own shapes.
// - DrawIcon and DrawIconEx draw as Windows does: the mask ANDed onto the
//   picture, then the colour bits XORed.
// - SetCursor keeps the cursor of the process and answers the one before.
#pragma once

#include <cstdint>
#include <vector>

#include "win/gdi.h"
#include "win/module.h"
#include "win/user.h"

#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x0000
#define LR_LOADFROMFILE 0x0010
#define LR_CREATEDIBSECTION 0x2000

#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_HAND MAKEINTRESOURCE(32649)
#define IDC_HELP MAKEINTRESOURCE(32651)

#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_DEFAULTSIZE 0x0008

namespace mfp {

// An icon's or cursor's picture: the colour bits and the mask (1 where the
// screen shows through), rows top down.
struct IconPicture {
  int width = 0, height = 0;
  bool cursor = false;
  POINT hotSpot{0, 0};
  std::vector<uint32_t> colour;  // 0x00RRGGBB
  std::vector<uint8_t> mask;     // 0 or 1
};

// The picture of an icon or cursor handle; false for a system cursor and
// for what is no icon.
bool GetIconPicture(HICON icon, IconPicture* picture);
inline bool GetCursorPicture(HCURSOR cursor, IconPicture* picture) {
  return GetIconPicture(reinterpret_cast<HICON>(cursor), picture);
}

// A DIB section from the bytes of a packed bitmap (information header,
// colour table, bits), or NULL when they are not a whole one.
HBITMAP BitmapFromPackedDib(const void* data, size_t size);

}  // namespace mfp

extern "C" {

HBITMAP LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName);
HANDLE LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad);
HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);
HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor(void);
BOOL DestroyIcon(HICON hIcon);
BOOL DestroyCursor(HCURSOR hCursor);
BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon);
// cxWidth, cyWidth 0: the icon's own size (DI_DEFAULTSIZE: 32); istepIfAniCur
// and hbrFlickerFreeDraw are not used.
BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT istepIfAniCur,
                HBRUSH hbrFlickerFreeDraw, UINT diFlags);

}  // extern "C"

#define LoadBitmap LoadBitmapA
#define LoadImage LoadImageA
#define LoadIcon LoadIconA
#define LoadCursor LoadCursorA
