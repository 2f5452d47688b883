// LoadIcon and LoadCursor: the system's (handles of their own, small
// numbers no other object uses) or a module's; the process's current
// cursor; DrawIcon.
#include <atomic>
#include <memory>

#include "icon_table.h"
#include "win/errors.h"
#include "win/images.h"

namespace {

// Gives out icon and cursor handles, tracks the current cursor and draws icons. Without a module,
// a system id becomes a number above one of two bases and no record is made; other names go to
// LoadIconImage. For drawing, GetIconPicture turns a handle back into pixels, and DrawIconEx
// copies them to the target through a short-lived PictureDc for the mask and another for the
// colours.
constexpr uintptr_t kSystemIconBase = 0x7F000;
constexpr uintptr_t kSystemCursorBase = 0x7E000;

bool SystemId(LPCSTR name, uintptr_t& id) {
  id = reinterpret_cast<uintptr_t>(name);
  // Id 32512 (0x7F00) gives icon handle 0x86F00 and cursor handle 0x85F00; the two ranges do not
  // meet.
  return IS_INTRESOURCE(name) && id >= 32512 && id <= 32651;
}

std::atomic<HCURSOR> current{nullptr};

// A 24-bit DIB section of a picture's pixels, selected into a new memory
// DC; `maskOnly` draws the mask (white where the screen shows through).
struct PictureDc {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  bool made = false;
  PictureDc(const mfp::IconPicture& p, bool maskOnly) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = p.width;
    info.bmiHeader.biHeight = -p.height;  // top down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    dc = CreateCompatibleDC(nullptr);
    bitmap = dc ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    // `made` stays false here, and the destructor still frees whatever was created.
    if (!bitmap || !bits) return;
    // Rows are padded to 4 bytes: 5 pixels take 15 bytes, (15 + 3) & ~3 = 16.
    const size_t stride = (static_cast<size_t>(p.width) * 3 + 3) & ~size_t{3};
    auto* row = static_cast<BYTE*>(bits);
    for (int y = 0; y < p.height; ++y, row += stride)
      for (int x = 0; x < p.width; ++x) {
        const size_t i = static_cast<size_t>(y) * p.width + x;
        const uint32_t rgb = maskOnly ? (p.mask[i] ? 0xFFFFFF : 0) : p.colour[i];
        row[x * 3] = static_cast<BYTE>(rgb);
        row[x * 3 + 1] = static_cast<BYTE>(rgb >> 8);
        row[x * 3 + 2] = static_cast<BYTE>(rgb >> 16);
      }
    old = SelectObject(dc, bitmap);
    made = true;
  }
  ~PictureDc() {
    // The bitmap must be out of the DC before it can be deleted.
    if (made && old) SelectObject(dc, old);
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
  }
  bool ok() const { return made; }
};

}  // namespace

bool mfp::GetIconPicture(HICON icon, IconPicture* picture) {
  if (!picture) return false;
  const auto value = reinterpret_cast<uintptr_t>(icon);
  // The first comparison keeps the subtractions from wrapping. A system cursor's number lies
  // outside this range and is looked up as a record instead.
  if (value > kSystemIconBase && value - kSystemIconBase >= 32512 && value - kSystemIconBase <= 32651)
    return mfp::user::SystemIconPicture(value - kSystemIconBase, picture);
  return mfp::user::CopyIconPicture(icon, picture);
}

extern "C" HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
  uintptr_t id;
  if (!hInstance && SystemId(lpIconName, id)) return reinterpret_cast<HICON>(kSystemIconBase + id);
  return mfp::user::LoadIconImage(hInstance, lpIconName, false, 32, false);
}

extern "C" HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
  uintptr_t id;
  if (!hInstance && SystemId(lpCursorName, id)) return reinterpret_cast<HCURSOR>(kSystemCursorBase + id);
  return reinterpret_cast<HCURSOR>(mfp::user::LoadIconImage(hInstance, lpCursorName, true, 32, false));
}

// Swapping in one step gives each caller the cursor it really replaced, even when threads compete.
extern "C" HCURSOR SetCursor(HCURSOR hCursor) { return current.exchange(hCursor); }
extern "C" HCURSOR GetCursor(void) { return current.load(); }

extern "C" BOOL DestroyIcon(HICON hIcon) {
  mfp::user::DestroyIconRecord(hIcon);
  return TRUE;  // the system's and the shared ones are never destroyed
}

extern "C" BOOL DestroyCursor(HCURSOR hCursor) { return DestroyIcon(reinterpret_cast<HICON>(hCursor)); }

extern "C" BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT,
                           HBRUSH, UINT diFlags) {
  mfp::IconPicture p;
  if (!hdc || !mfp::GetIconPicture(hIcon, &p) || p.width <= 0 || p.height <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A size of zero or less means 32 with DI_DEFAULTSIZE, otherwise the picture's own size.
  if (cxWidth <= 0) cxWidth = (diFlags & DI_DEFAULTSIZE) ? 32 : p.width;
  if (cyWidth <= 0) cyWidth = (diFlags & DI_DEFAULTSIZE) ? 32 : p.height;
  // DI_NORMAL is DI_MASK and DI_IMAGE together, so flags with neither draw both.
  if (!(diFlags & DI_NORMAL)) diFlags |= DI_NORMAL;
  // The mask has to go first. Where it is white, AND keeps the screen and XOR with a black colour
  // leaves it unchanged; where it is black, AND clears the screen and XOR puts the colour there.
  // Either part alone is copied plainly.
  if (diFlags & DI_MASK) {
    PictureDc mask(p, true);
    if (!mask.ok()) return FALSE;
    StretchBlt(hdc, xLeft, yTop, cxWidth, cyWidth, mask.dc, 0, 0, p.width, p.height,
               (diFlags & DI_IMAGE) ? SRCAND : SRCCOPY);
  }
  if (diFlags & DI_IMAGE) {
    PictureDc colour(p, false);
    if (!colour.ok()) return FALSE;
    StretchBlt(hdc, xLeft, yTop, cxWidth, cyWidth, colour.dc, 0, 0, p.width, p.height,
               (diFlags & DI_MASK) ? SRCINVERT : SRCCOPY);
  }
  return TRUE;
}

extern "C" BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon) {
  return DrawIconEx(hDC, X, Y, hIcon, 0, 0, 0, nullptr, DI_NORMAL);
}
