// The driver's companion files, the port kind of a job and its temporary
// directory.
//
// Companion files come from the printer's printer data, else from the
// installed driver's "Dependent Files" (the first entry holding a suffix,
// compared case-sensitively). In file-name mode only the bare name is
// answered: the program and the modules are then found along the
// platform's search path (the installation's own folders and the system
// directory), never by a path taken from printer data.
#pragma once

#include "pdevice.h"

namespace imgdrv {

// The lookups of the companion files: printer data value, default suffix,
// and whether a full path is answered.
struct ModuleLookup {
  const char* valueName;
  const char* suffix;
  bool fullPath;
};
constexpr ModuleLookup kRenderProgram = {"RenderExe", "SPL.EXE", false};
constexpr ModuleLookup kOutputModule = {"Ocm", "O.DLL", false};
constexpr ModuleLookup kRenderLibrary = {"RenderLib", "E.DLL", false};
constexpr ModuleLookup kCore32Library = {"Core32Lib", "32.DLL", true};

// Finds a companion file of printer `device` into `out` (PATH_SIZE bytes):
// 1, or 0 with an empty text when neither the printer data value nor a
// dependent file gives one, or when the result does not fit.
BOOL GetModulePathSetting(LPCSTR device, const ModuleLookup& lookup, LPSTR out);

// The first entry of the installed driver's "Dependent Files" that holds
// `suffix`; 1 or 0 (also on any registry or allocation failure).
BOOL FindDependentFileBySuffix(LPCSTR device, LPCSTR suffix, LPSTR out, bool fullPath);

// sPortFlags for the job's printer and port: PORT_LOCAL_RENDER for a
// printer set to print directly, the "FILE:" port or a file path, else
// PORT_SPOOLED.
void ReadPortAttributes(PDEVICE* dev);

// szTempDir: TEMP, else TMP, when set, not empty and writable, else the
// Windows directory; always ending in a backslash. Everything under the
// root is the user's own (mode 0700), so the metafile made there, created
// exclusively with mode 0600, is private.
void ChooseTempDirectory(PDEVICE* dev);

// The value of a variable of the DOS environment (name compared
// case-sensitively), or null.
LPCSTR GetEnvironmentValue(LPCSTR name);

// Whether a file can be created in `path` (an empty path is the current
// directory and counts as writable; paths above 246 characters do not).
BOOL IsDirectoryWritable(LPCSTR path);

}  // namespace imgdrv
