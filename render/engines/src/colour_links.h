// The engines' built-in colour worlds: ICC device-link profiles from
// blue-green-red to cyan-magenta-yellow-black, made with Little CMS.
#pragma once

#include <vector>

#include "win/types.h"

namespace eng {

// How a built-in world turns colour into ink.
struct InkRecipe {
  double saturation;  // 1 keeps the colour, more pushes it away from gray
  double blackShare;  // share of the common gray taken over by black ink in the
                      // light tones (1: all of it everywhere)
};

// The bytes of a device-link profile that follows the recipe.
std::vector<BYTE> MakeDeviceLink(const InkRecipe& recipe, const char* description);

}  // namespace eng
