// A picture file read whole (bitmaps, icons, cursors). Internal to the
// platform.
#pragma once

#include <vector>

#include "win/types.h"

namespace mfp::user {

// The bytes of the plain file at a Windows path, opened beneath the root
// without following links; false with ERROR_FILE_NOT_FOUND when there is
// none, ERROR_INVALID_DATA when it is larger than `most` bytes.
bool ReadImageFile(LPCSTR path, size_t most, std::vector<BYTE>& bytes);

}  // namespace mfp::user
