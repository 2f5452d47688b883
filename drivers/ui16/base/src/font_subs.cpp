// The installed faces and the default font substitution table.
#include <algorithm>
#include <cstring>
#include <string>

#include "ui16/model_defaults.h"
#include "ui16/driver_files.h"
#include "ui16/ini_values.h"
#include "ui16/trace.h"
#include "win/strings.h"
#include "win/windowsx.h"

namespace {

const DWORD kMetricsBlock = 32767;  // one font group's metrics at most

bool Installed(const FONTLIST* list, const char* face) {
  for (int i = 0; list != nullptr && i < list->sCount; ++i)
    if (std::strcmp(FontListName(list, i), face) == 0) return true;
  return false;
}

// Builds the table into a buffer of `capacity` bytes (or only sizes it);
// `size` sums every pair offered, added or not.
class TableBuilder {
 public:
  TableBuilder(LPSTR buffer, DWORD capacity) : start_(buffer), end_(buffer), limit_(buffer + capacity) {}

  void Offer(const std::string& sys, const std::string& prt, const char* trace) {
    if (trace != nullptr) Tracef(2, trace, sys.c_str(), prt.c_str());
    size_ += DWORD(sys.size() + 1 + prt.size() + 1);
    if (start_ != nullptr) end_ = FontSubEntry(start_, end_, limit_, sys.c_str(), prt.c_str());
  }
  // Offers the pair and, for a face such as "Arial (TrueType)", the pair of
  // the name before " (" too.
  void OfferWithShortName(const std::string& sys, const std::string& prt, const char* trace, const char* shortTrace) {
    Offer(sys, prt, trace);
    const size_t cut = sys.find(" (");
    if (cut != std::string::npos) Offer(sys.substr(0, cut), prt, shortTrace);
  }
  DWORD Finish() {
    if (start_ != nullptr && end_ < limit_) *end_ = '\0';
    return size_ + 1;
  }

 private:
  LPSTR start_, end_;
  LPCSTR limit_;
  DWORD size_ = 0;
};

void AddResidentFaces(const PRNINFO* info, HFILE file, TableBuilder& table) {
  LPVOID metrics = GlobalAllocPtr(GHND, kMetricsBlock);
  if (metrics == nullptr) {
    Tracef(0, "ERROR: MALLOC(fm) failed\n");
    return;
  }
  std::string previous;
  for (int font = 1; font <= info->sNumResidentFonts; ++font) {
    std::memset(metrics, 0, kMetricsBlock);
    const WORD size = GetXPIFontMetric(file, metrics, kMetricsBlock, font);
    char face[128] = {};
    if (size == 0 || !GetPFMFaceName(metrics, size, face, sizeof face)) continue;
    if (previous != face) {
      Tracef(1, "   Adding a font sub entry for '%s'\n", face);
      table.OfferWithShortName(face, face, nullptr, nullptr);
    }
    previous = face;
  }
  GlobalFreePtr(metrics);
}

}  // namespace

LPSTR FontSubEntry(LPSTR start, LPSTR end, LPCSTR limit, LPCSTR systemFace, LPCSTR printerFace) {
  for (LPSTR p = start; p < end;) {
    const size_t sysLen = std::strlen(p);
    if (std::strcmp(p, systemFace) == 0) {
      Tracef(1, "   DUP sub entry for '%s'\n", systemFace);
      return end;
    }
    p += sysLen + 1;
    p += std::strlen(p) + 1;
  }
  const size_t sys = std::strlen(systemFace) + 1, prt = std::strlen(printerFace) + 1;
  if (size_t(limit - end) < sys + prt + 1) {  // one byte more for the ending empty string
    Tracef(2, "ERROR: font sub entry '%s' => '%s' does not fit, left out\n", systemFace, printerFace);
    return end;
  }
  std::memcpy(end, systemFace, sys);
  std::memcpy(end + sys, printerFace, prt);
  return end + sys + prt;
}

