// A small module for the module loader's tests: an entry point, named
// exports and an ordinal table.
#include <cstdlib>

#include "win/module.h"

namespace {
int g_attached = 0;
HINSTANCE g_self = nullptr;
}  // namespace

extern "C" BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    if (getenv("PROCTESTMOD_REFUSE")) return FALSE;
    g_self = instance;
    ++g_attached;
  } else if (reason == DLL_PROCESS_DETACH) {
    setenv("PROCTESTMOD_DETACHED", "1", 1);  // the test reads it after the last FreeLibrary
  }
  return TRUE;
}

extern "C" int ProcTestAdd(int a, int b) { return a + b; }
extern "C" int ProcTestAttachCount() { return g_attached; }
extern "C" HINSTANCE ProcTestSelf() { return g_self; }
extern "C" HMODULE ProcTestModuleOfCode() { return mfp::ModuleFromAddress(reinterpret_cast<void*>(&ProcTestAdd)); }

MFP_EXPORT_ORDINALS({5, "ProcTestAdd"}, {7, "ProcTestSelf"}, {9, "ProcTestMissing"});
