// Bitmaps of applications: device bitmaps, DIB sections, and their pixels
// read and written in DIB form.
#include <cstring>

#include "dc.h"

using namespace mfp::gdi;
using namespace mfp::gdi::host;

namespace {

// The DIB whose rows are `lines` scans of `info`'s image, with its colour
// table (and bit-field masks) copied.
std::vector<uint8_t> BandInfo(const BITMAPINFO* info, LONG lines) {
  const BITMAPINFOHEADER& h = info->bmiHeader;
  size_t size = DibInfoSize(info);
  // The extra entry makes the buffer cover a whole BITMAPINFO even without a table: a 24-bit DIB
  // has a 40-byte header and no table, and 40 + 4 = 44 bytes is the size of that structure.
  std::vector<uint8_t> out(size + sizeof(RGBQUAD));
  std::memcpy(out.data(), info, size);
  auto* band = reinterpret_cast<BITMAPINFOHEADER*>(out.data());
  // The sign carries the row order, so it is kept: ten lines of an image of height -100 give a
  // band of height -10.
  band->biHeight = h.biHeight < 0 ? -lines : lines;
  // For uncompressed rows the size follows from the line count. Other encodings keep the size
  // given, since it cannot be worked out from the dimensions.
  if (h.biCompression == BI_RGB || h.biCompression == BI_BITFIELDS)
    band->biSizeImage = DWORD(DibRowBytes(h.biWidth, h.biBitCount) * size_t(lines));
  return out;
}

bool SupportedDepth(int bpp) { return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32; }

// The first bitmap row (top down) of scans start..start+lines-1 and their count.
bool ScanRange(const BITMAPINFOHEADER& h, int height, UINT start, UINT lines, int* top, int* count) {
  // Scans count from the bottom of a bottom-up DIB. With height 100, start 10 and 20 lines, the
  // first row is 100 - 10 - 20 = 70; in a top-down DIB it is 10. Testing start first keeps the
  // subtraction below from wrapping.
  if (start >= UINT(height)) return false;
  *count = int(std::min<UINT>(lines, UINT(height) - start));
  *top = h.biHeight < 0 ? int(start) : height - int(start) - *count;
  // A request for zero lines fails here.
  return *count > 0;
}

// The colour table a DIB of `bpp` bits gets from the bitmap.
void FillColorTable(const BitmapObj& b, LPBITMAPINFO info) {
  int bpp = info->bmiHeader.biBitCount;
  if (bpp > 8) return;
  // The full table is written, 16 entries for 4 bits and 256 for 8, so the caller's structure
  // needs that much room whatever biClrUsed said.
  int n = 1 << bpp;
  if (b.surface.bpp == bpp) {
    // At equal depth the pixel indices are kept, so the bitmap's own colours are the right table.
    // Entries beyond its count become black.
    int count = 0;
    const RGBQUAD* table = EffectivePalette(b.surface, &count);
    for (int i = 0; i < n; ++i) info->bmiColors[i] = i < count ? table[i] : RGBQUAD{0, 0, 0, 0};
  } else {
    // At another depth the bitmap's colours do not fit, so the table is taken from a surface that
    // has nothing but its depth set.
    Surface probe;
    probe.bpp = bpp;
    int count = 0;
    const RGBQUAD* table = EffectivePalette(probe, &count);
    for (int i = 0; i < n; ++i) info->bmiColors[i] = i < count ? table[i] : RGBQUAD{0, 0, 0, 0};
  }
  // Zero stands for a full table, which also makes DibInfoSize count all the entries just written
  // when BandInfo copies them.
  info->bmiHeader.biClrUsed = 0;
}

}  // namespace

