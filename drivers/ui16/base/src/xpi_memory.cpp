// The memory table and the colour command table of a model file.
#include "ui16/trace.h"
#include "win/errors.h"
#include "xpi_layout.h"

// Serves two lookups on a model: the available memory that goes with a total, taken from a PRNINFO
// already in memory, and the colour command table, read from the source. They share no state. An
// unlisted total falls back to the first entry, and a missing or empty list gives 0.
int GetXPIAvailMemory(const PRNINFO* info, int total) {
  if (info == nullptr || info->lpMemoryCfg == nullptr || info->nMemoryCfg == 0) return 0;
  for (int i = 0; i < info->nMemoryCfg; ++i)
    if (info->lpMemoryCfg[i].sTotal == total) return info->lpMemoryCfg[i].sAvail;
  return info->lpMemoryCfg[0].sAvail;
}

// Works in two calls: a null buffer gets the needed length in bytes, then a buffer of at least
// that size gets the data and the same answer. Without a table, or on a failure, the answer is 0.
LONG XpiColorCommands(XpiSource& src, LPVOID buffer, DWORD size) {
  TraceEnter("GetXPIColorCommands");
  LONG answer = 0;
  XpiLayout layout;
  DWORD actual = 0;
  if (!src.ReadAt(0, &layout.h, sizeof layout.h, &actual)) {
    if (actual == 0)
      Tracef(1, "ERROR: ReadFile(XPIHEADER) failed.  error=%d\n", GetLastError());
    else
      Tracef(2, "ERROR: reading XPI header!  count=%d  actual=%ld\n", DWORD(sizeof layout.h), actual);
  } else if (layout.h.lColorCommandLength > 0) {
    layout.length = src.Length();
    const LONG length = layout.h.lColorCommandLength;
    const LONG table = layout.h.lColorCommandTable;
    if (!layout.Inside(table, uint64_t(table), uint64_t(length))) {
      Tracef(1, "ERROR: XPI color command table lies outside the file.  size=%ld\n", length);
    } else if (buffer == nullptr) {
      answer = length;
    } else if (size < DWORD(length)) {
      Tracef(2, "ERROR: color command buffer too small!  size=%ld  needed=%ld\n", size, length);
    } else if (!src.ReadAt(DWORD(table), buffer, DWORD(length), &actual)) {
      if (actual == 0)
        Tracef(1, "ERROR: ReadFile(lColorCommandTable) failed.  error=%d\n", GetLastError());
      else
        Tracef(2, "ERROR: reading color command table!  size=%d  actual=%d\n", length, actual);
    } else {
      answer = length;
    }
  }
  TraceLeave("GetXPIColorCommands");
  return answer;
}
