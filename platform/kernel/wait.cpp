// Waiting for one or more kernel objects.
#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "sync_object.h"
#include "win/errors.h"
#include "win/thread.h"

namespace mfp {
namespace {

using Clock = std::chrono::steady_clock;

// One object of a wait. The shared_ptr keeps the object alive if its handle is closed meanwhile,
// and sync points into that same object. Ready only tests; Take claims the object and may still
// report it lost.
struct Slot {
  std::shared_ptr<KernelObject> object;
  SyncObject* sync;  // null for objects of other families
  uint64_t ticket;

  bool Ready() const { return sync ? sync->ReadyFor(ticket) : object->IsSignaled(); }
  TakeResult Take() const {
    if (sync) return sync->TakeFor(ticket);
    // Acquire reports no result here, so these objects always count as taken.
    object->Acquire();
    return TakeResult::kTaken;
  }
};

// The slot index is added to the base code: an abandoned object at index 2 gives 128 + 2 = 130.
DWORD Answer(TakeResult result, size_t index) {
  return static_cast<DWORD>((result == TakeResult::kAbandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + index);
}

std::optional<DWORD> TryAny(const std::vector<Slot>& slots) {
  for (size_t i = 0; i < slots.size(); ++i) {
    if (!slots[i].Ready()) continue;
    TakeResult r = slots[i].Take();
    // The lowest ready index wins. An object lost between the test and the take is passed over and
    // the later ones still get their turn.
    if (r != TakeResult::kLost) return Answer(r, i);
  }
  return std::nullopt;
}

std::optional<DWORD> TryAll(const std::vector<Slot>& slots) {
  // Nothing is taken until every object is ready, so a wait for all does not hold some objects
  // while it waits for the rest.
  for (const Slot& s : slots) {
    if (!s.Ready()) return std::nullopt;
  }
  // Objects another process may take first go first, so that a lost one
  // can still be undone.
  std::vector<const Slot*> taken;
  for (const Slot& s : slots) {
    if (!s.sync || !s.sync->SharedAcrossProcesses()) continue;
    if (s.Take() == TakeResult::kLost) {
      for (const Slot* t : taken) t->sync->GiveBack();
      return std::nullopt;
    }
    taken.push_back(&s);
  }
  std::optional<size_t> abandoned;
  for (size_t i = 0; i < slots.size(); ++i) {
    const Slot& s = slots[i];
    if (s.sync && s.sync->SharedAcrossProcesses()) continue;
    // The first abandoned object met in this loop decides the answer: with 1 and 3 abandoned,
    // index 1 is reported.
    if (s.Take() == TakeResult::kAbandoned && !abandoned) abandoned = i;
  }
  return abandoned ? Answer(TakeResult::kAbandoned, *abandoned) : WAIT_OBJECT_0;
}

}  // namespace

DWORD WaitForHandles(DWORD count, const HANDLE* handles, bool waitAll, DWORD milliseconds,
                     const std::function<bool()>* ready) {
  // A count of 0 is allowed only with a ready callback, as otherwise nothing could end the wait
  // but the timeout.
  if (count > MAXIMUM_WAIT_OBJECTS || (count > 0 && !handles) || (count == 0 && !ready)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::vector<Slot> slots;
  bool polling = false;
  for (DWORD i = 0; i < count; ++i) {
    std::shared_ptr<KernelObject> object = LookupHandle(handles[i]);
    if (!object || !object->Waitable()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    polling = polling || object->NeedsPolling();
    SyncObject* sync = dynamic_cast<SyncObject*>(object.get());
    // Objects are compared, not handle values, so two handles to one object are caught too. A wait
    // for any may repeat an object.
    for (const Slot& s : slots) {
      if (waitAll && s.object == object) {  // one object twice cannot be taken twice at once
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
      }
    }
    slots.push_back(Slot{std::move(object), sync, 0});
  }

  std::optional<Clock::time_point> deadline;
  // The end is fixed once on a steady clock, so early wakeups do not lengthen the wait and changes
  // to the system time do not shift it.
  if (milliseconds != INFINITE) deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  auto pollInterval = std::chrono::milliseconds(1);

  std::unique_lock<std::mutex> lock(WaitMutex());
  // Tickets are drawn once, under the lock and before the first test, and each later round reuses
  // them.
  for (Slot& s : slots) {
    if (s.sync) s.ticket = s.sync->WaitTicket();
  }
  for (;;) {
    if (!slots.empty()) {
      std::optional<DWORD> answer = waitAll ? TryAll(slots) : TryAny(slots);
      if (answer) return *answer;
    }
    // The callback runs with WaitMutex held, so it must not lock it again. It comes after the
    // objects and answers with the index past the last one: 2 for two handles.
    if (ready && (*ready)()) return WAIT_OBJECT_0 + count;
    Clock::time_point now = Clock::now();
    // Tested after the objects, so a timeout of 0 still makes one full attempt.
    if (deadline && now >= *deadline) return WAIT_TIMEOUT;
    if (polling) {
      // Some objects need polling, so the thread also wakes by itself, after 1, 2, 4, 8 and then
      // every 16 ms, but not later than the deadline. A notification can still wake it sooner.
      Clock::time_point wake = now + pollInterval;
      if (deadline) wake = std::min(wake, *deadline);
      WaitCondition().wait_until(lock, wake);
      pollInterval = std::min(pollInterval * 2, std::chrono::milliseconds(16));
    } else if (deadline) {
      WaitCondition().wait_until(lock, *deadline);
    } else {
      WaitCondition().wait(lock);
    }
  }
}

}  // namespace mfp

extern "C" DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  // The address of the parameter serves as an array of one handle.
  return mfp::WaitForHandles(1, &hHandle, false, dwMilliseconds, nullptr);
}

extern "C" DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll,
                                        DWORD dwMilliseconds) {
  if (nCount == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  return mfp::WaitForHandles(nCount, lpHandles, bWaitAll != FALSE, dwMilliseconds, nullptr);
}
