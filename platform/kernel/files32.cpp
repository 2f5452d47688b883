// Win32 file handles: CreateFile and the calls on its handles, byte-range locks too.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>

#include "file_object.h"
#include "win/errors.h"

namespace mfp {
namespace {

// Carries out Win32 file calls by turning a handle back into a live object and working on that.
// LookupIo accepts files and devices alike, while LookupFile narrows the result to files for the
// calls that need a position, size, time or lock. Both hand back a shared_ptr, so a CloseHandle on
// another thread cannot destroy the object in the middle of a call. The locking calls first
// translate the Windows byte range into a Linux record and then apply it to the file's descriptor.
std::shared_ptr<IoObject> LookupIo(HANDLE h) {
  std::shared_ptr<KernelObject> object = LookupHandle(h);
  if (!object) return nullptr;
  auto io = std::dynamic_pointer_cast<IoObject>(object);
  if (!io) SetLastError(ERROR_INVALID_HANDLE);
  return io;
}

// The last error tells the two failures apart: a bad handle keeps ERROR_INVALID_HANDLE from the
// lookup, and a good handle to something other than a file gives ERROR_INVALID_FUNCTION.
std::shared_ptr<FileObject> LookupFile(HANDLE h) {
  std::shared_ptr<IoObject> io = LookupIo(h);
  if (!io) return nullptr;
  auto file = std::dynamic_pointer_cast<FileObject>(io);
  if (!file) SetLastError(ERROR_INVALID_FUNCTION);  // a device has no position or size
  return file;
}

// OffsetHigh 1 with Offset 0x10 gives 0x100000010. The high word is widened before the shift,
// since shifting a 32-bit value by 32 is undefined.
uint64_t OffsetOf(const OVERLAPPED* o) { return (static_cast<uint64_t>(o->OffsetHigh) << 32) | o->Offset; }

// ReadFile and WriteFile: a position given with the call applies to files;
// devices have none.
template <class Buffer>
BOOL Transfer(HANDLE h, Buffer buffer, DWORD count, LPDWORD doneOut, const OVERLAPPED* overlapped,
              bool (FileObject::*at)(uint64_t, Buffer, DWORD, DWORD*), bool (IoObject::*here)(Buffer, DWORD, DWORD*)) {
  DWORD done = 0;
  // Cleared before the checks, so a refused call does not leave a stale count with the caller.
  if (doneOut) *doneOut = 0;
  // A null buffer is accepted with a count of 0, as nothing is then read from or written to it.
  if (!buffer && count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::shared_ptr<IoObject> io = LookupIo(h);
  // A null io casts to a null file, and the test of io below stops the call before either is used.
  auto file = std::dynamic_pointer_cast<FileObject>(io);
  // With an OVERLAPPED a file takes the positioned member function; without one, or for a device,
  // the plain Read or Write runs and the offset is ignored.
  bool ok = io && (overlapped && file ? ((*file).*at)(OffsetOf(overlapped), buffer, count, &done)
                                      : ((*io).*here)(buffer, count, &done));
  // Stored on failure too, so a count the object set before failing still reaches the caller.
  if (doneOut) *doneOut = done;
  return ok ? TRUE : FALSE;
}

}  // namespace

}  // namespace mfp

using mfp::FileObject;
using mfp::IoObject;

extern "C" HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                              LPSECURITY_ATTRIBUTES, DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes,
                              HANDLE) {
  bool existed = false;
  std::shared_ptr<IoObject> io =
      mfp::OpenPath(lpFileName, dwDesiredAccess, dwShareMode, dwCreationDisposition, dwFlagsAndAttributes, &existed);
  if (!io) return INVALID_HANDLE_VALUE;
  HANDLE h = mfp::NewHandle(std::move(io));
  // Only these two dispositions can succeed both on a new and on an existing file, so only they
  // report ERROR_ALREADY_EXISTS, together with a valid handle. It is set last so that nothing done
  // while opening overwrites it.
  const bool couldCreate = dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS;
  SetLastError(couldCreate && existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return h;
}

extern "C" BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                         LPOVERLAPPED lpOverlapped) {
  return mfp::Transfer<void*>(hFile, lpBuffer, nNumberOfBytesToRead, lpNumberOfBytesRead, lpOverlapped,
                              &FileObject::ReadAt, &IoObject::Read);
}

extern "C" BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                          LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped) {
  return mfp::Transfer<const void*>(hFile, lpBuffer, nNumberOfBytesToWrite, lpNumberOfBytesWritten, lpOverlapped,
                                    &FileObject::WriteAt, &IoObject::Write);
}

