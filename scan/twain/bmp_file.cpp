// The BMP file of a file transfer: the file header, the bitmap header and
// palette, then the rows bottom-up.
#include <cstring>
#include <vector>

#include "application_file.h"
#include "dib_layout.h"
#include "image_stream.h"
#include "image_writers.h"
#include "pixel_lines.h"

// Writes the headers first, then reads the image one line at a time and places each row by its
// offset from the end of the file, so no full image is held in memory. One result carries the
// first failure through the later steps, and any failure after the file was created ends with its
// removal.
ScanResult WriteBmpFile(const std::string& path) {
  const ScanGeometry& g = Geometry();
  const DibLayout d = MakeDibLayout(g);
  ApplicationFile file;
  if (!file.Create(path)) return ScanResult::kDiskError;
  BITMAPFILEHEADER fh = {};
  fh.bfType = 0x4D42;  // "BM"
  fh.bfOffBits = static_cast<DWORD>(sizeof fh + d.header.size());
  fh.bfSize = fh.bfOffBits + d.imageBytes;
  ScanResult r = file.WriteAt(0, &fh, sizeof fh) && file.WriteAt(sizeof fh, d.header.data(), d.header.size())
                     ? ScanResult::kDone
                     : ScanResult::kDiskError;

  std::vector<BYTE> row(d.rowBytes, 0);
  for (DWORD line = 0; r == ScanResult::kDone && line < g.lines; ++line) {
    r = ReadImageLines(row.data(), 1);
    if (r != ScanResult::kDone) break;
    if (g.kind == kKindColor) SwapRedBlue(row.data(), static_cast<WORD>(g.width));
    if (!file.WriteAt(fh.bfSize - static_cast<unsigned long long>(line + 1) * d.rowBytes, row.data(), d.rowBytes))
      r = ScanResult::kDiskError;
  }
  if (r == ScanResult::kDone) r = FinishTransferProgress();
  // A failed close counts as a disk error, so the file is removed then too.
  if (r == ScanResult::kDone && !file.Close()) r = ScanResult::kDiskError;
  if (r != ScanResult::kDone) file.Remove();
  return r;
}
