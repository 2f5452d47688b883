// Finding the files of a printer's installed driver: the model description,
// the driver INI file, the core driver file (and with it the language
// module), the scanner module, the installers and the print processor.
//
// A per-printer override in printer data comes first; then the installed
// driver's file lists under HKEY_LOCAL_MACHINE MFP_DRIVERS_KEY "\\<model>"
// ("Dependent Files", "Data File", "Help File", "Driver"). Only files of the
// driver's own folder (the system directory) are ever answered, so neither
// printer data nor a file list can point the system at another file.
#pragma once

#include "win/types.h"

#define DRIVER_PATH_SIZE 260

// Finds a driver file of printer `device`. `valueName` names an override in
// printer data (or null), `defaultName` the name searched for (or null).
// Answers 1 with the full path in `path` (DRIVER_PATH_SIZE bytes), else 0
// with an empty path.
//
// An override holding a backslash is a full path, answered as it stands
// when it lies in the driver's folder (it need not exist); another override
// replaces the name searched for. The search looks for an entry that holds
// the name, compared without regard to case, in the four lists in their
// order (one that cannot be read is passed over), and answers the system
// directory joined with that entry.
int FindDependentFile(LPCSTR device, LPCSTR valueName, LPCSTR defaultName, LPSTR path);

// The core driver file (".DRV").
int FindCoreFile(LPCSTR device, LPSTR path);

// The driver INI file (".INI").
int FindIniFile(LPCSTR device, LPSTR path);
