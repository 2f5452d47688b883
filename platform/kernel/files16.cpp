// The 16-bit run-time file calls: OpenFile, _lopen, _lcreat, _lread ...
//
// An HFILE is a small number (5 and up, as DOS hands them out, the lowest
// free one first) standing for a HANDLE of the kernel object table, so the
// share modes of 16-bit and 32-bit opens meet in one table.
#include <cstring>
#include <mutex>
#include <vector>

#include "file_object.h"
#include "win/errors.h"

namespace mfp {
namespace {

constexpr HFILE kFirstHFILE = 5;   // 0-4 are the standard DOS devices
constexpr size_t kMaxHFILEs = 1024;

struct HfileTable {
  std::mutex mutex;
  std::vector<HANDLE> handles;  // index + kFirstHFILE is the number; null = free
};

HfileTable& Hfiles() {
  static HfileTable* table = new HfileTable;
  return *table;
}

HFILE NewHfile(std::shared_ptr<IoObject> io) {
  HfileTable& t = Hfiles();
  std::lock_guard<std::mutex> lock(t.mutex);
  size_t slot = 0;
  while (slot < t.handles.size() && t.handles[slot]) ++slot;
  if (slot >= kMaxHFILEs) {
    SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    return HFILE_ERROR;
  }
  if (slot == t.handles.size()) t.handles.push_back(nullptr);
  t.handles[slot] = NewHandle(std::move(io));
  return static_cast<HFILE>(slot) + kFirstHFILE;
}

std::shared_ptr<IoObject> LookupHfile(HFILE file) {
  HANDLE h = HandleOfHFILE(file);
  std::shared_ptr<IoObject> io = h ? LookupHandleAs<IoObject>(h) : nullptr;
  if (!io) SetLastError(ERROR_INVALID_HANDLE);
  return io;
}

// The object a read or write of `count` bytes at `buffer` goes to.
std::shared_ptr<IoObject> LookupTransfer(HFILE file, const void* buffer, LONG count) {
  std::shared_ptr<IoObject> io = LookupHfile(file);
  if (io && (count < 0 || (!buffer && count))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return io;
}

std::shared_ptr<FileObject> LookupHfileFile(HFILE file) {
  std::shared_ptr<IoObject> io = LookupHfile(file);
  auto f = std::dynamic_pointer_cast<FileObject>(io);
  if (io && !f) SetLastError(ERROR_INVALID_FUNCTION);
  return f;
}

// Win32 access and share mode for the 16-bit mode word.
DWORD AccessFor(UINT mode) {
  switch (mode & 3) {
    case OF_WRITE:
      return GENERIC_WRITE;
    case OF_READWRITE:
      return GENERIC_READ | GENERIC_WRITE;
    default:
      return GENERIC_READ;
  }
}

DWORD ShareFor(UINT mode) {
  switch (mode & 0x70) {
    case OF_SHARE_EXCLUSIVE:
      return 0;
    case OF_SHARE_DENY_WRITE:
      return FILE_SHARE_READ;
    case OF_SHARE_DENY_READ:
      return FILE_SHARE_WRITE;
    default:  // compatibility mode and deny-none share both ways
      return FILE_SHARE_READ | FILE_SHARE_WRITE;
  }
}

HFILE Open16(const char* path, DWORD access, DWORD share, DWORD disposition, DWORD attributes) {
  std::shared_ptr<IoObject> io = OpenPath(path, access, share, disposition, attributes, nullptr);
  return io ? NewHfile(std::move(io)) : HFILE_ERROR;
}

// Folders a bare name is looked for in when opened (not created or
// deleted): the current folder, the Windows folder, the system folder.
bool FindBareName(const char* name, std::string& found) {
  if (strpbrk(name, "\\/:")) return false;
  for (const char* dir : {"", "C:\\WINDOWS\\", "C:\\WINDOWS\\SYSTEM\\"}) {
    std::string candidate = std::string(dir) + name;
    if (GetFileAttributesA(candidate.c_str()) != INVALID_FILE_ATTRIBUTES) {
      found = candidate;
      return true;
    }
  }
  return false;
}

HFILE FailOpenFile(LPOFSTRUCT of) {
  if (of) of->nErrCode = static_cast<WORD>(GetLastError());
  return HFILE_ERROR;
}

}  // namespace

HANDLE HandleOfHFILE(HFILE file) {
  HfileTable& t = Hfiles();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (file < kFirstHFILE || static_cast<size_t>(file - kFirstHFILE) >= t.handles.size()) return nullptr;
  return t.handles[static_cast<size_t>(file - kFirstHFILE)];
}

}  // namespace mfp

using mfp::FileObject;
using mfp::IoObject;

extern "C" HFILE OpenFile(LPCSTR lpFileName, LPOFSTRUCT of, UINT uStyle) {
  if (!of) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HFILE_ERROR;
  }
  std::string given = (uStyle & OF_REOPEN) ? std::string(of->szPathName, strnlen(of->szPathName, OFS_MAXPATHNAME - 1))
                                           : std::string(lpFileName ? lpFileName : "");
  of->cBytes = sizeof(OFSTRUCT);
  of->fFixedDisk = 1;
  of->nErrCode = 0;
  const bool opens = !(uStyle & (OF_CREATE | OF_DELETE | OF_PARSE));
  std::string name = given;
  if (opens) mfp::FindBareName(given.c_str(), name);
  std::string full;
  if (!mfp::NormalizeWindowsPath(name.c_str(), full)) return mfp::FailOpenFile(of);
  if (full.size() >= OFS_MAXPATHNAME) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return mfp::FailOpenFile(of);
  }
  memcpy(of->szPathName, full.c_str(), full.size() + 1);
  if (uStyle & OF_PARSE) return 0;
  if (uStyle & OF_DELETE) return DeleteFileA(full.c_str()) ? 1 : mfp::FailOpenFile(of);

  DWORD access = mfp::AccessFor(uStyle);
  DWORD disposition = OPEN_EXISTING;
  if (uStyle & OF_CREATE) {
    disposition = CREATE_ALWAYS;
    if ((uStyle & 3) == OF_READ) access = GENERIC_READ | GENERIC_WRITE;  // a new file is opened to be written
  }
  // An existence test asks for no right, so no other open refuses it.
  if (uStyle & OF_EXIST) access = 0;
  HFILE file = mfp::Open16(full.c_str(), access, mfp::ShareFor(uStyle), disposition, 0);
  if (file == HFILE_ERROR) return mfp::FailOpenFile(of);
  if (uStyle & OF_EXIST) _lclose(file);  // the number is answered, the file is closed again
  return file;
}

