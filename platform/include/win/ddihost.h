// The contract between GDI (the DDI host) and a printer driver module: the
// device capability block the driver answers, the entries it exports with
// their ordinals, and how GDI calls each of them. A printer driver includes
// this header and implements the entries as declared below; GDI loads the
// module by name, binds the entries by ordinal (or by name when the
// ordinal table lacks one) and calls nothing else of it.
//
// Records named here (DRAWMODE, DDILOGPEN, DDILOGBRUSH, GDIBITMAP, the clip
// forms, FONTINFO, TEXTXFORM) are declared in win/ddi.h. Everything lives
// in memory only: pointers are native, the fields keep the order and
// meaning of the 16-bit interface.
//
// How GDI drives a printer device context
// ---------------------------------------
// CreateDC / CreateIC:
//   1. ENABLE(gdiInfo, ENABLE_INQUIREINFO, device, port, devMode) fills the
//      GDIINFO below and answers its size (sizeof(GDIINFO)); 0 refuses.
//   2. GDI allocates dpDEVICEsize zero-filled bytes, aligned for any native
//      type, the device record.
//   3. ENABLE(deviceRecord, 0, device, port, devMode) builds the device
//      record (ENABLE_INFOCONTEXT is added for CreateIC) and answers 1; 0
//      refuses. The first 16-bit word of a device record must be non-zero:
//      GDI's memory bitmaps (GDIBITMAP) carry 0 there, which is how every
//      entry tells the two apart.
//   `device` is the device name (the printer's name), `port` the output
//   port or file, `devMode` the application's settings record or null.
// DeleteDC: the realised objects are deleted (REALIZEOBJECT with the
//   negative style), then DISABLE(deviceRecord); the record is freed after.
// Every drawing entry gets the device record as its first argument.
//
// Objects. Before an object is first used on the device GDI asks for its
// size (REALIZEOBJECT with a null output), allocates that many zero-filled
// bytes, and has the driver fill them (REALIZEOBJECT again); an answer of 0
// to either call refuses the object (a refused pen or brush is passed as
// null). When the object is deselected or deleted GDI calls REALIZEOBJECT
// with the negated style, the physical object in both inObj and outObj, and
// frees the bytes. Logical objects:
//   pens: DDILOGPEN, style PS_ (a null pen is never realised: calls get no
//     pen), width in device pixels, logical (RGB) colour;
//   brushes: DDILOGBRUSH with the logical colour, the hatch, lbBkColor = the
//     device context's background colour (a new one realises a hatched
//     brush again) and, for BS_PATTERN, lbPattern: a GDIBITMAP, monochrome
//     or in the device colour format (below); the extra argument points to
//     the brush origin (POINTS, device pixels; a new origin realises the
//     brush again);
//   fonts: the LOGFONT with height and width in device pixels; the fill
//     call's extra argument points to a TEXTXFORM the driver fills (the size
//     query gets null). The FONTINFO comes first in the physical font.
//   A font the driver refuses is realised by GDI through the font engine
//   (ENGINEREALIZEFONTEXT) and handed to EXTTEXTOUT as it is: such a
//   FONTINFO has PF_ENGINE_TYPE set and dfBitsOffset 0, and with it the
//   first 8 bytes of the xform argument hold the run's bounding box (RECTS,
//   device pixels) instead of the transform's first four fields. It is
//   offered only when dpText has TC_RA_ABLE; when EXTTEXTOUT answers
//   0x80000000 for it, or it is not offered, GDI draws the run itself as
//   glyph bitmaps through BITBLT.
//
// OUTPUT points are device pixels as 16-bit values:
//   OS_POLYLINE, OS_POLYBEZIER: the points as drawn;
//   OS_ALTPOLYGON, OS_WINDPOLYGON: the polygon closed (its first point
//     repeated at the end); OS_ALTPOLYPOLYGON, OS_WINDPOLYPOLYGON: count is
//     the number of polygons, points a POLYPOLYARGS, each polygon closed;
//   OS_RECTANGLE, OS_ELLIPSE: the box corners (left, top), (right, bottom)
//     as the application gave them, ordered; OS_ROUNDRECT adds the corner
//     ellipse's width and height as a third point; OS_ARC, OS_CHORD, OS_PIE
//     add the start and end points, always counterclockwise (GDI swaps them
//     for a clockwise arc direction);
//   OS_SCANLINES: points[0] = (number of pairs, row), then the x pairs
//     [left, right) of that row; OS_BEGINNSCAN and OS_ENDNSCAN bracket a
//     run of them (count 0, no points) with the same pen, brush and draw
//     mode; OS_ENDNSCAN answering 0 (what the driver batched could not be
//     written) fails the drawing.
// A device without PC_RECTANGLE gets a rectangle as the closed polygon
// (left, top), (right - 1, top), (right - 1, bottom - 1), (left, bottom - 1).
//
// Draw mode. Each call gets the device context's DRAWMODE: Rop2, bkMode,
// the physical colours (from COLORINFO) and the logical ones, the text
// justification values (BreakErr is written back and carried to the next
// run) and StretchBltMode.
//
// Clip arguments (OUTPUT, STRETCHBLT, STRETCHDIBITS) are either a RECTS or,
// when the clip is not one rectangle, a CLIPREGION (first word 0x8000) whose
// scans cover the visible area; the whole page is passed as its RECTS when
// the application set no clip. Entries with a clip rectangle (EXTTEXTOUT,
// STRBLT, SETDIBITSTODEVICE) are called once per rectangle of the clip;
// entries without a clip (BITBLT, PIXEL) only get what lies inside it, one
// call per rectangle. Coordinates are device pixels of the printable page.
//
// Answers of -1 (and the text failure 0x80000000 for engine fonts) make
// GDI do the work itself:
//   OUTPUT -1 for a polygon, poly-polygon, rectangle, ellipse, arc, chord,
//     pie or rounded rectangle: the area is sent as OS_SCANLINES calls
//     between OS_BEGINNSCAN and OS_ENDNSCAN (the brush's spans with the
//     brush and no pen; the outline's spans with the pen and no brush; the
//     gaps of a styled pen on an opaque background with a solid brush of
//     the background colour). A polygon's outline goes as OS_POLYLINE first.
//   OUTPUT -1 for OS_POLYBEZIER: the curve goes as OS_POLYLINE; -1 for
//     OS_POLYLINE: its pixels go as scanlines with the pen.
//   STRETCHBLT -1: GDI stretches the source itself and sends the result
//     through BITBLT. STRETCHDIBITS -1 (and SETDIBITSTODEVICE 0): GDI turns
//     the DIB into a device bitmap and sends it through BITBLT.
// Sources handed to BITBLT and STRETCHBLT are GDIBITMAPs of GDI's memory
// bitmaps: monochrome (1 plane, 1 bit, no colour table: 0 is drawn in the
// draw mode's text colour, 1 in its background colour) or the device's
// colour format (3 planes of 8 bits: blue, green, red bytes per pixel;
// bmWidthBytes is one plane's row, a row holds bmWidthBytes * 3 bytes).
//
// DIBs. STRETCHDIBITS gets the application's DIB and source rectangle
// (source y counted from the DIB's first row in memory). SETDIBITSTODEVICE
// gets each band as a DIB of its own: firstScan 0, the info's height
// +-scans (sign as the application's), bits the band's rows, and (x, y)
// where the band's top left pixel lands; the clip rectangle holds the
// application's destination rectangle.
//
// Escapes (CONTROL). STARTDOC gets the document name in inData and the
// DOCINFO in outData; NEXTBAND a POINTS in inData (the driver may zero it)
// and a RECTS band in outData; SETABORTPROC a pointer to the application's
// HDC in inData (sent before STARTDOC when the application set no abort
// procedure, so the driver always knows the job's device context, which the
// spooler's OpenJob takes). GDI's EndPage sends NEWFRAME, or, when dpRaster has
// RC_BANDING, runs the banding loop: it keeps the page's drawing, asks
// NEXTBAND for a band, plays the drawing into it clipped to the band, and
// repeats until the driver answers an empty band (or a negative value).
// Other escapes from Escape/ExtEscape reach CONTROL as the application
// gave them (QUERYESCSUPPORT with its escape number as a 16-bit value).
#pragma once

