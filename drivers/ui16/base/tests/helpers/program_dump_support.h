// What a started test program (proc_argv_dump) recorded: its file, waited
// for (bounded), and the values of one of its keys.
#pragma once

#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core_test_support.h"

namespace coretest {

// Waits (bounded) for proc_argv_dump's file, reads and removes it.
inline std::string AwaitDump(const std::string& path) {
  for (int i = 0; i < 500 && access(path.c_str(), F_OK) != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::string text = ReadFileText(path);
  unlink(path.c_str());
  return text;
}

// The values of one key of such a dump ("arg", "cwd" ...), in order.
inline std::vector<std::string> DumpValues(const std::string& dump, const std::string& key) {
  std::vector<std::string> values;
  for (size_t at = 0; (at = dump.find(key + "=", at)) != std::string::npos;) {
    if (at > 0 && dump[at - 1] != '\0') {
      ++at;
      continue;
    }
    const size_t end = dump.find('\0', at);
    values.push_back(dump.substr(at + key.size() + 1, end - at - key.size() - 1));
    at = end;
  }
  return values;
}

}  // namespace coretest
