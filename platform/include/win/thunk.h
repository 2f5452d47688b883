// Flat thunks: a 16-bit module calling procedures of its 32-bit partner
// through a table both were made from.
//
// On Windows 9x the thunk compiler turns a thunk script into two data
// blocks, one compiled into each module; ThunkConnect16 (in the 16-bit
// module's DllEntryPoint) and ThunkConnect32 (in the 32-bit one's DllMain)
// pair them at load time, and a 16-bit stub enters the kernel's dispatcher
// with an entry number. Here both modules are shared libraries and the
// blocks are these records:
//
// - Both sides declare the same script (MFP_THUNK_SCRIPT: its text, the
//   number of entries); its signature is a hash of the text, so blocks made
//   from different scripts do not pair.
// - The 32-bit block carries the target procedures, entry by entry. The
//   16-bit block names the 32-bit one and is filled in by the connect.
// - ThunkConnect16 at DLL_PROCESS_ATTACH loads the 32-bit module by name,
//   whose DllMain runs ThunkConnect32; that finds the 16-bit block in the
//   16-bit module being loaded (a 16-bit export name is looked for in upper
//   case, as 16-bit export names are), checks it and pairs the blocks. Then
//   ThunkConnect16 finds the 32-bit block by name, checks it and pairs them
//   (a partner loaded earlier had its DllMain run then). Any failure
//   answers FALSE with the 32-bit module unloaded again, so the 16-bit
//   module's entry point refuses its load. At DLL_PROCESS_DETACH the pair
//   is parted and the 32-bit module unloaded.
// - ThunkConnect32 in a 32-bit module loaded on its own (no 16-bit partner
//   being connected) answers TRUE: the module serves its other callers.
// - MfpThunkTarget is the dispatcher: the 32-bit procedure of an entry of a
//   connected 16-bit block, or null (the stub then answers 0).
//
// Results come back as the 32-bit procedure returns them (the 16-bit
// DX:AX pair is one 32-bit value here).
#pragma once

#include <cstdint>

#include "win/module.h"

// The signature of a thunk script: FNV-1a of its text.
constexpr DWORD MfpThunkScriptHash(const char* text) {
  uint32_t h = 2166136261u;
  for (; *text; ++text) h = (h ^ static_cast<unsigned char>(*text)) * 16777619u;
  return h;
}

#define MFP_THUNK_MAGIC32 0x32334B54u  // "TK32"
#define MFP_THUNK_MAGIC16 0x36314B54u  // "TK16"

typedef struct tagMFP_THUNKDATA32 {
  DWORD magic;            // MFP_THUNK_MAGIC32
  DWORD script;           // MfpThunkScriptHash of the script
  DWORD entries;          // procedures in `targets`
  const FARPROC* targets;
  struct tagMFP_THUNKDATA16* partner;  // set while connected
} MFP_THUNKDATA32;

typedef struct tagMFP_THUNKDATA16 {
  DWORD magic;            // MFP_THUNK_MAGIC16
  DWORD script;
  DWORD entries;
  MFP_THUNKDATA32* partner;        // set while connected
  HMODULE partnerModule;           // the 32-bit module, loaded by the connect
} MFP_THUNKDATA16;

extern "C" {

// In the 16-bit module's entry point, at every attach and detach.
BOOL ThunkConnect16(LPCSTR pszDll16, LPCSTR pszDll32, HINSTANCE hInst16, DWORD dwReason,
                    MFP_THUNKDATA16* pThunkData16, LPCSTR pszThunkData32Name, WORD wCodeSegment);
// In the 32-bit module's DllMain, at every attach and detach.
BOOL ThunkConnect32(MFP_THUNKDATA32* pThunkData32, LPCSTR pszThunkData16Name, LPCSTR pszDll16, LPCSTR pszDll32,
                    HINSTANCE hInst32, DWORD dwReason);
// The dispatcher: entry `index` of a connected pair, or null.
FARPROC MfpThunkTarget(const MFP_THUNKDATA16* pThunkData16, DWORD index);

}  // extern "C"
