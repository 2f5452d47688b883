// telengine: T.85 band images for fax and the fax module's gray screens.
#include "builtin_resources.h"
#include "engine_profile.h"
#include "halftone_format.h"

namespace eng {

namespace {

// Fax pages take dispersed dots best: they survive the coarse scan.
const BuiltinResource kResources[] = {
    {"Halftones", 104, [] { return SerializeHalftones({BayerScreen(0, 3)}); }},
    {"Halftones", 105, [] { return SerializeHalftones({BayerScreen(0, 4)}); }},
    {nullptr, 0, nullptr},
};

bool Resource(const char* type, DWORD id, std::vector<BYTE>& data) { return FindBuiltin(kResources, type, id, data); }

}  // namespace

const EngineProfile& ThisEngine() {
  static const EngineProfile profile{"telengine", Coding::kT85, Resource};
  return profile;
}

}  // namespace eng
