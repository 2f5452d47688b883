// Packed pictures checked against their size (ui16/packed_picture.h).
#include "ui16/packed_picture.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "ui16/trace.h"
#include "win/gdi.h"

// Checks a bitmap file held in memory and turns it into a device bitmap. PackedPictureBitmap
// trusts the offsets and dimensions it reads, so PackedPictureFits must have accepted the same
// bytes first.
bool PackedPictureFits(const void* picture, size_t size) {
  if (!picture || size < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) return false;
  BITMAPFILEHEADER file;
  BITMAPINFOHEADER info;
  std::memcpy(&file, picture, sizeof file);
  std::memcpy(&info, static_cast<const BYTE*>(picture) + sizeof file, sizeof info);
  // The size test above keeps the subtraction from wrapping below zero.
  if (file.bfType != 0x4D42 || info.biSize < sizeof info || info.biSize > size - sizeof file) return false;
  if (info.biWidth <= 0 || info.biWidth > 32767 || info.biHeight == 0 || info.biHeight > 32767 ||
      info.biHeight < -32767 || info.biPlanes != 1)
    return false;
  const WORD bpp = info.biBitCount;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  if (info.biCompression != BI_RGB) return false;
  uint64_t table = 0;
  // A colour count of 0, or one too large, means a full table: 256 entries or 1024 bytes at 8
  // bits.
  if (bpp <= 8) table = uint64_t(info.biClrUsed && info.biClrUsed < (1u << bpp) ? info.biClrUsed : 1u << bpp) * 4;
  const uint64_t headers = sizeof file + uint64_t(info.biSize) + table;
  // Rows are padded to four bytes: 10 pixels at 24 bits take 30 bytes, stored as 32.
  const uint64_t stride = ((uint64_t(info.biWidth) * bpp + 31) / 32) * 4;
  const uint64_t rows = uint64_t(info.biHeight < 0 ? -info.biHeight : info.biHeight);
  return file.bfOffBits >= headers && uint64_t(file.bfOffBits) + stride * rows <= size;
}

HBITMAP PackedPictureBitmap(HDC hdc, const void* picture) {
  const BYTE* bytes = static_cast<const BYTE*>(picture);
  BITMAPFILEHEADER file;
  std::memcpy(&file, bytes, sizeof file);
  const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes + sizeof file);
  HBITMAP bitmap = CreateDIBitmap(hdc, &info->bmiHeader, 0, nullptr, nullptr, DIB_RGB_COLORS);
  if (!bitmap) return nullptr;
  const LONG height = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
  const size_t stride = ((size_t(info->bmiHeader.biWidth) * info->bmiHeader.biBitCount + 31) / 32) * 4;
  std::vector<BYTE> row(stride);
  for (LONG y = 0; y < height; ++y) {
    std::memcpy(row.data(), bytes + file.bfOffBits + size_t(y) * stride, stride);
    // A failed row ends the copying, but the partly filled bitmap is still returned and is the
    // caller's to delete.
    if (SetDIBits(hdc, bitmap, UINT(y), 1, row.data(), info, DIB_RGB_COLORS) != 1) {
      Tracef(0, "ERROR: SetDIBits() failed\n");
      break;
    }
  }
  return bitmap;
}
