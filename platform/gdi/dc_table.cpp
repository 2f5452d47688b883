// Device contexts: creation for printers, the screen and memory, SaveDC and
// RestoreDC, and the device capabilities.
#include <cstring>

#include "ddi_host.h"
#include "engine_device.h"
#include "win/errors.h"
#include "win/spool16.h"
#include "win/strings.h"

namespace mfp::gdi::host {
namespace {

// Creates device contexts for the screen, memory and printers, saves and restores their state, and
// answers capability queries. Each context is a DcObj reached through a handle; screen and memory
// contexts draw with an engine device, while printer contexts come from CreatePrinterDc. Creation
// runs Setup first, so that the font engine and the spooler can look a context up by its handle.
// The destructor and RestoreDC change a bitmap's selectedIn link under ObjectLock.
constexpr int kScreenWidth = 1024, kScreenHeight = 768, kScreenDpi = 96;

// The font engine asks a device context's resolution when it realises a
// font for it.
int ResolutionOf(HDC hdc) {
  auto dc = LookupDc(hdc);
  return dc && dc->caps.dpLogPixelsY > 0 ? dc->caps.dpLogPixelsY : 0;
}

// A printer lists the fonts its driver offers.
bool DeviceFonts(HDC hdc, LPCSTR family, FONTENUMPROC proc, LPARAM data, int* answer) {
  std::lock_guard<std::recursive_mutex> guard(GdiLock());
  auto dc = LookupDc(hdc);
  PrinterDevice* printer = dc ? PrinterOf(*dc) : nullptr;
  if (!printer || !printer->fn().enumDFonts) return false;
  *answer = printer->fn().enumDFonts(printer->pdev(), family, proc, data);
  return true;
}

// The spooler asks which printer a job's device context prints on.
bool SpoolPrinterOf(HDC hdc, std::string& printer) {
  std::lock_guard<std::recursive_mutex> guard(GdiLock());
  auto dc = LookupDc(hdc);
  PrinterDevice* device = dc ? PrinterOf(*dc) : nullptr;
  // The name is empty when CreatePrinterDc resolved a driver that is not an installed printer;
  // such a context names no printer to the spooler.
  if (!device || device->printer().empty()) return false;
  printer = device->printer();
  return true;
}

void Setup() {
  static bool done = [] {
    SetDcResolutionQuery(&ResolutionOf);
    SetDeviceFontEnumerator(&DeviceFonts);
    SetSpoolDcLookup(&SpoolPrinterOf);
    return true;
  }();
  (void)done;
}

bool IsDisplay(LPCSTR name) { return name && lstrcmpi(name, "DISPLAY") == 0; }

void DefaultObjects(DcState& s) {
  s.pen = LookupAs<PenObj>(StockObject(BLACK_PEN), ObjKind::kPen);
  s.brush = LookupAs<BrushObj>(StockObject(WHITE_BRUSH), ObjKind::kBrush);
  s.font = LookupAs<FontObj>(StockObject(SYSTEM_FONT), ObjKind::kFont);
}

HDC NewEngineDc(DcKind kind, const GDIINFO& caps, std::shared_ptr<BitmapObj> bitmap) {
  auto dc = std::make_shared<DcObj>();
  dc->dcKind = kind;
  dc->caps = caps;
  dc->device = NewEngineDevice();
  DefaultObjects(dc->state);
  dc->state.bitmap = std::move(bitmap);
  if (kind == DcKind::kMemory) dc->state.bitmap->selectedIn = dc.get();
  return NewDc(dc);
}

HDC CreateContext(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODE* initData, bool info) {
  std::lock_guard<std::recursive_mutex> guard(GdiLock());
  Setup();
  // DISPLAY counts as the device name only when no driver is given. The screen ignores initData
  // and info, so its information context is an ordinary display context.
  if (IsDisplay(driver) || (!driver && IsDisplay(device))) return NewEngineDc(DcKind::kDisplay, ScreenCaps(), ScreenBitmap());
  auto dc = CreatePrinterDc(driver, device, output, initData, info);
  if (!dc) return nullptr;
  DefaultObjects(dc->state);
  return NewDc(dc);
}

}  // namespace

// Frees the bitmap for selection elsewhere, if it still names this context. ObjectLock is a plain
// mutex, so a thread holding it must not drop the last reference.
DcObj::~DcObj() {
  std::lock_guard<std::mutex> guard(ObjectLock());
  if (state.bitmap && state.bitmap->selectedIn == this) state.bitmap->selectedIn = nullptr;
}

std::shared_ptr<DcObj> LookupDc(HDC hdc) { return LookupAs<DcObj>(reinterpret_cast<HGDIOBJ>(hdc), ObjKind::kDc); }

HDC NewDc(std::shared_ptr<DcObj> dc) {
  HDC h = reinterpret_cast<HDC>(NewHandle(dc));
  // Device code that holds only the DcObj, such as FontOf, needs the handle to call the font
  // engine.
  dc->handle = h;
  return h;
}

GDIINFO ScreenCaps() {
  GDIINFO g{};
  g.dpVersion = 0x0400;
  g.dpTechnology = DT_RASDISPLAY;
  // Millimetres in whole numbers: 1024 * 254 / 960 gives 270, and 768 gives 203.
  g.dpHorzSize = SHORT(kScreenWidth * 254 / (kScreenDpi * 10));
  g.dpVertSize = SHORT(kScreenHeight * 254 / (kScreenDpi * 10));
  g.dpHorzRes = kScreenWidth;
  g.dpVertRes = kScreenHeight;
  g.dpBitsPixel = 24;
  g.dpPlanes = 1;
  g.dpNumBrushes = g.dpNumPens = g.dpNumColors = -1;
  g.dpCurves = 0x01FF;
  g.dpLines = 0x00FE;
  g.dpPolygonals = 0x01FF;
  g.dpText = TC_OP_CHARACTER | TC_CR_ANY | TC_SA_CONTIN | TC_UA_ABLE | TC_SO_ABLE | TC_RA_ABLE;
  g.dpClip = CP_REGION;
  g.dpRaster = RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT | RC_STRETCHBLT | RC_FLOODFILL |
               RC_STRETCHDIB;
  g.dpAspectX = g.dpAspectY = 36;
  g.dpAspectXY = 51;
  DdiSetMappingExtents(&g, kScreenDpi);
  g.dpColorRes = 24;
  return g;
}

std::shared_ptr<BitmapObj> ScreenBitmap() {
  // Made white on first use and held through a pointer that is never deleted, so it survives
  // static destruction.
  static std::shared_ptr<BitmapObj>* screen = [] {
    auto b = BitmapObj::CreateDevice(kScreenWidth, kScreenHeight, 24);
    std::memset(b->rows.data(), 0xFF, b->rows.size());
    return new std::shared_ptr<BitmapObj>(b);
  }();
  return *screen;
}

}  // namespace mfp::gdi::host

