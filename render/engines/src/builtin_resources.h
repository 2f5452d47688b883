// The built-in resources of an engine: made once, on first use, and kept.
#pragma once

#include <vector>

#include "win/types.h"

namespace eng {

struct BuiltinResource {
  const char* type;  // compared without case
  DWORD id;
  std::vector<BYTE> (*make)();
};

// Looks (type, id) up in a table ended by a null type.
bool FindBuiltin(const BuiltinResource* table, const char* type, DWORD id, std::vector<BYTE>& data);

}  // namespace eng
