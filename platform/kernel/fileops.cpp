// Calls on names of files and folders: delete, copy, move, folders and
// attributes.
//
// Attributes: READONLY is the owner's write bit (a read-only file is not
// written, emptied, deleted or replaced, whoever asks); DIRECTORY comes from
// the entry; ARCHIVE, HIDDEN, SYSTEM and TEMPORARY are accepted and not kept.
// READONLY on a folder is accepted and not kept either, as Windows does not
// honour it on folders.
#include <fcntl.h>
#include <stdio.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "file_object.h"
#include "win/errors.h"
#include "win/root_files.h"

namespace mfp {
namespace {

// A drive ("C:\\") or share ("\\\\server\\share") itself.
bool IsTopFolder(const std::string& windowsPath) {
  if (windowsPath.size() == 3 && windowsPath[1] == ':') return true;
  if (windowsPath.compare(0, 2, "\\\\") == 0) return windowsPath.find('\\', windowsPath.find('\\', 2) + 1) == std::string::npos;
  return false;
}

bool Fail(DWORD error) {
  SetLastError(error);
  return false;
}

// Looks up an existing entry; false with the last error when it is missing.
bool StatExisting(const char* path, std::string& windowsPath, std::string& linuxPath, struct stat& st) {
  if (!MapFilePath(path, windowsPath, linuxPath)) return false;
  if (StatBeneath(linuxPath, st) != 0) return Fail(errno == ENOENT ? MissingNameError(linuxPath) : ErrorFromErrno(errno));
  return true;
}

bool IsReadOnlyFile(const struct stat& st) { return S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR); }

// May the entry be deleted or renamed away (or replaced)?
bool MayRemove(const struct stat& st) {
  if (IsReadOnlyFile(st)) return Fail(ERROR_ACCESS_DENIED);
  if (S_ISREG(st.st_mode) && HeldWithoutDeleteShare(st)) return Fail(ERROR_SHARING_VIOLATION);
  return true;
}

bool CopyContents(FileObject& from, FileObject& to) {
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    DWORD got = 0, put = 0;
    if (!from.Read(buffer.data(), static_cast<DWORD>(buffer.size()), &got)) return false;
    if (got == 0) return true;
    if (!to.Write(buffer.data(), got, &put)) return false;
  }
}

}  // namespace
}  // namespace mfp

using mfp::FileObject;

extern "C" BOOL DeleteFileA(LPCSTR lpFileName) {
  std::string windowsPath, linuxPath;
  struct stat st;
  if (!mfp::StatExisting(lpFileName, windowsPath, linuxPath, st)) return FALSE;
  if (S_ISDIR(st.st_mode)) return mfp::Fail(ERROR_ACCESS_DENIED);
  if (!mfp::MayRemove(st)) return FALSE;
  return mfp::UnlinkBeneath(linuxPath) == 0 ? TRUE : mfp::FailFromErrno();
}

extern "C" BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists) {
  auto from = std::dynamic_pointer_cast<FileObject>(
      mfp::OpenPath(lpExistingFileName, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0, nullptr));
  if (!from) return FALSE;
  struct stat st;
  if (fstat(from->fd(), &st) != 0) return mfp::FailFromErrno();
  auto to = std::dynamic_pointer_cast<FileObject>(mfp::OpenPath(
      lpNewFileName, GENERIC_WRITE, 0, bFailIfExists ? CREATE_NEW : CREATE_ALWAYS, 0, nullptr));
  if (!to) return FALSE;
  if (!mfp::CopyContents(*from, *to)) {
    DWORD error = GetLastError();
    to.reset();
    DeleteFileA(lpNewFileName);  // no half copy stays behind
    SetLastError(error);
    return FALSE;
  }
  // The copy keeps the source's time of last change and its read-only state.
  struct timespec times[2];
  times[0].tv_nsec = UTIME_OMIT;
  times[1] = st.st_mtim;
  futimens(to->fd(), times);
  fchmod(to->fd(), (st.st_mode & S_IWUSR) ? 0600 : 0400);
  return TRUE;
}

