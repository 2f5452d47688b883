// Helpers the files family shares: error codes, buffers, times, attributes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "file_object.h"
#include "win/errors.h"
#include "win/root_files.h"

namespace mfp {

// General mapping for the family; codes not listed become ERROR_GEN_FAILURE. ENOENT always means a
// missing file here, so callers that must tell a missing folder apart use MissingNameError.
DWORD ErrorFromErrno(int error) {
  switch (error) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return ERROR_DISK_FULL;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case EBUSY:
      return ERROR_BUSY;
    case ETXTBSY:
      return ERROR_SHARING_VIOLATION;
    case EXDEV:
      return ERROR_NOT_SAME_DEVICE;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EPIPE:
      return ERROR_BROKEN_PIPE;
    case ELOOP:
      return ERROR_ACCESS_DENIED;
    default:
      return ERROR_GEN_FAILURE;
  }
}

// Must directly follow the failed call, since another call in between could overwrite errno.
bool FailFromErrno() {
  SetLastError(ErrorFromErrno(errno));
  return false;
}

DWORD MissingNameError(const std::string& linuxPath) {
  size_t slash = linuxPath.rfind('/');
  // A name directly under the root, or without a slash, has no parent worth testing. For "/a/b/c"
  // the folder tested is "/a/b".
  if (slash == std::string::npos || slash == 0) return ERROR_FILE_NOT_FOUND;
  return IsFolderBeneath(linuxPath.substr(0, slash)) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

DWORD CopyOut(const std::string& text, char* buffer, DWORD size) {
  // For the 7 characters of "C:\TEMP", a size of 8 copies 8 bytes and returns 7, while a size of 7
  // returns 8. A result below `size` therefore means success. A null buffer just asks for the size
  // needed.
  if (buffer && size > text.size()) {
    memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
  }
  if (buffer && size > 0) buffer[0] = '\0';
  return static_cast<DWORD>(text.size() + 1);
}

// FILETIME counts 100-nanosecond steps from 1601-01-01.
namespace {
constexpr uint64_t kEpochDifference = 11644473600ULL;  // seconds from 1601 to 1970
}

FILETIME FileTimeFromTimespec(const struct timespec& ts) {
  int64_t seconds = static_cast<int64_t>(ts.tv_sec) + static_cast<int64_t>(kEpochDifference);
  // Times before 1601 become 0 instead of wrapping to a huge unsigned value. Anything finer than
  // 100 ns is cut off: 150 ns adds one tick.
  uint64_t ticks = seconds < 0 ? 0 : static_cast<uint64_t>(seconds) * 10000000ULL + ts.tv_nsec / 100;
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(ticks);
  ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return ft;
}

struct timespec TimespecFromFileTime(const FILETIME& ft) {
  uint64_t ticks = (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  struct timespec ts;
  // Whole seconds are split off before the epoch is shifted, so the nanoseconds stay between 0 and
  // 999999900 even before 1970. Five ticks give -11644473600 seconds and 500 ns.
  ts.tv_sec = static_cast<time_t>(static_cast<int64_t>(ticks / 10000000ULL) - static_cast<int64_t>(kEpochDifference));
  ts.tv_nsec = static_cast<long>((ticks % 10000000ULL) * 100);
  return ts;
}

bool EntryTimes(int dirfd, const char* path, int flags, FILETIME* creation, FILETIME* access, FILETIME* write) {
  struct statx sx;
  // On failure none of the outputs is written.
  if (statx(dirfd, path, flags, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return FailFromErrno();
  auto conv = [](const struct statx_timestamp& t) {
    struct timespec ts = {static_cast<time_t>(t.tv_sec), static_cast<long>(t.tv_nsec)};
    return FileTimeFromTimespec(ts);
  };
  // The result mask tells whether the file system supplied a birth time; without that bit the
  // field cannot be used, and the last write time stands in.
  if (creation) *creation = conv((sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_mtime);
  if (access) *access = conv(sx.stx_atime);
  if (write) *write = conv(sx.stx_mtime);
  return true;
}

DWORD AttributesFromStat(const struct stat& st) {
  DWORD a = 0;
  if (S_ISDIR(st.st_mode))
    a |= FILE_ATTRIBUTE_DIRECTORY;
  else if (!S_ISREG(st.st_mode))
    a |= FILE_ATTRIBUTE_SYSTEM;
  if (!(st.st_mode & S_IWUSR)) a |= FILE_ATTRIBUTE_READONLY;
  // NORMAL is valid only on its own, so it is used when no other bit is set: a regular file of
  // mode 0600 gives NORMAL, one of 0400 gives READONLY, and a folder of 0500 gives DIRECTORY with
  // READONLY.
  return a ? a : FILE_ATTRIBUTE_NORMAL;
}

}  // namespace mfp
