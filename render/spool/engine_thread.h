// The render library and the engine thread that runs its ImeRender.
#pragma once

#include <string>

#include "command_line.h"
#include "engine_window.h"

namespace spoolrender {

// What the engine thread needs; it lives until the thread has ended.
struct EngineRun {
  HMODULE library = nullptr;
  ImeRenderFn render = nullptr;
  const RenderArgs* args = nullptr;
  RenderOptions options{};
  LogContext* log = nullptr;
  DWORD logSlot = TLS_OUT_OF_INDEXES;
  HANDLE metafile = nullptr;
  EngineWindow* window = nullptr;
};

// Loads the render library (a bare module name) and starts the thread;
// false with the reason in `error` (the library is unloaded again).
bool StartEngineThread(EngineRun* run, std::string* error);
// Unloads the library of a run whose thread has ended.
void ReleaseEngine(EngineRun* run);

// The output callback handed to ImeRender: the bytes into the window's
// ring; 1, or 0 once the ring is aborted.
BOOL EngineOutputCallback(void* context, const void* data, DWORD count);

}  // namespace spoolrender
