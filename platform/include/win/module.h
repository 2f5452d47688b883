// Modules loaded by name at run time: the system's DLLs are shared libraries
// (<name>.so, built with mfp_add_module) opened with dlopen.
//
// Names. "ocmprn.DLL", "OCMPRN" and "c:\\windows\\system\\ocmprn.dll" all
// name the built file ocmprn.so: the last path component, lower-cased, its
// extension dropped, plus ".so" (or the entry of the module-name table in
// module_names.cpp for names whose built file differs). A Windows path is
// used as it stands when that file exists under the root; otherwise the
// name is looked up along the module search path: the build's or
// installation's lib folder (the folder of libmfpplatform.so), each folder
// of $MFP_PATH, then the system directory "C:\\WINDOWS\\SYSTEM" under the
// root. In each folder the built file name is tried first, then the name as
// given, without regard to case. The current directory is not searched.
//
// Entry point. A module may export
//   extern "C" BOOL DllMain(HINSTANCE, DWORD reason, LPVOID);
// LoadLibrary calls it with DLL_PROCESS_ATTACH after loading (FALSE refuses
// the load: ERROR_DLL_INIT_FAILED), FreeLibrary with DLL_PROCESS_DETACH
// before the last unload. Thread notifications are not sent, and modules
// still loaded when the process ends get no detach call.
//
// Ordinals. A module keeps the Windows ordinals of its exports as a table:
//   MFP_EXPORT_ORDINALS({100, "GUIGETVALUE"}, {101, "GUIPAPERS"});
// GetProcAddress(h, MAKEINTRESOURCE(100)) finds the name there and answers
// that export. Names and ordinals only answer what the module itself
// defines, never what one of its dependencies (this library) exports.
#pragma once

#include <string>

#include "win/types.h"

// A procedure address; callers cast it to the procedure's real type (the
// type void (*)(void) converts to any function type without a warning).
typedef void (*FARPROC)(void);
typedef FARPROC PROC;

#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCEA(i) ((LPSTR)(ULONG_PTR)((WORD)(i)))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#define IS_INTRESOURCE(p) (((ULONG_PTR)(p)) >> 16 == 0)
#endif

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

// LoadLibraryEx flags: accepted. DONT_RESOLVE_DLL_REFERENCES skips DllMain;
// LOAD_WITH_ALTERED_SEARCH_PATH and the data-file flag load as usual.
#define DONT_RESOLVE_DLL_REFERENCES 0x00000001
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008

// One export ordinal of a module.
struct MfpOrdinalExport {
  WORD ordinal;
  const char* name;
};

// Declares the module's ordinal table `mfp_export_ordinals` (ended by a
// null name). Use once per module, at namespace scope.
#define MFP_EXPORT_ORDINALS(...)                                  \
  extern "C" __attribute__((visibility("default"))) const MfpOrdinalExport \
      mfp_export_ordinals[] = {__VA_ARGS__, {0, nullptr}}

namespace mfp {

// The built file's name for a module name ("C:\\X\\OcmPrn.DLL" -> "ocmprn.so").
std::string ModuleFileName(const char* name);

// Finds a module by name as described above.
bool FindModule(const char* name, std::string& linuxPath);

// The loaded module that holds `address` (a function or data of it), or
// NULL. The main program answers GetModuleHandle(NULL).
HMODULE ModuleFromAddress(const void* address);

// A reference to the module that holds `address`, counted as LoadLibrary
// counts one; also for a library a host loaded with its own dlopen (a
// TWAIN source loaded by its source manager), which becomes a module
// until its last reference is given back with FreeLibrary. No DllMain is
// called. NULL with ERROR_MOD_NOT_FOUND.
HMODULE HoldModuleAt(const void* address);

// The dlopen handle behind a module (for the resources of a module).
void* NativeModuleHandle(HMODULE module);

// The Linux path of a loaded module's file.
bool ModuleLinuxPath(HMODULE module, std::string& linuxPath);

// The dynamic loader's message for the last failed LoadLibrary of this
// thread (for traces).
std::string LastModuleLoadError();

// The folder of the system's resources (compiled models, templates), found
// beside the lib folder of libmfpplatform.so: <prefix>/share/mfphost of an
// installation, <build>/resources of a build; "" when neither exists.
const std::string& ResourceDir();

}  // namespace mfp

extern "C" {

// NULL on failure with ERROR_MOD_NOT_FOUND (missing, or a dependency
// missing), ERROR_BAD_EXE_FORMAT (not a shared library) or
// ERROR_DLL_INIT_FAILED. Loading a loaded module again answers the same
// handle and counts one more reference. Handles are at least 0x1000, so the
// 16-bit test "below 32 means failure" holds.
HMODULE LoadLibraryA(LPCSTR lpLibFileName);
HMODULE LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
#define LoadLibrary LoadLibraryA
#define LoadLibraryEx LoadLibraryExA

// Drops one reference; the last one unloads the module.
BOOL FreeLibrary(HMODULE hLibModule);

// By name, or by ordinal with MAKEINTRESOURCE(n); NULL with
// ERROR_PROC_NOT_FOUND.
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);

// A loaded module by name (no reference counted), or the main program for
// NULL; NULL with ERROR_MOD_NOT_FOUND.
HMODULE GetModuleHandleA(LPCSTR lpModuleName);
#define GetModuleHandle GetModuleHandleA

// The module's Windows path. A file under the root answers its own path
// ("C:\\..."); a built module or program outside the root answers the
// system directory and the name it was loaded by
// ("C:\\WINDOWS\\SYSTEM\\ocmprn.DLL"; ".DLL" or ".EXE" added when the name
// had no extension), which LoadLibrary maps back to the same file. NULL
// names the main program.
// Answers the length copied; a short buffer gets a cut, terminated text,
// the answer nSize and ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
#define GetModuleFileName GetModuleFileNameA

// The 16-to-32 generic thunk calls. The 32-bit module handle is the
// module's handle number; GetProcAddress32W answers the procedure itself
// (pointer-wide), which the caller calls directly through its real type.
// There is no CallProcEx32W: its untyped 32-bit argument list cannot carry
// 64-bit pointers.
DWORD LoadLibraryEx32W(LPCSTR lpszLibFile, DWORD hFile, DWORD dwFlags);
FARPROC GetProcAddress32W(DWORD hInstance32, LPCSTR lpszProc);
BOOL FreeLibrary32W(DWORD hInstance32);

}  // extern "C"