#include "win/ddi.h"
#include "win/gdi.h"
#include "win/module.h"

#pragma pack(push, 1)

// ------------------------------------------------ device capabilities
// GDI's device capability block. GetDeviceCaps(index) answers the 16-bit
// field at byte offset `index`.
typedef struct tagGDIINFO {
  SHORT dpVersion;      // 0x0400
  SHORT dpTechnology;   // DT_ (DT_RASPRINTER for printers)
  SHORT dpHorzSize;     // printable width in millimetres
  SHORT dpVertSize;
  SHORT dpHorzRes;      // printable width in pixels
  SHORT dpVertRes;
  SHORT dpBitsPixel;    // bits per pixel of one plane
  SHORT dpPlanes;
  SHORT dpNumBrushes;   // -1: many
  SHORT dpNumPens;
  SHORT dpNumMarkers;   // the word after dpNumPens
  SHORT dpNumFonts;
  SHORT dpNumColors;
  WORD dpDEVICEsize;    // bytes of the device record GDI allocates
  WORD dpCurves;        // CC_
  WORD dpLines;         // LC_
  WORD dpPolygonals;    // PC_
  WORD dpText;          // TC_
  WORD dpClip;          // CP_
  WORD dpRaster;        // RC_
  SHORT dpAspectX;
  SHORT dpAspectY;
  SHORT dpAspectXY;
  SHORT dpStyleLen;
  POINTS dpMLoWin;      // window and viewport extents of the metric and
  POINTS dpMLoVpt;      // English mapping modes: MM_LOMETRIC, MM_HIMETRIC,
  POINTS dpMHiWin;      // MM_LOENGLISH, MM_HIENGLISH, MM_TWIPS
  POINTS dpMHiVpt;
  POINTS dpELoWin;
  POINTS dpELoVpt;
  POINTS dpEHiWin;
  POINTS dpEHiVpt;
  POINTS dpTwpWin;
  POINTS dpTwpVpt;
  SHORT dpLogPixelsX;
  SHORT dpLogPixelsY;
  SHORT dpDCManage;
  WORD dpCaps1;
  BYTE dpReserved[8];
  SHORT dpNumPalReg;
  SHORT dpPalReserved;
  SHORT dpColorRes;
} GDIINFO, *LPGDIINFO;

