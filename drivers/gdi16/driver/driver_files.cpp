// Companion files, port kind and temporary directory of the driver.
#include "driver_files.h"

#include <cstdio>
#include <cstring>

#include "ui16/trace.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/printerdata.h"
#include "win/registry.h"
#include "win/strings.h"
#include "win/system.h"
#include "win/windowsx.h"

namespace imgdrv {
namespace {

// Finds the driver's companion files by name, sorts the printer's port into local rendering or
// spooling, and picks a folder for temporary files. A companion file is looked for first in the
// printer's own data and then in the dependent files registered for its model; both ways end in
// Answer, which shapes and checks the name. The port and folder functions store their results in
// the device record, and the port one needs its DEVMODE and port name to be set beforehand.
#define PRINTER_ATTRIBUTE_DIRECT_PRINT 0x00000002
#define MAX_WRITABLE_TEST_PATH 246

// The device name of the settings: at most 32 characters, terminated.
void DeviceName(LPCSTR device, char (&name)[CCHDEVICENAME + 1]) {
  std::memset(name, 0, sizeof name);
  // strnlen stops at the field's size, so a name that fills all 32 characters without a terminator
  // is not read beyond its end; the cleared array supplies the terminator.
  std::memcpy(name, device, strnlen(device, CCHDEVICENAME));
}

// The part of a path after its last separator.
const char* FileNamePart(const char* path) {
  // "C:\x\a.dll" gives "a.dll"; a path that ends in a separator gives an empty string, which
  // Answer refuses.
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
  return name;
}

// `name` as the answer: the bare file name, or (full-path mode) a path as
// given or a bare name in the system directory. False when it does not fit
// or is empty.
bool Answer(const char* name, bool fullPath, LPSTR out) {
  // Cleared before name is read, so name must not lie in the out buffer.
  out[0] = '\0';
  const char* bare = FileNamePart(name);
  int n;
  if (!fullPath) {
    n = std::snprintf(out, PATH_SIZE, "%s", bare);
  } else if (bare != name) {
    n = std::snprintf(out, PATH_SIZE, "%s", name);
  } else {
    char system[PATH_SIZE];
    if (GetSystemDirectoryA(system, sizeof system) == 0) return false;
    n = std::snprintf(out, PATH_SIZE, "%s\\%s", system, name);
  }
  // snprintf returns the length it wanted to write, so a result of PATH_SIZE or more means the
  // name was cut. A cut name is dropped, since it could name another file.
  if (n <= 0 || n >= PATH_SIZE || *bare == '\0') {
    out[0] = '\0';
    return false;
  }
  return true;
}

// The port begins with "FILE:" (any case).
bool IsFilePort(const char* port) {
  char head[6] = {};
  // Copies at most five characters into a cleared array of six, so "file:" and "FILE:abc" both
  // match and a shorter port does not.
  std::memcpy(head, port, strnlen(port, 5));
  return lstrcmpiA(head, "FILE:") == 0;
}

}  // namespace

BOOL FindDependentFileBySuffix(LPCSTR device, LPCSTR suffix, LPSTR out, bool fullPath) {
  out[0] = '\0';
  char name[CCHDEVICENAME + 1];
  DeviceName(device, name);
  char key[PATH_SIZE];
  const int keyLength = std::snprintf(key, sizeof key, "%s\\", MFP_DRIVERS_KEY);
  DWORD needed = 0, type = 0;
  // The printer's model name is read straight behind the drivers key and completes the registry
  // path. The size passed keeps the last byte free for the terminator set below.
  if (DrvGetPrinterData(name, INT_PD_PRINTER_MODEL, &type, reinterpret_cast<LPBYTE>(key + keyLength),
                        int(PATH_SIZE - 1 - keyLength), &needed) != ERROR_SUCCESS)
    return FALSE;
  key[PATH_SIZE - 1] = '\0';
  HKEY driver;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &driver) != ERROR_SUCCESS) return FALSE;
  DWORD size = 0;
  BOOL found = FALSE;
  // The first query asks only for the size; the list is then allocated to fit.
  if (RegQueryValueEx(driver, "Dependent Files", nullptr, &type, nullptr, &size) == ERROR_SUCCESS && size > 0) {
    // One more zero pair behind the value, so that the walk always ends.
    auto* list = static_cast<char*>(GlobalAllocPtr(GMEM_MOVEABLE | GMEM_ZEROINIT, size + 2));
    if (list && RegQueryValueEx(driver, "Dependent Files", nullptr, &type, reinterpret_cast<LPBYTE>(list), &size) ==
                    ERROR_SUCCESS) {
      // The value is a run of terminated strings closed by an empty one, and each step skips a
      // string and its terminator.
      for (const char* entry = list; *entry; entry += std::strlen(entry) + 1) {
        // The text may stand anywhere in the entry and its case must match. The first match
        // settles the result, even if Answer then refuses it.
        if (std::strstr(entry, suffix)) {
          found = Answer(entry, fullPath, out);
          break;
        }
      }
    }
    GlobalFreePtr(list);
  }
  RegCloseKey(driver);
  return found;
}

