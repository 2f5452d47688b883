// The table of configured still-image devices and its configuration text.
#include <stdlib.h>

#include <cstring>
#include <map>
#include <mutex>

#include "win/scansim.h"
#include "win/usbscan.h"

namespace mfp::usb {
namespace {

struct DeviceTable {
  std::mutex mutex;
  std::map<int, std::shared_ptr<StillImageDevice>> devices;
  bool configured = false;  // set by any explicit call; else $MFP_USBSCAN
};

DeviceTable& Table() {
  static DeviceTable* table = new DeviceTable;
  return *table;
}

// Parses one "<number>=<kind>[:options]" entry.
bool ParseEntry(const std::string& entry, int& number, std::shared_ptr<StillImageDevice>& device) {
  size_t eq = entry.find('=');
  if (eq == std::string::npos || eq == 0 || eq > 3) return false;
  number = 0;
  for (size_t i = 0; i < eq; ++i) {
    if (entry[i] < '0' || entry[i] > '9') return false;
    number = number * 10 + (entry[i] - '0');
  }
  std::string rest = entry.substr(eq + 1);
  std::string kind = rest.substr(0, rest.find(':'));
  std::string options = kind.size() < rest.size() ? rest.substr(kind.size() + 1) : std::string();
  if (kind != "simulator") return false;
  SimulatorOptions parsed;
  if (!ParseSimulatorOptions(options, parsed)) return false;
  device = std::make_shared<ScannerSimulator>(parsed);
  return true;
}

bool ParseConfiguration(const std::string& text, std::map<int, std::shared_ptr<StillImageDevice>>& out) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    std::string entry = text.substr(start, end - start);
    if (!entry.empty()) {
      int number;
      std::shared_ptr<StillImageDevice> device;
      if (!ParseEntry(entry, number, device)) return false;
      out[number] = std::move(device);
    }
    start = end + 1;
  }
  return true;
}

}  // namespace

void AttachDevice(int number, std::shared_ptr<StillImageDevice> device) {
  DeviceTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.configured = true;
  if (device)
    t.devices[number] = std::move(device);
  else
    t.devices.erase(number);
}

void DetachDevice(int number) { AttachDevice(number, nullptr); }

void DetachAllDevices() {
  DeviceTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.configured = true;
  t.devices.clear();
}

bool ConfigureDevices(const std::string& text) {
  std::map<int, std::shared_ptr<StillImageDevice>> parsed;
  if (!ParseConfiguration(text, parsed)) return false;
  DeviceTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.configured = true;
  t.devices = std::move(parsed);
  return true;
}

std::shared_ptr<StillImageDevice> FindDevice(int number) {
  DeviceTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (!t.configured) {
    t.configured = true;
    const char* text = getenv("MFP_USBSCAN");
    if (text && *text) ParseConfiguration(text, t.devices);
  }
  auto it = t.devices.find(number);
  return it == t.devices.end() ? nullptr : it->second;
}

}  // namespace mfp::usb
