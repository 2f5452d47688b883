// Fuzz target: the configuration file parser on any file contents, and the
// flag-list reader and the argument text on any text. The file is read
// once per key (the profile functions cache nothing), so it is parsed for
// the printer module only; the fax module's flag names, the only thing
// that differs, are a subset that the flag lists try for both.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config.h"
#include "fuzz_root.h"
#include "win/paths.h"

namespace {
std::string g_file;  // the Linux path of "C:\ocm.ini"
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::MakeRoot();
  if (!mfp::MapPath("C:\\ocm.ini", g_file)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (FILE* f = std::fopen(g_file.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  ocm::ImoConfig config;
  ocm::ConfigDefaults(ocm::ModuleKind::kPrinter, config);
  ocm::ImoConfigParse(ocm::ModuleKind::kPrinter, "C:\\ocm.ini", "default", config);
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (ocm::ModuleKind kind : {ocm::ModuleKind::kPrinter, ocm::ModuleKind::kFax}) ocm::ParseFlagList(kind, text.c_str());
  std::string path, section;
  ocm::SplitArgumentText(text.c_str(), path, section);
  return 0;
}
