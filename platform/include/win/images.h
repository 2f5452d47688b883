// Bitmaps, icons and cursors of resource modules and files.
//
// - LoadBitmap and LoadImage (IMAGE_BITMAP) make a DIB section from a packed
//   bitmap of a module's resources, or with LR_LOADFROMFILE from a .BMP file
//   (a Windows path); 1, 4, 8 and 24 bits a pixel, uncompressed. Every size
//   in the headers is checked against the bytes there are: a short or
//   malformed bitmap answers NULL (ERROR_INVALID_DATA).
// - Icons and cursors are not drawn headless: the system's (IDI_..., IDC_...
//   with a null instance) answer handles of their own; a module's answers
//   NULL (ERROR_RESOURCE_NAME_NOT_FOUND), its resources carry none.
// - SetCursor keeps the cursor of the process and answers the one before.
#pragma once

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

namespace mfp {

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

}  // extern "C"

#define LoadBitmap LoadBitmapA
#define LoadImage LoadImageA
#define LoadIcon LoadIconA
#define LoadCursor LoadCursorA
