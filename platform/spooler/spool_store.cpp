// The job queue on disk: folder, locks, job files and status records.
#include "spool_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include "win/errors.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/root_files.h"

namespace mfp::spool {
namespace {

// Stores each job as two files named by its id: an SHD file with the JobRecord followed by page
// entries, and an SPL file with the data. The queue lock file serializes creating, claiming and
// updating jobs and also holds the next id to try. A second lock, on the data file, is held by the
// job's owner for as long as it has the file open, so others can tell whether the owner is still
// there. Listing and loading work from the files without the queue lock.
constexpr char kMagic[4] = {'M', 'F', 'P', 'J'};
constexpr const char* kQueueLockName = "QUEUE.LCK";

// Padded to five digits, so job 42 becomes 00042.SHD; JobIds relies on this width.
std::string JobFileName(DWORD id, const char* extension) {
  char name[32];
  snprintf(name, sizeof name, "%05u.%s", id, extension);
  return name;
}

// A symbolic link in the last place of the path is refused, and new files are open to their owner
// alone. A call broken off by a signal is repeated.
int OpenNoFollow(const std::string& path, int flags) {
  int fd;
  do fd = OpenBeneath(path, flags | O_NOFOLLOW, 0600);
  while (fd < 0 && errno == EINTR);
  return fd;
}

// Only interruption is retried. With LOCK_NB a lock held elsewhere returns false at once, with
// errno at EWOULDBLOCK.
bool Lock(int fd, int operation) {
  int rc;
  do rc = flock(fd, operation);
  while (rc != 0 && errno == EINTR);
  return rc == 0;
}

bool Exists(const std::string& path) {
  struct stat st;
  return StatBeneath(path, st) == 0;
}

// Has to run straight after the failing call, before anything else can change errno.
DWORD LastErrno() { return ErrorFromErrno(errno); }

}  // namespace

JobRecord NewRecord() {
  JobRecord r;
  // The record goes to disk as raw bytes, so padding and unused text must be zero and not whatever
  // was in memory.
  memset(&r, 0, sizeof r);
  memcpy(r.magic, kMagic, sizeof kMagic);
  r.version = 1;
  // ReadRecord compares this size, so a file written with a differently sized record is refused
  // instead of misread.
  r.headerSize = sizeof(JobRecord);
  r.state = static_cast<DWORD>(SpoolJobState::Spooling);
  r.ownerPid = static_cast<DWORD>(getpid());
  r.submitted = r.changed = Now();
  return r;
}

int64_t Now() { return static_cast<int64_t>(time(nullptr)); }

// Reads at a given offset and leaves the file position alone. False can mean that part of the
// buffer was already filled.
bool PreadAll(int fd, void* data, size_t size, uint64_t offset) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    ssize_t n = pread(fd, p, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // End of file sets no errno, so one is supplied for callers that turn it into an error code.
      if (n == 0) errno = EIO;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
    offset += static_cast<uint64_t>(n);
  }
  return true;
}

bool PwriteAll(int fd, const void* data, size_t size, uint64_t offset) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = pwrite(fd, p, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that makes no progress is treated as a full disk; looping on would never end.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
    offset += static_cast<uint64_t>(n);
  }
  return true;
}

std::string SpoolDir() {
  // Mapped once per root, made again should someone remove it. Kept to
  // the process's end (jobs may still be closed by static destructors).
  struct Cache {
    std::mutex mutex;
    std::string root, dir;
  };
  static Cache* cache = new Cache;
  std::lock_guard<std::mutex> lock(cache->mutex);
  // The cached folder counts only while the root is the same and the folder still exists;
  // otherwise it is mapped and created afresh.
  if (cache->root == RootDir() && IsFolderBeneath(cache->dir)) return cache->dir;
  std::string dir;
  if (!MapPath(kSpoolFolder, dir)) return {};
  if (!MakeDirs(dir)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return {};
  }
  // Stored only after the folder was made, so a failure is not remembered and the next call tries
  // again.
  cache->root = RootDir();
  cache->dir = dir;
  return dir;
}

