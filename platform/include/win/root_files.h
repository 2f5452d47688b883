// Files beneath the root: the calls through which the platform opens,
// creates, renames and removes every path it keeps under the root folder
// (mapped Windows paths, the registry's side files, the run folder's lock
// and state files).
//
// A path is resolved one component at a time from the root, never from "/":
//  - a symbolic link met on the way is followed when its target is relative
//    and stays inside the root; an absolute link, or one whose ".." climbs
//    above the root, is refused with EACCES, so nothing outside the root is
//    ever reached, whatever links the tree holds;
//  - the last component is resolved as the flags say: with O_NOFOLLOW (every
//    file open of the platform) a link there is refused with ELOOP; the
//    entry calls (stat, unlink, rename, mkdir, chmod) act on the entry
//    itself and never follow it;
//  - the root's own path (RootDir()) is taken as it is, links included: it
//    is the user's choice.
// The kernel's openat2 with RESOLVE_BENEATH does the resolution; where it is
// missing (an older kernel, a filter that refuses it) the same rules are
// walked component by component with openat and O_NOFOLLOW.
//
// Every call answers as the POSIX call it stands for: -1 (or false) with
// errno set. A path that does not lie beneath RootDir() fails with EACCES.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace mfp {

// A descriptor that closes itself.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd();
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_ = -1;
};

// True when `linuxPath` is the root folder or lies beneath it (by its text).
bool IsBeneathRoot(const std::string& linuxPath);

// open(2) of a path beneath the root, resolved by the rules above.
int OpenBeneath(const std::string& linuxPath, int flags, mode_t mode = 0);

// An entry beneath the root: its folder, opened (O_PATH) by the rules
// above, and its name in that folder, for the *at calls.
struct BeneathEntry {
  UniqueFd dir;
  std::string name;
};
// False with errno set; the root itself is no entry (EACCES).
bool OpenEntry(const std::string& linuxPath, BeneathEntry& entry);

// lstat(2), unlink(2), rmdir(2), mkdir(2) and chmod(2) of an entry; chmod
// refuses a symbolic link (EOPNOTSUPP) instead of changing its target.
int StatBeneath(const std::string& linuxPath, struct stat& st);
int UnlinkBeneath(const std::string& linuxPath);
int RemoveDirBeneath(const std::string& linuxPath);
int MakeDirBeneath(const std::string& linuxPath, mode_t mode);
int ChmodBeneath(const std::string& linuxPath, mode_t mode);
// renameat2(2) of one entry to another (flags: RENAME_NOREPLACE or 0).
int RenameBeneath(const std::string& from, const std::string& to, unsigned flags);

// True when the path names a folder (links followed by the rules above).
bool IsFolderBeneath(const std::string& linuxPath);

// opendir(3) of a folder beneath the root; null with errno set.
DIR* OpenDirBeneath(const std::string& linuxPath);

// Creates a new file "<prefix>XXXXXX" (O_RDWR, O_EXCL, mode 0600) in the
// folder `dirFd`, a unique name found as mkstemp finds one; answers its
// descriptor and sets `name`, or -1 with errno set.
int CreateUniqueFile(int dirFd, const std::string& prefix, std::string& name);

// Makes the component walk stand in for openat2 (tests of both ways).
void UseComponentWalkForTests(bool walk);

}  // namespace mfp
