// The table of configured still-image devices and its configuration text,
// from the process, from $MFP_USBSCAN or from the root's configuration
// file.
#include <stdlib.h>

#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "win/paths.h"
#include "win/scansim.h"
#include "win/system.h"
#include "win/usbscan.h"

namespace mfp::usb {
namespace {

using DeviceMap = std::map<int, std::shared_ptr<StillImageDevice>>;

// The mutex guards all the other members. Functions that take a DeviceTable expect it to be held
// already.
struct DeviceTable {
  std::mutex mutex;
  DeviceMap devices;
  bool configured = false;  // set by any explicit call; else $MFP_USBSCAN or the file
  std::string problem;      // what was wrong with the configuration read
};

DeviceTable& Table() {
  // Never deleted, so the table can still be used while static objects are destroyed at exit.
  static DeviceTable* table = new DeviceTable;
  return *table;
}

// Parses one "<number>=<kind>[:options]" entry; false with `problem` set.
bool ParseEntry(const std::string& entry, int& number, std::shared_ptr<StillImageDevice>& device,
                std::string& problem) {
  size_t eq = entry.find('=');
  // Position 1 to 3 for the '=' means one to three digits, so the number is 0 to 999 and cannot
  // overflow. Leading zeros are dropped: "007" is device 7.
  if (eq == std::string::npos || eq == 0 || eq > 3) {
    problem = "not \"<number>=<kind>[:options]\"";
    return false;
  }
  number = 0;
  for (size_t i = 0; i < eq; ++i) {
    if (entry[i] < '0' || entry[i] > '9') {
      problem = "device number \"" + entry.substr(0, eq) + "\" is not a number";
      return false;
    }
    number = number * 10 + (entry[i] - '0');
  }
  std::string rest = entry.substr(eq + 1);
  std::string kind = rest.substr(0, rest.find(':'));
  // "simulator:feeder,jam" gives the options "feeder,jam". A bare "simulator" gives empty text,
  // which keeps the default options.
  std::string options = kind.size() < rest.size() ? rest.substr(kind.size() + 1) : std::string();
  if (kind != "simulator") {
    problem = "unknown device kind \"" + kind + "\" (known: simulator)";
    return false;
  }
  SimulatorOptions parsed;
  if (!ParseSimulatorOptions(options, parsed, &problem)) return false;
  device = std::make_shared<ScannerSimulator>(parsed);
  return true;
}

std::string Trim(const std::string& s) {
  // The carriage return is trimmed too, so text with Windows line ends reads the same.
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return std::string();
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// Fills out entry by entry, so after a failure it holds the devices before the bad entry. Both
// callers throw those away.
bool ParseConfiguration(const std::string& text, DeviceMap& out, std::string& problem) {
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    line = line.substr(0, line.find('#'));
    size_t start = 0;
    // At start == size one last empty entry is seen and skipped, as after the semicolon in
    // "1=simulator;". The next start is past the end and stops the loop.
    while (start <= line.size()) {
      size_t end = line.find(';', start);
      if (end == std::string::npos) end = line.size();
      const std::string entry = Trim(line.substr(start, end - start));
      if (!entry.empty()) {
        int number;
        std::shared_ptr<StillImageDevice> device;
        std::string why;
        if (!ParseEntry(entry, number, device, why)) {
          problem = "line " + std::to_string(lineNumber) + ", entry \"" + entry + "\": " + why;
          return false;
        }
        // When a number appears twice, the later entry wins.
        out[number] = std::move(device);
      }
      start = end + 1;
    }
  }
  return true;
}

// The configuration from outside the process, read at the first look.
void ReadOutsideConfiguration(DeviceTable& t) {
  // Set before reading, so the outside configuration is read at most once, even when it is missing
  // or malformed. The caller holds the table's mutex.
  t.configured = true;
  std::string text, source;
  // A variable that is set but empty still counts: no devices are configured and the file is not
  // read.
  if (const char* env = getenv("MFP_USBSCAN")) {
    text = env;
    source = "MFP_USBSCAN";
  } else {
    source = ConfigurationFilePath();
    std::ifstream in(source);
    // A file that cannot be opened is not reported as a problem; there are just no devices.
    if (!in) return;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
  }
  std::string problem;
  if (ParseConfiguration(text, t.devices, problem)) return;
  t.devices.clear();
  t.problem = source + ": " + problem + "; no device is configured";
  OutputDebugStringA(("still-image devices: " + t.problem + "\n").c_str());
}

}  // namespace

void AttachDevice(int number, std::shared_ptr<StillImageDevice> device) {
  DeviceTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  // An explicit call before the first look means the outside configuration is not read at all, so
  // its devices do not mix with those attached here.
  t.configured = true;
  t.problem.clear();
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
  t.problem.clear();
  t.devices.clear();
}

bool ConfigureDevices(const std::string& text, std::string* problem) {
  // Parsed apart from the table and without the lock, so on failure the present devices and the
  // recorded problem stay as they were.
  DeviceMap parsed;
  std::string why;
  if (!ParseConfiguration(text, parsed, why)) {
    if (problem) *problem = why;
    return false;
  }
  DeviceTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.configured = true;
  t.problem.clear();
  t.devices = std::move(parsed);
  return true;
}

std::shared_ptr<StillImageDevice> FindDevice(int number) {
  DeviceTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (!t.configured) ReadOutsideConfiguration(t);
  auto it = t.devices.find(number);
  // The caller shares ownership, so a device that is detached or replaced lives on while a pipe to
  // it is open.
  return it == t.devices.end() ? nullptr : it->second;
}

std::string ConfigurationProblem() {
  DeviceTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  // Reads the configuration if nothing has yet, so the problem is known even before the first
  // FindDevice.
  if (!t.configured) ReadOutsideConfiguration(t);
  return t.problem;
}

std::string ConfigurationFilePath() { return RootDir() + "/usbscan.conf"; }

}  // namespace mfp::usb
