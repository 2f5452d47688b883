// The temporary directory every file of the source is placed in.
#pragma once

#include <string>

// The temporary directory as a Windows path with a trailing backslash, its
// case kept; with `freeKilobytes`, the free space of its drive as well
// (0 when it cannot be asked).
std::string MakeTempPath(double* freeKilobytes = nullptr);
