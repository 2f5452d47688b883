// One job being written by this process: the common part of the 16-bit
// spool functions and the 32-bit document calls.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "spool_store.h"
#include "win/errors.h"
#include "win/types.h"

namespace mfp::spool {

struct JobRequest {
  std::string printer;  // may be empty
  std::string port;
  std::string outputFile;  // may be empty
  std::string document;
  std::string datatype;  // empty: declared later, or decided from the first bytes at the end
};

// Every call answers a Windows error code. Calls after Close or Abort
// answer ERROR_INVALID_HANDLE; calls on a job deleted meanwhile answer
// ERROR_PRINT_CANCELLED. A write of data or of a page entry that fails
// (the disk is full) makes the job incomplete: that call and every later
// one answer its error, and Close leaves the job open and undelivered, for
// Abort. A writer dropped without Close or Abort leaves the job in the
// queue as an incomplete one, as a process that died would.
class JobWriter {
 public:
  static std::shared_ptr<JobWriter> Create(const JobRequest& request, DWORD& error);

  DWORD id() const { return id_; }
  DWORD Write(const void* data, DWORD size);
  DWORD StartPage();
  DWORD EndPage();
  // The job's datatype as the writer declares it (a canonical name).
  DWORD SetDatatype(const std::string& datatype);
  // Ends an open page, marks the job complete and delivers it (first the
  // queued jobs of its printer left by programs that ended).
  DWORD Close();
  // Whether the job is still being written (Close refused an incomplete one).
  bool IsOpen();
  // Deletes the job.
  DWORD Abort();

 private:
  JobWriter() = default;
  DWORD CheckUsable();
  DWORD EndPageLocked();

  std::mutex mutex_;
  OwnedJob job_;
  DWORD id_ = 0;
  uint64_t size_ = 0;
  uint64_t pageStart_ = 0;
  bool inPage_ = false;
  DWORD pages_ = 0;
  DWORD failed_ = ERROR_SUCCESS;  // the write that made the job incomplete
};

}  // namespace mfp::spool
