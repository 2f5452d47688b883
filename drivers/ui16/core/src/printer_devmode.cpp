// The printer's stored default settings record.
#include <cstring>

#include "ui16/printer_data.h"
#include "ui16/trace.h"
#include "win/errors.h"
#include "win/windowsx.h"

// Reads the printer's stored default record into a zeroed scratch block and copies it to `out`
// only once the read, the length and IsValidDevMode have all passed. Answers 1 when `out` was
// filled; on 0 it is left as it was.
int GetDevMode(LPCSTR device, QLDEVMODE* out) {
  BYTE* work = static_cast<BYTE*>(GlobalAllocPtr(GHND, QLDEVMODE_SIZE));
  if (work == nullptr) {
    Tracef(0, "ERROR: MALLOC(GuiGetPrinterData) failed\n");
    return 0;
  }
  DWORD type = 0, needed = 0;
  const DWORD rc = w9xGetPrinterData(device, INT_PD_DEFAULT_DEVMODE, &type, work, QLDEVMODE_SIZE, &needed);
  QLDEVMODE* stored = reinterpret_cast<QLDEVMODE*>(work);
  const char* why = nullptr;
  int answer = 0;
  // The length is tested before the contents, so a short record leaves `why` null and is traced as
  // "too short".
  if (rc == ERROR_SUCCESS && needed >= QLDEVMODE_SIZE && IsValidDevMode(stored, &why)) {
    // Run-time slots of a stored record are stale.
    ClearRunTimeSlots(stored);
    std::memcpy(&out->dm, &stored->dm, QL_PUBLIC_SIZE);
    std::memcpy(&out->gui, &stored->gui, QL_DRIVEREXTRA);
    answer = 1;
  } else {
    Tracef(1, "   No DevMode in registry for '%s'.\n", device);
    if (rc == ERROR_SUCCESS) Tracef(1, "   stored record refused: %s\n", why ? why : "too short");
  }
  GlobalFreePtr(work);
  return answer;
}
