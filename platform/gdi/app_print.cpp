// Printing: documents and pages on printer device contexts, the abort
// procedure, escapes to the driver, and the driver's settings and
// capability calls.
#include <cstring>
#include <vector>

#include "ddi_host.h"
#include "win/prsht.h"
#include "win/spooler.h"

using namespace mfp::gdi::host;

namespace {

template <class R, class F>
R WithPrinter(HDC hdc, R failure, F&& f) {
  return WithDc(hdc, failure, [&](DcObj& dc) {
    PrinterDevice* printer = PrinterOf(dc);
    return printer ? f(dc, *printer) : failure;
  });
}

int EndPageOf(DcObj& dc, PrinterDevice& printer) {
  if (!printer.inDoc()) return SP_ERROR;
  HDC hdc = dc.handle;
  ABORTPROC proc = dc.abortProc;
  int answer = printer.EndPage([&] { return !proc || proc(hdc, 0); });
  dc.pageOpen = false;
  if (answer == SP_APPABORT) printer.AbortDoc();
  return answer;
}

// Escapes whose application records differ from the driver's 16-bit ones
// (POINT and RECT against POINTS and RECTS, int counts against 16-bit
// ones) are converted.
int PassEscape(DcObj& dc, PrinterDevice& printer, int escape, int inSize, LPCSTR in, int outSize, LPVOID out) {
  switch (escape) {
    case QUERYESCSUPPORT: {
      if (!in || inSize < 2) return 0;
      int asked = 0;
      std::memcpy(&asked, in, inSize >= 4 ? 4 : 2);
      WORD number = WORD(inSize >= 4 ? asked : asked & 0xFFFF);
      return printer.Control(QUERYESCSUPPORT, &number, nullptr);
    }
    case GETPHYSPAGESIZE:
    case GETPRINTINGOFFSET:
    case GETSCALINGFACTOR: {
      POINTS p{0, 0};
      int answer = printer.Control(escape, nullptr, &p);
      if (out && outSize >= int(sizeof(POINT))) *static_cast<POINT*>(out) = POINT{p.x, p.y};
      return answer;
    }
    case SETCOPYCOUNT: {
      // An int count (two bytes given: a 16-bit one), held to what 16 bits
      // keep; the driver's 16-bit answer comes back as an int.
      if (!in || inSize < 2) return printer.Control(escape, nullptr, nullptr);
      int asked = 0;
      if (inSize >= 4) {
        std::memcpy(&asked, in, 4);
      } else {
        SHORT two;
        std::memcpy(&two, in, 2);
        asked = two;
      }
      SHORT count = SHORT(asked > 32767 ? 32767 : asked < -32768 ? -32768 : asked);
      SHORT kept = 0;
      int answer = printer.Control(escape, &count, &kept);
      if (answer <= 0) return answer;
      if (out && outSize >= int(sizeof(int))) {
        const int whole = kept;
        std::memcpy(out, &whole, sizeof whole);
      } else if (out && outSize >= int(sizeof(SHORT))) {
        std::memcpy(out, &kept, sizeof kept);
      }
      return answer;
    }
    case NEXTBAND: {
      RECTS band{0, 0, 0, 0};
      int answer = printer.NextBand(&band);
      if (out && outSize >= int(sizeof(RECT))) *static_cast<RECT*>(out) = RECT{band.left, band.top, band.right, band.bottom};
      return answer;
    }
    default: return printer.Control(escape, const_cast<char*>(in), out);
  }
}

int EscapeOf(HDC hdc, int escape, int inSize, LPCSTR in, int outSize, LPVOID out) {
  return WithPrinter(hdc, 0, [&](DcObj& dc, PrinterDevice& printer) {
    switch (escape) {
      case STARTDOC: {
        DOCINFOA doc{int(sizeof(DOCINFOA)), in, nullptr, nullptr, 0};
        return StartDocA(hdc, &doc) > 0 ? 1 : SP_ERROR;
      }
      case NEWFRAME: return EndPageOf(dc, printer);
      case ENDDOC: return EndDoc(hdc);
      case ABORTDOC: return AbortDoc(hdc);
      case SETABORTPROC: return SetAbortProc(hdc, reinterpret_cast<ABORTPROC>(const_cast<char*>(in)));
      default: return PassEscape(dc, printer, escape, inSize, in, outSize, out);
    }
  });
}

std::shared_ptr<DriverModule> DriverFor(LPCSTR device, LPCSTR port, DriverChoice* choice) {
  if (!ResolveDriver(nullptr, device, port, choice)) return nullptr;
  return DriverModule::Load(choice->module);
}

}  // namespace

