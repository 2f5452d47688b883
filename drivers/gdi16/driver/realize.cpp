// REALIZEOBJECT and ENUMOBJ: pens, brushes and fonts of the device and of
// GDI's memory bitmaps.
#include "device.h"
#include "pens_brushes.h"
#include "text.h"

using namespace imgdrv;

namespace {

// The device record a memory bitmap belongs to, or null.
PDEVICE* OwnerOf(const GDIBITMAP* bitmap) { return OwnDevice(bitmap->bmlpPDevice); }

}  // namespace

extern "C" DWORD REALIZEOBJECT(LPVOID dev, INT style, LPVOID inObj, LPVOID outObj, LPVOID extra) {
  const DeviceKind kind = CheckPdevice(dev);
  if (kind == kInvalidDevice) return 0;
  const GDIBITMAP* bitmap = kind == kMemoryBitmap ? static_cast<const GDIBITMAP*>(dev) : nullptr;
  // The owner may be null for a memory bitmap; RealizePen then gives no id and uses 0 for the
  // device's settings.
  PDEVICE* owner = bitmap ? OwnerOf(bitmap) : static_cast<PDEVICE*>(dev);
  switch (style) {
    case OBJ_PEN: return RealizePen(owner, bitmap, static_cast<const DDILOGPEN*>(inObj), outObj);
    case OBJ_BRUSH:
      return RealizeBrush(owner, bitmap, static_cast<const DDILOGBRUSH*>(inObj), outObj,
                          static_cast<const POINTS*>(extra));
    // A negative style deletes the object in outObj. Only the bitmap is passed, since the engine's
    // part is all there is to release.
    case -OBJ_PEN: return DeletePen(bitmap, outObj);
    case -OBJ_BRUSH: return DeleteBrush(bitmap, outObj);
    case OBJ_FONT:
    case -OBJ_FONT:
      // Fonts of a memory bitmap belong wholly to the DIB engine, for making and deleting alike,
      // so unlike pens they have no driver part in front.
      if (bitmap) return DMREALIZEOBJECT(bitmap, style, inObj, outObj, extra);
      if (style < 0) return DeleteDeviceFont(static_cast<FONTINFO*>(outObj));
      return RealizeDeviceFont(owner, static_cast<const LOGFONT*>(inObj), static_cast<FONTINFO*>(outObj),
                               static_cast<TEXTXFORM*>(extra));
    default: return 0;
  }
}

extern "C" INT ENUMOBJ(LPVOID dev, INT style, DDIENUMOBJPROC callback, LPARAM data) {
  switch (CheckPdevice(dev)) {
    case kInvalidDevice: return 0;
    // Answered as a completed list without calling back. It must come before the cast below, since
    // dev is a GDIBITMAP here and not a PDEVICE.
    case kMemoryBitmap: return 1;
    default: break;
  }
  PDEVICE* device = static_cast<PDEVICE*>(dev);
  if (style == OBJ_PEN) return EnumPens(device, callback, data);
  if (style == OBJ_BRUSH) return EnumBrushes(device, callback, data);
  // Other styles have nothing to list, which also counts as completed.
  return 1;
}
