// Applying mfp-lp's options to the printer's settings record.
#include "print_options.h"

#include <cstring>
#include <cstdlib>

#include "cp1252_edge.h"
#include "win/spooler.h"

namespace mfplp {
namespace {

// DEVMODE values the platform's GDI header leaves to the drivers.
constexpr SHORT kColourMono = 1, kColourColour = 2;          // dmColor
constexpr SHORT kSimplex = 1, kLongEdge = 2, kShortEdge = 3;  // dmDuplex
constexpr DWORD kMediaTypeField = 0x02000000;                 // kMediaTypeField

// The private part's pages-per-sheet field: behind the 148-byte public
// part, at 116 in the driver's private part of both builds' records.
constexpr size_t kPagesPerSheetOffset = 148 + 116;

// Widths of the fixed name fields in the driver's name lists. Capability sizes its buffer from
// these and Names steps by them, so a width that differs from what the driver writes would overrun
// the buffer or cut names in the wrong places.
constexpr size_t kPaperNameSize = 64, kBinNameSize = 24, kMediaNameSize = 64;

// Makes spellings comparable by dropping blanks, hyphens and underscores and lowering ASCII
// letters: "Two-Sided Long_Edge" becomes "twosidedlongedge". Literals compared with a folded
// string must therefore be written without separators and in lower case. Bytes outside ASCII pass
// through unchanged.
std::string Folded(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == ' ' || c == '-' || c == '_') continue;
    out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  }
  return out;
}

// Every alias maps onto one of these.
enum class Setting { kPaper, kOrientation, kResolution, kColor, kDuplex, kPagesPerSheet, kMedia, kSource, kNone };

// Both sides are folded, so the table may keep its hyphens and "Page-Size" still finds "pagesize".
// A name that matches nothing gives kNone, which BuildSettings reports as an unknown option.
Setting SettingNamed(const std::string& name) {
  static const struct {
    const char* name;
    Setting setting;
  } kNames[] = {
      {"paper", Setting::kPaper},           {"media", Setting::kPaper},
      {"pagesize", Setting::kPaper},        {"orientation", Setting::kOrientation},
      {"orientation-requested", Setting::kOrientation}, {"landscape", Setting::kOrientation},
      {"resolution", Setting::kResolution}, {"printer-resolution", Setting::kResolution},
      {"color", Setting::kColor},           {"colour", Setting::kColor},
      {"print-color-mode", Setting::kColor}, {"duplex", Setting::kDuplex},
      {"sides", Setting::kDuplex},          {"pages-per-sheet", Setting::kPagesPerSheet},
      {"number-up", Setting::kPagesPerSheet}, {"media-type", Setting::kMedia},
      {"source", Setting::kSource},         {"media-source", Setting::kSource},
      {"inputslot", Setting::kSource},
  };
  for (const auto& n : kNames)
    if (Folded(name) == Folded(n.name)) return n.setting;
  return Setting::kNone;
}

// The printer's list of `capability` (items of `itemSize` bytes).
std::vector<BYTE> Capability(const std::string& printer, WORD capability, size_t itemSize) {
  // The first call, with no buffer, only asks for the number of items; the second fills the list.
  const int n = DeviceCapabilitiesA(printer.c_str(), nullptr, capability, nullptr, nullptr);
  // A negative answer means failure or an unsupported capability, and zero an empty list. Both
  // become an empty vector, as does an implausibly large count.
  if (n <= 0 || n > 4096) return {};
  // One zeroed item more than announced is allocated as slack; the resize below takes it off
  // again.
  std::vector<BYTE> items(static_cast<size_t>(n) * itemSize + itemSize, 0);
  // A count that changed between the two calls discards the list, since the buffer was sized for
  // the first answer.
  if (DeviceCapabilitiesA(printer.c_str(), nullptr, capability, reinterpret_cast<LPSTR>(items.data()), nullptr) != n)
    return {};
  items.resize(static_cast<size_t>(n) * itemSize);
  return items;
}

// Cuts the raw list into fixed-width fields. A name that fills its whole field has no terminating
// zero, hence strnlen bounded by the width.
std::vector<std::string> Names(const std::string& printer, WORD capability, size_t size) {
  const std::vector<BYTE> raw = Capability(printer, capability, size);
  std::vector<std::string> names;
  for (size_t at = 0; at + size <= raw.size(); at += size)
    names.emplace_back(reinterpret_cast<const char*>(raw.data() + at), strnlen(reinterpret_cast<const char*>(raw.data() + at), size));
  return names;
}

