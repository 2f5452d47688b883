// rcptdlg32: the destinations sheet's module. GetReciverInfo (ordinal 1)
// runs the sheet; thk_ThunkData32 (ordinal 2) is its side of the recipient
// thunk, through which rcptthunk16 calls it.
#include "rcptthunk/thunk_script.h"
#include "sheet_state.h"

namespace {

HINSTANCE g_instance = nullptr;

extern "C" LONG GetReciverInfo(void);

const FARPROC kTargets[RECIPIENT_THUNK_ENTRIES] = {reinterpret_cast<FARPROC>(GetReciverInfo)};

}  // namespace

extern "C" {
__attribute__((visibility("default"))) MFP_THUNKDATA32 thk_ThunkData32 = {
    MFP_THUNK_MAGIC32, RECIPIENT_THUNK_SIGNATURE, RECIPIENT_THUNK_ENTRIES, kTargets, nullptr};
}

// The sheet, owned by the active window; its outcome goes through the
// registry and the destinations file only.
extern "C" __attribute__((visibility("default"))) LONG GetReciverInfo(void) {
  return static_cast<LONG>(rcpt::RunReceiverPropertySheet(GetActiveWindow(), g_instance));
}

// Connects its side of the thunk at every notification. Loaded on its own
// (the cover-page program reads its strings) it still loads. The partner's
// name is fixed: none can be derived from "rcptdlg32".
extern "C" __attribute__((visibility("default"))) BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  g_instance = instance;
  return ThunkConnect32(&thk_ThunkData32, "thk_ThunkData16", RECIPIENT_THUNK_DLL16, RECIPIENT_THUNK_DLL32, instance,
                        reason);
}

MFP_EXPORT_ORDINALS({1, "GetReciverInfo"}, {2, "thk_ThunkData32"});