std::string DataPath(DWORD id) { return SpoolDir() + "/" + JobFileName(id, "SPL"); }
std::string RecordPath(DWORD id) { return SpoolDir() + "/" + JobFileName(id, "SHD"); }
std::string DataWindowsPath(DWORD id) { return std::string(kSpoolFolder) + "\\" + JobFileName(id, "SPL"); }

QueueLock::QueueLock(bool exclusive) {
  std::string dir = SpoolDir();
  if (dir.empty()) return;
  int fd = OpenNoFollow(dir + "/" + kQueueLockName, O_RDWR | O_CREAT);
  if (fd < 0) {
    SetLastError(LastErrno());
    return;
  }
  // Without LOCK_NB this waits until the other holders let go.
  if (!Lock(fd, exclusive ? LOCK_EX : LOCK_SH)) {
    SetLastError(LastErrno());
    close(fd);
    return;
  }
  // Set last, so an object whose lock failed holds no descriptor; callers test held() and take the
  // reason from the last error.
  fd_ = fd;
}

QueueLock::~QueueLock() {
  if (fd_ >= 0) close(fd_);  // closing lets go of the lock
}

OwnedJob& OwnedJob::operator=(OwnedJob&& other) noexcept {
  if (this != &other) {
    // The job held so far is given up first. The source is then emptied, so that two objects never
    // close the same descriptors.
    Close();
    id = other.id;
    dataFd = other.dataFd;
    recordFd = other.recordFd;
    other.id = 0;
    other.dataFd = other.recordFd = -1;
  }
  return *this;
}

// Closing the data file also lets go of the owner's lock on it. Setting both to -1 makes a second
// call do nothing.
void OwnedJob::Close() {
  if (dataFd >= 0) close(dataFd);
  if (recordFd >= 0) close(recordFd);
  dataFd = recordFd = -1;
}

DWORD CreateJob(JobRecord& record, OwnedJob& job) {
  QueueLock lock(true);
  if (!lock.held()) return GetLastError();
  // The next id to try is kept in the lock file itself.
  DWORD next = 0;
  // A new, empty lock file, a zero and a number out of range all start the search at 1.
  if (!PreadAll(lock.fd(), &next, sizeof next, 0) || next == 0 || next > kMaxJobId) next = 1;
  DWORD id = 0;
  // Goes round the whole range once at most, so a full queue ends the loop with id still 0.
  for (DWORD tries = 0; tries < kMaxJobId && id == 0; ++tries) {
    DWORD candidate = next;
    next = next % kMaxJobId + 1;
    // Both names must be free, since a data file left without its record would make the exclusive
    // create below fail.
    if (!Exists(RecordPath(candidate)) && !Exists(DataPath(candidate))) id = candidate;
  }
  if (id == 0) return ERROR_PRINTQ_FULL;
  record.jobId = id;

  OwnedJob made;
  made.id = id;
  made.recordFd = OpenNoFollow(RecordPath(id), O_RDWR | O_CREAT | O_EXCL);
  if (made.recordFd < 0) return LastErrno();
  DWORD error = ERROR_SUCCESS;
  if (!WriteRecord(made.recordFd, record)) error = LastErrno();
  if (error == ERROR_SUCCESS) {
    made.dataFd = OpenNoFollow(DataPath(id), O_RDWR | O_CREAT | O_EXCL);
    // This lock marks the job as owned. It is taken while the queue lock is held, so no other
    // process can claim the job first.
    if (made.dataFd < 0 || !Lock(made.dataFd, LOCK_EX | LOCK_NB)) error = LastErrno();
  }
  // Takes both files away again, so a failed creation leaves no half-made job in the queue.
  if (error != ERROR_SUCCESS) {
    made.Close();
    RemoveJobFiles(id);
    return error;
  }
  // The number is only a starting point: if it is lost, the next search begins earlier and steps
  // over the ids in use.
  PwriteAll(lock.fd(), &next, sizeof next, 0);
  job = std::move(made);
  return ERROR_SUCCESS;
}

