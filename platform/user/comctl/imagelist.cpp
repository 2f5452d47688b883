// Image lists: pictures kept as 32-bit pixels with optional masks, added
// from bitmaps, drawn onto device contexts. Handles are typed slots, so a
// destroyed list is refused instead of read.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "win/errors.h"
#include "win/handles.h"
#include "win/imagelist.h"

namespace mfp::user {
namespace {

// Stores equal-sized pictures in memory and draws them onto device contexts, behind the ImageList
// calls of the common controls. Bitmaps are read into 32-bit pixels, cut side by side into
// pictures and given a mask per pixel; drawing turns runs of those pixels back into one-row
// bitmaps. A handle is a slot number that is resolved anew in every call, and one mutex covers
// both that lookup and the use of the list it finds. Reading bitmaps and drawing happen outside
// the mutex, on private copies.
constexpr int kMaxSide = 256;

// Both vectors hold cx * cy entries in row order, so one index serves for a pixel and its mask.
struct Picture {
  std::vector<uint32_t> pixels;  // top row first, 0x00RRGGBB
  std::vector<uint8_t> masked;   // 1: the target shows through
};

struct ImageList {
  int cx = 0, cy = 0;
  UINT flags = 0;
  // CLR_NONE makes masked pixels stay undrawn even without ILD_TRANSPARENT.
  COLORREF background = CLR_NONE;
  std::vector<Picture> pictures;
};

// The mutex is never destroyed, so static destructors can still take it. It is not recursive: a
// function that holds it must not call another that locks.
std::mutex& Lock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

// Call with the mutex held and drop the pointer before releasing it, since ImageList_Destroy
// deletes the list under the same mutex.
ImageList* Resolve(HIMAGELIST himl) {
  auto* list = ResolveSlotAs<ImageList>(static_cast<DWORD>(reinterpret_cast<uintptr_t>(himl)));
  if (!list) SetLastError(ERROR_INVALID_HANDLE);
  return list;
}

// Swaps red and blue, as a COLORREF has red in its lowest byte: 0x00112233 becomes 0x00332211. The
// top byte is dropped.
uint32_t FromColorRef(COLORREF c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); }

// The bitmap's pixels as 32-bit rows, top row first; false when it is not
// a bitmap.
bool ReadPixels(HBITMAP bitmap, std::vector<uint32_t>& pixels, int& width, int& height) {
  BITMAP bm{};
  if (!bitmap || GetObjectA(bitmap, sizeof bm, &bm) == 0 || bm.bmWidth <= 0 || bm.bmHeight == 0) return false;
  width = bm.bmWidth;
  height = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height asks GetDIBits for the top row first, the order in which AddPictures counts
  // rows.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  HDC dc = CreateCompatibleDC(nullptr);
  int rows = GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  // Clears the unused high byte, so that a pixel can compare equal to a colour from FromColorRef.
  for (uint32_t& p : pixels) p &= 0x00FFFFFF;
  return rows == height;
}

// Cuts the pixels into pictures of the list's size; the mask comes from a
// bitmap's pixels (white: masked), from one colour, or not at all.
int AddPictures(ImageList& list, const std::vector<uint32_t>& pixels, int width, int height,
                const std::vector<uint32_t>* maskPixels, const uint32_t* maskColour) {
  // Only whole pictures count: a bitmap 70 wide gives 4 pictures of 16, and the last 6 columns are
  // ignored. One narrower than a picture adds nothing and returns -1; otherwise the answer is the
  // index of the first new picture.
  int count = width / list.cx;
  if (count == 0) return -1;
  int first = static_cast<int>(list.pictures.size());
  for (int n = 0; n < count; ++n) {
    Picture p;
    p.pixels.assign(static_cast<size_t>(list.cx) * static_cast<size_t>(list.cy), 0);
    p.masked.assign(p.pixels.size(), 0);
    // Rows beyond the list's height are cut off. When the bitmap is shorter, the missing rows keep
    // their zeros, which means black and unmasked.
    for (int y = 0; y < std::min(height, list.cy); ++y) {
      for (int x = 0; x < list.cx; ++x) {
        // With a bitmap 64 wide and pictures of 16, pixel x = 3, y = 1 of picture 2 is read from
        // 64 + 35 = 99 and stored at 16 + 3 = 19.
        size_t from = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(n * list.cx + x);
        size_t to = static_cast<size_t>(y) * static_cast<size_t>(list.cx) + static_cast<size_t>(x);
        uint32_t value = pixels[from];
        bool masked = false;
        // A list created without ILC_MASK stays fully opaque, whatever mask the caller brings.
        if (list.flags & ILC_MASK) {
          if (maskPixels) masked = ((*maskPixels)[from] & 0xFFFFFF) != 0;
          if (maskColour) masked = value == *maskColour;
        }
        p.pixels[to] = value;
        p.masked[to] = masked;
      }
    }
    list.pictures.push_back(std::move(p));
  }
  return first;
}

int Add(HIMAGELIST himl, HBITMAP image, HBITMAP mask, const COLORREF* maskColour) {
  std::vector<uint32_t> pixels, maskPixels;
  int width = 0, height = 0, mw = 0, mh = 0;
  if (!ReadPixels(image, pixels, width, height)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  // A mask that cannot be read or differs in size from the image is left out, and the pictures are
  // added unmasked.
  bool haveMask = mask && ReadPixels(mask, maskPixels, mw, mh) && mw == width && mh == height;
  std::lock_guard<std::mutex> lock(Lock());
  ImageList* list = Resolve(himl);
  if (!list) return -1;
  uint32_t colour = 0;
  // CLR_DEFAULT takes the top left pixel as the mask colour. That pixel exists, as ReadPixels
  // refuses empty bitmaps. CLR_NONE turns masking by colour off below.
  if (maskColour) colour = *maskColour == CLR_DEFAULT ? pixels[0] : FromColorRef(*maskColour);
  bool byColour = maskColour && *maskColour != CLR_NONE;
  return AddPictures(*list, pixels, width, height, haveMask ? &maskPixels : nullptr, byColour ? &colour : nullptr);
}

}  // namespace
}  // namespace mfp::user

