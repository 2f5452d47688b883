// The kernel object table behind HANDLE values (files, processes, threads,
// events, mutexes, file mappings, find searches ...). Every family that
// hands out a HANDLE registers an object here; CloseHandle releases it.
//
// Internal to the platform: system code only sees HANDLE.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "win/types.h"

namespace mfp {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  virtual const char* Kind() const = 0;

  // Waitable objects (processes, threads, events, mutexes, semaphores)
  // override these three. They are called with WaitMutex() held.
  virtual bool Waitable() const { return false; }
  virtual bool IsSignaled() { return false; }
  // Called once when a wait is satisfied by this object (auto-reset events
  // reset, mutexes are taken, semaphores counted down).
  virtual void Acquire() {}
  // Objects whose signal state changes without a call of the platform (a
  // child process ending) ask waiters to look again every few milliseconds.
  virtual bool NeedsPolling() const { return false; }

  // The Linux file descriptor behind a file handle, or -1. The files family
  // overrides it; file mappings map that descriptor.
  virtual int NativeFd() const { return -1; }
};

// The descriptor behind a handle (KernelObject::NativeFd), or -1.
int FileDescriptorOfHandle(HANDLE handle);

// Registers an object and answers its new handle (never 0, never
// INVALID_HANDLE_VALUE).
HANDLE NewHandle(std::shared_ptr<KernelObject> object);

// The object behind a handle, or null (last error ERROR_INVALID_HANDLE).
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);

template <class T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(LookupHandle(handle));
}

// A second handle for the same object.
HANDLE DuplicateKernelHandle(HANDLE handle);

// Number of open handles (for leak checks in tests).
size_t OpenHandleCount();

// One lock and condition for every wait of the process; whoever changes a
// signal state does so under WaitMutex() and then calls NotifyWaiters().
// Taking it while this thread holds a lock that is taken last (the window
// lock) breaks the lock order: debug builds stop there with an assertion.
std::mutex& WaitMutex();
std::condition_variable& WaitCondition();
void NotifyWaiters();

// The lock order of debug builds. A lock that is taken last notes itself
// here while held; WaitMutex() and every call of a window procedure assert
// that the thread holds none. Release builds note nothing (always false).
void NoteLastLockTaken();
void NoteLastLockReleased();
bool HoldsLastLock();

}  // namespace mfp

extern "C" {
BOOL CloseHandle(HANDLE handle);
}
