// The user's atom table in <root>/run/atoms (see atoms.h), and
// RegisterWindowMessage over it.
#include "atoms.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "win/errors.h"
#include "win/paths.h"
#include "win/root_files.h"
#include "win/user.h"
#include "window_table.h"

namespace mfp::user {
namespace {

constexpr char kHeader[8] = {'M', 'F', 'P', 'A', 'T', 'O', 'M', '1'};
constexpr size_t kMaxAtoms = 0x4000;

// What this process has read of one root's table.
struct AtomCache {
  std::mutex mutex;
  std::string root;
  std::vector<std::string> names;  // entry i is atom kFirstAtom + i
  std::unordered_map<std::string, ATOM> byFolded;
  off_t readTo = 0;  // bytes of the file already taken in
};

AtomCache& Cache() {
  static AtomCache* cache = new AtomCache;  // outlives every static destructor
  return *cache;
}

// Reads the entries behind what the cache holds. A cut entry at the end
// (a writer that died) is left out; `validEnd` tells where it starts.
bool ReadNewEntries(AtomCache& c, int fd, off_t& validEnd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  if (c.readTo == 0) {
    if (st.st_size == 0) {
      validEnd = 0;
      return true;
    }
    char header[sizeof(kHeader)];
    if (pread(fd, header, sizeof(header), 0) != sizeof(header) || memcmp(header, kHeader, sizeof(header)) != 0) {
      SetLastError(ERROR_INVALID_DATA);
      return false;
    }
    c.readTo = sizeof(kHeader);
  }
  std::vector<char> tail(static_cast<size_t>(st.st_size > c.readTo ? st.st_size - c.readTo : 0));
  if (!tail.empty() && pread(fd, tail.data(), tail.size(), c.readTo) != static_cast<ssize_t>(tail.size())) {
    return false;
  }
  size_t pos = 0;
  while (pos < tail.size() && c.names.size() < kMaxAtoms) {
    size_t length = static_cast<unsigned char>(tail[pos]);
    if (length == 0 || pos + 1 + length > tail.size()) break;
    std::string name(tail.data() + pos + 1, length);
    ATOM atom = static_cast<ATOM>(kFirstAtom + c.names.size());
    c.byFolded.emplace(Fold(name.c_str()), atom);
    c.names.push_back(std::move(name));
    pos += 1 + length;
  }
  c.readTo += static_cast<off_t>(pos);
  validEnd = c.readTo;
  return true;
}

// Opens the table of the current root, resetting the cache when the root
// changed. -1 with the last error set on failure.
int OpenTable(AtomCache& c) {
  const std::string& root = RootDir();
  if (c.root != root) {
    c.root = root;
    c.names.clear();
    c.byFolded.clear();
    c.readTo = 0;
  }
  std::string dir = root + "/run";
  if (!MakeDirs(dir)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return -1;
  }
  int fd = OpenBeneath(dir + "/atoms", O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
  if (fd < 0) SetLastError(ERROR_ACCESS_DENIED);
  return fd;
}

bool LockFile(int fd, int how) {
  int rc;
  do {
    rc = flock(fd, how);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

}  // namespace

ATOM AtomOfName(const char* name, bool create) {
  size_t length = name ? strlen(name) : 0;
  if (length == 0 || length > 255) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string folded = Fold(name);
  AtomCache& c = Cache();
  std::lock_guard<std::mutex> guard(c.mutex);
  if (c.root == RootDir()) {
    auto known = c.byFolded.find(folded);
    if (known != c.byFolded.end()) return known->second;
  }
  int fd = OpenTable(c);
  if (fd < 0) return 0;
  ATOM answer = 0;
  off_t validEnd = 0;
  if (LockFile(fd, create ? LOCK_EX : LOCK_SH) && ReadNewEntries(c, fd, validEnd)) {
    auto known = c.byFolded.find(folded);
    if (known != c.byFolded.end()) {
      answer = known->second;
    } else if (!create) {
      SetLastError(ERROR_FILE_NOT_FOUND);
    } else if (c.names.size() >= kMaxAtoms) {
      SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    } else {
      // Appended after the last whole entry, so a cut one is overwritten.
      std::string entry;
      if (validEnd == 0) entry.assign(kHeader, sizeof(kHeader));
      entry += static_cast<char>(length);
      entry.append(name, length);
      if (ftruncate(fd, validEnd) == 0 &&
          pwrite(fd, entry.data(), entry.size(), validEnd) == static_cast<ssize_t>(entry.size())) {
        off_t ignored;
        ReadNewEntries(c, fd, ignored);
        auto added = c.byFolded.find(folded);
        if (added != c.byFolded.end()) answer = added->second;
      } else {
        SetLastError(ERROR_WRITE_FAULT);
      }
    }
  }
  close(fd);  // releases the lock
  return answer;
}

bool NameOfAtom(ATOM atom, std::string& name) {
  if (atom < kFirstAtom) return false;
  AtomCache& c = Cache();
  std::lock_guard<std::mutex> guard(c.mutex);
  size_t index = atom - kFirstAtom;
  if (c.root != RootDir() || index >= c.names.size()) {
    int fd = OpenTable(c);
    if (fd < 0) return false;
    off_t ignored;
    if (LockFile(fd, LOCK_SH)) ReadNewEntries(c, fd, ignored);
    close(fd);
  }
  if (index >= c.names.size()) return false;
  name = c.names[index];
  return true;
}

}  // namespace mfp::user

extern "C" UINT RegisterWindowMessageA(LPCSTR lpString) { return mfp::user::AtomOfName(lpString, true); }
