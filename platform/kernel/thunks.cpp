// Flat thunks: pairing a 16-bit module's thunk block with its 32-bit
// partner's at load time, and the dispatcher that calls through the pair.
#include <cctype>
#include <mutex>
#include <string>

#include "win/errors.h"
#include "win/thunk.h"

namespace {

// Guards the blocks' partner fields; the connects of one pair run inside
// one LoadLibrary call, nested, on the loading thread.
std::recursive_mutex& ThunkLock() {
  static auto* lock = new std::recursive_mutex;
  return *lock;
}

bool Matches(const MFP_THUNKDATA16* d16, const MFP_THUNKDATA32* d32) {
  return d16 && d32 && d16->magic == MFP_THUNK_MAGIC16 && d32->magic == MFP_THUNK_MAGIC32 &&
         d16->script == d32->script && d16->entries == d32->entries && d32->targets != nullptr;
}

std::string Upper(const char* name) {
  std::string s = name ? name : "";
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

extern "C" BOOL ThunkConnect32(MFP_THUNKDATA32* pThunkData32, LPCSTR pszThunkData16Name, LPCSTR pszDll16, LPCSTR,
                               HINSTANCE, DWORD dwReason) {
  if (!pThunkData32 || pThunkData32->magic != MFP_THUNK_MAGIC32) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::recursive_mutex> lock(ThunkLock());
  if (dwReason == DLL_PROCESS_DETACH) {
    if (MFP_THUNKDATA16* d16 = pThunkData32->partner) d16->partner = nullptr;
    pThunkData32->partner = nullptr;
    return TRUE;
  }
  if (dwReason != DLL_PROCESS_ATTACH) return TRUE;
  HMODULE module16 = pszDll16 ? GetModuleHandleA(pszDll16) : nullptr;
  if (!module16) return TRUE;  // loaded on its own: nothing to pair with
  auto* d16 = reinterpret_cast<MFP_THUNKDATA16*>(GetProcAddress(module16, Upper(pszThunkData16Name).c_str()));
  if (!Matches(d16, pThunkData32)) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  d16->partner = pThunkData32;
  pThunkData32->partner = d16;
  return TRUE;
}

extern "C" BOOL ThunkConnect16(LPCSTR, LPCSTR pszDll32, HINSTANCE, DWORD dwReason, MFP_THUNKDATA16* pThunkData16,
                               LPCSTR pszThunkData32Name, WORD) {
  if (!pThunkData16 || pThunkData16->magic != MFP_THUNK_MAGIC16) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::recursive_mutex> lock(ThunkLock());
  if (dwReason == DLL_PROCESS_DETACH) {
    HMODULE partner = pThunkData16->partnerModule;
    // Both sides forget the pair before this block goes with its module.
    if (MFP_THUNKDATA32* d32 = pThunkData16->partner; d32 && d32->partner == pThunkData16) d32->partner = nullptr;
    pThunkData16->partner = nullptr;
    pThunkData16->partnerModule = nullptr;
    if (partner) FreeLibrary(partner);  // its DllMain parts its side
    return TRUE;
  }
  if (dwReason != DLL_PROCESS_ATTACH) return TRUE;
  if (pThunkData16->partnerModule) return TRUE;  // already connected
  HMODULE module32 = pszDll32 ? LoadLibraryA(pszDll32) : nullptr;
  if (!module32) return FALSE;  // the error is the loader's
  // The partner's DllMain paired the blocks; a partner loaded before (whose
  // DllMain ran then) is paired here.
  auto* d32 = reinterpret_cast<MFP_THUNKDATA32*>(GetProcAddress(module32, pszThunkData32Name));
  if (!Matches(pThunkData16, d32) || (d32->partner && d32->partner != pThunkData16)) {
    if (pThunkData16->partner == d32) pThunkData16->partner = nullptr;
    FreeLibrary(module32);
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  d32->partner = pThunkData16;
  pThunkData16->partner = d32;
  pThunkData16->partnerModule = module32;
  return TRUE;
}

extern "C" FARPROC MfpThunkTarget(const MFP_THUNKDATA16* pThunkData16, DWORD index) {
  std::lock_guard<std::recursive_mutex> lock(ThunkLock());
  if (!pThunkData16 || !pThunkData16->partner || index >= pThunkData16->entries) return nullptr;
  return pThunkData16->partner->targets[index];
}
