// The stored-value sections of a settings file.
#include "ui16/settings_sections.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "ui16/ini_values.h"
#include "win/profile.h"

namespace {

std::string Numbered(const char* name, int i) { return name + std::to_string(i); }

// The text of a field of `width` bytes, whether or not it ends inside it.
std::string FieldText(const char* field, size_t width) { return std::string(field, strnlen(field, width)); }

}  // namespace

BOOL ZRB_WriteDeviceInfoToFile(LPCSTR file, const DEVICE_INFO* info) {
  const char* s = SETTINGS_SECTION_DEVICEINFO;
  WritePrivateProfileString(s, nullptr, nullptr, file);
  return WritePrivateProfileHex(s, "Sources", info->dwSources, file) &&
         WritePrivateProfileHex(s, "Destinations", info->dwDestinations, file) &&
         WritePrivateProfileHex(s, "Options", info->dwOptions, file) &&
         WritePrivateProfileLong(s, "TotalMemory", LONG(info->dwTotalMemory), file);
}

BOOL ZRB_WriteCustomSizesToFile(LPCSTR file, const SIZE_INFO* sizes, int n) {
  const char* s = SETTINGS_SECTION_CUSTOMSIZES;
  if (n < 0 || (n > 0 && sizes == nullptr)) return FALSE;
  WritePrivateProfileString(s, nullptr, nullptr, file);
  if (!WritePrivateProfileInt(s, "NumCustomSizes", SHORT(n), file)) return FALSE;
  for (int i = 0; i < n; ++i) {
    const SIZE_INFO& z = sizes[i];
    if (!WritePrivateProfileString(s, Numbered("CustomName", i).c_str(),
                                   FieldText(z.tcName, sizeof z.tcName).c_str(), file) ||
        !WritePrivateProfileLong(s, Numbered("CustomWidth", i).c_str(), z.lWidth, file) ||
        !WritePrivateProfileLong(s, Numbered("CustomLength", i).c_str(), z.lLength, file) ||
        !WritePrivateProfileLong(s, Numbered("CustomMetric", i).c_str(), z.bMetric, file))
      return FALSE;
  }
  return TRUE;
}

BOOL ZRB_WriteFontSubsToFile(LPCSTR file, const char* table, LONG size) {
  const char* s = SETTINGS_SECTION_FONTSUBS;
  if (size < 0 || (size > 0 && table == nullptr) || size > 0x7FFF) return FALSE;
  WritePrivateProfileString(s, nullptr, nullptr, file);
  if (!WritePrivateProfileInt(s, "FontSubSize", SHORT(size), file)) return FALSE;
  int pairs = 0;
  LONG at = 0;
  while (at < size && table[at] != '\0') {
    const size_t sys = strnlen(table + at, size_t(size - at));
    if (at + LONG(sys) + 1 >= size) break;  // no printer face inside the table
    const LONG prtAt = at + LONG(sys) + 1;
    const size_t prt = strnlen(table + prtAt, size_t(size - prtAt));
    if (prtAt + LONG(prt) >= size) break;  // the printer face does not end inside it
    if (!WritePrivateProfileString(s, Numbered("FontSubSys", pairs).c_str(), std::string(table + at, sys).c_str(),
                                   file) ||
        !WritePrivateProfileString(s, Numbered("FontSubPrt", pairs).c_str(),
                                   std::string(table + prtAt, prt).c_str(), file))
      return FALSE;
    ++pairs;
    at = prtAt + LONG(prt) + 1;
  }
  return WritePrivateProfileInt(s, "NumFontSubs", SHORT(pairs), file);
}