#pragma pack(pop)

static_assert(sizeof(GDIINFO) == 110);
static_assert(offsetof(GDIINFO, dpDEVICEsize) == 26 && offsetof(GDIINFO, dpRaster) == 38 &&
              offsetof(GDIINFO, dpMLoWin) == 48 && offsetof(GDIINFO, dpLogPixelsX) == 88 &&
              offsetof(GDIINFO, dpCaps1) == 94 && offsetof(GDIINFO, dpNumPalReg) == 104 &&
              offsetof(GDIINFO, dpColorRes) == 108);

// The metric and English mapping modes' windows and viewports of a device
// of `res` dots per inch, as GDIINFO announces them.
inline void DdiSetMappingExtents(GDIINFO* info, SHORT res) {
  info->dpMLoWin = POINTS{254, 254};
  info->dpMHiWin = POINTS{2540, 2540};
  info->dpELoWin = POINTS{100, 100};
  info->dpEHiWin = POINTS{1000, 1000};
  info->dpTwpWin = POINTS{1440, 1440};
  info->dpMLoVpt = info->dpMHiVpt = info->dpELoVpt = info->dpEHiVpt = info->dpTwpVpt = POINTS{res, SHORT(-res)};
  info->dpLogPixelsX = info->dpLogPixelsY = res;
}

// ENABLE styles.
#define ENABLE_INQUIREINFO 0x0001  // fill the GDIINFO
#define ENABLE_INFOCONTEXT 0x8000  // the device record serves an information context

// Answers of the text entries.
#define DDI_TEXT_FAILED 0x80000000u
// Answer of PIXEL that reads nothing.
#define DDI_PIXEL_FAILED 0x80000000u

// ---------------------------------------------------- export ordinals
#define DDI_ORD_BITBLT 1
#define DDI_ORD_COLORINFO 2
#define DDI_ORD_CONTROL 3
#define DDI_ORD_DISABLE 4
#define DDI_ORD_ENABLE 5
#define DDI_ORD_ENUMDFONTS 6
#define DDI_ORD_ENUMOBJ 7
#define DDI_ORD_OUTPUT 8
#define DDI_ORD_PIXEL 9
#define DDI_ORD_REALIZEOBJECT 10
#define DDI_ORD_STRBLT 11
#define DDI_ORD_SCANLR 12
#define DDI_ORD_DEVICEMODE 13
#define DDI_ORD_EXTTEXTOUT 14
#define DDI_ORD_GETCHARWIDTH 15
#define DDI_ORD_DEVICEBITMAP 16
#define DDI_ORD_FASTBORDER 17
#define DDI_ORD_SETATTRIBUTE 18
#define DDI_ORD_DEVICEBITMAPBITS 19
#define DDI_ORD_CREATEDIBITMAP 20
#define DDI_ORD_SETDIBITSTODEVICE 21
#define DDI_ORD_WEP 22
#define DDI_ORD_DDIEXTTEXTOUT 23
#define DDI_ORD_DDIGETCHARWIDTH 25
#define DDI_ORD_DDISTRBLT 26
#define DDI_ORD_STRETCHBLT 27
#define DDI_ORD_STRETCHDIBITS 28
#define DDI_ORD_EXTDEVICEMODE 90
#define DDI_ORD_DEVICECAPABILITIES 91
#define DDI_ORD_ADVANCEDSETUPDIALOG 93
#define DDI_ORD_DEVINSTALL 94
#define DDI_ORD_EXTDEVICEMODEPROPSHEET 95