BOOL GetModulePathSetting(LPCSTR device, const ModuleLookup& lookup, LPSTR out) {
  char name[CCHDEVICENAME + 1];
  DeviceName(device, name);
  char value[PATH_SIZE] = {};
  DWORD type = 0, needed = 0;
  const DWORD read = DrvGetPrinterData(name, const_cast<LPSTR>(lookup.valueName), &type,
                                       reinterpret_cast<LPBYTE>(value), PATH_SIZE - 1, &needed);
  // A value that is there but does not fit is refused, not replaced by
  // the dependent file.
  if (read == ERROR_SUCCESS || read == ERROR_MORE_DATA) {
    value[PATH_SIZE - 1] = '\0';
    if (read != ERROR_SUCCESS || !Answer(value, lookup.fullPath, out)) {
      out[0] = '\0';
      Tracef(1, "ERROR: printer data %s holds no usable file name\n", lookup.valueName);
      return FALSE;
    }
    return TRUE;
  }
  // Reached only when the printer data could not be read at all, so a stored value takes
  // precedence over the dependent files.
  if (FindDependentFileBySuffix(name, lookup.suffix, out, lookup.fullPath)) return TRUE;
  Tracef(2, "ERROR: no driver file for %s (%s)\n", lookup.valueName, lookup.suffix);
  return FALSE;
}

void ReadPortAttributes(PDEVICE* dev) {
  dev->sPortFlags = 0;
  char name[CCHDEVICENAME + 1];
  DeviceName(dev->lpDevMode->dmDeviceName, name);
  char key[PATH_SIZE];
  std::snprintf(key, sizeof key, "%s\\%s", MFP_PRINTERS_KEY, name);
  DWORD attributes = 0;
  HKEY printer;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &printer) == ERROR_SUCCESS) {
    DWORD type = 0, size = sizeof attributes;
    // A failed query or a value of another type may have left bytes in attributes, so it is set
    // back to 0.
    if (RegQueryValueEx(printer, "Attributes", nullptr, &type, reinterpret_cast<LPBYTE>(&attributes), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD)
      attributes = 0;
    RegCloseKey(printer);
  }
  const char* port = dev->szPort;
  SHORT flag;
  // The attribute outranks the port name. After it, "FILE:" and a path such as "C:\out.prn" render
  // locally, while "LPT1:", a bare "C:\" and a network path count as spooled.
  if (attributes & PRINTER_ATTRIBUTE_DIRECT_PRINT) flag = PORT_LOCAL_RENDER;
  else if (IsFilePort(port)) flag = PORT_LOCAL_RENDER;
  else if (std::strlen(port) > 3 && port[1] == ':' && port[2] == '\\') flag = PORT_LOCAL_RENDER;
  else flag = PORT_SPOOLED;
  dev->sPortFlags |= flag;
}

// The equals sign must follow at once, so TEMP does not match TEMPDIR=. The result points into the
// environment block and is not a copy.
LPCSTR GetEnvironmentValue(LPCSTR name) {
  const size_t length = std::strlen(name);
  for (LPCSTR entry = GetDOSEnvironment(); entry && *entry; entry += std::strlen(entry) + 1)
    if (std::strncmp(entry, name, length) == 0 && entry[length] == '=') return entry + length + 1;
  return nullptr;
}

BOOL IsDirectoryWritable(LPCSTR path) {
  const size_t length = std::strlen(path);
  if (length == 0) return TRUE;
  if (length > MAX_WRITABLE_TEST_PATH) return FALSE;
  const bool separated = path[length - 1] == '\\' || path[length - 1] == '/';
  // A test file of its own (created exclusively), never one that exists.
  for (UINT tick = GetTickCount() & 0xFFFF, tries = 0; tries < 16; ++tick, ++tries) {
    char test[PATH_SIZE];
    // The mask keeps the number within 0 to 65535, so the name's length stays bounded when the
    // counter passes the top.
    std::snprintf(test, sizeof test, "%s%sqlimg%u.tst", path, separated ? "" : "\\", tick & 0xFFFF);
    HANDLE file = CreateFileA(test, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      DeleteFileA(test);
      return TRUE;
    }
    const DWORD error = GetLastError();
    // Only a name already in use is worth another try; other errors mean that no file can be
    // created here. Sixteen taken names in a row also count as not writable.
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return FALSE;
  }
  return FALSE;
}

void ChooseTempDirectory(PDEVICE* dev) {
  LPCSTR chosen = nullptr;
  for (LPCSTR name : {"TEMP", "TMP"}) {
    // An empty value names no folder (it would be the drive's root).
    LPCSTR value = GetEnvironmentValue(name);
    // The length limit leaves room in a PATH_SIZE buffer for the separator added below and the
    // terminator.
    if (value && *value && std::strlen(value) < PATH_SIZE - 1 && IsDirectoryWritable(value)) {
      chosen = value;
      break;
    }
  }
  if (chosen) std::snprintf(dev->szTempDir, sizeof dev->szTempDir, "%s", chosen);
  else GetWindowsDirectoryA(dev->szTempDir, sizeof dev->szTempDir);
  const size_t length = std::strlen(dev->szTempDir);
  // The result ends in a backslash whenever there is room, so a file name can be appended
  // directly. Testing for length 0 first avoids reading before the buffer.
  if ((length == 0 || dev->szTempDir[length - 1] != '\\') && length + 1 < sizeof dev->szTempDir) {
    dev->szTempDir[length] = '\\';
    dev->szTempDir[length + 1] = '\0';
  }
}

}  // namespace imgdrv
