// Inside the files family: the object behind a file handle, the table of
// open files that enforces share modes, the one open routine every opening
// call goes through, and small helpers the family shares.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>

#include "win/files.h"
#include "win/paths.h"

namespace mfp {

// Rights the share check knows about.
enum : DWORD { kRightRead = 1, kRightWrite = 2, kRightDelete = 4 };

// The rights a Windows access mask asks for.
DWORD RightsFromAccess(DWORD access);

class FileObject : public IoObject {
 public:
  // Takes over `fd`, opened for `rights`, and the share-table entry made
  // for it by OpenPath.
  FileObject(int fd, DWORD rights, DWORD share, const struct stat& st, std::string linuxPath,
             bool deleteOnClose);
  ~FileObject() override;
  const char* Kind() const override { return "File"; }
  // For file mappings: the descriptor of a handle that may read the file.
  int NativeFd() const override { return (rights_ & kRightRead) ? fd_ : -1; }

  bool Read(void* buffer, DWORD count, DWORD* done) override;
  bool Write(const void* buffer, DWORD count, DWORD* done) override;
  bool Flush() override;

  // Reads or writes at `offset`, leaving the position after the bytes moved.
  bool ReadAt(uint64_t offset, void* buffer, DWORD count, DWORD* done);
  bool WriteAt(uint64_t offset, const void* buffer, DWORD count, DWORD* done);

  // Moves the position (FILE_BEGIN / FILE_CURRENT / FILE_END). A position
  // before the start fails with ERROR_NEGATIVE_SEEK and moves nothing.
  bool Seek(int64_t distance, DWORD method, int64_t* position);
  bool Size(uint64_t* size);
  // Ends the file at the current position (longer or shorter).
  bool TruncateHere();

  int fd() const { return fd_; }
  DWORD rights() const { return rights_; }

 private:
  bool Need(DWORD right);

  int fd_;
  DWORD rights_;
  DWORD share_;
  dev_t dev_;
  ino_t ino_;
  std::string linuxPath_;
  bool deleteOnClose_;
};

// Opens the file or device a Windows path names. `access` holds GENERIC_*
// bits, `share` FILE_SHARE_* bits, `disposition` CREATE_NEW..TRUNCATE_EXISTING.
// `existed` (may be null) tells whether a file was there before. Answers
// null with the last error set.
std::shared_ptr<IoObject> OpenPath(const char* path, DWORD access, DWORD share, DWORD disposition,
                                   DWORD flagsAndAttributes, bool* existed);

// True when a handle of the process holds the file open without
// FILE_SHARE_DELETE, so that it may be neither deleted nor renamed.
bool HeldWithoutDeleteShare(const struct stat& st);

// A device by its name (after "\\\\.\\"); null with ERROR_FILE_NOT_FOUND when
// no registered prefix matches.
std::shared_ptr<IoObject> OpenDevice(const std::string& name, DWORD access, DWORD share);

// The last error for a name that is not there: ERROR_PATH_NOT_FOUND when its
// folder is missing too, else ERROR_FILE_NOT_FOUND.
DWORD MissingNameError(const std::string& linuxPath);

// Sets the last error from errno and answers false.
bool FailFromErrno();

// Copies `text` into a caller's buffer of `size` bytes as the Windows
// string queries do: answers its length when it fits (with its NUL),
// else the size needed including the NUL, leaving an empty string.
DWORD CopyOut(const std::string& text, char* buffer, DWORD size);

FILETIME FileTimeFromTimespec(const struct timespec& ts);
struct timespec TimespecFromFileTime(const FILETIME& ft);

// Creation, last access and last write times of an entry (statx arguments:
// a folder descriptor, a path, AT_* flags). The creation time is the birth
// time where the file system keeps one, else the last change. Any output
// may be null.
bool EntryTimes(int dirfd, const char* path, int flags, FILETIME* creation, FILETIME* access, FILETIME* write);

// The attributes of an entry: DIRECTORY, READONLY (no owner write bit),
// NORMAL when nothing else; other entries than files and folders
// (symbolic links, pipes, sockets, devices) answer SYSTEM.
DWORD AttributesFromStat(const struct stat& st);

// The temporary folder (a normalised Windows path without the final
// separator): TMP, else TEMP, when it holds a Windows path; else "C:\\TEMP".
std::string TempFolder();

}  // namespace mfp
