/*
 * Fills the configuration record in two layers: ConfigDefaults sets the whole record for the
 * module kind, then ImoConfigParse overwrites only the fields whose keys the profile file holds,
 * so the defaults have to be in place before the parse. Reader tells a missing key from a present
 * one by marker values handed to the profile calls as their defaults. SplitArgumentText stands
 * apart and cuts a path and a section name out of an argument text.
 */
#include "config.h"

#include <cstring>

#include "log.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/kobject.h"
#include "win/profile.h"

namespace ocm {

namespace {

// What a key answers when it is not in the file (13 bytes with the zero).
constexpr char kMissingText[] = "!@*&()^&%%22";
static_assert(sizeof kMissingText == 13);
// A key set to 2147483647 in the file therefore counts as missing.
constexpr UINT kMissingNumber = 0x7FFFFFFF;

struct Reader {
  ModuleKind kind;
  const char* section;
  const char* file;

  // The comparison takes in the closing zero, so a longer value that merely begins with the marker
  // still counts as present. `value` must hold at least 13 bytes.
  bool Text(const char* key, char* value, DWORD size) const {
    GetPrivateProfileString(section, key, kMissingText, value, size, file);
    return std::memcmp(value, kMissingText, sizeof kMissingText) != 0;
  }

  void Number(const char* key, LONG& field) const {
    const UINT value = GetPrivateProfileInt(section, key, static_cast<INT>(kMissingNumber), file);
    if (value != kMissingNumber) field = static_cast<LONG>(value);
  }
  void Number(const char* key, DWORD& field) const {
    const UINT value = GetPrivateProfileInt(section, key, static_cast<INT>(kMissingNumber), file);
    if (value != kMissingNumber) field = value;
  }
  void Number(const char* key, SHORT& field) const {
    const UINT value = GetPrivateProfileInt(section, key, static_cast<INT>(kMissingNumber), file);
    // Keeps the low 16 bits: 65535 becomes -1.
    if (value != kMissingNumber) field = static_cast<SHORT>(value & 0xFFFF);
  }

  void Path(const char* key, char (&field)[kConfigPathSize]) const {
    char value[kConfigPathSize];
    // Read into a local buffer first, since a missing key would otherwise put the marker text over
    // the default.
    if (Text(key, value, sizeof value)) std::memcpy(field, value, sizeof value);
  }

  // Flags; `mask` limits what the file may set.
  void Flags(const char* key, DWORD& field, DWORD mask = 0xFFFFFFFF) const {
    char value[kConfigPathSize];
    // Bits outside `mask` keep their former value: with mask 0xFF, a field of 1 and a list of
    // 0x102 give 2.
    if (Text(key, value, sizeof value)) field = (field & ~mask) | (ParseFlagList(kind, value) & mask);
  }
};

}  // namespace

void ConfigDefaults(ModuleKind kind, ImoConfig& c) {
  // Fields not set below, `loaded` and both paths among them, start at zero or empty.
  std::memset(&c, 0, sizeof c);
  const bool printer = kind == ModuleKind::kPrinter;
  c.dpiX = printer ? 1200 : 600;
  c.dpiY = 600;
  c.cmm = printer ? 1 : 0;
  c.hts = 1;
  c.format = printer ? 0x4080 : 0x80;
  c.caps = printer ? 0x140 : 0;
  c.feededge = 1;
  c.duplexMode = 1;
  c.mediaFlags = printer ? 0 : 4;
  c.options = printer ? 9 : 5;
  c.intentText = printer ? 1 : 0;
  c.intentImage = printer ? 2 : 0;
  c.intentGraphics = printer ? 1 : 0;
  c.preserveKText = printer ? 1 : 0;
  c.brushScaleDpi = 150;
  c.penScaleDpi = 300;
}

DWORD ImoConfigParse(ModuleKind kind, const char* path, const char* section, ImoConfig& c) {
  char full[kConfigPathSize];
  char* filePart = nullptr;
  const DWORD length = GetFullPathNameA(path, sizeof full, full, &filePart);
  if (length == 0) return GetLastError() ? GetLastError() : ERROR_INVALID_NAME;
  // When the buffer is too small the call returns the size it needs, so a length at or above the
  // buffer's means `full` was not filled.
  if (length >= sizeof full) return ERROR_FILENAME_EXCED_RANGE;

  // The profile calls answer alike for a missing file and a missing key; only opening the file
  // tells them apart.
  HANDLE probe = CreateFileA(full, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe == INVALID_HANDLE_VALUE) {
    Log(ENG_LOG_NOTICE, "ImoConfigParse", "Could not open configuration file, using defaults; pName: %s", full);
    return 0;
  }
  CloseHandle(probe);
  // Set even when the file lacks the section; every key is then missing and the defaults stand.
  c.loaded = 1;

  const Reader r{kind, section, full};
  r.Number("dpi.x", c.dpiX);
  r.Number("dpi.y", c.dpiY);
  r.Path("halftone", c.halftone);
  r.Path("profile", c.profile);
  r.Flags("cmm", c.cmm);
  r.Flags("hts", c.hts);
  r.Flags("format", c.format);
  r.Flags("caps", c.caps);
  r.Flags("feededge", c.feededge);
  r.Flags("duplexMode", c.duplexMode, 0xFF);
  r.Flags("mediaFlags", c.mediaFlags);
  r.Flags("options", c.options);
  r.Flags("manDuplexFlags", c.manDuplexFlags);
  r.Number("manDuplexBin", c.manDuplexBin);
  r.Flags("intentText", c.intentText);
  r.Flags("intentImage", c.intentImage);
  r.Flags("intentGraphics", c.intentGraphics);
  r.Flags("preserveKText", c.preserveKText);
  r.Flags("preserveKImage", c.preserveKImage);
  r.Flags("preserveKGraphics", c.preserveKGraphics);
  r.Number("brightness", c.brightness);
  r.Number("contrast", c.contrast);
  r.Flags("errDiff", c.errDiff);
  r.Flags("transMode", c.transMode);
  r.Number("brushScaleDpi", c.brushScaleDpi);
  r.Number("penScaleDpi", c.penScaleDpi);
  return 0;
}

bool SplitArgumentText(const char* text, std::string& path, std::string& section) {
  path.clear();
  section.clear();
  if (!text) return true;
  int field = 0;
  for (const char* p = text; *p;) {
    const char* start = p;
    while (*p && *p != ',') ++p;
    const size_t length = static_cast<size_t>(p - start);
    if (*p == ',') ++p;
    if (length == 0) continue;  // an empty field leaves its target to the next one
    // Only non-empty fields are counted: "a,,b.ini,c" gives path "b.ini" and section "c".
    ++field;
    if (field != 2 && field != 3) continue;
    // Only the two stored fields are measured. When the section is too long, `path` has already
    // been filled.
    if (length >= kConfigPathSize) return false;
    (field == 2 ? path : section).assign(start, length);
  }
  if (!path.empty() && section.empty()) section = "default";
  return true;
}

}  // namespace ocm
