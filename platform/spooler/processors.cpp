// Print processors registered for the environment "Windows 4.0".
#include <cstring>
#include <string>
#include <vector>

#include "info_buffer.h"
#include "printer_handle.h"
#include "win/registry.h"
#include "win/spooler.h"
#include "win/strings.h"

using namespace mfp::spool;

namespace {

// Keeps print processors as subkeys of one registry key, each with its module's file name in the
// value "Driver". The default processor is built in and has no key, so adding, listing and
// deleting each treat it separately. The calls check server and environment first, and the listing
// and directory calls clear their output counts even before that.
constexpr const char* kProcessorDirectory = "C:\\WINDOWS\\SYSTEM";

// The server must be the local one and the environment ours.
DWORD CheckPlace(const char* server, const char* environment) {
  // A wrong server is reported ahead of a wrong environment. For both, null and empty mean the
  // local default.
  if (server && *server) return ERROR_INVALID_NAME;
  if (environment && *environment && lstrcmpi(environment, MFP_ENVIRONMENT) != 0) return ERROR_INVALID_ENVIRONMENT;
  return ERROR_SUCCESS;
}

// A backslash would make the name a path to a nested key, so it is refused before the name is
// joined to the parent key. The length limit matches the buffer used for listing.
bool ValidName(const char* name) { return name && *name && strlen(name) <= MFP_MAX_KEY_NAME && !strchr(name, '\\'); }

// A module name without any folder.
bool ValidFileName(const char* file) { return file && *file && strlen(file) < MAX_PATH && !strpbrk(file, "\\/:"); }

// If the parent key cannot be opened, the list is simply empty, which is the normal state before
// the first processor is added.
std::vector<std::string> RegisteredProcessors() {
  std::vector<std::string> names;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, MFP_PRINT_PROCESSORS_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
  // One byte more than the longest name, for the terminator.
  char name[MFP_MAX_KEY_NAME + 1];
  for (DWORD i = 0; RegEnumKey(key, i, name, sizeof name) == ERROR_SUCCESS; ++i) names.push_back(name);
  RegCloseKey(key);
  return names;
}

}  // namespace

extern "C" BOOL AddPrintProcessorA(LPSTR pName, LPSTR pEnvironment, LPSTR pPathName, LPSTR pPrintProcessorName) {
  if (DWORD error = CheckPlace(pName, pEnvironment)) return FailWith(error);
  if (!ValidName(pPrintProcessorName) || !ValidFileName(pPathName)) return FailWith(ERROR_INVALID_PARAMETER);
  // The built-in processor has no key to collide with, so the clash has to be found by name.
  if (lstrcmpi(pPrintProcessorName, MFP_DEFAULT_PRINT_PROCESSOR) == 0)
    return FailWith(ERROR_PRINT_PROCESSOR_ALREADY_INSTALLED);
  std::string path = std::string(MFP_PRINT_PROCESSORS_KEY "\\") + pPrintProcessorName;
  HKEY key = nullptr;
  DWORD disposition = 0;
  // Creating the key and reading the disposition tests and claims the name in one step; a separate
  // look beforehand would let two callers both find it free.
  LONG rc = RegCreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                           nullptr, &key, &disposition);
  if (rc != ERROR_SUCCESS) return FailWith(static_cast<DWORD>(rc));
  if (disposition == REG_OPENED_EXISTING_KEY) {
    RegCloseKey(key);
    return FailWith(ERROR_PRINT_PROCESSOR_ALREADY_INSTALLED);
  }
  // The size of a REG_SZ value counts its terminator, hence the extra byte.
  rc = RegSetValueEx(key, "Driver", 0, REG_SZ, reinterpret_cast<const BYTE*>(pPathName),
                     static_cast<DWORD>(strlen(pPathName) + 1));
  RegCloseKey(key);
  // Without this undo, a key with no module name would be listed as a processor and would make a
  // second try fail as already installed.
  if (rc != ERROR_SUCCESS) {
    RegDeleteKey(HKEY_LOCAL_MACHINE, path.c_str());
    return FailWith(static_cast<DWORD>(rc));
  }
  return TRUE;
}

extern "C" BOOL EnumPrintProcessorsA(LPSTR pName, LPSTR pEnvironment, DWORD Level, LPBYTE pPrintProcessorInfo,
                                     DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned) {
  if (pcbNeeded) *pcbNeeded = 0;
  if (pcReturned) *pcReturned = 0;
  if (DWORD error = CheckPlace(pName, pEnvironment)) return FailWith(error);
  if (Level != 1) return FailWith(ERROR_INVALID_LEVEL);
  // The built-in processor always comes first, so the list has at least one entry even with
  // nothing registered.
  std::vector<std::string> names = {MFP_DEFAULT_PRINT_PROCESSOR};
  for (std::string& name : RegisteredProcessors()) names.push_back(std::move(name));
  BOOL ok = PackInfo<PRINTPROCESSOR_INFO_1A>(pPrintProcessorInfo, cbBuf, pcbNeeded, names.size(), [&](auto& w) {
    for (size_t i = 0; i < names.size(); ++i) w.record(i).pName = w.Text(names[i]);
  });
  // The count is given only when the names were written; with too small a buffer it stays 0.
  if (ok && pcReturned) *pcReturned = static_cast<DWORD>(names.size());
  return ok;
}

extern "C" BOOL DeletePrintProcessorA(LPSTR pName, LPSTR pEnvironment, LPSTR pPrintProcessorName) {
  if (DWORD error = CheckPlace(pName, pEnvironment)) return FailWith(error);
  if (!ValidName(pPrintProcessorName)) return FailWith(ERROR_INVALID_PARAMETER);
  // The built-in processor cannot be removed; without this test it would be reported as unknown,
  // as it has no key.
  if (lstrcmpi(pPrintProcessorName, MFP_DEFAULT_PRINT_PROCESSOR) == 0) return FailWith(ERROR_ACCESS_DENIED);
  std::string path = std::string(MFP_PRINT_PROCESSORS_KEY "\\") + pPrintProcessorName;
  LONG rc = RegDeleteKey(HKEY_LOCAL_MACHINE, path.c_str());
  // A missing key means that no such processor is registered, so the registry's answer is turned
  // into the spooler's own error.
  if (rc == ERROR_FILE_NOT_FOUND) return FailWith(ERROR_UNKNOWN_PRINTPROCESSOR);
  return rc == ERROR_SUCCESS ? TRUE : FailWith(static_cast<DWORD>(rc));
}

extern "C" BOOL GetPrintProcessorDirectoryA(LPSTR pName, LPSTR pEnvironment, DWORD Level, LPBYTE pPrintProcessorInfo,
                                            DWORD cbBuf, LPDWORD pcbNeeded) {
  if (pcbNeeded) *pcbNeeded = 0;
  if (DWORD error = CheckPlace(pName, pEnvironment)) return FailWith(error);
  if (Level != 1) return FailWith(ERROR_INVALID_LEVEL);
  // The folder has 17 characters, so 18 bytes are needed with the terminator.
  const DWORD needed = static_cast<DWORD>(strlen(kProcessorDirectory) + 1);
  if (pcbNeeded) *pcbNeeded = needed;
  // The size was stored just before, so a caller can ask with a null buffer, allocate and call
  // again.
  if (!pPrintProcessorInfo || cbBuf < needed) return FailWith(ERROR_INSUFFICIENT_BUFFER);
  memcpy(pPrintProcessorInfo, kProcessorDirectory, needed);
  return TRUE;
}
