// The kernel object table.
#include "win/kobject.h"

#include <cassert>
#include <unordered_map>

#include "win/errors.h"

namespace mfp {
namespace {

// Maps handle values to shared kernel objects and provides the one mutex and condition variable
// that waits share. The table holds a reference per handle, and a lookup hands out another, so an
// object lives until its last handle is closed and its last user is done.
struct Table {
  std::mutex mutex;
  std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects;
  uintptr_t next = 0x1000;
};

Table& GetTable() {
  static Table* table = new Table;  // outlives every static destructor
  return *table;
}

}  // namespace

HANDLE NewHandle(std::shared_ptr<KernelObject> object) {
  if (!object) return nullptr;
  Table& t = GetTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  uintptr_t value;
  do {
    value = t.next;
    t.next += 4;
    // Values are multiples of 4 from 0x1000 to 0x7FFFFFEC, so none is null or
    // INVALID_HANDLE_VALUE. After the wrap, values still in use are skipped.
    if (t.next >= 0x7FFFFFF0) t.next = 0x1000;
  } while (t.objects.count(value));
  t.objects.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle) {
  Table& t = GetTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (it == t.objects.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return it->second;
}

// The new handle refers to the same object, so state kept in the object is shared and each handle
// needs its own CloseHandle.
HANDLE DuplicateKernelHandle(HANDLE handle) {
  std::shared_ptr<KernelObject> object = LookupHandle(handle);
  return object ? NewHandle(std::move(object)) : nullptr;
}

// The descriptor is only lent: the reference taken here ends on return, so the handle must stay
// open while the number is used.
int FileDescriptorOfHandle(HANDLE handle) {
  std::shared_ptr<KernelObject> object = LookupHandle(handle);
  return object ? object->NativeFd() : -1;
}

size_t OpenHandleCount() {
  Table& t = GetTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  return t.objects.size();
}

std::mutex& WaitMutex() {
  assert(!HoldsLastLock() && "WaitMutex() taken while a lock that is taken last is held");
  static std::mutex* m = new std::mutex;
  return *m;
}

#ifndef NDEBUG
namespace {
// Counted per thread, so each taken note must be matched by a released note on the same thread.
thread_local int lastLocksHeld = 0;
}
void NoteLastLockTaken() { ++lastLocksHeld; }
void NoteLastLockReleased() { --lastLocksHeld; }
bool HoldsLastLock() { return lastLocksHeld > 0; }
#else
void NoteLastLockTaken() {}
void NoteLastLockReleased() {}
bool HoldsLastLock() { return false; }
#endif

std::condition_variable& WaitCondition() {
  static std::condition_variable* c = new std::condition_variable;
  return *c;
}

// State that waiters test must change under WaitMutex(), or a thread between its test and its wait
// misses this wake-up.
void NotifyWaiters() { WaitCondition().notify_all(); }

}  // namespace mfp

extern "C" BOOL CloseHandle(HANDLE handle) {
  std::shared_ptr<mfp::KernelObject> object;
  {
    mfp::Table& t = mfp::GetTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
    if (it == t.objects.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    object = std::move(it->second);
    t.objects.erase(it);
  }
  // The table mutex is not recursive, so a destructor that closes another handle would deadlock
  // under it.
  object.reset();  // the object's destructor runs outside the table lock
  return TRUE;
}
