// The driver-file lookup: printer-data overrides, then the installed
// driver's file lists, answering only files of the driver's folder.
#include "ui16/driver_files.h"

#include <cstring>
#include <string>

#include "ui16/printer_values.h"
#include "ui16/trace.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/printerdata.h"
#include "win/registry.h"
#include "win/strings.h"
#include "win/windowsx.h"

namespace {

const DWORD kWorkSize = 0x7FFF;

std::string Upper(const char* s) {
  std::string u(s);
  for (char& c : u) c = char(mfp::UpperCp1252(BYTE(c)));
  return u;
}

std::string SystemDirectory() {
  char dir[MAX_PATH] = {};
  GetSystemDirectory(dir, sizeof dir);
  return dir;
}

// True when `path` lies inside the driver's folder once "." and ".." are
// folded.
bool InDriverFolder(const std::string& path) {
  std::string folder, full;
  if (!mfp::NormalizeWindowsPath(SystemDirectory().c_str(), folder) ||
      !mfp::NormalizeWindowsPath(path.c_str(), full))
    return false;
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return full.size() > folder.size() && Upper(full.c_str()).compare(0, folder.size(), Upper(folder.c_str())) == 0;
}

// The system directory joined with `entry` when the result fits and lies in
// the driver's folder.
bool JoinDriverPath(const char* entry, LPSTR path) {
  std::string dir = SystemDirectory();
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  const std::string full = dir + entry;
  if (full.size() >= DRIVER_PATH_SIZE || !InDriverFolder(full)) {
    Tracef(1, "ERROR: driver file entry '%s' lies outside the driver's folder\n", entry);
    return false;
  }
  lstrcpyn(path, full.c_str(), DRIVER_PATH_SIZE);
  return true;
}

// Reads one value of the driver key into the work block; false (traced)
// when it cannot be read.
bool ReadList(HKEY key, const char* value, BYTE* work, DWORD* size) {
  std::memset(work, 0, kWorkSize);
  DWORD type = 0;
  *size = kWorkSize - 2;  // two zeros always end what was read
  if (RegQueryValueEx(key, value, nullptr, &type, work, size) != ERROR_SUCCESS) {
    Tracef(1, "ERROR: RegQueryValueEx(%s) failed\n", value);
    return false;
  }
  return true;
}

// The first entry of a list (entries ending in a zero, the list in an
// empty one) that holds `search`; it is joined into `path`.
bool SearchList(const BYTE* work, DWORD size, const std::string& search, LPSTR path) {
  const char* p = reinterpret_cast<const char*>(work);
  const char* end = p + size;
  while (p < end && *p != '\0') {
    const size_t len = strnlen(p, size_t(end - p));
    if (Upper(p).find(search) != std::string::npos && JoinDriverPath(p, path)) return true;
    p += len + 1;
  }
  return false;
}

}  // namespace

int FindDependentFile(LPCSTR device, LPCSTR valueName, LPCSTR defaultName, LPSTR path) {
  path[0] = '\0';
  char model[MODEL_NAME_SIZE] = {};
  DWORD type = 0, needed = 0;
  if (w9xGetPrinterData(device, INT_PD_PRINTER_MODEL, &type, reinterpret_cast<LPBYTE>(model), sizeof model,
                        &needed) != ERROR_SUCCESS || model[0] == '\0') {
    Tracef(1, "   Using device name '%s' as model name.\n", device);
    lstrcpyn(model, device, sizeof model);
  }

  std::string name = defaultName != nullptr ? defaultName : "";
  if (valueName != nullptr && valueName[0] != '\0') {
    char value[DRIVER_PATH_SIZE] = {};
    // The buffer is emptied first: a missing value leaves nothing behind.
    if (w9xGetPrinterData(device, valueName, &type, reinterpret_cast<LPBYTE>(value), sizeof value - 1,
                          &needed) != ERROR_SUCCESS)
      value[0] = '\0';
    if (std::strchr(value, '\\') != nullptr) {
      if (!InDriverFolder(value)) {
        Tracef(1, "ERROR: '%s' lies outside the driver's folder\n", value);
        return 0;
      }
      lstrcpyn(path, value, DRIVER_PATH_SIZE);
      return 1;
    }
    if (value[0] != '\0') {
      name = value;
      Tracef(1, "   found in INI registry entry.  filename='%s'\n", value);
    } else {
      Tracef(0, "   ignoring empty registry entry\n");
    }
  }
  if (name.empty()) return 0;

  const std::string search = Upper(name.c_str());
  BYTE* work = static_cast<BYTE*>(GlobalAllocPtr(GHND, kWorkSize));
  if (work == nullptr) {
    Tracef(0, "ERROR: MALLOC(dependent_files) failed.\n");
    return 0;
  }
  const std::string keyName = std::string(MFP_DRIVERS_KEY) + "\\" + model;
  HKEY key = nullptr;
  bool found = false;
  if (RegOpenKey(HKEY_LOCAL_MACHINE, keyName.c_str(), &key) != ERROR_SUCCESS) {
    Tracef(1, "ERROR: RegOpenKey(%s) failed\n", keyName.c_str());
  } else {
    // In this order; a list that cannot be read (a driver without a help
    // file) is passed over, not the end of the search.
    for (const char* list : {"Dependent Files", "Data File", "Help File", "Driver"}) {
      DWORD size = 0;
      if (ReadList(key, list, work, &size) && SearchList(work, size, search, path)) {
        found = true;
        break;
      }
    }
    RegCloseKey(key);
  }
  GlobalFreePtr(work);
  if (!found) path[0] = '\0';
  return found ? 1 : 0;
}

int FindCoreFile(LPCSTR device, LPSTR path) { return FindDependentFile(device, nullptr, ".DRV", path); }

int FindIniFile(LPCSTR device, LPSTR path) { return FindDependentFile(device, nullptr, ".INI", path); }
