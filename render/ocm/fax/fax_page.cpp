// The fax pages: a PJL page frame per sheet and each band's one-bit image,
// coded by the engine's T.85 encoder, in blocks announced by IMAGELEN.
#include <algorithm>
#include <cstdio>

#include "engine_import.h"
#include "fax_context.h"
#include "log.h"

namespace ocm {

namespace {

// The encoder hands back what it filled; each filled block goes out behind
// all earlier output, then the block buffer is handed out again.
int FaxBlockCallback(void* context, BYTE** block, DWORD* size) {
  auto& c = *static_cast<FaxContext*>(context);
  if (!block || !size) return -1;
  // A call without a filled block writes nothing and only hands out the buffer.
  if (*block && *size > 0) {
    const DWORD count = std::min(*size, kFaxBlockSize);
    // IMAGELEN gives the exact number of raw bytes that follow it, so nothing may be written
    // between these two calls.
    SetLine(c.out, "IMAGELEN", static_cast<long>(count));
    c.out.Write(*block, count);
    c.bandBytes += count;
  }
  *block = c.blocks;
  *size = kFaxBlockSize;
  return c.out.failed() ? -1 : 0;
}

// Replaces any encoder there is. The new one keeps the address of c for its callback, so the
// context must not move while it lives. There is no result: on failure the output is stopped, and
// callers learn of it there.
void CreateEncoder(FaxContext& c, DWORD width) {
  ReleaseFaxEncoder(c);
  c.encoder = TheEngine().EncoderNew(width, 0, FaxBlockCallback, &c);
  if (!c.encoder) {
    Log(ENG_LOG_ERROR, "ImoSheetBegin", "Could not allocate compression encoder; uWidth: %u", width);
    c.out.Stop();
    return;
  }
  c.encoderWidth = width;
}

}  // namespace

void SetLine(OutputStream& out, const char* name, const char* value) {
  char line[128];
  const int n = std::snprintf(line, sizeof line, "@PJL SET %s = %s\r\n", name, value);
  // The returned length may exceed the buffer when the text was cut; at most 127 characters are
  // written.
  if (n > 0) out.Write(line, std::min<size_t>(static_cast<size_t>(n), sizeof line - 1));
}

void SetLine(OutputStream& out, const char* name, long value) {
  // Wide enough even for a 64-bit long: 20 characters with the sign, plus the closing zero.
  char number[24];
  std::snprintf(number, sizeof number, "%ld", value);
  SetLine(out, name, number);
}

void ReleaseFaxEncoder(FaxContext& c) {
  if (c.encoder) TheEngine().EncoderFree(c.encoder);
  c.encoder = 0;
  c.encoderWidth = 0;
  // A band cannot be finished without its encoder, so a later FaxBandEnd must find none open.
  c.inBand = false;
}

int FaxSheetBegin(void* context, const POINT* resolution, const POINT* paper, DWORD, const char*, DWORD, ULONG_PTR) {
  auto& c = *static_cast<FaxContext*>(context);
  if (!resolution || !paper || resolution->x <= 0 || resolution->y <= 0 || paper->x <= 0 || paper->y <= 0)
    return IMO_ERROR_BAND_FORMAT;
  // An open band still belongs to the previous page and has to end before the new START line.
  if (c.inBand) FaxBandEnd(&c);
  c.sheetBands = 0;
  // Paper is in thousandths of an inch: 8500 at 200 dpi gives 8500 * 200 / 1000 = 1700 pixels. The
  // product is formed in 64 bits because long has only 32 on Windows, and fractions of a pixel are
  // dropped.
  const long width = static_cast<long>(static_cast<long long>(paper->x) * resolution->x / 1000);
  const long length = static_cast<long>(static_cast<long long>(paper->y) * resolution->y / 1000);
  SetLine(c.out, "PAGESTATUS", "START");
  SetLine(c.out, "PAPERWIDTH", width);
  SetLine(c.out, "PAPERLENGTH", length);
  SetLine(c.out, "RESOLUTION", static_cast<long>(resolution->y));
  // The encoder is kept from page to page and replaced only for a wider one. After a 2040 pixel
  // page, a page of 1700 uses the same encoder, as each band states its own size to EncoderBegin.
  if (!c.encoder || static_cast<DWORD>(width) > c.encoderWidth) CreateEncoder(c, static_cast<DWORD>(width));
  c.pageWidth = static_cast<DWORD>(width);
  c.pageHeight = static_cast<DWORD>(length);
  return Status(c);
}

int FaxBandBegin(void* context, DWORD, const RECT* band, ULONG_PTR, ULONG_PTR, ULONG_PTR) {
  auto& c = *static_cast<FaxContext*>(context);
  // Width and height are stored as WORD, so 65535 is the limit; 65536 would be cut to 0.
  if (!band || band->right <= band->left || band->bottom <= band->top || band->right - band->left > 0xFFFF ||
      band->bottom - band->top > 0xFFFF)
    return IMO_ERROR_BAND_FORMAT;
  if (c.inBand) FaxBandEnd(&c);
  if (c.out.failed()) return IMO_ERROR_OUTPUT;
  ++c.bandCounter;
  c.bandBytes = 0;
  c.bandWidth = static_cast<WORD>(band->right - band->left);
  c.bandHeight = static_cast<WORD>(band->bottom - band->top);
  // A band wider than the page gets an encoder of its own width.
  if (!c.encoder || c.bandWidth > c.encoderWidth) CreateEncoder(c, c.bandWidth);
  // CreateEncoder may have failed and left no encoder for the call below.
  if (c.out.failed()) return IMO_ERROR_OUTPUT;
  const DWORD size[2] = {c.bandWidth, c.bandHeight};
  if (TheEngine().EncoderBegin(c.encoder, size, c.bandHeight) != 0) c.out.Stop();
  c.rowsGiven = 0;
  c.inBand = true;
  return Status(c);
}

int FaxBandData(void* context, const ImoBandRecord* band) {
  auto& c = *static_cast<FaxContext*>(context);
  if (!band || band->format != IMO_BAND_ONE_PLANE) return IMO_ERROR_BAND_FORMAT;
  if (c.out.failed()) return IMO_ERROR_OUTPUT;
  if (!c.inBand) return IMO_ERROR_BAND_FORMAT;
  const ImoBandPlane& part = band->planes[0];
  // Rows beyond the band's height are ignored. If 100 of 128 rows are in and 60 more come, 28 are
  // taken.
  const DWORD rows = std::min<DWORD>(part.rows, c.bandHeight - c.rowsGiven);
  if (rows) {
    // A blank plane passes null for its bits, but its rows are still handed over and counted.
    const BYTE* bits = part.dataCount && part.bits ? part.bits : nullptr;
    if (TheEngine().EncoderRows(c.encoder, bits, part.stride, rows) != 0) c.out.Stop();
    c.rowsGiven += rows;
  }
  return Status(c);
}

int FaxBandEnd(void* context) {
  auto& c = *static_cast<FaxContext*>(context);
  // Ending a band that is not open does nothing, so the other functions may call this freely.
  if (!c.inBand) return Status(c);
  c.inBand = false;
  if (TheEngine().EncoderEnd(c.encoder) != 0) c.out.Stop();
  ++c.sheetBands;
  return Status(c);
}

// Sends one blank band the size of the whole page. It takes that size from the last FaxSheetBegin,
// which must have run, and a page over 65535 pixels either way is rejected by FaxBandBegin.
int FaxBandBlank(void* context, ULONG_PTR, ULONG_PTR) {
  auto& c = *static_cast<FaxContext*>(context);
  const RECT page{0, 0, static_cast<LONG>(c.pageWidth), static_cast<LONG>(c.pageHeight)};
  if (int r = FaxBandBegin(&c, 0, &page, 0, 0, 0)) return r;
  ImoBandPlane blank{0, 0, 0, c.bandHeight, nullptr};
  ImoBandRecord record{};
  record.format = IMO_BAND_ONE_PLANE;
  record.planes[0] = blank;
  if (int r = FaxBandData(&c, &record)) return r;
  return FaxBandEnd(&c);
}

int FaxSheetEnd(void* context) {
  auto& c = *static_cast<FaxContext*>(context);
  if (c.inBand) FaxBandEnd(&c);
  // The page's last line goes out before anything written directly.
  SetLine(c.out, "PAGESTATUS", "END");
  c.out.Flush();
  ++c.sheetCount;
  return Status(c);
}

int FaxSheetBlank(void* context, const POINT* resolution, const POINT* paper, DWORD paperSource,
                  const char* mediaName, DWORD duplex, ULONG_PTR unused) {
  auto& c = *static_cast<FaxContext*>(context);
  if (int r = FaxSheetBegin(&c, resolution, paper, paperSource, mediaName, duplex, unused)) return r;
  // The results are not looked at, so the START line gets its END line in any case; an output
  // failure still comes back from FaxSheetEnd.
  FaxBandBlank(&c, 0, 0);
  // A nonzero duplex adds a second blank band inside the same page frame.
  if (duplex) FaxBandBlank(&c, 0, 0);
  return FaxSheetEnd(&c);
}

}  // namespace ocm
