// Writing a fax's cover-page choice where the destinations sheet reads it.
#include "cover_settings.h"

#include <cstring>

#include "cp1252_edge.h"
#include "faxrec/records.h"
#include "faxrec/store.h"
#include "win/errors.h"
#include "win/registry.h"
#include "win/windowsx.h"

namespace mfpfax {
namespace {

// The value as stored, zeros where it is missing or short.
FAXCOVERPAGEINFO Read(const char* name, bool* present = nullptr) {
  FAXCOVERPAGEINFO info{};
  void* block = GetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, name, sizeof info);
  // A stored record of zeros and a missing value look alike in `info`; `present` tells them apart,
  // which Restore() needs to choose between rewriting and deleting.
  if (present) *present = block != nullptr;
  if (block) {
    std::memcpy(&info, block, sizeof info);
    GlobalFreePtr(block);
  }
  return info;
}

// A field of `size` bytes: the text in Windows-1252 (checked when parsed),
// zero-filled.
void Put(char* field, size_t size, const std::string& utf8) {
  std::string text;
  mfptool::Utf8ToCp1252(utf8, text);
  // At most size - 1 bytes are copied over the zeros, so the field ends in a zero byte even when
  // the text is too long.
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

}  // namespace

bool CoverSettings::Apply(const FaxCommand& c, std::string* error) {
  // Starting from the stored record keeps whatever the command doesn't mention: with `cover` at -1
  // the style and block flags are written back as they were read.
  FAXCOVERPAGEINFO job = Read(FAX_VALUE_COVERPAGEPOUT);
  if (c.cover >= 0) {
    // Style 1 of the template, with the sender, date and destination
    // blocks; the subject when one is given.
    job.sCOVERPAGESTYLE = static_cast<SHORT>(c.cover ? 1 : 0);
    if (c.cover) job.sCOVERPAGE_SENDER = job.sCOVERPAGE_DATETIME = job.sCOVERPAGE_RECEIVER = 1;
  }
  if (!c.subject.empty()) {
    Put(job.tcCOVERPAGE_SUBJECT, sizeof job.tcCOVERPAGE_SUBJECT, c.subject);
    job.sCOVERPAGE_SUBJECT = 1;
  }
  if (!SetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_COVERPAGEPOUT, &job, sizeof job)) {
    *error = "the cover-page settings cannot be written";
    return false;
  }
  const Sender& s = c.sender;
  if (s.name.empty() && s.company.empty() && s.phone.empty() && s.fax.empty() && s.email.empty()) return true;
  FAXCOVERPAGEINFO user = Read(FAX_VALUE_COVERPAGEUI, &hadUserValue_);
  // The whole record is saved before any field changes. Even when no value was stored this holds a
  // record's worth of zeros, so a non-empty `userValue_` means that Restore() has work to do. A
  // second Apply() before Restore() would save the replaced sender as the user's own.
  userValue_.assign(reinterpret_cast<const unsigned char*>(&user), reinterpret_cast<const unsigned char*>(&user + 1));
  USERINFO& from = user.SenderInfo;
  if (!s.name.empty()) Put(from.UserName, sizeof from.UserName, s.name);
  if (!s.company.empty()) Put(from.Company, sizeof from.Company, s.company);
  if (!s.phone.empty()) Put(from.Phone, sizeof from.Phone, s.phone);
  if (!s.fax.empty()) Put(from.Fax, sizeof from.Fax, s.fax);
  if (!s.email.empty()) Put(from.Email, sizeof from.Email, s.email);
  if (!SetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_COVERPAGEUI, &user, sizeof user)) {
    *error = "the sender's settings cannot be written";
    Restore();
    return false;
  }
  return true;
}

void CoverSettings::Restore() {
  if (userValue_.empty()) return;
  if (hadUserValue_) {
    SetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_COVERPAGEUI, userValue_.data(), DWORD(userValue_.size()));
  } else {
    // There was no value before Apply(), so it is deleted; writing the saved zeros would leave
    // behind a record the user never had.
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, FAX_KEY, 0, KEY_WRITE, &key) == ERROR_SUCCESS) {
      RegDeleteValue(key, FAX_VALUE_COVERPAGEUI);
      RegCloseKey(key);
    }
  }
  // Clearing makes a further call do nothing, so the destructor can follow an explicit Restore().
  userValue_.clear();
}

}  // namespace mfpfax
