// Overlay files of the overlay folder (ui16/overlay_files.h).
#include "ui16/overlay_files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "ui16/filewrap.h"
#include "ui16/language_module.h"
#include "ui16/trace.h"
#include "ui16/xpi_format.h"
#include "win/files.h"
#include "win/module.h"
#include "win/resource.h"
#include "win/windowsx.h"

namespace {

constexpr char kPcl6Header[] = ") HP-PCL XL;";
constexpr size_t kPcl6Line = 24;
constexpr uint16_t kLabelRecord = 65;
constexpr size_t kLabelLine = 8;

// Where the description line starts for page language `pdl`, or -1 when the
// bytes do not begin as that language's overlays do.
long LineStart(const BYTE* bytes, size_t size, int pdl) {
  auto begins = [&](const char* text) {
    const size_t n = std::strlen(text);
    return size >= n && std::memcmp(bytes, text, n) == 0;
  };
  switch (pdl) {
    case PDL_PCL6:
      return begins(kPcl6Header) ? long(kPcl6Line) : -1;
    case PDL_PCL5:
      return begins("POL") ? 3 : -1;
    case PDL_POSTSCRIPT:
      return begins("PS(") ? 3 : -1;
    case PDL_IMAGE:
      if (size < kLabelLine) return -1;
      return bytes[0] == kLabelRecord && bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 0 ? long(kLabelLine) : -1;
    case PDL_QUILLON:
      return 0;
  }
  return -1;
}

// A decimal number (optionally signed) that fits a 16-bit field, followed
// by a comma; `at` moves behind the comma.
bool Number(const char*& at, SHORT* out) {
  const char* p = at;
  if (*p == '-') ++p;
  if (*p < '0' || *p > '9') return false;
  long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > 100000) return false;
  }
  if (*p != ',') return false;
  if (*at == '-') value = -value;
  if (value < std::numeric_limits<SHORT>::min() || value > std::numeric_limits<SHORT>::max()) return false;
  *out = SHORT(value);
  at = p + 1;
  return true;
}

// Reads the probe of `path`: its first or its last 256 bytes (the whole
// file when it is shorter); answers the bytes read, 0 unless all of them
// came. A file too large for the 16-bit file functions to seek in is not
// read from its end.
size_t ReadProbe(const std::string& path, bool trailer, BYTE (&probe)[OVERLAY_PROBE_SIZE]) {
  const HFILE file = ui16::OpenFile16(path.c_str(), ui16::kReadAccess, 0, nullptr, ui16::kOpenExisting, 0, nullptr);
  if (file == HFILE_ERROR) return 0;
  DWORD high = 0;
  const DWORD length = ui16::FileSize16(file, &high);
  size_t want = 0;
  bool ok = length != DWORD(-1) && length != 0;
  if (ok) {
    want = high != 0 || length > OVERLAY_PROBE_SIZE ? OVERLAY_PROBE_SIZE : length;
    if (trailer) {
      ok = high == 0 && length <= DWORD(std::numeric_limits<LONG>::max()) &&
           ui16::SeekFile16(file, LONG(length - want), nullptr, 0) == length - want;
    }
  }
  DWORD done = 0;
  ok = ok && ui16::ReadFile16(file, probe, DWORD(want), &done, nullptr) && done == want;
  ui16::CloseFile16(file);
  return ok ? want : 0;
}

// The preview picture of overlay `name`: the printer folder, the name with
// its last three characters replaced by "BMP"; empty when it would not fit.
void PicturePath(const std::string& printerFolder, const std::string& name, char (&out)[MAX_PATH]) {
  out[0] = '\0';
  if (printerFolder.empty() || name.size() < 3) return;
  const std::string path = printerFolder + "\\" + name.substr(0, name.size() - 3) + "BMP";
  if (path.size() < sizeof out) std::memcpy(out, path.c_str(), path.size() + 1);
}

}  // namespace

