// A private root for fuzz targets that need files: one fresh folder under
// /tmp per process, set as MFP_ROOT, and removed with everything in it
// when the process ends normally (the fuzzer's and the replay driver's
// ends both do).
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz {

inline std::string& RootFolder() {
  static std::string root;
  return root;
}

// Makes the root on the first call and answers it; aborts when it cannot.
inline const std::string& MakeRoot() {
  std::string& root = RootFolder();
  if (root.empty()) {
    char name[] = "/tmp/mfp-fuzz-XXXXXX";
    if (!mkdtemp(name)) {
      std::perror("mkdtemp");
      std::abort();
    }
    root = name;
    setenv("MFP_ROOT", name, 1);
    std::atexit([] {
      std::error_code error;
      std::filesystem::remove_all(RootFolder(), error);
    });
  }
  return root;
}

}  // namespace fuzz