using namespace mfp::user;

extern "C" HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow) {
  (void)cGrow;
  if (cx <= 0 || cy <= 0 || cx > kMaxSide || cy > kMaxSide || cInitial < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Needs no lock, since nobody can reach the list before RegisterTypedSlot gives it a handle.
  auto* list = new ImageList;
  list->cx = cx;
  list->cy = cy;
  list->flags = flags;
  // cInitial only reserves room, for 1024 pictures at most; the list itself starts empty.
  list->pictures.reserve(static_cast<size_t>(std::min(cInitial, 1024)));
  return reinterpret_cast<HIMAGELIST>(static_cast<uintptr_t>(mfp::RegisterTypedSlot(list)));
}

extern "C" BOOL ImageList_Destroy(HIMAGELIST himl) {
  std::lock_guard<std::mutex> lock(Lock());
  ImageList* list = Resolve(himl);
  if (!list) return FALSE;
  // The slot is given up before the list is deleted, and both under the mutex, so no call resolves
  // the handle to freed memory.
  mfp::ReleaseSlot(static_cast<DWORD>(reinterpret_cast<uintptr_t>(himl)));
  delete list;
  return TRUE;
}

// Zero means an empty list or a bad handle; only the latter sets the last error.
extern "C" int ImageList_GetImageCount(HIMAGELIST himl) {
  std::lock_guard<std::mutex> lock(Lock());
  ImageList* list = Resolve(himl);
  return list ? static_cast<int>(list->pictures.size()) : 0;
}

extern "C" BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy) {
  std::lock_guard<std::mutex> lock(Lock());
  ImageList* list = Resolve(himl);
  if (!list || !cx || !cy) return FALSE;
  *cx = list->cx;
  *cy = list->cy;
  return TRUE;
}

extern "C" int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask) {
  return Add(himl, hbmImage, hbmMask, nullptr);
}

extern "C" int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask) {
  return Add(himl, hbmImage, nullptr, &crMask);
}

// Works by appending the new picture, moving it to place i and cutting the list back. The index is
// checked first so that a bad one adds nothing, and the block ends there because Add takes the
// mutex itself.
extern "C" BOOL ImageList_Replace(HIMAGELIST himl, int i, HBITMAP hbmImage, HBITMAP hbmMask) {
  {
    std::lock_guard<std::mutex> lock(Lock());
    ImageList* list = Resolve(himl);
    if (!list || i < 0 || i >= static_cast<int>(list->pictures.size())) return FALSE;
  }
  int added = Add(himl, hbmImage, hbmMask, nullptr);
  std::lock_guard<std::mutex> lock(Lock());
  ImageList* list = Resolve(himl);
  if (!list || added < 0) return FALSE;
  // With 5 pictures and a bitmap that holds 2, added is 5: picture 5 moves to place i, and the
  // resize to 5 drops the emptied entry and the surplus one.
  list->pictures[static_cast<size_t>(i)] = std::move(list->pictures[static_cast<size_t>(added)]);
  list->pictures.resize(static_cast<size_t>(added));
  return TRUE;
}

extern "C" BOOL ImageList_Remove(HIMAGELIST himl, int i) {
  std::lock_guard<std::mutex> lock(Lock());
  ImageList* list = Resolve(himl);
  if (!list) return FALSE;
  if (i == -1) {
    list->pictures.clear();
    return TRUE;
  }
  if (i < 0 || i >= static_cast<int>(list->pictures.size())) return FALSE;
  // Later pictures move down by one, so indexes above i that a caller has kept now name their
  // neighbours.
  list->pictures.erase(list->pictures.begin() + i);
  return TRUE;
}

