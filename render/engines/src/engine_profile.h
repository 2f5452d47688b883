// What differs between the two engines built from these sources: the
// code their encoders write and the built-in resources they carry.
#pragma once

#include <vector>

#include "win/types.h"

namespace eng {

enum class Coding {
  kT82,  // JBIG1 bi-level image, stripes of the height asked for (printer)
  kT85,  // the T.85 fax profile of JBIG1 (fax)
};

struct EngineProfile {
  const char* name;
  Coding coding;
  // The bytes of a built-in resource ("Halftones" or "ColorWorlds", by id);
  // false when the engine carries no such resource.
  bool (*resource)(const char* type, DWORD id, std::vector<BYTE>& data);
};

// The profile of the engine this code is linked into.
const EngineProfile& ThisEngine();

}  // namespace eng
