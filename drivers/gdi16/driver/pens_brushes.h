// Pens and brushes: what REALIZEOBJECT makes of GDI's logical pens and
// brushes, and how the recorders name them. A thin solid pen and a solid
// brush are a colour carried in each output record; a styled or wide pen
// is a MetPen record, and a hatched or pattern brush a pattern bitmap with
// a MetBrushPattern record, each written once in every page that uses it.
// The realised objects live in memory GDI owns; they keep in which job and
// page their record was written. For a memory bitmap the DIB engine's own
// pen or brush follows the driver's part, so that drawing there goes to the
// DIB engine.
#pragma once

#include "metstream/records.h"
#include "pdevice.h"
#include "win/ddihost.h"

namespace imgdrv {

#pragma pack(push, 1)

struct RealizedPen {
  DWORD penWord;             // 0: no pen; colour | 0x80000000: a thin pen; kPenRecorded: the record below
  DDILOGPEN logPen;          // GDI's logical pen
  WORD engineOffset;         // of the DIB engine's pen (a memory bitmap's), 0 when there is none
  DWORD recordedPage;        // the page the record was last written in
  WORD jobSerial;            // the job under which the pen id was given (0: none)
  metstream::MetPen record;  // complete but for its page
};

// The first 16 bytes of GDI's logical brush, the driver's part and, for a
// pattern, a copy of the pattern's header and bits.
struct RealizedBrush {
  WORD style;                // BS_SOLID, BS_HOLLOW, BS_HATCHED, BS_PATTERN
  DWORD colour;
  WORD hatch;
  DWORD background;
  DWORD reserved;
  WORD engineOffset;         // of the DIB engine's brush, 0 when there is none
  WORD jobSerial;            // (hatched, pattern) the job under which the serial was given
  DWORD recordedPage;        // (hatched, pattern) the page the pattern was last written in, 0: never
  DWORD serial;              // (hatched, pattern) the brush's serial
  SHORT originX, originY;    // the brush origin
  BYTE entries[2][4];        // (hatched, pattern) colour entries 0 and 1: blue, green, red, 0
  GDIBITMAP pattern;         // (pattern) the header; bmBits points at the bytes behind it
  // (pattern) planes x height x bmWidthBytes bytes
};

#pragma pack(pop)

static_assert(sizeof(RealizedPen) == 60 && offsetof(RealizedPen, engineOffset) == 20 &&
              offsetof(RealizedPen, record) == 28);
static_assert(offsetof(RealizedBrush, engineOffset) == 16 && offsetof(RealizedBrush, jobSerial) == 18 &&
              offsetof(RealizedBrush, entries) == 32 && offsetof(RealizedBrush, pattern) == 40);

constexpr DWORD kPenRecorded = 1;
constexpr DWORD kSolidBrushSize = offsetof(RealizedBrush, jobSerial);  // 18: solid and hollow
constexpr DWORD kHatchBrushSize = offsetof(RealizedBrush, pattern);    // 40
constexpr DWORD kPatternBrushHead = sizeof(RealizedBrush);
// Realised objects answer 0x8000 in the low word (solid brushes 0x8001, or
// 0x8002 on a colour device).
constexpr DWORD kRealized = 0x8000;

// The device whose counters and settings a realisation uses (the owner of
// a memory bitmap, which may have none), the memory bitmap or null, the
// logical object, the output (null: answer the size) and the brush origin.
DWORD RealizePen(PDEVICE* dev, const GDIBITMAP* bitmap, const DDILOGPEN* logPen, void* out);
DWORD RealizeBrush(PDEVICE* dev, const GDIBITMAP* bitmap, const DDILOGBRUSH* logBrush, void* out,
                   const POINTS* origin);
// A memory bitmap's object with a DIB engine part: the engine deletes it
// (its answer); otherwise kRealized.
DWORD DeletePen(const GDIBITMAP* bitmap, void* pen);
DWORD DeleteBrush(const GDIBITMAP* bitmap, void* brush);

// The DIB engine's part of an object, null when there is none.
const DIBPEN* GetEnginePen(const void* pen);
const DIBBRUSH* GetEngineBrush(const void* brush);

// A pen draws when its word is not 0; a brush fills unless it is hollow.
bool PenDraws(const RealizedPen* pen);
bool BrushFills(const RealizedBrush* brush);
// The hollow brush output uses where a style must not fill.
RealizedBrush HollowBrush();
bool IsColourDevice(const PDEVICE* dev);

// The reference of a pen (its colour, or the id of its MetPen, written now
// when the page has none of it) and of a brush (its colour, or the serial
// of its pattern, written with its MetBrushPattern when the page has none)
// with the brush origin. 1, or 0 when a write failed (the object is then
// written again at its next use).
BOOL RecordPen(PDEVICE* dev, RealizedPen* pen, DWORD* ref);
BOOL RecordBrush(PDEVICE* dev, RealizedBrush* brush, const DRAWMODE* drawMode, POINT* origin, DWORD* ref);

// ENUMOBJ: the pens (styles 0 to 4 in the eight colours, then the null
// pen) and brushes (solid in the eight colours, the hollow brush, the six
// hatches in each colour, black only on a monochrome device). The
// callback's first 0 ends the list and is answered; else 1.
int EnumPens(PDEVICE* dev, DDIENUMOBJPROC callback, LPARAM data);
inline constexpr DWORD kEnumColours[8] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00,
                                          0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF};
int EnumBrushes(PDEVICE* dev, DDIENUMOBJPROC callback, LPARAM data);

// `count` pixels (blue, green, red) of the brush as it lies on row y from
// column x, for the device's colour memory bitmaps. The brush origin is
// the pixel where the pattern's first row and column lie, as GDI means it:
// column (x - origin x) of the pattern, row (y - origin y).
void ExpandBrushRow(BYTE* row, LONG x, LONG y, LONG count, const RealizedBrush* brush, const DRAWMODE* drawMode);

// The rows of a hatch: 8 bytes, most significant bit leftmost; a 0 bit is
// drawn in entry 0, a 1 bit in entry 1. Null for an unknown hatch.
const BYTE* HatchPattern(WORD hatch);

}  // namespace imgdrv
