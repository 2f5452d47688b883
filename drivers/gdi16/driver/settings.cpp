// The settings bridge: working records, defaults, the merge of an
// application's DEVMODE and the EXTDEVICEMODE worker with its exports.
#include "settings.h"

#include <cstring>

#include "device.h"
#include "ui16/trace.h"
#include "win/strings.h"
#include "win/windowsx.h"

namespace imgdrv {
namespace {

// dmFields bits GDI's header does not name.
constexpr DWORD kFormName = 0x00010000, kLogPixels = 0x00020000, kBitsPerPel = 0x00040000, kPelsWidth = 0x00080000,
                kPelsHeight = 0x00100000, kDisplayFlags = 0x00200000, kDisplayFrequency = 0x00400000,
                kDitherType = 0x04000000;
constexpr DWORD kDefaultFields = 0x0000F70F;
constexpr DWORD kColourFields = 0x07800800;
constexpr WORD kDriverVersion = 0x0A24;

// A length of the paper in tenths of a millimetre from pixels.
SHORT TenthsOfMillimetre(LONG pixels, LONG resolution) {
  return SHORT(pixels * 254 / UsableResolution(resolution));
}

// The paper's width and length in portrait, tenths of a millimetre.
POINT PaperTenths(LPDDIGUIINFO priv, SHORT paper) {
  POINT phys{0, 0};
  GetPhysPageSize(priv, DMORIENT_PORTRAIT, paper, &phys);
  const LONG res = LONG(GuiGetValue(kValResolution, priv));
  return POINT{TenthsOfMillimetre(phys.x, res), TenthsOfMillimetre(phys.y, res)};
}

// The dmFields bits whose fields lie inside the first `size` bytes.
DWORD FieldsWithin(size_t size) {
#define FIELD(bit, name) {bit, offsetof(DEVMODE, name) + sizeof(DEVMODE::name)}
  static const struct {
    DWORD bit;
    size_t end;
  } kFields[] = {
      FIELD(DM_ORIENTATION, dmOrientation), FIELD(DM_PAPERSIZE, dmPaperSize),
      FIELD(DM_PAPERLENGTH, dmPaperLength), FIELD(DM_PAPERWIDTH, dmPaperWidth),
      FIELD(DM_SCALE, dmScale),             FIELD(DM_COPIES, dmCopies),
      FIELD(DM_DEFAULTSOURCE, dmDefaultSource), FIELD(DM_PRINTQUALITY, dmPrintQuality),
      FIELD(DM_COLOR, dmColor),             FIELD(DM_DUPLEX, dmDuplex),
      FIELD(DM_YRESOLUTION, dmYResolution), FIELD(DM_TTOPTION, dmTTOption),
      FIELD(DM_COLLATE, dmCollate),         FIELD(kFormName, dmFormName),
      FIELD(kLogPixels, dmLogPixels),       FIELD(kBitsPerPel, dmBitsPerPel),
      FIELD(kPelsWidth, dmPelsWidth),       FIELD(kPelsHeight, dmPelsHeight),
      FIELD(kDisplayFlags, dmDisplayFlags), FIELD(kDisplayFrequency, dmDisplayFrequency),
      FIELD(DM_ICMMETHOD, dmICMMethod),     FIELD(DM_ICMINTENT, dmICMIntent),
      FIELD(DM_MEDIATYPE, dmMediaType),     FIELD(kDitherType, dmDitherType),
  };
#undef FIELD
  DWORD bits = 0;
  for (const auto& field : kFields)
    if (field.end <= size) bits |= field.bit;
  return bits;
}

// A limited field: values in [low, high], or any value from 256 on when
// `high256` is set.
bool Within(LONG value, LONG low, LONG high, bool high256 = false) {
  return (value >= low && value <= high) || (high256 && value >= 256);
}

void FillDefaults(LPDEVMODE record, LPCSTR device, LPCSTR xpiPath) {
  LPDDIGUIINFO priv = PrivateOf(record);
  std::memset(record, 0, PUBLIC_SIZE + PrivateSize());
  // The user-interface module finds the model's files by the printer's
  // name, so the record names the printer (not the model) when asked.
  lstrcpyn(record->dmDeviceName, device, sizeof record->dmDeviceName);
  if (GuiGetValue(kValBuildDefaults, priv)) return;
  GuiDefaults(priv, const_cast<LPSTR>(xpiPath));
  record->dmSpecVersion = 0x0400;
  record->dmDriverVersion = kDriverVersion;
  record->dmSize = PUBLIC_SIZE;
  record->dmDriverExtra = PrivateSize();
  record->dmFields = kDefaultFields;
  record->dmOrientation = DMORIENT_PORTRAIT;
  record->dmPaperSize = SHORT(GuiGetValue(kValDefaultPaper, priv));
  record->dmScale = 100;
  record->dmCopies = 1;
  record->dmDefaultSource = SHORT(GuiGetValue(kValDefaultSource, priv));
  record->dmPrintQuality = record->dmYResolution = SHORT(GuiGetValue(kValResolution, priv));
  record->dmDuplex = DMDUP_SIMPLEX;
  record->dmTTOption = 4;
  record->dmCollate = 0;
  const POINT tenths = PaperTenths(priv, record->dmPaperSize);
  record->dmPaperWidth = SHORT(tenths.x);
  record->dmPaperLength = SHORT(tenths.y);
  if (GuiGetValue(kValColorMode, priv)) {
    record->dmFields |= kColourFields;
    record->dmColor = DMCOLOR_COLOR;
    record->dmICMMethod = DWORD(GuiGetValue(kValIcmMethod, priv));
    if (record->dmICMMethod == 2) record->dmICMIntent = 2;
  }
}

}  // namespace

WORD PrivateSize() { return WORD(GuiGetValue(kValPrivateSize, nullptr)); }

LPDEVMODE AllocWorkingRecord() {
  return static_cast<LPDEVMODE>(GlobalAllocPtr(GMEM_MOVEABLE | GMEM_ZEROINIT, PUBLIC_SIZE + PrivateSize()));
}

void FreeWorkingRecord(LPDEVMODE record) {
  if (record) GlobalFreePtr(record);
}

BOOL BuildDefaultDevMode(LPDEVMODE record, LPCSTR device, LPCSTR port) {
  char path[PATH_SIZE] = {}, model[CCHDEVICENAME + 1] = {};
  GuiGetPrinterModel(path, device, model);
  FillDefaults(record, device, path);
  GuiGetPrinterData(device, record);
  lstrcpyn(record->dmDeviceName, device, sizeof record->dmDeviceName);
  GuiPrinterData(model, path, const_cast<LPSTR>(port), PrivateOf(record));
  return TRUE;
}

void MergeDevMode(const DEVMODE* given, LPDEVMODE record) {
  // Only what lies inside the given record's own size is read: an
  // application's DEVMODE may be a shorter one than this driver's.
  const size_t size = given->dmSize < sizeof(DEVMODE) ? given->dmSize : sizeof(DEVMODE);
  if (size <= offsetof(DEVMODE, dmFields) + sizeof given->dmFields) return;
  DEVMODE copy{};
  std::memcpy(&copy, given, size);
  const DEVMODE* in = &copy;
  const DWORD f = in->dmFields & FieldsWithin(size);
  if ((f & DM_ORIENTATION) && Within(in->dmOrientation, 1, 2)) record->dmOrientation = in->dmOrientation;
  if ((f & DM_PAPERSIZE) && in->dmPaperSize > 0) record->dmPaperSize = in->dmPaperSize;
  if ((f & DM_DEFAULTSOURCE) && in->dmDefaultSource > 0) record->dmDefaultSource = in->dmDefaultSource;
  if ((f & DM_DUPLEX) && Within(in->dmDuplex, 0, 3)) record->dmDuplex = in->dmDuplex;
  if ((f & DM_TTOPTION) && Within(in->dmTTOption, 1, 4)) record->dmTTOption = in->dmTTOption;
  if ((f & DM_ICMMETHOD) && Within(LONG(in->dmICMMethod), 0, 4, true)) record->dmICMMethod = in->dmICMMethod;
  if ((f & DM_ICMINTENT) && Within(LONG(in->dmICMIntent), 0, 3, true)) record->dmICMIntent = in->dmICMIntent;
  if ((f & DM_MEDIATYPE) && Within(LONG(in->dmMediaType), 0, 3, true)) record->dmMediaType = in->dmMediaType;
  if ((f & kDitherType) && Within(LONG(in->dmDitherType), 0, 10, true)) record->dmDitherType = in->dmDitherType;
  if (f & DM_SCALE) record->dmScale = in->dmScale;
  if (f & DM_COPIES) record->dmCopies = in->dmCopies;
  if (f & DM_PRINTQUALITY) record->dmPrintQuality = in->dmPrintQuality;
  if (f & DM_COLOR) record->dmColor = in->dmColor;
  if (f & DM_YRESOLUTION) record->dmYResolution = in->dmYResolution;
  if (f & DM_COLLATE) record->dmCollate = in->dmCollate;
  if (f & kFormName) std::memcpy(record->dmFormName, in->dmFormName, sizeof record->dmFormName);
  if (f & kLogPixels) record->dmLogPixels = in->dmLogPixels;
  if (f & kBitsPerPel) record->dmBitsPerPel = in->dmBitsPerPel;
  if (f & kPelsWidth) record->dmPelsWidth = in->dmPelsWidth;
  if (f & kPelsHeight) record->dmPelsHeight = in->dmPelsHeight;
  if (f & kDisplayFlags) record->dmDisplayFlags = in->dmDisplayFlags;
  if (f & kDisplayFrequency) record->dmDisplayFrequency = in->dmDisplayFrequency;

  // Only a record that carries a whole private part behind it has one to
  // merge: the bytes behind a bare DEVMODE are not the application's.
  LPDDIGUIINFO priv = PrivateOf(record);
  if (given->dmSize == PUBLIC_SIZE && given->dmDriverExtra >= PrivateSize())
    GuiModify(reinterpret_cast<LPDDIGUIINFO>(const_cast<LPBYTE>(reinterpret_cast<const BYTE*>(given)) + PUBLIC_SIZE),
              priv);

  if (record->dmPaperSize == DMPAPER_USER) {
    const POINT fallback = PaperTenths(priv, SHORT(GuiGetValue(kValDefaultPaper, priv)));
    record->dmPaperWidth = SHORT((f & DM_PAPERWIDTH) && in->dmPaperWidth ? in->dmPaperWidth : fallback.x);
    record->dmPaperLength = SHORT((f & DM_PAPERLENGTH) && in->dmPaperLength ? in->dmPaperLength : fallback.y);
  } else if (f & (DM_PAPERWIDTH | DM_PAPERLENGTH)) {
    const POINT tenths = PaperTenths(priv, record->dmPaperSize);
    if (f & DM_PAPERWIDTH) record->dmPaperWidth = SHORT(tenths.x);
    if (f & DM_PAPERLENGTH) record->dmPaperLength = SHORT(tenths.y);
  }
}

int ExtDeviceModeWorker(const SettingsRequest& r) {
  LPDEVMODE record = AllocWorkingRecord();
  if (!record) return SP_OUTOFMEMORY;
  const DWORD recordSize = PUBLIC_SIZE + PrivateSize();
  if (!r.device || !BuildDefaultDevMode(record, r.device, r.port)) {
    FreeWorkingRecord(record);
    return SP_OUTOFMEMORY;
  }
  if ((r.mode & DM_MODIFY) && r.input) MergeDevMode(r.input, record);

  int answer = 1;
  LPDEVMODE kept = nullptr;
  bool handedOver = false;  // the sheet instance owns the record now
  const GuiApi& gui = Gui();
  if (r.mode & DM_PROMPT) {
    kept = AllocWorkingRecord();
    if (kept) std::memcpy(kept, record, recordSize);
    if (gui.Prompt) {
      answer = int(gui.Prompt(r.hwnd, record, PrivateOf(record), r.addPage, r.data, r.sheet, SHORT(r.mode)));
      handedOver = true;
    } else {
      Tracef(0, "ERROR: GUIPROMPT is not exported by the user-interface module; the settings stay as they are\n");
      answer = 2;  // as a dialog closed without a change
    }
  }
  if ((r.mode & DM_COPY) && r.output) {
    const LPDEVMODE from = (answer != 1 && kept) ? kept : record;
    DWORD size = PUBLIC_SIZE + from->dmDriverExtra;
    if (size > recordSize) size = recordSize;
    if (r.outputSize && size > r.outputSize) size = r.outputSize;
    std::memcpy(r.output, from, size);
  }
  if (r.mode & DM_PROMPT) {
    // The sheet instance owns the record from GUIPROMPT on: a sheet of its
    // own is ended here (which frees the record, and stores the settings
    // when they were committed); the pages of a host's sheet keep it until
    // the host releases them. Either way the record is not stored here.
    if (handedOver && !r.addPage && gui.CleanUpPrompt) gui.CleanUpPrompt(record, PrivateOf(record));
  } else if ((r.mode & DM_UPDATE) && answer == 1) {
    GuiSetPrinterData(r.device, record);
  }
  FreeWorkingRecord(kept);
  if (!handedOver) FreeWorkingRecord(record);
  return answer;
}

}  // namespace imgdrv

