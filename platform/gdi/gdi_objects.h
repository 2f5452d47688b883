// GDI's objects behind the application's handles: pens, brushes, fonts,
// bitmaps, regions and device contexts, kept in one table so that every
// handle is checked and a stale one is refused.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "region.h"
#include "win/dibengine.h"

namespace mfp::gdi::host {

enum class ObjKind { kPen, kBrush, kFont, kBitmap, kRegion, kDc };

class GdiObject {
 public:
  explicit GdiObject(ObjKind kind) : kind_(kind) {}
  virtual ~GdiObject() = default;
  ObjKind kind() const { return kind_; }
  bool stock = false;  // never deleted

 private:
  ObjKind kind_;
};

struct PenObj : GdiObject {
  PenObj() : GdiObject(ObjKind::kPen) {}
  LOGPEN pen{};
};

struct BrushObj : GdiObject {
  BrushObj() : GdiObject(ObjKind::kBrush) {}
  int style = BS_SOLID;
  COLORREF color = 0;
  int hatch = 0;
  std::shared_ptr<const Bitmap> pattern;  // BS_PATTERN: a copy of the application's bitmap
};

struct FontObj : GdiObject {
  FontObj() : GdiObject(ObjKind::kFont) {}
  LOGFONT font{};
};

// A bitmap's pixels. Device bitmaps keep rows of whole 16-bit words; the
// 24-bit ones are in the device colour format (three byte planes per
// pixel, a row of 3 * even-width bytes), so a printer driver can read them.
// DIB sections keep the application's layout and colour table.
struct BitmapObj : GdiObject {
  BitmapObj() : GdiObject(ObjKind::kBitmap) {}
  std::vector<uint8_t> rows;
  std::vector<RGBQUAD> palette;
  Surface surface;
  bool dibSection = false;
  BITMAPINFOHEADER dibHeader{};
  class DcObj* selectedIn = nullptr;  // the memory device context holding it

  // A device bitmap of 1 (monochrome), 4, 8, 16, 24 or 32 bits, zero-filled.
  static std::shared_ptr<BitmapObj> CreateDevice(int width, int height, int bpp);
  // A DIB section over its own memory in the layout `info` gives.
  static std::shared_ptr<BitmapObj> CreateDibSection(const BITMAPINFO* info);
  // Describes the bitmap for a printer driver: monochrome or the device
  // colour format only.
  bool DescribeForDriver(void* device, GDIBITMAP* out) const;
  bool IsMonochrome() const { return surface.IsMonochrome(); }
};

struct RegionObj : GdiObject {
  RegionObj() : GdiObject(ObjKind::kRegion) {}
  Region region;
};

// A device bitmap of `bpp` bits (1, or 24 for the device colour format)
// holding a rectangle of any surface.
std::shared_ptr<BitmapObj> DeviceCopy(const Surface& src, const RECT& area, int bpp);

// GDI's locks. A memory device context is drawn under a lock of its own
// (so threads drawing on contexts of their own run side by side); printer,
// information and screen contexts and the driver modules under GDI's one
// lock. The handle table and what calls change in objects have leaf locks
// of their own: nothing else is waited for while one is held. Order: GDI's
// lock, then a memory context's, then the leaf locks. Nothing a memory
// context or its objects need takes GDI's lock: a printer's call (which
// holds it) may wait for threads drawing on memory contexts, as the print
// processor does when it renders a job while the printer's document ends.
std::recursive_mutex& GdiLock();
// Guards what calls change in objects: a region's rectangles, and which
// memory device context a bitmap is selected in.
std::mutex& ObjectLock();

// Handles: a new one for an object, the object behind one (null for an
// unknown or released handle or another kind), and release.
HGDIOBJ NewHandle(std::shared_ptr<GdiObject> object);
std::shared_ptr<GdiObject> LookupObject(HGDIOBJ handle);
template <class T>
std::shared_ptr<T> LookupAs(HGDIOBJ handle, ObjKind kind) {
  auto o = LookupObject(handle);
  return o && o->kind() == kind ? std::static_pointer_cast<T>(o) : nullptr;
}
bool ReleaseHandle(HGDIOBJ handle);
// The handle of an object still in the table (for SelectObject's answer).
HGDIOBJ HandleOf(const GdiObject* object);

// Stock objects (created on first use).
HGDIOBJ StockObject(int index);

}  // namespace mfp::gdi::host