extern "C" {

int StartDocA(HDC hdc, const DOCINFOA* info) {
  return WithPrinter(hdc, SP_ERROR, [&](DcObj& dc, PrinterDevice& printer) {
    if (printer.inDoc()) return SP_ERROR;
    dc.pageOpen = false;
    // The driver learns the device context its job belongs to, as with an
    // abort procedure (the spooler names the job's printer from it).
    if (!dc.abortProc) {
      HDC app = hdc;
      printer.Control(SETABORTPROC, &app, nullptr);
    }
    return printer.StartDoc(hdc, info);
  });
}

int StartPage(HDC hdc) {
  return WithPrinter(hdc, SP_ERROR, [&](DcObj& dc, PrinterDevice& printer) {
    if (!printer.inDoc()) return SP_ERROR;
    dc.pageOpen = true;
    return 1;
  });
}

int EndPage(HDC hdc) { return WithPrinter(hdc, SP_ERROR, [&](DcObj& dc, PrinterDevice& p) { return EndPageOf(dc, p); }); }

int EndDoc(HDC hdc) {
  return WithPrinter(hdc, SP_ERROR, [&](DcObj& dc, PrinterDevice& printer) {
    if (!printer.inDoc()) return SP_ERROR;
    if (dc.pageOpen) {
      int answer = EndPageOf(dc, printer);
      if (answer <= 0) return answer;
    }
    return printer.EndDoc();
  });
}

int AbortDoc(HDC hdc) {
  return WithPrinter(hdc, SP_ERROR, [&](DcObj& dc, PrinterDevice& printer) {
    dc.pageOpen = false;
    return printer.AbortDoc();
  });
}

int SetAbortProc(HDC hdc, ABORTPROC proc) {
  return WithPrinter(hdc, SP_ERROR, [&](DcObj& dc, PrinterDevice& printer) {
    dc.abortProc = proc;
    HDC app = hdc;
    return printer.Control(SETABORTPROC, &app, nullptr) > 0 ? 1 : SP_ERROR;
  });
}

int Escape(HDC hdc, int escape, int inSize, LPCSTR inData, LPVOID outData) {
  return EscapeOf(hdc, escape, inSize, inData, outData ? 0x7FFFFFFF : 0, outData);
}

int ExtEscape(HDC hdc, int escape, int inSize, LPCSTR inData, int outSize, LPSTR outData) {
  return EscapeOf(hdc, escape, inSize, inData, outSize, outData);
}

int DeviceCapabilitiesA(LPCSTR device, LPCSTR port, WORD capability, LPSTR output, const DEVMODE* devMode) {
  std::lock_guard<std::recursive_mutex> guard(GdiLock());
  DriverChoice choice;
  auto driver = DriverFor(device, port, &choice);
  if (!driver || !driver->fn().deviceCapabilities) return -1;
  const char* p = choice.port.empty() ? nullptr : choice.port.c_str();
  return int(driver->fn().deviceCapabilities(choice.device.c_str(), p, capability, output, devMode));
}

BOOL PrinterProperties(HWND hwnd, HANDLE printer) {
  DWORD needed = 0;
  GetPrinterA(printer, 2, nullptr, 0, &needed);
  if (needed < sizeof(PRINTER_INFO_2A)) return FALSE;
  std::vector<BYTE> info(needed);
  if (!GetPrinterA(printer, 2, info.data(), needed, &needed)) return FALSE;
  const char* name = reinterpret_cast<const PRINTER_INFO_2A*>(info.data())->pPrinterName;
  if (name == nullptr) return FALSE;
  std::lock_guard<std::recursive_mutex> guard(GdiLock());
  DriverChoice choice;
  auto driver = DriverFor(name, nullptr, &choice);
  if (!driver || !driver->fn().extDeviceModePropSheet) return FALSE;
  std::vector<HPROPSHEETPAGE> pages;
  auto add = [](LPVOID page, LPARAM data) -> BOOL {
    reinterpret_cast<std::vector<HPROPSHEETPAGE>*>(data)->push_back(static_cast<HPROPSHEETPAGE>(page));
    return TRUE;
  };
  const char* port = choice.port.empty() ? nullptr : choice.port.c_str();
  const INT answer = driver->fn().extDeviceModePropSheet(hwnd, reinterpret_cast<HINSTANCE>(driver->module()),
                                                         choice.device.c_str(), port, 0, add, LPARAM(&pages));
  if (answer < 0 || pages.empty()) {
    for (HPROPSHEETPAGE page : pages) DestroyPropertySheetPage(page);
    return FALSE;
  }
  PROPSHEETHEADERA h{};
  h.dwSize = sizeof h;
  h.hwndParent = hwnd;
  h.pszCaption = choice.device.c_str();
  h.nPages = UINT(pages.size());
  h.phpage = pages.data();
  return PropertySheetA(&h) > 0;
}

LONG DocumentPropertiesA(HWND hwnd, HANDLE printer, LPSTR device, DEVMODE* out, DEVMODE* in, DWORD mode) {
  std::lock_guard<std::recursive_mutex> guard(GdiLock());
  DriverChoice choice;
  auto driver = DriverFor(device, nullptr, &choice);
  if (!driver || !driver->fn().extDeviceMode) return -1;
  const char* p = choice.port.empty() ? nullptr : choice.port.c_str();
  return driver->fn().extDeviceMode(hwnd, reinterpret_cast<HINSTANCE>(driver->module()), out, choice.device.c_str(), p,
                                    in, nullptr, WORD(mode));
}

}  // extern "C"
