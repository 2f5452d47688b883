// rcptthunk16: lets the fax build of the user-interface DLL run the
// destinations sheet of rcptdlg32 through the recipient thunk. Its entry
// point connects the thunk at every attach and detach; without rcptdlg32,
// or with one made from another thunk script, it refuses to load.
#include "rcptthunk/thunk_script.h"

#define THUNK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

HINSTANCE ghDLLInst = nullptr;

}  // namespace

// The 16-bit side's thunk data (ordinal 1), found by rcptdlg32's connect
// under the name "thk_ThunkData16" (16-bit export names are upper case).
extern "C" {
__attribute__((visibility("default"))) MFP_THUNKDATA16 THK_THUNKDATA16 = {
    MFP_THUNK_MAGIC16, RECIPIENT_THUNK_SIGNATURE, RECIPIENT_THUNK_ENTRIES, nullptr, nullptr};
}

namespace {

// The thunk compiler's glue and stub: the connect with the block's name,
// and entry 0 of the table through the dispatcher.
BOOL THK_THUNKCONNECT16(LPCSTR dll16, LPCSTR dll32, HINSTANCE instance, DWORD reason) {
  return ThunkConnect16(dll16, dll32, instance, reason, &THK_THUNKDATA16, "thk_ThunkData32", 0);
}

LONG GETRECIVERINFO(void) {
  auto target = reinterpret_cast<LONG (*)(void)>(MfpThunkTarget(&THK_THUNKDATA16, 0));
  return target ? target() : 0;
}

}  // namespace

// 16-bit initialisation: keeps the instance. (There is no data segment to
// unlock in a flat module.)
THUNK_EXPORT BOOL LibMain(HINSTANCE instance, WORD, WORD, LPSTR) {
  ghDLLInst = instance;
  return TRUE;
}

// Ordinal 2: at every attach and detach; 1 when the pair is connected, 0
// otherwise (a 0 at attach refuses the load).
THUNK_EXPORT BOOL DllEntryPoint(DWORD reason, HINSTANCE instance, WORD, WORD, DWORD, WORD) {
  return THK_THUNKCONNECT16(RECIPIENT_THUNK_DLL16, RECIPIENT_THUNK_DLL32, instance, reason) ? 1 : 0;
}

// Ordinal 3: the destinations sheet; its result comes back unchanged.
THUNK_EXPORT LONG GetReciverInfo16(void) { return GETRECIVERINFO(); }
THUNK_EXPORT LONG GETRECIVERINFO16(void) { return GetReciverInfo16(); }

// The platform's loader calls DllMain: LibMain at the first attach, then
// the 16-bit entry point at every notification, as Windows 9x does.
THUNK_EXPORT BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH && !LibMain(instance, 0, 0, nullptr)) return FALSE;
  return DllEntryPoint(reason, instance, 0, 0, 0, 0);
}

MFP_EXPORT_ORDINALS({1, "THK_THUNKDATA16"}, {2, "DllEntryPoint"}, {3, "GETRECIVERINFO16"});
