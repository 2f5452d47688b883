// coverpage: prints the cover page of the current fax job as a one-page job
// of its own on the fax printer, recorded into coverpage.WM in the system
// directory, where the fax job start takes it from.
//   coverpage [<Windows path of an existing file for the result record>]
// Everything else comes from the per-user fax values ("DriverPath",
// "CoverPagePout", "CountPout"), the destinations file and the installed
// template. Exit 0 when the page was printed (and the result record, when
// asked for, written); -1 when nothing was printed (no printer, its settings
// unreadable, a page too large for the driver); -2 when the result record
// cannot be written, -3 when it was written short.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cover_geometry.h"
#include "cover_template.h"
#include "faxrec/records.h"
#include "faxrec/store.h"
#include "print_cover.h"
#include "result_record.h"
#include "win/files.h"
#include "win/gdi.h"
#include "win/module.h"
#include "win/resource.h"
#include "win/spooler.h"
#include "win/thread.h"
#include "win/windowsx.h"

namespace {

constexpr int kNotPrinted = -1, kRecordNotWritten = -2, kRecordShort = -3;

template <class T>
struct FaxValue {
  explicit FaxValue(const char* name)
      : block(static_cast<T*>(GetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, name, sizeof(T)))) {}
  ~FaxValue() {
    if (block) GlobalFreePtr(block);
  }
  T* block;
};

template <size_t N>
std::string Field(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// The fixed texts from the destinations sheet's string table.
void LoadTexts(cover::CoverPage* page) {
  HMODULE strings = LoadLibraryA("rcptdlg32.DLL");
  if (!strings) std::fprintf(stderr, "coverpage: rcptdlg32.DLL cannot be loaded; the labels stay empty\n");
  for (int i = 0; i < cover::kTextCount; ++i) {
    char text[128] = {};
    if (strings) LoadStringA(strings, UINT(cover::kFirstText + i), text, sizeof text);
    page->texts[i] = text;
  }
  if (strings) FreeLibrary(strings);
}

// The printer's current settings, changed for the cover page (portrait, and
// colour where it says monochrome) and merged by the driver. Empty when the
// printer cannot be opened or its settings cannot be read.
std::vector<BYTE> CoverSettings(const std::string& printer, DEVMODE* current) {
  HANDLE h = nullptr;
  if (!OpenPrinterA(const_cast<LPSTR>(printer.c_str()), &h, nullptr)) return {};
  std::vector<BYTE> merged;
  LPSTR device = const_cast<LPSTR>(printer.c_str());
  const LONG size = DocumentPropertiesA(nullptr, h, device, nullptr, nullptr, 0);
  if (size >= LONG(sizeof(DEVMODE))) {
    std::vector<BYTE> read(static_cast<size_t>(size)), changed(static_cast<size_t>(size));
    auto* dm = reinterpret_cast<DEVMODE*>(read.data());
    if (DocumentPropertiesA(nullptr, h, device, dm, nullptr, DM_OUT_BUFFER) >= 0) {
      *current = *dm;
      dm->dmOrientation = DMORIENT_PORTRAIT;
      if ((dm->dmFields & DM_COLOR) && dm->dmColor == 1) dm->dmColor = 2;
      if (DocumentPropertiesA(nullptr, h, device, reinterpret_cast<DEVMODE*>(changed.data()), dm,
                              DM_IN_BUFFER | DM_OUT_BUFFER) >= 0)
        merged = std::move(changed);
    }
  }
  ClosePrinter(h);
  return merged;
}

bool PrintPage(const std::string& printer, const std::vector<BYTE>& settings, const std::string& output,
               const cover::CoverPage& page) {
  HDC dc = CreateDCA("WINSPOOL", printer.c_str(), nullptr, reinterpret_cast<const DEVMODE*>(settings.data()));
  if (!dc) {
    std::fprintf(stderr, "coverpage: no device context on %s\n", printer.c_str());
    return false;
  }
  cover::CoverPage drawn = page;
  drawn.dc = dc;
  DOCINFOA doc{int(sizeof(DOCINFOA)), "MAKE COVER PAGE", output.c_str(), nullptr, 0};
  bool printed = false;
  if (StartDoc(dc, &doc) > 0) {
    const int32_t size[2] = {page.geometry.width, page.geometry.height};
    if (Escape(dc, cover::ESC_COVERPAGE_ID, sizeof size, reinterpret_cast<LPCSTR>(size), nullptr) > 0 &&
        StartPage(dc) > 0) {
      cover::PrintCoverPage(drawn);
      printed = EndPage(dc) > 0 && EndDoc(dc) > 0;
    }
    if (!printed) AbortDoc(dc);
  }
  DeleteDC(dc);
  return printed;
}

// Writes the record over the start of the existing file `path`.
int WriteResult(const std::string& path, const COVERPAGERESULT& result) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return kRecordNotWritten;
  DWORD written = 0;
  const BOOL ok = WriteFile(file, &result, sizeof result, &written, nullptr);
  CloseHandle(file);
  if (!ok) return kRecordNotWritten;
  return written < sizeof result ? kRecordShort : 0;
}

