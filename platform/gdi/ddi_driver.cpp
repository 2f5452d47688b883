// Printer driver modules: found from the printer's registry entries or by
// name, loaded once per process while device contexts use them, and their
// DDI entries bound by ordinal or name.
#include <map>

#include "ddi_host.h"
#include "win/printerdata.h"
#include "win/registry.h"
#include "win/strings.h"

namespace mfp::gdi::host {
namespace {

// Reads one string value under HKEY_LOCAL_MACHINE. A missing key or value, another type, an empty
// string or data over MAX_PATH bytes all give false. Callers can therefore treat true as a usable,
// non-empty string.
bool ReadString(const std::string& path, const char* value, std::string* out) {
  HKEY key;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  char buffer[MAX_PATH + 1] = {};
  DWORD size = MAX_PATH, type = 0;
  LONG rc = RegQueryValueEx(key, value, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
  // Registry data may be stored without its terminator, so one is added after the bytes read:
  // "ABC" stored as 3 bytes gets its zero at index 3. The buffer has one byte more than the query
  // may fill, which keeps index MAX_PATH valid.
  buffer[std::min<DWORD>(size, MAX_PATH)] = 0;
  *out = buffer;
  return !out->empty();
}

// The ordinal is tried before the name; the slot becomes null when the module exports neither, so
// optional entries must be tested before a call.
template <class F>
void Bind(HMODULE m, WORD ordinal, const char* name, F& slot) {
  FARPROC p = GetProcAddress(m, MAKEINTRESOURCE(ordinal));
  if (!p) p = GetProcAddress(m, name);
  slot = reinterpret_cast<F>(p);
}

// Weak pointers let a module unload once its last user is gone. The map itself is never deleted,
// so it stays usable during static destruction.
std::map<std::string, std::weak_ptr<DriverModule>>& Loaded() {
  static auto* loaded = new std::map<std::string, std::weak_ptr<DriverModule>>;
  return *loaded;
}

}  // namespace

bool ResolveDriver(LPCSTR driver, LPCSTR device, LPCSTR output, DriverChoice* out) {
  *out = DriverChoice();
  if (device) out->device = device;
  if (output) out->port = output;
  // The comparison ignores case. WINSPOOL, an empty name and null all go on to the registry lookup
  // by printer name.
  if (driver && *driver && lstrcmpi(driver, "WINSPOOL") != 0) {
    out->module = driver;
    std::string unused;
    // An explicit driver succeeds whether or not the printer exists; the registry only decides the
    // installed flag. A backslash in the device name would reach into a deeper subkey, so such
    // names are not looked up.
    out->installed = device && !std::string(device).empty() && std::string(device).find('\\') == std::string::npos &&
                     ReadString(std::string(MFP_PRINTERS_KEY) + "\\" + device, PD_PRINTER_DRIVER, &unused);
    return true;
  }
  // An installed printer: its model's driver entry names the module.
  if (!device || !*device || std::string(device).find('\\') != std::string::npos) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return false;
  }
  std::string printerKey = std::string(MFP_PRINTERS_KEY) + "\\" + device, model;
  if (!ReadString(printerKey, PD_PRINTER_DRIVER, &model)) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return false;
  }
  if (model.find('\\') != std::string::npos ||
      !ReadString(std::string(MFP_DRIVERS_KEY) + "\\" + model, "Driver", &out->module)) {
    SetLastError(ERROR_UNKNOWN_PRINTER_DRIVER);
    return false;
  }
  // The caller's output wins over the registry's port. A printer without a port still resolves,
  // with the port left empty.
  if (out->port.empty()) ReadString(printerKey, "Port", &out->port);
  out->installed = true;
  return true;
}

std::shared_ptr<DriverModule> DriverModule::Load(const std::string& name) {
  // Held from the lookup to the insertion, so two threads cannot both miss the entry and bind the
  // same module twice.
  std::lock_guard<std::recursive_mutex> guard(GdiLock());
  std::string key = ModuleFileName(name.c_str());
  if (auto existing = Loaded()[key].lock()) return existing;
  HMODULE m = LoadLibraryA(name.c_str());
  if (!m) return nullptr;
  std::shared_ptr<DriverModule> d(new DriverModule);
  // From here the destructor owns the library handle, so the early return below also frees it.
  d->module_ = m;
  d->key_ = key;
  DdiEntries& f = d->fn_;
  Bind(m, DDI_ORD_BITBLT, "BITBLT", f.bitBlt);
  Bind(m, DDI_ORD_COLORINFO, "COLORINFO", f.colorInfo);
  Bind(m, DDI_ORD_CONTROL, "CONTROL", f.control);
  Bind(m, DDI_ORD_DISABLE, "DISABLE", f.disable);
  Bind(m, DDI_ORD_ENABLE, "ENABLE", f.enable);
  Bind(m, DDI_ORD_ENUMDFONTS, "ENUMDFONTS", f.enumDFonts);
  Bind(m, DDI_ORD_ENUMOBJ, "ENUMOBJ", f.enumObj);
  Bind(m, DDI_ORD_OUTPUT, "OUTPUT", f.output);
  Bind(m, DDI_ORD_PIXEL, "PIXEL", f.pixel);
  Bind(m, DDI_ORD_REALIZEOBJECT, "REALIZEOBJECT", f.realizeObject);
  Bind(m, DDI_ORD_STRBLT, "STRBLT", f.strBlt);
  Bind(m, DDI_ORD_SCANLR, "SCANLR", f.scanLR);
  Bind(m, DDI_ORD_DEVICEMODE, "DEVICEMODE", f.deviceMode);
  Bind(m, DDI_ORD_EXTTEXTOUT, "EXTTEXTOUT", f.extTextOut);
  Bind(m, DDI_ORD_GETCHARWIDTH, "GETCHARWIDTH", f.getCharWidth);
  Bind(m, DDI_ORD_SETDIBITSTODEVICE, "SETDIBITSTODEVICE", f.setDIBitsToDevice);
  Bind(m, DDI_ORD_WEP, "WEP", f.wep);
  Bind(m, DDI_ORD_STRETCHBLT, "STRETCHBLT", f.stretchBlt);
  Bind(m, DDI_ORD_STRETCHDIBITS, "STRETCHDIBITS", f.stretchDIBits);
  Bind(m, DDI_ORD_EXTDEVICEMODE, "EXTDEVICEMODE", f.extDeviceMode);
  Bind(m, DDI_ORD_EXTDEVICEMODEPROPSHEET, "EXTDEVICEMODEPROPSHEET", f.extDeviceModePropSheet);
  Bind(m, DDI_ORD_DEVICECAPABILITIES, "DEVICECAPABILITIES", f.deviceCapabilities);
  // Clearing the entries on rejection also nulls the WEP slot, which makes the destructor skip
  // that call while still freeing the library.
  if (!f.enable || !f.disable || !f.control || !f.realizeObject || !f.colorInfo) {
    // Not a printer driver: nothing of it is called (not even WEP).
    f = DdiEntries();
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  // Registered only after the check, so a rejected module is not found by a later Load.
  Loaded()[key] = d;
  return d;
}

// WEP is code inside the module, so it has to run before FreeLibrary unmaps it.
DriverModule::~DriverModule() {
  if (fn_.wep) fn_.wep(WEP_FREE_DLL);
  if (module_) FreeLibrary(module_);
}

}  // namespace mfp::gdi::host
