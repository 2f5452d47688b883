// Opening, creating, renaming and removing paths beneath the root, so that
// no link in the tree leads a call outside it (rules in win/root_files.h).
#include "win/root_files.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <deque>
#include <vector>

#include "win/paths.h"

namespace mfp {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit

// Which resolution this process uses: not yet known, openat2, the walk.
enum Way { kUnknown, kOpenat2, kWalk };
std::atomic<int> g_way{kUnknown};
std::atomic<bool> g_forceWalk{false};

std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

// The path relative to the root ("." for the root itself); false when it
// does not lie beneath the root.
bool RelativeToRoot(const std::string& linuxPath, std::string& rel) {
  const std::string& root = RootDir();
  if (linuxPath.compare(0, root.size(), root) != 0) return false;
  if (linuxPath.size() == root.size()) {
    rel = ".";
    return true;
  }
  if (linuxPath[root.size()] != '/' && root != "/") return false;
  rel = linuxPath.substr(root.size());
  while (!rel.empty() && rel.front() == '/') rel.erase(0, 1);
  if (rel.empty()) rel = ".";
  return true;
}

// openat2 takes no flags besides these with O_PATH, and a mode only when
// it creates.
struct open_how HowFor(int flags, mode_t mode) {
  struct open_how how = {};
  if (flags & O_PATH) flags &= O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  how.flags = static_cast<uint64_t>(static_cast<unsigned>(flags));
  how.mode = (flags & O_CREAT) ? mode : 0;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  return how;
}

long Openat2(int dirFd, const char* path, const struct open_how& how) {
#ifdef SYS_openat2
  return syscall(SYS_openat2, dirFd, path, &how, sizeof how);
#else
  (void)dirFd, (void)path, (void)how;
  errno = ENOSYS;
  return -1;
#endif
}

// Decides once whether the kernel resolves beneath a folder itself.
bool KernelResolves(int rootFd) {
  if (g_forceWalk) return false;
  int way = g_way;
  if (way != kUnknown) return way == kOpenat2;
  struct open_how how = HowFor(O_PATH | O_CLOEXEC, 0);
  long fd = Openat2(rootFd, ".", how);
  if (fd >= 0) {
    close(static_cast<int>(fd));
    g_way = kOpenat2;
    return true;
  }
  // Missing, or refused by a system-call filter: walk instead. Any other
  // failure decides nothing yet.
  if (errno == ENOSYS || errno == EPERM || errno == EINVAL || errno == E2BIG) g_way = kWalk;
  return false;
}

// The same rules without openat2: one component at a time, each folder
// opened with O_NOFOLLOW from the one before, a link read and its target
// spliced into the rest of the path. ".." steps back along the folders
// walked, so it can never climb above the root.
int Walk(int rootFd, const std::string& rel, int flags, mode_t mode) {
  std::vector<std::string> parts = Components(rel);
  std::deque<std::string> todo(parts.begin(), parts.end());
  if (todo.empty()) todo.push_back(".");
  std::vector<UniqueFd> folders;
  auto here = [&] { return folders.empty() ? rootFd : folders.back().get(); };
  int links = 0;
  while (!todo.empty()) {
    std::string name = std::move(todo.front());
    todo.pop_front();
    const bool last = todo.empty();
    if (name == "." || name == "..") {
      if (name == "..") {
        if (folders.empty()) {
          errno = EXDEV;
          return -1;
        }
        folders.pop_back();
      }
      if (last) return openat(here(), ".", flags, mode);
      continue;
    }
    if (!last || !(flags & O_NOFOLLOW)) {
      char target[PATH_MAX];
      ssize_t n = readlinkat(here(), name.c_str(), target, sizeof target);
      if (n >= 0) {
        if (++links > kMaxLinks || n == static_cast<ssize_t>(sizeof target)) {
          errno = ELOOP;
          return -1;
        }
        if (n == 0 || target[0] == '/') {
          errno = EXDEV;
          return -1;
        }
        std::vector<std::string> spliced = Components(std::string(target, static_cast<size_t>(n)));
        if (spliced.empty()) spliced.push_back(".");
        todo.insert(todo.begin(), spliced.begin(), spliced.end());
        continue;
      }
      if (errno != EINVAL && errno != ENOENT) return -1;  // EINVAL: not a link
    }
    // O_NOFOLLOW also here: an entry that became a link meanwhile is refused.
    if (last) return openat(here(), name.c_str(), flags | O_NOFOLLOW, mode);
    int fd = openat(here(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    folders.emplace_back(fd);
  }
  errno = ENOENT;
  return -1;
}

int Resolve(const std::string& rel, int flags, mode_t mode) {
  UniqueFd root(open(RootDir().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!root) return -1;
  flags |= O_CLOEXEC;
  long fd;
  if (KernelResolves(root.get())) {
    struct open_how how = HowFor(flags, mode);
    int attempt = 0;
    do fd = Openat2(root.get(), rel.c_str(), how);  // EAGAIN: a rename raced the walk
    while (fd < 0 && errno == EAGAIN && ++attempt < 8);
  } else {
    fd = Walk(root.get(), rel, flags, mode);
  }
  if (fd < 0 && errno == EXDEV) errno = EACCES;  // the path leads out of the root
  return static_cast<int>(fd);
}

}  // namespace

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) close(fd_);
}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.Release();
  }
  return *this;
}

