// The waitable objects of the processes, threads and synchronisation
// families. Internal to the platform.
//
// Beyond KernelObject's plain signal test they see the waiter's ticket
// (a pulsed event releases only the waiters that were already waiting) and
// may fail to be taken (a cross-process event that another process took
// between the test and the take). Every call is made with WaitMutex() held.
#pragma once

#include <cstdint>

#include "win/kobject.h"

namespace mfp {

enum class TakeResult { kLost, kTaken, kAbandoned };

class SyncObject : public KernelObject {
 public:
  bool Waitable() const override { return true; }
  bool IsSignaled() override { return ReadyFor(WaitTicket()); }
  void Acquire() override { TakeFor(WaitTicket()); }

  // Taken once at the start of a wait.
  virtual uint64_t WaitTicket() { return 0; }
  virtual bool ReadyFor(uint64_t ticket) = 0;
  virtual TakeResult TakeFor(uint64_t ticket) { return TakeResult::kTaken; }
  // Objects shared with other processes may lose a take; a wait for all
  // objects takes them first and gives them back when one is lost.
  virtual bool SharedAcrossProcesses() const { return false; }
  virtual void GiveBack() {}
};

// Abandons the mutexes the calling thread still owns. A thread started by
// CreateThread calls it before its handle is signalled, so a waiter that
// joined the thread finds them abandoned (thread-local destructors run
// too late for that).
void AbandonOwnedMutexes();

// The calling thread's id (gettid), cached per thread.
DWORD CurrentThreadId();

}  // namespace mfp
