// The device-driver side of GDI: the records GDI hands to a printer driver
// (memory bitmap header, draw mode, logical pens and brushes, clip forms,
// physical fonts and text transforms) and the entries the driver calls
// back into: the DIB engine (DM...) for memory bitmaps and the font engine
// (ENGINE...) for realised fonts.
//
// These records live in memory only: pointers are native and the fields
// keep the 16-bit interface's order and meaning. Records whose byte offsets
// a driver reads (FONTINFO, TEXTXFORM, DRAWMODE, the logical pen and the
// clip region head) are packed and their offsets asserted.
#pragma once

#include <cstddef>

#include "win/gdi.h"

#pragma pack(push, 1)

// ------------------------------------------------------ memory bitmaps
// GDI's header of a memory bitmap as a driver sees it. The first word is 0,
// which tells a bitmap from a driver's own device record (non-zero there).
// Rows run top to bottom; a row holds bmWidthBytes * bmPlanes bytes and
// the pixel depth is bmPlanes * bmBitsPixel (1 plane of 1, 4, 8, 24 or 32
// bits, or a device's 3 planes of 8 bits stored as blue, green, red).
// Memory is flat: one segment of bmScanSegment (= bmHeight) rows.
typedef struct tagGDIBITMAP {
  SHORT bmType;        // 0 for a memory bitmap
  WORD bmReserved;
  INT bmWidth;
  INT bmHeight;
  INT bmWidthBytes;    // bytes per row of one plane
  BYTE bmPlanes;
  BYTE bmBitsPixel;
  WORD bmSegmentIndex; // 0: flat memory
  INT bmScanSegment;   // rows per segment: the whole bitmap
  DWORD bmWidthPlanes; // bmWidthBytes * bmPlanes
  BYTE* bmBits;        // row 0
  void* bmlpPDevice;   // the device record the bitmap belongs to, or null
  // Colour table of a 1-, 4- or 8-bit bitmap, or null: a 1-bit bitmap
  // without one is monochrome (0 black, 1 white, with GDI's text and
  // background colour rules in blits); 4 and 8 bits take a default table.
  const RGBQUAD* bmColors;
  WORD bmNumColors;
} GDIBITMAP, *LPGDIBITMAP;

// ------------------------------------------------------------ draw mode
typedef struct tagDRAWMODE {
  SHORT Rop2;            // R2_ code (first byte: the raw operation)
  SHORT bkMode;          // TRANSPARENT or OPAQUE
  DWORD bkColor;         // physical background colour of the device
  DWORD TextColor;       // physical text colour of the device
  SHORT TBreakExtra;     // total extra pixels for the breaks of a line
  SHORT BreakExtra;      // extra pixels per break
  SHORT BreakErr;        // running error of the spread, written back
  SHORT BreakRem;        // remainder of the spread
  SHORT BreakCount;      // breaks in the line
  SHORT CharacterExtra;  // extra pixels per character
  DWORD LbkColor;        // logical (RGB) background colour: the DIB engine draws with
  DWORD LTextColor;      // logical (RGB) text colour    these two, matched to each bitmap
  DWORD ICMCXform;
  SHORT StretchBltMode;  // BLACKONWHITE ... HALFTONE
  DWORD eMiterLimit;
} DRAWMODE, *LPDRAWMODE;

// ------------------------------------------- logical pens and brushes
// The logical pen as GDI hands it to REALIZEOBJECT.
typedef struct tagDDILOGPEN {
  WORD lopnStyle;   // PS_
  SHORT lopnWidthX; // width in device pixels (0: one pixel)
  SHORT lopnWidthY;
  DWORD lopnColor;  // COLORREF
  BYTE lopnFlags;   // end cap and join bits of geometric pens
  BYTE lopnReserved[5];
} DDILOGPEN, *LPDDILOGPEN;

// The logical brush as GDI hands it to REALIZEOBJECT. The 16-bit interface
// kept the pattern's address in lbColor; here it has a slot of its own.
typedef struct tagDDILOGBRUSH {
  WORD lbStyle;      // BS_SOLID, BS_HOLLOW, BS_HATCHED, BS_PATTERN
  DWORD lbColor;     // COLORREF (solid colour, hatch lines)
  WORD lbHatch;      // HS_
  DWORD lbBkColor;   // COLORREF background
  DWORD lbReserved;
  const GDIBITMAP* lbPattern;  // BS_PATTERN: the pattern bitmap
} DDILOGBRUSH, *LPDDILOGBRUSH;