extern "C" DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
  std::shared_ptr<FileObject> f = mfp::LookupFile(hFile);
  uint64_t size = 0;
  // On failure the caller's high word is left as it was.
  if (!f || !f->Size(&size)) return INVALID_FILE_SIZE;
  if (lpFileSizeHigh) *lpFileSizeHigh = static_cast<DWORD>(size >> 32);
  SetLastError(ERROR_SUCCESS);  // INVALID_FILE_SIZE can be a true low word
  return static_cast<DWORD>(size);
}

extern "C" DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, LPLONG lpDistanceToMoveHigh,
                                DWORD dwMoveMethod) {
  std::shared_ptr<FileObject> f = mfp::LookupFile(hFile);
  if (!f) return INVALID_SET_FILE_POINTER;
  // The two halves form one signed 64-bit distance: high -1 and low -16 join to
  // 0xFFFFFFFFFFFFFFF0, which is -16 again. The low half goes through DWORD first, or its sign
  // would spread over the high half. Without a high word the LONG is simply sign-extended.
  int64_t distance = lpDistanceToMoveHigh
                         ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<DWORD>(*lpDistanceToMoveHigh)) << 32) |
                                                static_cast<DWORD>(lDistanceToMove))
                         : lDistanceToMove;
  int64_t position = 0;
  if (!lpDistanceToMoveHigh) {
    // Without a high word the answer must fit in 32 bits: check before moving.
    int64_t here = 0;
    // The old position is remembered because the seek below really moves the file, and a result
    // that is too large has to be undone.
    if (!f->Seek(0, FILE_CURRENT, &here)) return INVALID_SET_FILE_POINTER;
    if (!f->Seek(distance, dwMoveMethod, &position)) return INVALID_SET_FILE_POINTER;
    // The largest position answered here is 0xFFFFFFFE; 0xFFFFFFFF itself is refused because it
    // could not be told from the failure value.
    if (position >= static_cast<int64_t>(INVALID_SET_FILE_POINTER)) {
      f->Seek(here, FILE_BEGIN, &position);
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_SET_FILE_POINTER;
    }
  } else {
    if (!f->Seek(distance, dwMoveMethod, &position)) return INVALID_SET_FILE_POINTER;
    *lpDistanceToMoveHigh = static_cast<LONG>(static_cast<uint64_t>(position) >> 32);
  }
  SetLastError(ERROR_SUCCESS);  // INVALID_SET_FILE_POINTER can be a true low word
  return static_cast<DWORD>(position);
}

// The file is cut or extended at its current position, so callers move there with SetFilePointer
// first.
extern "C" BOOL SetEndOfFile(HANDLE hFile) {
  std::shared_ptr<FileObject> f = mfp::LookupFile(hFile);
  return f && f->TruncateHere() ? TRUE : FALSE;
}

// Uses LookupIo rather than LookupFile, so a device handle reaches its own Flush.
extern "C" BOOL FlushFileBuffers(HANDLE hFile) {
  std::shared_ptr<IoObject> io = mfp::LookupIo(hFile);
  return io && io->Flush() ? TRUE : FALSE;
}

extern "C" BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                            LPFILETIME lpLastWriteTime) {
  std::shared_ptr<FileObject> f = mfp::LookupFile(hFile);
  if (!f) return FALSE;
  if (!mfp::EntryTimes(f->fd(), "", AT_EMPTY_PATH, lpCreationTime, lpLastAccessTime, lpLastWriteTime))
    return FALSE;
  return TRUE;
}

