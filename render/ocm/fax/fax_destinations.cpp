#include <algorithm>
#include <cstring>

#include "fax_context.h"
#include "ui16/ocm_data.h"

namespace ocm {

std::string DialableNumber(const char* slot, size_t size) {
  std::string number;
  for (size_t i = 0; i < size && slot[i]; ++i) {
    const char ch = slot[i];
    if ((ch >= '0' && ch <= '9') || std::strchr("+*#,-()", ch)) number += ch;
  }
  return number;
}

std::vector<std::string> JobDestinations(const void* jobData, DWORD jobDataSize) {
  std::vector<std::string> numbers;
  if (!jobData || jobDataSize < ui16::kOcmDataSize) return numbers;
  const auto* data = static_cast<const ui16::ocm_data*>(jobData);
  const size_t count = std::min<size_t>(data->ReceiveInfoCount, ui16::kOcmDataMaxDestinations);
  for (size_t i = 0; i < count; ++i) {
    std::string number = DialableNumber(data->ReceiveInfo[i].Fax, sizeof data->ReceiveInfo[i].Fax);
    if (!number.empty()) numbers.push_back(std::move(number));
  }
  return numbers;
}

}  // namespace ocm
