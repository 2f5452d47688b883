// Bitmaps from packed DIBs of resource modules and from .BMP files.

#include <cstring>
#include <string>
#include <vector>

#include "icon_table.h"
#include "image_file.h"
#include "win/errors.h"
#include "win/images.h"
#include "win/resource.h"

namespace mfp {
namespace {

// Turns an uncompressed DIB, from a module's resource or a .BMP file, into a DIB section handed to
// the caller. Both routes end in BitmapFromPackedDib, which checks the sizes in the header against
// the bytes given before it copies; a refusal there sets ERROR_INVALID_DATA. LoadImageA also
// accepts icons and cursors and passes them on to the icon code.
constexpr LONG kMostSide = 16384;

HBITMAP Refuse() {
  SetLastError(ERROR_INVALID_DATA);
  return nullptr;
}

}  // namespace

HBITMAP BitmapFromPackedDib(const void* data, size_t size) {
  BITMAPINFOHEADER h;
  if (!data || size < sizeof h) return Refuse();
  std::memcpy(&h, data, sizeof h);
  int bits = h.biBitCount;
  if (h.biSize < sizeof h || h.biSize > size || h.biPlanes != 1 || h.biCompression != BI_RGB ||
      (bits != 1 && bits != 4 && bits != 8 && bits != 24) || h.biWidth <= 0 || h.biWidth > kMostSide ||
      h.biHeight == 0 || h.biHeight > kMostSide || h.biHeight < -kMostSide)
    return Refuse();
  // A zero biClrUsed means a full table, 16 entries at 4 bits; 24-bit pixels are read without one.
  size_t colours = bits == 24 ? 0 : h.biClrUsed ? h.biClrUsed : (size_t{1} << bits);
  if (colours > (size_t{1} << (bits == 24 ? 0 : bits))) return Refuse();
  // Rows are padded to 4 bytes: 5 pixels at 4 bits are 20 bits, (20 + 31) / 32 = 1, so 4 bytes.
  size_t stride = ((static_cast<size_t>(h.biWidth) * bits + 31) / 32) * 4;
  size_t rows = static_cast<size_t>(h.biHeight < 0 ? -h.biHeight : h.biHeight);
  size_t offset = h.biSize + colours * sizeof(RGBQUAD);
  // The offset is tested first, so that size - offset cannot wrap below zero.
  if (offset > size || stride * rows > size - offset) return Refuse();
  // The header and the colour table, as CreateDIBSection reads them.
  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
  std::memcpy(info.data(), &h, sizeof h);
  auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
  // A longer header is cut to the basic one, because the colour table is placed right behind that.
  bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi->bmiHeader.biClrUsed = static_cast<DWORD>(colours);
  std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), static_cast<const BYTE*>(data) + h.biSize,
              colours * sizeof(RGBQUAD));
  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, &pixels, nullptr, 0);
  if (!bitmap || !pixels) return Refuse();
  // The section was made with the same sign of biHeight, so the rows keep their order and go over
  // in one copy.
  std::memcpy(pixels, static_cast<const BYTE*>(data) + offset, stride * rows);
  return bitmap;
}

}  // namespace mfp

namespace {

constexpr size_t kMostFile = 64u << 20;  // a .BMP file larger is refused

HBITMAP FromResource(HINSTANCE instance, LPCSTR name) {
  HMODULE module = reinterpret_cast<HMODULE>(instance);
  HRSRC found = FindResourceA(module, name, RT_BITMAP);
  if (!found) return nullptr;
  return mfp::BitmapFromPackedDib(LockResource(LoadResource(module, found)), SizeofResource(module, found));
}

HBITMAP FromFile(LPCSTR path) {
  std::vector<BYTE> bytes;
  if (!mfp::user::ReadImageFile(path, kMostFile, bytes)) return nullptr;
  BITMAPFILEHEADER f;
  // Passing no data gives a short file the same error as a damaged DIB.
  if (bytes.size() < sizeof f) return mfp::BitmapFromPackedDib(nullptr, 0);
  std::memcpy(&f, bytes.data(), sizeof f);
  if (f.bfType != 0x4D42) return mfp::BitmapFromPackedDib(nullptr, 0);  // "BM"
  return mfp::BitmapFromPackedDib(bytes.data() + sizeof f, bytes.size() - sizeof f);
}

}  // namespace

extern "C" HBITMAP LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName) {
  return FromResource(hInstance, lpBitmapName);
}

extern "C" HANDLE LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad) {
  (void)cy;
  const bool fromFile = (fuLoad & LR_LOADFROMFILE) != 0;
  switch (type) {
    case IMAGE_BITMAP:
      return fromFile ? FromFile(name) : FromResource(hInst, name);
    case IMAGE_ICON:
    case IMAGE_CURSOR:
      // With neither module nor file the name can be a system id, which LoadIconA and LoadCursorA
      // answer.
      if (!hInst && !fromFile) return type == IMAGE_ICON ? HANDLE(LoadIconA(nullptr, name)) : HANDLE(LoadCursorA(nullptr, name));
      return mfp::user::LoadIconImage(hInst, name, type == IMAGE_CURSOR, cx, fromFile);
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}
