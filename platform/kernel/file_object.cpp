// The file object behind a HANDLE and the table of open files.
#include "file_object.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <vector>

#include "win/errors.h"
#include "win/root_files.h"

namespace mfp {
namespace {

// Every open file of the process by identity, with the rights and share
// mode of each open, so that a new open is refused as Windows refuses it.
class ShareTable {
 public:
  struct Entry {
    DWORD rights;
    DWORD share;
  };

  // Records an open of the file, or answers false when it conflicts with
  // one that is already there.
  bool Enter(const struct stat& st, DWORD rights, DWORD share) {
    // A handle without rights can neither block others nor be blocked, and Leave skips the same
    // case, so the two stay balanced.
    if (rights == 0) return true;  // attribute queries are neither checked nor recorded
    std::lock_guard<std::mutex> lock(mutex_);
    // The lookup may create an empty list, but an empty list has no conflicts and is filled below,
    // so a refused open leaves no empty list behind.
    std::vector<Entry>& opens = files_[Key(st)];
    for (const Entry& e : opens) {
      if (Conflicts(e, rights, share)) return false;
    }
    opens.push_back({rights, share});
    return true;
  }

  void Leave(dev_t dev, ino_t ino, DWORD rights, DWORD share) {
    if (rights == 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = files_.find({dev, ino});
    if (it == files_.end()) return;
    std::vector<Entry>& opens = it->second;
    // Equal opens of one file are interchangeable, so removing the first match is enough; stopping
    // there keeps the entries of the other handles.
    for (size_t i = 0; i < opens.size(); ++i) {
      if (opens[i].rights == rights && opens[i].share == share) {
        opens.erase(opens.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
    if (opens.empty()) files_.erase(it);
  }

  // Opens with no rights were not recorded by Enter, so they do not count as holders here.
  bool HeldWithoutDeleteShare(const struct stat& st) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = files_.find(Key(st));
    if (it == files_.end()) return false;
    for (const Entry& e : it->second)
      if (!(e.share & FILE_SHARE_DELETE)) return true;
    return false;
  }

 private:
  using FileKey = std::pair<dev_t, ino_t>;
  static FileKey Key(const struct stat& st) { return {st.st_dev, st.st_ino}; }

  // Each side must allow what the other asks for.
  static bool Conflicts(const Entry& old, DWORD rights, DWORD share) {
    // With an old open of rights read and share read, a new open for write fails the first test
    // even if it shares everything. A new open for read with share 0 passes the first test but
    // fails the second, because the old reader is not tolerated by the newcomer.
    auto denies = [](DWORD wanted, DWORD allowed) {
      return ((wanted & kRightRead) && !(allowed & FILE_SHARE_READ)) ||
             ((wanted & kRightWrite) && !(allowed & FILE_SHARE_WRITE)) ||
             ((wanted & kRightDelete) && !(allowed & FILE_SHARE_DELETE));
    };
    return denies(rights, old.share) || denies(old.rights, share);
  }

  std::mutex mutex_;
  std::map<FileKey, std::vector<Entry>> files_;
};

ShareTable& Shares() {
  static ShareTable* table = new ShareTable;  // outlives every static destructor
  return *table;
}

bool IsDeviceForm(const char* path) {
  // The tests run left to right and stop at the first mismatch, so a short path is not read past
  // its NUL.
  return (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/') && path[2] == '.' &&
         (path[3] == '\\' || path[3] == '/');
}

// "LPT1", "lpt1:", "NUL" ...: a DOS device name given as the whole path.
bool IsDosDeviceName(const char* path, std::string& name) {
  std::string s(path);
  // One trailing colon is dropped, so "lpt1:" becomes "LPT1" and matches, while "COM0", "LPT10"
  // and "NUL.txt" do not. `name` is written only on a match.
  if (!s.empty() && s.back() == ':') s.pop_back();
  for (char& c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  static const char* const kFixed[] = {"CON", "PRN", "AUX", "NUL"};
  for (const char* f : kFixed) {
    if (s == f) {
      name = s;
      return true;
    }
  }
  if (s.size() == 4 && (s.compare(0, 3, "COM") == 0 || s.compare(0, 3, "LPT") == 0) && s[3] >= '1' &&
      s[3] <= '9') {
    name = s;
    return true;
  }
  return false;
}

// Translates the request into open flags, without O_CREAT, which OpenPath adds itself, and without
// O_TRUNC, because the file must not be emptied before the read-only and share checks have passed.
int OpenFlagsFor(DWORD rights, DWORD disposition, DWORD flags) {
  int mode;
  bool truncates = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
  bool creates = disposition != OPEN_EXISTING && disposition != TRUNCATE_EXISTING;
  // Truncating needs a writable descriptor even when the caller asked only to read, hence O_RDWR;
  // Need still holds the caller to the rights requested. With neither read nor write, O_PATH is
  // enough for an existing file, but it ignores O_CREAT, so dispositions that may create use
  // O_RDONLY.
  if ((rights & kRightWrite) || truncates)
    mode = (rights & kRightRead) || truncates ? O_RDWR : O_WRONLY;
  else if (rights & kRightRead)
    mode = O_RDONLY;
  else
    mode = creates ? O_RDONLY : O_PATH;
  int f = mode | O_NOFOLLOW | O_CLOEXEC;
  if (mode != O_PATH) f |= O_NONBLOCK | O_NOCTTY;  // a pipe in the way must not block the open
  if (flags & FILE_FLAG_WRITE_THROUGH) f |= O_DSYNC;
  return f;
}

// Handles the codes for which an open answers differently from ErrorFromErrno; EEXIST, for
// example, is ERROR_FILE_EXISTS here and ERROR_ALREADY_EXISTS there.
DWORD OpenError(int error, const std::string& linuxPath) {
  switch (error) {
    case ENOENT:
      return MissingNameError(linuxPath);
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case ELOOP:  // a symbolic link as the last component
    case EISDIR:
    case ENXIO:
      return ERROR_ACCESS_DENIED;
    default:
      return ErrorFromErrno(error);
  }
}

}  // namespace

// Folds generic and specific bits into the three rights: GENERIC_READ with DELETE gives 1 | 4 = 5.
// A mask with none of the tested bits gives 0, which the share table ignores.
DWORD RightsFromAccess(DWORD access) {
  DWORD r = 0;
  if (access & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA)) r |= kRightRead;
  if (access & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA)) r |= kRightWrite;
  if (access & 0x00010000UL) r |= kRightDelete;  // DELETE
  return r;
}

FileObject::FileObject(int fd, DWORD rights, DWORD share, const struct stat& st, std::string linuxPath,
                       bool deleteOnClose)
    : fd_(fd),
      rights_(rights),
      share_(share),
      dev_(st.st_dev),
      ino_(st.st_ino),
      linuxPath_(std::move(linuxPath)),
      deleteOnClose_(deleteOnClose) {}

// Gives back the descriptor and the share entry, then carries out delete-on-close. The arguments
// to Leave must equal those Enter recorded, or the entry would stay and keep refusing later opens.
FileObject::~FileObject() {
  close(fd_);
  Shares().Leave(dev_, ino_, rights_, share_);
  BeneathEntry entry;
  if (deleteOnClose_ && OpenEntry(linuxPath_, entry)) {
    struct stat st;
    // The name may have been renamed or reused since the open, so it is removed only if it still
    // leads to the same device and inode.
    if (fstatat(entry.dir.get(), entry.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == dev_ &&
        st.st_ino == ino_)
      unlinkat(entry.dir.get(), entry.name.c_str(), 0);
  }
}

// Checks the rights of the handle rather than those of the descriptor, which can be wider after a
// truncating open.
bool FileObject::Need(DWORD right) {
  if (rights_ & right) return true;
  SetLastError(ERROR_ACCESS_DENIED);
  return false;
}

bool FileObject::Read(void* buffer, DWORD count, DWORD* done) {
  *done = 0;
  if (!Need(kRightRead)) return false;
  char* p = static_cast<char*>(buffer);
  while (*done < count) {
    // One read may return fewer bytes than asked, so the loop goes on until the count is met or
    // the file ends. After an error, `done` still holds the bytes already moved.
    ssize_t n = read(fd_, p + *done, count - *done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FailFromErrno();
    if (n == 0) break;  // end of file: success with what was read
    *done += static_cast<DWORD>(n);
  }
  return true;
}

bool FileObject::Write(const void* buffer, DWORD count, DWORD* done) {
  *done = 0;
  if (!Need(kRightWrite)) return false;
  const char* p = static_cast<const char*>(buffer);
  while (*done < count) {
    ssize_t n = write(fd_, p + *done, count - *done);
    if (n < 0 && errno == EINTR) continue;
    // A write that returns 0 sets no errno, so it gets an error of its own instead of looping
    // forever.
    if (n <= 0) return n < 0 ? FailFromErrno() : (SetLastError(ERROR_DISK_FULL), false);
    *done += static_cast<DWORD>(n);
  }
  return true;
}

bool FileObject::ReadAt(uint64_t offset, void* buffer, DWORD count, DWORD* done) {
  int64_t pos;
  // Moves the handle's own position, so a later plain Read goes on from there. An offset above the
  // int64_t maximum turns negative in the cast and Seek refuses it.
  return Seek(static_cast<int64_t>(offset), FILE_BEGIN, &pos) && Read(buffer, count, done);
}

bool FileObject::WriteAt(uint64_t offset, const void* buffer, DWORD count, DWORD* done) {
  int64_t pos;
  return Seek(static_cast<int64_t>(offset), FILE_BEGIN, &pos) && Write(buffer, count, done);
}

bool FileObject::Flush() {
  if (!Need(kRightWrite)) return false;
  return fsync(fd_) == 0 || FailFromErrno();
}

bool FileObject::Seek(int64_t distance, DWORD method, int64_t* position) {
  int whence;
  switch (method) {
    case FILE_BEGIN:
      whence = SEEK_SET;
      break;
    case FILE_CURRENT:
      whence = SEEK_CUR;
      break;
    case FILE_END:
      whence = SEEK_END;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
  }
  // The target is computed before anything moves, so a negative result can be refused with the
  // position intact. In a file of 100 bytes, FILE_END with -30 gives 70, while -130 gives -30 and
  // fails.
  off_t base = 0;
  if (whence == SEEK_CUR) base = lseek(fd_, 0, SEEK_CUR);
  if (whence == SEEK_END) {
    struct stat st;
    if (fstat(fd_, &st) != 0) return FailFromErrno();
    base = st.st_size;
  }
  if (base < 0) return FailFromErrno();
  if (distance < 0 && base + distance < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return false;
  }
  off_t to = lseek(fd_, base + distance, SEEK_SET);
  if (to < 0) return FailFromErrno();
  *position = to;
  return true;
}

bool FileObject::Size(uint64_t* size) {
  struct stat st;
  if (fstat(fd_, &st) != 0) return FailFromErrno();
  *size = static_cast<uint64_t>(st.st_size);
  return true;
}

bool FileObject::TruncateHere() {
  if (!Need(kRightWrite)) return false;
  // The handle's current position becomes the new length; if it lies past the end, the file grows
  // and the gap reads as zeros.
  off_t pos = lseek(fd_, 0, SEEK_CUR);
  if (pos < 0 || ftruncate(fd_, pos) != 0) return FailFromErrno();
  return true;
}

bool HeldWithoutDeleteShare(const struct stat& st) { return Shares().HeldWithoutDeleteShare(st); }

std::shared_ptr<IoObject> OpenPath(const char* path, DWORD access, DWORD share, DWORD disposition,
                                   DWORD flagsAndAttributes, bool* existed) {
  if (existed) *existed = false;
  if (!path) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return nullptr;
  }
  std::string device;
  if (IsDeviceForm(path)) {
    device = path + 4;
    for (char& c : device)
      if (c == '/') c = '\\';
    // Devices leave before the checks below, so disposition and flags play no part for them and
    // `existed` stays false.
    return OpenDevice(device, access, share);
  }
  if (IsDosDeviceName(path, device)) return OpenDevice(device, access, share);
  if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  DWORD rights = RightsFromAccess(access);
  if (disposition == TRUNCATE_EXISTING && !(rights & kRightWrite)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const bool deleteOnClose = (flagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) != 0;
  // Deleting on close counts as asking for delete access, so both the share check and the
  // read-only check below apply to it.
  if (deleteOnClose) rights |= kRightDelete;

  std::string windowsPath, linuxPath;
  if (!MapFilePath(path, windowsPath, linuxPath)) return nullptr;

  const int flags = OpenFlagsFor(rights, disposition, flagsAndAttributes);
  // The mode affects later opens only: the call that creates a 0400 file still gets a writable
  // descriptor.
  const mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0400 : 0600;
  int fd = -1;
  bool created = false;
  // Opening and creating are separate steps, so that O_EXCL proves whether this call made the
  // file. If the file vanishes and reappears between the steps, the loop tries again, at most
  // eight times.
  for (int attempt = 0; fd < 0 && attempt < 8; ++attempt) {
    if (disposition == CREATE_NEW) {
      fd = OpenBeneath(linuxPath, flags | O_CREAT | O_EXCL, mode);
      created = fd >= 0;
      break;
    }
    fd = OpenBeneath(linuxPath, flags);
    if (fd >= 0 || errno != ENOENT || disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING) break;
    fd = OpenBeneath(linuxPath, flags | O_CREAT | O_EXCL, mode);
    created = fd >= 0;
    if (fd < 0 && errno != EEXIST) break;  // EEXIST: someone made it meanwhile, open it
  }
  if (fd < 0) {
    SetLastError(OpenError(errno, linuxPath));
    return nullptr;
  }
  struct stat st;
  // A folder can be opened with O_RDONLY, and O_PATH with O_NOFOLLOW opens a link itself, so the
  // type is checked on the descriptor.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  // A read-only file is neither written, emptied nor deleted, whoever asks.
  const bool changes = (rights & (kRightWrite | kRightDelete)) || disposition == CREATE_ALWAYS ||
                       disposition == TRUNCATE_EXISTING;
  // An O_PATH open for delete needs no permission on the file itself, so the owner's write bit
  // must be tested here. A file just created is exempt, or a new read-only file could not be
  // filled.
  if (!created && changes && !(st.st_mode & S_IWUSR)) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  // O_NONBLOCK served only the open itself; F_SETFL does not work on an O_PATH descriptor.
  if (!(flags & O_PATH)) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (!Shares().Enter(st, rights, share)) {
    close(fd);
    SetLastError(ERROR_SHARING_VIOLATION);
    return nullptr;
  }
  // From here the object owns the descriptor and the share entry, so a later failure just drops
  // it; the returns above had to close `fd` themselves.
  auto file = std::make_shared<FileObject>(fd, rights, share, st, linuxPath, deleteOnClose);
  // Existing contents go only after every check has passed, so a refused open leaves them
  // untouched.
  if (!created && (disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING) &&
      ftruncate(fd, 0) != 0) {
    FailFromErrno();
    return nullptr;
  }
  if (existed) *existed = !created;
  return file;
}

}  // namespace mfp
