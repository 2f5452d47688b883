// An open printer: the kernel object behind a printer handle.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "job_writer.h"
#include "win/errors.h"
#include "win/kobject.h"

namespace mfp::spool {

class PrinterObject : public KernelObject {
 public:
  const char* Kind() const override { return "Printer"; }

  std::mutex mutex;
  std::string name;                // as the printer's key spells it
  std::string datatype;            // PRINTER_DEFAULTS' datatype, or empty
  std::shared_ptr<JobWriter> job;  // the running document, if any
};

// Sets the last error and answers FALSE.
inline BOOL FailWith(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// The printer behind a handle; null with ERROR_INVALID_HANDLE.
std::shared_ptr<PrinterObject> LookupPrinter(HANDLE handle);

// "RAW" or the record-stream datatype, spelt as the spooler keeps them, for
// a name given in any case; empty for another datatype.
std::string CanonicalDatatype(const char* datatype);

// Job ids of a printer's jobs (without regard to case), in queue order.
std::vector<DWORD> JobsOfPrinter(const std::string& printer);

}  // namespace mfp::spool