// The ordinal table of a printer driver module:
//   MFP_EXPORT_ORDINALS(DDI_EXPORT_ORDINALS);
#define DDI_EXPORT_ORDINALS                                                                                     \
  {1, "BITBLT"}, {2, "COLORINFO"}, {3, "CONTROL"}, {4, "DISABLE"}, {5, "ENABLE"}, {6, "ENUMDFONTS"},            \
      {7, "ENUMOBJ"}, {8, "OUTPUT"}, {9, "PIXEL"}, {10, "REALIZEOBJECT"}, {11, "STRBLT"}, {12, "SCANLR"},       \
      {13, "DEVICEMODE"}, {14, "EXTTEXTOUT"}, {15, "GETCHARWIDTH"}, {16, "DEVICEBITMAP"}, {17, "FASTBORDER"}, \
      {18, "SETATTRIBUTE"}, {19, "DEVICEBITMAPBITS"}, {20, "CREATEDIBITMAP"}, {21, "SETDIBITSTODEVICE"},       \
      {22, "WEP"}, {23, "DDIEXTTEXTOUT"}, {25, "DDIGETCHARWIDTH"}, {26, "DDISTRBLT"}, {27, "STRETCHBLT"},       \
      {28, "STRETCHDIBITS"}, {90, "EXTDEVICEMODE"}, {91, "DEVICECAPABILITIES"}, {93, "ADVANCEDSETUPDIALOG"}, \
      {94, "DEVINSTALL"}, {95, "EXTDEVICEMODEPROPSHEET"}

// ------------------------------------------------------ entry types
// An ENUMOBJ callback: the logical object (DDILOGPEN or DDILOGBRUSH) and
// the client value; 0 stops.
typedef int(CALLBACK* DDIENUMOBJPROC)(LPVOID logObj, LPARAM data);
// The property-sheet page callback handed to EXTDEVICEMODEPROPSHEET.
typedef BOOL(CALLBACK* DDIADDPAGEPROC)(LPVOID page, LPARAM data);

// The answers name the entries' results: BOOL 1/0, INT with -1 to have
// GDI simulate, DWORD values as each Part of the driver fixes them.
typedef BOOL (*DDI_BITBLT)(LPVOID dst, INT dstX, INT dstY, LPVOID src, INT srcX, INT srcY, INT width, INT height,
                           DWORD rop, LPVOID brush, LPDRAWMODE drawMode);
typedef DWORD (*DDI_COLORINFO)(LPVOID dev, DWORD color, LPDWORD physColor);
typedef INT (*DDI_CONTROL)(LPVOID dev, WORD function, LPVOID inData, LPVOID outData);
typedef INT (*DDI_DISABLE)(LPVOID dev);
typedef INT (*DDI_ENABLE)(LPVOID devInfo, WORD style, LPCSTR device, LPCSTR port, const DEVMODE* devMode);
typedef INT (*DDI_ENUMDFONTS)(LPVOID dev, LPCSTR face, FONTENUMPROC callback, LPARAM data);
typedef INT (*DDI_ENUMOBJ)(LPVOID dev, INT style, DDIENUMOBJPROC callback, LPARAM data);
typedef INT (*DDI_OUTPUT)(LPVOID dev, INT style, INT count, const POINTS* points, LPVOID pen, LPVOID brush,
                          LPDRAWMODE drawMode, const void* clip);