using namespace imgdrv;

extern "C" INT EXTDEVICEMODE(HWND hwnd, HINSTANCE, DEVMODE* out, LPCSTR device, LPCSTR port, const DEVMODE* in,
                             LPCSTR, WORD mode) {
  UseGuiOfPrinter(device);
  if (mode == 0) return PUBLIC_SIZE + PrivateSize();
  SettingsRequest r;
  r.hwnd = hwnd;
  r.output = out;
  r.device = device;
  r.port = port;
  r.input = in;
  r.mode = mode;
  r.sheet = 1;
  return ExtDeviceModeWorker(r);
}

extern "C" INT DEVICEMODE(HWND hwnd, HINSTANCE driver, LPCSTR device, LPCSTR port) {
  return EXTDEVICEMODE(hwnd, driver, nullptr, device, port, nullptr, nullptr, DM_PROMPT | DM_UPDATE) == 1 ? 1 : 0;
}

extern "C" LONG ADVANCEDSETUPDIALOG(HWND hwnd, HINSTANCE, DEVMODE* in, DEVMODE* out) {
  if (!in || !out) return -1;
  char device[CCHDEVICENAME + 1] = {};
  std::memcpy(device, in->dmDeviceName, strnlen(in->dmDeviceName, CCHDEVICENAME));
  UseGuiOfPrinter(device);
  SettingsRequest r;
  r.hwnd = hwnd;
  r.output = out;
  r.device = device;
  r.input = in;
  r.mode = DM_COPY | DM_PROMPT | DM_MODIFY;
  r.sheet = 0;
  return ExtDeviceModeWorker(r);
}

extern "C" INT EXTDEVICEMODEPROPSHEET(HWND hwnd, HINSTANCE, LPCSTR device, LPCSTR port, DWORD,
                                      DDIADDPAGEPROC addPage, LPARAM data) {
  UseGuiOfPrinter(device);
  SettingsRequest r;
  r.hwnd = hwnd;
  r.device = device;
  r.port = port;
  r.mode = DM_PROMPT | DM_UPDATE;
  r.sheet = 1;
  r.addPage = reinterpret_cast<GUIADDPAGEPROC>(addPage);
  r.data = data;
  return ExtDeviceModeWorker(r);
}
