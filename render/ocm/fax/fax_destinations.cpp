/*
 * Turns the number slots of the job data into strings ready to dial. JobDestinations walks the
 * slots in order, has SendableNumber strip each one, and stops at the first that fails.
 */
#include <algorithm>
#include <cstring>

#include "fax_context.h"
#include "ui16/fax_number.h"
#include "ui16/ocm_data.h"

namespace ocm {

bool SendableNumber(const char* slot, size_t size, std::string& number) {
  number.clear();
  // A slot may fill all its bytes with no closing zero, so size ends the scan too.
  for (size_t i = 0; i < size && slot[i]; ++i) {
    const char ch = slot[i];
    if (!ui16::IsFaxDialCharacter(ch)) return false;
    if (ch == ' ') continue;
    number += ch;
  }
  return true;
}

JobNumbers JobDestinations(const void* jobData, DWORD jobDataSize) {
  JobNumbers job;
  if (!jobData || jobDataSize < ui16::kOcmDataSize) return job;
  const auto* data = static_cast<const ui16::ocm_data*>(jobData);
  const size_t count = std::min<size_t>(data->ReceiveInfoCount, ui16::kOcmDataMaxDestinations);
  for (size_t i = 0; i < count; ++i) {
    const char* slot = data->ReceiveInfo[i].Fax;
    std::string number;
    if (!SendableNumber(slot, sizeof data->ReceiveInfo[i].Fax, number)) {
      job.refused = static_cast<int>(i);
      job.refusedText.assign(slot, strnlen(slot, sizeof data->ReceiveInfo[i].Fax));
      // Numbers already accepted are dropped, so a caller never sees part of a refused list.
      job.numbers.clear();
      return job;
    }
    if (!number.empty()) job.numbers.push_back(std::move(number));
  }
  return job;
}

}  // namespace ocm
