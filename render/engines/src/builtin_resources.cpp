/*
 * Finds a table entry by type and number and copies out its bytes, cached per entry address.
 */
#include "builtin_resources.h"

#include <map>
#include <mutex>

#include "win/strings.h"

namespace eng {

bool FindBuiltin(const BuiltinResource* table, const char* type, DWORD id, std::vector<BYTE>& data) {
  static std::mutex lock;
  static std::map<const BuiltinResource*, std::vector<BYTE>> made;
  for (const BuiltinResource* entry = table; entry->type; ++entry) {
    if (entry->id != id || lstrcmpi(entry->type, type) != 0) continue;
    // Held while make() runs, so simultaneous first requests cannot build an entry twice.
    std::lock_guard<std::mutex> hold(lock);
    auto it = made.find(entry);
    if (it == made.end()) it = made.emplace(entry, entry->make()).first;
    data = it->second;
    // An empty result stays cached too, so later lookups also fail without calling make() again.
    return !data.empty();
  }
  return false;
}

}  // namespace eng
