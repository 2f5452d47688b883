// The installed options, custom sizes and font substitutions of a driver
// INI section.
#include <cstring>
#include <string>

#include "ui16/model_defaults.h"
#include "ui16/ini_values.h"
#include "ui16/trace.h"
#include "win/profile.h"
#include "win/windowsx.h"

namespace {

// Reads three parts of one INI section: the device fields, the list of custom sizes and the font
// substitution table. Both list readers first set the caller's pointer to null, take a count from
// the section and then read numbered keys, starting at 0, into a zeroed global block. The caller
// gets the block only on success; on a failure it is freed and the pointer stays null.
std::string Numbered(const char* base, int i) { return base + std::to_string(i); }

SHORT Read16(LPCSTR section, const std::string& key, SHORT fallback, LPCSTR file) {
  return SHORT(GetPrivateProfileInt16(section, key.c_str(), fallback, file));
}

}  // namespace

// The values already in the structure serve as defaults, so a missing key leaves its field as it
// was. The caller must therefore fill these fields beforehand.
void ZRB_ReadDeviceInfoFromFile(LPCSTR iniPath, LPCSTR section, LPDEVICE_INFO info) {
  info->dwSources = GetPrivateProfileHex(section, "Sources", info->dwSources, iniPath);
  info->dwDestinations = GetPrivateProfileHex(section, "Destinations", info->dwDestinations, iniPath);
  info->dwOptions = GetPrivateProfileHex(section, "Options", info->dwOptions, iniPath);
  info->dwTotalMemory = DWORD(GetPrivateProfileLong(section, "TotalMemory", LONG(info->dwTotalMemory), iniPath));
}

int ZRB_ReadCustomSizesFromFile(LPCSTR iniPath, LPCSTR section, const PRNINFO* info, LPSIZE_INFO* list) {
  TraceEnter("ZRB_ReadCustomSizesFromFile");
  *list = nullptr;
  int count = Read16(section, "NumCustomSizes", -1, iniPath);
  if (count == -1) {
    Tracef(2, "   No custom size data in section '%s' of file '%s'\n", section, iniPath);
    count = 0;
  } else if (count < 0) {
    Tracef(1, "ERROR: NumCustomSizes %d refused\n", count);
    count = 0;
  } else if (count > CUSTOM_SIZE_MAX) {
    Tracef(2, "ERROR: %d custom sizes listed, only the first %d are read\n", count, CUSTOM_SIZE_MAX);
    count = CUSTOM_SIZE_MAX;
  }
  // One entry more than the count is allocated for the default size at the end. A section without
  // custom sizes thus still yields a block, with a return value of 0.
  LPSIZE_INFO sizes = static_cast<LPSIZE_INFO>(GlobalAllocPtr(GHND, (count + 1) * sizeof(SIZE_INFO)));
  if (sizes == nullptr) {
    Tracef(0, "ERROR: MALLOC(custom_size) failed\n");
    return 0;
  }
  bool failed = false;
  // One incomplete entry discards the whole list. The loop ends after that entry, but all four of
  // its fields are still tested, so the trace names each one missing.
  for (int i = 0; i < count && !failed; ++i) {
    SIZE_INFO& s = sizes[i];
    GetPrivateProfileString(section, Numbered("CustomName", i).c_str(), "", s.tcName, sizeof s.tcName, iniPath);
    // The default -1 marks a missing key, so a stored -1 is refused in the same way.
    s.lWidth = GetPrivateProfileLong(section, Numbered("CustomWidth", i).c_str(), -1, iniPath);
    s.lLength = GetPrivateProfileLong(section, Numbered("CustomLength", i).c_str(), -1, iniPath);
    s.bMetric = Read16(section, Numbered("CustomMetric", i), -1, iniPath);
    if (s.tcName[0] == '\0') failed = true, Tracef(1, "ERROR: No name for custom size %d\n", i);
    if (s.lWidth == -1) failed = true, Tracef(1, "ERROR: No width for custom size %d\n", i);
    if (s.lLength == -1) failed = true, Tracef(1, "ERROR: No length for custom size %d\n", i);
    if (s.bMetric == -1) failed = true, Tracef(1, "ERROR: No metric for custom size %d\n", i);
  }
  if (failed) {
    GlobalFreePtr(sizes);
    count = 0;
  } else {
    ZRB_DefaultCustomSize(&sizes[count], info);
    *list = sizes;
  }
  Tracef(1, "<- ZRB_ReadCustomSizesFromFile  num_custom_sizes=%d\n", count);
  return count;
}

// Returns the size of the whole block, not the bytes used, or -1 when there is no table.
LONG ZRB_ReadFontSubsFromFile(LPCSTR iniPath, LPCSTR section, LPSTR* table) {
  TraceEnter("ZRB_ReadFontSubsFromFile");
  *table = nullptr;
  const int size = Read16(section, "FontSubSize", -1, iniPath);
  const int pairs = Read16(section, "NumFontSubs", -1, iniPath);
  if (size == -1 || pairs == -1) return -1;
  if (size <= 0 || pairs < 0) {
    Tracef(2, "ERROR: font substitution table refused.  size=%d  pairs=%d\n", size, pairs);
    return -1;
  }
  LPSTR block = static_cast<LPSTR>(GlobalAllocPtr(GHND, size));
  if (block == nullptr) {
    Tracef(0, "ERROR: MALLOC(font_sub) failed\n");
    return -1;
  }
  // The zeroed rest of the block ends the table, so a pair is written only
  // when one byte stays free behind it.
  int used = 0;
  bool full = false;
  for (int i = 0; i < pairs; ++i) {
    char sys[128] = {}, prt[128] = {};
    GetPrivateProfileString(section, Numbered("FontSubSys", i).c_str(), "", sys, sizeof sys, iniPath);
    GetPrivateProfileString(section, Numbered("FontSubPrt", i).c_str(), "", prt, sizeof prt, iniPath);
    if (sys[0] == '\0') {
      Tracef(1, "ERROR: Font sub %d is missing\n", i);
      GlobalFreePtr(block);
      return -1;
    }
    // Both strings count with their terminators: "Arial" and "Helvetica" need 6 + 10 = 16 bytes.
    // An empty table of 17 bytes takes them, one of 16 does not.
    const int need = int(std::strlen(sys) + 1 + std::strlen(prt) + 1);
    if (full || used + need + 1 > size) {
      if (!full) Tracef(3, "ERROR: font subs %d to %d do not fit in %d bytes, dropped\n", i, pairs - 1, size);
      // After the first pair that does not fit, later ones are dropped even if shorter. The loop
      // still runs on, because a missing system name further down must refuse the table.
      full = true;
      continue;
    }
    std::strcpy(block + used, sys);
    std::strcpy(block + used + std::strlen(sys) + 1, prt);
    used += need;
  }
  *table = block;
  Tracef(1, "<- ZRB_ReadFontSubsFromFile  font_sub_size=%d\n", size);
  return size;
}