// CLR_NONE is returned for a bad handle as well as for a list that had no background.
extern "C" COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk) {
  std::lock_guard<std::mutex> lock(Lock());
  ImageList* list = Resolve(himl);
  if (!list) return CLR_NONE;
  COLORREF before = list->background;
  list->background = clrBk;
  return before;
}

extern "C" COLORREF ImageList_GetBkColor(HIMAGELIST himl) {
  std::lock_guard<std::mutex> lock(Lock());
  ImageList* list = Resolve(himl);
  return list ? list->background : CLR_NONE;
}

extern "C" BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle) {
  Picture picture;
  COLORREF background;
  int cx, cy;
  {
    std::lock_guard<std::mutex> lock(Lock());
    ImageList* list = Resolve(himl);
    if (!list || i < 0 || i >= static_cast<int>(list->pictures.size())) return FALSE;
    // Copied so that the mutex is free during the GDI calls, and a list changed or destroyed
    // meanwhile does not matter.
    picture = list->pictures[static_cast<size_t>(i)];
    background = list->background;
    cx = list->cx;
    cy = list->cy;
  }
  bool transparent = (fStyle & ILD_TRANSPARENT) || background == CLR_NONE;
  const uint32_t highlight = 0x000080;  // the classic look's navy selection
  for (int row = 0; row < cy; ++row) {
    // Runs of pixels that are drawn go out together; masked ones are left
    // as the target has them (or painted in the background colour).
    int col = 0;
    while (col < cx) {
      size_t at = static_cast<size_t>(row) * static_cast<size_t>(cx) + static_cast<size_t>(col);
      bool masked = picture.masked[at] != 0;
      int end = col;
      // A mask row of 0 0 1 1 0 splits into the runs 0-1, 2-3 and 4. The first pixel matches
      // itself, so end moves past col and the outer loop advances.
      while (end < cx && (picture.masked[static_cast<size_t>(row) * static_cast<size_t>(cx) +
                                         static_cast<size_t>(end)] != 0) == masked)
        ++end;
      if (!masked || !transparent || (fStyle & ILD_MASK)) {
        std::vector<uint32_t> run(static_cast<size_t>(end - col));
        for (int k = col; k < end; ++k) {
          uint32_t v = picture.pixels[static_cast<size_t>(row) * static_cast<size_t>(cx) + static_cast<size_t>(k)];
          // ILD_MASK goes first and shows the mask itself, white where masked. A masked run
          // otherwise gets here only with a real background colour. Blending adds half the pixel
          // to half the highlight; the 0x7F7F7F mask removes bits shifted in from the neighbouring
          // channel, so nothing carries over: 0xFFFFFF gives 0x7F7F7F + 0x000040 = 0x7F7FBF.
          if (fStyle & ILD_MASK) v = masked ? 0xFFFFFF : 0;
          else if (masked) v = FromColorRef(background);
          else if (fStyle & (ILD_BLEND50 | ILD_BLEND25))
            v = ((v >> 1) & 0x7F7F7F) + ((highlight >> 1) & 0x7F7F7F);
          run[static_cast<size_t>(k - col)] = v;
        }
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = end - col;
        info.bmiHeader.biHeight = -1;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        SetDIBitsToDevice(hdcDst, x + col, y + row, static_cast<DWORD>(end - col), 1, 0, 0, 0, 1, run.data(), &info,
                          DIB_RGB_COLORS);
      }
      col = end;
    }
  }
  return TRUE;
}

extern "C" HIMAGELIST ImageList_LoadImageA(HINSTANCE hi, LPCSTR lpbmp, int cx, int cGrow, COLORREF crMask,
                                           UINT uType, UINT uFlags) {
  if (uType != IMAGE_BITMAP) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto bitmap = static_cast<HBITMAP>(LoadImageA(hi, lpbmp, IMAGE_BITMAP, 0, 0, uFlags | LR_CREATEDIBSECTION));
  if (!bitmap) return nullptr;
  BITMAP bm{};
  GetObjectA(bitmap, sizeof bm, &bm);
  int height = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
  // Without a width the pictures are square, so a 64 by 16 bitmap gives four.
  if (cx <= 0) cx = height;
  HIMAGELIST list = nullptr;
  if (cx > 0 && bm.bmWidth >= cx) {
    // ILC_MASK has to be set here, or AddPictures would ignore the mask colour.
    list = ImageList_Create(cx, height, crMask == CLR_NONE ? ILC_COLOR24 : ILC_COLOR24 | ILC_MASK, bm.bmWidth / cx,
                            cGrow);
    if (list && ImageList_AddMasked(list, bitmap, crMask) < 0) {
      ImageList_Destroy(list);
      list = nullptr;
    }
  } else {
    SetLastError(ERROR_INVALID_DATA);
  }
  // The list holds copies of the pixels, so the bitmap is released on success and failure alike.
  DeleteObject(bitmap);
  return list;
}
