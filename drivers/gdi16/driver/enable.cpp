// ENABLE (the capability block and the device record), DISABLE and the
// device-record check that opens every entry.
#include <cstdlib>
#include <cstring>

#include "device.h"
#include "job.h"
#include "settings.h"
#include "ui16/trace.h"
#include "win/strings.h"
#include "win/windowsx.h"

namespace imgdrv {
namespace {

// What both halves of ENABLE compute from the merged settings.
struct EnableInfo {
  // Owned through this struct without a destructor: PrepareEnable allocates it and ENABLE frees it
  // after a success, so a new early return in between would leak it.
  LPDEVMODE record = nullptr;  // the working record (merged)
  DWORD features = 0;
  PageGeometry page;
};

// On TRUE the caller must free e.record; on FALSE nothing stays allocated. Features and page are
// read from the merged record, not from the caller's DEVMODE.
BOOL PrepareEnable(EnableInfo& e, LPCSTR device, LPCSTR port, const DEVMODE* devMode) {
  e.record = AllocWorkingRecord();
  if (!e.record) return FALSE;
  SettingsRequest request;
  request.output = e.record;
  request.outputSize = PUBLIC_SIZE + PrivateSize();
  request.device = device;
  request.port = port;
  request.input = devMode;
  request.mode = DM_COPY | DM_MODIFY;
  if (ExtDeviceModeWorker(request) < 0) {
    FreeWorkingRecord(e.record);
    e.record = nullptr;
    return FALSE;
  }
  LPDDIGUIINFO priv = PrivateOf(e.record);
  e.features = DWORD(GuiGetValue(kValLanguageFeatures, priv));
  e.page = GetPageGeometry(priv, e.record->dmOrientation, e.record->dmPaperSize);
  // Binding moves the page offsets only without booklet and with both bits of 0xC0 clear. With
  // features 0x40, for instance, the offsets stay as they are and FillDeviceRecord evaluates the
  // bind options instead.
  if (!GuiGetValue(kValBooklet, priv) && !(e.features & 0xC0))
    AddBindingMargins(priv, e.record->dmOrientation, &e.page.offsets);
  return TRUE;
}

void FillGdiInfo(GDIINFO* info, const EnableInfo& e) {
  const LONG res = UsableResolution(LONG(GuiGetValue(kValResolution, PrivateOf(e.record))));
  const LONG pw = e.page.printableWidth(), ph = e.page.printableHeight();
  const LONG d = 1000 * res / 254;
  std::memset(info, 0, sizeof *info);
  info->dpVersion = 0x0400;
  info->dpTechnology = DT_RASPRINTER;
  // d is pixels per millimetre times 100. At 600 dpi d is 600000 / 254 = 2362, so 4800 pixels give
  // 480000 / 2362 = 203 mm.
  info->dpHorzSize = SHORT(pw * 100 / d);
  info->dpVertSize = SHORT(ph * 100 / d);
  info->dpHorzRes = SHORT(pw);
  info->dpVertRes = SHORT(ph);
  info->dpBitsPixel = 8;
  info->dpPlanes = 3;
  info->dpNumBrushes = -1;
  info->dpNumPens = -1;
  info->dpNumMarkers = 256;
  info->dpNumFonts = 0;
  info->dpNumColors = 8;
  // GDI allocates the device record by this size before it calls ENABLE to fill it, so the value
  // must follow PDEVICE.
  info->dpDEVICEsize = WORD(sizeof(PDEVICE));
  info->dpCurves = 0x03FF;
  info->dpLines = 0x00F3;
  info->dpPolygonals = 0x01FD;
  info->dpText = (e.features & 0x100) ? 0x39DF : 0x19DF;
  info->dpClip = 5;
  info->dpRaster = 0x6EB9;
  info->dpAspectX = 100;
  info->dpAspectY = 100;
  info->dpAspectXY = 141;
  info->dpStyleLen = 1698;
  const SHORT r = SHORT(res);
  // Each Win/Vpt pair maps one inch in a mapping mode's units to one inch of pixels: 254 tenths of
  // a millimetre, 2540 hundredths, 100 or 1000 fractions of an inch, 1440 twips. The y extent is
  // negative because these modes count upwards.
  info->dpMLoWin = POINTS{254, 254};
  info->dpMLoVpt = POINTS{r, SHORT(-r)};
  info->dpMHiWin = POINTS{2540, 2540};
  info->dpMHiVpt = POINTS{r, SHORT(-r)};
  info->dpELoWin = POINTS{100, 100};
  info->dpELoVpt = POINTS{r, SHORT(-r)};
  info->dpEHiWin = POINTS{1000, 1000};
  info->dpEHiVpt = POINTS{r, SHORT(-r)};
  info->dpTwpWin = POINTS{1440, 1440};
  info->dpTwpVpt = POINTS{r, SHORT(-r)};
  info->dpLogPixelsX = r;
  info->dpLogPixelsY = r;
  info->dpDCManage = 1;
  info->dpCaps1 = 0x010C;
  info->dpNumPalReg = 0;
  info->dpPalReserved = 20;
  info->dpColorRes = 0;
}

// The printable size must be a page: a model that answers no paper (or
// margins that eat it) leaves no device to draw on.
bool UsablePage(const EnableInfo& e) {
  // The upper limit protects the SHORT casts in FillGdiInfo and FillDeviceRecord: a width of
  // 0x8000 would turn into -32768 there.
  return e.page.printableWidth() > 0 && e.page.printableHeight() > 0 && e.page.printableWidth() <= 0x7FFF &&
         e.page.printableHeight() <= 0x7FFF;
}

// Makes one block hold the public settings, the private settings and the scratch table, in that
// order. lpDevMode is its start; lpGui and lpScratchTable point inside it and must not be freed on
// their own.
BOOL FillDeviceRecord(PDEVICE* dev, const EnableInfo& e, LPCSTR port) {
  // Cleared before the allocation, so a failure leaves type 0 and null pointers, which DISABLE
  // turns away at once.
  std::memset(dev, 0, sizeof *dev);
  const WORD privateSize = PrivateSize();
  auto* copy = static_cast<LPBYTE>(
      GlobalAllocPtr(GMEM_MOVEABLE | GMEM_ZEROINIT, PUBLIC_SIZE + privateSize + SCRATCH_TABLE_SIZE));
  if (!copy) return FALSE;
  dev->sPrivateSize = privateSize;
  dev->lpDevMode = reinterpret_cast<LPDEVMODE>(copy);
  dev->lpGui = reinterpret_cast<LPDDIGUIINFO>(copy + PUBLIC_SIZE);
  dev->lpScratchTable = copy + PUBLIC_SIZE + privateSize;
  dev->sType = PDEVICE_TYPE;
  std::memcpy(dev->cSignature, PDEVICE_SIGNATURE, sizeof dev->cSignature);
  dev->sJobState = JOB_NONE;
  if (port) {
    lstrcpyn(dev->szPort, port, sizeof dev->szPort);
    lstrcpyn(dev->szDevicePort, port, sizeof dev->szDevicePort);
  }

  LPDDIGUIINFO priv = PrivateOf(e.record);
  dev->sResolution = SHORT(GuiGetValue(kValResolution, priv));
  dev->sArbitraryMargins = SHORT(GuiGetValue(kValArbitraryMargins, priv));
  dev->ulFeatures = e.features;
  dev->ulExtraValue = DWORD(GuiGetValue(kValExtra, priv));
  if (!GuiGetValue(kValBooklet, priv)) {
    dev->sBindX = dev->sBindX2 = SHORT(GuiGetValue(kValBindLong, priv));
    dev->sBindY = dev->sBindY2 = SHORT(GuiGetValue(kValBindShort, priv));
  }
  const DWORD bindOptions = DWORD(GuiGetValue(kValBindOptions, priv));
  // Bit 1 replaces both second-side offsets by one value; bits 2 and 4 become job flags 0x40 and
  // 0x80. Options of 5 therefore change the second side and set 0x80.
  if (bindOptions && (e.features & 0xC0)) {
    if (bindOptions & 1) {
      dev->sBindX2 = SHORT(GuiGetValue(kValBindSecond, priv));
      dev->sBindY2 = SHORT(GuiGetValue(kValBindSecond, priv));
    }
    if (bindOptions & 2) dev->ulJobFlags |= 0x40;
    if (bindOptions & 4) dev->ulJobFlags |= 0x80;
  }
  dev->rcPage = RECTS{0, 0, SHORT(e.page.printableWidth()), SHORT(e.page.printableHeight())};
  dev->ptPhysPage = POINTS{SHORT(e.page.phys.x), SHORT(e.page.phys.y)};
  // The device needs its own copy because ENABLE frees the working record right afterwards. The
  // scratch table behind it stays zeroed.
  std::memcpy(copy, e.record, PUBLIC_SIZE + privateSize);
  return TRUE;
}

// Whether an argument with the first word 0 is GDI's memory bitmap.
bool LooksLikeBitmap(const GDIBITMAP* b) {
  return b->bmBits != nullptr && b->bmWidth > 0 && b->bmHeight > 0 && b->bmPlanes > 0 && b->bmBitsPixel > 0;
}

}  // namespace

// Sorts the argument by its first word: non-zero must be a signed record with both settings
// pointers, zero may be a record or a bitmap. Callers cast the pointer according to the answer.
DeviceKind CheckPdevice(void* lpDevice) {
  auto* dev = static_cast<PDEVICE*>(lpDevice);
  if (dev == nullptr) return kInvalidDevice;
  const bool signed_ = std::memcmp(dev->cSignature, PDEVICE_SIGNATURE, sizeof dev->cSignature) == 0;
  if (dev->sType != 0) return signed_ && dev->lpDevMode && dev->lpGui ? kOwnDevice : kInvalidDevice;
  if (signed_ && dev->lpDevMode && dev->lpGui) {
    // The size must match the current private size before the type word is written back, so this
    // check can change its argument.
    if (dev->sPrivateSize == PrivateSize()) {
      dev->sType = PDEVICE_TYPE;  // a cleared first word is repaired
      return kOwnDevice;
    }
    return kMemoryBitmap;
  }
  return LooksLikeBitmap(static_cast<const GDIBITMAP*>(lpDevice)) ? kMemoryBitmap : kInvalidDevice;
}

}  // namespace imgdrv

