// DEVICECAPABILITIES: the device's capabilities through the GUI functions,
// asked of a settings record built for the device.
#include <cstring>

#include "device.h"
#include "settings.h"
#include "win/system.h"

using namespace imgdrv;

namespace {

constexpr DWORD kUnknown = 0xFFFFFFFF;  // -1
constexpr WORD kIccManufacturerIndex = 23;
constexpr WORD kIccModelIndex = 24;

bool WindowsFourZero() {
  OSVERSIONINFO v{};
  v.dwOSVersionInfoSize = sizeof v;
  return GetVersionEx(&v) && v.dwMajorVersion == 4 && v.dwMinorVersion == 0;
}

DWORD Answer(WORD index, LPSTR output, const DEVMODE* given, LPDEVMODE record) {
  LPDDIGUIINFO priv = PrivateOf(record);
  const GuiApi& g = Gui();
  auto call = [](auto fn, auto... args) -> DWORD { return fn ? DWORD(fn(args...)) : 0; };
  switch (index) {
    case DC_FIELDS: return record->dmFields;
    case DC_PAPERS: return call(g.Papers, priv, output);
    case DC_PAPERSIZE: return call(g.PaperSize, priv, output);
    case DC_MINEXTENT: return call(g.MinExtent, priv);
    case DC_MAXEXTENT: return call(g.MaxExtent, priv);
    case DC_BINS: return call(g.Bins, priv, output);
    case DC_DUPLEX: return call(g.Duplex, priv);
    case DC_SIZE: return given ? given->dmSize : PUBLIC_SIZE;
    case DC_EXTRA: return record->dmDriverExtra;
    case DC_VERSION: return given ? given->dmSpecVersion : 0x0400;
    case DC_DRIVER: return given ? given->dmDriverVersion : 0x0A24;
    case DC_BINNAMES: return call(g.BinNames, priv, output);
    case DC_ENUMRESOLUTIONS: return call(g.EnumResolutions, priv, output);
    case DC_FILEDEPENDENCIES: return call(g.FileDependencies, priv, output);
    case DC_TRUETYPE: return call(g.TrueType, priv);
    case DC_PAPERNAMES: return call(g.PaperNames, priv, output);
    case DC_ORIENTATION: return 90;
    case DC_COPIES: return call(g.Copies, priv);
    case DC_BINADJUST: return call(g.BinAdjust, priv);
    case DC_EMF_COMPLIANT: return 0;
    // The pages-per-sheet choices, from a module that lists them (-1 from
    // one that does not).
    case DC_NUP: return g.Nup ? DWORD(g.Nup(priv, output)) : kUnknown;
    case DC_DATATYPE_PRODUCED:
      if (output) std::memcpy(output, "RAW\0AMF\0", 9);
      return 2;
    case kIccManufacturerIndex:
    case kIccModelIndex: {
      if (!WindowsFourZero()) return kUnknown;
      const DWORD value = DWORD(GuiGetValue(index == kIccManufacturerIndex ? kValIccManufacturer : kValIccModel, priv));
      return value ? value : kUnknown;
    }
    default: return kUnknown;
  }
}

}  // namespace

extern "C" DWORD DEVICECAPABILITIES(LPCSTR device, LPCSTR port, WORD index, LPSTR output, const DEVMODE* devMode) {
  if (!device) return kUnknown;
  UseGuiOfPrinter(device);
  LPDEVMODE record = AllocWorkingRecord();
  if (!record) return kUnknown;
  // The record asked is the device's own with the application's settings
  // merged in: an application's DEVMODE may be short or another driver's,
  // and the GUI functions read the whole record.
  DWORD answer = kUnknown;
  if (BuildDefaultDevMode(record, device, port)) {
    if (devMode) MergeDevMode(devMode, record);
    answer = Answer(index, output, devMode, record);
  }
  FreeWorkingRecord(record);
  return answer;
}
