// Events: manual and auto reset, named ones shared with other processes.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>

#include "named_objects.h"
#include "sync_object.h"
#include "win/errors.h"
#include "win/thread.h"

namespace mfp {
namespace {

// The state of an event; for a named event it lives in its shared file.
struct EventRecord {
  // Tells an event's file from other contents when an existing one is opened.
  uint32_t magic;
  uint32_t manualReset;
  uint32_t signaled;
  uint32_t pulseTokens;  // auto reset: a pulse may still release one waiter
  uint64_t pulses;       // counts PulseEvent calls
};
// Processes share this record through a file, so its layout must not drift: four 4-byte fields,
// then pulses at offset 16, which keeps the 64-bit counter aligned for atomic access.
static_assert(sizeof(EventRecord) == 24 && offsetof(EventRecord, signaled) == 8 &&
              offsetof(EventRecord, pulses) == 16);
constexpr uint32_t kEventMagic = 0x5645464D;  // "MFEV"

// The record may sit in memory that other processes change, where this process's WaitMutex gives
// no protection; hence the atomic access in these helpers.
template <class T>
T Load(T& field) {
  return std::atomic_ref<T>(field).load();
}
template <class T>
void Store(T& field, T value) {
  std::atomic_ref<T>(field).store(value);
}
// Succeeds only if the field still holds the expected value, so of several takers racing for one
// signal a single one wins.
template <class T>
bool Swap(T& field, T expected, T desired) {
  return std::atomic_ref<T>(field).compare_exchange_strong(expected, desired);
}

// All operations go through record_, which points at local_ for an unnamed event and at the mapped
// file for a named one. Code that works on the state therefore need not know which kind it has.
class EventObject : public SyncObject {
 public:
  EventObject(bool manualReset, bool initialState) : record_(&local_) {
    local_ = EventRecord{kEventMagic, manualReset ? 1u : 0u, initialState ? 1u : 0u, 0, 0};
  }
  EventObject(std::unique_ptr<SharedNameFile> file, EventRecord* mapped)
      : record_(mapped), file_(std::move(file)) {}
  ~EventObject() override {
    if (file_) munmap(record_, sizeof(EventRecord));
  }

  const char* Kind() const override { return "event"; }
  // A change made by another process does not pass through ChangeEvent here, so waiters on a named
  // event have to look again by themselves.
  bool NeedsPolling() const override { return file_ != nullptr; }
  bool SharedAcrossProcesses() const override { return file_ != nullptr; }

  // The pulse count when a wait begins. A later, different count means that a pulse came during
  // the wait.
  uint64_t WaitTicket() override { return Load(record_->pulses); }

  // Example: a waiter with ticket 3 is not released while pulses is 3. After a pulse makes it 4, a
  // manual-reset event is ready for it, while an auto-reset one also needs a token left. A wait
  // begun after the pulse gets ticket 4 and misses it.
  bool ReadyFor(uint64_t ticket) override {
    if (Load(record_->signaled)) return true;
    return ticket != Load(record_->pulses) && (Manual() || Load(record_->pulseTokens) > 0);
  }

  TakeResult TakeFor(uint64_t ticket) override {
    if (Manual()) return ReadyFor(ticket) ? TakeResult::kTaken : TakeResult::kLost;
    // Taking an auto-reset event clears it in the same atomic step, so one Set releases one
    // waiter.
    if (Swap(record_->signaled, 1u, 0u)) return TakeResult::kTaken;
    if (ticket != Load(record_->pulses)) {
      // A failed swap means that another taker changed the count in between; read it again until a
      // token is won or none is left.
      for (uint32_t tokens = Load(record_->pulseTokens); tokens > 0; tokens = Load(record_->pulseTokens)) {
        if (Swap(record_->pulseTokens, tokens, tokens - 1)) return TakeResult::kTaken;
      }
    }
    return TakeResult::kLost;
  }

  void GiveBack() override {
    // Taking a manual-reset event consumed nothing, so there is nothing to restore.
    if (!Manual()) Store(record_->signaled, 1u);
  }

