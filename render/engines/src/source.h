// Reads what a source description names: a built-in resource of the engine
// or a file.
#pragma once

#include <vector>

#include "engines/engine_api.h"

namespace eng {

// Files larger than this are refused: no halftone file or colour world is.
constexpr DWORD kMaxSourceBytes = 16u << 20;

// The bytes named by `source`; 0, or an ENG_ERROR_* code.
int ReadSource(const EngSource* source, std::vector<BYTE>& data);

}  // namespace eng