// REALIZEOBJECT styles (negative: delete the realised object).
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_FONT 3

// The DIB engine's physical pen, as DMREALIZEOBJECT fills it. It may lie at
// any byte offset inside the caller's realised object.
#define DIBPEN_SIGNATURE 0x4E455044u  // "DPEN"
typedef struct tagDIBPEN {
  DWORD dpSignature;
  WORD dpStyle;       // PS_
  WORD dpWidth;       // pixels; 0 and 1 draw one pixel wide
  DWORD dpColor;      // logical colour (COLORREF)
  DWORD dpPhysColor;  // physical colour on the bitmap it was realised for
} DIBPEN, *LPDIBPEN;

// The DIB engine's physical brush: this head and dbWidth * dbHeight cells
// of 4 bytes, row after row. Colour patterns keep a COLORREF per cell;
// monochrome ones (DIBBRUSH_MONO: hatches and 1-bit patterns) keep 0 or 1,
// drawn at use time in the text (0) and background (1) colours of the draw
// mode; a hatch draws its 1 cells in dbColor and its 0 cells in the
// background colour (nothing in TRANSPARENT mode).
#define DIBBRUSH_SIGNATURE 0x53524244u  // "DBRS"
#define DIBBRUSH_MONO 0x0001
#define DIBBRUSH_MAXCELLS 65536u  // larger patterns keep their top-left part
typedef struct tagDIBBRUSH {
  DWORD dbSignature;
  WORD dbStyle;       // BS_
  WORD dbHatch;       // HS_
  DWORD dbColor;      // solid colour or hatch colour (COLORREF)
  DWORD dbPhysColor;  // physical solid colour on the bitmap realised for
  SHORT dbOrgX;       // brush origin: the device pixel of pattern cell 0, 0
  SHORT dbOrgY;
  WORD dbFlags;
  WORD dbWidth;
  WORD dbHeight;
  // followed by the cells
} DIBBRUSH, *LPDIBBRUSH;

// ------------------------------------------------------------- clip forms
// A clip argument is either a RECTS (right and bottom exclusive) or, when
// its first word is 0x8000, this region: a bounding box and a run of scans.
// Each scan: WORD c, SHORT top, SHORT bottom, c SHORT walls (pairs left,
// right), WORD c again; the next scan follows 2*c + 8 bytes later.
#define CLIPREGION_FLAG 0x8000
typedef struct tagCLIPREGION {
  WORD wFlag;  // CLIPREGION_FLAG
  WORD wReserved[5];
  RECTS rcBound;
  DWORD nScans;
  const BYTE* lpScans;
} CLIPREGION, *LPCLIPREGION;

// OUTPUT styles.
#define OS_POLYBEZIER 1
#define OS_ARC 3
#define OS_SCANLINES 4      // points[0].y the row; points[1..] x pairs
#define OS_POLYSCANLINE 5   // count scans in the region scan form
#define OS_RECTANGLE 6
#define OS_ELLIPSE 7
#define OS_POLYLINE 18
#define OS_WINDPOLYGON 20
#define OS_ALTPOLYGON 22
#define OS_PIE 23
#define OS_CHORD 39
#define OS_CIRCLE 55
#define OS_ROUNDRECT 72
#define OS_BEGINNSCAN 80
#define OS_ENDNSCAN 81
#define OS_WINDPOLYPOLYGON 0x4014
#define OS_ALTPOLYPOLYGON 0x4016

// The points argument of the poly-polygon styles.
typedef struct tagPOLYPOLYARGS {
  const DWORD* lpCounts;  // points of each polygon; the count argument is the number of polygons
  const POINTS* lpPoints; // all points, polygon after polygon
} POLYPOLYARGS;

// SCANLR styles.
#define SCANLR_NOTCOLOR 0x0001  // stop at the first pixel not of the colour
#define SCANLR_LEFT 0x0002      // scan towards smaller x

