// The 16-bit GDI spool functions: small job handles over JobWriter.
#include "win/spool16.h"

#include <map>
#include <mutex>

#include "job_writer.h"
#include "printer_handle.h"
#include "ports.h"
#include "printer_registry.h"
#include "win/errors.h"

namespace {

using mfp::spool::JobWriter;

// Gives 16-bit callers small positive job numbers that stand for JobWriter objects in one table
// per process. OpenJob picks port and printer, creates the writer and enters it; the write and
// page calls look it up; CloseJob or DeleteJob takes it out. Failures come back as SP_ codes with
// the last error set as well.
constexpr HPJOB kMaxHandle = 32767;

// The process's job handles, kept to its end: a static destructor elsewhere
// may still close a job.
struct JobTable {
  // Guards the map, the next number and the lookup pointer. It is not held while a writer works,
  // so a slow write to one job does not stop the others.
  std::mutex mutex;
  std::map<HPJOB, std::shared_ptr<JobWriter>> jobs;
  // Runs from 1 to kMaxHandle; 0 is never given out, so AddJob can use it for failure.
  HPJOB next = 1;
  mfp::SpoolDcLookup dcLookup = nullptr;
};

JobTable& Table() {
  static JobTable* table = new JobTable;
  return *table;
}

HPJOB AddJob(std::shared_ptr<JobWriter> job) {
  JobTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  for (int tries = 0; tries < kMaxHandle; ++tries) {
    HPJOB handle = t.next;
    // Moves on by one and wraps past zero: 32766 leads to 32767, and 32767 leads to 1. A number
    // just closed is therefore not reused at once.
    t.next = static_cast<HPJOB>(t.next % kMaxHandle + 1);
    // emplace does nothing when the number is still in use, and the loop then tries the next one.
    if (t.jobs.emplace(handle, job).second) return handle;
  }
  return 0;
}

// Returns a shared reference, so a writer in use by one thread stays alive when another removes
// its handle.
std::shared_ptr<JobWriter> FindJob(HPJOB handle, bool remove) {
  JobTable& t = Table();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.jobs.find(handle);
  if (it == t.jobs.end()) return nullptr;
  std::shared_ptr<JobWriter> job = it->second;
  if (remove) t.jobs.erase(it);
  return job;
}

// The SP_ answer for a failure, with the last error set.
int SpoolError(DWORD error) {
  // Several errors share one SP_ code, so the exact cause is found only in the last error.
  SetLastError(error);
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return SP_OUTOFDISK;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return SP_OUTOFMEMORY;
    case ERROR_PRINT_CANCELLED:
      return SP_USERABORT;
    default:
      return SP_ERROR;
  }
}

int Answer(DWORD error, int success) { return error == ERROR_SUCCESS ? success : SpoolError(error); }

// The job's port and printer: a printer named as the output prints on its
// port; otherwise the output is the port, and the printer is the DC's or
// the first one on that port.
void ChooseDestination(const std::string& output, HDC hdc, mfp::spool::JobRequest& request) {
  mfp::spool::PrinterRecord printer;
  // Only an output classed as Monitor is tried as a printer name; any other kind goes straight on
  // as the port.
  if (mfp::spool::ClassifyPort(output) == mfp::spool::PortKind::Monitor &&
      mfp::spool::LoadPrinter(output, printer) == ERROR_SUCCESS) {
    request.printer = printer.name;
    request.port = printer.port;
    return;
  }
  request.port = output;
  mfp::SpoolDcLookup lookup;
  {
    // The lock covers just the copy of the pointer. The lookup runs outside it, since it may call
    // back into functions here that take the same mutex, which is not recursive.
    std::lock_guard<std::mutex> lock(Table().mutex);
    lookup = Table().dcLookup;
  }
  std::string name;
  // The DC's printer is preferred because several printers can share one port, and the port alone
  // would always give the first of them.
  if (lookup && hdc && lookup(hdc, name) && !name.empty())
    request.printer = name;
  else
    request.printer = mfp::spool::PrinterOnPort(output);
}

}  // namespace

