// The temporary directory every file of the source is placed in.
#pragma once

#include <functional>
#include <string>

// The temporary directory as a Windows path with a trailing backslash, its
// case kept; with `freeKilobytes`, the free space of its drive as well
// (-1 when it cannot be asked).
std::string MakeTempPath(double* freeKilobytes = nullptr);

// Replaces the file `name` of the temporary directory whole: `fill` writes
// the new contents into a fresh uniquely named file of the same directory
// (its Windows path given), which is then renamed over `name`. The rename
// replaces whatever entry has the name, a symbolic link included, and never
// writes through it. False, with the old file as it was and no new file
// left behind, when `fill` or the rename fails.
bool ReplaceTempFile(const char* name, const std::function<bool(const char* temporary)>& fill);