using namespace mfp::gdi::host;

extern "C" {

HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODE* initData) {
  return CreateContext(driver, device, output, initData, false);
}

HDC CreateICA(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODE* initData) {
  return CreateContext(driver, device, output, initData, true);
}

HDC CreateCompatibleDC(HDC hdc) {
  Setup();
  GDIINFO caps = ScreenCaps();
  if (hdc) {
    auto ref = LookupDc(hdc);
    if (!ref) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    caps = ref->caps;
  }
  // The reference lends only its capabilities: drawing goes to an engine device, on a one-pixel
  // monochrome bitmap until another is selected.
  auto bitmap = BitmapObj::CreateDevice(1, 1, 1);
  return NewEngineDc(DcKind::kMemory, caps, bitmap);
}

BOOL DeleteDC(HDC hdc) {
  auto dc = LookupDc(hdc);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (PrinterDevice* printer = PrinterOf(*dc)) {
    std::lock_guard<std::recursive_mutex> guard(GdiLock());
    // A document left running is cancelled, not printed in part.
    if (printer->inDoc()) printer->AbortDoc();
    // The printer is closed here because another holder of dc could delay the destructor; saved
    // levels and state let go of their objects first.
    dc->saved.clear();
    dc->state = DcState();
    printer->Close();
  }
  ReleaseHandle(reinterpret_cast<HGDIOBJ>(hdc));
  return TRUE;
}

