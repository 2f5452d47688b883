// Named kernel objects and the shared files behind names seen by every
// process of the user.
#include "named_objects.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <unordered_map>

#include "win/errors.h"
#include "win/paths.h"
#include "win/root_files.h"

namespace mfp {
namespace {

struct NameTable {
  std::mutex mutex;
  std::unordered_map<std::string, std::weak_ptr<KernelObject>> objects;
};

NameTable& Names() {
  static NameTable* table = new NameTable;  // outlives every static destructor
  return *table;
}

// A file name that stands for exactly one object name.
std::string EncodeName(const std::string& name) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : name) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '_' || (c == '.' && !out.empty());
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  if (out.size() > 180) {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a of the whole name
    for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
    std::string tail = "~";
    for (int i = 60; i >= 0; i -= 4) tail += kHex[(hash >> i) & 15];
    out = out.substr(0, 150) + tail;
  }
  return out;
}

// Byte 0 of the file serialises opening and removing; byte 1 is held shared
// by every open.
bool Lock(int fd, off_t byte, short type, bool wait) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = byte;
  fl.l_len = 1;
  int rc;
  do {
    rc = fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl);
  } while (rc != 0 && wait && errno == EINTR);
  return rc == 0;
}

}  // namespace

std::string ObjectName(const char* name) {
  if (!name) return "";
  std::string n = name;
  for (const char* prefix : {"Global\\", "Local\\"}) {
    size_t len = std::char_traits<char>::length(prefix);
    if (n.compare(0, len, prefix) == 0) return n.substr(len);
  }
  return n;
}

std::shared_ptr<KernelObject> FindOrCreateNamed(
    const std::string& name, const std::function<std::shared_ptr<KernelObject>(bool& existed)>& make,
    bool& existed) {
  NameTable& t = Names();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.objects.find(name);
  if (it != t.objects.end()) {
    if (std::shared_ptr<KernelObject> known = it->second.lock()) {
      existed = true;
      return known;
    }
    t.objects.erase(it);
  }
  existed = false;
  std::shared_ptr<KernelObject> made = make(existed);
  if (made) t.objects.emplace(name, made);
  return made;
}

std::unique_ptr<SharedNameFile> SharedNameFile::Open(const std::string& prefix, const std::string& name,
                                                     bool create,
                                                     const std::function<bool(int fd, bool fresh)>& init,
                                                     bool& fresh) {
  std::string dir = RootDir() + "/run/sync";
  if (!MakeDirs(dir)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return nullptr;
  }
  std::string path = dir + "/" + prefix + EncodeName(name);
  for (int attempt = 0; attempt < 100; ++attempt) {
    int fd = OpenBeneath(path, O_RDWR | O_NOFOLLOW | (create ? O_CREAT : 0), 0600);
    if (fd < 0) {
      SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
      return nullptr;
    }
    if (!Lock(fd, 0, F_WRLCK, true)) {
      close(fd);
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    // The last user may have removed the file between the open and the lock.
    struct stat opened, named;
    if (fstat(fd, &opened) != 0 || StatBeneath(path, named) != 0 || opened.st_ino != named.st_ino ||
        opened.st_dev != named.st_dev) {
      close(fd);
      continue;
    }
    fresh = Lock(fd, 1, F_WRLCK, false);
    if (fresh && !create) {
      UnlinkBeneath(path);  // left by processes that ended
      close(fd);
      SetLastError(ERROR_FILE_NOT_FOUND);
      return nullptr;
    }
    Lock(fd, 1, F_RDLCK, false);
    if ((fresh && ftruncate(fd, 0) != 0) || !init(fd, fresh)) {
      if (fresh) UnlinkBeneath(path);
      close(fd);
      return nullptr;
    }
    Lock(fd, 0, F_UNLCK, false);
    return std::unique_ptr<SharedNameFile>(new SharedNameFile(fd, path));
  }
  SetLastError(ERROR_BUSY);
  return nullptr;
}

SharedNameFile::~SharedNameFile() {
  Lock(fd_, 0, F_WRLCK, true);
  if (Lock(fd_, 1, F_WRLCK, false)) UnlinkBeneath(path_);
  close(fd_);
}

}  // namespace mfp
