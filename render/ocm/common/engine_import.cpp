/*
 * Loads the engine library, resolves its calls by ordinal and keeps them in one table for the
 * whole module. ImportEngine fills the table, TheEngine hands it out by reference, and
 * ReleaseEngine empties it, after which copied function pointers must not be called.
 */
#include "engine_import.h"

namespace ocm {

namespace {

Engine engine;
HINSTANCE self = nullptr;

template <class Fn>
bool Bind(HMODULE module, WORD ordinal, Fn& target) {
  // MAKEINTRESOURCE puts the ordinal where GetProcAddress expects a name pointer.
  target = reinterpret_cast<Fn>(GetProcAddress(module, MAKEINTRESOURCE(ordinal)));
  return target != nullptr;
}

}  // namespace

const Engine& TheEngine() { return engine; }
HINSTANCE ThisModule() { return self; }

bool ImportEngine(const char* name, HINSTANCE module) {
  // The calls are gathered in a local table and copied only when every ordinal was found, so
  // TheEngine cannot show a half-filled one.
  Engine e;
  e.module = LoadLibraryA(name);
  if (!e.module) return false;
  const HMODULE m = e.module;
  const bool ok = Bind(m, 10, e.Write) && Bind(m, 11, e.Log) && Bind(m, 15, e.HalftoneNew) &&
                  Bind(m, 16, e.HalftoneFree) && Bind(m, 17, e.HalftoneLoad) && Bind(m, 18, e.HalftoneObject) &&
                  Bind(m, 19, e.HalftoneValue) && Bind(m, 20, e.EncoderFree) && Bind(m, 21, e.EncoderNew) &&
                  Bind(m, 22, e.EncoderRows) && Bind(m, 23, e.EncoderBegin) && Bind(m, 24, e.EncoderEnd) &&
                  Bind(m, 25, e.ColorNew) && Bind(m, 26, e.ColorFree) && Bind(m, 27, e.ColorImage) &&
                  Bind(m, 28, e.ColorOne) && Bind(m, 29, e.WorldFromProfile) && Bind(m, 30, e.WorldFree) &&
                  Bind(m, 31, e.WorldPrepared);
  if (!ok) {
    FreeLibrary(m);
    return false;
  }
  engine = e;
  self = module;
  return true;
}

void ReleaseEngine() {
  if (engine.module) FreeLibrary(engine.module);
  engine = Engine{};
  self = nullptr;
}

}  // namespace ocm
