// The slot table behind 32-bit pointer fields.
#include "win/handles.h"

#include <unistd.h>

#include <chrono>
#include <mutex>
#include <random>
#include <shared_mutex>
#include <unordered_map>

namespace mfp {
namespace {

// Gives pointers 32-bit numbers, so that a field too narrow for a 64-bit pointer can still refer
// to one. Registering enters the pointer in one process-wide table, resolving looks it up, and
// releasing forgets the number without freeing what it points to. Readers share the lock; changes
// take it alone.
struct Entry {
  void* pointer;
  const std::type_info* type;  // null for untyped slots
};

// A random first number per process, so that slot numbers of two processes
// (or of a record written by an earlier run) rarely meet.
DWORD FirstNumber() {
  DWORD seed;
  try {
    seed = std::random_device{}();
  } catch (...) {
    seed = static_cast<DWORD>(getpid()) ^
           static_cast<DWORD>(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  // 0 is kept to stand for the null pointer.
  return seed ? seed : 1;
}

struct Table {
  std::shared_mutex mutex;
  std::unordered_map<DWORD, Entry> slots;
  DWORD next = FirstNumber();
};

Table& GetTable() {
  static Table* table = new Table;  // outlives every static destructor
  return *table;
}

DWORD Register(void* p, const std::type_info* type) {
  if (!p) return 0;
  Table& t = GetTable();
  std::unique_lock lock(t.mutex);
  DWORD number;
  // The counter wraps from 0xFFFFFFFF to 0, so 0 and numbers still live from an earlier round are
  // skipped.
  do {
    number = t.next++;
  } while (number == 0 || t.slots.count(number));
  t.slots.emplace(number, Entry{p, type});
  return number;
}

}  // namespace

DWORD RegisterSlot(void* p) { return Register(p, nullptr); }

DWORD RegisterSlotOfType(void* p, const std::type_info& type) { return Register(p, &type); }

void* ResolveSlot(DWORD slot) {
  if (slot == 0) return nullptr;
  Table& t = GetTable();
  std::shared_lock lock(t.mutex);
  auto it = t.slots.find(slot);
  return it == t.slots.end() ? nullptr : it->second.pointer;
}

// An untyped slot fails here just as a wrong type does. The type_info objects are compared by
// value, since one type may have several of them across shared libraries.
void* ResolveSlotOfType(DWORD slot, const std::type_info& type) {
  if (slot == 0) return nullptr;
  Table& t = GetTable();
  std::shared_lock lock(t.mutex);
  auto it = t.slots.find(slot);
  if (it == t.slots.end() || !it->second.type || *it->second.type != type) return nullptr;
  return it->second.pointer;
}

// The number and its recorded type stay the same. Binding null keeps the slot live, though it then
// resolves to null.
bool RebindSlot(DWORD slot, void* p) {
  if (slot == 0) return false;
  Table& t = GetTable();
  std::unique_lock lock(t.mutex);
  auto it = t.slots.find(slot);
  if (it == t.slots.end()) return false;
  it->second.pointer = p;
  return true;
}

bool ReleaseSlot(DWORD slot) {
  // Releasing the null slot succeeds, while an unknown or already released number answers false.
  if (slot == 0) return true;
  Table& t = GetTable();
  std::unique_lock lock(t.mutex);
  return t.slots.erase(slot) == 1;
}

size_t LiveSlotCount() {
  Table& t = GetTable();
  std::shared_lock lock(t.mutex);
  return t.slots.size();
}

}  // namespace mfp
