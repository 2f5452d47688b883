// libFuzzer target: the configuration file parser on any file contents and
// the flag-list reader on any text.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "config.h"
#include "win/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string file;
  if (file.empty()) {
    char root[] = "/tmp/ocm-config-fuzz-XXXXXX";
    if (!mkdtemp(root)) return 0;
    setenv("MFP_ROOT", root, 1);
    mfp::MapPath("C:\\ocm.ini", file);
  }
  if (FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  for (ocm::ModuleKind kind : {ocm::ModuleKind::kPrinter, ocm::ModuleKind::kFax}) {
    ocm::ImoConfig config;
    ocm::ConfigDefaults(kind, config);
    ocm::ImoConfigParse(kind, "C:\\ocm.ini", "default", config);
    ocm::ParseFlagList(kind, std::string(reinterpret_cast<const char*>(data), size).c_str());
  }
  std::string path, section;
  ocm::SplitArgumentText(std::string(reinterpret_cast<const char*>(data), size).c_str(), path, section);
  return 0;
}