// --------------------------------------------------------- physical fonts
// FONTINFO: the font metrics header (the printer font metrics layout
// without its version, size and copyright), followed by what the kind of
// font needs: a raster font's character table at byte 82, a glyph-record
// font's glyph offsets at 82 and widths at 594, or the font engine's part.
#define PF_ENGINE_TYPE 0x0001   // widths and glyphs come from the font engine
#define PF_WIDE_CODES 0x0020    // character codes are 16 bits wide
typedef struct tagFONTINFO {
  WORD dfType;
  WORD dfPoints;
  WORD dfVertRes;
  WORD dfHorizRes;
  WORD dfAscent;
  WORD dfInternalLeading;
  WORD dfExternalLeading;
  BYTE dfItalic;
  BYTE dfUnderline;
  BYTE dfStrikeOut;
  WORD dfWeight;
  BYTE dfCharSet;
  WORD dfPixWidth;        // non-zero: fixed pitch of that width
  WORD dfPixHeight;
  BYTE dfPitchAndFamily;  // bit 0 set: variable pitch; high nibble FF_
  WORD dfAvgWidth;
  WORD dfMaxWidth;
  BYTE dfFirstChar;
  BYTE dfLastChar;
  BYTE dfDefaultChar;     // relative to dfFirstChar
  BYTE dfBreakChar;       // relative to dfFirstChar
  WORD dfWidthBytes;
  DWORD dfDevice;         // offset of the device name, 0 for none
  DWORD dfFace;           // offset of the face name within the structure
  DWORD dfBitsPointer;
  DWORD dfBitsOffset;
  BYTE dfReserved;
} FONTINFO, *LPFONTINFO;

// Layout of a raster font behind the header.
#define FONTINFO_CHARTABLE 82     // 6-byte entries from dfFirstChar on
typedef struct tagRASTERCHARENTRY {
  WORD rcWidth;
  DWORD rcOffset;  // glyph bits, column by column
} RASTERCHARENTRY;

// Layout of a glyph-record font behind the header.
#define FONTINFO_GLYPHOFFSETS 82  // 256 WORD offsets of glyph records
#define FONTINFO_GLYPHWIDTHS 594  // 256 WORD advance widths
typedef struct tagGLYPHRECFONTINFO {
  FONTINFO fi;
  BYTE reserved[FONTINFO_GLYPHOFFSETS - sizeof(FONTINFO)];
  WORD wGlyphOffset[256];
  WORD wAdvance[256];
} GLYPHRECFONTINFO;

// A font realised by the font engine. The engine never reads dfBitsOffset
// (a driver stores its own data there and behind the engine's size).
#define ENGINEFONT_SIGNATURE 0x45464D46u  // "FMFE"
typedef struct tagENGINEFONTINFO {
  FONTINFO fi;
  SHORT efUnderlineOffset;     // byte 52: from the cell top
  SHORT efUnderlineThickness;
  SHORT efStrikeOutOffset;     // byte 56: from the cell top
  SHORT efStrikeOutThickness;
  DWORD efSignature;
  DWORD efFontId;              // the engine's realised font
  CHAR efFace[LF_FACESIZE];    // dfFace names this field
} ENGINEFONTINFO;

// The text transform filled at font realisation (angles in tenths of a
// degree, 0..3599).
typedef struct tagTEXTXFORM {
  SHORT ftHeight;
  SHORT ftWidth;
  SHORT ftEscapement;
  SHORT ftOrientation;
  SHORT ftWeight;
  CHAR ftItalic;
  CHAR ftUnderline;
  CHAR ftStrikeOut;
  CHAR ftOutPrecision;
  CHAR ftClipPrecision;
  WORD ftAccelerator;
  SHORT ftOverhang;
} TEXTXFORM, *LPTEXTXFORM;

// ENGINEGETGLYPHBMP formats and metrics. The origin is where the bitmap's
// top-left pixel lies from the character's reference point on the baseline,
// in device pixels with y growing downwards, 16.16 fixed point; the advance
// is the rotated advance vector, 16.16.
#define GLYPHBMP_MONO 1     // 1 bit per pixel, top row first, rows padded to 4 bytes
#define GLYPHBMP_METRICS 4  // metrics only
#define GLYPHBMP_ERROR 0xFFFFFFFFu
typedef struct tagGLYPHBMPMETRICS {
  LONG gbWidth;
  LONG gbHeight;
  LONG gbOriginX;
  LONG gbOriginY;
  LONG gbAdvanceX;
  LONG gbAdvanceY;
} GLYPHBMPMETRICS, *LPGLYPHBMPMETRICS;

#pragma pack(pop)

static_assert(offsetof(GDIBITMAP, bmType) == 0);
static_assert(sizeof(DRAWMODE) == 42 && offsetof(DRAWMODE, bkColor) == 4 && offsetof(DRAWMODE, TextColor) == 8 &&
              offsetof(DRAWMODE, BreakErr) == 16 && offsetof(DRAWMODE, CharacterExtra) == 22 &&
              offsetof(DRAWMODE, LbkColor) == 24 && offsetof(DRAWMODE, LTextColor) == 28 &&
              offsetof(DRAWMODE, StretchBltMode) == 36);