extern "C" BOOL SetFileTime(HANDLE hFile, const FILETIME*, const FILETIME* lpLastAccessTime,
                            const FILETIME* lpLastWriteTime) {
  std::shared_ptr<FileObject> f = mfp::LookupFile(hFile);
  if (!f) return FALSE;
  // Linux lets a file's owner change its times through a read-only descriptor, so the right the
  // handle was opened with has to be checked here.
  if (!(f->rights() & mfp::kRightWrite)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // The creation time is not kept on Linux; it is accepted and left.
  struct timespec times[2];
  // UTIME_OMIT makes futimens leave that time alone and ignore its seconds, so a null argument
  // changes nothing.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_nsec = UTIME_OMIT;
  if (lpLastAccessTime) times[0] = mfp::TimespecFromFileTime(*lpLastAccessTime);
  if (lpLastWriteTime) times[1] = mfp::TimespecFromFileTime(*lpLastWriteTime);
  return futimens(f->fd(), times) == 0 ? TRUE : mfp::FailFromErrno();
}

extern "C" BOOL DeviceIoControl(HANDLE hDevice, DWORD dwIoControlCode, LPVOID lpInBuffer, DWORD nInBufferSize,
                                LPVOID lpOutBuffer, DWORD nOutBufferSize, LPDWORD lpBytesReturned,
                                LPOVERLAPPED) {
  DWORD returned = 0;
  std::shared_ptr<IoObject> io = mfp::LookupIo(hDevice);
  bool ok = io && io->IoControl(dwIoControlCode, lpInBuffer, nInBufferSize, lpOutBuffer, nOutBufferSize, &returned);
  // A failed request reports 0 bytes, whatever the object put in returned.
  if (lpBytesReturned) *lpBytesReturned = ok ? returned : 0;
  return ok ? TRUE : FALSE;
}

namespace mfp {
namespace {

// The Linux lock record of a Windows byte range; false (ERROR_INVALID_PARAMETER)
// for a range Linux cannot name. A range reaching past the largest offset
// is held to the end of every file (length 0).
bool LockRange(const OVERLAPPED* at, DWORD low, DWORD high, short type, struct flock& lock) {
  if (!at) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const uint64_t start = OffsetOf(at), length = (static_cast<uint64_t>(high) << 32) | low;
  constexpr uint64_t kLargest = static_cast<uint64_t>(INT64_MAX);
  // A start above INT64_MAX does not fit off_t. A zero length must be refused because l_len 0
  // means "to the end of the file" to Linux, which would lock far more than was asked.
  if (start > kLargest || length == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // Clearing the record also sets l_pid to 0, which the F_OFD_ commands require.
  lock = {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(start);
  // Comparing with the room left avoids overflow in start + length. Start 0x10 with both length
  // words 0xFFFFFFFF exceeds that room and becomes 0; start 0x10 with length 0x20 stays 0x20.
  lock.l_len = length > kLargest - start ? 0 : static_cast<off_t>(length);
  return true;
}

// Applies or removes a lock. These locks belong to the open file description rather than the
// process, so two separate opens of one file conflict even inside one program. Unlocking needs no
// right, so needed stays 0 for F_UNLCK.
BOOL SetLock(HANDLE h, const struct flock& wanted, bool wait) {
  std::shared_ptr<FileObject> f = LookupFile(h);
  if (!f) return FALSE;
  DWORD needed = 0;
  if (wanted.l_type == F_WRLCK) needed = kRightWrite;
  if (wanted.l_type == F_RDLCK) needed = kRightRead;
  if ((f->rights() & needed) != needed) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  struct flock lock = wanted;
  int rc;
  // A signal can interrupt the wait, in which case the request is simply made again.
  do rc = fcntl(f->fd(), wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
  while (rc != 0 && errno == EINTR);
  if (rc == 0) return TRUE;
  // Linux may report a conflicting lock as either EAGAIN or EACCES; both become
  // ERROR_LOCK_VIOLATION.
  SetLastError(errno == EAGAIN || errno == EACCES ? static_cast<DWORD>(ERROR_LOCK_VIOLATION) : ErrorFromErrno(errno));
  return FALSE;
}

}  // namespace
}  // namespace mfp

extern "C" BOOL LockFileEx(HANDLE hFile, DWORD dwFlags, DWORD dwReserved, DWORD nNumberOfBytesToLockLow,
                           DWORD nNumberOfBytesToLockHigh, LPOVERLAPPED lpOverlapped) {
  struct flock lock;
  // Unknown flag bits are refused rather than ignored.
  if (dwReserved != 0 || (dwFlags & ~(LOCKFILE_FAIL_IMMEDIATELY | LOCKFILE_EXCLUSIVE_LOCK))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  short type = (dwFlags & LOCKFILE_EXCLUSIVE_LOCK) ? F_WRLCK : F_RDLCK;
  if (!mfp::LockRange(lpOverlapped, nNumberOfBytesToLockLow, nNumberOfBytesToLockHigh, type, lock)) return FALSE;
  // Without LOCKFILE_FAIL_IMMEDIATELY the calling thread blocks until the range is free, even
  // though an OVERLAPPED was given.
  return mfp::SetLock(hFile, lock, !(dwFlags & LOCKFILE_FAIL_IMMEDIATELY));
}

extern "C" BOOL UnlockFileEx(HANDLE hFile, DWORD dwReserved, DWORD nNumberOfBytesToUnlockLow,
                             DWORD nNumberOfBytesToUnlockHigh, LPOVERLAPPED lpOverlapped) {
  struct flock lock;
  if (dwReserved != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!mfp::LockRange(lpOverlapped, nNumberOfBytesToUnlockLow, nNumberOfBytesToUnlockHigh, F_UNLCK, lock))
    return FALSE;
  // Releasing a lock never has to wait for another holder, so the non-waiting command is enough.
  return mfp::SetLock(hFile, lock, false);
}
