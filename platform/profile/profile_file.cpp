// Profile files on disk: path rules, whole-file reads, locked atomic rewrites.
#include "profile_file.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "win/errors.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/root_files.h"

namespace mfp::profile {
namespace {

// The files family's mapping, with a fallback of this caller's own for
// errno values it has no specific answer for.
DWORD ErrorFromErrno(int err, DWORD fallback) {
  DWORD error = mfp::ErrorFromErrno(err);
  return error == ERROR_GEN_FAILURE ? fallback : error;
}

bool Fail(DWORD error) {
  SetLastError(error);
  return false;
}

std::string ParentDir(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

// Reads a whole regular file. Devices and FIFOs are refused without being
// waited on; a folder in the file's place is refused too.
bool ReadRegularFile(const std::string& path, std::string& text, struct stat& st) {
  int fd = OpenBeneath(path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) return Fail(ErrorFromErrno(errno, ERROR_READ_FAULT));
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return Fail(ERROR_ACCESS_DENIED);
  }
  text.clear();
  char buf[16384];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
      text.append(buf, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      int err = errno;
      close(fd);
      return Fail(ErrorFromErrno(err, ERROR_READ_FAULT));
    }
  }
  close(fd);
  return true;
}

// Whether this user may write the file, as access(2) tells (an entry, never
// a link's target).
bool MayWrite(const std::string& path) {
  BeneathEntry entry;
  return OpenEntry(path, entry) && faccessat(entry.dir.get(), entry.name.c_str(), W_OK, AT_SYMLINK_NOFOLLOW) == 0;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Writes `bytes` to a temporary file beside `target` and renames it over
// `target`, so the file is replaced whole or not at all.
bool ReplaceFile(const std::string& target, const std::string& bytes, mode_t mode) {
  BeneathEntry entry;
  if (!OpenEntry(target, entry)) return Fail(ErrorFromErrno(errno, ERROR_WRITE_FAULT));
  std::string temp;
  int fd = CreateUniqueFile(entry.dir.get(), "." + entry.name + ".", temp);
  if (fd < 0) return Fail(ErrorFromErrno(errno, ERROR_WRITE_FAULT));
  bool ok = WriteAll(fd, bytes) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
  int err = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && renameat(entry.dir.get(), temp.c_str(), entry.dir.get(), entry.name.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    unlinkat(entry.dir.get(), temp.c_str(), 0);
    return Fail(ErrorFromErrno(err, ERROR_WRITE_FAULT));
  }
  return true;
}

// What names the file for the lock: its folder's identity and its name, so
// that every writer of one file names the same lock, whichever links inside
// the root lead them to its folder. Empty when the folder is not there.
std::string LockKey(const std::string& target) {
  BeneathEntry entry;
  struct stat st;
  if (!OpenEntry(target, entry) || fstat(entry.dir.get(), &st) != 0) return "";
  return std::to_string(static_cast<unsigned long long>(st.st_dev)) + ":" +
         std::to_string(static_cast<unsigned long long>(st.st_ino)) + "/" + entry.name;
}

// An exclusive advisory lock on a lock file of the root's run folder, one
// per profile file (named by a hash of its path without case, as the path
// is found without case). flock locks open file descriptions, so threads
// of one process exclude each other as processes do.
class ProfileLock {
 public:
  ~ProfileLock() {
    if (fd_ >= 0) close(fd_);
  }

  bool Acquire(const std::string& target) {
    std::string dir = RootDir() + "/run/profile-locks";
    if (!MakeDirs(dir)) return Fail(ERROR_ACCESS_DENIED);
    std::string key = LockKey(target);
    if (key.empty()) return Fail(ERROR_PATH_NOT_FOUND);
    uint64_t hash = 1469598103934665603ull;
    for (char c : key) {
      hash ^= static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      hash *= 1099511628211ull;
    }
    char name[40];
    snprintf(name, sizeof name, "/%016llx.lock", static_cast<unsigned long long>(hash));
    fd_ = OpenBeneath(dir + name, O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
    if (fd_ < 0) return Fail(ErrorFromErrno(errno, ERROR_LOCK_VIOLATION));
    while (flock(fd_, LOCK_EX) != 0)
      if (errno != EINTR) return Fail(ERROR_LOCK_VIOLATION);
    return true;
  }

 private:
  int fd_ = -1;
};

// The file a write replaces: the file at the name, or the new file's path
// when there is none yet. A symbolic link at the name is refused, as the
// platform's file opens refuse it: it is neither followed nor replaced.
bool WriteTarget(const std::string& linuxPath, const std::string& windowsPath, std::string& target) {
  struct stat st;
  target = linuxPath;
  if (StatBeneath(linuxPath, st) == 0) return S_ISLNK(st.st_mode) ? Fail(ERROR_ACCESS_DENIED) : true;
  if (errno != ENOENT) return Fail(ErrorFromErrno(errno, ERROR_ACCESS_DENIED));
  std::string parent = ParentDir(linuxPath);
  if (IsFolderBeneath(parent)) return true;
  if (errno != ENOENT) return Fail(errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno, ERROR_ACCESS_DENIED));
  // The Windows directory always exists on Windows; here it is made on first use.
  std::string windowsParent = windowsPath.substr(0, windowsPath.rfind('\\'));
  if (strcasecmp(windowsParent.c_str(), kWindowsDir) == 0 && MakeDirs(parent)) return true;
  return Fail(ERROR_PATH_NOT_FOUND);
}

}  // namespace

bool ProfileWindowsPath(const char* fileName, std::string& windowsPath) {
  if (!fileName) {
    windowsPath = kWinIni;
    return true;
  }
  std::string name(fileName);
  bool hasPath = name.find_first_of("\\/") != std::string::npos || (name.size() >= 2 && name[1] == ':');
  std::string full = hasPath ? name : std::string(kWindowsDir) + "\\" + name;
  return NormalizeWindowsPath(full.c_str(), windowsPath);
}

bool LoadProfile(const char* fileName, ini::Document& document) {
  document = ini::Document();
  std::string windowsPath;
  std::string linuxPath;
  if (!ProfileWindowsPath(fileName, windowsPath) || !MapPath(windowsPath.c_str(), linuxPath)) return false;
  std::string text;
  struct stat st;
  if (!ReadRegularFile(linuxPath, text, st)) return false;
  document = ini::Document(text);
  return true;
}

bool EditProfile(const char* fileName, const std::function<bool(ini::Document&)>& edit) {
  std::string windowsPath;
  std::string linuxPath;
  if (!ProfileWindowsPath(fileName, windowsPath) || !MapPath(windowsPath.c_str(), linuxPath)) return false;
  struct stat st;
  if (StatBeneath(linuxPath, st) != 0 && errno == ENOENT) {
    // An edit that leaves a missing file empty (a delete) has nothing to do.
    ini::Document empty;
    if (!edit(empty)) return true;
  }
  std::string target;
  if (!WriteTarget(linuxPath, windowsPath, target)) return false;
  ProfileLock lock;
  if (!lock.Acquire(target)) return false;
  // Under the lock, look again: another writer may have made the file
  // meanwhile, perhaps with another case of its name.
  if (!MapPath(windowsPath.c_str(), linuxPath) || !WriteTarget(linuxPath, windowsPath, target)) return false;

  std::string text;
  mode_t mode = 0600;
  if (StatBeneath(target, st) == 0) {
    if (!ReadRegularFile(target, text, st)) return false;
    // A read-only file (no owner write bit) is kept as the platform keeps
    // it, for every user, root included.
    if (!(st.st_mode & S_IWUSR) || !MayWrite(target)) return Fail(ERROR_ACCESS_DENIED);
    mode = st.st_mode & 07777;
  }
  ini::Document document(text);
  if (!edit(document)) return true;
  return ReplaceFile(target, document.Bytes(), mode);
}

}  // namespace mfp::profile
