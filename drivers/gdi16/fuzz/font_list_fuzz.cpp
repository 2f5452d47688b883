// Fuzz target: the device font list file the printer driver reads at each
// job. Whatever the bytes, the reader reads only the file and answers names
// that lie inside it (names may share bytes: two offsets can be equal).
#include <cstdint>
#include <string>
#include <vector>

#include "font_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> names;
  const bool ok = imgdrv::ParseFontList(data, size, &names);
  if (!ok && !names.empty()) __builtin_trap();
  for (const std::string& name : names)
    if (name.size() + 1 > size || name.find('\0') != std::string::npos) __builtin_trap();
  return 0;
}