DWORD ClaimJob(DWORD id, OwnedJob& job) {
  if (id == 0 || id > kMaxJobId) return ERROR_INVALID_PARAMETER;
  QueueLock lock(true);
  if (!lock.held()) return GetLastError();
  OwnedJob claimed;
  claimed.id = id;
  claimed.recordFd = OpenNoFollow(RecordPath(id), O_RDWR);
  JobRecord record;
  // The id inside the record must match the file name, so a copied or renamed record is not taken
  // for another job.
  if (claimed.recordFd < 0 || !ReadRecord(claimed.recordFd, record) || record.jobId != id)
    return ERROR_INVALID_PARAMETER;
  claimed.dataFd = OpenNoFollow(DataPath(id), O_RDWR);
  if (claimed.dataFd < 0) return LastErrno();
  // Does not wait, because waiting here with the queue lock held would stop every other queue
  // change. A lock held by the owner becomes ERROR_BUSY.
  if (!Lock(claimed.dataFd, LOCK_EX | LOCK_NB)) return errno == EWOULDBLOCK ? ERROR_BUSY : LastErrno();
  job = std::move(claimed);
  return ERROR_SUCCESS;
}

bool ReadRecord(int fd, JobRecord& record) {
  if (!PreadAll(fd, &record, sizeof record, 0)) return false;
  if (memcmp(record.magic, kMagic, sizeof kMagic) != 0 || record.version != 1 || record.headerSize != sizeof(JobRecord))
    return false;
  // Relies on Spooling being the lowest state and Printed the highest; a state added outside that
  // range would make its records unreadable.
  if (record.state < static_cast<DWORD>(SpoolJobState::Spooling) ||
      record.state > static_cast<DWORD>(SpoolJobState::Printed))
    return false;
  // Text fields are terminated on reading, whatever the file holds.
  record.datatype[sizeof record.datatype - 1] = '\0';
  record.printer[sizeof record.printer - 1] = '\0';
  record.port[sizeof record.port - 1] = '\0';
  record.outputFile[sizeof record.outputFile - 1] = '\0';
  record.document[sizeof record.document - 1] = '\0';
  return true;
}

bool WriteRecord(int fd, const JobRecord& record) { return PwriteAll(fd, &record, sizeof record, 0); }

bool ReadPages(int fd, DWORD count, std::vector<PageEntry>& pages) {
  pages.clear();
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  // Counts only entries stored whole, and takes the smaller of that and the record's count. With a
  // count of 5 but room for three and a half entries, 3 are read. This also keeps a wrong count
  // from causing a huge allocation.
  uint64_t stored = st.st_size > static_cast<off_t>(sizeof(JobRecord))
                        ? (static_cast<uint64_t>(st.st_size) - sizeof(JobRecord)) / sizeof(PageEntry)
                        : 0;
  pages.resize(std::min<uint64_t>(count, stored));
  if (pages.empty()) return true;
  return PreadAll(fd, pages.data(), pages.size() * sizeof(PageEntry), sizeof(JobRecord));
}

bool WritePage(int fd, DWORD index, const PageEntry& page) {
  // The index is widened to 64 bits before multiplying, so the offset cannot wrap.
  return PwriteAll(fd, &page, sizeof page, sizeof(JobRecord) + uint64_t{index} * sizeof(PageEntry));
}

DWORD ReadFlags(int fd) {
  DWORD flags = 0;
  // Reads this one field without the queue lock, which keeps frequent polling cheap. A failed read
  // looks like no flags set.
  return PreadAll(fd, &flags, sizeof flags, offsetof(JobRecord, flags)) ? flags : 0;
}

