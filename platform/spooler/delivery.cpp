// Delivering jobs: the state changes around one delivery, and the copy of
// RAW data to the port.
#include "delivery.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "ports.h"
#include "print_processor.h"
#include "printer_registry.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/printprocessor.h"
#include "win/spooler.h"
#include "win/strings.h"

namespace mfp::spool {
namespace {

constexpr BYTE kStreamMagic[8] = {'Q', 'u', 'M', 'f', 8, 0, 0, 0};
constexpr DWORD kCopyPiece = 65536;

using Writer = std::function<bool(const void*, DWORD)>;

DWORD CopyData(int dataFd, uint64_t size, const Writer& write) {
  std::vector<BYTE> piece(kCopyPiece);
  for (uint64_t done = 0; done < size;) {
    DWORD n = static_cast<DWORD>(size - done < kCopyPiece ? size - done : kCopyPiece);
    if (!PreadAll(dataFd, piece.data(), n, done)) return ErrorFromErrno(errno);
    if (!write(piece.data(), n)) return GetLastError() ? GetLastError() : static_cast<DWORD>(ERROR_WRITE_FAULT);
    done += n;
  }
  return ERROR_SUCCESS;
}

bool KeepsPrintedJobs(const std::string& printer) {
  PrinterRecord p;
  return !printer.empty() && LoadPrinter(printer, p) == ERROR_SUCCESS &&
         (p.attributes & PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS) != 0;
}

uint64_t DataSize(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

// Streams the job to its port; `waiting` is set when a record-stream job
// has no print processor to go through.
DWORD Stream(OwnedJob& job, const JobRecord& record, bool& waiting) {
  const std::string printer = GetField(record.printer);
  const bool recordStream = lstrcmpi(record.datatype, MFP_DATATYPE_RECORD_STREAM) == 0;
  DWORD error = ERROR_SUCCESS;
  std::unique_ptr<LoadedProcessor> processor;
  if (recordStream) {
    processor = LoadedProcessor::Load(printer, error);
    if (!processor) {
      waiting = true;
      return error;
    }
  }
  const uint64_t size = DataSize(job.dataFd);
  std::vector<PageEntry> pages;
  ReadPages(job.recordFd, record.pages, pages);

  MonitorPortRequest request{GetField(record.port), printer, GetField(record.document), record.jobId};
  std::unique_ptr<PortWriter> port = OpenPortWriter(request.port, GetField(record.outputFile), request, error);
  if (!port) return error;
  // Every piece first looks whether the job was deleted meanwhile.
  Writer write = [&](const void* data, DWORD n) {
    if (ReadFlags(job.recordFd) & kFlagDeleteRequested) {
      SetLastError(ERROR_PRINT_CANCELLED);
      return false;
    }
    return port->Write(data, n);
  };
  error = recordStream ? processor->Run(record, pages, size, write) : CopyData(job.dataFd, size, write);
  if (error == ERROR_SUCCESS && !port->Finish()) error = GetLastError();
  if (error != ERROR_SUCCESS) port->Abandon();
  return error;
}

// Jobs of one printer; without a printer, of one port and output file.
bool SameDestination(const SpoolJobInfo& job, const JobRecord& other) {
  const std::string printer = GetField(other.printer);
  if (!printer.empty() || !job.printer.empty()) return lstrcmpi(job.printer.c_str(), printer.c_str()) == 0;
  return lstrcmpi(job.port.c_str(), other.port) == 0 && lstrcmpi(job.outputFile.c_str(), other.outputFile) == 0;
}

}  // namespace

void DeliverLeftJobs(const JobRecord& closing) {
  std::vector<std::pair<int64_t, DWORD>> left;  // (submitted, id)
  {
    QueueLock lock(false);
    if (!lock.held()) return;
    for (DWORD id : JobIds()) {
      SpoolJobInfo job;
      if (id != closing.jobId && LoadJob(id, job) && job.state == SpoolJobState::Queued && job.ownerGone &&
          SameDestination(job, closing))
        left.emplace_back(job.submitted, id);
    }
  }
  std::sort(left.begin(), left.end());
  for (const auto& [submitted, id] : left) {
    OwnedJob job;
    JobRecord record;
    // Another process may have taken it meanwhile.
    if (ClaimJob(id, job) != ERROR_SUCCESS || !ReadRecord(job.recordFd, record) ||
        record.state != static_cast<DWORD>(SpoolJobState::Queued))
      continue;
    DeliverJob(job);
  }
}

std::string SniffDatatype(int dataFd) {
  BYTE head[sizeof kStreamMagic];
  bool stream = PreadAll(dataFd, head, sizeof head, 0) && memcmp(head, kStreamMagic, sizeof head) == 0;
  return stream ? MFP_DATATYPE_RECORD_STREAM : MFP_DATATYPE_RAW;
}

DWORD DeliverJob(OwnedJob& job) {
  bool deleted = false;
  JobRecord record;
  DWORD error = UpdateRecord(
      job.id, job.recordFd,
      [&](JobRecord& r) {
        if (r.flags & kFlagDeleteRequested) {
          deleted = true;
          return RecordChange::Remove;
        }
        if (r.datatype[0] == '\0') SetField(r.datatype, SniffDatatype(job.dataFd));
        r.state = static_cast<DWORD>(SpoolJobState::Printing);
        r.attempts++;
        r.ownerPid = static_cast<DWORD>(getpid());
        r.changed = Now();
        return RecordChange::Write;
      },
      &record);
  if (error != ERROR_SUCCESS || deleted) {
    job.Close();
    return deleted ? static_cast<DWORD>(ERROR_PRINT_CANCELLED) : error;
  }

  bool waiting = false;
  DWORD result = Stream(job, record, waiting);
  const bool keep = result == ERROR_SUCCESS && KeepsPrintedJobs(GetField(record.printer));
  error = UpdateRecord(job.id, job.recordFd, [&](JobRecord& r) {
    if (r.flags & kFlagDeleteRequested) {
      deleted = true;
      return RecordChange::Remove;
    }
    if (result == ERROR_SUCCESS && !keep) return RecordChange::Remove;
    r.state = static_cast<DWORD>(result == ERROR_SUCCESS ? SpoolJobState::Printed
                                 : waiting               ? SpoolJobState::WaitingProcessor
                                                         : SpoolJobState::Failed);
    r.lastError = result;
    r.changed = Now();
    return RecordChange::Write;
  });
  job.Close();
  if (deleted) return ERROR_PRINT_CANCELLED;
  if (error != ERROR_SUCCESS) return error;
  return waiting ? static_cast<DWORD>(ERROR_SUCCESS) : result;
}

}  // namespace mfp::spool
