// The plan a test gives the stand-in of the cover-page program: a text
// file named by $MFP_JOB_DOUBLE_PLAN (a Linux path), one "key=value" per
// line; a key may come more than once.
//
//   log=<path>      each run appends one line ("cover ...")
//   marker=yes|no|empty   what the cover-page program leaves as its output
//   marker=hang     the cover-page program logs "hang <process id>" and never ends
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace jobdouble {

struct Plan {
  std::vector<std::pair<std::string, std::string>> entries;

  std::string Get(const std::string& key, const std::string& fallback = "") const {
    for (const auto& e : entries)
      if (e.first == key) return e.second;
    return fallback;
  }
  std::vector<std::string> All(const std::string& key) const {
    std::vector<std::string> out;
    for (const auto& e : entries)
      if (e.first == key) out.push_back(e.second);
    return out;
  }
};

inline Plan ReadPlan() {
  Plan plan;
  const char* path = getenv("MFP_JOB_DOUBLE_PLAN");
  if (path == nullptr) return plan;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq != std::string::npos) plan.entries.emplace_back(line.substr(0, eq), line.substr(eq + 1));
  }
  return plan;
}

inline void Log(const Plan& plan, const std::string& line) {
  const std::string path = plan.Get("log");
  if (path.empty()) return;
  std::ofstream out(path, std::ios::app);
  out << line << "\n";
}

}  // namespace jobdouble