// Reads, changes and writes the record under one exclusive lock, so updates from two processes do
// not overwrite each other. The change function runs with that lock held and must not take a
// QueueLock itself: each one opens the file anew, so even the same thread would wait for itself
// forever.
DWORD UpdateRecord(DWORD id, int recordFd, const std::function<RecordChange(JobRecord&)>& change, JobRecord* result) {
  QueueLock lock(true);
  if (!lock.held()) return GetLastError();
  JobRecord record;
  if (!ReadRecord(recordFd, record) || record.jobId != id) return ERROR_INVALID_DATA;
  if (change(record) == RecordChange::Remove) {
    RemoveJobFiles(id);
  } else if (!WriteRecord(recordFd, record)) {
    return LastErrno();
  }
  // The caller gets the record as changed, also when the job's files were just removed.
  if (result) *result = record;
  return ERROR_SUCCESS;
}

void RemoveJobFiles(DWORD id) {
  // The record goes first because JobIds lists jobs by it: if the process stops in between, a
  // stray data file remains but no listed job without data.
  UnlinkBeneath(RecordPath(id));
  UnlinkBeneath(DataPath(id));
}

// Tries the lock that the owner holds. The file is opened anew, so an owner in this same process
// is seen as well. A data file that cannot be opened counts as having no owner.
bool OwnerActive(DWORD id) {
  int fd = OpenNoFollow(DataPath(id), O_RDONLY);
  if (fd < 0) return false;
  // A shared probe: two readers probing at once do not see each other.
  bool free = Lock(fd, LOCK_SH | LOCK_NB);
  close(fd);
  return !free;
}

std::vector<DWORD> JobIds() {
  std::vector<DWORD> ids;
  std::string dir = SpoolDir();
  DIR* d = dir.empty() ? nullptr : OpenDirBeneath(dir);
  if (!d) return ids;
  while (dirent* e = readdir(d)) {
    unsigned id = 0;
    char ext[8] = {};
    int used = 0;
    // The used count enforces the padded form: 00042.SHD takes 9 characters, while 42.SHD takes 6
    // and is skipped.
    if (sscanf(e->d_name, "%5u.%3[A-Z]%n", &id, ext, &used) == 2 && used == 9 && strcmp(ext, "SHD") == 0 && id > 0 &&
        id <= kMaxJobId)
      ids.push_back(id);
  }
  closedir(d);
  // readdir gives no fixed order, so the ids are sorted to make the listing steady.
  std::sort(ids.begin(), ids.end());
  return ids;
}

bool LoadJob(DWORD id, SpoolJobInfo& info) {
  int fd = OpenNoFollow(RecordPath(id), O_RDONLY);
  if (fd < 0) return false;
  JobRecord r;
  std::vector<PageEntry> pages;
  bool ok = ReadRecord(fd, r) && r.jobId == id && ReadPages(fd, r.pages, pages);
  close(fd);
  if (!ok) return false;
  // Overwritten only once the record and pages were read, so a failed load leaves the caller's
  // info alone.
  info = SpoolJobInfo{};
  info.id = id;
  info.state = static_cast<SpoolJobState>(r.state);
  info.deleteRequested = (r.flags & kFlagDeleteRequested) != 0;
  info.lastError = r.lastError;
  info.attempts = r.attempts;
  info.printer = GetField(r.printer);
  info.port = GetField(r.port);
  info.outputFile = GetField(r.outputFile);
  info.document = GetField(r.document);
  info.datatype = GetField(r.datatype);
  info.submitted = r.submitted;
  for (const PageEntry& p : pages) info.pages.push_back({p.start, p.end});
  struct stat st;
  // A missing data file is not an error; the size just keeps its default.
  if (StatBeneath(DataPath(id), st) == 0 && S_ISREG(st.st_mode)) info.size = static_cast<uint64_t>(st.st_size);
  info.dataFile = DataWindowsPath(id);
  // Only in these states does a job still need an owner, so the others are spared the probe.
  if (info.state == SpoolJobState::Spooling || info.state == SpoolJobState::Queued ||
      info.state == SpoolJobState::Printing)
    info.ownerGone = !OwnerActive(id);
  return true;
}

}  // namespace mfp::spool