extern "C" BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
  if (!lpNewFileName || (dwFlags & MOVEFILE_DELAY_UNTIL_REBOOT)) return mfp::Fail(ERROR_NOT_SUPPORTED);
  std::string fromWin, fromLinux, toWin, toLinux;
  struct stat from, to;
  if (!mfp::StatExisting(lpExistingFileName, fromWin, fromLinux, from)) return FALSE;
  if (!mfp::MapFilePath(lpNewFileName, toWin, toLinux)) return FALSE;
  if (mfp::IsTopFolder(fromWin) || mfp::IsTopFolder(toWin)) return mfp::Fail(ERROR_ACCESS_DENIED);
  if (S_ISREG(from.st_mode) && mfp::HeldWithoutDeleteShare(from)) return mfp::Fail(ERROR_SHARING_VIOLATION);
  bool replace = false;
  if (mfp::StatBeneath(toLinux, to) == 0) {
    if (to.st_dev == from.st_dev && to.st_ino == from.st_ino) {
      // The same entry under another case of its name: take the new case.
      toLinux = toLinux.substr(0, toLinux.rfind('/') + 1) + toWin.substr(toWin.rfind('\\') + 1);
      return mfp::RenameBeneath(fromLinux, toLinux, 0) == 0 ? TRUE : mfp::FailFromErrno();
    }
    if (!(dwFlags & MOVEFILE_REPLACE_EXISTING)) return mfp::Fail(ERROR_ALREADY_EXISTS);
    if (S_ISDIR(to.st_mode) || S_ISDIR(from.st_mode)) return mfp::Fail(ERROR_ACCESS_DENIED);
    if (!mfp::MayRemove(to)) return FALSE;
    replace = true;
  }
  int rc = mfp::RenameBeneath(fromLinux, toLinux, replace ? 0 : RENAME_NOREPLACE);
  if (rc == 0) return TRUE;
  if (errno == EEXIST) return mfp::Fail(ERROR_ALREADY_EXISTS);
  if (errno == ENOENT) return mfp::Fail(ERROR_PATH_NOT_FOUND);  // the new name's folder is missing
  if (errno == EXDEV && (dwFlags & MOVEFILE_COPY_ALLOWED) && S_ISREG(from.st_mode)) {
    return CopyFileA(lpExistingFileName, lpNewFileName, !replace) && DeleteFileA(lpExistingFileName);
  }
  return mfp::FailFromErrno();
}

extern "C" BOOL MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName) {
  return MoveFileExA(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

extern "C" BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES) {
  std::string windowsPath, linuxPath;
  if (!mfp::MapFilePath(lpPathName, windowsPath, linuxPath)) return FALSE;
  if (windowsPath.size() >= MAX_PATH - 12) return mfp::Fail(ERROR_FILENAME_EXCED_RANGE);  // room for an 8.3 name
  if (mfp::MakeDirBeneath(linuxPath, 0700) == 0) return TRUE;
  if (errno == EEXIST) return mfp::Fail(ERROR_ALREADY_EXISTS);
  if (errno == ENOENT) return mfp::Fail(ERROR_PATH_NOT_FOUND);
  return mfp::FailFromErrno();
}

extern "C" BOOL RemoveDirectoryA(LPCSTR lpPathName) {
  std::string windowsPath, linuxPath;
  struct stat st;
  if (!mfp::StatExisting(lpPathName, windowsPath, linuxPath, st)) return FALSE;
  if (mfp::IsTopFolder(windowsPath)) return mfp::Fail(ERROR_ACCESS_DENIED);
  if (!S_ISDIR(st.st_mode)) return mfp::Fail(ERROR_DIRECTORY);
  if (strcasecmp(windowsPath.c_str(), mfp::CurrentDirectory().c_str()) == 0)
    return mfp::Fail(ERROR_SHARING_VIOLATION);  // the current folder is in use
  if (mfp::RemoveDirBeneath(linuxPath) == 0) return TRUE;
  if (errno == ENOTEMPTY || errno == EEXIST) return mfp::Fail(ERROR_DIR_NOT_EMPTY);
  return mfp::FailFromErrno();
}

extern "C" DWORD GetFileAttributesA(LPCSTR lpFileName) {
  std::string windowsPath, linuxPath;
  struct stat st;
  if (!mfp::StatExisting(lpFileName, windowsPath, linuxPath, st)) return INVALID_FILE_ATTRIBUTES;
  return mfp::AttributesFromStat(st);
}

extern "C" BOOL SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes) {
  std::string windowsPath, linuxPath;
  struct stat st;
  if (!mfp::StatExisting(lpFileName, windowsPath, linuxPath, st)) return FALSE;
  if (S_ISDIR(st.st_mode)) return TRUE;
  if (!S_ISREG(st.st_mode)) return mfp::Fail(ERROR_ACCESS_DENIED);  // never through a link
  mode_t mode = st.st_mode & 07777;
  mode = (dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~0222) : (mode | S_IWUSR);
  return mfp::ChmodBeneath(linuxPath, mode) == 0 ? TRUE : mfp::FailFromErrno();
}