using namespace imgdrv;

extern "C" INT ENABLE(LPVOID devInfo, WORD style, LPCSTR device, LPCSTR port, const DEVMODE* devMode) {
  TraceEnter("ENABLE");
  if (!devInfo || !device) return 0;
  UseGuiOfPrinter(device);
  EnableInfo e;
  if (!PrepareEnable(e, device, port, devMode)) {
    Tracef(1, "ERROR: ENABLE for %s: the settings cannot be made\n", device);
    return 0;
  }
  INT answer = 0;
  if (!UsablePage(e)) {
    Tracef(1, "ERROR: ENABLE for %s: the settings give no printable page\n", device);
  } else if (style & ENABLE_INQUIREINFO) {
    // The style bit also decides what devInfo points to: a GDIINFO here, a PDEVICE in the other
    // branch. The answers differ too, the structure's size here and 1 there.
    FillGdiInfo(static_cast<GDIINFO*>(devInfo), e);
    answer = sizeof(GDIINFO);
  } else {
    answer = FillDeviceRecord(static_cast<PDEVICE*>(devInfo), e, port) ? 1 : 0;
  }
  // Reached from all three branches, including the unusable page. A failed PrepareEnable has
  // already freed its record and returned earlier.
  FreeWorkingRecord(e.record);
  TraceLeave("ENABLE");
  return answer;
}

extern "C" INT DISABLE(LPVOID lpDevice) {
  auto* dev = static_cast<PDEVICE*>(lpDevice);
  if (!dev || dev->sType == 0 || std::memcmp(dev->cSignature, PDEVICE_SIGNATURE, sizeof dev->cSignature) != 0)
    return 0;
  // A job still running is dropped: its spool job, render program and
  // metafile do not outlive the device context.
  if (CheckPdevice(dev) == kOwnDevice && dev->sJobState != JOB_NONE) AbortDocJob(dev);
  if (dev->lpBitsBuf) GlobalFreePtr(dev->lpBitsBuf);
  // Releases the private settings and the scratch table as well, since they lie in the same block.
  if (dev->lpDevMode) GlobalFreePtr(dev->lpDevMode);
  // The cleared type word makes a second DISABLE return before it reaches the freed pointers.
  std::memset(dev, 0, sizeof *dev);
  return 0;
}
