// Pieces both modules share around ImoInitialize and the job data.
#pragma once

#include <cstddef>
#include <new>

#include "config.h"
#include "engines/engine_api.h"
#include "ocm/imo.h"

namespace ocm {

// Reads the argument text and the configuration file into `config` (over
// the defaults); IMO_OK, or IMO_ERROR_CONFIG with the message logged.
int LoadConfiguration(ModuleKind kind, const char* argumentText, ImoConfig& config);

// ImoInitialize of both modules: a zero-filled context that begins with
// its configuration (read as the argument text says), the output handle
// kept for the engine's write call, and the slot table filled.
template <class Context>
int InitializeModule(ModuleKind kind, const char* argumentText, DWORD output, ImoSlots* slots, void** context,
                     void (*fillSlots)(ImoSlots&)) {
  if (!slots || !context) return IMO_ERROR_NO_MEMORY;
  *context = nullptr;
  auto* c = new (std::nothrow) Context{};
  if (!c) return IMO_ERROR_NO_MEMORY;
  if (int error = LoadConfiguration(kind, argumentText, c->config)) {
    delete c;
    return error;
  }
  c->out.Attach(output);
  fillSlots(*slots);
  *context = c;
  return IMO_OK;
}

// Copies a text field of a fixed-size record, stopping at its zero or at
// the field's end, into `target` (always terminated).
void CopyTextField(char* target, size_t targetSize, const char* field, size_t fieldSize);

// True when an image holds `width` pixels of `bytesPerPixel` bytes in
// every row (and the pointer is there when there are rows to read).
bool ImageFits(const EngImage* image, int bytesPerPixel);

// Rounds a pixel count up to a multiple of 32 (a device row is whole
// 32-bit words).
inline DWORD RoundUp32(DWORD pixels) { return (pixels + 31) & ~31u; }

}  // namespace ocm