typedef DWORD (*DDI_PIXEL)(LPVOID dev, INT x, INT y, DWORD physColor, LPDRAWMODE drawMode);
typedef DWORD (*DDI_REALIZEOBJECT)(LPVOID dev, INT style, LPVOID inObj, LPVOID outObj, LPVOID extra);
typedef DWORD (*DDI_STRBLT)(LPVOID dev, INT x, INT y, const RECTS* clip, LPCSTR string, INT count,
                            const FONTINFO* font, LPDRAWMODE drawMode, const TEXTXFORM* xform);
typedef INT (*DDI_SCANLR)(LPVOID dev, INT x, INT y, DWORD physColor, INT style);
typedef INT (*DDI_DEVICEMODE)(HWND hwnd, HINSTANCE driver, LPCSTR device, LPCSTR port);
typedef DWORD (*DDI_EXTTEXTOUT)(LPVOID dev, INT x, INT y, const RECTS* clip, const void* string, INT count,
                                const FONTINFO* font, LPDRAWMODE drawMode, const TEXTXFORM* xform,
                                const SHORT* widths, const RECTS* opaque, UINT options);
typedef INT (*DDI_GETCHARWIDTH)(LPVOID dev, SHORT* widths, WORD first, WORD last, const FONTINFO* font,
                                LPDRAWMODE drawMode, const TEXTXFORM* xform);
typedef INT (*DDI_DEVICEBITMAPBITS)(LPVOID bitmap, BOOL get, UINT firstScan, UINT scans, LPVOID bits,
                                    LPBITMAPINFO info, LPDRAWMODE drawMode, LPVOID conversion);
typedef INT (*DDI_SETDIBITSTODEVICE)(LPVOID dev, INT x, INT y, UINT firstScan, UINT scans, const RECTS* clip,
                                     LPDRAWMODE drawMode, LPVOID bits, LPBITMAPINFO info, LPVOID conversion);
typedef INT (*DDI_WEP)(INT exitType);
typedef INT (*DDI_STRETCHBLT)(LPVOID dst, INT x, INT y, INT width, INT height, LPVOID src, INT srcX, INT srcY,
                              INT srcW, INT srcH, DWORD rop, LPVOID brush, LPDRAWMODE drawMode, const void* clip);
typedef INT (*DDI_STRETCHDIBITS)(LPVOID dst, INT get, INT x, INT y, INT width, INT height, INT srcX, INT srcY,
                                 INT srcW, INT srcH, LPVOID bits, LPBITMAPINFO info, LPVOID conversion, DWORD rop,
                                 LPVOID brush, LPDRAWMODE drawMode, const void* clip);
typedef INT (*DDI_EXTDEVICEMODE)(HWND hwnd, HINSTANCE driver, DEVMODE* out, LPCSTR device, LPCSTR port,
                                 const DEVMODE* in, LPCSTR profile, WORD mode);
typedef DWORD (*DDI_DEVICECAPABILITIES)(LPCSTR device, LPCSTR port, WORD index, LPSTR output,
                                        const DEVMODE* devMode);
typedef LONG (*DDI_ADVANCEDSETUPDIALOG)(HWND hwnd, HINSTANCE driver, DEVMODE* in, DEVMODE* out);
typedef INT (*DDI_DEVINSTALL)(HWND hwnd, LPCSTR model, LPCSTR oldPort, LPCSTR newPort);
typedef INT (*DDI_EXTDEVICEMODEPROPSHEET)(HWND hwnd, HINSTANCE driver, LPCSTR device, LPCSTR port,
                                          DWORD reserved, DDIADDPAGEPROC addPage, LPARAM data);
// DEVICEBITMAP, FASTBORDER, SETATTRIBUTE and CREATEDIBITMAP answer 0 and
// are never called.
typedef DWORD (*DDI_UNSUPPORTED)(LPVOID dev);

// WEP's argument when GDI unloads the driver after its last device context.
#define WEP_FREE_DLL 0

