// The 32-bit side of the thunk tests: one entry, Echo, answering the value
// the test set last.
#include "win/thunk.h"

namespace {

LONG g_value = 0;

LONG Echo(void) { return g_value; }

const FARPROC kTargets[] = {reinterpret_cast<FARPROC>(Echo)};

}  // namespace

extern "C" {
__attribute__((visibility("default"))) MFP_THUNKDATA32 thk_ThunkData32 = {
    MFP_THUNK_MAGIC32, MfpThunkScriptHash("LONG Echo(void);"), 1, kTargets, nullptr};
}

extern "C" __attribute__((visibility("default"))) void SetEchoValue(LONG value) { g_value = value; }

extern "C" __attribute__((visibility("default"))) BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  return ThunkConnect32(&thk_ThunkData32, "thk_ThunkData16", "thunktest16.DLL", "thunktest32.DLL", instance, reason);
}
