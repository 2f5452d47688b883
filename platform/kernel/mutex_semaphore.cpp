// Mutexes (owned by a thread, re-entrant, abandoned when the owner ends)
// and semaphores. Both are named within the process only.
#include <vector>

#include "named_objects.h"
#include "sync_object.h"
#include "win/errors.h"
#include "win/thread.h"

namespace mfp {
namespace {

// Mutexes and semaphores keep their state in plain fields guarded by the one WaitMutex. A wait is
// split into ReadyFor, which tests, and TakeFor, which changes the state and relies on that test.
// Releasing or abandoning ends with NotifyWaiters, so that blocked threads look again. Each thread
// remembers the mutexes it took through weak pointers and abandons those it still owns when it
// ends. Creating and opening both kinds goes through NamedHandle.
class MutexObject;

// The mutexes a thread owns; when the thread ends they are abandoned.
struct OwnedMutexes {
  DWORD thread = 0;
  std::vector<std::weak_ptr<MutexObject>> mutexes;
  void Remember(std::weak_ptr<MutexObject> mutex);
  void AbandonAll();
  // After an explicit AbandonOwnedMutexes the list is empty, and this does nothing unless the
  // thread took another mutex since.
  ~OwnedMutexes() { AbandonAll(); }
};
thread_local OwnedMutexes t_owned;

class MutexObject : public SyncObject, public std::enable_shared_from_this<MutexObject> {
 public:
  const char* Kind() const override { return "mutex"; }

  bool ReadyFor(uint64_t) override { return owner_ == 0 || owner_ == CurrentThreadId(); }

  // Call only after ReadyFor said yes, under the same lock: an owner other than zero is taken to
  // be the calling thread without a check. Two takes make count_ 2, and the mutex is free after
  // two releases.
  TakeResult TakeFor(uint64_t) override {
    if (owner_ != 0) {
      ++count_;
      return TakeResult::kTaken;
    }
    owner_ = CurrentThreadId();
    count_ = 1;
    // Only the first take is recorded, not the nested ones. The pointer is weak, so the list does
    // not keep a closed mutex alive.
    t_owned.Remember(weak_from_this());
    // The abandoned state is reported once, to the next thread that takes the mutex; that thread
    // owns it all the same.
    bool abandoned = abandoned_;
    abandoned_ = false;
    return abandoned ? TakeResult::kAbandoned : TakeResult::kTaken;
  }

  // Called with WaitMutex held. The entry in the owner's list stays behind; Remember and Abandon
  // sort it out by checking the owner.
  bool Release() {
    if (owner_ == 0 || owner_ != CurrentThreadId()) return false;
    if (--count_ == 0) owner_ = 0;
    return true;
  }

  bool OwnedBy(DWORD thread) const { return owner_ == thread; }

  void Abandon(DWORD thread) {
    // The list may name mutexes that were released and taken by another thread since; those must
    // be left alone. A mutex listed twice is abandoned at the first entry and skipped at the
    // second.
    if (owner_ != thread) return;
    owner_ = 0;
    count_ = 0;
    abandoned_ = true;
  }

 private:
  DWORD owner_ = 0;
  DWORD count_ = 0;
  bool abandoned_ = false;
};

void OwnedMutexes::Remember(std::weak_ptr<MutexObject> mutex) {
  // Saved so that AbandonAll has the id at hand while the thread is being torn down.
  thread = CurrentThreadId();
  if (mutexes.size() >= 16) {  // drop mutexes closed or released meanwhile
    std::erase_if(mutexes, [&](const std::weak_ptr<MutexObject>& w) {
      std::shared_ptr<MutexObject> m = w.lock();
      return !m || !m->OwnedBy(thread);
    });
  }
  mutexes.push_back(std::move(mutex));
}

void OwnedMutexes::AbandonAll() {
  if (mutexes.empty()) return;
  std::lock_guard<std::mutex> lock(WaitMutex());
  for (const std::weak_ptr<MutexObject>& w : mutexes) {
    if (std::shared_ptr<MutexObject> m = w.lock()) m->Abandon(thread);
  }
  mutexes.clear();
  NotifyWaiters();
}

class SemaphoreObject : public SyncObject {
 public:
  SemaphoreObject(LONG initial, LONG maximum) : count_(initial), maximum_(maximum) {}
  const char* Kind() const override { return "semaphore"; }
  bool ReadyFor(uint64_t) override { return count_ > 0; }
  // Relies on ReadyFor having seen count_ above zero under the same lock; otherwise the count
  // would go negative.
  TakeResult TakeFor(uint64_t) override {
    --count_;
    return TakeResult::kTaken;
  }
  bool Release(LONG count, LONG* previous) {
    // Compared by subtraction because count_ + count could overflow. With maximum 5 and count 3,
    // releasing 3 is refused and changes nothing, not even *previous; releasing 2 gives 5 and
    // reports 3.
    if (count <= 0 || count > maximum_ - count_) return false;
    if (previous) *previous = count_;
    count_ += count;
    return true;
  }

