// Files, folders, searches, temporary names and the environment.
//
// Every name is a Windows path; mfp::MapFilePath (win/paths.h) maps it under
// the private root and every component is resolved beneath it
// (win/root_files.h), so nothing outside the root is ever opened, created or
// removed, whatever links the tree holds. Files are opened without following
// a symbolic link in the last component, and only regular files and
// registered devices are opened.
//
// Two handle kinds exist:
//  - HANDLE (CreateFile, FindFirstFile): kernel objects (win/kobject.h),
//    released with CloseHandle (searches with FindClose);
//  - HFILE (OpenFile, _lopen, _lcreat): small numbers of the 16-bit run
//    time, from 5 up, released with _lclose.
// Open files of the process are kept in one table by file identity, so share
// modes of open handles are honoured between every open, whichever kind.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "win/kobject.h"
#include "win/types.h"

// ---------------------------------------------------------------------------
// Constants and records.

#define GENERIC_READ 0x80000000UL
#define GENERIC_WRITE 0x40000000UL
#define GENERIC_EXECUTE 0x20000000UL
#define GENERIC_ALL 0x10000000UL
#define FILE_READ_DATA 0x0001UL
#define FILE_WRITE_DATA 0x0002UL
#define FILE_APPEND_DATA 0x0004UL

#define FILE_SHARE_READ 0x00000001UL
#define FILE_SHARE_WRITE 0x00000002UL
#define FILE_SHARE_DELETE 0x00000004UL

#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

#define FILE_ATTRIBUTE_READONLY 0x00000001UL
#define FILE_ATTRIBUTE_HIDDEN 0x00000002UL
#define FILE_ATTRIBUTE_SYSTEM 0x00000004UL
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010UL
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020UL
#define FILE_ATTRIBUTE_NORMAL 0x00000080UL
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100UL
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFUL

#define FILE_FLAG_WRITE_THROUGH 0x80000000UL
#define FILE_FLAG_OVERLAPPED 0x40000000UL
#define FILE_FLAG_NO_BUFFERING 0x20000000UL
#define FILE_FLAG_RANDOM_ACCESS 0x10000000UL
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000UL
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000UL
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000UL

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFUL
#define INVALID_FILE_SIZE 0xFFFFFFFFUL

// LockFileEx flags.
#define LOCKFILE_FAIL_IMMEDIATELY 0x00000001UL
#define LOCKFILE_EXCLUSIVE_LOCK 0x00000002UL

#define MOVEFILE_REPLACE_EXISTING 0x00000001UL
#define MOVEFILE_COPY_ALLOWED 0x00000002UL
#define MOVEFILE_DELAY_UNTIL_REBOOT 0x00000004UL
#define MOVEFILE_WRITE_THROUGH 0x00000008UL

// OpenFile and _lopen modes.
#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_VERIFY 0x0400
#define OF_CANCEL 0x0800
#define OF_CREATE 0x1000
#define OF_PROMPT 0x2000
#define OF_EXIST 0x4000
#define OF_REOPEN 0x8000
#define OFS_MAXPATHNAME 128

// _lcreat attributes.
#define ATTR_NORMAL 0
#define ATTR_READONLY 1
#define ATTR_HIDDEN 2
#define ATTR_SYSTEM 4

// Accepted and ignored (files are private, handles not inherited). The
// record itself is declared with the process calls; here it is only passed.
struct _SECURITY_ATTRIBUTES;
typedef struct _SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// Only Offset/OffsetHigh are used: a read or write at that position, done
// at once (every handle is synchronous), or the start of a locked range.
typedef struct _OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;
  DWORD Offset;
  DWORD OffsetHigh;
  HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;