extern "C" HFILE _lcreat(LPCSTR lpPathName, int iAttribute) {
  DWORD attributes = (iAttribute & ATTR_READONLY) ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
  return mfp::Open16(lpPathName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, CREATE_ALWAYS,
                     attributes);
}

extern "C" HFILE _lopen(LPCSTR lpPathName, int iReadWrite) {
  UINT mode = static_cast<UINT>(iReadWrite);
  return mfp::Open16(lpPathName, mfp::AccessFor(mode), mfp::ShareFor(mode), OPEN_EXISTING, 0);
}

extern "C" LONG _hread(HFILE hFile, LPVOID lpBuffer, LONG lBytes) {
  std::shared_ptr<IoObject> io = mfp::LookupTransfer(hFile, lpBuffer, lBytes);
  if (!io) return HFILE_ERROR;
  DWORD done = 0;
  if (!io->Read(lpBuffer, static_cast<DWORD>(lBytes), &done)) return HFILE_ERROR;
  return static_cast<LONG>(done);
}

extern "C" UINT _lread(HFILE hFile, LPVOID lpBuffer, UINT uBytes) {
  // A count above 2 GB turns negative and is refused as such.
  return static_cast<UINT>(_hread(hFile, lpBuffer, static_cast<LONG>(uBytes)));
}

// A write of 0 bytes ends the file at the position, longer or shorter, as
// the DOS write call does.
extern "C" LONG _hwrite(HFILE hFile, LPCSTR lpBuffer, LONG lBytes) {
  std::shared_ptr<IoObject> io = mfp::LookupTransfer(hFile, lpBuffer, lBytes);
  if (!io) return HFILE_ERROR;
  if (lBytes == 0) {
    auto file = std::dynamic_pointer_cast<FileObject>(io);
    if (file && !file->TruncateHere()) return HFILE_ERROR;
    return 0;
  }
  DWORD done = 0;
  if (!io->Write(lpBuffer, static_cast<DWORD>(lBytes), &done)) return HFILE_ERROR;
  return static_cast<LONG>(done);
}

extern "C" UINT _lwrite(HFILE hFile, LPCSTR lpBuffer, UINT uBytes) {
  // A count above 2 GB turns negative and is refused as such.
  return static_cast<UINT>(_hwrite(hFile, lpBuffer, static_cast<LONG>(uBytes)));
}

extern "C" LONG _llseek(HFILE hFile, LONG lOffset, int iOrigin) {
  std::shared_ptr<FileObject> f = mfp::LookupHfileFile(hFile);
  if (!f) return HFILE_ERROR;
  int64_t here = 0, position = 0;
  if (!f->Seek(0, FILE_CURRENT, &here)) return HFILE_ERROR;
  if (!f->Seek(lOffset, static_cast<DWORD>(iOrigin), &position)) return HFILE_ERROR;
  if (position > 0x7FFFFFFF) {  // beyond what the 16-bit answer can hold
    f->Seek(here, FILE_BEGIN, &position);
    SetLastError(ERROR_INVALID_PARAMETER);
    return HFILE_ERROR;
  }
  return static_cast<LONG>(position);
}

extern "C" HFILE _lclose(HFILE hFile) {
  HANDLE h;
  {
    mfp::HfileTable& t = mfp::Hfiles();
    std::lock_guard<std::mutex> lock(t.mutex);
    size_t slot = static_cast<size_t>(hFile - mfp::kFirstHFILE);
    if (hFile < mfp::kFirstHFILE || slot >= t.handles.size() || !t.handles[slot]) {
      SetLastError(ERROR_INVALID_HANDLE);
      return HFILE_ERROR;
    }
    h = t.handles[slot];
    t.handles[slot] = nullptr;
  }
  return CloseHandle(h) ? 0 : HFILE_ERROR;
}