  void Set() {
    // Drops a token left by an earlier pulse; otherwise one waiter could take the signal and a
    // second one the token.
    Store(record_->pulseTokens, 0u);
    Store(record_->signaled, 1u);
  }
  void Reset() {
    Store(record_->pulseTokens, 0u);
    Store(record_->signaled, 0u);
  }
  void Pulse() {
    Store(record_->signaled, 0u);
    // The token must be in place before the count moves, or a waiter could see the new pulse and
    // find no token. Manual reset needs none, as the changed count alone releases its waiters.
    Store(record_->pulseTokens, Manual() ? 0u : 1u);
    std::atomic_ref<uint64_t>(record_->pulses).fetch_add(1);
  }

 private:
  bool Manual() const { return record_->manualReset != 0; }

  EventRecord local_{};
  EventRecord* record_;
  std::unique_ptr<SharedNameFile> file_;
};

// Opens or creates the shared file of a named event and maps its record.
std::shared_ptr<KernelObject> OpenSharedEvent(const std::string& name, bool create, bool manualReset,
                                              bool initialState, bool& existed) {
  EventRecord* mapped = nullptr;
  bool fresh = false;
  auto init = [&](int fd, bool isNew) {
    if (isNew && ftruncate(fd, sizeof(EventRecord)) != 0) {
      SetLastError(ERROR_DISK_FULL);
      return false;
    }
    struct stat st;
    // Touching mapped memory beyond the end of the file would raise a bus error, so a file that is
    // too short is refused before it is mapped.
    if (fstat(fd, &st) != 0 || st.st_size < static_cast<off_t>(sizeof(EventRecord))) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    void* p = mmap(nullptr, sizeof(EventRecord), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return false;
    }
    mapped = static_cast<EventRecord*>(p);
    if (isNew) {
      *mapped = EventRecord{kEventMagic, manualReset ? 1u : 0u, initialState ? 1u : 0u, 0, 0};
    } else if (mapped->magic != kEventMagic) {
      // No EventObject exists yet whose destructor would unmap this.
      munmap(p, sizeof(EventRecord));
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    return true;
  };
  std::unique_ptr<SharedNameFile> file = SharedNameFile::Open("ev-", name, create, init, fresh);
  if (!file) return nullptr;
  existed = !fresh;
  return std::make_shared<EventObject>(std::move(file), mapped);
}

HANDLE EventHandle(const std::string& name, bool create, bool manualReset, bool initialState) {
  bool existed = false;
  std::shared_ptr<KernelObject> object = FindOrCreateNamed(
      name,
      [&](bool& elsewhere) { return OpenSharedEvent(name, create, manualReset, initialState, elsewhere); },
      existed);
  return HandleForNamed<EventObject>(std::move(object), existed, create);
}

// Applies a change to the event behind a handle. The change and the notification happen under one
// hold of WaitMutex, so a waiter that checks under that mutex cannot miss the change between its
// check and its sleep.
template <class Change>
BOOL ChangeEvent(HANDLE hEvent, Change change) {
  std::shared_ptr<EventObject> event = LookupHandleAs<EventObject>(hEvent);
  if (!event) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(WaitMutex());
  change(*event);
  NotifyWaiters();
  return TRUE;
}

}  // namespace
}  // namespace mfp

extern "C" HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCSTR lpName) {
  std::string name = mfp::ObjectName(lpName);
  if (name.empty()) {
    HANDLE handle = mfp::NewHandle(std::make_shared<mfp::EventObject>(bManualReset != FALSE, bInitialState != FALSE));
    // Clears any older code, so that a caller testing for ERROR_ALREADY_EXISTS is not misled.
    SetLastError(ERROR_SUCCESS);
    return handle;
  }
  return mfp::EventHandle(name, true, bManualReset != FALSE, bInitialState != FALSE);
}

extern "C" HANDLE OpenEventA(DWORD, BOOL, LPCSTR lpName) {
  std::string name = mfp::ObjectName(lpName);
  if (name.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The reset type and initial state are used only to fill a new file; an existing event keeps its
  // own.
  return mfp::EventHandle(name, false, false, false);
}

extern "C" BOOL SetEvent(HANDLE hEvent) {
  return mfp::ChangeEvent(hEvent, [](mfp::EventObject& e) { e.Set(); });
}

extern "C" BOOL ResetEvent(HANDLE hEvent) {
  return mfp::ChangeEvent(hEvent, [](mfp::EventObject& e) { e.Reset(); });
}

extern "C" BOOL PulseEvent(HANDLE hEvent) {
  return mfp::ChangeEvent(hEvent, [](mfp::EventObject& e) { e.Pulse(); });
}
