// Messages of the modules, through the engine's ordinal 11.
#pragma once

#include "engines/engine_api.h"

namespace ocm {

// Formats the message (cut at 512 bytes) and hands it to the engine.
void Log(int level, const char* function, const char* format, ...) __attribute__((format(printf, 3, 4)));

}  // namespace ocm