#pragma pack(push, 1)
// The record OpenFile fills (136 bytes, as the 16-bit modules lay it out).
typedef struct _OFSTRUCT {
  BYTE cBytes;       // size of the record
  BYTE fFixedDisk;   // 1: the file lies on a fixed disk
  WORD nErrCode;     // the error code when the call failed, else 0
  WORD Reserved1;
  WORD Reserved2;
  CHAR szPathName[OFS_MAXPATHNAME];  // the full Windows path
} OFSTRUCT, *LPOFSTRUCT, *POFSTRUCT;
#pragma pack(pop)
static_assert(sizeof(OFSTRUCT) == 136);
static_assert(offsetof(OFSTRUCT, nErrCode) == 2 && offsetof(OFSTRUCT, szPathName) == 8);

// In-memory answer of the searches (natural alignment, 320 bytes as on
// Windows).
typedef struct _WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  CHAR cAlternateFileName[14];  // 8.3 name, empty when cFileName is one
} WIN32_FIND_DATAA, *LPWIN32_FIND_DATAA, WIN32_FIND_DATA, *LPWIN32_FIND_DATA;
static_assert(sizeof(WIN32_FIND_DATA) == 320 && offsetof(WIN32_FIND_DATA, cFileName) == 44);

// ---------------------------------------------------------------------------
// Windows-named functions.

extern "C" {

// 16-bit run time. HFILE_ERROR on failure, with the last error set.
HFILE OpenFile(LPCSTR lpFileName, LPOFSTRUCT lpReOpenBuff, UINT uStyle);
HFILE _lcreat(LPCSTR lpPathName, int iAttribute);
HFILE _lopen(LPCSTR lpPathName, int iReadWrite);
UINT _lread(HFILE hFile, LPVOID lpBuffer, UINT uBytes);
LONG _hread(HFILE hFile, LPVOID lpBuffer, LONG lBytes);
UINT _lwrite(HFILE hFile, LPCSTR lpBuffer, UINT uBytes);  // 0 bytes: truncate here
LONG _hwrite(HFILE hFile, LPCSTR lpBuffer, LONG lBytes);  // 0 bytes: truncate here
LONG _llseek(HFILE hFile, LONG lOffset, int iOrigin);
HFILE _lclose(HFILE hFile);

// Win32 file handles.
HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped);
BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
               LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped);
DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh);
DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, LPLONG lpDistanceToMoveHigh, DWORD dwMoveMethod);
BOOL SetEndOfFile(HANDLE hFile);
BOOL FlushFileBuffers(HANDLE hFile);
BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                 LPFILETIME lpLastWriteTime);
BOOL SetFileTime(HANDLE hFile, const FILETIME* lpCreationTime, const FILETIME* lpLastAccessTime,
                 const FILETIME* lpLastWriteTime);
BOOL DeviceIoControl(HANDLE hDevice, DWORD dwIoControlCode, LPVOID lpInBuffer, DWORD nInBufferSize,
                     LPVOID lpOutBuffer, DWORD nOutBufferSize, LPDWORD lpBytesReturned,
                     LPOVERLAPPED lpOverlapped);

// Byte-range locks (Linux open file description locks). A lock belongs to
// the handle that took it and conflicts with the locks of every other
// handle, of this process or another; it ends with UnlockFileEx, with the
// handle's close, or with the process. The range starts at the Offset and
// OffsetHigh of lpOverlapped (required) and may reach past the end of the
// file. A shared lock needs a handle with read access, an exclusive one
// (LOCKFILE_EXCLUSIVE_LOCK) write access (else ERROR_ACCESS_DENIED).
// Without LOCKFILE_FAIL_IMMEDIATELY the call waits until the range is
// free; with it, a range held elsewhere fails with ERROR_LOCK_VIOLATION.
// The locks are advisory: they keep out other locks, not reads or writes.
BOOL LockFileEx(HANDLE hFile, DWORD dwFlags, DWORD dwReserved, DWORD nNumberOfBytesToLockLow,
                DWORD nNumberOfBytesToLockHigh, LPOVERLAPPED lpOverlapped);
BOOL UnlockFileEx(HANDLE hFile, DWORD dwReserved, DWORD nNumberOfBytesToUnlockLow, DWORD nNumberOfBytesToUnlockHigh,
                  LPOVERLAPPED lpOverlapped);

