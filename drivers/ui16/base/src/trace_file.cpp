// Appending trace texts to the trace file under the root.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ui16/trace.h"
#include "win/paths.h"

namespace {

const char kTracePath[] = "C:\\TEMP\\trace.out";
const off_t kDefaultMax = 4 * 1024 * 1024;

bool TracingOn() {
  const char* v = getenv("MFP_TRACE");
  return v == nullptr || std::strcmp(v, "0") != 0;
}

off_t MaxSize() {
  const char* v = getenv("MFP_TRACE_MAX");
  if (v == nullptr || *v == '\0') return kDefaultMax;
  long long n = atoll(v);
  return n > 0 ? off_t(n) : kDefaultMax;
}

// Opens the trace file for appending: never through a link, and without
// waiting on a pipe or device at its name (only a regular file is taken).
// Answers the descriptor and its status, or -1.
int OpenTrace(const std::string& path, struct stat* st) {
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) return -1;
  const int flags = fcntl(fd, F_GETFL);
  if (fstat(fd, st) != 0 || !S_ISREG(st->st_mode) || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Whether `fd` (status `st`) is still the file at `path`: another process
// may have rotated it away since it was opened.
bool StillAtPath(const std::string& path, const struct stat& st) {
  struct stat now;
  return lstat(path.c_str(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino;
}

int WriteTrace(int n, const char* format, const TraceArg* args) {

  char text[TRACE_BUFFER_SIZE];
  int len;
  if (n == 0) {
    // No values: the format is the text, as it stands.
    const size_t full = std::strlen(format);
    len = int(full < sizeof text - 1 ? full : sizeof text - 1);
    std::memcpy(text, format, len);
    text[len] = '\0';
    if (size_t(len) < full && format[full - 1] == '\n') text[len - 1] = '\n';
  } else {
    len = TraceFormat(text, sizeof text, format, args, n);
  }

  std::string path;
  if (!mfp::MapPath(kTracePath, path)) return -1;
  const std::string old = path + ".1";
  const off_t max = MaxSize();

  // Every process takes the lock of the file at the path for the size
  // check, the rotation and the write. A file found rotated away once its
  // lock is held is left for the new one, so no line lands in a renamed
  // file and no two processes rotate one file. Rotations by others can
  // only make this retry a few times.
  for (int attempt = 0; attempt < 64; ++attempt) {
    struct stat st;
    int fd = OpenTrace(path, &st);
    if (fd < 0) return -1;
    if (flock(fd, LOCK_EX) != 0 || !StillAtPath(path, st) || fstat(fd, &st) != 0) {
      close(fd);
      continue;
    }
    if (st.st_size > 0 && st.st_size + len > max && rename(path.c_str(), old.c_str()) == 0) {
      // Renamed while its lock is held; closing it lets the waiters on it
      // see that, and the next round begins the new file.
      close(fd);
      continue;
    }
    const ssize_t done = write(fd, text, size_t(len));
    const int closed = close(fd);
    return (done == len && closed == 0) ? 0 : -1;
  }
  return -1;
}

}  // namespace

int TracefArgs(int n, const char* format, const TraceArg* args) noexcept {
  if (n < 0 || n > 4 || format == nullptr) return -1;
  // The job functions trace on their failure paths too: a line that cannot
  // be had for want of memory is dropped rather than thrown at the caller.
  try {
    return TracingOn() ? WriteTrace(n, format, args) : -1;
  } catch (...) {
    return -1;
  }
}