// The enumeration callback: counts the faces (no lists yet) or fills them.
int CALLBACK addFontToList(const LOGFONT* logFont, const TEXTMETRIC*, DWORD fontType, LPARAM data) {
  LPFONTLIST list = reinterpret_cast<LPFONTLIST>(data);
  if (!(fontType & (TRUETYPE_FONTTYPE | DEVICE_FONTTYPE))) return 1;  // raster fonts are not listed
  if (list->lpList == nullptr) {
    list->sCount++;
    return 1;
  }
  if (Installed(list, logFont->lfFaceName) || list->sCount >= list->capacity) return 1;
  lstrcpyn(list->lpNext, logFont->lfFaceName, FONTLIST_NAME_SIZE);
  *list->lpIdNext++ = (fontType & TRUETYPE_FONTTYPE) ? FONTLIST_TRUETYPE : FONTLIST_DEVICE;
  *list->lpCharSetNext++ = logFont->lfCharSet;
  Tracef(2, "   font='%s'  charset=%d\n", list->lpNext, logFont->lfCharSet);
  list->lpNext += FONTLIST_NAME_SIZE;
  list->sCount++;
  return 1;
}

LPFONTLIST EnumSystemFonts(HDC hdc) {
  LPFONTLIST list = static_cast<LPFONTLIST>(GlobalAllocPtr(GHND, sizeof(FONTLIST)));
  if (list == nullptr) {
    Tracef(0, "ERROR: MALLOC(fontlist) failed\n");
    return nullptr;
  }
  EnumFontFamilies(hdc, nullptr, addFontToList, reinterpret_cast<LPARAM>(list));
  const int count = list->sCount;
  list->lpList = static_cast<LPSTR>(GlobalAllocPtr(GHND, (count + 1) * FONTLIST_NAME_SIZE));
  list->lpIdList = static_cast<LONG*>(GlobalAllocPtr(GHND, (count + 1) * sizeof(LONG)));
  list->lpCharSetList = static_cast<SHORT*>(GlobalAllocPtr(GHND, (count + 1) * sizeof(SHORT)));
  if (list->lpList == nullptr || list->lpIdList == nullptr || list->lpCharSetList == nullptr) {
    Tracef(0, list->lpList == nullptr     ? "ERROR: MALLOC(list) failed\n"
              : list->lpIdList == nullptr ? "ERROR: MALLOC(idlist) failed\n"
                                          : "ERROR: MALLOC(charsetlist) failed\n");
    FreeFontList(list);
    return nullptr;
  }
  list->capacity = count;
  list->sCount = 0;
  list->lpNext = list->lpList;
  list->lpIdNext = list->lpIdList;
  list->lpCharSetNext = list->lpCharSetList;
  EnumFontFamilies(hdc, nullptr, addFontToList, reinterpret_cast<LPARAM>(list));
  return list;
}

void FreeFontList(LPFONTLIST list) {
  if (list == nullptr) return;
  GlobalFreePtr(list->lpList);
  GlobalFreePtr(list->lpIdList);
  GlobalFreePtr(list->lpCharSetList);
  GlobalFreePtr(list);
}

DWORD GetDefaultFontSubs(LPCSTR printer, const PRNINFO* info, HFILE file, LPSTR buffer, DWORD capacity,
                         BOOL useIni) {
  TraceEnter("GetDefaultFontSub");
  if (useIni) {
    char ini[DRIVER_PATH_SIZE] = {};
    LPSTR table = nullptr;
    const LONG size = FindIniFile(printer, ini) ? ZRB_ReadFontSubsFromFile(ini, INI_PRINTER_SETTINGS, &table) : -1;
    if (size != -1) {
      if (buffer != nullptr) {
        std::memset(buffer, 0, capacity);
        std::memcpy(buffer, table, std::min<DWORD>(DWORD(size), capacity));
        if (capacity > 0) buffer[capacity - 1] = '\0';
      }
      GlobalFreePtr(table);
      Tracef(1, "<- GetDefaultFontSub  sub_size=%d\n", size);
      return DWORD(size);
    }
  }

  // The display's faces are the installed faces: no context is needed to
  // list them here.
  LPFONTLIST fonts = EnumSystemFonts(nullptr);
  TableBuilder table(buffer, capacity);
  const char* pair = info != nullptr ? info->lpFontSubs : nullptr;
  for (int i = 0; pair != nullptr && i < info->nFontSubs; ++i) {
    const std::string sys = pair, prt = pair + sys.size() + 1;
    pair += sys.size() + 1 + prt.size() + 1;
    if (!Installed(fonts, sys.c_str())) continue;
    table.OfferWithShortName(sys, prt, "   Adding XPI font sub entry '%s' => '%s'\n",
                             "   Adding dummy font sub entry '%s' => '%s'\n");
  }
  if (info != nullptr && info->sNumResidentFonts > 0) AddResidentFaces(info, file, table);
  const DWORD size = table.Finish();
  FreeFontList(fonts);
  Tracef(1, "<- GetDefaultFontSub  sub_size=%d\n", size);
  return size;
}
