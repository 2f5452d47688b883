// The destinations and the cover page a fax job goes with: what the
// destinations sheet leaves in "CountPout", "CoverPagePout" and the
// recipients file, and this program's last such choice. A program that
// prints a document as several fax jobs is asked once: its next fax job
// reuses its last choice when it starts less than 3 seconds after its last
// one ended. Another program's fax job is no such reason, so the choice
// and the time of the end are kept per process (the end also in "IDS", as
// the sheet's companions expect it).
#pragma once

#include <string>
#include <vector>

#include "faxrec/records.h"
#include "win/types.h"

struct FaxChoice {
  COUNTINFO count{};
  FAXCOVERPAGEINFO cover{};
  std::vector<USERINFO> destinations;  // those the recipients file holds, at most count.TotalMember
};

// What the sheet left; false when "CountPout" cannot be read. `folder` is
// the system directory with its final backslash.
bool ReadFaxChoice(const std::string& folder, FaxChoice& choice);

// This program's last choice, when its last fax job ended 0 to 2 seconds
// ago and no other program's fax job has ended since.
bool ReusableFaxChoice(FaxChoice* choice);

// Writes a choice where the sheet leaves it, for the cover-page program.
void RestoreFaxChoice(const std::string& folder, const FaxChoice& choice);

// Keeps a choice for this program's next fax job.
void KeepFaxChoice(const FaxChoice& choice);
