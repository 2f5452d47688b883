// Where programs and modules are found by bare name, and how a Windows name
// becomes the name of a built file. Internal to the platform.
#pragma once

#include <string>
#include <vector>

namespace mfp {

enum class FileKind { kProgram, kModule };

// The folder holding libmfpplatform.so, and ../bin beside it.
const std::string& PlatformLibDir();
const std::string& PlatformBinDir();

// The search path for a kind: its build or installation folder, the folders
// of $MFP_PATH, then the system directory under the root.
std::vector<std::string> SearchFolders(FileKind kind);

// The last component of a Windows or Linux path ("C:\\A\\x.EXE" -> "x.EXE").
std::string LastComponent(const std::string& name);

// The built file a Windows name stands for: the one its program or module
// declares (module_names.h), else the last component lower-cased without
// its extension, plus ".so" for a module.
std::string BuiltFileName(const std::string& name, FileKind kind);

// Finds a program or module as win/process.h and win/module.h describe.
bool FindOnSearchPath(const char* name, FileKind kind, std::string& linuxPath);

// The Windows path of a Linux path beneath the root ("<root>/c/A" ->
// "C:\\A"), or "" for a path outside it.
std::string WindowsPathOf(const std::string& linuxPath);

}  // namespace mfp
