// Finding, reading and rewriting profile files.
//
// Nothing is cached between calls: every read parses the file as it is on
// disk. Writers replace the file atomically (a temporary file in the same
// folder renamed over it), so a reader sees the old or the new file, never a
// part; an advisory lock per file serialises the read-modify-write of
// writers in every process of the user.
#pragma once

#include <functional>
#include <string>

#include "ini_document.h"

namespace mfp::profile {

// The Windows directory and its WIN.INI.
inline constexpr const char* kWindowsDir = "C:\\WINDOWS";
inline constexpr const char* kWinIni = "C:\\WINDOWS\\WIN.INI";

// The Windows path of a profile file name: null means WIN.INI, a name
// without a drive or folder lies in the Windows directory, anything else
// resolves as a path. False, with the last error set, when it cannot.
bool ProfileWindowsPath(const char* fileName, std::string& windowsPath);

// Reads and parses a profile file. A missing or unreadable file (no
// permission, a folder or a device in its place, a path that leaves the
// root) reads as an empty document; the answer is then false with the last
// error set, and callers go on with the empty document.
bool LoadProfile(const char* fileName, ini::Document& document);

// Read-modify-write of one profile file under its lock. `edit` changes the
// document and answers whether it did; an unchanged document is not
// written (a missing file stays missing). A missing Windows directory is
// created; any other missing folder fails. False, with the last error set,
// when the file cannot be read or replaced; the file is then unchanged.
bool EditProfile(const char* fileName, const std::function<bool(ini::Document&)>& edit);

}  // namespace mfp::profile
