// The 16-bit side of the thunk tests: its entry point connects to the
// partner $MFP_THUNK_TEST_PARTNER names (default thunktest32.DLL) with the
// script of `SCRIPT`; CallEcho goes through entry 0.
#include <cstdlib>

#include "win/thunk.h"

#ifndef THUNK_TEST_SCRIPT
#define THUNK_TEST_SCRIPT "LONG Echo(void);"
#endif

extern "C" {
__attribute__((visibility("default"))) MFP_THUNKDATA16 THK_THUNKDATA16 = {
    MFP_THUNK_MAGIC16, MfpThunkScriptHash(THUNK_TEST_SCRIPT), 1, nullptr, nullptr};
}

extern "C" __attribute__((visibility("default"))) LONG CallEcho(void) {
  auto target = reinterpret_cast<LONG (*)(void)>(MfpThunkTarget(&THK_THUNKDATA16, 0));
  return target ? target() : 0;
}

extern "C" __attribute__((visibility("default"))) BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  const char* partner = getenv("MFP_THUNK_TEST_PARTNER");
  return ThunkConnect16("thunktest16.DLL", partner ? partner : "thunktest32.DLL", instance, reason, &THK_THUNKDATA16,
                        "thk_ThunkData32", 0);
}
