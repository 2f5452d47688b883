// Working files: holding them with an advisory lock, and sweeping those
// nobody holds. Every entry is reached through its folder's descriptor,
// opened beneath the root (win/root_files.h), and never through a link.
#include "win/workfiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "win/errors.h"
#include "win/files.h"
#include "win/kobject.h"
#include "win/paths.h"
#include "win/root_files.h"
#include "win/strings.h"

namespace mfp {
namespace {

bool Lock(int fd, int operation) {
  int rc;
  do rc = flock(fd, operation);
  while (rc != 0 && errno == EINTR);
  return rc == 0;
}

// Whether `fd` is the file named `name` in the folder `dirFd` and still
// linked there.
bool StillAt(int fd, int dirFd, const std::string& name) {
  struct stat held, named;
  return fstat(fd, &held) == 0 && held.st_nlink > 0 &&
         fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

// The hold behind a handle: its own descriptor of the file, locked.
class WorkingFileHold : public KernelObject {
 public:
  explicit WorkingFileHold(int fd) : fd_(fd) {}
  ~WorkingFileHold() override { close(fd_); }
  const char* Kind() const override { return "WorkingFile"; }

 private:
  int fd_;
};

// Opens an entry of the folder `dirFd`: a regular file only, never through
// a link or waiting on a pipe.
int OpenRegular(int dirFd, const std::string& name) {
  struct stat st;
  if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return -1;
  int fd;
  do fd = openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  while (fd < 0 && errno == EINTR);
  if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    close(fd);
    fd = -1;
  }
  return fd;
}

}  // namespace

bool HoldWorkingFd(int fd) {
  struct stat st;
  return Lock(fd, LOCK_SH) && fstat(fd, &st) == 0 && st.st_nlink > 0;
}

HANDLE HoldWorkingFile(LPCSTR path) {
  std::string normalized, linuxPath;
  if (!path || !MapFilePath(path, normalized, linuxPath)) return nullptr;
  BeneathEntry entry;
  int fd = OpenEntry(linuxPath, entry) ? OpenRegular(entry.dir.get(), entry.name) : -1;
  if (fd < 0 || !Lock(fd, LOCK_SH) || !StillAt(fd, entry.dir.get(), entry.name)) {
    if (fd >= 0) close(fd);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  return NewHandle(std::make_shared<WorkingFileHold>(fd));
}

int SweepWorkingDir(int dirFd, const char* pattern) {
  int listFd = openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = listFd >= 0 ? fdopendir(listFd) : nullptr;
  if (!dir) {
    if (listFd >= 0) close(listFd);
    return 0;
  }
  int removed = 0;
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == ".." || !MatchDosPattern(pattern, Utf8ToCp1252(name).c_str())) continue;
    const int fd = OpenRegular(dirFd, name);
    if (fd < 0) continue;
    // Free for an exclusive lock: nobody holds it. It must still be the
    // file at that name when it goes.
    if (Lock(fd, LOCK_EX | LOCK_NB) && StillAt(fd, dirFd, name) && unlinkat(dirFd, name.c_str(), 0) == 0) ++removed;
    close(fd);
  }
  closedir(dir);
  return removed;
}

int SweepWorkingFiles(LPCSTR folder, LPCSTR pattern) {
  std::string linuxFolder;
  if (!folder || !pattern || !MapPath(folder, linuxFolder)) return 0;
  while (linuxFolder.size() > 1 && linuxFolder.back() == '/') linuxFolder.pop_back();
  UniqueFd dir(OpenBeneath(linuxFolder, O_PATH | O_DIRECTORY));
  return dir ? SweepWorkingDir(dir.get(), pattern) : 0;
}

}  // namespace mfp
