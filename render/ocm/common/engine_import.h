// The engine calls a module imports by ordinal, resolved once when the
// module is loaded (as the import table of a DLL would be).
#pragma once

#include "engines/engine_api.h"

namespace ocm {

struct Engine {
  HMODULE module = nullptr;
  EngWriteFn Write = nullptr;
  EngLogFn Log = nullptr;
  EngHalftoneNewFn HalftoneNew = nullptr;
  EngHalftoneFreeFn HalftoneFree = nullptr;
  EngHalftoneLoadFn HalftoneLoad = nullptr;
  EngHalftoneObjectFn HalftoneObject = nullptr;
  EngHalftoneValueFn HalftoneValue = nullptr;
  EngEncoderFreeFn EncoderFree = nullptr;
  EngEncoderNewFn EncoderNew = nullptr;
  EngEncoderRowsFn EncoderRows = nullptr;
  EngEncoderBeginFn EncoderBegin = nullptr;
  EngEncoderEndFn EncoderEnd = nullptr;
  EngColorNewFn ColorNew = nullptr;
  EngColorFreeFn ColorFree = nullptr;
  EngColorImageFn ColorImage = nullptr;
  EngColorOneFn ColorOne = nullptr;
  EngWorldFromProfileFn WorldFromProfile = nullptr;
  EngWorldFreeFn WorldFree = nullptr;
  EngWorldPreparedFn WorldPrepared = nullptr;
};

// The engine of this module and the module's own instance (for resource
// sources); both set while the module is loaded.
const Engine& TheEngine();
HINSTANCE ThisModule();

// Loads the engine by name and resolves ordinals 10 to 31; false (nothing
// kept loaded) when the engine or one of them is missing.
bool ImportEngine(const char* name, HINSTANCE self);
void ReleaseEngine();

}  // namespace ocm
