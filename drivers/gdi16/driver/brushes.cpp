// Brushes: realisation, the pattern records of hatched and pattern
// brushes, the brushes ENUMOBJ lists, and brush rows for colour bitmaps.
#include <cstdint>
#include <cstring>

#include "bitmap_records.h"
#include "device.h"
#include "pens_brushes.h"
#include "record_stream.h"

namespace imgdrv {
namespace {

using namespace metstream;

// Turns a logical brush into a RealizedBrush block, and that block into the colour or pattern
// serial an output record names. RealizeBrush runs once for the size and once to fill the block:
// the driver's part first, with any pattern bytes, then the engine's own brush at engineOffset.
// RecordBrush writes hatches and patterns only when they are used, and again on a new page, taking
// serials from the device's counter and tracking them by job and page serial. ExpandBrushRow
// paints the same brushes straight into pixel rows and writes no records.
constexpr DWORD kMaxPatternBytes = 16u << 20;
constexpr DWORD kColourDeviceSolid = 0x8002, kMonoDeviceSolid = 0x8001;

// A 0 bit takes entries[0], the hatch colour, and a 1 bit entries[1], the background; the top bit
// is the leftmost pixel. So 0x3F (00111111) draws two hatch pixels and six of background.
const BYTE kHatches[6][8] = {
    {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // horizontal
    {0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F},  // vertical
    {0x3F, 0x9F, 0xCF, 0xE7, 0xF3, 0xF9, 0xFC, 0x7E},  // diagonal down
    {0xFC, 0xF9, 0xF3, 0xE7, 0xCF, 0x9F, 0x3F, 0x7E},  // diagonal up
    {0x00, 0x00, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F},  // cross
    {0x27, 0x8F, 0x8F, 0x27, 0x72, 0xF8, 0xF8, 0x72},  // diagonal cross
};

// Stores a colour as blue, green, red, 0. Red, 0x0000FF, becomes {0, 0, 255, 0}.
void Entry(BYTE (&entry)[4], DWORD colour) {
  entry[0] = BYTE(colour >> 16), entry[1] = BYTE(colour >> 8), entry[2] = BYTE(colour), entry[3] = 0;
}

int Depth(const GDIBITMAP& b) { return b.bmPlanes * b.bmBitsPixel; }

// The pattern bytes a brush keeps of GDI's pattern bitmap, 0 when it is
// none a brush can take (1 bit or the device's 24-bit colour, rows that hold
// the width).
DWORD PatternBytes(const GDIBITMAP* p) {
  if (!p || !p->bmBits || p->bmWidth <= 0 || p->bmHeight <= 0 || p->bmWidthBytes <= 0) return 0;
  const int depth = Depth(*p);
  // 64-bit arithmetic keeps the products below from overflowing before the size limit is checked.
  const uint64_t stride = uint64_t(p->bmWidthBytes) * p->bmPlanes;
  if ((depth != 1 && depth != 24) || stride * 8 < uint64_t(p->bmWidth) * uint64_t(depth)) return 0;
  // Only the rows of the first segment count, and RealizeBrush cuts the height in the same way.
  // 100 rows in segments of 64 give 64 rows.
  const int segment = p->bmScanSegment > 0 ? p->bmScanSegment : p->bmHeight;
  const uint64_t bytes = stride * uint64_t(p->bmHeight < segment ? p->bmHeight : segment);
  // A pattern over the limit yields 0, which makes DriverSize 0 and RealizeBrush refuse the brush.
  return bytes <= kMaxPatternBytes ? DWORD(bytes) : 0;
}

// The driver's part of a brush, by style; 0 for none it realises.
DWORD DriverSize(const DDILOGBRUSH* b) {
  switch (b->lbStyle) {
    case BS_HATCHED: return kHatchBrushSize;
    case BS_PATTERN: {
      const DWORD bytes = PatternBytes(b->lbPattern);
      return bytes ? kPatternBrushHead + bytes : 0;
    }
    default: return kSolidBrushSize;
  }
}

// The device's next brush serial; within a job only (a brush realised
// outside one gets its serial at its first use).
void GiveSerial(PDEVICE* dev, RealizedBrush* brush) {
  // Without a job the serial fields stay as the caller cleared them, and RecordBrush assigns them
  // later when it finds that the job serial differs.
  if (!dev || dev->sJobState == JOB_NONE) return;
  brush->serial = dev->ulBrushSerial++;
  brush->jobSerial = WORD(dev->sJobSerial);
}

BYTE* PatternBits(RealizedBrush* brush) { return reinterpret_cast<BYTE*>(brush) + kPatternBrushHead; }
const BYTE* PatternBits(const RealizedBrush* brush) {
  return reinterpret_cast<const BYTE*>(brush) + kPatternBrushHead;
}

bool IsMonoPattern(const RealizedBrush* brush) { return brush->style == BS_PATTERN && Depth(brush->pattern) == 1; }

// The pattern bitmap and the record that binds the serial to it.
BOOL WritePattern(PDEVICE* dev, RealizedBrush* brush) {
  DWORD bitmapId = 0;
  BOOL ok;
  if (brush->style == BS_HATCHED) {
    GDIBITMAP hatch{};
    hatch.bmWidth = hatch.bmHeight = hatch.bmScanSegment = 8;
    hatch.bmWidthBytes = 1;
    hatch.bmPlanes = hatch.bmBitsPixel = 1;
    hatch.bmBits = const_cast<BYTE*>(HatchPattern(brush->hatch));
    ok = RecordSourceBitmap(dev, &hatch, nullptr, brush->entries, nullptr, &bitmapId, kBitmapOptionPattern | kBitmapOptionHatch);
  } else {
    GDIBITMAP pattern = brush->pattern;
    // The address is worked out again from the block, so the bytes are found even if the block has
    // been copied since bmBits was set.
    pattern.bmBits = PatternBits(brush);
    ok = RecordSourceBitmap(dev, &pattern, nullptr, brush->entries, nullptr, &bitmapId, kBitmapOptionPattern);
  }
  // The bitmap has to be written first, because the pattern record carries its id.
  if (!ok) return FALSE;
  MetBrushPattern record{};
  record.hdr = {kMetBrushPattern, 0, kBrushPatternSize};
  record.serial = brush->serial;
  record.bitmap = bitmapId;
  return WriteRecordData(dev, &record, sizeof record);
}

// The inverse of Entry: {0, 0, 255, 0} gives 0x0000FF again.
DWORD Colour(const BYTE (&entry)[4]) { return DWORD(entry[2]) | DWORD(entry[1]) << 8 | DWORD(entry[0]) << 16; }

// The C++ remainder takes the sign of the dividend, so negative results are shifted up into 0 to
// n-1: -3 modulo 8 is 5. This keeps a pattern continuous to the left of and above its origin.
LONG Modulo(int64_t value, LONG n) {
  const int64_t m = value % n;
  return LONG(m < 0 ? m + n : m);
}

}  // namespace

const BYTE* HatchPattern(WORD hatch) { return hatch < 6 ? kHatches[hatch] : nullptr; }

bool IsColourDevice(const PDEVICE* dev) { return dev && dev->lpDevMode && dev->lpDevMode->dmColor == DMCOLOR_COLOR; }

bool BrushFills(const RealizedBrush* brush) { return brush && brush->style != BS_HOLLOW; }

RealizedBrush HollowBrush() {
  RealizedBrush brush;
  std::memset(&brush, 0, sizeof brush);
  brush.style = BS_HOLLOW;
  return brush;
}

// With a null `out` the answer is the number of bytes the caller must provide; otherwise `out` is
// filled and the answer describes the brush. 0 means refusal in both cases.
DWORD RealizeBrush(PDEVICE* dev, const GDIBITMAP* bitmap, const DDILOGBRUSH* logBrush, void* out,
                   const POINTS* origin) {
  if (!logBrush) return 0;
  const WORD style = logBrush->lbStyle;
  const DWORD size = DriverSize(logBrush);
  if (size == 0) return 0;
  DWORD engine = 0;
  if (bitmap && style <= BS_PATTERN) engine = DMREALIZEOBJECT(bitmap, OBJ_BRUSH, logBrush, nullptr, const_cast<POINTS*>(origin));
  if (!out) return size + engine;
  if (style > BS_PATTERN) return 0;

  auto* brush = static_cast<RealizedBrush*>(out);
  std::memset(out, 0, size);
  // Style, colour and hatch are set by this copy alone, so it has to follow the clearing and
  // precede every read of the brush.
  std::memcpy(brush, logBrush, 16);
  if (bitmap && engine &&
      DMREALIZEOBJECT(bitmap, OBJ_BRUSH, logBrush, static_cast<BYTE*>(out) + size, const_cast<POINTS*>(origin)))
    brush->engineOffset = WORD(size);
  // Without a device the target bitmap's depth decides between the colour and the monochrome
  // answer.
  if (style == BS_SOLID) return IsColourDevice(dev) || (!dev && bitmap && Depth(*bitmap) > 1) ? kColourDeviceSolid
                                                                                              : kMonoDeviceSolid;
  if (style == BS_HOLLOW) return kRealized;
  GiveSerial(dev, brush);
  if (origin) brush->originX = origin->x, brush->originY = origin->y;
  if (style == BS_HATCHED) {
    Entry(brush->entries[0], logBrush->lbColor);
    Entry(brush->entries[1], logBrush->lbBkColor);
    return kRealized;
  }
  // A pattern starts as black on white: entries[0] is still zero from the clearing. RecordBrush
  // replaces both entries for a monochrome pattern when it has a draw mode.
  Entry(brush->entries[1], 0xFFFFFF);
  const GDIBITMAP* p = logBrush->lbPattern;
  brush->pattern = *p;
  const int segment = p->bmScanSegment > 0 ? p->bmScanSegment : p->bmHeight;
  // The height must agree with the rows PatternBytes counted, since later reads take the row
  // number modulo this height.
  if (segment < brush->pattern.bmHeight) brush->pattern.bmHeight = segment;
  brush->pattern.bmScanSegment = brush->pattern.bmHeight;
  brush->pattern.bmSegmentIndex = 0;
  brush->pattern.bmlpPDevice = dev;
  brush->pattern.bmColors = nullptr;
  brush->pattern.bmNumColors = 0;
  brush->pattern.bmBits = PatternBits(brush);
  std::memcpy(PatternBits(brush), p->bmBits, size - kPatternBrushHead);
  return kRealized;
}

DWORD DeleteBrush(const GDIBITMAP* bitmap, void* brush) {
  // Only the engine's part has anything to release; the driver's part is plain bytes within the
  // caller's block.
  if (bitmap && brush && static_cast<RealizedBrush*>(brush)->engineOffset)
    return DMREALIZEOBJECT(bitmap, -OBJ_BRUSH, nullptr,
                           static_cast<BYTE*>(brush) + static_cast<RealizedBrush*>(brush)->engineOffset, nullptr);
  return kRealized;
}

const DIBBRUSH* GetEngineBrush(const void* brush) {
  if (!brush) return nullptr;
  const WORD offset = static_cast<const RealizedBrush*>(brush)->engineOffset;
  return offset ? reinterpret_cast<const DIBBRUSH*>(static_cast<const BYTE*>(brush) + offset) : nullptr;
}

// The reference is the colour with kDirectColour set for a solid brush, the serial for a hatch or
// pattern, and 0 for a null or hollow brush. FALSE comes back only when the pattern could not be
// written.
BOOL RecordBrush(PDEVICE* dev, RealizedBrush* brush, const DRAWMODE* drawMode, POINT* origin, DWORD* ref) {
  *origin = POINT{0, 0};
  *ref = 0;
  if (!brush) return TRUE;
  if (brush->style == BS_SOLID) {
    *ref = (brush->colour & 0x00FFFFFF) | kDirectColour;
    return TRUE;
  }
  if (brush->style != BS_HATCHED && brush->style != BS_PATTERN) return TRUE;
  // A serial holds for one job. A brush realised before this job, or outside one, takes a new
  // serial, and recordedPage 0 forces its pattern to be written.
  if (brush->jobSerial != WORD(dev->sJobSerial)) {
    brush->serial = dev->ulBrushSerial++;
    brush->jobSerial = WORD(dev->sJobSerial);
    brush->recordedPage = 0;
  }
  // A monochrome pattern has no colours of its own: 0 bits take the text colour and 1 bits the
  // background of the current draw mode.
  if (IsMonoPattern(brush) && drawMode) {
    BYTE entries[2][4];
    Entry(entries[0], drawMode->TextColor);
    Entry(entries[1], drawMode->bkColor);
    if (std::memcmp(entries, brush->entries, sizeof entries) != 0) {
      std::memcpy(brush->entries, entries, sizeof entries);
      // Records already written name the old serial with the old colours, so a recolouring needs a
      // new one. Red text followed by blue on one page gives two serials; a pattern not yet
      // recorded keeps its serial.
      if (brush->recordedPage != 0) {
        brush->serial = dev->ulBrushSerial++;
        brush->recordedPage = 0;
      }
    }
  }
  *origin = POINT{brush->originX, brush->originY};
  *ref = brush->serial;
  if (brush->recordedPage != dev->ulPageSerial) {
    if (!WritePattern(dev, brush)) return FALSE;
    // Set only after a successful write, so that a failed pattern is tried again at the next use.
    brush->recordedPage = dev->ulPageSerial;
  }
  return TRUE;
}

// A callback that answers 0 ends the listing at once, and 0 is passed on. The structure is rebuilt
// before each call, so nothing a callback changes in it reaches the next one.
int EnumBrushes(PDEVICE* dev, DDIENUMOBJPROC callback, LPARAM data) {
  if (!callback) return 1;
  DDILOGBRUSH brush{};
  for (DWORD colour : kEnumColours) {
    brush = DDILOGBRUSH{};
    brush.lbStyle = BS_SOLID;
    brush.lbColor = colour;
    if (callback(&brush, data) == 0) return 0;
  }
  brush = DDILOGBRUSH{};
  brush.lbStyle = BS_HOLLOW;
  brush.lbColor = 0xFFFFFF;
  if (callback(&brush, data) == 0) return 0;
  // Each of the six hatches is listed in eight colours on a colour device, 48 in all, and in the
  // first colour alone otherwise.
  const size_t colours = IsColourDevice(dev) ? 8 : 1;
  for (WORD hatch = 0; hatch < 6; ++hatch) {
    for (size_t c = 0; c < colours; ++c) {
      brush = DDILOGBRUSH{};
      brush.lbStyle = BS_HATCHED;
      brush.lbColor = kEnumColours[c];
      brush.lbHatch = hatch;
      if (callback(&brush, data) == 0) return 0;
    }
  }
  return 1;
}

// Fills `count` pixels of three bytes, blue first, starting at device position (x, y). The phase
// comes from the brush origin, so rows painted in separate calls line up. A null or hollow brush
// leaves the row as it was.
void ExpandBrushRow(BYTE* row, LONG x, LONG y, LONG count, const RealizedBrush* brush, const DRAWMODE* drawMode) {
  if (!brush || count <= 0) return;
  auto put = [&](LONG i, DWORD colour) {
    row[3 * i] = BYTE(colour >> 16), row[3 * i + 1] = BYTE(colour >> 8), row[3 * i + 2] = BYTE(colour);
  };
  switch (brush->style) {
    case BS_SOLID:
      for (LONG i = 0; i < count; ++i) put(i, brush->colour);
      return;
    case BS_HATCHED: {
      const BYTE* rows = HatchPattern(brush->hatch);
      if (!rows) return;
      // With y = 10 and originY = 3 this picks row 7; one row further down it wraps to row 0.
      const BYTE bits = rows[Modulo(int64_t(y) - brush->originY, 8)];
      LONG col = Modulo(int64_t(x) - brush->originX, 8);
      for (LONG i = 0; i < count; ++i, col = (col + 1) % 8) put(i, Colour(brush->entries[(bits >> (7 - col)) & 1]));
      return;
    }
    case BS_PATTERN: {
      const GDIBITMAP& p = brush->pattern;
      const LONG width = p.bmWidth, height = p.bmHeight;
      // Rows of 1 bit, or of the device's 24-bit colour, that hold the width.
      const size_t rowBytes = size_t(p.bmPlanes) * size_t(p.bmWidthBytes);
      // The bits needed are rounded up to whole bytes: a 1-bit pattern 10 pixels wide needs (10 +
      // 7) / 8 = 2 bytes a row.
      if (width <= 0 || height <= 0 || (Depth(p) != 1 && Depth(p) != 24) ||
          rowBytes < (size_t(width) * size_t(Depth(p)) + 7) / 8)
        return;
      const BYTE* bits =
          PatternBits(brush) + size_t(p.bmPlanes) * size_t(Modulo(int64_t(y) - brush->originY, height)) * size_t(p.bmWidthBytes);
      LONG col = Modulo(int64_t(x) - brush->originX, width);
      // The draw mode is read directly here, not the brush's entries, which change only when
      // RecordBrush runs. Without a draw mode the pattern is black on white.
      const DWORD text = drawMode ? drawMode->TextColor : 0, background = drawMode ? drawMode->bkColor : 0xFFFFFF;
      for (LONG i = 0; i < count; ++i, col = col + 1 == width ? 0 : col + 1) {
        if (Depth(p) == 1) {
          put(i, (bits[col / 8] >> (7 - col % 8)) & 1 ? background : text);
        } else {
          // Colour pattern bytes are already in the row's order and are copied unchanged.
          const BYTE* px = bits + 3 * size_t(col);
          row[3 * i] = px[0], row[3 * i + 1] = px[1], row[3 * i + 2] = px[2];
        }
      }
      return;
    }
    default: return;
  }
}

}  // namespace imgdrv