 private:
  LONG count_;
  LONG maximum_;
};

// A handle for a new or (by name) existing object of type T.
template <class T>
HANDLE NamedHandle(const char* lpName, bool create, const std::function<std::shared_ptr<T>()>& make) {
  std::string name = ObjectName(lpName);
  if (name.empty()) {
    if (!create) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    HANDLE handle = NewHandle(make());
    // Clears an older error, so that a caller who tests the last error after creating does not
    // mistake it for an existing object.
    SetLastError(ERROR_SUCCESS);
    return handle;
  }
  bool existed = false;
  std::shared_ptr<KernelObject> object = FindOrCreateNamed(
      name,
      [&](bool&) -> std::shared_ptr<KernelObject> {
        // When only opening, `make` is never called on either path, which is why the Open
        // functions may pass a null function.
        if (!create) {
          SetLastError(ERROR_FILE_NOT_FOUND);
          return nullptr;
        }
        return make();
      },
      existed);
  return HandleForNamed<T>(std::move(object), existed, create);
}

}  // namespace

void AbandonOwnedMutexes() { t_owned.AbandonAll(); }
}  // namespace mfp

extern "C" HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCSTR lpName) {
  return mfp::NamedHandle<mfp::MutexObject>(lpName, true, [&] {
    auto mutex = std::make_shared<mfp::MutexObject>();
    if (bInitialOwner) {
      // TakeFor needs WaitMutex and an object already held by a shared_ptr, since it calls
      // weak_from_this. A new mutex has no owner, so the take succeeds at once.
      std::lock_guard<std::mutex> lock(mfp::WaitMutex());
      mutex->TakeFor(0);
    }
    return mutex;
  });
}

extern "C" HANDLE OpenMutexA(DWORD, BOOL, LPCSTR lpName) {
  return mfp::NamedHandle<mfp::MutexObject>(lpName, false, nullptr);
}

extern "C" BOOL ReleaseMutex(HANDLE hMutex) {
  std::shared_ptr<mfp::MutexObject> mutex = mfp::LookupHandleAs<mfp::MutexObject>(hMutex);
  if (!mutex) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(mfp::WaitMutex());
  if (!mutex->Release()) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  mfp::NotifyWaiters();
  return TRUE;
}

extern "C" HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES, LONG lInitialCount, LONG lMaximumCount, LPCSTR lpName) {
  // A semaphore may start at 0, with every wait blocking until a release, but its maximum must be
  // at least 1.
  if (lMaximumCount <= 0 || lInitialCount < 0 || lInitialCount > lMaximumCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return mfp::NamedHandle<mfp::SemaphoreObject>(
      lpName, true, [&] { return std::make_shared<mfp::SemaphoreObject>(lInitialCount, lMaximumCount); });
}

extern "C" HANDLE OpenSemaphoreA(DWORD, BOOL, LPCSTR lpName) {
  return mfp::NamedHandle<mfp::SemaphoreObject>(lpName, false, nullptr);
}

extern "C" BOOL ReleaseSemaphore(HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount) {
  std::shared_ptr<mfp::SemaphoreObject> semaphore = mfp::LookupHandleAs<mfp::SemaphoreObject>(hSemaphore);
  if (!semaphore) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(mfp::WaitMutex());
  if (!semaphore->Release(lReleaseCount, lpPreviousCount)) {
    // Release only says no, so the cause is worked out again from the count: 0 or less is a bad
    // argument, anything else went past the maximum.
    SetLastError(lReleaseCount <= 0 ? ERROR_INVALID_PARAMETER : ERROR_TOO_MANY_POSTS);
    return FALSE;
  }
  mfp::NotifyWaiters();
  return TRUE;
}
