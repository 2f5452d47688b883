// The packed bitmap of the native transfer.
#include <cstring>

#include "dib_layout.h"
#include "image_stream.h"
#include "image_writers.h"
#include "pixel_lines.h"
#include "twain_memory.h"

// Builds a bitmap in one allocated block, the header data first and the rows after it, by reading
// the image a line at a time. `out` receives the block only on success, and the caller then owns
// it; on failure it is freed here and `out` stays null.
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

  ScanResult r = ScanResult::kDone;
  for (DWORD line = 0; r == ScanResult::kDone && line < g.lines; ++line) {
    BYTE* row = rows + static_cast<size_t>(g.lines - 1 - line) * d.rowBytes;
    r = ReadImageLines(row, 1);
    if (r == ScanResult::kDone && g.kind == kKindColor) SwapRedBlue(row, static_cast<WORD>(g.width));
  }
  if (r == ScanResult::kDone) r = FinishTransferProgress();
  if (r != ScanResult::kDone) {
    TwainFree(block);
    return r;
  }
  out = block;
  return r;
}
