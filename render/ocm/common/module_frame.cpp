/*
 * Holds the non-template helpers for module start-up and for checking job data: configuration
 * loading, bounded text copies and image size checks.
 */
#include "module_frame.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "log.h"
#include "ocm/imo.h"
#include "win/errors.h"

namespace ocm {

int LoadConfiguration(ModuleKind kind, const char* argumentText, ImoConfig& config) {
  ConfigDefaults(kind, config);
  std::string path, section;
  if (!SplitArgumentText(argumentText, path, section)) {
    Log(ENG_LOG_ERROR, "ImoInitialize", "Could not parse configuration file; cCfgFile: %s, cSect: %s, err: %d",
        "(too long)", "", static_cast<int>(ERROR_FILENAME_EXCED_RANGE));
    return IMO_ERROR_CONFIG;
  }
  // Without a configuration file the defaults set above stand, and that counts as success.
  if (path.empty()) return IMO_OK;
  const DWORD error = ImoConfigParse(kind, path.c_str(), section.c_str(), config);
  if (error) {
    Log(ENG_LOG_ERROR, "ImoInitialize", "Could not parse configuration file; cCfgFile: %s, cSect: %s, err: %d",
        path.c_str(), section.c_str(), static_cast<int>(error));
    return IMO_ERROR_CONFIG;
  }
  return IMO_OK;
}

// The result is cut to fit: an 8-byte field "ABCDEFGH" with no zero, copied to a 4-byte target,
// becomes "ABC". Bytes after the terminator are left as they were.
void CopyTextField(char* target, size_t targetSize, const char* field, size_t fieldSize) {
  if (!targetSize) return;
  const size_t length = std::min(strnlen(field, fieldSize), targetSize - 1);
  std::memcpy(target, field, length);
  target[length] = 0;
}

bool ImageFits(const EngImage* image, int bytesPerPixel) {
  if (!image || image->width < 0 || image->height < 0 || image->width > (1 << 20) || image->height > (1 << 20))
    return false;
  // An empty image has no row to read, so its pointer and stride do not matter.
  if (image->width == 0 || image->height == 0) return true;
  // The product is formed in 64 bits so that it cannot overflow before the comparison.
  return image->pixels && image->stride >= static_cast<long long>(image->width) * bytesPerPixel;
}

}  // namespace ocm