bool ParseOverlayProbe(const BYTE* bytes, size_t size, int pdl, const std::string& model, OVERLAYINFO* info) {
  const long start = LineStart(bytes, size, pdl);
  if (start < 0 || size_t(start) >= size) return false;
  // The line must end inside the bytes read.
  const char* line = reinterpret_cast<const char*>(bytes) + start;
  const size_t room = size - size_t(start);
  const size_t length = strnlen(line, room);
  if (length == room) return false;
  if (line[0] != ',') return false;
  const char* at = line + 1;
  if (model.empty() || std::strncmp(at, model.c_str(), model.size()) != 0 || at[model.size()] != ',') return false;
  at += model.size() + 1;
  SHORT numbers[4];
  for (SHORT& n : numbers)
    if (!Number(at, &n)) return false;
  const size_t description = std::strlen(at);
  if (description > OVERLAY_DESCRIPTION_SIZE - 1) return false;
  std::memcpy(info->tcDescription, at, description + 1);
  info->sPaperSize = numbers[0];
  info->sOrientation = numbers[1];
  info->sResolution = numbers[2];
  info->sColor = numbers[3];
  return true;
}

OVERLAYINFO* ReadOverlayFiles(const std::string& folder, const std::string& extension, int pdl,
                              const std::string& model, const std::string& printerFolder) {
  OVERLAYINFO* head = nullptr;
  if (folder.empty() || extension.empty()) return head;
  const std::string pattern = folder + "\\*." + extension;
  WIN32_FIND_DATAA found{};
  const HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return head;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const std::string name(found.cFileName, strnlen(found.cFileName, sizeof found.cFileName));
    // The settings record keeps at most 12 characters of a chosen name.
    if (name.size() > OVERLAY_FILE_NAME_MAX) {
      Tracef(2, "   overlay %s: name longer than %d characters\n", name.c_str(), OVERLAY_FILE_NAME_MAX);
      continue;
    }
    BYTE probe[OVERLAY_PROBE_SIZE] = {};
    OVERLAYINFO parsed{};
    const size_t size = ReadProbe(folder + "\\" + name, pdl == PDL_QUILLON, probe);
    if (size == 0 || !ParseOverlayProbe(probe, size, pdl, model, &parsed)) {
      Tracef(2, "   overlay %s: not an overlay of %s\n", name.c_str(), model.c_str());
      continue;
    }
    auto* info = static_cast<OVERLAYINFO*>(GlobalAllocPtr(GHND, sizeof(OVERLAYINFO)));
    if (info == nullptr) {
      Tracef(0, "ERROR: MALLOC(overlay) failed\n");
      break;
    }
    *info = parsed;
    std::memcpy(info->tcFilename, name.c_str(), name.size() + 1);
    std::memcpy(info->tcFolder, folder.c_str(), std::min(folder.size(), sizeof info->tcFolder - 1));
    PicturePath(printerFolder, name, info->tcPicture);
    info->lpNext = head;
    if (head != nullptr) head->lpPrev = info;
    head = info;
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return head;
}

bool IsOverlayOf(const std::string& path, int pdl, const std::string& model) {
  BYTE probe[OVERLAY_PROBE_SIZE] = {};
  OVERLAYINFO parsed{};
  const size_t size = ReadProbe(path, pdl == PDL_QUILLON, probe);
  return size != 0 && ParseOverlayProbe(probe, size, pdl, model, &parsed);
}

void FreeOverlayList(OVERLAYINFO* first) {
  while (first != nullptr) {
    OVERLAYINFO* next = first->lpNext;
    GlobalFreePtr(first);
    first = next;
  }
}

int CountOverlays(const OVERLAYINFO* first) {
  int n = 0;
  for (; first != nullptr; first = first->lpNext) ++n;
  return n;
}

std::string ModelFileName(const char* xpiName, size_t size) {
  const std::string path(xpiName, strnlen(xpiName, size));
  const size_t slash = path.rfind('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string OverlayExtension(LPCSTR printer) {
  char extension[16] = {};
  if (HINSTANCE nls = LoadNLS(printer, nullptr)) {
    LoadStringA(nls, OVERLAY_EXTENSION_STRING, extension, sizeof extension);
    FreeLibrary(nls);
  }
  return extension[0] != '\0' ? extension : "OVL";
}
