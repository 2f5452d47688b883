// Fuzz target: the device font list file the printer driver reads at each
// job. Whatever the bytes, the reader reads only the file and answers names
// that lie inside it.
#include <cstdint>
#include <string>
#include <vector>

#include "font_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> names;
  const bool ok = imgdrv::ParseFontList(data, size, &names);
  size_t total = 0;
  for (const std::string& name : names) total += name.size() + 1;
  if ((!ok && !names.empty()) || total > size) __builtin_trap();
  return 0;
}
