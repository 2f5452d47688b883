// The queue's jobs: listing, status words, deleting and resending, and the
// 32-bit EnumJobs/GetJob/SetJob over them.
#include <fcntl.h>
#include <unistd.h>

#include <ctime>

#include "delivery.h"
#include "info_buffer.h"
#include "ports.h"
#include "printer_handle.h"
#include "printer_registry.h"
#include "spool_store.h"
#include "win/root_files.h"
#include "win/spooler.h"
#include "win/strings.h"
#include "win/system.h"
#include "win/wsaerrors.h"

namespace mfp {
namespace {

struct ErrorText {
  DWORD code;
  const char* text;
};
const ErrorText kErrorTexts[] = {
    {ERROR_FILE_NOT_FOUND, "file not found"},
    {ERROR_PATH_NOT_FOUND, "folder not found"},
    {ERROR_ACCESS_DENIED, "access denied"},
    {ERROR_SHARING_VIOLATION, "file in use"},
    {ERROR_DISK_FULL, "disk full"},
    {ERROR_INVALID_PARAMETER, "invalid parameter"},
    {ERROR_INVALID_NAME, "invalid file name"},
    {ERROR_FILENAME_EXCED_RANGE, "file name too long"},
    {ERROR_MOD_NOT_FOUND, "module not found"},
    {ERROR_PROC_NOT_FOUND, "module has no print processor entry"},
    {ERROR_BUSY, "port busy"},
    {ERROR_UNKNOWN_PORT, "unknown port"},
    {ERROR_UNKNOWN_PRINTPROCESSOR, "no print processor"},
    {ERROR_INVALID_DATATYPE, "datatype not supported"},
    {ERROR_PRINT_CANCELLED, "cancelled"},
    {ERROR_INVALID_PRINTER_NAME, "no such printer"},
    {ERROR_PRINTER_ALREADY_EXISTS, "the printer already exists"},
    {ERROR_CONNECTION_REFUSED, "connection refused"},
    {ERROR_TIMEOUT, "timed out"},
    {ERROR_WRITE_FAULT, "the port stopped taking data"},
    {ERROR_BAD_NETPATH, "the port has no printer address"},
    {ERROR_BAD_NET_RESP, "refused by the printer"},
    // What a port monitor's network transfer fails with.
    {WSAECONNREFUSED, "connection refused: no printer listens there"},
    {WSAETIMEDOUT, "timed out: the printer did not answer or did not take the data"},
    {WSAECONNRESET, "connection reset by the printer"},
    {WSAECONNABORTED, "connection aborted"},
    {WSAENETDOWN, "network down"},
    {WSAENETUNREACH, "network unreachable"},
    {WSAENETRESET, "connection dropped by the network"},
    {WSAEHOSTDOWN, "printer host down"},
    {WSAEHOSTUNREACH, "printer host unreachable"},
    {WSAEADDRNOTAVAIL, "address not available"},
    {WSAEINVAL, "invalid printer address"},
    {WSAENOBUFS, "no buffer space for the connection"},
    {WSAEMFILE, "too many open sockets"},
    {WSAENOTCONN, "not connected"},
    {WSAESHUTDOWN, "connection already shut down"},
    {WSAHOST_NOT_FOUND, "printer host name not found"},
    {WSATRY_AGAIN, "printer host name not found for now"},
    {WSANO_RECOVERY, "printer host name lookup failed"},
    {WSANO_DATA, "printer host name has no IPv4 address"},
    {WSANOTINITIALISED, "network calls not started"},
    {WSASYSNOTREADY, "network not ready"},
};

}  // namespace

std::string SpoolErrorText(DWORD error) {
  for (const ErrorText& e : kErrorTexts)
    if (e.code == error) return e.text + (" (error " + std::to_string(error) + ")");
  return "error " + std::to_string(error);
}

std::string SpoolJobStatusText(const SpoolJobInfo& job) {
  std::string text;
  switch (job.state) {
    case SpoolJobState::Spooling:
      text = job.ownerGone ? "incomplete: the program writing it ended" : "spooling";
      break;
    case SpoolJobState::Queued:
      text = job.ownerGone ? "queued: the program that closed it ended before delivering it" : "queued";
      break;
    case SpoolJobState::Printing:
      text = job.ownerGone ? "printing interrupted" : "printing";
      break;
    case SpoolJobState::Failed:
      text = "error: " + SpoolErrorText(job.lastError);
      break;
    case SpoolJobState::WaitingProcessor:
      text = "waiting for the print processor: " + SpoolErrorText(job.lastError);
      break;
    case SpoolJobState::Printed:
      text = "printed";
      break;
  }
  return job.deleteRequested ? "deleting; " + text : text;
}

DWORD SpoolJobStatusBits(const SpoolJobInfo& job) {
  DWORD bits = 0;
  switch (job.state) {
    case SpoolJobState::Spooling:
      bits = job.ownerGone ? JOB_STATUS_ERROR : JOB_STATUS_SPOOLING;
      break;
    case SpoolJobState::Queued:
      break;
    case SpoolJobState::Printing:
      bits = job.ownerGone ? JOB_STATUS_ERROR : JOB_STATUS_PRINTING;
      break;
    case SpoolJobState::Failed:
      bits = JOB_STATUS_ERROR;
      break;
    case SpoolJobState::WaitingProcessor:
      bits = JOB_STATUS_BLOCKED_DEVQ;
      break;
    case SpoolJobState::Printed:
      bits = JOB_STATUS_PRINTED;
      break;
  }
  return job.deleteRequested ? bits | JOB_STATUS_DELETING : bits;
}

bool ListSpoolJobs(std::vector<SpoolJobInfo>& jobs) {
  jobs.clear();
  spool::QueueLock lock(false);
  if (!lock.held()) return false;
  for (DWORD id : spool::JobIds()) {
    SpoolJobInfo job;
    if (spool::LoadJob(id, job)) jobs.push_back(std::move(job));
  }
  return true;
}

bool GetSpoolJob(DWORD id, SpoolJobInfo& job) {
  spool::QueueLock lock(false);
  if (!lock.held()) return false;
  if (id == 0 || id > spool::kMaxJobId || !spool::LoadJob(id, job)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

DWORD DeleteSpoolJob(DWORD id) {
  if (id == 0 || id > spool::kMaxJobId) return ERROR_INVALID_PARAMETER;
  spool::QueueLock lock(true);
  if (!lock.held()) return GetLastError();
  int fd = OpenBeneath(spool::RecordPath(id), O_RDWR | O_NOFOLLOW);
  spool::JobRecord record;
  if (fd < 0 || !spool::ReadRecord(fd, record) || record.jobId != id) {
    if (fd >= 0) close(fd);
    return ERROR_INVALID_PARAMETER;
  }
  // A job in use is deleted by the process that holds it, when it next looks.
  DWORD error = ERROR_SUCCESS;
  if (spool::OwnerActive(id)) {
    record.flags |= spool::kFlagDeleteRequested;
    if (!spool::WriteRecord(fd, record)) error = ERROR_WRITE_FAULT;
  } else {
    spool::RemoveJobFiles(id);
  }
  close(fd);
  return error;
}

DWORD ResendSpoolJob(DWORD id, const char* port, const char* outputFile) {
  const bool newPort = port && *port;
  const bool newOutput = outputFile && *outputFile;
  // With an output file the port does not matter for the check.
  if (newPort || newOutput)
    if (DWORD error = spool::CheckDestination(newPort ? port : "NUL", newOutput ? outputFile : "")) return error;
  spool::OwnedJob job;
  if (DWORD error = spool::ClaimJob(id, job)) return error;
  if (newPort || newOutput) {
    DWORD error = spool::UpdateRecord(id, job.recordFd, [&](spool::JobRecord& r) {
      if (newPort) spool::SetField(r.port, port);
      if (newOutput)
        spool::SetField(r.outputFile, outputFile);
      else
        spool::SetField(r.outputFile, "");
      return spool::RecordChange::Write;
    });
    if (error != ERROR_SUCCESS) return error;
  }
  return spool::DeliverJob(job);
}

}  // namespace mfp

using namespace mfp::spool;

namespace {

// The printer's job with that id, or false with ERROR_INVALID_PARAMETER.
bool PrintersJob(const PrinterObject& printer, DWORD id, mfp::SpoolJobInfo& job) {
  if (!mfp::GetSpoolJob(id, job) || lstrcmpi(job.printer.c_str(), printer.name.c_str()) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

struct JobTexts {
  std::string machine;
  std::string user;
};

JobTexts Names() {
  JobTexts names;
  char buffer[256];
  DWORD size = sizeof buffer;
  if (GetComputerName(buffer, &size)) names.machine = buffer;
  size = sizeof buffer;
  if (GetUserName(buffer, &size)) names.user = buffer;
  return names;
}

SYSTEMTIME SubmittedTime(int64_t seconds) {
  SYSTEMTIME st = {};
  time_t t = static_cast<time_t>(seconds);
  struct tm tm;
  if (gmtime_r(&t, &tm)) {
    st.wYear = static_cast<WORD>(tm.tm_year + 1900);
    st.wMonth = static_cast<WORD>(tm.tm_mon + 1);
    st.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    st.wDay = static_cast<WORD>(tm.tm_mday);
    st.wHour = static_cast<WORD>(tm.tm_hour);
    st.wMinute = static_cast<WORD>(tm.tm_min);
    st.wSecond = static_cast<WORD>(tm.tm_sec);
  }
  return st;
}

// The fields levels 1 and 2 share.
template <class Record, class Writer>
void FillJob(const mfp::SpoolJobInfo& job, DWORD position, const JobTexts& names, Writer& w, Record& r) {
  r.JobId = job.id;
  r.pPrinterName = w.Text(job.printer);
  r.pMachineName = w.Text(names.machine);
  r.pUserName = w.Text(names.user);
  r.pDocument = w.Text(job.document);
  r.pDatatype = w.Text(job.datatype);
  r.pStatus = w.Text(mfp::SpoolJobStatusText(job));
  r.Status = mfp::SpoolJobStatusBits(job);
  r.Priority = 1;
  r.Position = position;
  r.TotalPages = static_cast<DWORD>(job.pages.size());
  r.PagesPrinted = job.state == mfp::SpoolJobState::Printed ? r.TotalPages : 0;
  r.Submitted = SubmittedTime(job.submitted);
}

BOOL PackJobs(const std::vector<mfp::SpoolJobInfo>& jobs, const std::vector<DWORD>& positions, LPBYTE buffer,
              DWORD cbBuf, LPDWORD pcbNeeded) {
  const JobTexts names = Names();
  return PackInfo<JOB_INFO_1A>(buffer, cbBuf, pcbNeeded, jobs.size(), [&](auto& w) {
    for (size_t i = 0; i < jobs.size(); ++i) FillJob(jobs[i], positions[i], names, w, w.record(i));
  });
}

BOOL PackJob2(const mfp::SpoolJobInfo& job, DWORD position, LPBYTE buffer, DWORD cbBuf, LPDWORD pcbNeeded) {
  const JobTexts names = Names();
  PrinterRecord printer;
  LoadPrinter(job.printer, printer);
  return PackInfo<JOB_INFO_2A>(buffer, cbBuf, pcbNeeded, 1, [&](auto& w) {
    JOB_INFO_2A& r = w.record(0);
    FillJob(job, position, names, w, r);
    r.pNotifyName = w.Text(names.user);
    r.pPrintProcessor = w.Text(printer.printProcessor);
    r.pParameters = w.Text(printer.parameters);
    r.pDriverName = w.Text(printer.driver);
    r.StartTime = printer.startTime;
    r.UntilTime = printer.untilTime;
    r.Size = job.size >= 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(job.size);
  });
}

}  // namespace

extern "C" BOOL EnumJobsA(HANDLE hPrinter, DWORD FirstJob, DWORD NoJobs, DWORD Level, LPBYTE pJob, DWORD cbBuf,
                          LPDWORD pcbNeeded, LPDWORD pcReturned) {
  if (pcbNeeded) *pcbNeeded = 0;
  if (pcReturned) *pcReturned = 0;
  std::shared_ptr<PrinterObject> printer = LookupPrinter(hPrinter);
  if (!printer) return FALSE;
  if (Level != 1) return FailWith(ERROR_INVALID_LEVEL);
  std::vector<mfp::SpoolJobInfo> all, jobs;
  std::vector<DWORD> positions;
  mfp::ListSpoolJobs(all);
  DWORD position = 0;
  for (mfp::SpoolJobInfo& job : all) {
    if (lstrcmpi(job.printer.c_str(), printer->name.c_str()) != 0) continue;
    ++position;
    if (position <= FirstJob || jobs.size() >= NoJobs) continue;
    jobs.push_back(std::move(job));
    positions.push_back(position);
  }
  if (!PackJobs(jobs, positions, pJob, cbBuf, pcbNeeded)) return FALSE;
  if (pcReturned) *pcReturned = static_cast<DWORD>(jobs.size());
  return TRUE;
}

extern "C" BOOL GetJobA(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD cbBuf, LPDWORD pcbNeeded) {
  if (pcbNeeded) *pcbNeeded = 0;
  std::shared_ptr<PrinterObject> printer = LookupPrinter(hPrinter);
  if (!printer) return FALSE;
  if (Level != 1 && Level != 2) return FailWith(ERROR_INVALID_LEVEL);
  mfp::SpoolJobInfo job;
  if (!PrintersJob(*printer, JobId, job)) return FALSE;
  DWORD position = 0;
  for (DWORD id : JobsOfPrinter(printer->name)) {
    ++position;
    if (id == JobId) break;
  }
  return Level == 1 ? PackJobs({job}, {position}, pJob, cbBuf, pcbNeeded)
                    : PackJob2(job, position, pJob, cbBuf, pcbNeeded);
}

extern "C" BOOL SetJobA(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD Command) {
  std::shared_ptr<PrinterObject> printer = LookupPrinter(hPrinter);
  if (!printer) return FALSE;
  if (Level != 0) return FailWith(ERROR_INVALID_LEVEL);
  mfp::SpoolJobInfo job;
  if (!PrintersJob(*printer, JobId, job)) return FALSE;
  DWORD error;
  switch (Command) {
    case JOB_CONTROL_DELETE:
    case JOB_CONTROL_CANCEL:
      error = mfp::DeleteSpoolJob(JobId);
      break;
    case JOB_CONTROL_RESTART:
      error = mfp::ResendSpoolJob(JobId);
      break;
    default:
      error = ERROR_NOT_SUPPORTED;
      break;
  }
  return error == ERROR_SUCCESS ? TRUE : FailWith(error);
}
