// A font substitution table made from pairs, as the tests of both builds'
// Fonts pages and of the table's lines write them.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace fontsubtest {

// The table of `pairs` (display face, printer face), with its ending empty
// string.
inline std::vector<char> Table(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::vector<char> t;
  for (const auto& [a, b] : pairs) {
    t.insert(t.end(), a.begin(), a.end());
    t.push_back('\0');
    t.insert(t.end(), b.begin(), b.end());
    t.push_back('\0');
  }
  t.push_back('\0');
  return t;
}

}  // namespace fontsubtest
