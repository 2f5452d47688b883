// Device contexts: the drawing state an application sets, the mapping from
// its logical coordinates to device pixels, the path being built and the
// device that draws (the DIB engine or a printer driver).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gdi_objects.h"
#include "win/errors.h"
#include "win/ddihost.h"
#include "win/fontengine.h"

namespace mfp::gdi::host {

// The state SaveDC keeps and RestoreDC brings back.
struct DcState {
  int mapMode = MM_TEXT;
  POINT windowOrg{0, 0}, viewportOrg{0, 0};
  SIZE windowExt{1, 1}, viewportExt{1, 1};
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int polyFillMode = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  int arcDirection = AD_COUNTERCLOCKWISE;
  UINT textAlign = TA_LEFT | TA_TOP;
  POINT brushOrg{0, 0};    // device pixels
  POINT position{0, 0};    // logical
  int charExtra = 0;       // logical
  int breakExtra = 0;      // device pixels to spread over the breaks of a line
  int breakCount = 0;
  int breakErr = 0;        // carried from run to run of a justified line
  std::shared_ptr<PenObj> pen;
  std::shared_ptr<BrushObj> brush;
  std::shared_ptr<FontObj> font;
  std::shared_ptr<BitmapObj> bitmap;  // memory device contexts; the screen's pixels for screen ones
  std::shared_ptr<const Region> clip;  // device pixels; null: the whole device
};

enum class DcKind { kPrinter, kInfo, kMemory, kDisplay };

struct PathFigure {
  std::vector<POINT> points;  // device pixels
  bool closed = false;
};

struct PathState {
  enum Mode { kNone, kOpen, kClosed } mode = kNone;
  std::vector<PathFigure> figures;
};

class DcObj;

// The arguments of the shape calls, in device pixels.
enum class ShapeKind { kRectangle, kEllipse, kRoundRect, kArc, kChord, kPie };
struct ShapeArgs {
  ShapeKind kind;
  RECT box;       // as the application gave it, mapped (not ordered)
  POINT a{}, b{};  // round rectangle: corner size in a; arcs: start and end, counterclockwise
};

// A transfer of a source bitmap (or none) onto the device.
struct BltArgs {
  int x, y, width, height;        // destination, device pixels; negative extents mirror
  std::shared_ptr<BitmapObj> src;  // null: no source
  int srcX, srcY, srcW, srcH;
  DWORD rop;
  bool stretch;                   // StretchBlt (extents may differ)
};

// A DIB drawn onto the device: StretchDIBits, or SetDIBitsToDevice's band.
struct DibArgs {
  int x, y, width, height;  // destination
  int srcX, srcY, srcW, srcH;  // source, in the DIB's own rows (from its first row in memory)
  const void* bits;
  const BITMAPINFO* info;
  DWORD rop;
  bool setBits;             // SetDIBitsToDevice: info describes the band only
  UINT scans;               // rows of the band (setBits)
  RECT limit;               // setBits: the application's destination rectangle
};

// A run of text, device pixels: (x, y) is the top left of the first cell.
struct TextArgs {
  int x, y;
  UINT options;
  RECT rect;                // with ETO_OPAQUE or ETO_CLIPPED
  std::string codes;
  std::vector<int> dx;      // advances, device pixels (empty: the font's)
  int angle;                // tenths of a degree
};

// What the drawing calls reach.
class Device {
 public:
  virtual ~Device() = default;
  virtual bool Polyline(DcObj& dc, const std::vector<POINT>& points) = 0;
  virtual bool PolyBezier(DcObj& dc, const std::vector<POINT>& points) = 0;
  virtual bool PolyPolygon(DcObj& dc, const std::vector<POINT>& points, const std::vector<int>& counts,
                           bool usePen, bool useBrush) = 0;
  virtual bool Shape(DcObj& dc, const ShapeArgs& shape) = 0;
  // A rectangle through a raster operation with the selected brush, or
  // with `brush` when given (FillRect, FrameRect).
  virtual bool PatBlt(DcObj& dc, const RECT& rect, DWORD rop, const BrushObj* brush) = 0;
  virtual bool Blt(DcObj& dc, const BltArgs& args) = 0;
  virtual int DibBlt(DcObj& dc, const DibArgs& args) = 0;  // scans drawn, 0 on failure
  virtual COLORREF SetPixel(DcObj& dc, int x, int y, COLORREF color) = 0;
  virtual COLORREF GetPixel(DcObj& dc, int x, int y) = 0;
  virtual bool Text(DcObj& dc, const TextArgs& text) = 0;
  virtual bool Metrics(DcObj& dc, TEXTMETRIC* out) = 0;  // device pixels
  virtual bool CharWidths(DcObj& dc, UINT first, UINT last, int* out) = 0;
  virtual COLORREF NearestColor(DcObj& dc, COLORREF color) = 0;
  // The face name of the font the selected font is drawn with.
  virtual std::string Face(DcObj& dc);
  // The selected pen, brush or font changed (a device drops what it realised).
  virtual void ObjectChanged(DcObj& dc) {}
  virtual bool EnumObjects(DcObj& dc, int style, GOBJENUMPROC proc, LPARAM data, int* answer) { return false; }
};

class DcObj : public GdiObject {
 public:
  DcObj() : GdiObject(ObjKind::kDc) {}
  ~DcObj() override;
  DcKind dcKind = DcKind::kMemory;  // set before the handle is given out, never changed
  std::recursive_mutex lock;        // a memory context's drawing (see GdiLock)
  HDC handle = nullptr;
  DcState state;
  std::vector<DcState> saved;
  GDIINFO caps{};  // what GetDeviceCaps answers
  PathState path;
  std::unique_ptr<Device> device;
  // The engine font of the selected font (memory and screen device contexts).
  std::shared_ptr<EngineFont> engineFont;
  LOGFONT engineFontKey{};
  int engineFontDpi = 0;
  // Printing.
  ABORTPROC abortProc = nullptr;
  bool pageOpen = false;
};

std::shared_ptr<DcObj> LookupDc(HDC hdc);
HDC NewDc(std::shared_ptr<DcObj> dc);

// Runs f(dc) under the context's lock (a memory context's own, GDI's for
// the others), or answers `failure` (ERROR_INVALID_HANDLE) for a handle
// that names no device context.
template <class R, class F>
R WithDc(HDC hdc, R failure, F&& f) {
  auto dc = LookupDc(hdc);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return failure;
  }
  std::lock_guard<std::recursive_mutex> guard(dc->dcKind == DcKind::kMemory ? dc->lock : GdiLock());
  return f(*dc);
}