namespace mfp {

void SetSpoolDcLookup(SpoolDcLookup lookup) {
  std::lock_guard<std::mutex> lock(Table().mutex);
  Table().dcLookup = lookup;
}

DWORD SpoolJobIdOf(HPJOB hJob) {
  std::shared_ptr<JobWriter> job = FindJob(hJob, false);
  return job ? job->id() : 0;
}

BOOL SetSpoolJobDatatype(HPJOB hJob, LPCSTR datatype) {
  std::shared_ptr<JobWriter> job = FindJob(hJob, false);
  const std::string canonical = spool::CanonicalDatatype(datatype);
  // A bad handle is reported ahead of a bad datatype. The last error is set on success too, to
  // ERROR_SUCCESS.
  const DWORD error = !job ? static_cast<DWORD>(ERROR_INVALID_HANDLE)
                      : canonical.empty() ? static_cast<DWORD>(ERROR_INVALID_DATATYPE)
                                          : job->SetDatatype(canonical);
  SetLastError(error);
  return error == ERROR_SUCCESS;
}

}  // namespace mfp

extern "C" HPJOB OpenJob(LPSTR lpOutput, LPSTR lpTitle, HDC hDC) {
  if (!lpOutput || !*lpOutput) return static_cast<HPJOB>(SpoolError(ERROR_INVALID_PARAMETER));
  mfp::spool::JobRequest request;
  ChooseDestination(lpOutput, hDC, request);
  request.document = lpTitle ? lpTitle : "";
  DWORD error = ERROR_SUCCESS;
  std::shared_ptr<JobWriter> job = JobWriter::Create(request, error);
  if (!job) return static_cast<HPJOB>(SpoolError(error));
  HPJOB handle = AddJob(job);
  // Without a handle nobody could reach the job again, so it is aborted here instead of staying in
  // the queue.
  if (handle == 0) {
    job->Abort();
    return static_cast<HPJOB>(SpoolError(ERROR_NOT_ENOUGH_MEMORY));
  }
  return handle;
}

extern "C" int WriteSpool(HPJOB hJob, LPSTR lpData, int cch) {
  // A null pointer is accepted only with a count of 0, which then returns 0 as its success value.
  if (cch < 0 || cch > SP_MAXCHUNK || (!lpData && cch > 0)) return SpoolError(ERROR_INVALID_PARAMETER);
  std::shared_ptr<JobWriter> job = FindJob(hJob, false);
  if (!job) return SpoolError(ERROR_INVALID_HANDLE);
  return Answer(job->Write(lpData, static_cast<DWORD>(cch)), cch);
}

extern "C" int StartSpoolPage(HPJOB hJob) {
  std::shared_ptr<JobWriter> job = FindJob(hJob, false);
  return job ? Answer(job->StartPage(), 1) : SpoolError(ERROR_INVALID_HANDLE);
}

extern "C" int EndSpoolPage(HPJOB hJob) {
  std::shared_ptr<JobWriter> job = FindJob(hJob, false);
  return job ? Answer(job->EndPage(), 1) : SpoolError(ERROR_INVALID_HANDLE);
}

// A job that could not be written whole stays open under its handle, for
// DeleteJob.
extern "C" int CloseJob(HPJOB hJob) {
  std::shared_ptr<JobWriter> job = FindJob(hJob, false);
  if (!job) return SpoolError(ERROR_INVALID_HANDLE);
  const DWORD error = job->Close();
  // The handle goes only after the writer reports itself closed, so it is looked up without
  // removal first.
  if (!job->IsOpen()) FindJob(hJob, true);
  return Answer(error, 1);
}

extern "C" int DeleteJob(HPJOB hJob, int) {
  // Removed before the abort, so the number is dead to other callers even if Abort reports an
  // error.
  std::shared_ptr<JobWriter> job = FindJob(hJob, true);
  return job ? Answer(job->Abort(), 1) : SpoolError(ERROR_INVALID_HANDLE);
}
