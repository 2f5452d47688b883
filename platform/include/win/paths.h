// Windows paths inside the system, Linux paths underneath.
//
// The system builds Windows paths ("C:\\WINDOWS\\SYSTEM\\coverpage.WM").
// One place maps them onto the private root folder: drive C: is the folder
// "c" under the root, '\' and '/' both separate, and each existing component
// is found without regard to case. A path that would climb above its drive
// is refused, and every component is resolved beneath the root
// (win/root_files.h), so nothing is ever read or written outside it.
#pragma once

#include <string>

#include "win/types.h"

namespace mfp {

// The root folder ($MFP_ROOT, else $XDG_DATA_HOME/mfphost, else
// ~/.local/share/mfphost), created with mode 0700 on first use.
const std::string& RootDir();

// Forgets the cached root so that a changed $MFP_ROOT takes effect (tests).
void ResetRootForTests();

// Makes an absolute, normalised Windows path ("C:\\A\\B") from `path`
// (relative paths resolve against the current directory; "." and ".." are
// folded). Answers false, with the last error set, for an empty path, an
// unknown form or a path that climbs above its drive.
bool NormalizeWindowsPath(const char* path, std::string& out);

// Maps a Windows path to the Linux path beneath the root. Names are
// Windows-1252 inside the system and UTF-8 on disk. Existing components
// keep the case they have on disk; missing ones keep the case given.
// Answers false, with the last error set, as NormalizeWindowsPath.
bool MapPath(const char* path, std::string& linuxPath);

// As MapPath, for the name of a file or folder that is to be opened,
// created or removed: also answers the normalised Windows path, and refuses
// a path of MAX_PATH characters or more (ERROR_FILENAME_EXCED_RANGE) and
// characters no Windows name holds, wildcards among them (ERROR_INVALID_NAME).
bool MapFilePath(const char* path, std::string& windowsPath, std::string& linuxPath);

// The 8.3 name under which a long name is also found ("Program Files" ->
// "PR23B8~1"): answers false when `name` is a valid 8.3 name itself and so
// needs none. The short name is made from the long name alone (two letters
// of it, a hash and "~1", the first three letters of its extension), so it
// stays the same whatever else the folder holds; MapPath resolves a short
// name only when exactly one entry of the folder has it.
bool ShortNameFor(const std::string& name, std::string& shortName);

// True when `name` is a valid 8.3 name (without regard to case).
bool IsShortName(const std::string& name);

// The Linux folder of a drive letter ('C' -> <root>/c), created on demand.
std::string DriveDir(char letter);

// The platform's notion of the current directory (a Windows path); it
// starts as the directory a parent program handed over, else "C:\\".
std::string CurrentDirectory();
bool SetCurrentDirectoryPath(const char* path);

// Creates every missing folder of a Linux path (mode 0700); beneath the
// root, each by the rules of win/root_files.h.
bool MakeDirs(const std::string& linuxDir);

}  // namespace mfp