// Names of files and folders.
BOOL DeleteFileA(LPCSTR lpFileName);
BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists);
BOOL MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName);
BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags);
BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
BOOL RemoveDirectoryA(LPCSTR lpPathName);
DWORD GetFileAttributesA(LPCSTR lpFileName);
BOOL SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes);

// Folders and disks.
DWORD GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer, LPSTR* lpFilePart);
DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer);
BOOL SetCurrentDirectoryA(LPCSTR lpPathName);
UINT GetWindowsDirectoryA(LPSTR lpBuffer, UINT uSize);
UINT GetSystemDirectoryA(LPSTR lpBuffer, UINT uSize);
BOOL GetDiskFreeSpaceA(LPCSTR lpRootPathName, LPDWORD lpSectorsPerCluster, LPDWORD lpBytesPerSector,
                       LPDWORD lpNumberOfFreeClusters, LPDWORD lpTotalNumberOfClusters);

// Temporary files.
DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer);
UINT GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName);

// Searches.
HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData);
BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData);
BOOL FindClose(HANDLE hFindFile);

// The environment of the process (names without regard to case).
DWORD GetEnvironmentVariableA(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize);
BOOL SetEnvironmentVariableA(LPCSTR lpName, LPCSTR lpValue);
LPSTR GetDOSEnvironment(void);

}  // extern "C"

#define CreateFile CreateFileA
#define DeleteFile DeleteFileA
#define CopyFile CopyFileA
#define MoveFile MoveFileA
#define MoveFileEx MoveFileExA
#define CreateDirectory CreateDirectoryA
#define RemoveDirectory RemoveDirectoryA
#define GetFileAttributes GetFileAttributesA
#define SetFileAttributes SetFileAttributesA
#define GetFullPathName GetFullPathNameA
#define GetCurrentDirectory GetCurrentDirectoryA
#define SetCurrentDirectory SetCurrentDirectoryA
#define GetWindowsDirectory GetWindowsDirectoryA
#define GetSystemDirectory GetSystemDirectoryA
#define GetDiskFreeSpace GetDiskFreeSpaceA
#define GetTempPath GetTempPathA
#define GetTempFileName GetTempFileNameA
#define FindFirstFile FindFirstFileA
#define FindNextFile FindNextFileA
#define GetEnvironmentVariable GetEnvironmentVariableA
#define SetEnvironmentVariable SetEnvironmentVariableA

// ---------------------------------------------------------------------------
// Platform-only helpers.

namespace mfp {

// Something ReadFile, WriteFile and DeviceIoControl work on: a file, or a
// device opened by name. Each call answers FALSE with the last error set on
// failure; the defaults refuse with ERROR_INVALID_FUNCTION.
class IoObject : public KernelObject {
 public:
  virtual bool Read(void* buffer, DWORD count, DWORD* done);
  virtual bool Write(const void* buffer, DWORD count, DWORD* done);
  virtual bool IoControl(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize,
                         DWORD* returned);
  virtual bool Flush();
};

// Opens a device by the name that follows "\\\\.\\" (for example
// "Usbscan0\\0", separators as '\\'), or a DOS device name given as the whole
// path ("LPT1", "LPT1:"). Answers null with the last error set to refuse.
using DeviceOpener =
    std::function<std::shared_ptr<IoObject>(const std::string& name, DWORD access, DWORD share)>;

// Registers the opener of every device whose name begins with `prefix`
// (without regard to case; the longest registered prefix wins). "NUL" is
// built in. A second registration of a prefix replaces the first.
void RegisterDevice(const std::string& prefix, DeviceOpener opener);
void UnregisterDevice(const std::string& prefix);

// The HANDLE behind a 16-bit file number (owned by the number), or null.
HANDLE HandleOfHFILE(HFILE file);

// Matches a file name against a DOS pattern ('*', '?'; see wildcard.cpp for
// the rules), without regard to case.
bool MatchDosPattern(const char* pattern, const char* name);

// The Windows error code for a Linux errno value.
DWORD ErrorFromErrno(int error);

}  // namespace mfp
