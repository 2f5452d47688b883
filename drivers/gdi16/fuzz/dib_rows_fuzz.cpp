// Fuzz target: the printer driver's DIB header and row readers. The input
// is a BITMAPINFO followed by bits; whatever the header says, opening the
// DIB and walking every row of a rectangle of it reads only the image the
// header describes (the bits handed over are that large, as GDI's are), and
// run-length data only up to its stated size; the same rectangle walked
// through a filter chain reads the same rows.
#include <cstdint>
#include <cstring>
#include <vector>

#include "dib_rows.h"
#include "row_filters.h"

namespace {
volatile unsigned g_sink;

// Touches every byte handed to it.
WORD Sum(const BYTE* rows, LONG step, DWORD length, DWORD count, imgdrv::FilterSlot* slot) {
  auto* sum = static_cast<unsigned*>(slot->context);
  for (DWORD i = 0; i < count; ++i)
    for (DWORD b = 0; b < length; ++b) *sum += rows[ptrdiff_t(step) * ptrdiff_t(i) + ptrdiff_t(b)];
  return 1;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(BITMAPINFOHEADER) + 16) return 0;
  const size_t infoSize = sizeof(BITMAPINFOHEADER) + 4 * 256 + 4096;  // the largest header and table read
  std::vector<uint8_t> info(infoSize, 0);
  std::memcpy(info.data(), data, std::min(size, infoSize));
  BITMAPINFOHEADER h;
  std::memcpy(&h, info.data(), sizeof h);
  // Keep the images small enough to allocate.
  if (h.biWidth > 4096 || h.biHeight > 4096 || h.biHeight < -4096 || h.biBitCount > 32) return 0;
  const size_t rest = size > sizeof h ? size - sizeof h : 0;
  std::vector<uint8_t> bits(rest);
  std::memcpy(bits.data(), data + sizeof h, rest);
  imgdrv::DibSource dib;
  const auto* bi = reinterpret_cast<const BITMAPINFO*>(info.data());
  if (h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4) {
    // Run-length bits: exactly biSizeImage bytes are there.
    if (h.biSizeImage > rest) return 0;
  } else if (h.biWidth > 0 && h.biHeight != 0) {
    const size_t stride = (size_t(h.biWidth) * h.biBitCount + 31) / 32 * 4;
    bits.resize(stride * size_t(h.biHeight < 0 ? -h.biHeight : h.biHeight));
  }
  if (!imgdrv::OpenDib(bi, bits.data(), &dib)) return 0;
  if (dib.runLength()) {
    if (dib.dataSize > h.biSizeImage) __builtin_trap();
    return 0;
  }
  const RECT want{LONG(data[0]) - 8, LONG(data[1]) - 8, LONG(data[2]) * 4, LONG(data[3]) * 4};
  const imgdrv::RowRect r = imgdrv::DibRowRect(dib, want);
  const imgdrv::RowSource src = imgdrv::DibRows(dib);
  std::vector<BYTE> out(imgdrv::PaddedRow(dib.width, 32) + 8);
  unsigned sum = 0;
  for (LONG y = 0; !r.empty() && y < r.height; ++y) {
    imgdrv::CopyPixels(src.row(src.self, r.top + y), dib.bpp, r.left, r.width, out.data());
    sum += out[0];
  }
  std::vector<BYTE> buffer(imgdrv::PaddedRow(dib.width, 32) + 8);
  imgdrv::FilterSlot chain[] = {{Sum, &sum}, {}};
  sum += imgdrv::ConvertScanlines(nullptr, bi, bits.data(), want, buffer.data(), DWORD(buffer.size()), chain);
  imgdrv::ConvertContext context;
  for (imgdrv::RowFilter test : {imgdrv::RgbBlackWhiteTest, imgdrv::SolidColourTest}) {
    imgdrv::FilterSlot tests[] = {{test, &context}, {}};
    sum += imgdrv::ConvertScanlines(nullptr, bi, bits.data(), want, buffer.data(), DWORD(buffer.size()), tests);
  }
  g_sink = sum;
  return 0;
}
