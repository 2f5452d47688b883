// Media names of pages from the model's media table.
#include "ui16/job_media.h"

#include <cstring>

#include "win/strings.h"

namespace {

// A media row's name, cut to the answer's room.
void CopyRowName(const QLMEDIA_TYPE& row, char* out) {
  const size_t n = strnlen(row.cMedia, sizeof row.cMedia);
  const size_t keep = n < JOB_MEDIA_NAME_SIZE - 1 ? n : JOB_MEDIA_NAME_SIZE - 1;
  std::memcpy(out, row.cMedia, keep);
  out[keep] = '\0';
}

}  // namespace

void MediaNameOfIndex(const PRNINFO* info, SHORT index, const char* field, char* out) {
  std::memset(out, 0, JOB_MEDIA_NAME_SIZE);
  if (info == nullptr || info->lpMediaType == nullptr || info->nMediaType <= 0) return;
  if (index >= 1 && index <= info->nMediaType) {
    CopyRowName(info->lpMediaType[index - 1], out);
    return;
  }
  if (field == nullptr) return;
  // The 16 bytes hold a name rather than an index.
  char name[17] = {};
  std::memcpy(name, field, 16);
  if (name[0] == '\0') return;
  for (int r = 0; r < info->nMediaType; ++r) {
    char rowName[sizeof(QLMEDIA_TYPE::cMedia) + 1] = {};
    std::memcpy(rowName, info->lpMediaType[r].cMedia, sizeof(QLMEDIA_TYPE::cMedia));
    if (lstrcmpi(rowName, name) == 0) {
      CopyRowName(info->lpMediaType[r], out);
      return;
    }
  }
}

void MediaNameOfSource(const PRNINFO* info, int source, char* out) {
  std::memset(out, 0, JOB_MEDIA_NAME_SIZE);
  const int row = source - MEDIA_SOURCE_BASE;
  if (info == nullptr || info->lpMediaType == nullptr || row < 0 || row >= info->nMediaType) return;
  CopyRowName(info->lpMediaType[row], out);
}
