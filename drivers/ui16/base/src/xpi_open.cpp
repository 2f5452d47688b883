// Opening a printer's model description file.
#include "ui16/driver_files.h"
#include "ui16/filewrap.h"
#include "ui16/trace.h"
#include "ui16/xpi.h"
#include "win/errors.h"
#include "win/windowsx.h"

// Looks up the printer's dependent file with the extension .XPI and opens the path found for
// reading, with other readers let in. Each failure is traced and answers HFILE_ERROR. On success
// the file stays open, and closing it falls to the caller.
HFILE OpenXPI(LPCSTR printerName) {
  TraceEnter("OpenXPI");
  HFILE file = HFILE_ERROR;
  LPSTR path = static_cast<LPSTR>(GlobalAllocPtr(GHND, DRIVER_PATH_SIZE));
  if (path == nullptr) {
    Tracef(0, "ERROR: MALLOC(filename) failed.\n");
  } else if (!FindDependentFile(printerName, "XPI", ".XPI", path)) {
    Tracef(0, "ERROR: XPI file not found\n");
  } else {
    file = ui16::OpenFile16(path, ui16::kReadAccess, FILE_SHARE_READ, nullptr, ui16::kOpenExisting, 0, nullptr);
    if (file == HFILE_ERROR) Tracef(2, "ERROR: CreateFile(%s) failed.  error=%d\n", path, GetLastError());
  }
  GlobalFreePtr(path);
  TraceLeave("OpenXPI");
  return file;
}
