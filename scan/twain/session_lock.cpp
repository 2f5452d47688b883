// The per-user session lock.
#include "session_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "win/paths.h"

namespace {

int g_lock = -1;

std::string LockPath() { return mfp::RootDir() + "/run/scansrc.session"; }

}  // namespace

bool AcquireSessionLock() {
  if (g_lock >= 0) return false;
  const std::string path = LockPath();
  mfp::MakeDirs(path.substr(0, path.rfind('/')));
  // Each loading opens the file itself: flock locks belong to the open file,
  // so a second loading in the same process is refused as well.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  g_lock = fd;
  return true;
}

void ReleaseSessionLock() {
  if (g_lock < 0) return;
  flock(g_lock, LOCK_UN);
  close(g_lock);
  g_lock = -1;
}

bool SessionLockHeld() { return g_lock >= 0; }
