// Finding and loading the language resource module.
#include "ui16/nls.h"

#include <string>

#include "ui16/driver_files.h"
#include "ui16/trace.h"
#include "win/module.h"
#include "win/profile.h"
#include "win/strings.h"

// Builds the names of the language module and its help file from the core file's path, then loads
// the module. The help file name and the decimal separator are filled in even when loading fails
// and null is returned. A module that was loaded is the caller's to free.
HINSTANCE LoadNLS(LPCSTR device, LPSTR helpFile, int cbHelpFile, LPSTR decimal, int cbDecimal) {
  char core[DRIVER_PATH_SIZE] = {};
  FindCoreFile(device, core);
  std::string base = core;
  base.resize(base.size() >= 4 ? base.size() - 4 : 0);  // drops ".DRV"

  const std::string module = base + "ML.DLL";
  HINSTANCE instance = LoadLibrary(module.c_str());
  if (instance == nullptr) Tracef(1, "ERROR: LoadLibrary(%s) failed\n", module.c_str());

  if (helpFile != nullptr && cbHelpFile > 0) lstrcpyn(helpFile, (base + "ML.HLP").c_str(), cbHelpFile);
  if (decimal != nullptr && cbDecimal > 0) {
    char dot[4] = {};
    GetProfileString("intl", "sDecimal", ".", dot, sizeof dot);
    lstrcpyn(decimal, dot, cbDecimal);
  }
  return instance;
}
