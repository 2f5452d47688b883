// The per-user session lock.
#include "session_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "source_trace.h"
#include "win/paths.h"

namespace {

int g_lock = -1;

std::string LockPath() { return mfp::RootDir() + "/run/scansrc.session"; }

SessionLockResult Failed(const std::string& path, const char* what, int error) {
  SourceTrace("session lock %s: %s: %s", path.c_str(), what, std::strerror(error));
  return SessionLockResult::kFailed;
}

}  // namespace

SessionLockResult AcquireSessionLock() {
  if (g_lock >= 0) return SessionLockResult::kHeld;
  const std::string path = LockPath();
  const std::string folder = path.substr(0, path.rfind('/'));
  mfp::MakeDirs(folder);
  // Each loading opens the file itself: flock locks belong to the open file,
  // so a second loading in the same process is refused as well. A link or
  // anything but a regular file at the name is not taken.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) return Failed(path, errno == ELOOP ? "a link stands at its name" : "cannot be opened", errno);
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return Failed(path, "not a regular file", EINVAL);
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) return SessionLockResult::kHeld;
    return Failed(path, "cannot be locked", error);
  }
  g_lock = fd;
  return SessionLockResult::kTaken;
}

void ReleaseSessionLock() {
  if (g_lock < 0) return;
  flock(g_lock, LOCK_UN);
  close(g_lock);
  g_lock = -1;
}

bool SessionLockHeld() { return g_lock >= 0; }
