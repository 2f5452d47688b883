// Devices opened by name ("\\\\.\\Usbscan0\\0", "NUL"): a registry of openers
// that other families fill, and the default answers of an I/O object.
#include <strings.h>

#include <map>
#include <mutex>

#include "file_object.h"
#include "win/errors.h"

namespace mfp {

// Opens a device through the opener whose registered prefix is the longest match for its name, and
// falls back to a built-in null device for "NUL". Openers sit in one mutex-guarded registry;
// OpenDevice copies the chosen one out and calls it after releasing the lock. The base Read, Write
// and IoControl fail with a zero count, so a device class overrides just the operations it
// supports.
bool IoObject::Read(void*, DWORD, DWORD* done) {
  if (done) *done = 0;
  SetLastError(ERROR_INVALID_FUNCTION);
  return false;
}

bool IoObject::Write(const void*, DWORD, DWORD* done) {
  if (done) *done = 0;
  SetLastError(ERROR_INVALID_FUNCTION);
  return false;
}

bool IoObject::IoControl(DWORD, const void*, DWORD, void*, DWORD, DWORD* returned) {
  if (returned) *returned = 0;
  SetLastError(ERROR_INVALID_FUNCTION);
  return false;
}

bool IoObject::Flush() { return true; }

namespace {

// Reads nothing, swallows every write.
class NullDevice : public IoObject {
 public:
  const char* Kind() const override { return "Device"; }
  bool Read(void*, DWORD, DWORD* done) override {
    *done = 0;
    return true;
  }
  bool Write(const void*, DWORD count, DWORD* done) override {
    *done = count;
    return true;
  }
};

// Makes prefixes that differ only in case one key, so registering "abc" after "ABC" replaces that
// opener.
struct NoCase {
  bool operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  }
};

struct Registry {
  std::mutex mutex;
  std::map<std::string, DeviceOpener, NoCase> openers;
};

Registry& Devices() {
  static Registry* registry = new Registry;  // outlives every static destructor
  return *registry;
}

}  // namespace

void RegisterDevice(const std::string& prefix, DeviceOpener opener) {
  Registry& r = Devices();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.openers[prefix] = std::move(opener);
}

void UnregisterDevice(const std::string& prefix) {
  Registry& r = Devices();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.openers.erase(prefix);
}

std::shared_ptr<IoObject> OpenDevice(const std::string& name, DWORD access, DWORD share) {
  DeviceOpener opener;
  {
    Registry& r = Devices();
    std::lock_guard<std::mutex> lock(r.mutex);
    size_t best = 0;
    for (const auto& [prefix, open] : r.openers) {
      // With prefixes "AB" and "ABC", the name "abcd" goes to "ABC". Two matches of equal length
      // would be the same key, so >= causes no ties and also admits an empty prefix.
      if (prefix.size() >= best && name.size() >= prefix.size() &&
          strncasecmp(name.c_str(), prefix.c_str(), prefix.size()) == 0) {
        best = prefix.size();
        // A copy stays callable after the lock is gone, even if the prefix is unregistered
        // meanwhile, and lets an opener call the registry itself without deadlock.
        opener = open;
      }
    }
  }
  if (opener) {
    SetLastError(ERROR_FILE_NOT_FOUND);  // the opener may refuse without saying why
    std::shared_ptr<IoObject> device = opener(name, access, share);
    if (device) SetLastError(ERROR_SUCCESS);
    return device;
  }
  // Reached only when no prefix matched; an opener that refuses does not fall through to here.
  if (strcasecmp(name.c_str(), "NUL") == 0) return std::make_shared<NullDevice>();
  SetLastError(ERROR_FILE_NOT_FOUND);
  return nullptr;
}

}  // namespace mfp
