// Image lists: rows of equally sized small pictures, each with an optional
// mask, as list views, tree views and tab controls show beside their items.
//
// - The pictures are kept as 32-bit pixels (whatever the ILC_COLOR depth
//   asked for); with ILC_MASK each picture also keeps a mask: a pixel is
//   drawn where the mask is clear and left as the target had it where set.
// - ImageList_Add cuts a bitmap into pictures of the list's width (a rest
//   narrower than one picture is dropped) and answers the first new index;
//   ImageList_AddMasked makes the mask from one colour (CLR_DEFAULT: the
//   top-left pixel's) and shows those pixels in the background colour.
// - ImageList_LoadImage (and ImageList_LoadBitmap) makes a list from a
//   module's bitmap or a file: pictures `cx` wide (0: square, as high as the
//   bitmap), masked by `crMask` unless CLR_NONE.
// - Handles are checked: a destroyed or unknown list is refused (-1, FALSE
//   or NULL, ERROR_INVALID_HANDLE) and never drawn from.
// - ImageList_Draw copies a picture onto a device context at (x, y);
//   ILD_TRANSPARENT or ILD_NORMAL with a background of CLR_NONE leaves the
//   masked pixels as they were, ILD_SELECTED blends the picture half with
//   the highlight colour, ILD_MASK draws the mask itself (black where shown).
#pragma once

#include "win/gdi.h"
#include "win/images.h"

struct _IMAGELIST;
typedef struct _IMAGELIST* HIMAGELIST;

#define ILC_MASK 0x0001
#define ILC_COLOR 0x0000
#define ILC_COLORDDB 0x00FE
#define ILC_COLOR4 0x0004
#define ILC_COLOR8 0x0008
#define ILC_COLOR16 0x0010
#define ILC_COLOR24 0x0018
#define ILC_COLOR32 0x0020

#define ILD_NORMAL 0x0000
#define ILD_TRANSPARENT 0x0001
#define ILD_MASK 0x0010
#define ILD_BLEND25 0x0002
#define ILD_BLEND50 0x0004
#define ILD_SELECTED ILD_BLEND50
#define ILD_FOCUS ILD_BLEND25

#define CLR_NONE 0xFFFFFFFFu
#define CLR_DEFAULT 0xFF000000u

// LVM_SETIMAGELIST's kinds (list views keep one list of each).
#define LVSIL_NORMAL 0
#define LVSIL_SMALL 1
#define LVSIL_STATE 2

extern "C" {

// A list of pictures cx x cy; room for cInitial, growing by cGrow. NULL for
// sizes of 0 or beyond 256.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow);
BOOL ImageList_Destroy(HIMAGELIST himl);
int ImageList_GetImageCount(HIMAGELIST himl);
BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
// Answers the index of the first picture added, or -1.
int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask);
int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask);
// Puts the first picture of the bitmap in place of picture i.
BOOL ImageList_Replace(HIMAGELIST himl, int i, HBITMAP hbmImage, HBITMAP hbmMask);
// Removes picture i, or every picture for -1.
BOOL ImageList_Remove(HIMAGELIST himl, int i);
// CLR_NONE: masked pixels stay transparent. Answers the colour before.
COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk);
COLORREF ImageList_GetBkColor(HIMAGELIST himl);
BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle);
HIMAGELIST ImageList_LoadImageA(HINSTANCE hi, LPCSTR lpbmp, int cx, int cGrow, COLORREF crMask, UINT uType,
                                UINT uFlags);

}  // extern "C"

#define ImageList_LoadImage ImageList_LoadImageA
#define ImageList_LoadBitmap(hi, lpbmp, cx, cGrow, crMask) \
  ImageList_LoadImageA(hi, lpbmp, cx, cGrow, crMask, IMAGE_BITMAP, 0)
#define ImageList_RemoveAll(himl) ImageList_Remove(himl, -1)
