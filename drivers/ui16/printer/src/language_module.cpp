// The printer build's language module. The language table is keyed by the
// Windows primary-language numbers, so every locale finds its own code (a
// table stored in row order would give Romanian and every language after it
// the code of another language).
#include "ui16/language_module.h"

#include <string>

#include "ui16/driver_files.h"
#include "ui16/trace.h"
#include "ui16/user_locale.h"
#include "win/module.h"
#include "win/profile.h"
#include "win/strings.h"

namespace {

struct LanguageRow {
  int primary;
  const char* codes[20];  // by sub-language 1, 2, ...; ended by null
};

const LanguageRow kLanguages[] = {
    {0x01, {"SAUD", "IRAQ", "EGYP", "LIBY", "ALGE", "MORO", "TUNI", "OMAN", "YEME", "SYRI", "JORD", "LEBA", "KUWA",
            "UAE", "BAHR", "QATA"}},
    {0x02, {"BULG"}},
    {0x03, {"CATA"}},
    {0x04, {"CTRA", "CSIM", "CHON", "CSIN"}},
    {0x05, {"CZEC"}},
    {0x06, {"DANI"}},
    {0x07, {"GERM", "GSWI", "GAUS", "GLUX", "GLIE"}},
    {0x08, {"GREE"}},
    {0x09, {"ENUS", "ENUK", "ENAU", "ENCA", "ENNZ", "ENEI", "ENSA", "ENJA", "ENCR", "ENBE", "ENTR"}},
    {0x0A, {"SCAS", "SMEX", "SMOD", "SGUA", "SCOS", "SPAN", "SDOM", "SVEN", "SCOL", "SPER", "SARG", "SECU", "SCHI",
            "SURU", "SPAR", "SBOL", "SELS", "SHON", "SNIC", "SPUE"}},
    {0x0B, {"FINN"}},
    {0x0C, {"FREN", "FBEL", "FCAN", "FSWI", "FLUX"}},
    {0x0D, {"HEBR"}},
    {0x0E, {"HUNG"}},
    {0x0F, {"ICEL"}},
    {0x10, {"ITAL", "ISWI"}},
    {0x11, {"JAPA"}},
    {0x12, {"KORE", "KJOH"}},
    {0x13, {"DUTC", "DBEL"}},
    {0x14, {"BOKM", "NYNO"}},
    {0x15, {"POLI"}},
    {0x16, {"BRAZ", "PORT"}},
    {0x18, {"ROMA"}},
    {0x19, {"RUSS"}},
    {0x1A, {"CROA", "SLAT", "SCYR"}},  // Croatian, Serbian (Latin), Serbian (Cyrillic)
    {0x1B, {"SLOK"}},
    {0x1C, {"ALBA"}},
    {0x1D, {"SWED", "SFIN"}},
    {0x1E, {"THAI"}},
    {0x1F, {"TURK"}},
    {0x21, {"INDO"}},
    {0x22, {"UKRA"}},
    {0x23, {"BELA"}},
    {0x24, {"SLON"}},
    {0x25, {"ESTO"}},
    {0x26, {"LATV"}},
    {0x27, {"LITH"}},
    {0x29, {"FARS"}},
    {0x2A, {"VIET"}},
    {0x2D, {"BASQ"}},
    {0x36, {"AFRI"}},
    {0x38, {"FAER"}},
};

const char kEnglish[] = "ENUS";

// The module a code names, loaded: its override in printer data (when there
// is a code) or the driver's "ML.DLL".
HINSTANCE LoadByCode(LPCSTR printer, const char* code, const char* defaultName) {
  char path[DRIVER_PATH_SIZE] = {};
  if (!FindDependentFile(printer, code, defaultName, path)) return nullptr;
  HINSTANCE module = LoadLibrary(path);
  if (module == nullptr) Tracef(1, "ERROR: LoadLibrary(%s) failed\n", path);
  return module;
}

}  // namespace

const char* LanguageCode(int primary, int sub) {
  if (primary == 0) return sub >= 0 && sub <= 2 ? "NEUT" : nullptr;
  if (sub < 1) return nullptr;
  for (const LanguageRow& row : kLanguages) {
    if (row.primary != primary) continue;
    for (int i = 0; i < int(std::size(row.codes)) && row.codes[i] != nullptr; ++i)
      if (i == sub - 1) return row.codes[i];
    return nullptr;
  }
  return nullptr;
}

HINSTANCE LoadNLS(LPCSTR printer, NLS_CHOICE* choice) {
  const DWORD locale = GetLocale();
  int primary = int(locale & 0x3FF), sub = int((locale >> 10) & 0x3F);
  const char* code = LanguageCode(primary, sub);
  // A language of the table without a code for its sub-language looks for
  // the driver's module alone; one outside the table is English directly.
  const bool inTable = code != nullptr || LanguageCode(primary, 1) != nullptr;
  HINSTANCE module = inTable ? LoadByCode(printer, code, "ML.DLL") : nullptr;
  if (module == nullptr) {
    code = kEnglish;
    primary = 9;
    sub = 1;
    module = LoadByCode(printer, code, (std::string(code) + ".DLL").c_str());
    if (module == nullptr) module = LoadByCode(printer, code, "ML.DLL");
  }
  if (choice != nullptr) {
    char help[DRIVER_PATH_SIZE] = {};
    FindDependentFile(printer, code != nullptr ? (std::string(code) + "help").c_str() : nullptr, "ML.HLP", help);
    lstrcpyn(choice->tcHelpFile, (std::string(help) + ">standard").c_str(), sizeof choice->tcHelpFile);
    choice->sLanguage = SHORT(primary);
    choice->sSubLanguage = SHORT(sub);
    GetProfileString("intl", "sDecimal", ".", choice->tcDot, sizeof choice->tcDot);
  }
  return module;
}
