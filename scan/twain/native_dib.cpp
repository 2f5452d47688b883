// The packed bitmap of the native transfer.
#include <cstring>

#include "dib_layout.h"
#include "image_writers.h"
#include "pixel_lines.h"
#include "progress.h"
#include "source_strings.h"
#include "twain_memory.h"

ScanResult BuildNativeDib(TW_HANDLE& out) {
  out = nullptr;
  const ScanGeometry& g = Geometry();
  const DibLayout d = MakeDibLayout(g);
  const size_t bytes = static_cast<size_t>(d.imageBytes) + d.paletteEntries * sizeof(RGBQUAD) + 136;
  TW_HANDLE block = TwainAllocate(bytes);
  if (!block) return ScanResult::kNoMemory;
  BYTE* dib = static_cast<BYTE*>(TwainLock(block));
  std::memcpy(dib, d.header.data(), d.header.size());
  BYTE* rows = dib + d.header.size();

  OpenProgress(kStrProgressText, true, std::string());
  ScanResult r = UpdateProgress(100, 0) ? ScanResult::kCancelled : ScanResult::kDone;
  const DWORD every = g.bytesPerLine ? (65535 / g.bytesPerLine ? 65535 / g.bytesPerLine : 1) : 1;
  for (DWORD line = 0; r == ScanResult::kDone && line < g.lines; ++line) {
    BYTE* row = rows + static_cast<size_t>(g.lines - 1 - line) * d.rowBytes;
    if (!ReadImageLine(Session().imageFile, row, g.bytesPerLine)) {
      r = ScanResult::kDiskError;
      break;
    }
    if (g.kind == kKindColor) SwapRedBlue(row, static_cast<WORD>(g.width));
    if ((line + 1) % every == 0 || line + 1 == g.lines) {
      if (UpdateProgress(g.lines, line + 1) && line + 1 < g.lines) r = ScanResult::kCancelled;
    }
  }
  if (r == ScanResult::kDone) UpdateProgress(100, 100);
  CloseProgress();
  if (r != ScanResult::kDone) {
    TwainFree(block);
    return r;
  }
  out = block;
  return r;
}
