// The tool's work on the registry itself: naming keys, walking a tree for
// the listing and the export, and carrying out an import.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "regtext.h"
#include "win/types.h"

namespace mfpreg {

// A key named from the command line or a key line ("HKLM\\SOFTWARE\\x"),
// Windows-1252.
struct KeyPath {
  HKEY root = nullptr;
  std::string rootName;  // the long name, "HKEY_LOCAL_MACHINE"
  std::string sub;       // below the root, may be empty
  std::string Full() const { return sub.empty() ? rootName : rootName + "\\" + sub; }
};

// HKEY_LOCAL_MACHINE/HKLM, HKEY_CURRENT_USER/HKCU, HKEY_CLASSES_ROOT/HKCR,
// HKEY_USERS/HKU (any case) followed by the subkey path.
bool ParseKeyPath(std::string_view path, KeyPath& out, std::string& error);

// A registry answer in words ("the key or value does not exist").
std::string ErrorText(LONG code);

// The key, its values and every key below it, as an indented tree.
LONG ListTree(const KeyPath& path, std::ostream& out);
// The export file of the key and everything below it.
LONG ExportTree(const KeyPath& path, std::ostream& out);
// Every value of one key, in enumeration order.
LONG ReadValues(HKEY key, std::vector<Value>& values);

// The key of each import step; false with the line of an unknown root.
bool ResolveImportKeys(const std::vector<ImportStep>& steps, std::vector<KeyPath>& keys, std::string& error);
// Carries out the steps of an import; false with the line and the reason.
bool ApplyImport(const std::vector<ImportStep>& steps, const std::vector<KeyPath>& keys, std::string& error);

}  // namespace mfpreg