static_assert(sizeof(DDILOGPEN) == 16 && offsetof(DDILOGPEN, lopnColor) == 6 && offsetof(DDILOGPEN, lopnFlags) == 10);
static_assert(offsetof(DDILOGBRUSH, lbColor) == 2 && offsetof(DDILOGBRUSH, lbHatch) == 6 &&
              offsetof(DDILOGBRUSH, lbBkColor) == 8 && offsetof(DDILOGBRUSH, lbPattern) == 16);
static_assert(sizeof(DIBPEN) == 16 && sizeof(DIBBRUSH) == 26);
static_assert(offsetof(CLIPREGION, rcBound) == 12 && offsetof(CLIPREGION, nScans) == 20 &&
              offsetof(CLIPREGION, lpScans) == 24);
static_assert(sizeof(FONTINFO) == 52 && offsetof(FONTINFO, dfAscent) == 8 && offsetof(FONTINFO, dfItalic) == 14 &&
              offsetof(FONTINFO, dfWeight) == 17 && offsetof(FONTINFO, dfCharSet) == 19 &&
              offsetof(FONTINFO, dfPixWidth) == 20 && offsetof(FONTINFO, dfPixHeight) == 22 &&
              offsetof(FONTINFO, dfPitchAndFamily) == 24 && offsetof(FONTINFO, dfAvgWidth) == 25 &&
              offsetof(FONTINFO, dfMaxWidth) == 27 && offsetof(FONTINFO, dfFirstChar) == 29 &&
              offsetof(FONTINFO, dfDefaultChar) == 31 && offsetof(FONTINFO, dfBreakChar) == 32 &&
              offsetof(FONTINFO, dfFace) == 39 && offsetof(FONTINFO, dfBitsOffset) == 47);
static_assert(sizeof(RASTERCHARENTRY) == 6);
static_assert(offsetof(GLYPHRECFONTINFO, wGlyphOffset) == FONTINFO_GLYPHOFFSETS &&
              offsetof(GLYPHRECFONTINFO, wAdvance) == FONTINFO_GLYPHWIDTHS);
static_assert(offsetof(ENGINEFONTINFO, efUnderlineOffset) == 52 && offsetof(ENGINEFONTINFO, efStrikeOutOffset) == 56 &&
              offsetof(ENGINEFONTINFO, efFace) == 68 && sizeof(ENGINEFONTINFO) == 100);
static_assert(sizeof(TEXTXFORM) == 19 && offsetof(TEXTXFORM, ftOrientation) == 6 &&
              offsetof(TEXTXFORM, ftItalic) == 10 && offsetof(TEXTXFORM, ftOverhang) == 17);
static_assert(sizeof(GLYPHBMPMETRICS) == 24);

