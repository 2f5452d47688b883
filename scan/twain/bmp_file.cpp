// The BMP file of a file transfer: the file header, the bitmap header and
// palette, then the rows bottom-up.
#include <cstring>
#include <vector>

#include "application_file.h"
#include "dib_layout.h"
#include "image_writers.h"
#include "pixel_lines.h"
#include "progress.h"
#include "source_strings.h"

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
  OpenProgress(kStrProgressText, true, std::string());
  if (r == ScanResult::kDone && UpdateProgress(100, 0)) r = ScanResult::kCancelled;
  const DWORD every = g.bytesPerLine ? (65535 / g.bytesPerLine ? 65535 / g.bytesPerLine : 1) : 1;
  for (DWORD line = 0; r == ScanResult::kDone && line < g.lines; ++line) {
    if (!ReadImageLine(Session().imageFile, row.data(), g.bytesPerLine)) {
      r = ScanResult::kDiskError;
      break;
    }
    if (g.kind == kKindColor) SwapRedBlue(row.data(), static_cast<WORD>(g.width));
    if (!file.WriteAt(fh.bfSize - static_cast<unsigned long long>(line + 1) * d.rowBytes, row.data(), d.rowBytes)) {
      r = ScanResult::kDiskError;
      break;
    }
    if ((line + 1) % every == 0 || line + 1 == g.lines) {
      if (UpdateProgress(g.lines, line + 1) && line + 1 < g.lines) r = ScanResult::kCancelled;
    }
  }
  if (r == ScanResult::kDone) UpdateProgress(100, 100);
  CloseProgress();
  if (r == ScanResult::kDone && !file.Close()) r = ScanResult::kDiskError;
  if (r != ScanResult::kDone) file.Remove();
  return r;
}
