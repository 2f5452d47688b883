// The device font list file's bytes read into names, every count, offset
// and terminator checked against the file (kept apart from the file and
// module calls, so that the fuzz target builds it alone).
#include <cstring>

#include "font_list.h"

namespace imgdrv {

bool ParseFontList(const BYTE* data, size_t size, std::vector<std::string>* names) {
  names->clear();
  if (!data || size < kFontListHeader) return false;
  DWORD n;
  std::memcpy(&n, data + 4, sizeof n);
  const size_t rest = size - kFontListHeader;
  if (rest > kFontListMaxRest || uint64_t(n) * 2 > rest) return false;
  const BYTE* offsets = data + kFontListHeader;
  const char* area = reinterpret_cast<const char*>(offsets + 2 * size_t(n));
  const size_t areaSize = rest - 2 * size_t(n);
  std::vector<std::string> found;
  found.reserve(n);
  for (DWORD i = 0; i < n; ++i) {
    WORD at;
    std::memcpy(&at, offsets + 2 * size_t(i), sizeof at);
    if (at >= areaSize) return false;
    const void* end = std::memchr(area + at, '\0', areaSize - at);
    if (!end) return false;
    found.emplace_back(area + at, static_cast<const char*>(end));
  }
  *names = std::move(found);
  return true;
}

}  // namespace imgdrv
