// The application's file.
#include "application_file.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "source_trace.h"

// Owns one file descriptor until Close, Release, Remove or the destructor gives it up; fd_ is -1
// while no file is held. Writes carry their own offset, so blocks may arrive in any order. The
// path outlives the descriptor, so Remove can still delete the file after Close or Release.
ApplicationFile::~ApplicationFile() {
  if (fd_ >= 0) close(fd_);
}

bool ApplicationFile::Create(const std::string& path) {
  path_ = path;
  fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) SourceTrace("transfer file %s not created (errno %d)", path.c_str(), errno);
  return fd_ >= 0;
}

bool ApplicationFile::Reserve(unsigned long long size) {
  return fd_ >= 0 && fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0;
}

bool ApplicationFile::WriteAt(unsigned long long offset, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = pwrite(fd_, p, size, static_cast<off_t>(offset));
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      // A return of 0 sets no errno, so it is reported as a full disk.
      SourceTrace("transfer file %s: write failed (errno %d)", path_.c_str(), n < 0 ? errno : ENOSPC);
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
    offset += static_cast<unsigned long long>(n);
  }
  return true;
}

int ApplicationFile::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

bool ApplicationFile::Close() {
  if (fd_ < 0) return true;
  // As any program writing a file: the data is with the system once every
  // write took it, and close reports what the file system found late.
  const bool closed = close(fd_) == 0;
  // Linux gives up the descriptor even when close fails, so a second close could hit a file opened
  // since.
  fd_ = -1;
  if (!closed) SourceTrace("transfer file %s: not written out (errno %d)", path_.c_str(), errno);
  return closed;
}

void ApplicationFile::Remove() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!path_.empty()) unlink(path_.c_str());
}
