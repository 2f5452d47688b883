// The job queue on disk: the spool folder, its lock, and each job's two
// files, the data ("nnnnn.SPL", the bytes exactly as written) and the
// status record ("nnnnn.SHD", a JobRecord followed by one PageEntry per
// finished page).
//
// Locks (flock, so they hold between processes and between the open files
// of one process):
//  - the queue lock, QUEUE.LCK in the spool folder, shared while reading
//    records and exclusive while creating jobs, changing a record or
//    removing a job; never held while data is written or delivered;
//  - the owner lock, exclusive on the job's data file, held by the process
//    that writes the job and then by the one that delivers it. A job in the
//    Spooling, Queued or Printing state whose owner lock is free was left
//    behind by a process that ended.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "win/spooler.h"
#include "win/types.h"

namespace mfp::spool {

#pragma pack(push, 1)
// The job status record, little-endian, at the start of the .SHD file.
struct JobRecord {
  char magic[4];    // "MFPJ"
  WORD version;     // 1
  WORD headerSize;  // sizeof(JobRecord); page entries follow it
  DWORD jobId;
  DWORD state;        // SpoolJobState
  DWORD flags;        // kFlag*
  DWORD lastError;    // Windows code of the last failed delivery
  DWORD attempts;     // deliveries tried
  DWORD pages;        // page entries written
  DWORD ownerPid;     // the process that wrote or last delivered it (for people)
  int64_t submitted;  // seconds since 1970, UTC
  int64_t changed;    // time of the last state change
  char datatype[16];  // "RAW", "QUMF", or empty until a 16-bit job is complete
  char printer[256];
  char port[260];
  char outputFile[260];
  char document[256];
};

struct PageEntry {
  uint64_t start;
  uint64_t end;
};
#pragma pack(pop)

static_assert(sizeof(JobRecord) == 1100);
static_assert(offsetof(JobRecord, jobId) == 8 && offsetof(JobRecord, state) == 12 && offsetof(JobRecord, flags) == 16);
static_assert(offsetof(JobRecord, submitted) == 36 && offsetof(JobRecord, datatype) == 52);
static_assert(offsetof(JobRecord, printer) == 68 && offsetof(JobRecord, port) == 324);
static_assert(offsetof(JobRecord, outputFile) == 584 && offsetof(JobRecord, document) == 844);
static_assert(sizeof(PageEntry) == 16);

constexpr DWORD kFlagDeleteRequested = 0x1;  // delete when the owner lets go

constexpr DWORD kMaxJobId = 99999;

// Fixed text fields: cut to fit, always terminated; read back bounded.
template <size_t N>
void SetField(char (&field)[N], const std::string& text) {
  size_t n = text.size() < N - 1 ? text.size() : N - 1;
  for (size_t i = 0; i < N; ++i) field[i] = i < n ? text[i] : '\0';
}
template <size_t N>
std::string GetField(const char (&field)[N]) {
  size_t n = 0;
  while (n < N && field[n]) ++n;
  return std::string(field, n);
}

JobRecord NewRecord();
int64_t Now();

// Whole reads and writes at an offset, retried after interruptions and
// short transfers; false with errno set.
bool PreadAll(int fd, void* data, size_t size, uint64_t offset);
bool PwriteAll(int fd, const void* data, size_t size, uint64_t offset);

// The spool folder's Linux path, created when missing; empty with the last
// error set when it cannot be made.
std::string SpoolDir();
std::string DataPath(DWORD id);
std::string RecordPath(DWORD id);
std::string DataWindowsPath(DWORD id);

class QueueLock {
 public:
  explicit QueueLock(bool exclusive);
  ~QueueLock();
  QueueLock(const QueueLock&) = delete;
  QueueLock& operator=(const QueueLock&) = delete;
  bool held() const { return fd_ >= 0; }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

// A job whose owner lock this process holds: the data file (locked) and
// the status record, both open for reading and writing. Closing lets go.
class OwnedJob {
 public:
  OwnedJob() = default;
  ~OwnedJob() { Close(); }
  OwnedJob(const OwnedJob&) = delete;
  OwnedJob& operator=(const OwnedJob&) = delete;
  OwnedJob(OwnedJob&& other) noexcept { *this = std::move(other); }
  OwnedJob& operator=(OwnedJob&& other) noexcept;
  void Close();
  bool open() const { return dataFd >= 0; }

  DWORD id = 0;
  int dataFd = -1;
  int recordFd = -1;
};

// Creates a job from `record` (its id is filled in): the status record
// first, then the data file with its owner lock taken. Windows error code.
DWORD CreateJob(JobRecord& record, OwnedJob& job);

// Takes the owner lock of an existing job: ERROR_BUSY while another holds
// it, ERROR_INVALID_PARAMETER when there is no such job.
DWORD ClaimJob(DWORD id, OwnedJob& job);

// Reads and checks a status record; false for a short or foreign file.
bool ReadRecord(int fd, JobRecord& record);
bool WriteRecord(int fd, const JobRecord& record);
bool ReadPages(int fd, DWORD count, std::vector<PageEntry>& pages);
bool WritePage(int fd, DWORD index, const PageEntry& page);
// The flags word as it is on disk now (no lock: one aligned word).
DWORD ReadFlags(int fd);

// Changes a record under the exclusive queue lock; `change` sees the record
// as it is on disk and answers whether to write it back or to remove the
// job. Windows error code; `result` receives the new record.
enum class RecordChange { Write, Remove };
DWORD UpdateRecord(DWORD id, int recordFd, const std::function<RecordChange(JobRecord&)>& change,
                   JobRecord* result = nullptr);

// Removes a job's files (the record first, so the job leaves the queue at
// once). The caller holds the exclusive queue lock.
void RemoveJobFiles(DWORD id);

// Whether some process holds the job's owner lock. The caller holds the
// queue lock, so no job is being created meanwhile.
bool OwnerActive(DWORD id);

// The ids of the queue's jobs, ascending. The caller holds the queue lock.
std::vector<DWORD> JobIds();

// A job as SpoolJobInfo; the caller holds the queue lock.
bool LoadJob(DWORD id, SpoolJobInfo& info);

}  // namespace mfp::spool
