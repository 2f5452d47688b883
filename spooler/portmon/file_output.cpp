// Writing a document to its output file. A failed write is classified
// and retried, but only until the job's limit for that kind of failure has
// passed: the spooler's thread is never held for ever.
#include "monitor_functions.h"
#include "monitor_state.h"
#include "win/comm.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/system.h"

namespace tcpmon {
namespace {

// The pause between two tries of a failed write.
constexpr DWORD kRetryPause = 500;

}  // namespace

BOOL WriteToFile(Job& job, const BYTE* data, DWORD size, DWORD* written) {
  for (;;) {
    DWORD done = 0;
    BOOL ok = WriteFile(job.file, data, size, &done, nullptr);
    if (ok || done > 0) {
      job.retrying = false;
      *written = done;
      return TRUE;
    }
    DWORD errors = 0;
    ClearCommError(job.file, &errors, nullptr);
    if (errors & CE_OOP) {
      SetLastError(ERROR_OUT_OF_PAPER);
      return FALSE;
    }
    if (errors & (CE_IOE | CE_BREAK)) {
      SetLastError(ERROR_IO_DEVICE);
      return FALSE;
    }
    bool notSelected = errors & CE_DNS;
    DWORD code = notSelected ? ERROR_NOT_READY : ERROR_COUNTER_TIMEOUT;
    DWORD limit = notSelected ? job.settings.notSelectedTimeout : job.settings.transmissionRetryTimeout;
    DWORD now = GetTickCount();
    if (!job.retrying) {
      job.retrying = true;
      job.retryStart = now - 3000;  // the first failure counts as 3 s of trying
    }
    if (now - job.retryStart >= limit) {
      job.retrying = false;
      SetLastError(code);
      return FALSE;
    }
    DWORD left = limit - (now - job.retryStart);
    Sleep(left < kRetryPause ? left : kRetryPause);
  }
}

}  // namespace tcpmon
