// Device environments: the settings record GDI keeps per device name.
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "win/gdi.h"
#include "win/strings.h"

namespace {

// This one mutex guards the map of records. Both are allocated once and not destroyed, so a call
// made while other statics are torn down still finds them.
std::mutex& EnvironmentLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

std::map<std::string, std::vector<BYTE>>& Environments() {
  static auto* environments = new std::map<std::string, std::vector<BYTE>>;
  return *environments;
}

// Upper-cases by Windows-1252, so "Lpt1" and "LPT1" share a record. The name must not be null;
// both callers check that first.
std::string Key(LPCSTR device) {
  std::string key(device);
  for (char& c : key) c = char(mfp::UpperCp1252(BYTE(c)));
  return key;
}

}  // namespace

extern "C" int SetEnvironment(LPCSTR device, const void* data, UINT count) {
  if (device == nullptr || device[0] == '\0' || (count > 0 && data == nullptr)) return 0;
  std::lock_guard<std::mutex> lock(EnvironmentLock());
  // A zero count removes the record and answers -1, even when none was stored.
  if (count == 0) {
    Environments().erase(Key(device));
    return -1;
  }
  const BYTE* bytes = static_cast<const BYTE*>(data);
  Environments()[Key(device)].assign(bytes, bytes + count);
  return int(count);
}

extern "C" int GetEnvironment(LPCSTR device, LPVOID data, UINT size) {
  if (device == nullptr) return 0;
  std::lock_guard<std::mutex> lock(EnvironmentLock());
  const auto it = Environments().find(Key(device));
  if (it == Environments().end()) return 0;
  // Null data asks for the stored size. Otherwise a short buffer gets the leading bytes: 40 of
  // 100, answering 40.
  if (data == nullptr) return int(it->second.size());
  const size_t n = std::min<size_t>(size, it->second.size());
  std::memcpy(data, it->second.data(), n);
  return int(n);
}
