// Win32 file handles: CreateFile and the calls on its handles.
#include <fcntl.h>
#include <sys/stat.h>

#include "file_object.h"
#include "win/errors.h"

namespace mfp {
namespace {

std::shared_ptr<IoObject> LookupIo(HANDLE h) {
  std::shared_ptr<KernelObject> object = LookupHandle(h);
  if (!object) return nullptr;
  auto io = std::dynamic_pointer_cast<IoObject>(object);
  if (!io) SetLastError(ERROR_INVALID_HANDLE);
  return io;
}

std::shared_ptr<FileObject> LookupFile(HANDLE h) {
  std::shared_ptr<IoObject> io = LookupIo(h);
  if (!io) return nullptr;
  auto file = std::dynamic_pointer_cast<FileObject>(io);
  if (!file) SetLastError(ERROR_INVALID_FUNCTION);  // a device has no position or size
  return file;
}

uint64_t OffsetOf(const OVERLAPPED* o) { return (static_cast<uint64_t>(o->OffsetHigh) << 32) | o->Offset; }

// ReadFile and WriteFile: a position given with the call applies to files;
// devices have none.
template <class Buffer>
BOOL Transfer(HANDLE h, Buffer buffer, DWORD count, LPDWORD doneOut, const OVERLAPPED* overlapped,
              bool (FileObject::*at)(uint64_t, Buffer, DWORD, DWORD*), bool (IoObject::*here)(Buffer, DWORD, DWORD*)) {
  DWORD done = 0;
  if (doneOut) *doneOut = 0;
  if (!buffer && count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::shared_ptr<IoObject> io = LookupIo(h);
  auto file = std::dynamic_pointer_cast<FileObject>(io);
  bool ok = io && (overlapped && file ? ((*file).*at)(OffsetOf(overlapped), buffer, count, &done)
                                      : ((*io).*here)(buffer, count, &done));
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
  if (!f || !f->Size(&size)) return INVALID_FILE_SIZE;
  if (lpFileSizeHigh) *lpFileSizeHigh = static_cast<DWORD>(size >> 32);
  SetLastError(ERROR_SUCCESS);  // INVALID_FILE_SIZE can be a true low word
  return static_cast<DWORD>(size);
}

extern "C" DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, LPLONG lpDistanceToMoveHigh,
                                DWORD dwMoveMethod) {
  std::shared_ptr<FileObject> f = mfp::LookupFile(hFile);
  if (!f) return INVALID_SET_FILE_POINTER;
  int64_t distance = lpDistanceToMoveHigh
                         ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<DWORD>(*lpDistanceToMoveHigh)) << 32) |
                                                static_cast<DWORD>(lDistanceToMove))
                         : lDistanceToMove;
  int64_t position = 0;
  if (!lpDistanceToMoveHigh) {
    // Without a high word the answer must fit in 32 bits: check before moving.
    int64_t here = 0;
    if (!f->Seek(0, FILE_CURRENT, &here)) return INVALID_SET_FILE_POINTER;
    if (!f->Seek(distance, dwMoveMethod, &position)) return INVALID_SET_FILE_POINTER;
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

extern "C" BOOL SetEndOfFile(HANDLE hFile) {
  std::shared_ptr<FileObject> f = mfp::LookupFile(hFile);
  return f && f->TruncateHere() ? TRUE : FALSE;
}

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
  if (!(f->rights() & mfp::kRightWrite)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // The creation time is not kept on Linux; it is accepted and left.
  struct timespec times[2];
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
  if (lpBytesReturned) *lpBytesReturned = ok ? returned : 0;
  return ok ? TRUE : FALSE;
}