int SaveDC(HDC hdc) {
  return WithDc(hdc, 0, [](DcObj& dc) {
    // The returned count is the level number RestoreDC accepts: the first save gives 1.
    dc.saved.push_back(dc.state);
    return int(dc.saved.size());
  });
}

BOOL RestoreDC(HDC hdc, int saved) {
  return WithDc(hdc, FALSE, [&](DcObj& dc) {
    int n = int(dc.saved.size());
    // With three saved levels, -1 gives index 2, the newest, and 1 gives index 0, the oldest; 4
    // and -4 fall outside and fail.
    int index = saved < 0 ? n + saved : saved - 1;  // the level to bring back
    if (saved == 0 || index < 0 || index >= n) return FALSE;
    DcState restored = dc.saved[size_t(index)];
    std::unique_lock<std::mutex> selection(ObjectLock(), std::defer_lock);
    if (restored.bitmap != dc.state.bitmap && dc.dcKind == DcKind::kMemory) {
      selection.lock();
      // Checked before anything changes, so a bitmap held by another context makes the call fail
      // with state and saved levels intact.
      if (restored.bitmap->selectedIn && restored.bitmap->selectedIn != &dc) return FALSE;
      if (dc.state.bitmap) dc.state.bitmap->selectedIn = nullptr;
      restored.bitmap->selectedIn = &dc;
    }
    dc.saved.resize(size_t(index));
    dc.state = std::move(restored);
    if (selection.owns_lock()) selection.unlock();
    dc.device->ObjectChanged(dc);
    return TRUE;
  });
}

int GetDeviceCaps(HDC hdc, int index) {
  if (index < 0) return 0;
  return WithDc(hdc, 0, [&](DcObj& dc) {
    if (index >= PHYSICALWIDTH && index <= SCALINGFACTORY) {
      PrinterDevice* printer = PrinterOf(dc);
      if (!printer) return 0;
      static const int kEscape[] = {GETPHYSPAGESIZE, GETPRINTINGOFFSET, GETSCALINGFACTOR};
      POINTS answer{0, 0};
      // Two neighbouring indexes share an escape, x first: PHYSICALWIDTH + 3 gives which = 1,
      // GETPRINTINGOFFSET, and the odd remainder picks y.
      int which = (index - PHYSICALWIDTH) / 2;
      if (printer->Control(kEscape[which], nullptr, &answer) <= 0) return 0;
      return int((index - PHYSICALWIDTH) % 2 ? answer.y : answer.x);
    }
    // Other indexes are byte offsets into GDIINFO: HORZRES, 8, reads bytes 8 and 9. Odd offsets
    // and those past the end answer 0.
    if (index % 2 || index + 2 > int(sizeof(GDIINFO))) return 0;
    const BYTE* caps = reinterpret_cast<const BYTE*>(&dc.caps);
    // Sizes and flag words must not be sign-extended: 0x8000 comes back as 32768. Other fields are
    // signed, so a colour count of -1 stays -1.
    bool unsignedField = index == PDEVICESIZE || (index >= CURVECAPS && index <= RASTERCAPS) || index == CAPS1;
    if (unsignedField) {
      WORD w;
      std::memcpy(&w, caps + index, 2);
      return int(w);
    }
    SHORT s;
    std::memcpy(&s, caps + index, 2);
    return int(s);
  });
}

}  // extern "C"
