// Small pieces the sheet's tests share: font substitution tables built
// from pairs, and what a started test program (proc_argv_dump) recorded.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "font_sub_support.h"
#include "program_dump_support.h"

namespace sheettest {

// A font substitution table of `pairs`, with its ending empty string.
inline std::vector<char> FontSubs(const std::vector<std::pair<std::string, std::string>>& pairs) {
  return fontsubtest::Table(pairs);
}

using coretest::AwaitDump;
using coretest::DumpValues;

}  // namespace sheettest
