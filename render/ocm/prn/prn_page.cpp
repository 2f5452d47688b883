// The printer's page language: job header, sheet settings, and each band
// as one raster image whose planes are JBIG1 images sent in blocks.
#include <algorithm>
#include <cstring>

#include "engine_import.h"
#include "log.h"
#include "module_frame.h"
#include "prn_context.h"
#include "prn_tables.h"

namespace ocm {

namespace {

constexpr DWORD kStripeRows = 128;
// Planes go out yellow, magenta, cyan, black, each marked with its id.
constexpr int kPlaneOrder[4] = {2, 1, 0, 3};
constexpr int kPlaneId[4] = {3, 2, 1, 0};  // by plane number

void FreeLists(PrnContext& c) {
  if (c.set)
    for (BlockList& list : c.set->lists) list.Free();
}

void FreeEncoder(DWORD encoder) { TheEngine().EncoderFree(encoder); }

// Makes `count` encoders of `width` pixels; on failure the output stops.
void CreateEncoders(PrnContext& c, int count, DWORD width) {
  const Engine& e = TheEngine();
  c.inBand = false;
  if (c.set) c.set->Release(FreeEncoder);
  else c.set = std::make_unique<EncoderSet>();
  c.encoderCount = 0;
  c.encoderWidth = 0;
  for (int p = 0; p < count && !c.out.failed(); ++p) {
    c.set->encoders[p] = e.EncoderNew(width, 0, PlaneBlockCallback, &c.set->lists[p]);
    if (!c.set->encoders[p]) {
      Log(ENG_LOG_ERROR, "ImoSheetBegin", "Could not allocate compression encoder; uWidth: %u", width);
      c.out.Stop();
    }
  }
  if (!c.out.failed()) {
    c.encoderCount = c.set->count = count;
    c.encoderWidth = c.set->width = width;
  }
}

// After the last set went to the pool with its band: a spare one, if one
// fits (else the caller makes new encoders).
void TakeSpare(PrnContext& c, int count, DWORD width) {
  if (c.set) return;
  c.set = c.pipeline.Spare(count, width);
  c.encoderCount = c.set ? c.set->count : 0;
  c.encoderWidth = c.set ? c.set->width : 0;
}

// The printable area the device assumes for a band without a position.
RECT DefaultArea(const PrnContext& c) {
  const LONG x = c.sheetDpi[0], y = c.sheetDpi[1];
  RECT r;
  r.left = 48 * x / 300;
  r.top = 60 * y / 300;
  r.right = static_cast<LONG>((static_cast<long long>(x) * c.paperWidth + 500) / 1000) - 60 * x / 300;
  r.bottom = static_cast<LONG>((static_cast<long long>(y) * c.paperHeight + 500) / 1000) - 40 * y / 300;
  return r;
}

DWORD BandWidth(const PrnContext& c) { return static_cast<DWORD>(c.band.right - c.band.left); }
DWORD BandHeight(const PrnContext& c) { return static_cast<DWORD>(c.band.bottom - c.band.top); }

int BeginBand(PrnContext& c, bool colour, const RECT& rect, bool defaultArea) {
  const Engine& e = TheEngine();
  if (c.inBand) PrnBandEnd(&c);
  if (c.out.failed()) return IMO_ERROR_OUTPUT;
  c.band = defaultArea ? DefaultArea(c) : rect;
  c.defaultArea = defaultArea;
  if (c.band.right <= c.band.left || c.band.bottom <= c.band.top) return IMO_ERROR_BAND_FORMAT;
  c.imageWidth = BandWidth(c);
  c.band.right = c.band.left + static_cast<LONG>(RoundUp32(c.imageWidth));
  // Four planes only when the document has their encoders.
  c.planeCount = colour && c.colour ? 4 : 1;
  const int needed = c.colour ? 4 : 1;
  TakeSpare(c, needed, BandWidth(c));
  if (c.encoderCount < needed || c.encoderWidth < BandWidth(c)) CreateEncoders(c, needed, BandWidth(c));
  if (c.out.failed()) return IMO_ERROR_OUTPUT;
  FreeLists(c);
  const DWORD size[2] = {BandWidth(c), BandHeight(c)};
  for (int p = 0; p < c.planeCount; ++p) {
    c.rowsGiven[p] = 0;
    if (e.EncoderBegin(c.set->encoders[p], size, kStripeRows) != 0) c.out.Stop();
  }
  c.inBand = true;
  return Status(c);
}

// Rows of the widened band whose pixels right of the image width are
// blank: what the caller's rows hold there is padding, not image.
void FeedCutRows(PrnContext& c, int plane, const BYTE* bits, DWORD stride, DWORD rows) {
  const DWORD rowBytes = BandWidth(c) / 8;  // whole words, so whole bytes
  if (rowBytes > sizeof c.cutRows) {  // wider than any encoder takes
    c.out.Stop();
    return;
  }
  const DWORD take = std::min(stride, rowBytes);
  const DWORD imageBytes = (c.imageWidth + 7) / 8;
  const BYTE lastMask = c.imageWidth % 8 ? static_cast<BYTE>(0xFF00 >> (c.imageWidth % 8)) : 0xFF;
  const DWORD chunk = static_cast<DWORD>(sizeof c.cutRows) / rowBytes;
  for (DWORD done = 0; done < rows && !c.out.failed();) {
    const DWORD count = std::min(chunk, rows - done);
    for (DWORD i = 0; i < count; ++i) {
      BYTE* row = c.cutRows + static_cast<size_t>(i) * rowBytes;
      std::memcpy(row, bits + static_cast<size_t>(done + i) * stride, take);
      std::memset(row + take, 0, rowBytes - take);
      row[imageBytes - 1] &= lastMask;
      std::memset(row + imageBytes, 0, rowBytes - imageBytes);
    }
    if (TheEngine().EncoderRows(c.set->encoders[plane], c.cutRows, rowBytes, count) != 0) c.out.Stop();
    done += count;
  }
}

// One plane's rows into its encoder, never more rows than the band has.
void FeedPlane(PrnContext& c, int plane, const ImoBandPlane* part) {
  const DWORD left = BandHeight(c) - c.rowsGiven[plane];
  const DWORD rows = part ? std::min(part->rows, left) : left;
  const BYTE* bits = part && part->dataCount && part->bits ? part->bits : nullptr;
  if (rows == 0) return;
  if (bits && part->stride && c.imageWidth < BandWidth(c))
    FeedCutRows(c, plane, bits, part->stride, rows);
  else if (TheEngine().EncoderRows(c.set->encoders[plane], bits, part ? part->stride : 0, rows) != 0)
    c.out.Stop();
  c.rowsGiven[plane] += rows;
}

void WriteBlocks(OutputStream& o, BlockList& list) {
  BlockNode* node = list.head;
  const DWORD header = std::min(node->used, kImageHeaderSize);
  o.Printf("\x1B*b%uV", header);
  o.Write(NodeData(node), header);
  DWORD skip = header;
  // A node the encoder never wrote into (the one handed out after a full
  // node at the band's end) sends nothing: the node before it is the last.
  for (BlockNode* next; node; node = next) {
    next = node->next;
    while (next && next->used == 0) next = next->next;
    const DWORD length = node->used - skip;
    if (length || !next) {
      o.Printf("\x1B*b%u%c", length, next ? 'V' : 'W');
      o.Write(NodeData(node) + skip, length);
    }
    skip = 0;
  }
  list.Free();
}

BandHeader HeaderOf(const PrnContext& c) {
  return BandHeader{c.paperCode,  c.orientation, c.mediaCode,    c.customWidth,
                    c.customHeight, c.planeCount, BandWidth(c),   BandHeight(c),
                    {c.dataCount[0], c.dataCount[1], c.dataCount[2]}};
}

// A band whose colour planes carry no ink goes out as its black plane.
void WriteBand(OutputStream& o, const BandHeader& band, BlockList* lists) {
  int planeCount = band.planeCount;
  if (planeCount == 4 && band.dataCount[0] == 0 && band.dataCount[1] == 0 && band.dataCount[2] == 0) {
    for (int p = 0; p < 3; ++p) lists[p].Free();
    lists[0].Take(lists[3]);
    planeCount = 1;
  }
  o.Printf("\x1B&l%dA", band.paperCode);
  o.Printf("\x1B&l%dO", band.orientation);
  o.Printf("\x1B&l%dM", band.mediaCode);
  if (band.paperCode == kCustomPaperSize) {
    o.Printf("\x1B&f%uI", band.customWidth);
    o.Printf("\x1B&f%uJ", band.customHeight);
  }
  o.Printf(planeCount == 4 ? "\x1B*r11114U" : "\x1B*r1U");
  o.Printf("\x1B*r%uS", band.width);
  o.Printf("\x1B*r%uT", band.height);
  o.Printf("\x1B*b94M");
  o.Printf("\x1B*r0A");
  for (int plane : kPlaneOrder) {
    if (plane >= planeCount || !lists[plane].head) continue;
    o.Printf("\x1B*i%dP", planeCount == 4 ? kPlaneId[plane] : 0);
    WriteBlocks(o, lists[plane]);
    o.Printf("\x1B*i9P");
  }
  o.Printf("\x1B*rC");
}

int EndEncoder(DWORD encoder) { return TheEngine().EncoderEnd(encoder); }

}  // namespace

void ReleaseEncoders(PrnContext& c) {
  c.pipeline.Discard(FreeEncoder);
  if (c.set) c.set->Release(FreeEncoder);
  c.encoderCount = 0;
  c.encoderWidth = 0;
  c.inBand = false;
}

void FinishBands(PrnContext& c) { c.pipeline.Finish(c.out, WriteBand); }

std::string PjlJobName(const char* name) {
  constexpr size_t kMaxName = 80;
  constexpr size_t kMaxRead = 4096;
  std::string out;
  for (size_t i = 0; name && i < kMaxRead && name[i] != '\0' && out.size() < kMaxName; ++i) {
    const unsigned char ch = static_cast<unsigned char>(name[i]);
    if (ch < 0x20 || ch == 0x7F || ch == '"') continue;  // it never ends the line or the quoted value
    out += static_cast<char>(ch);
  }
  return out.empty() ? "TEST" : out;
}

void WriteJobHeader(PrnContext& c, DWORD copies, const char* name) {
  OutputStream& o = c.out;
  o.Printf("\x1B%%-12345X@PJL JOB NAME=\"%s\"\r\n", PjlJobName(name).c_str());
  o.Printf("\x1B%%-12345X@PJL ENTER LANGUAGE=GDI\r\n");
  o.Printf("\x1B" "E");
  o.Printf("\x1B&l%uX", copies);
}

int PrnSheetBegin(void* context, const POINT* resolution, const POINT* paper, DWORD paperSource,
                  const char* mediaName, DWORD duplex, ULONG_PTR) {
  auto& c = *static_cast<PrnContext*>(context);
  if (!resolution || !paper || resolution->x <= 0 || resolution->y <= 0 || paper->x <= 0 || paper->y <= 0)
    return IMO_ERROR_BAND_FORMAT;
  if (c.inBand) PrnBandEnd(&c);
  c.sheetDpi[0] = resolution->x;
  c.sheetDpi[1] = resolution->y;
  c.sheetBands = 0;
  // Encoders as wide as the sheet's rows (whole 32-bit words); a sheet with
  // more pixels per row than the last one gets new ones.
  const DWORD pixels = RoundUp32(static_cast<DWORD>(static_cast<long long>(paper->x) * resolution->x / 1000));
  TakeSpare(c, c.colour ? 4 : 1, pixels);
  if (pixels > c.encoderWidth || c.encoderCount < (c.colour ? 4 : 1)) CreateEncoders(c, c.colour ? 4 : 1, pixels);

  const bool first = c.sheetCount == 0;
  const DWORD duplexFlag = duplex ? 1 : 0;
  const int sourceCode = PaperSourceCode(paperSource & 0xFFFF);
  if (first) c.out.Printf("\x1B*t%uR", static_cast<unsigned>(resolution->x));
  if (first || duplexFlag != c.lastDuplex) c.out.Printf("\x1B&l%uS", duplexFlag);
  if (first || sourceCode != c.lastSourceCode) c.out.Printf("\x1B&l%dH", sourceCode);
  c.lastDuplex = duplexFlag;
  c.lastSourceCode = sourceCode;
  c.duplex = duplexFlag != 0;

  c.mediaCode = MediaCode(mediaName);
  c.paperWidth = paper->x;
  c.paperHeight = paper->y;
  c.paperCode = PaperSizeCode(paper->x, paper->y);
  c.orientation = paper->x > paper->y ? 1 : 0;
  if (c.paperCode == kCustomPaperSize) {
    c.customWidth = static_cast<DWORD>(static_cast<long long>(paper->x) * 720 / 1000);
    c.customHeight = static_cast<DWORD>(static_cast<long long>(paper->y) * 720 / 1000);
    c.orientation = 0;
  }
  return Status(c);
}

int PrnBandBegin(void* context, DWORD colour, const RECT* band, ULONG_PTR, ULONG_PTR, ULONG_PTR) {
  auto& c = *static_cast<PrnContext*>(context);
  if (!band) return IMO_ERROR_BAND_FORMAT;
  return BeginBand(c, colour != 0, *band, false);
}

int PrnBandData(void* context, const ImoBandRecord* band) {
  auto& c = *static_cast<PrnContext*>(context);
  if (!band || (band->format != IMO_BAND_ONE_PLANE && band->format != IMO_BAND_FOUR_PLANES))
    return IMO_ERROR_BAND_FORMAT;
  if (c.out.failed()) return IMO_ERROR_OUTPUT;
  if (!c.inBand || (band->format == IMO_BAND_FOUR_PLANES) != (c.planeCount == 4)) return IMO_ERROR_BAND_FORMAT;
  if (c.planeCount == 4) {
    for (int p = 0; p < 4; ++p) {
      FeedPlane(c, p, &band->planes[p]);
      if (p < 3) c.dataCount[p] += band->planes[p].dataCount;
    }
  } else {
    FeedPlane(c, 0, c.defaultArea ? nullptr : &band->planes[0]);
  }
  return Status(c);
}

int PrnBandEnd(void* context) {
  auto& c = *static_cast<PrnContext*>(context);
  if (!c.inBand) return Status(c);
  c.inBand = false;
  if (c.pipeline.parallel() && !c.out.failed()) {
    // The planes are coded on the pool; the next band takes another set.
    c.pipeline.Submit(std::move(c.set), HeaderOf(c), c.out, EndEncoder, WriteBand);
    c.encoderCount = 0;
    c.encoderWidth = 0;
  } else {
    for (int p = 0; p < c.planeCount; ++p)
      if (EndEncoder(c.set->encoders[p]) != 0) c.out.Stop();
    if (c.out.failed()) {  // a band cut short is not sent at all
      FreeLists(c);
      return IMO_ERROR_OUTPUT;
    }
    WriteBand(c.out, HeaderOf(c), c.set->lists);
    FreeLists(c);
  }
  c.dataCount[0] = c.dataCount[1] = c.dataCount[2] = 0;
  ++c.sheetBands;
  ++c.docBands;
  return Status(c);
}

int PrnBandBlank(void* context, ULONG_PTR, ULONG_PTR) {
  auto& c = *static_cast<PrnContext*>(context);
  const RECT blank{0, 0, 1, 1};
  if (int r = BeginBand(c, false, blank, true)) return r;
  ImoBandRecord record{};
  record.format = IMO_BAND_ONE_PLANE;
  if (int r = PrnBandData(&c, &record)) return r;
  return PrnBandEnd(&c);
}

int PrnSheetEnd(void* context) {
  auto& c = *static_cast<PrnContext*>(context);
  if (c.inBand) PrnBandEnd(&c);
  if (c.duplex && c.sheetBands < 2) PrnBandBlank(&c, 0, 0);
  ++c.sheetCount;
  return Status(c);
}

int PrnSheetBlank(void* context, const POINT* resolution, const POINT* paper, DWORD paperSource,
                  const char* mediaName, DWORD duplex, ULONG_PTR unused) {
  auto& c = *static_cast<PrnContext*>(context);
  if (!resolution) return IMO_ERROR_BAND_FORMAT;
  const POINT blankResolution{resolution->x, 600};
  if (int r = PrnSheetBegin(&c, &blankResolution, paper, paperSource, mediaName, duplex, unused)) return r;
  PrnBandBlank(&c, 0, 0);
  if (duplex) PrnBandBlank(&c, 0, 0);
  return PrnSheetEnd(&c);
}

}  // namespace ocm
