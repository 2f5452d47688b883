// The device record's check, the page geometry the user-interface module
// answers, and the capability block.
#pragma once

#include "pdevice.h"
#include "win/ddihost.h"

namespace imgdrv {

// What the first argument of an entry is.
enum DeviceKind {
  kInvalidDevice = 0,  // null, cleared, or not a record of this driver
  kMemoryBitmap = 1,   // GDI's memory bitmap: drawn by the DIB engine
  kOwnDevice = 2,      // this driver's device record: recorded
};

// Classifies an entry's first argument. A record whose first word was
// cleared but whose signature, settings and private size are intact is
// repaired (its type set again) and answers kOwnDevice; with another
// private size it is taken as a memory bitmap. A cleared record answers
// kInvalidDevice.
DeviceKind CheckPdevice(void* lpDevice);

// The device record of an entry's argument, or null when it is not one.
inline PDEVICE* OwnDevice(void* lpDevice) {
  return CheckPdevice(lpDevice) == kOwnDevice ? static_cast<PDEVICE*>(lpDevice) : nullptr;
}

// The page geometry of the settings whose private part is `priv`, in
// device pixels: the physical size for an orientation and paper, the
// printing offsets (left, top, right, bottom) and the printable size.
struct PageGeometry {
  POINT phys{};
  RECT offsets{};  // left, top, right, bottom
  LONG printableWidth() const { return phys.x - offsets.left - offsets.right; }
  LONG printableHeight() const { return phys.y - offsets.top - offsets.bottom; }
};
BOOL GetPhysPageSize(LPDDIGUIINFO priv, SHORT orientation, SHORT paper, POINT* size);
void GetPrintingOffset(LPDDIGUIINFO priv, SHORT orientation, SHORT paper, RECT* offsets);
PageGeometry GetPageGeometry(LPDDIGUIINFO priv, SHORT orientation, SHORT paper);
void AddBindingMargins(LPDDIGUIINFO priv, SHORT orientation, RECT* offsets);

// The resolution for arithmetic: the settings' one, 300 when that is 0.
inline LONG UsableResolution(LONG resolution) { return resolution > 0 ? resolution : 300; }

// The public DEVMODE in front of a private part.
inline LPDEVMODE PublicOf(LPDDIGUIINFO priv) {
  return reinterpret_cast<LPDEVMODE>(reinterpret_cast<LPBYTE>(priv) - PUBLIC_SIZE);
}

}  // namespace imgdrv
