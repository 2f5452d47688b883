// Font engine internals shared by its files.
#pragma once

#include <string>
#include <vector>

namespace mfp::gdi {

// A scalable font file fontconfig knows.
struct InstalledFace {
  std::string family;
  std::string file;
  int index = 0;
  int weight = 400;
  bool italic = false;
};
std::vector<InstalledFace> InstalledFaces();

// "Arial" for "Liberation Sans" and so on; other families unchanged.
std::string WindowsNameOf(const std::string& family);
// The family that stands in for a Windows face, or null.
const char* StandInFor(const char* face);

}  // namespace mfp::gdi