extern "C" {
// ---------------------------------------------------------- DIB engine
// Every entry takes a memory bitmap (GDIBITMAP, first word 0) as device;
// anything else fails with the entry's failure answer. Clip arguments take
// the RECTS or the CLIPREGION form, or null for none.

// Bit-block transfer of width x height pixels by a ternary raster
// operation; src null or a bitmap. Answers 1, or 0 on failure.
BOOL DMBITBLT(LPGDIBITMAP dst, INT dstX, INT dstY, const GDIBITMAP* src, INT srcX, INT srcY, INT width, INT height,
              DWORD rop, const DIBBRUSH* brush, const DRAWMODE* drawMode);

// With physColor: the physical colour nearest to `color` is stored there and
// its RGB answered. Without: `color` is a physical colour; its RGB answered.
DWORD DMCOLORINFO(const GDIBITMAP* dev, DWORD color, LPDWORD physColor);

// Lines and areas (OS_ styles). Answers 1, 0 on failure, -1 for a style the
// engine does not draw.
INT DMOUTPUT(LPGDIBITMAP dev, INT style, INT count, const POINTS* points, const DIBPEN* pen, const DIBBRUSH* brush,
             const DRAWMODE* drawMode, const void* clip);

// With a draw mode: sets the pixel through its ROP2 and answers 1. Without:
// answers the pixel's physical colour. 0x80000000 outside the bitmap.
DWORD DMPIXEL(LPGDIBITMAP dev, INT x, INT y, DWORD physColor, const DRAWMODE* drawMode);

// Realises (style > 0) or deletes (style < 0) a pen, brush or font for the
// bitmap. A null output asks for the size. `extra` is the brush origin
// (POINTS) for brushes and the TEXTXFORM for fonts. Answers the size (a
// realisation answers the size it used), 1 for a delete, 0 on failure.
DWORD DMREALIZEOBJECT(const GDIBITMAP* dev, INT style, const void* inObj, void* outObj, void* extra);

// From (x, y) along the row: the x of the first pixel of (or, with
// SCANLR_NOTCOLOR, not of) the physical colour; -1 when there is none.
INT DMSCANLR(const GDIBITMAP* dev, INT x, INT y, DWORD physColor, INT style);

// Stretched transfer; negative extents mirror. Answers 1, or 0.
INT DMSTRETCHBLT(LPGDIBITMAP dst, INT dstX, INT dstY, INT dstW, INT dstH, const GDIBITMAP* src, INT srcX, INT srcY,
                 INT srcW, INT srcH, DWORD rop, const DIBBRUSH* brush, const DRAWMODE* drawMode, const void* clip);

// A DIB stretched onto the bitmap (get 0) or the bitmap read into the DIB
// (get non-zero). DIB source y counts from the DIB's first row as GDI does
// (the bottom row of a bottom-up DIB). Answers |srcH|, or 0 on failure.
INT DMSTRETCHDIBITS(LPGDIBITMAP dst, INT get, INT dstX, INT dstY, INT dstW, INT dstH, INT srcX, INT srcY, INT srcW,
                    INT srcH, LPVOID bits, LPBITMAPINFO info, const void* conversion, DWORD rop,
                    const DIBBRUSH* brush, const DRAWMODE* drawMode, const void* clip);

// Text of an engine font at (x, y), the top left of the first cell. A
// negative count answers the extent (width low, height high) of |count|
// characters; a drawn run answers 1; failure 0x80000000. The angle is the
// transform's orientation (the font's escapement without one); the draw
// mode's break error is written back.
DWORD DMEXTTEXTOUT(LPGDIBITMAP dst, INT x, INT y, const void* clip, const void* string, INT count,
                   const FONTINFO* font, LPDRAWMODE drawMode, const TEXTXFORM* xform, const SHORT* widths,
                   const RECTS* opaque, UINT options);

// --------------------------------------------------------- font engine
// Realises a logical font. A null `font` asks for the size to allocate
// (sizeof(ENGINEFONTINFO)); otherwise the FONTINFO and the TEXTXFORM are
// filled and the size answered. 0 on failure.
DWORD ENGINEREALIZEFONTEXT(HDC hdc, const LOGFONT* logFont, LPTEXTXFORM xform, LPFONTINFO font, DWORD flags);
BOOL ENGINEDELETEFONT(LPFONTINFO font);
// Lists the engine's faces (EnumFontFamilies form); face null: each family.
int ENGINEENUMERATEFONT(LPCSTR face, FONTENUMPROC proc, LPARAM data);
// Advance widths of the codes first..last into widths[0..last-first].
BOOL ENGINEGETCHARWIDTH(const FONTINFO* font, BYTE first, BYTE last, SHORT* widths);
BOOL ENGINEGETCHARWIDTHEX(const FONTINFO* font, WORD first, WORD last, SHORT* widths);
// Sets the angle (tenths of a degree) at which later glyphs are rendered.
BOOL ENGINESETFONTCONTEXT(const FONTINFO* font, INT angle);
// A glyph of an 8-bit code (through the font's code page). With
// GLYPHBMP_MONO the bitmap is written to buffer, at most capacity bytes;
// a null buffer asks for the size. Both formats fill the metrics when
// given. Answers the size of the whole bitmap, GLYPHBMP_ERROR on failure.
DWORD ENGINEGETGLYPHBMP(HDC hdc, const FONTINFO* font, WORD code, WORD format, LPVOID buffer, DWORD capacity,
                        LPGLYPHBMPMETRICS metrics);
// The same for 16-bit codes (GDI's export 317): codes below 256 go through
// the font's code page, higher codes are Unicode.
DWORD ENGINEGETGLYPHBMPW(HDC hdc, const FONTINFO* font, WORD code, WORD format, LPVOID buffer, DWORD capacity,
                         LPGLYPHBMPMETRICS metrics);
}
