// A printer's settings, stored values and capabilities in words, as the
// printer's own user-interface module answers them.
#include "show.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "record_text.h"
#include "ui16/caps.h"
#include "ui16/devmode_public.h"
#include "ui16/driver_files.h"
#include "ui16/printer_values.h"
#include "ui16/stored_values.h"
#include "win/gdi.h"
#include "win/module.h"
#include "win/spooler.h"
#include "win/windowsx.h"

namespace mfpprinter {
namespace {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Text is built in a 512-byte buffer, so a result is cut at 511 characters. The format attribute
// on the declaration lets the compiler check the arguments of each call against the format string.
std::string Format(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

// Takes tenths of a millimetre: 2159 gives 215 and remainder 9, so "215.9". The remainder loses
// its sign because the whole part already carries it: -15 prints "-1.5".
std::string Millimetres(LONG tenths) { return Format("%ld.%ld", long(tenths / 10), long(std::abs(tenths % 10))); }

// The label is padded to 18 columns, the length of "font substitutions", so values line up. List
// rows after the first pass an empty label to stay in the same column. The integration tests
// compare these lines with their exact spacing.
std::string Line(const char* label, const std::string& value) { return Format("  %-18s %s\n", label, value.c_str()); }

// The printer's own user-interface module, loaded as the printer driver
// loads it (the module among the installed driver's files), and the
// exports the tool asks: the record's size, the stored record and the
// capabilities. Each build answers from its own record and model layout.
class PrinterModule {
 public:
  static constexpr DWORD kPrivateSizeSelector = 0;  // GUIGETVALUE: the private part's size

  // An early return leaves the export pointers null, so loaded() is false. The name tells the two
  // failures apart: it is empty when the driver's files hold no such module, and set when the
  // module was found but could not be used. ShowPrinter words its message from that.
  explicit PrinterModule(const char* printer) {
    char path[DRIVER_PATH_SIZE] = {};
    // One ending serves both builds, whose modules are FAXUI16.DLL and DRVUI16.DLL.
    if (!FindDependentFile(printer, nullptr, "UI16.DLL", path)) return;
    // The module is loaded by its bare file name, so the folder is dropped; a path without a
    // backslash is taken whole.
    const char* slash = std::strrchr(path, '\\');
    name_ = slash ? slash + 1 : path;
    module_ = LoadLibrary(name_.c_str());
    if (module_ == nullptr) return;
    // The cast is unchecked, so each member's pointer type must match the export's real signature.
    // An export that is not found leaves its pointer null.
    getValue_ = reinterpret_cast<decltype(getValue_)>(GetProcAddress(module_, "GUIGETVALUE"));
    getRecord_ = reinterpret_cast<decltype(getRecord_)>(GetProcAddress(module_, "GUIGETPRINTERDATA"));
    caps_ = reinterpret_cast<decltype(caps_)>(GetProcAddress(module_, "GuiDeviceCapabilities"));
  }
  ~PrinterModule() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  // The object owns one load of the module; a copy would free it a second time.
  PrinterModule(const PrinterModule&) = delete;
  PrinterModule& operator=(const PrinterModule&) = delete;

  const std::string& name() const { return name_; }
  // Must be true before StoredRecord or Capability is called, since both call through the pointers
  // without a test. A module that loads but lacks one of the three exports counts as not loaded.
  bool loaded() const { return getValue_ != nullptr && getRecord_ != nullptr && caps_ != nullptr; }

  // The stored record in `bytes` (its size the module's), or false when
  // nothing is stored.
  bool StoredRecord(const char* printer, std::vector<BYTE>* bytes) const {
    // The two builds have private parts of different length, so the size has to come from the
    // module itself before a buffer can be made.
    const LONG_PTR priv = getValue_(kPrivateSizeSelector, nullptr);
    // Zero, negative and over-large answers are turned away before the cast to size_t, where a
    // negative number would become an enormous allocation.
    if (priv <= 0 || priv > 0xFFFF) return false;
    bytes->assign(sizeof(DEVMODE) + size_t(priv), 0);
    // Only an answer of 1 means a record was read. On any other answer the buffer still has its
    // full size, so callers must go by the result and not by whether `bytes` is empty.
    return getRecord_(printer, bytes->data(), nullptr) == 1;
  }

  LONG Capability(const char* printer, int index, void* output) const { return caps_(printer, index, output); }

 private:
  std::string name_;
  HMODULE module_ = nullptr;
  LONG_PTR (*getValue_)(DWORD, void*) = nullptr;
  LONG (*getRecord_)(LPCSTR, void*, LPVOID) = nullptr;
  LONG (*caps_)(LPCSTR, int, LPVOID) = nullptr;
};

// A list capability: the count, then the entries.
template <class T>
std::vector<T> List(const PrinterModule& ui, const char* printer, int index, int perEntry = 1) {
  // Asked twice: with a null output the module returns the number of entries, then it fills a
  // buffer of that many. `perEntry` is the number of T in one entry, so 3 papers with 2 SHORTs
  // each need 6 elements. A count of zero or below gives an empty list and no second call. T must
  // be the element type the module writes, because the buffer goes over untyped.
  const LONG n = ui.Capability(printer, index, nullptr);
  std::vector<T> v(size_t(n > 0 ? n * perEntry : 0));
  if (n > 0) ui.Capability(printer, index, v.data());
  return v;
}

// The module returns names as fixed fields of `size` characters laid end to end. A name that fills
// its field has no closing zero, hence strnlen with the field size as its limit.
std::vector<std::string> Names(const PrinterModule& ui, const char* printer, int index, int size) {
  const std::vector<char> raw = List<char>(ui, printer, index, size);
  std::vector<std::string> out;
  for (size_t i = 0; i + size_t(size) <= raw.size(); i += size_t(size))
    out.emplace_back(raw.data() + i, strnlen(raw.data() + i, size_t(size)));
  return out;
}

std::string PrinterSection(const char* printer, bool* known) {
  std::string out = Format("Printer %s\n", printer);
  // Zeroed so that a lookup that writes nothing leaves an empty text; an empty path then selects
  // "(no model file)".
  char path[DRIVER_PATH_SIZE] = {}, model[MODEL_NAME_SIZE] = {};
  GetModelName(printer, model);
  FindDependentFile(printer, "XPI", ".XPI", path);
  out += Line("model", std::string(model) + (path[0] ? std::string(" (") + path + ")" : " (no model file)"));
  HANDLE h = nullptr;
  if (OpenPrinterA(const_cast<LPSTR>(printer), &h, nullptr)) {
    DWORD needed = 0;
    // The first call has no buffer and serves only to learn the size; the second fetches the data.
    GetPrinterA(h, 2, nullptr, 0, &needed);
    std::vector<BYTE> buf(needed);
    if (needed > 0 && GetPrinterA(h, 2, buf.data(), needed, &needed)) {
      // The structure's strings are pointers into `buf`, so they are copied into the output while
      // the buffer exists. A null port or print processor prints as empty.
      const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(buf.data());
      out += Line("port", info->pPortName ? info->pPortName : "");
      out += Line("print processor", info->pPrintProcessor ? info->pPrintProcessor : "");
    }
    ClosePrinter(h);
    *known = true;
  } else {
    out += Line("spooler", "no such printer");
    *known = false;
  }
  return out;
}

// The settings in words, read by field name from the record's view: the
// fields both builds have, and the media and watermark fields of each.
std::string SettingsSection(const RecordView& view, const BYTE* record) {
  // Each record starts with the public DEVMODE, and the build's private part follows it. Public
  // fields are read directly, private ones through the view.
  const DEVMODE& dm = *reinterpret_cast<const DEVMODE*>(record);
  // A field the record's build does not have reads as 0 instead of failing.
  auto number = [&](const char* name) { return FieldNumber(view, record, name).value_or(0); };
  std::string out = Format("Settings (%s build's record, %zu bytes)\n", view.build, view.size);
  out += Line("paper", Format("%d, %s x %s mm, %s", dm.dmPaperSize, Millimetres(dm.dmPaperWidth).c_str(),
                              Millimetres(dm.dmPaperLength).c_str(),
                              dm.dmOrientation == DMORIENT_PORTRAIT ? "portrait" : "landscape"));
  out += Line("source", Format("%d", dm.dmDefaultSource));
  out += Line("resolution", Format("%d x %d dpi (row %lld, Windows value %lld)", dm.dmPrintQuality, dm.dmYResolution,
                                   number("gui_info.sResolution"), number("ulResolution")));
  out += Line("copies", Format("%d", dm.dmCopies));
  out += Line("colour", dm.dmColor == DMCOLOR_COLOR ? "colour" : "monochrome");
  out += Line("duplex", dm.dmDuplex == 0 ? "no duplex unit" : Format("%d", dm.dmDuplex));
  // Whether the record has this field decides the form: a media name where it exists, otherwise
  // the row number in the model's media list, as in "row 1".
  if (const auto media = FieldText(view, record, "cMediaType"))
    out += Line("media", media->empty() ? "(none)" : *media);
  else
    out += Line("media", Format("row %lld", number("sMediaTypeIndex")));
  // The watermark's file goes by one of two field names depending on the build; with neither, the
  // name stays empty and the type is still printed.
  auto wm = FieldText(view, record, "wcWMFileName");
  if (!wm) wm = FieldText(view, record, "wcWMOverlayName");
  out += Line("watermark", Format("type 0x%02llX %s", number("ulWMType"), wm.value_or("").c_str()));
  out += Line("front cover", number("sFrontCover") ? Format("on, paper %lld", number("sFrontPaperSize"))
                                                   : std::string("off"));
  out += Line("page language", Format("level %lld, features 0x%08llX%s", number("sLanguageLevel"),
                                      number("ulLanguageFeatures"), number("sNoPJL") ? ", no PJL" : ""));
  return out;
}

// `view` is null when no record is stored or its size is unknown. The rest of the section does not
// need it; only the custom sizes' numbers do, and they then count from 0.
std::string StoredSection(const char* printer, const RecordView* view) {
  std::string out = "Printer data\n";
  LPDEVICE_INFO di = GetDeviceInfo(printer, nullptr);
  if (di != nullptr) {
    out += Line("installed", Format("sources 0x%08lX  destinations 0x%08lX  options 0x%08lX  memory %lu",
                                    static_cast<unsigned long>(di->dwSources),
                                    static_cast<unsigned long>(di->dwDestinations),
                                    static_cast<unsigned long>(di->dwOptions),
                                    static_cast<unsigned long>(di->dwTotalMemory)));
    // The caller owns the returned block and must free it, as with the custom sizes and the font
    // table below.
    GlobalFreePtr(di);
  }
  out += Line("memory", Format("%ld", long(GetMemory(printer))));
  out += Line("arbitrary margins", Format("%lu", static_cast<unsigned long>(GetArbitraryMargins(printer))));
  LPSIZE_INFO sizes = nullptr;
  const int n = GetCustomSizes(printer, nullptr, &sizes);
  // Numbers run on from the build's first custom paper number: 257 for the fax build, 448 for the
  // printer build. Sizes are stored in hundredths of a millimetre, so 12700 / 10 = 1270 tenths,
  // printed as 127.0.
  for (int k = 0; k < n; ++k)
    out += Line(k == 0 ? "custom sizes" : "", Format("%d \"%s\" %s x %s mm", (view ? view->customPaperFirst : 0) + k, sizes[k].tcName,
                                                     Millimetres(sizes[k].lWidth / 10).c_str(),
                                                     Millimetres(sizes[k].lLength / 10).c_str()));
  if (n == 0) out += Line("custom sizes", "none");
  GlobalFreePtr(sizes);
  LPSTR table = nullptr;
  const DWORD size = GetFontSubs(printer, &table);
  std::string pairs;
  // The table is a run of zero-ended strings in pairs, the font and then its substitute, closed by
  // an empty string: A, B, C, D gives "A => B, C => D". The walk ends at the empty name or at the
  // table's size, and does not start when there is no table.
  for (const char* p = table; p != nullptr && p < table + size && *p != '\0';) {
    const char* prt = p + std::strlen(p) + 1;
    pairs += (pairs.empty() ? "" : ", ") + std::string(p) + " => " + prt;
    p = prt + std::strlen(prt) + 1;
  }
  GlobalFreePtr(table);
  out += Line("font substitutions", pairs.empty() ? "none" : pairs);
  return out;
}

std::string CapabilitiesSection(const PrinterModule& ui, const char* printer) {
  std::string out = "Capabilities\n";
  const auto papers = List<SHORT>(ui, printer, DC_PAPERS);
  // Two SHORTs for each paper, so paper i has its width at 2i and its length at 2i + 1.
  const auto sizes = List<SHORT>(ui, printer, DC_PAPERSIZE, 2);
  const auto paperNames = Names(ui, printer, DC_PAPERNAMES, CAPS_PAPERNAME_SIZE);
  // The paper numbers lead and the other two lists are matched by position. If one of them is
  // shorter, the row shows an empty name or 0.0 instead of reading past its end.
  for (size_t i = 0; i < papers.size(); ++i)
    out += Line(i == 0 ? "papers" : "",
                Format("%5d  %-28s %s x %s mm", papers[i], (i < paperNames.size() ? paperNames[i] : "").c_str(),
                       Millimetres(i * 2 + 1 < sizes.size() ? sizes[i * 2] : 0).c_str(),
                       Millimetres(i * 2 + 1 < sizes.size() ? sizes[i * 2 + 1] : 0).c_str()));
  const auto bins = List<SHORT>(ui, printer, DC_BINS);
  const auto binNames = Names(ui, printer, DC_BINNAMES, CAPS_BINNAME_SIZE);
  for (size_t i = 0; i < bins.size(); ++i)
    out += Line(i == 0 ? "bins" : "", Format("%5d  %s", bins[i], i < binNames.size() ? binNames[i].c_str() : ""));
  const auto res = List<LONG>(ui, printer, DC_ENUMRESOLUTIONS, 2);
  std::string resText;
  for (size_t i = 0; i + 1 < res.size(); i += 2) resText += Format("%s%ld x %ld", i ? ", " : "", long(res[i]), long(res[i + 1]));
  out += Line("resolutions", resText + " dpi");
  const auto mediaNames = Names(ui, printer, DC_MEDIATYPENAMES, CAPS_PAPERNAME_SIZE);
  const auto mediaTypes = List<LONG>(ui, printer, DC_MEDIATYPES);
  // Here the names lead, and a missing type number shows as 0.
  for (size_t i = 0; i < mediaNames.size(); ++i)
    out += Line(i == 0 ? "media types" : "",
                Format("%5ld  %s", long(i < mediaTypes.size() ? mediaTypes[i] : 0), mediaNames[i].c_str()));
  // Zeroed, so the line is empty if the module writes no text.
  char personality[CAPS_PERSONALITY_SIZE] = {};
  ui.Capability(printer, DC_PERSONALITY, personality);
  out += Line("page language", personality);
  // Both extents come packed in the return value, width in the low word and length in the high
  // word, in tenths of a millimetre. 0x0B9A0834 would read as 210.0 x 297.0 mm.
  const LONG minExtent = ui.Capability(printer, DC_MINEXTENT, nullptr);
  const LONG maxExtent = ui.Capability(printer, DC_MAXEXTENT, nullptr);
  out += Line("extent", Format("%s x %s mm to %s x %s mm", Millimetres(SHORT(minExtent)).c_str(),
                               Millimetres(SHORT(minExtent >> 16)).c_str(), Millimetres(SHORT(maxExtent)).c_str(),
                               Millimetres(SHORT(maxExtent >> 16)).c_str()));
  std::string nup;
  for (LONG n : List<LONG>(ui, printer, DC_NUP)) nup += Format("%s%ld", nup.empty() ? "" : " ", long(n));
  out += Line("pages per sheet", nup);
  out += Line("duplex", ui.Capability(printer, DC_DUPLEX, nullptr) ? "yes" : "no");
  out += Line("colour", ui.Capability(printer, DC_COLORDEVICE, nullptr) ? "yes" : "no");
  out += Line("staple", ui.Capability(printer, DC_STAPLE, nullptr) ? "yes" : "no");
  out += Line("copies", Format("%ld", long(ui.Capability(printer, DC_COPIES, nullptr))));
  out += Line("print rate", Format("%ld pages per minute", long(ui.Capability(printer, DC_PRINTRATE, nullptr))));
  out += Line("printer memory", Format("%ld bytes", long(ui.Capability(printer, DC_PRINTERMEM, nullptr))));
  out += Line("fields", Format("0x%08lX", static_cast<unsigned long>(ui.Capability(printer, DC_FIELDS, nullptr))));
  return out;
}

}  // namespace

// `*text` is filled on every path, so a caller can print it after a false result too. False also
// covers a printer whose user-interface module cannot be used; a printer with no stored settings
// still gives true.
bool ShowPrinter(const std::string& printer, bool allFields, std::string* text) {
  const char* p = printer.c_str();
  bool known = false;
  std::string out = PrinterSection(p, &known);
  if (!known) {
    *text = out;
    return false;
  }
  // Lives until the function returns, which keeps the module loaded for all the questions below.
  const PrinterModule ui(p);
  if (!ui.loaded()) {
    *text = out + Line("driver", ui.name().empty() ? "no user-interface module among the driver's files"
                                                   : "cannot load " + ui.name());
    return false;
  }
  out += Line("settings module", ui.name());
  std::vector<BYTE> record;
  const bool stored = ui.StoredRecord(p, &record);
  // The record's size alone identifies its build. An unknown size leaves the view null, and the
  // settings then shrink to a line with the byte count.
  const RecordView* view = stored ? RecordViewOfSize(record.size()) : nullptr;
  if (view != nullptr) out += SettingsSection(*view, record.data());
  else out += stored ? Format("Settings\n  a record of %zu bytes, of no known build\n", record.size())
                     : std::string("Settings\n  none stored\n");
  out += StoredSection(p, view) + CapabilitiesSection(ui, p);
  if (allFields && view != nullptr) out += "Settings record\n" + RecordText(*view, record.data());
  *text = out;
  return true;
}

}  // namespace mfpprinter