// `perItem` values of T make one item of the list (DC_ENUMRESOLUTIONS
// counts pairs).
template <class T>
std::vector<T> Values(const std::string& printer, WORD capability, size_t perItem = 1) {
  // The item size covers all values of one item: two resolutions with perItem 2 are two items of
  // two LONGs, and come back as four values in a row.
  const std::vector<BYTE> raw = Capability(printer, capability, sizeof(T) * perItem);
  std::vector<T> values(raw.size() / sizeof(T));
  if (!values.empty()) std::memcpy(values.data(), raw.data(), values.size() * sizeof(T));
  return values;
}

// The code of the name (or number) `value` among `names` with their
// `codes`; -1 when the printer offers no such item.
long CodeOf(const std::string& value, const std::vector<std::string>& names, const std::vector<long>& codes) {
  // Names and codes come from separate queries and pair up by index, so the walk ends with the
  // shorter list. Driver names are converted to UTF-8 first because the option value is compared
  // in that encoding.
  for (size_t i = 0; i < names.size() && i < codes.size(); ++i)
    if (Folded(mfptool::Cp1252ToUtf8(names[i])) == Folded(value)) return codes[i];
  char* end = nullptr;
  // A value that is no known name may be the code itself, but only if the whole text is a decimal
  // number and the printer lists that code. With codes 1 and 9 offered, "9" gives 9, while "5" and
  // "9x" give -1.
  const long number = std::strtol(value.c_str(), &end, 10);
  if (!value.empty() && *end == '\0')
    for (long code : codes)
      if (code == number) return code;
  return -1;
}

std::string Choices(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + mfptool::Cp1252ToUtf8(n);
  return out.empty() ? "none" : out;
}

template <class T>
std::vector<long> Longs(const std::vector<T>& values) {
  return std::vector<long>(values.begin(), values.end());
}

}  // namespace

const char* OptionHelp() {
  return "  -o paper=NAME            (media) a paper the printer offers: A4, Letter, ...\n"
         "  -o orientation=portrait|landscape  (orientation-requested=3|4)\n"
         "  -o resolution=DPI        (printer-resolution) a resolution the printer offers\n"
         "  -o color=color|mono      (print-color-mode=color|monochrome)\n"
         "  -o duplex=none|long-edge|short-edge  (sides=one-sided|two-sided-long-edge|...)\n"
         "  -o pages-per-sheet=N     (number-up) 1, 2, 4, ... as the printer offers\n"
         "  -o media-type=NAME       a media type the printer offers\n"
         "  -o source=NAME           (media-source) a paper source the printer offers\n";
}

