// Writing a job: data straight into its file, pages into its status record.
#include "job_writer.h"

#include <cerrno>

#include "delivery.h"
#include "ports.h"
#include "win/errors.h"
#include "win/files.h"

namespace mfp::spool {

std::shared_ptr<JobWriter> JobWriter::Create(const JobRequest& request, DWORD& error) {
  if ((error = CheckDestination(request.port, request.outputFile)) != ERROR_SUCCESS) return nullptr;
  JobRecord record = NewRecord();
  SetField(record.printer, request.printer);
  SetField(record.port, request.port);
  SetField(record.outputFile, request.outputFile);
  SetField(record.document, request.document);
  SetField(record.datatype, request.datatype);
  std::shared_ptr<JobWriter> writer(new JobWriter);
  if ((error = CreateJob(record, writer->job_)) != ERROR_SUCCESS) return nullptr;
  writer->id_ = record.jobId;
  return writer;
}

DWORD JobWriter::CheckUsable() {
  if (!job_.open()) return ERROR_INVALID_HANDLE;
  if (ReadFlags(job_.recordFd) & kFlagDeleteRequested) return ERROR_PRINT_CANCELLED;
  return failed_;
}

bool JobWriter::IsOpen() {
  std::lock_guard<std::mutex> lock(mutex_);
  return job_.open();
}

DWORD JobWriter::Write(const void* data, DWORD size) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (DWORD error = CheckUsable()) return error;
  if (size == 0) return ERROR_SUCCESS;
  if (!data) return ERROR_INVALID_PARAMETER;
  if (!PwriteAll(job_.dataFd, data, size, size_)) return failed_ = ErrorFromErrno(errno);
  size_ += size;
  return ERROR_SUCCESS;
}

DWORD JobWriter::StartPage() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (DWORD error = CheckUsable()) return error;
  if (inPage_) return ERROR_INVALID_PARAMETER;
  inPage_ = true;
  pageStart_ = size_;
  return ERROR_SUCCESS;
}

DWORD JobWriter::EndPage() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (DWORD error = CheckUsable()) return error;
  if (!inPage_) return ERROR_INVALID_PARAMETER;
  return EndPageLocked();
}

DWORD JobWriter::SetDatatype(const std::string& datatype) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (DWORD error = CheckUsable()) return error;
  return UpdateRecord(id_, job_.recordFd, [&](JobRecord& r) {
    SetField(r.datatype, datatype);
    return RecordChange::Write;
  });
}

// A page the table lacks would be lost to the print processor: the job is
// incomplete from then on.
DWORD JobWriter::EndPageLocked() {
  inPage_ = false;
  if (!WritePage(job_.recordFd, pages_, {pageStart_, size_})) return failed_ = ErrorFromErrno(errno);
  const DWORD count = pages_ + 1;
  DWORD error = UpdateRecord(id_, job_.recordFd, [count](JobRecord& r) {
    r.pages = count;
    return RecordChange::Write;
  });
  if (error != ERROR_SUCCESS) return failed_ = error;
  pages_ = count;
  return ERROR_SUCCESS;
}

DWORD JobWriter::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!job_.open()) return ERROR_INVALID_HANDLE;
  if (failed_ != ERROR_SUCCESS) return failed_;
  if (inPage_ && EndPageLocked() != ERROR_SUCCESS) return failed_;
  bool deleted = false;
  JobRecord record;
  DWORD error = UpdateRecord(
      id_, job_.recordFd,
      [&](JobRecord& r) {
        if (r.flags & kFlagDeleteRequested) {
          deleted = true;
          return RecordChange::Remove;
        }
        r.state = static_cast<DWORD>(SpoolJobState::Queued);
        r.changed = Now();
        return RecordChange::Write;
      },
      &record);
  if (error != ERROR_SUCCESS || deleted) {
    job_.Close();
    return deleted ? static_cast<DWORD>(ERROR_PRINT_CANCELLED) : error;
  }
  DeliverLeftJobs(record);
  return DeliverJob(job_);
}

DWORD JobWriter::Abort() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!job_.open()) return ERROR_INVALID_HANDLE;
  QueueLock queue(true);
  if (!queue.held()) return GetLastError();
  RemoveJobFiles(id_);
  job_.Close();
  return ERROR_SUCCESS;
}

}  // namespace mfp::spool