// The capability block of the screen (96 dpi, 24 bits).
GDIINFO ScreenCaps();
// The screen's pixels, shared by every screen device context.
std::shared_ptr<BitmapObj> ScreenBitmap();

// ------------------------------------------------------------- mapping
// Logical to device and back, rounding as GDI does.
POINT ToDevice(const DcState& s, LONG x, LONG y);
POINT ToLogical(const DcState& s, LONG x, LONG y);
std::vector<POINT> ToDevice(const DcState& s, const POINT* points, size_t count);
// Lengths along x and y (pen widths, font heights, text advances).
LONG ToDeviceX(const DcState& s, LONG length);
LONG ToDeviceY(const DcState& s, LONG length);
LONG ToLogicalX(const DcState& s, LONG length);
LONG ToLogicalY(const DcState& s, LONG length);
// Sets a mapping mode with the extents the device's capability block
// gives for the fixed modes.
void ApplyMapMode(DcState& s, int mode, const GDIINFO& caps);
void FixIsotropic(DcState& s);

// ---------------------------------------------------------------- paths
// While a path is open the drawing calls add figures instead of drawing.
bool InPath(const DcObj& dc);
// Adds points to the figure the current position continues (starting one
// at `from` when none is open), or a figure of its own.
void PathAppend(DcObj& dc, POINT from, const std::vector<POINT>& points);
void PathAddFigure(DcObj& dc, const std::vector<POINT>& points, bool closed);
// The outline of a shape as points, for paths.
std::vector<POINT> ShapeOutline(const ShapeArgs& shape);

// Bytes of a DIB's header with its colour table (or bit-field masks).
size_t DibInfoSize(const BITMAPINFO* info);
// A DIB header (with its colour table) for `lines` scans of the image.
std::vector<uint8_t> DibBand(const BITMAPINFO* info, LONG lines);

// ------------------------------------------------------ drawing objects
// The engine's forms of the selected objects on a device (widths in device pixels).
Pen EnginePen(const DcState& s);
Brush EngineBrush(const BrushObj& brush);
DrawState EngineState(const DcState& s);
// The device LOGFONT of the selected font (heights and widths in pixels).
LOGFONT DeviceFont(const DcState& s);
// The clip as device rectangles within the device's surface bounds.
Region EffectiveClip(const DcObj& dc);
RECT DeviceBounds(const DcObj& dc);

}  // namespace mfp::gdi::host
