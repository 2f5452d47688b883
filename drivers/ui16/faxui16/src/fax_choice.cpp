// The fax job's choice of destinations and cover page, and this program's
// last one with the end of its job.
#include "fax_choice.h"

#include <cstring>
#include <ctime>
#include <mutex>

#include "faxrec/store.h"
#include "job_fax.h"
#include "ui16/trace.h"
#include "win/windowsx.h"

namespace {

// Seconds cut to 32 bits, the width of the stored value; ReusableFaxChoice takes differences
// modulo 2^32.
DWORD Now() { return DWORD(uint64_t(std::time(nullptr))); }

// Kept while the module is loaded (it goes with it when it is unloaded).
struct LastChoice {
  // Guards the fields below; ReusableFaxChoice, KeepFaxChoice and SetActiveJob hold it while they
  // touch them.
  std::mutex mutex;
  bool kept = false;
  bool ended = false;
  DWORD endedAt = 0;
  FaxChoice choice;
};

LastChoice& Last() {
  static LastChoice last;
  return last;
}

// T must be plain bytes, since the block is copied over it whole. On false, `value` keeps what the
// caller put there.
template <class T>
bool ReadValue(LPCSTR name, T& value) {
  auto* block = static_cast<T*>(GetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, name, sizeof(T)));
  if (block == nullptr) return false;
  std::memcpy(&value, block, sizeof(T));
  GlobalFreePtr(block);
  return true;
}

DWORD EndInRegistry() {
  DWORD ids = 0;
  return ReadValue(FAX_VALUE_IDS, ids) ? ids : 0;
}

}  // namespace

// Fails only when the count value can't be read. Without a cover value the cover keeps its
// defaults, and a short destinations file is traced but still accepted with the records read.
bool ReadFaxChoice(const std::string& folder, FaxChoice& choice) {
  choice = FaxChoice{};
  if (!ReadValue(FAX_VALUE_COUNTPOUT, choice.count)) return false;
  ReadValue(FAX_VALUE_COVERPAGEPOUT, choice.cover);
  LPVOID block = nullptr;
  const std::string file = folder + FAX_FILE_DESTINATIONS;
  const int claimed = choice.count.TotalMember;
  const int read = ReadRecordFile(file.c_str(), sizeof(USERINFO), claimed, FAX_MAX_PERSONS, &block);
  if (read < claimed) Tracef(3, "ERROR: %s holds %d of %d destinations\n", file.c_str(), read, claimed);
  const USERINFO* users = static_cast<const USERINFO*>(block);
  choice.destinations.assign(users, users + read);
  if (block != nullptr) GlobalFreePtr(block);
  return true;
}

bool ReusableFaxChoice(FaxChoice* choice) {
  LastChoice& last = Last();
  std::lock_guard<std::mutex> lock(last.mutex);
  // The registry value is shared by the user's programs: if another one has stored a different end
  // time since, the choice kept here is no longer the latest.
  if (!last.kept || !last.ended || EndInRegistry() != last.endedAt) return false;
  // A time in the future (a clock set back) is no recent job.
  const int32_t since = int32_t(Now() - last.endedAt);
  // With an end at 1000, 1002 gives 2 and passes, 1003 gives 3 and fails, and 999 gives -1 and
  // fails.
  if (since < 0 || since >= 3) return false;
  if (choice) *choice = last.choice;
  return true;
}

// Writes the same two values and file that ReadFaxChoice reads, so a later read with this folder
// finds this choice.
void RestoreFaxChoice(const std::string& folder, const FaxChoice& choice) {
  SetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_COUNTPOUT, &choice.count, sizeof choice.count);
  SetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_COVERPAGEPOUT, &choice.cover, sizeof choice.cover);
  const std::string file = folder + FAX_FILE_DESTINATIONS;
  if (!WriteRecordFile(file.c_str(), choice.destinations.data(), sizeof(USERINFO), int(choice.destinations.size())))
    Tracef(1, "ERROR: %s not written\n", file.c_str());
}

void KeepFaxChoice(const FaxChoice& choice) {
  LastChoice& last = Last();
  std::lock_guard<std::mutex> lock(last.mutex);
  last.choice = choice;
  last.kept = true;
  // Blocks reuse until SetActiveJob records the end of this choice's job.
  last.ended = false;
}

bool IsActiveJob() { return ReusableFaxChoice(nullptr); }

void SetActiveJob() { SetActiveJob(Now()); }

void SetActiveJob(DWORD endedAt) {
  SetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_IDS, &endedAt, sizeof endedAt);
  LastChoice& last = Last();
  std::lock_guard<std::mutex> lock(last.mutex);
  last.ended = true;
  last.endedAt = endedAt;
}
