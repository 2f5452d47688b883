// Bitmaps from packed DIBs of resource modules and from .BMP files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "win/errors.h"
#include "win/images.h"
#include "win/paths.h"
#include "win/root_files.h"
#include "win/resource.h"

namespace mfp {
namespace {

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
  size_t colours = bits == 24 ? 0 : h.biClrUsed ? h.biClrUsed : (size_t{1} << bits);
  if (colours > (size_t{1} << (bits == 24 ? 0 : bits))) return Refuse();
  size_t stride = ((static_cast<size_t>(h.biWidth) * bits + 31) / 32) * 4;
  size_t rows = static_cast<size_t>(h.biHeight < 0 ? -h.biHeight : h.biHeight);
  size_t offset = h.biSize + colours * sizeof(RGBQUAD);
  if (offset > size || stride * rows > size - offset) return Refuse();
  // The header and the colour table, as CreateDIBSection reads them.
  std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
  std::memcpy(info.data(), &h, sizeof h);
  auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
  bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi->bmiHeader.biClrUsed = static_cast<DWORD>(colours);
  std::memcpy(info.data() + sizeof(BITMAPINFOHEADER), static_cast<const BYTE*>(data) + h.biSize,
              colours * sizeof(RGBQUAD));
  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, &pixels, nullptr, 0);
  if (!bitmap || !pixels) return Refuse();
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
  std::string linuxPath;
  if (!path || !mfp::MapPath(path, linuxPath)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  mfp::UniqueFd fd(mfp::OpenBeneath(linuxPath, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  if (!fd || fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  BITMAPFILEHEADER f;
  if (st.st_size < static_cast<off_t>(sizeof f) || st.st_size > static_cast<off_t>(kMostFile))
    return mfp::BitmapFromPackedDib(nullptr, 0);
  std::vector<BYTE> bytes(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < bytes.size()) {
    ssize_t n = read(fd.get(), bytes.data() + got, bytes.size() - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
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
  (void)cx;
  (void)cy;
  switch (type) {
    case IMAGE_BITMAP:
      return (fuLoad & LR_LOADFROMFILE) ? FromFile(name) : FromResource(hInst, name);
    case IMAGE_ICON:
      return LoadIconA(hInst, name);
    case IMAGE_CURSOR:
      return LoadCursorA(hInst, name);
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}
