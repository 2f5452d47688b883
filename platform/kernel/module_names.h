// The Windows names the system's own programs and modules declare. Each
// deliverable whose built file is not simply its Windows name lower-cased
// without the extension, and each module that serves a port monitor, installs
// a names file beside the platform library: lib/names/<built file>.names
// (`mfp_windows_names` in cmake/MfpInstall.cmake writes it), lines of
//
//   program FAXSPL.EXE = spoolrender
//   module FAX.DRV = imgdrv16.so
//   monitor TCP/IP Port = tcpmonx.so
//
// ('#' starts a comment; other lines are ignored). The platform itself
// names none of them. Internal to the platform.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "search_path.h"

namespace mfp {

// The built file declared for a lower-cased Windows stem ("fax" for
// FAX.DRV) of a kind, or null.
const char* DeclaredBuiltName(const std::string& stem, FileKind kind);

// The port monitors the modules declare, (monitor name, module), in the
// order of the names files.
std::vector<std::pair<std::string, std::string>> DeclaredPortMonitors();

}  // namespace mfp
