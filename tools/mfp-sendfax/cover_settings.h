// The cover page of one fax: the choice, the subject and the sender put
// into the fax values the destinations sheet reads ("CoverPagePout" for the
// job, the sender of "CoverPageUI"); the user's own sender comes back
// once the job is done.
#pragma once

#include <string>
#include <vector>

#include "fax_command.h"

namespace mfpfax {

class CoverSettings {
 public:
  CoverSettings() = default;
  CoverSettings(const CoverSettings&) = delete;
  CoverSettings& operator=(const CoverSettings&) = delete;
  ~CoverSettings() { Restore(); }

  // False with `error` when the values cannot be written.
  bool Apply(const FaxCommand& command, std::string* error);
  // The user's "CoverPageUI" as it was before Apply.
  void Restore();

 private:
  std::vector<unsigned char> userValue_;  // empty: nothing to put back
  bool hadUserValue_ = false;
};

}  // namespace mfpfax
