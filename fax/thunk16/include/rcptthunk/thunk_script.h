// The recipient thunk's script, which both sides of the pair are made from:
// one function, no parameters, a 32-bit result. rcptthunk16's block and
// rcptdlg32's block carry its signature, so they pair only with each other.
#pragma once

#include "win/thunk.h"

#define RECIPIENT_THUNK_SCRIPT "typedef long LONG; LONG GetReciverInfo() { }"
#define RECIPIENT_THUNK_ENTRIES 1
#define RECIPIENT_THUNK_SIGNATURE MfpThunkScriptHash(RECIPIENT_THUNK_SCRIPT)

// The file names the pair connects with.
#define RECIPIENT_THUNK_DLL16 "rcptthunk16.DLL"
#define RECIPIENT_THUNK_DLL32 "rcptdlg32.DLL"