extern "C" {

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  // Three planes of 8 bits are taken as one 24-bit format. Other multi-plane layouts are refused
  // below.
  int bpp = int(planes * bitsPerPixel);
  if (!SupportedDepth(bpp) || (planes != 1 && !(planes == 3 && bitsPerPixel == 8))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto b = BitmapObj::CreateDevice(width, height, bpp);
  if (!b) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (bits) {
    // The application's rows are whole 16-bit words.
    size_t srcRow = ((size_t(width) * size_t(bpp) + 15) / 16) * 2, used = (size_t(width) * size_t(bpp) + 7) / 8;
    // Source rows step by whole words but just the used bytes are copied: 17 pixels at 1 bit step
    // by 4 bytes and copy 3. The signed row offset allows for a negative stride.
    for (int y = 0; y < height; ++y)
      std::memcpy(b->surface.bits + ptrdiff_t(y) * b->surface.stride, static_cast<const uint8_t*>(bits) + y * srcRow,
                  used);
  }
  return reinterpret_cast<HBITMAP>(NewHandle(b));
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  return WithDc(hdc, HBITMAP(nullptr), [&](DcObj& dc) {
    // An empty or negative size still yields a bitmap, a single monochrome pixel.
    if (width <= 0 || height <= 0) return CreateBitmap(1, 1, 1, 1, nullptr);
    // A memory device context makes bitmaps like the one selected into it.
    int bpp = dc.dcKind == DcKind::kMemory ? dc.state.bitmap->surface.bpp : dc.caps.dpBitsPixel * dc.caps.dpPlanes;
    // A device may report a depth that bitmaps here cannot have, such as 15, and then gets 24
    // bits.
    if (!SupportedDepth(bpp)) bpp = 24;
    return CreateBitmap(width, height, 1, UINT(bpp), nullptr);
  });
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
  // The limits on height also make the negation below safe from overflow, since the smallest
  // integer is excluded.
  if (!header || header->biWidth <= 0 || header->biHeight == 0 || header->biWidth > 32767 ||
      header->biHeight > 32767 || header->biHeight < -32767) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  // The depth comes from the device context, not from the header, which supplies just the
  // dimensions.
  HBITMAP bitmap = CreateCompatibleBitmap(hdc, header->biWidth, height);
  if (bitmap && (init & CBM_INIT) && bits && info) SetDIBits(hdc, bitmap, 0, UINT(height), bits, info, usage);
  return bitmap;
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset) {
  // Cleared first, so that each failure below leaves the caller with a null pointer.
  if (bits) *bits = nullptr;
  if (section) {  // no file mapping behind the pixels
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return nullptr;
  }
  auto b = BitmapObj::CreateDibSection(info);
  if (!b) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The application gets a pointer straight into the bitmap's own row storage. It stays good while
  // the object lives and `rows` is not reallocated.
  if (bits) *bits = b->rows.data();
  return reinterpret_cast<HBITMAP>(NewHandle(b));
}

int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage) {
  // The shorter core header, 12 bytes long, is refused because the fields used below are not in
  // it.
  if (!info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  return WithDc(hdc, 0, [&](DcObj&) {
    auto b = LookupAs<BitmapObj>(bitmap, ObjKind::kBitmap);
    if (!b) return 0;
    const Surface& s = b->surface;
    BITMAPINFOHEADER& h = info->bmiHeader;
    // A bit count of zero asks for the bitmap's own format. Without a buffer the call ends there;
    // with one it goes on and copies in the format just filled in.
    if (h.biBitCount == 0) {  // describe the bitmap
      h.biWidth = s.width;
      h.biHeight = s.height;
      h.biPlanes = 1;
      h.biBitCount = WORD(s.bpp);
      h.biCompression = BI_RGB;
      h.biSizeImage = DWORD(DibRowBytes(s.width, s.bpp) * size_t(s.height));
      if (!bits) return 1;
    }
    if (!SupportedDepth(h.biBitCount) || (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS)) return 0;
    // The caller chooses the row order by the sign of the height. The size itself is overwritten
    // with the bitmap's, as nothing is scaled.
    LONG sign = h.biHeight < 0 ? -1 : 1;
    h.biWidth = s.width;
    h.biHeight = sign * s.height;
    h.biPlanes = 1;
    h.biSizeImage = DWORD(DibRowBytes(s.width, h.biBitCount) * size_t(s.height));
    // The table must be filled before BandInfo copies the header, because the band's pixels are
    // converted with that copy.
    FillColorTable(*b, info);
    if (!bits) return int(s.height);
    int top = 0, count = 0;
    if (!ScanRange(h, s.height, start, lines, &top, &count)) return 0;
    auto band = BandInfo(info, count);
    DibImage image;
    // The call carries no buffer length, so no real limit can be given: the caller must provide
    // room for `count` full DIB rows.
    if (!image.Open(reinterpret_cast<BITMAPINFO*>(band.data()), bits, SIZE_MAX, true)) return 0;
    // A fresh drawing state keeps the device context's own attributes out of the copy.
    DrawState state;
    BitBlt(image.surface(), 0, 0, s.width, count, &s, 0, top, SRCCOPY, nullptr, state);
    return count;
  });
}

int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  if (!info || !bits) return 0;
  return WithDc(hdc, 0, [&](DcObj&) {
    auto b = LookupAs<BitmapObj>(bitmap, ObjKind::kBitmap);
    if (!b) return 0;
    Surface& s = b->surface;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    int top = 0, count = 0;
    if (!ScanRange(h, height, start, lines, &top, &count)) return 0;
    auto band = BandInfo(info, count);
    DibImage image;
    if (!image.Open(reinterpret_cast<BITMAPINFO*>(band.data()), bits, SIZE_MAX, false)) return 0;
    // DIB rows from the top of the image land on the same bitmap rows.
    DrawState state;
    // A bottom-up image is aligned with the bitmap's bottom edge: with 100 image rows, 80 bitmap
    // rows and the first 20 scans, `top` is 80 and the band lands at 80 - 20 = 60. A top-down
    // image is aligned with the top edge. Columns beyond the narrower width are left out.
    BitBlt(s, 0, top - (height - s.height) * (h.biHeight > 0), std::min(s.width, int(h.biWidth)), count,
           &image.surface(), 0, 0, SRCCOPY, nullptr, state);
    return count;
  });
}

}  // extern "C"

namespace mfp::gdi::host {

size_t DibInfoSize(const BITMAPINFO* info) {
  const BITMAPINFOHEADER& h = info->bmiHeader;
  size_t table = 0;
  if (h.biBitCount <= 8) {
    // An oversized colour count is capped: at 8 bits, 16 colours give 64 bytes, while 300 are
    // treated as 256 and give 1024.
    DWORD n = h.biClrUsed ? h.biClrUsed : (1u << h.biBitCount);
    table = sizeof(RGBQUAD) * std::min<DWORD>(n, 1u << h.biBitCount);
  } else if (h.biCompression == BI_BITFIELDS && h.biSize == sizeof(BITMAPINFOHEADER)) {
    // The three masks follow the 40-byte header. Longer headers hold them inside, where biSize
    // already counts them.
    table = 3 * sizeof(DWORD);
  }
  return h.biSize + table;
}

// Shared with the transfer calls: a band of a DIB as a DIB of its own.
std::vector<uint8_t> DibBand(const BITMAPINFO* info, LONG lines) { return BandInfo(info, lines); }

}  // namespace mfp::gdi::host