bool BuildSettings(const std::string& printer, const std::vector<std::pair<std::string, std::string>>& options,
                   int copies, std::vector<BYTE>* record, std::string* error) {
  // From a successful open on, each way out has to close this handle. The caller's record stays
  // untouched until all options have been accepted.
  HANDLE handle = nullptr;
  if (!OpenPrinterA(const_cast<LPSTR>(printer.c_str()), &handle, nullptr)) {
    *error = "unknown printer " + mfptool::Cp1252ToUtf8(printer);
    return false;
  }
  // Mode 0 asks for the size of the whole record, public and private part together. A negative
  // answer is an error and fails the range check below, as does a size too small for a DEVMODE.
  const LONG size = DocumentPropertiesA(nullptr, handle, const_cast<LPSTR>(printer.c_str()), nullptr, nullptr, 0);
  if (size < static_cast<LONG>(sizeof(DEVMODE)) || size > (1 << 20)) {
    ClosePrinter(handle);
    *error = "the printer's driver gives no settings";
    return false;
  }
  // The options are written over the driver's defaults, so a setting nobody names keeps the
  // default value.
  std::vector<BYTE> defaults(static_cast<size_t>(size), 0);
  auto* dm = reinterpret_cast<DEVMODE*>(defaults.data());
  if (DocumentPropertiesA(nullptr, handle, const_cast<LPSTR>(printer.c_str()), dm, nullptr, DM_OUT_BUFFER) < 0) {
    ClosePrinter(handle);
    *error = "the printer's driver gives no settings";
    return false;
  }
  long pagesPerSheet = 0;  // 0: as the printer's settings have it
  // A colour model: the driver says so, or its own settings print in colour
  // (some colour models answer DC_COLORDEVICE with 0 but default to colour).
  const bool colourDevice = DeviceCapabilitiesA(printer.c_str(), nullptr, DC_COLORDEVICE, nullptr, nullptr) > 0 ||
                            ((dm->dmFields & DM_COLOR) && dm->dmColor == kColourColour);
  // Each changed value needs its bit in dmFields as well, because that mask tells the driver which
  // public fields to take.
  dm->dmCopies = static_cast<SHORT>(copies);
  dm->dmFields |= DM_COPIES;
  // Options apply in the order given, so a repeated one overrides the earlier, and the first
  // refused one ends the run.
  for (const auto& [name, value] : options) {
    const std::string v = Folded(value);
    // Always returns false, so a case can write the message and clear ok in one assignment.
    auto bad = [&](const std::string& choices) {
      *error = "the printer offers no " + name + " " + value + " (" + choices + ")";
      return false;
    };
    bool ok = true;
    switch (SettingNamed(name)) {
      case Setting::kPaper: {
        const long code = CodeOf(value, Names(printer, DC_PAPERNAMES, kPaperNameSize),
                                 Longs(Values<SHORT>(printer, DC_PAPERS)));
        if (code <= 0) ok = bad(Choices(Names(printer, DC_PAPERNAMES, kPaperNameSize)));
        // After a refusal this stores the -1 too, which does no harm: ok is false by then and the
        // working copy is dropped before the driver sees it.
        dm->dmPaperSize = static_cast<SHORT>(code);
        dm->dmFields |= DM_PAPERSIZE;
        break;
      }
      // Takes the words, the numbers 3 and 4 of orientation-requested, and true or false if the
      // option itself was called landscape.
      case Setting::kOrientation:
        if (v == "portrait" || v == "3" || (Folded(name) == "landscape" && v == "false"))
          dm->dmOrientation = DMORIENT_PORTRAIT;
        else if (v == "landscape" || v == "4" || (Folded(name) == "landscape" && v == "true"))
          dm->dmOrientation = DMORIENT_LANDSCAPE;
        else
          ok = bad("portrait, landscape");
        dm->dmFields |= DM_ORIENTATION;
        break;
      case Setting::kResolution: {
        std::string number = v;
        // "600 dpi" was folded to "600dpi" and becomes "600" here. A bare "dpi" is left whole and
        // then matches no resolution.
        if (number.size() > 3 && number.compare(number.size() - 3, 3, "dpi") == 0) number.resize(number.size() - 3);
        const std::vector<LONG> pairs = Values<LONG>(printer, DC_ENUMRESOLUTIONS, 2);
        std::string choices;
        long dpi = -1;
        // Steps through the list two values at a time and compares the first of each pair. For
        // 600, 600, 1200, 1200 the choices read "600, 1200", and "1200" sets dpi to 1200.
        for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
          choices += (choices.empty() ? "" : ", ") + std::to_string(pairs[i]);
          if (std::to_string(pairs[i]) == number) dpi = pairs[i];
        }
        if (dpi < 0) ok = bad(choices.empty() ? "none" : choices);
        dm->dmPrintQuality = dm->dmYResolution = static_cast<SHORT>(dpi);
        dm->dmFields |= DM_PRINTQUALITY | DM_YRESOLUTION;
        break;
      }
      // Mono is accepted on every printer, colour just where colourDevice holds; the list of
      // choices in the message follows the same test.
      case Setting::kColor: {
        if (v == "mono" || v == "monochrome" || v == "gray" || v == "grey")
          dm->dmColor = kColourMono;
        else if ((v == "color" || v == "colour") && colourDevice)
          dm->dmColor = kColourColour;
        else
          ok = bad(colourDevice ? "color, mono" : "mono");
        dm->dmFields |= DM_COLOR;
        break;
      }
      case Setting::kDuplex: {
        // Single-sided is accepted even without a duplex unit, so sides=one-sided works on any
        // printer. The two-sided values need the driver to report one.
        const bool duplexDevice = DeviceCapabilitiesA(printer.c_str(), nullptr, DC_DUPLEX, nullptr, nullptr) > 0;
        if (v == "none" || v == "onesided" || v == "simplex")
          dm->dmDuplex = kSimplex;
        else if (duplexDevice && (v == "longedge" || v == "twosidedlongedge" || v == "vertical"))
          dm->dmDuplex = kLongEdge;
        else if (duplexDevice && (v == "shortedge" || v == "twosidedshortedge" || v == "horizontal"))
          dm->dmDuplex = kShortEdge;
        else
          ok = bad(duplexDevice ? "none, long-edge, short-edge" : "none");
        dm->dmFields |= DM_DUPLEX;
        break;
      }
      case Setting::kPagesPerSheet: {
        const std::vector<LONG> offered = Values<LONG>(printer, DC_NUP);
        std::vector<std::string> names;
        // The offered counts serve both as names and as codes, so CodeOf can match them and
        // Choices can list them.
        for (LONG n : offered) names.push_back(std::to_string(n));
        const long n = CodeOf(value, names, Longs(offered));
        // The private field must lie inside this printer's record: the offset is 148 + 116 = 264,
        // so the record needs at least 268 bytes. The number is only remembered here, as the merge
        // below rebuilds the private part.
        if (n <= 0 || defaults.size() < kPagesPerSheetOffset + sizeof(LONG))
          ok = bad(Choices(names));
        else
          pagesPerSheet = n;
        break;
      }
      case Setting::kMedia: {
        const auto names = Names(printer, DC_MEDIATYPENAMES, kMediaNameSize);
        const long code = CodeOf(value, names, Longs(Values<LONG>(printer, DC_MEDIATYPES)));
        // Code 0 passes here, unlike for paper and source, where zero or less is refused.
        if (code < 0) ok = bad(Choices(names));
        dm->dmMediaType = static_cast<DWORD>(code);
        dm->dmFields |= kMediaTypeField;
        break;
      }
      case Setting::kSource: {
        const auto names = Names(printer, DC_BINNAMES, kBinNameSize);
        const long code = CodeOf(value, names, Longs(Values<SHORT>(printer, DC_BINS)));
        if (code <= 0) ok = bad(Choices(names));
        dm->dmDefaultSource = static_cast<SHORT>(code);
        dm->dmFields |= DM_DEFAULTSOURCE;
        break;
      }
      case Setting::kNone:
        *error = "unknown option " + name + " (see --help)";
        ok = false;
        break;
    }
    if (!ok) {
      // The one exit for refused options: the cases only clear ok, so the handle is closed in a
      // single place.
      ClosePrinter(handle);
      return false;
    }
  }
  // The driver merges the changed public fields into its own record and
  // derives its private part from them (a whole record handed in would
  // have its private part, still the defaults', win over them); pages per
  // sheet, a private field, is set in what comes back.
  dm->dmDriverExtra = 0;
  record->assign(static_cast<size_t>(size), 0);
  // Input and output are separate buffers: the changed defaults go in, and the driver's merged
  // record lands in the caller's vector.
  const LONG merged = DocumentPropertiesA(nullptr, handle, const_cast<LPSTR>(printer.c_str()),
                                          reinterpret_cast<DEVMODE*>(record->data()), dm, DM_IN_BUFFER | DM_OUT_BUFFER);
  // Closed before the result is looked at, so success and refusal both release the handle.
  ClosePrinter(handle);
  if (merged < 0) {
    *error = "the printer's driver refused the settings";
    return false;
  }
  // Has to follow the merge, which would otherwise overwrite it. Without the option, the value the
  // driver returned stays.
  if (pagesPerSheet > 0) std::memcpy(record->data() + kPagesPerSheetOffset, &pagesPerSheet, sizeof(LONG));
  return true;
}

// Reads back from the merged record what the summary needs. A record too short for a DEVMODE
// counts as one page a side, single-sided.
SheetUse SheetUseOf(const std::vector<BYTE>& record) {
  SheetUse use;
  if (record.size() < sizeof(DEVMODE)) return use;
  const auto* dm = reinterpret_cast<const DEVMODE*>(record.data());
  use.twoSided = dm->dmDuplex == kLongEdge || dm->dmDuplex == kShortEdge;
  LONG perSide = 1;
  if (record.size() >= kPagesPerSheetOffset + sizeof perSide)
    std::memcpy(&perSide, record.data() + kPagesPerSheetOffset, sizeof perSide);
  // Zero or a negative number counts as one, which also keeps SheetUse::Sheets from dividing by
  // zero.
  use.pagesPerSide = perSide > 1 ? perSide : 1;
  return use;
}

}  // namespace mfplp
