// The record stream of the printer driver: what a job's pages are made of.
//
// A stream is a sequence of records, each beginning with the 8-byte
// MetRecordHeader (16-bit type, 16-bit subtype, 32-bit length of the whole
// record, header included), followed directly by its payload; records
// follow each other without padding. Everything is little-endian.
//
// A job's stream begins with the magic record ("QuMf", length 8) and the
// job header, holds raw data, embedded recordings (overlays, cover pages)
// and pages (page header ... page end), and ends with the job end record.
// A recording (a cover-page or redirected job written to a file) has no
// magic record: an optional label, the page size record, the drawing, and
// the end record.
//
// The records are stored and exchanged as bytes, so every layout is packed
// with its size and offsets asserted. Records whose payload the driver
// writes in later pieces of work (text, bitmaps, paths ...) are declared
// here too, so that the driver, the dump tool and the renderer share one
// description.
#pragma once

#include <cstddef>
#include <cstdint>

namespace metstream {

// Record types (the master table). The bit kContinued marks a bitmap piece
// that continues in the next record.
enum RecordType : uint16_t {
  kMetJobHeader = 1,
  kMetJobEnd = 2,
  kMetPageHeader = 3,
  kMetPageEnd = 4,
  kMetPageSize = 5,
  kMetEnd = 6,
  kMetOverlayRef = 8,
  kMetText = 16,
  kMetLine = 17,
  kMetPolyOutput = 18,
  kMetBitBlt = 19,
  kMetStretchBlt = 21,
  kMetFillRect = 22,
  kMetSolidRect = 24,
  kMetBrushPattern = 32,
  kMetPen = 33,
  kMetClipRects = 34,
  kMetBitmap = 35,
  kMetPointList = 36,
  kMetGlyphSet = 37,
  kMetFont = 38,
  kMetGlyph = 39,
  kMetClipPath = 41,
  kMetLabel = 65,
  kMetRawData = 66,
  kMetBitmapMore = 67,
};

constexpr uint16_t kContinued = 0x4000;

// Fixed subtypes of the job and page records.
constexpr uint16_t kJobHeaderSubtype = 2;
constexpr uint16_t kJobEndSubtype = 1;
constexpr uint16_t kPageHeaderSubtype = 3;
constexpr uint16_t kPageEndSubtype = 2;

// The magic record: the characters "QuMf" over type and subtype, length 8.
constexpr char kMagic[4] = {'Q', 'u', 'M', 'f'};
constexpr uint16_t kMagicType = 'Q' | ('u' << 8);
constexpr uint16_t kMagicSubtype = 'M' | ('f' << 8);

// Fixed record sizes and the fixed parts of the variable ones.
constexpr uint32_t kHeaderSize = 8;
constexpr uint32_t kJobHeaderFixed = 188;   // + job data
constexpr uint32_t kJobEndFixed = 12;       // + end data
constexpr uint32_t kPageHeaderFixed = 108;  // + page data
constexpr uint32_t kPageEndSize = 68;
constexpr uint32_t kPageSizeSize = 28;
constexpr uint32_t kEndSize = 8;
constexpr uint32_t kOverlayRefSize = 28;
constexpr uint32_t kTextFixed = 52;         // + 9 n (8-bit codes) or 10 n (16-bit codes)
constexpr uint32_t kLineSize = 36;
constexpr uint32_t kPolyOutputSize = 36;
constexpr uint32_t kBitBltSize = 68;
constexpr uint32_t kStretchBltSize = 92;
constexpr uint32_t kFillRectSize = 48;
constexpr uint32_t kSolidRectSize = 28;
constexpr uint32_t kBrushPatternSize = 16;
constexpr uint32_t kPenSize = 32;
constexpr uint32_t kClipRectsFixed = 32;    // + 16 n
constexpr uint32_t kBitmapFixed = 24;       // + 4 n palette + data
constexpr uint32_t kPointListFixed = 32;    // + 8 per piece + 8 per point
constexpr uint32_t kGlyphSetSize = 16;
constexpr uint32_t kFontSize = 72;
constexpr uint32_t kGlyphFixed = 32;        // + bitmap rows
constexpr uint32_t kClipPathFixed = 20;     // + 8 per level
constexpr uint32_t kLabelFixed = 9;         // + name length (the name's zero is the 9th byte)
constexpr uint32_t kRawDataFixed = 8;       // + n

// Page flags of the page header.
constexpr uint32_t kPagePortrait = 0x1;
constexpr uint32_t kPageLandscape = 0x2;
constexpr uint32_t kPageDuplexLong = 0x4;
constexpr uint32_t kPageDuplexShort = 0x8;
constexpr uint32_t kPageRotate180 = 0x10;
constexpr uint32_t kPageBox = 0x20;
constexpr uint32_t kPageSheetClosed = 0x100;
constexpr uint32_t kPageEmptyOverlay = 0x800;
constexpr uint32_t kPageEmptyOverlay2 = 0x1000;

// Job flags of the job header.
constexpr uint32_t kJobCollate = 0x1;
constexpr uint32_t kJobBooklet = 0x2;
constexpr uint32_t kJobReverse = 0x4;
constexpr uint32_t kJobBackCover = 0x8;
constexpr uint32_t kJobBackCoverSimplex = 0x10;
constexpr uint32_t kJobLanguage8 = 0x20;

// Ids of the overlay references: the job overlays, then the watermarks.
constexpr uint32_t kOverlayIdFirst = 4;
constexpr uint32_t kOverlayIdSecond = 5;
constexpr uint32_t kOverlayIdWatermark0 = 6;
// Placement flags of an overlay reference: the recording goes under the
// page's own drawing, or over it.
constexpr uint32_t kPlacedUnderPage = 0x1;
constexpr uint32_t kPlacedOverPage = 0x2;

// Object references of the drawing records: 0 none, the top bit a colour
// (a GDI colour value, 0x00BBGGRR, in the low 24 bits). Any other value
// names a record written earlier in the same page (or embedded recording):
// a pen (MetPen id), a brush (MetBrushPattern serial), a clip (MetClipRects
// or MetClipPath id, which share one counter) or a point list (MetPointList
// id). Bitmaps (MetBitmap id) are named anywhere later in the job.
constexpr uint32_t kDirectColour = 0x80000000u;

// Flags of a point-list piece. A figure is a run of pieces: it begins at a
// piece with kPieceNewFigure (or at the list's first piece) and ends with
// the piece that has kPieceEndFigure, or before the next figure begins, or
// at the list's end. kPieceEndFigure only ends the figure: it does not
// close it. A figure is closed when its last point equals its first (the
// driver repeats the first point for polygons, rectangles, ellipses, chords,
// pies and rounded rectangles); open lines and curves are left open. A
// filled output closes every figure for the fill, as any fill does.
// Points: a piece's first point is where it starts (a move when it begins a
// figure, else a line from the figure's current point); a plain piece draws
// lines through its further points; a piece with kPieceBezier holds 1 + 3k
// points, its further points taken three at a time as cubic Bezier segments
// (two control points and the end point) from the current point.
constexpr uint16_t kPieceNewFigure = 0x1;
constexpr uint16_t kPieceEndFigure = 0x2;
constexpr uint16_t kPieceBezier = 0x4;

// Fill modes of MetPolyOutput. The brush reference decides whether the
// figures are filled; mode 0 comes with open output (lines, arcs) and with
// the simple closed shapes (ellipses, pies, chords), for which both rules
// fill alike: it fills as kFillAlternate.
constexpr uint8_t kFillNone = 0;
constexpr uint8_t kFillAlternate = 1;
constexpr uint8_t kFillWinding = 2;

// Pen style codes of MetPen: the styled pens (any width), the wide
// inside-frame pen, and the wide geometric pen, whose end cap and line join
// are added (at most one of each; none means the device's default).
constexpr uint32_t kPenDash = 0x0A;
constexpr uint32_t kPenDot = 0x12;
constexpr uint32_t kPenDashDot = 0x22;
constexpr uint32_t kPenDashDotDot = 0x42;
constexpr uint32_t kPenInsideFrame = 0x182;
constexpr uint32_t kPenGeometric = 0x81;
constexpr uint32_t kPenCapRound = 0x10000;
constexpr uint32_t kPenCapSquare = 0x20000;
constexpr uint32_t kPenCapFlat = 0x40000;
constexpr uint32_t kPenJoinBevel = 0x1000000;
constexpr uint32_t kPenJoinMiter = 0x2000000;
constexpr uint32_t kPenJoinRound = 0x4000000;

// Clip-path actions of a MetClipPath level: inside or outside the path.
constexpr uint8_t kClipPathInclusive = 2;
constexpr uint8_t kClipPathExclusive = 3;

// Bits of a bitmap id: a brush pattern's bitmap, and of those a hatch's.
constexpr uint32_t kBitmapIdPattern = 0x80000000u;
constexpr uint32_t kBitmapIdHatch = 0x40000000u;

#pragma pack(push, 1)

struct MetRecordHeader {
  uint16_t type;
  uint16_t subtype;
  uint32_t length;  // of the whole record, header included
};

struct MetJobHeader {
  MetRecordHeader hdr;  // 1, 2, 188 + n
  uint32_t flags;       // 8
  int32_t copies;       // 12
  int32_t resolutionX;  // 16
  int32_t resolutionY;  // 20
  int32_t bind[4];      // 24: without booklet: bind x, y, second x, second y
  int32_t booklet[3];   // 40: with booklet: centre margin, outer margin twice
  uint16_t pageBorderWidth;  // 52
  uint16_t colourMode;       // 54
  char documentName[80];     // 56: the application's name of the document, zero-terminated within the field
  uint8_t reserved[52];      // 136
  // 188: the job data of the user-interface module
};

struct MetJobEnd {
  MetRecordHeader hdr;  // 2, 1, 12 + n
  uint32_t dataSize;    // 8: n
  // 12: the end data
};

struct MetPageHeader {
  MetRecordHeader hdr;   // 3, 3, 108 + n
  uint32_t flags;        // 8
  int32_t physWidth;     // 12
  int32_t physHeight;    // 16
  int32_t offsets[4];    // 20: left, top, right, bottom
  int32_t contentWidth;  // 36
  int32_t contentHeight; // 40
  uint32_t emptyOverlayId;  // 44
  uint8_t reserved1[12];    // 48
  uint16_t bin;             // 60
  uint8_t reserved2;        // 62
  uint8_t pagesPerSheet;    // 63
  uint8_t pageOrder;        // 64
  uint8_t posterGrowth;     // 65
  char mediaType[32];       // 66
  uint8_t reserved3;        // 98
  uint8_t pageBox;          // 99
  uint16_t pageBoxValue;    // 100
  uint8_t reserved4[6];     // 102
  // 108: the page data of the user-interface module
};

struct MetPageEnd {
  MetRecordHeader hdr;  // 4, 2, 68
  int32_t physWidth;    // 8: the trailing page's paper (repeated pages only)
  int32_t physHeight;   // 12
  int32_t offsets[4];   // 16
  uint16_t bin;         // 32
  uint8_t trailing;     // 34: 2 when a trailing page is described
  char mediaType[33];   // 35
};

struct MetPageSize {
  MetRecordHeader hdr;  // 5, 0, 28
  uint32_t id;          // 8: 0, or the overlay id of an embedded recording
  int32_t resolutionX;  // 12
  int32_t resolutionY;  // 16
  int32_t width;        // 20
  int32_t height;       // 24
};

struct MetOverlayRef {
  MetRecordHeader hdr;  // 8, 0, 28
  uint32_t id;          // 8
  uint32_t placement;   // 12
  int32_t x;            // 16
  int32_t y;            // 20
  uint8_t position;     // 24
  uint8_t position2;    // 25
  uint8_t reserved[2];  // 26
};

struct MetText {
  MetRecordHeader hdr;  // 16, 0, 52 + 9n or 52 + 10n
  int32_t bounds[4];    // 8
  int32_t brushOrgX;    // 24
  int32_t brushOrgY;    // 28
  uint32_t font;        // 32
  uint32_t clip;        // 36
  uint32_t brush;       // 40
  uint32_t count;       // 44
  uint16_t flags;       // 48: 1 16-bit codes, 4 8-bit codes by face name
  uint8_t rop;          // 50
  uint8_t rop2;         // 51
  // 52: count x (x, y), then the codes
};
constexpr uint16_t kTextWideCodes = 0x1;
constexpr uint16_t kTextFaceName = 0x4;

struct MetLine {
  MetRecordHeader hdr;  // 17, 0, 36
  int32_t x1, y1, x2, y2;
  uint32_t pen;         // 24
  uint32_t clip;        // 28
  uint8_t rop;          // 32
  uint8_t reserved[3];
};

struct MetPolyOutput {
  MetRecordHeader hdr;  // 18, 0, 36
  int32_t brushOrgX, brushOrgY;
  uint32_t pen;         // 16
  uint32_t brush;       // 20
  uint32_t clip;        // 24
  uint32_t pointList;   // 28
  uint8_t rop, rop2;    // 32
  uint8_t fillMode;     // 34: 0 none, 1 alternate, 2 winding
  uint8_t reserved;
};

struct MetBitBlt {
  MetRecordHeader hdr;  // 19, 0, 68
  int32_t dest[4];      // 8
  int32_t srcLeft;      // 24
  int32_t srcTop;       // 28
  uint8_t reserved1[8]; // 32
  int32_t brushOrgX;    // 40
  int32_t brushOrgY;    // 44
  uint32_t brush;       // 48
  uint32_t clip;        // 52
  uint32_t bitmap;      // 56
  uint32_t reserved2;   // 60
  uint16_t rop;         // 64
  uint16_t reserved3;   // 66
};

struct MetStretchBlt {
  MetRecordHeader hdr;  // 21, 0, 92
  int32_t src[4];       // 8: left, top, width, height
  int32_t dest[4];      // 24
  uint8_t reserved1[32];  // 40
  uint32_t clip;        // 72
  uint32_t bitmap;      // 76
  uint32_t reserved2;   // 80
  uint32_t brush;       // 84
  uint16_t rop;         // 88
  uint8_t mode;         // 90: 3
  uint8_t reserved3;
};

struct MetFillRect {
  MetRecordHeader hdr;  // 22, 0, 48
  int32_t rect[4];
  int32_t brushOrgX, brushOrgY;  // 24
  uint32_t brush;       // 32
  uint32_t pen;         // 36
  uint32_t clip;        // 40
  uint8_t rop, rop2;    // 44
  uint8_t reserved[2];
};

struct MetSolidRect {
  MetRecordHeader hdr;  // 24, 0, 28
  int32_t rect[4];
  uint32_t brush;       // 24
};

struct MetBrushPattern {
  MetRecordHeader hdr;  // 32, 0, 16
  uint32_t serial;
  uint32_t bitmap;
};

struct MetPen {
  MetRecordHeader hdr;  // 33, 0, 32
  uint32_t id;
  uint32_t style;       // 12
  int32_t width;        // 16
  int32_t miterLimit;   // 20
  uint32_t colour;      // 24: colour OR 0x80000000
  uint32_t reserved;
};

struct MetClipRects {
  MetRecordHeader hdr;  // 34, 0, 32 + 16n
  uint32_t id;
  int32_t bounds[4];    // 12
  uint32_t count;       // 28
  // 32: count x 4 x i32
};

struct MetBitmap {
  MetRecordHeader hdr;  // 35 (0x4023 when continued), 0
  uint32_t id;
  int32_t width;        // 12
  int32_t height;       // 16: negative for rows top first
  uint16_t paletteCount;  // 20
  uint8_t bitsPerPixel;   // 22
  uint8_t kind;           // 23: 0, 1, 2, 3, 4, 7
  // 24: palette, then data
};

struct MetPointList {
  MetRecordHeader hdr;  // 36, 0, 8 x (4 + pieces + points)
  uint32_t id;
  int32_t bounds[4];    // 12: min x, min y, max x + 1, max y + 1
  uint32_t pieces;      // 28
  // 32: pieces: u16 flags, u16 extra, u32 count, count x (i32, i32)
};

struct MetGlyphSet {
  MetRecordHeader hdr;  // 37, 0, 16
  uint32_t id;
  uint32_t kind;        // 0 driver font, 4 raster, 16 glyph record, 8 glyph table
};

struct MetFont {
  MetRecordHeader hdr;  // 38, 0, 72
  uint32_t id;
  int32_t height;       // 12
  int32_t width;        // 16
  int32_t escapement;   // 20
  int32_t orientation;  // 24
  int32_t weight;       // 28
  uint8_t italic, underline, strikeOut, charSet;   // 32
  uint8_t outPrecision, clipPrecision, quality, pitchAndFamily;  // 36
  char face[32];        // 40
};

struct MetGlyph {
  MetRecordHeader hdr;  // 39, 0, 32 + rows
  uint32_t code;
  uint32_t glyphSet;    // 12
  int32_t width;        // 16
  int32_t height;       // 20
  int32_t originX;      // 24
  int32_t originY;      // 28
  // 32: 1-bit rows, top first, each padded to 4 bytes
};

struct MetClipPath {
  MetRecordHeader hdr;  // 41, 0, 20 + 8L
  uint32_t id;
  uint32_t clip;        // 12: the clip record it applies to, 0 for none
  uint32_t levels;      // 16
  // 20: levels x MetClipPathLevel
};

struct MetClipPathLevel {
  uint32_t pointList;   // the path (0: none set yet)
  uint8_t fillMode;     // 1 alternate, 2 winding
  uint8_t action;       // kClipPathInclusive or kClipPathExclusive
  uint16_t zero;
};

// A piece of MetPointList, followed by `count` points of two int32_t.
struct MetPieceHeader {
  uint16_t flags;       // kPiece...
  uint16_t extra;       // 0
  uint32_t count;
};

#pragma pack(pop)

static_assert(sizeof(MetRecordHeader) == kHeaderSize);
static_assert(sizeof(MetJobHeader) == kJobHeaderFixed && offsetof(MetJobHeader, bind) == 24 &&
              offsetof(MetJobHeader, booklet) == 40 && offsetof(MetJobHeader, pageBorderWidth) == 52 &&
              offsetof(MetJobHeader, colourMode) == 54);
static_assert(sizeof(MetJobEnd) == kJobEndFixed);
static_assert(sizeof(MetPageHeader) == kPageHeaderFixed && offsetof(MetPageHeader, offsets) == 20 &&
              offsetof(MetPageHeader, contentWidth) == 36 && offsetof(MetPageHeader, emptyOverlayId) == 44 &&
              offsetof(MetPageHeader, bin) == 60 && offsetof(MetPageHeader, pagesPerSheet) == 63 &&
              offsetof(MetPageHeader, pageOrder) == 64 && offsetof(MetPageHeader, posterGrowth) == 65 &&
              offsetof(MetPageHeader, mediaType) == 66 && offsetof(MetPageHeader, pageBox) == 99 &&
              offsetof(MetPageHeader, pageBoxValue) == 100);
static_assert(sizeof(MetPageEnd) == kPageEndSize && offsetof(MetPageEnd, offsets) == 16 &&
              offsetof(MetPageEnd, bin) == 32 && offsetof(MetPageEnd, trailing) == 34 &&
              offsetof(MetPageEnd, mediaType) == 35);
static_assert(sizeof(MetPageSize) == kPageSizeSize && offsetof(MetPageSize, width) == 20);
static_assert(sizeof(MetOverlayRef) == kOverlayRefSize && offsetof(MetOverlayRef, x) == 16 &&
              offsetof(MetOverlayRef, position) == 24);
static_assert(sizeof(MetText) == kTextFixed && offsetof(MetText, font) == 32 && offsetof(MetText, count) == 44 &&
              offsetof(MetText, flags) == 48 && offsetof(MetText, rop) == 50);
static_assert(sizeof(MetLine) == kLineSize && offsetof(MetLine, pen) == 24 && offsetof(MetLine, rop) == 32);
static_assert(sizeof(MetPolyOutput) == kPolyOutputSize && offsetof(MetPolyOutput, pointList) == 28 &&
              offsetof(MetPolyOutput, fillMode) == 34);
static_assert(sizeof(MetBitBlt) == kBitBltSize && offsetof(MetBitBlt, brushOrgX) == 40 &&
              offsetof(MetBitBlt, bitmap) == 56 && offsetof(MetBitBlt, rop) == 64);
static_assert(sizeof(MetStretchBlt) == kStretchBltSize && offsetof(MetStretchBlt, dest) == 24 &&
              offsetof(MetStretchBlt, clip) == 72 && offsetof(MetStretchBlt, brush) == 84 &&
              offsetof(MetStretchBlt, mode) == 90);
static_assert(sizeof(MetFillRect) == kFillRectSize && offsetof(MetFillRect, brush) == 32 &&
              offsetof(MetFillRect, rop) == 44);
static_assert(sizeof(MetSolidRect) == kSolidRectSize && offsetof(MetSolidRect, brush) == 24);
static_assert(sizeof(MetBrushPattern) == kBrushPatternSize);
static_assert(sizeof(MetPen) == kPenSize && offsetof(MetPen, colour) == 24);
static_assert(sizeof(MetClipRects) == kClipRectsFixed && offsetof(MetClipRects, count) == 28);
static_assert(sizeof(MetBitmap) == kBitmapFixed && offsetof(MetBitmap, paletteCount) == 20 &&
              offsetof(MetBitmap, kind) == 23);
static_assert(sizeof(MetPointList) == kPointListFixed && offsetof(MetPointList, pieces) == 28);
static_assert(sizeof(MetGlyphSet) == kGlyphSetSize);
static_assert(sizeof(MetFont) == kFontSize && offsetof(MetFont, italic) == 32 && offsetof(MetFont, face) == 40);
static_assert(sizeof(MetGlyph) == kGlyphFixed && offsetof(MetGlyph, originY) == 28);
static_assert(sizeof(MetClipPath) == kClipPathFixed && offsetof(MetClipPath, levels) == 16);
static_assert(sizeof(MetClipPathLevel) == 8 && offsetof(MetClipPathLevel, action) == 5);
static_assert(sizeof(MetPieceHeader) == 8);

// The name of a record type ("MetPageHeader"), the continuation bit ignored;
// null for a type not in the table.
const char* RecordTypeName(uint16_t type);

// True for the 8 bytes of the magic record.
bool IsMagicRecord(const uint8_t* bytes, size_t size);

}  // namespace metstream