void SetNamedEvent(const std::string& commandLine) {
  const size_t slash = commandLine.find_last_of('\\');
  const std::string name = slash == std::string::npos ? commandLine : commandLine.substr(slash + 1);
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, name.c_str());
  if (event) {
    SetEvent(event);
    CloseHandle(event);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);

  cover::CoverPage page;
  LoadTexts(&page);
  COVERPAGERESULT result{};
  FaxValue<DRIVERSETUP> setup(FAX_VALUE_DRIVERPATH);
  FaxValue<FAXCOVERPAGEINFO> record(FAX_VALUE_COVERPAGEPOUT);
  FaxValue<COUNTINFO> count(FAX_VALUE_COUNTPOUT);
  if (!setup.block || !record.block || !count.block) return kNotPrinted;
  const std::string printer = Field(setup.block->DriverName);
  std::string folder = Field(setup.block->DriverPath);
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  const std::string output = folder + FAX_FILE_COVERMARKER;
  std::memcpy(result.PrinterName, printer.c_str(), printer.size());
  if (output.size() < sizeof result.OutputPath) std::memcpy(result.OutputPath, output.c_str(), output.size());

  DEVMODE current{};
  const std::vector<BYTE> settings = printer.empty() ? std::vector<BYTE>{} : CoverSettings(printer, &current);
  const cover::CoverTemplate style;
  page.record = record.block;
  page.style = &style;
  bool printed = false, known = false;
  if (output.size() >= sizeof result.OutputPath) {
    std::fprintf(stderr, "coverpage: the output path is too long: %s\n", output.c_str());
  } else if (settings.empty()) {
    std::fprintf(stderr, "coverpage: the settings of the printer \"%s\" cannot be read\n", printer.c_str());
  } else if (!cover::ComputeGeometry(*record.block, current.dmYResolution, &page.geometry)) {
    std::fprintf(stderr, "coverpage: no page at %d dpi\n", current.dmYResolution);
  } else {
    known = true;
    result.PageWidth = page.geometry.width;
    result.PageHeight = page.geometry.height;
    result.Resolution = page.geometry.resolution;
    result.TooLarge = cover::TooLarge(page.geometry, current.dmPrintQuality) ? 1 : 0;
    if (result.TooLarge) {
      // The driver keeps 16 bits of each coordinate: such a page would wrap.
      std::fprintf(stderr, "coverpage: a page of %d x %d pixels is too large to print\n", result.PageWidth,
                   result.PageHeight);
    } else {
      LPVOID held = nullptr;
      const int n = ReadRecordFile((folder + FAX_FILE_DESTINATIONS).c_str(), sizeof(USERINFO),
                                   count.block->TotalMember, FAX_MAX_DESTINATIONS, &held);
      const auto* users = static_cast<const USERINFO*>(held);
      page.destinations.assign(users, users + n);
      page.destinationCount = n;
      if (held) GlobalFreePtr(held);
      printed = PrintPage(printer, settings, output, page);
    }
  }
  if (!commandLine.empty()) {
    if (known) {
      const int written = WriteResult(commandLine, result);
      if (written != 0) return written;
    }
    SetNamedEvent(commandLine);
  }
  return printed ? 0 : kNotPrinted;
}
