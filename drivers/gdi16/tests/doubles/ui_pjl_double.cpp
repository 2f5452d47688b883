// A user-interface module of the printer build as far as the driver's
// binding sees it: GUIGETVALUE by its ordinal and GUISTARTJOBPJL by name.
#include <cstring>

#include "win/module.h"
#include "win/types.h"

extern "C" {

LONG_PTR GUIGETVALUE(DWORD selector, LPVOID) { return selector == 0 ? 64 : 0; }

LONG GUISTARTJOBPJL(LPVOID, LPVOID, LPCSTR, LPSTR buffer) {
  std::strcpy(buffer, "@PJL JOB\r\n");
  return 1;
}

}  // extern "C"

MFP_EXPORT_ORDINALS({117, "GUIGETVALUE"});
