// Loading port monitors by InitializeMonitorEx and keeping their tables.
#include <memory>
#include <mutex>

#include "../kernel/module_names.h"
#include "monitor_list.h"
#include "win/errors.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/strings.h"

namespace mfp {
namespace {

struct LoadedMonitor {
  std::string name;
  HMODULE module;
  MONITOR table;
};

std::mutex g_mutex;
std::vector<std::unique_ptr<LoadedMonitor>> g_monitors;  // tables keep their address
bool g_installedLoaded = false;

LoadedMonitor* FindLocked(const char* name) {
  for (auto& m : g_monitors)
    if (lstrcmpi(m->name.c_str(), name) == 0) return m.get();
  return nullptr;
}

// The installed monitors: (name, module) from the registry.
std::vector<std::pair<std::string, std::string>> InstalledMonitors() {
  std::vector<std::pair<std::string, std::string>> found;
  HKEY monitors;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, MFP_MONITORS_KEY, 0, KEY_READ, &monitors) != ERROR_SUCCESS) return found;
  char name[MFP_MAX_KEY_NAME + 1];
  for (DWORD i = 0; RegEnumKey(monitors, i, name, sizeof name) == ERROR_SUCCESS; ++i) {
    HKEY monitor;
    if (RegOpenKeyEx(monitors, name, 0, KEY_READ, &monitor) != ERROR_SUCCESS) continue;
    char driver[MAX_PATH] = {};
    DWORD size = sizeof driver - 1, type = 0;
    if (RegQueryValueEx(monitor, "Driver", nullptr, &type, reinterpret_cast<BYTE*>(driver), &size) == ERROR_SUCCESS &&
        type == REG_SZ && driver[0])
      found.emplace_back(name, driver);
    RegCloseKey(monitor);
  }
  RegCloseKey(monitors);
  return found;
}

}  // namespace

const MONITOR* LoadPortMonitor(const char* monitorName, const char* moduleName) {
  if (!monitorName || !*monitorName || !moduleName || !*moduleName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  if (LoadedMonitor* known = FindLocked(monitorName)) return &known->table;
  HMODULE module = LoadLibraryA(moduleName);
  if (!module) return nullptr;
  auto initialize = reinterpret_cast<PFN_INITIALIZEMONITOREX>(GetProcAddress(module, "InitializeMonitorEx"));
  if (!initialize) {
    FreeLibrary(module);
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  auto loaded = std::make_unique<LoadedMonitor>(LoadedMonitor{monitorName, module, MONITOR{}});
  std::string root = std::string(MFP_MONITORS_KEY) + "\\" + monitorName;
  SetLastError(ERROR_SUCCESS);
  if (!initialize(root.data(), &loaded->table)) {
    DWORD error = GetLastError();
    FreeLibrary(module);
    SetLastError(error ? error : ERROR_INVALID_FUNCTION);
    return nullptr;
  }
  g_monitors.push_back(std::move(loaded));
  return &g_monitors.back()->table;
}

int LoadInstalledPortMonitors() {
  auto installed = InstalledMonitors();
  // While none is installed: the monitors the system's modules declare.
  if (installed.empty()) installed = DeclaredPortMonitors();
  for (auto& [name, module] : installed) LoadPortMonitor(name.c_str(), module.c_str());
  std::lock_guard<std::mutex> lock(g_mutex);
  g_installedLoaded = true;
  return static_cast<int>(g_monitors.size());
}

const MONITOR* FindPortMonitor(const char* monitorName) {
  if (!monitorName) return nullptr;
  std::lock_guard<std::mutex> lock(g_mutex);
  LoadedMonitor* m = FindLocked(monitorName);
  return m ? &m->table : nullptr;
}

void UnloadPortMonitors() {
  std::lock_guard<std::mutex> lock(g_mutex);
  for (auto& m : g_monitors) FreeLibrary(m->module);
  g_monitors.clear();
  g_installedLoaded = false;
}

namespace spool {

void EnsureMonitorsLoaded() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_installedLoaded) return;
  }
  LoadInstalledPortMonitors();
}

std::vector<MonitorRef> LoadedMonitors() {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::vector<MonitorRef> list;
  for (auto& m : g_monitors) list.push_back(MonitorRef{&m->table, m->name});
  return list;
}

}  // namespace spool
}  // namespace mfp

extern "C" BOOL AddMonitorA(LPSTR pName, DWORD Level, LPBYTE pMonitors) {
  if (pName && *pName) {
    SetLastError(ERROR_INVALID_NAME);
    return FALSE;
  }
  if (Level != 2) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  auto* info = reinterpret_cast<MONITOR_INFO_2A*>(pMonitors);
  if (!info || !info->pName || !*info->pName || !info->pDLLName || !*info->pDLLName ||
      std::string(info->pName).find('\\') != std::string::npos) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string path = std::string(MFP_MONITORS_KEY) + "\\" + info->pName;
  HKEY key;
  DWORD disposition = 0;
  LONG r = RegCreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, &disposition);
  if (r != ERROR_SUCCESS) {
    SetLastError(static_cast<DWORD>(r));
    return FALSE;
  }
  if (disposition == REG_OPENED_EXISTING_KEY) {
    RegCloseKey(key);
    SetLastError(ERROR_PRINT_MONITOR_ALREADY_INSTALLED);
    return FALSE;
  }
  r = RegSetValueEx(key, "Driver", 0, REG_SZ, reinterpret_cast<const BYTE*>(info->pDLLName),
                    static_cast<DWORD>(lstrlen(info->pDLLName) + 1));
  RegCloseKey(key);
  // Installing loads the monitor; one that cannot be loaded is not installed.
  if (r != ERROR_SUCCESS || !mfp::LoadPortMonitor(info->pName, info->pDLLName)) {
    DWORD error = r != ERROR_SUCCESS ? static_cast<DWORD>(r) : GetLastError();
    RegDeleteKey(HKEY_LOCAL_MACHINE, path.c_str());
    SetLastError(error);
    return FALSE;
  }
  return TRUE;
}
