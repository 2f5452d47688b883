// prnengine: T.82 band images for the printer, the printer module's
// halftone screens (300 to 2400 dpi) and its six colour worlds.
#include "builtin_resources.h"
#include "colour_links.h"
#include "engine_profile.h"
#include "halftone_format.h"

namespace eng {

namespace {

// Gray and black on 45-degree dots; the colour inks on dots between
// black's: magenta on 45 degrees half a cell away, cyan and yellow on 0
// degrees, each on one of the two places between black dots. Each colour
// ink meets black alike, so a gray of all four inks shows none of them
// more than the others.
std::vector<BYTE> Screens(int dotSize) {
  return SerializeHalftones({DotScreen(0, dotSize, true, 0, 0), DotScreen(1, dotSize, false, dotSize / 2, 0),
                             DotScreen(2, dotSize, true, dotSize / 2, 0), DotScreen(3, dotSize, false, 0, dotSize / 2),
                             DotScreen(4, dotSize, true, 0, 0)});
}

template <int intent, bool preserveBlack>
std::vector<BYTE> World() {
  // Saturation pushes colours out, perceptual pulls them in a little,
  // colorimetric keeps them. Without preserve black, half of the common
  // gray stays in the three colour inks.
  const double saturation = intent == 1 ? 1.25 : intent == 2 ? 0.9 : 1.0;
  return MakeDeviceLink({saturation, preserveBlack ? 1.0 : 0.5}, "Built-in colour world");
}

const BuiltinResource kResources[] = {
    {"Halftones", 103, [] { return Screens(8); }},
    {"Halftones", 104, [] { return Screens(12); }},
    {"Halftones", 116, [] { return Screens(24); }},
    {"Halftones", 117, [] { return Screens(48); }},
    {"ColorWorlds", 119, World<1, false>},
    {"ColorWorlds", 120, World<1, true>},
    {"ColorWorlds", 121, World<2, false>},
    {"ColorWorlds", 122, World<2, true>},
    {"ColorWorlds", 123, World<3, false>},
    {"ColorWorlds", 124, World<3, true>},
    {nullptr, 0, nullptr},
};

bool Resource(const char* type, DWORD id, std::vector<BYTE>& data) { return FindBuiltin(kResources, type, id, data); }

}  // namespace

const EngineProfile& ThisEngine() {
  static const EngineProfile profile{"prnengine", Coding::kT82, Resource};
  return profile;
}

}  // namespace eng
