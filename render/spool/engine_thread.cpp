// Loading the render library and running the engine on its own thread.
#include "engine_thread.h"

#include <cstring>

#include "win/module.h"

namespace spoolrender {

namespace {

DWORD WINAPI EngineThreadProc(LPVOID parameter) {
  auto* run = static_cast<EngineRun*>(parameter);
  // A TLS slot holds one value per thread, so what RenderMain stored for its own thread is not
  // seen here.
  if (run->logSlot != TLS_OUT_OF_INDEXES) TlsSetValue(run->logSlot, run->log);
  const RenderArgs& a = *run->args;
  // The answer becomes the thread's exit code, which EngineEnded reads: anything but 0 marks the
  // job as failed. An absent printer or module goes in as null, not as an empty string.
  return run->render(a.hasPrinter ? a.printer.c_str() : nullptr, a.jobId, run->window->channel,
                     a.module.empty() ? nullptr : a.module.c_str(), &run->options, run->log, run->metafile,
                     run->window, 0, 0, EngineOutputCallback);
}

}  // namespace

BOOL EngineOutputCallback(void* context, const void* data, DWORD count) {
  auto* window = static_cast<EngineWindow*>(context);
  // Nothing to write is a success, even without data or after the ring was aborted.
  if (count == 0) return TRUE;
  return window && data && window->ring.Write(static_cast<const BYTE*>(data), count) ? TRUE : FALSE;
}

bool StartEngineThread(EngineRun* run, std::string* error) {
  const std::string& name = run->args->library;
  // The colon is refused as well because "C:x.dll" names a drive without any slash.
  if (name.empty() || std::strpbrk(name.c_str(), "\\/:")) {
    *error = "the render library must be named without a path: " + name;
    return false;
  }
  run->library = LoadLibraryA(name.c_str());
  if (!run->library) {
    *error = "the render library " + name + " cannot be loaded: " + mfp::LastModuleLoadError();
    return false;
  }
  run->render = reinterpret_cast<ImeRenderFn>(GetProcAddress(run->library, IME_RENDER_EXPORT));
  if (!run->render) {
    *error = "the render library " + name + " has no " IME_RENDER_EXPORT;
    ReleaseEngine(run);
    return false;
  }
  // The options are set before CreateThread, since the engine may read them as soon as it starts.
  run->options.size = sizeof run->options;
  run->options.flags = run->args->flags;
  run->options.bufferSize = run->args->bufferSize;
  run->window->engineThread = CreateThread(nullptr, 0, EngineThreadProc, run, 0, nullptr);
  if (!run->window->engineThread) {
    *error = "the engine thread cannot be started";
    ReleaseEngine(run);
    return false;
  }
  return true;
}

void ReleaseEngine(EngineRun* run) {
  if (run->library) FreeLibrary(run->library);
  // Cleared so that a second call does nothing.
  run->library = nullptr;
  run->render = nullptr;
}

}  // namespace spoolrender
