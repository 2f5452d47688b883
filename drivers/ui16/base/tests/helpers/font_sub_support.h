// A font substitution table made from pairs, as the tests of both builds'
// Fonts pages and of the table's lines write them, and a printer's stored
// table read back.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ui16/stored_values.h"
#include "win/windowsx.h"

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

// The printer's stored "FontSub" table (empty when none).
inline std::vector<char> Stored(const char* printer) {
  LPSTR table = nullptr;
  const DWORD size = GetFontSubs(printer, &table);
  std::vector<char> out(table, table + size);
  if (table) GlobalFreePtr(table);
  return out;
}

}  // namespace fontsubtest