extern "C" {
// ----------------------------------------- what a printer driver exports
// (Declared here so that a driver's definitions are checked against the
// contract; GDI binds them through the module loader, never by linking.)
BOOL BITBLT(LPVOID dst, INT dstX, INT dstY, LPVOID src, INT srcX, INT srcY, INT width, INT height, DWORD rop,
            LPVOID brush, LPDRAWMODE drawMode);
DWORD COLORINFO(LPVOID dev, DWORD color, LPDWORD physColor);
INT CONTROL(LPVOID dev, WORD function, LPVOID inData, LPVOID outData);
INT DISABLE(LPVOID dev);
INT ENABLE(LPVOID devInfo, WORD style, LPCSTR device, LPCSTR port, const DEVMODE* devMode);
INT ENUMDFONTS(LPVOID dev, LPCSTR face, FONTENUMPROC callback, LPARAM data);
INT ENUMOBJ(LPVOID dev, INT style, DDIENUMOBJPROC callback, LPARAM data);
INT OUTPUT(LPVOID dev, INT style, INT count, const POINTS* points, LPVOID pen, LPVOID brush, LPDRAWMODE drawMode,
           const void* clip);
DWORD PIXEL(LPVOID dev, INT x, INT y, DWORD physColor, LPDRAWMODE drawMode);
DWORD REALIZEOBJECT(LPVOID dev, INT style, LPVOID inObj, LPVOID outObj, LPVOID extra);
DWORD STRBLT(LPVOID dev, INT x, INT y, const RECTS* clip, LPCSTR string, INT count, const FONTINFO* font,
             LPDRAWMODE drawMode, const TEXTXFORM* xform);
INT SCANLR(LPVOID dev, INT x, INT y, DWORD physColor, INT style);
INT DEVICEMODE(HWND hwnd, HINSTANCE driver, LPCSTR device, LPCSTR port);
DWORD EXTTEXTOUT(LPVOID dev, INT x, INT y, const RECTS* clip, const void* string, INT count, const FONTINFO* font,
                 LPDRAWMODE drawMode, const TEXTXFORM* xform, const SHORT* widths, const RECTS* opaque,
                 UINT options);
INT GETCHARWIDTH(LPVOID dev, SHORT* widths, WORD first, WORD last, const FONTINFO* font, LPDRAWMODE drawMode,
                 const TEXTXFORM* xform);
// The same three entries again under their second names (ordinals 23, 25, 26).
DWORD DDIEXTTEXTOUT(LPVOID dev, INT x, INT y, const RECTS* clip, const void* string, INT count, const FONTINFO* font,
                    LPDRAWMODE drawMode, const TEXTXFORM* xform, const SHORT* widths, const RECTS* opaque,
                    UINT options);
INT DDIGETCHARWIDTH(LPVOID dev, SHORT* widths, WORD first, WORD last, const FONTINFO* font, LPDRAWMODE drawMode,
                    const TEXTXFORM* xform);
DWORD DDISTRBLT(LPVOID dev, INT x, INT y, const RECTS* clip, LPCSTR string, INT count, const FONTINFO* font,
                LPDRAWMODE drawMode, const TEXTXFORM* xform);
INT DEVICEBITMAPBITS(LPVOID bitmap, BOOL get, UINT firstScan, UINT scans, LPVOID bits, LPBITMAPINFO info,
                     LPDRAWMODE drawMode, LPVOID conversion);
INT SETDIBITSTODEVICE(LPVOID dev, INT x, INT y, UINT firstScan, UINT scans, const RECTS* clip, LPDRAWMODE drawMode,
                      LPVOID bits, LPBITMAPINFO info, LPVOID conversion);
INT WEP(INT exitType);
INT STRETCHBLT(LPVOID dst, INT x, INT y, INT width, INT height, LPVOID src, INT srcX, INT srcY, INT srcW, INT srcH,
               DWORD rop, LPVOID brush, LPDRAWMODE drawMode, const void* clip);
INT STRETCHDIBITS(LPVOID dst, INT get, INT x, INT y, INT width, INT height, INT srcX, INT srcY, INT srcW, INT srcH,
                  LPVOID bits, LPBITMAPINFO info, LPVOID conversion, DWORD rop, LPVOID brush, LPDRAWMODE drawMode,
                  const void* clip);
INT EXTDEVICEMODE(HWND hwnd, HINSTANCE driver, DEVMODE* out, LPCSTR device, LPCSTR port, const DEVMODE* in,
                  LPCSTR profile, WORD mode);
DWORD DEVICECAPABILITIES(LPCSTR device, LPCSTR port, WORD index, LPSTR output, const DEVMODE* devMode);
LONG ADVANCEDSETUPDIALOG(HWND hwnd, HINSTANCE driver, DEVMODE* in, DEVMODE* out);
INT DEVINSTALL(HWND hwnd, LPCSTR model, LPCSTR oldPort, LPCSTR newPort);
INT EXTDEVICEMODEPROPSHEET(HWND hwnd, HINSTANCE driver, LPCSTR device, LPCSTR port, DWORD reserved,
                           DDIADDPAGEPROC addPage, LPARAM data);
}
