// The per-thread last-error value.
#include "win/errors.h"

namespace {
// Every thread starts at ERROR_SUCCESS and reads only codes set on itself.
thread_local DWORD g_lastError = ERROR_SUCCESS;
}

extern "C" DWORD GetLastError(void) { return g_lastError; }

extern "C" void SetLastError(DWORD code) { g_lastError = code; }