bool IsBeneathRoot(const std::string& linuxPath) {
  std::string rel;
  return RelativeToRoot(linuxPath, rel);
}

int OpenBeneath(const std::string& linuxPath, int flags, mode_t mode) {
  std::string rel;
  if (!RelativeToRoot(linuxPath, rel)) {
    errno = EACCES;
    return -1;
  }
  return Resolve(rel, flags, mode);
}

bool OpenEntry(const std::string& linuxPath, BeneathEntry& entry) {
  std::string rel;
  if (!RelativeToRoot(linuxPath, rel)) {
    errno = EACCES;
    return false;
  }
  while (rel.size() > 1 && rel.back() == '/') rel.pop_back();
  size_t slash = rel.rfind('/');
  entry.name = slash == std::string::npos ? rel : rel.substr(slash + 1);
  if (entry.name == "." || entry.name == "..") {
    errno = EACCES;
    return false;
  }
  entry.dir = UniqueFd(Resolve(slash == std::string::npos ? "." : rel.substr(0, slash), O_PATH | O_DIRECTORY, 0));
  return static_cast<bool>(entry.dir);
}

int StatBeneath(const std::string& linuxPath, struct stat& st) {
  BeneathEntry e;
  if (!OpenEntry(linuxPath, e)) return -1;
  return fstatat(e.dir.get(), e.name.c_str(), &st, AT_SYMLINK_NOFOLLOW);
}

int UnlinkBeneath(const std::string& linuxPath) {
  BeneathEntry e;
  return OpenEntry(linuxPath, e) ? unlinkat(e.dir.get(), e.name.c_str(), 0) : -1;
}

int RemoveDirBeneath(const std::string& linuxPath) {
  BeneathEntry e;
  return OpenEntry(linuxPath, e) ? unlinkat(e.dir.get(), e.name.c_str(), AT_REMOVEDIR) : -1;
}

int MakeDirBeneath(const std::string& linuxPath, mode_t mode) {
  BeneathEntry e;
  return OpenEntry(linuxPath, e) ? mkdirat(e.dir.get(), e.name.c_str(), mode) : -1;
}

int ChmodBeneath(const std::string& linuxPath, mode_t mode) {
  BeneathEntry e;
  return OpenEntry(linuxPath, e) ? fchmodat(e.dir.get(), e.name.c_str(), mode, AT_SYMLINK_NOFOLLOW) : -1;
}

int RenameBeneath(const std::string& from, const std::string& to, unsigned flags) {
  BeneathEntry a, b;
  if (!OpenEntry(from, a) || !OpenEntry(to, b)) return -1;
  return renameat2(a.dir.get(), a.name.c_str(), b.dir.get(), b.name.c_str(), flags);
}

bool IsFolderBeneath(const std::string& linuxPath) {
  return UniqueFd(OpenBeneath(linuxPath, O_PATH | O_DIRECTORY)).get() >= 0;
}

DIR* OpenDirBeneath(const std::string& linuxPath) {
  UniqueFd fd(OpenBeneath(linuxPath, O_RDONLY | O_DIRECTORY));
  DIR* d = fd ? fdopendir(fd.get()) : nullptr;
  if (d) fd.Release();  // closed with the stream
  return d;
}

int CreateUniqueFile(int dirFd, const std::string& prefix, std::string& name) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[6];
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return -1;
    name = prefix;
    for (unsigned char r : random) name += kLetters[r % (sizeof kLetters - 1)];
    int fd = openat(dirFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

void UseComponentWalkForTests(bool walk) { g_forceWalk = walk; }

}  // namespace mfp
