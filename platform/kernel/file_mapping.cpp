// File mappings and their views over mmap.
//
// A mapping holds its own descriptor: a duplicate of the file's, a memfd
// for unnamed memory, or the shared file of a named memory mapping (seen by
// every process of the user). Views remember their mapping, so a mapping
// lives on after CloseHandle while a view of it exists.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <errno.h>
#include <fcntl.h>

#include <map>

#include "named_objects.h"
#include "win/files.h"
#include "win/errors.h"
#include "win/thread.h"

namespace mfp {
namespace {

// Gives Win32 mapping handles a descriptor, a size and a write permission, set up by MapFile,
// MapMemory or MapSharedMemory according to the handle and name passed in. MapViewOfFileEx checks
// a requested window against that size, maps it and records it in Views() under the address handed
// to the caller. UnmapViewOfFile needs exactly that address, while FlushViewOfFile accepts any
// address inside a view. The size is fixed at creation, so later growth of a file does not widen
// its mapping.
class MappingObject : public KernelObject {
 public:
  MappingObject(int fd, uint64_t size, bool writable, std::unique_ptr<SharedNameFile> shared)
      : fd_(fd), size_(size), writable_(writable), shared_(std::move(shared)) {}
  ~MappingObject() override {
    // A shared file closes the descriptor itself; closing it here too could hit an unrelated file
    // that has since been given the same number.
    if (!shared_) close(fd_);
  }
  const char* Kind() const override { return "file mapping"; }
  int fd() const { return fd_; }
  uint64_t size() const { return size_; }
  bool writable() const { return writable_; }

 private:
  int fd_;
  uint64_t size_;
  bool writable_;
  std::unique_ptr<SharedNameFile> shared_;  // owns fd_ when set
};

struct View {
  void* base;  // page-aligned start of the mmap
  size_t length;
  size_t userLength;  // from the address the caller got
  std::shared_ptr<MappingObject> mapping;
};

// Guards Views(); hold it for every lookup, insertion and removal, and for as long as a reference
// into the map is in use.
std::mutex g_viewsMutex;
std::map<uintptr_t, View>& Views() {  // by the address the caller got
  // Never freed, so views can still be released while static destructors run.
  static auto* views = new std::map<uintptr_t, View>;
  return *views;
}

size_t PageSize() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

// The cast comes first because shifting a 32-bit value by 32 is undefined. High 1 and low 0 give 4
// GB.
uint64_t Size64(DWORD high, DWORD low) { return (static_cast<uint64_t>(high) << 32) | low; }

bool WritableProtection(DWORD protect) { return (protect & 0xFF) == PAGE_READWRITE; }

// Looks at the low byte only, so section flags in the higher bits do not matter. PAGE_WRITECOPY
// counts as not writable, yet its copy views can be written, since a private mapping needs only
// read access to the file.
bool ValidProtection(DWORD protect) {
  DWORD p = protect & 0xFF;
  return p == PAGE_READONLY || p == PAGE_READWRITE || p == PAGE_WRITECOPY;
}

// A mapping over the descriptor of a file handle.
std::shared_ptr<KernelObject> MapFile(HANDLE hFile, DWORD protect, uint64_t size) {
  int fileFd = FileDescriptorOfHandle(hFile);
  if (fileFd < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  int access = fcntl(fileFd, F_GETFL) & O_ACCMODE;
  bool writable = WritableProtection(protect);
  // Even a shared writable mmap needs a descriptor open for reading, so write-only files are
  // refused for every protection.
  if (access == O_WRONLY || (writable && access != O_RDWR)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  struct stat st;
  if (fstat(fileFd, &st) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  uint64_t fileSize = static_cast<uint64_t>(st.st_size);
  // Zero asks for the whole file as it is now; an empty file is refused, as no view of zero bytes
  // can be mapped.
  if (size == 0) {
    if (fileSize == 0) {
      SetLastError(ERROR_FILE_INVALID);
      return nullptr;
    }
    size = fileSize;
  } else if (size > fileSize) {
    if (!writable) {
      SetLastError(ERROR_ACCESS_DENIED);  // a read-only file cannot grow
      return nullptr;
    }
    // The file grows with its room taken on the disk, as Windows extends
    // it: a full disk fails here rather than in a later write through a
    // view, which would be a bus error.
    const int rc = posix_fallocate(fileFd, static_cast<off_t>(fileSize), static_cast<off_t>(size - fileSize));
    // posix_fallocate returns its error and leaves errno alone, so rc is what gets translated. For
    // a 1000-byte file and a size of 5000 it reserves 4000 bytes from offset 1000.
    if (rc != 0) {
      SetLastError(rc == ENOSPC || rc == EFBIG ? ERROR_DISK_FULL : ErrorFromErrno(rc));
      return nullptr;
    }
  }
  // The duplicate keeps the mapping usable after the file handle is closed, and close-on-exec
  // keeps it out of started programs.
  int fd = fcntl(fileFd, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) {
    SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    return nullptr;
  }
  return std::make_shared<MappingObject>(fd, size, writable, nullptr);
}

std::shared_ptr<KernelObject> MapMemory(DWORD protect, uint64_t size) {
  int fd = memfd_create("mfp-mapping", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) {
    if (fd >= 0) close(fd);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return std::make_shared<MappingObject>(fd, size, WritableProtection(protect), nullptr);
}

// A named memory mapping: its shared file under the root's run folder.
std::shared_ptr<KernelObject> MapSharedMemory(const std::string& name, bool create, DWORD protect, uint64_t size,
                                              bool& existed) {
  uint64_t actual = size;
  auto init = [&](int fd, bool fresh) {
    if (fresh) {
      if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
      }
      return true;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_size <= 0) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    // An existing mapping keeps its own size and the requested one is ignored: asking for 4096
    // bytes of one created with 8192 yields 8192.
    actual = static_cast<uint64_t>(st.st_size);
    return true;
  };
  bool fresh = false;
  std::unique_ptr<SharedNameFile> file = SharedNameFile::Open("map-", name, create, init, fresh);
  if (!file) return nullptr;
  existed = !fresh;
  // Read before the call below, because arguments are evaluated in no fixed order and the move
  // could empty `file` first.
  int fd = file->fd();
  return std::make_shared<MappingObject>(fd, actual, create ? WritableProtection(protect) : true, std::move(file));
}

}  // namespace
}  // namespace mfp

extern "C" HANDLE CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES, DWORD flProtect, DWORD dwMaximumSizeHigh,
                                     DWORD dwMaximumSizeLow, LPCSTR lpName) {
  using namespace mfp;
  if (!ValidProtection(flProtect)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  uint64_t size = Size64(dwMaximumSizeHigh, dwMaximumSizeLow);
  // INVALID_HANDLE_VALUE asks for plain memory. It needs an explicit size, as there is no file to
  // take one from.
  bool memory = hFile == INVALID_HANDLE_VALUE;
  if (memory && size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string name = ObjectName(lpName);
  std::shared_ptr<KernelObject> object;
  bool existed = false;
  if (name.empty()) {
    object = memory ? MapMemory(flProtect, size) : MapFile(hFile, flProtect, size);
  } else {
    object = FindOrCreateNamed(
        name,
        [&](bool& elsewhere) {
          // Only memory mappings get a shared file; a named mapping of a file leaves `elsewhere`
          // as it was.
          return memory ? MapSharedMemory(name, true, flProtect, size, elsewhere) : MapFile(hFile, flProtect, size);
        },
        existed);
  }
  return HandleForNamed<MappingObject>(std::move(object), existed, true);
}

extern "C" HANDLE OpenFileMappingA(DWORD, BOOL, LPCSTR lpName) {
  using namespace mfp;
  std::string name = ObjectName(lpName);
  if (name.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  bool existed = false;
  // Size 0 is a placeholder: an existing file supplies the real size through `actual`.
  std::shared_ptr<KernelObject> object = FindOrCreateNamed(
      name, [&](bool& elsewhere) { return MapSharedMemory(name, false, PAGE_READWRITE, 0, elsewhere); }, existed);
  return HandleForNamed<MappingObject>(std::move(object), existed, false);
}

extern "C" LPVOID MapViewOfFileEx(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                                  DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap, LPVOID lpBaseAddress) {
  using namespace mfp;
  std::shared_ptr<MappingObject> mapping = LookupHandleAs<MappingObject>(hFileMappingObject);
  if (!mapping) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Compared for equality, not tested as a bit: FILE_MAP_ALL_ACCESS contains the copy bit too and
  // must give a shared, writable view.
  bool copy = dwDesiredAccess == FILE_MAP_COPY;
  bool write = !copy && (dwDesiredAccess & FILE_MAP_WRITE);
  if (write && !mapping->writable()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  uint64_t offset = Size64(dwFileOffsetHigh, dwFileOffsetLow);
  // Has to come before the subtractions below, which would wrap around for an offset beyond the
  // size.
  if (offset >= mapping->size()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  uint64_t length = dwNumberOfBytesToMap ? dwNumberOfBytesToMap : mapping->size() - offset;
  // Written as a subtraction because offset + length could overflow.
  if (length > mapping->size() - offset) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  size_t page = PageSize();
  // mmap takes only page-aligned offsets, so the view starts `lead` bytes early and the caller's
  // address is moved up again. With 4096-byte pages, offset 5000 and length 100, mmap gets offset
  // 4096 and 1004 bytes, and the caller gets base + 904.
  size_t lead = static_cast<size_t>(offset % page);
  // A fixed address can be honoured only if nothing has to be skipped in front of it.
  if (lpBaseAddress && (lead != 0 || reinterpret_cast<uintptr_t>(lpBaseAddress) % page != 0)) {
    SetLastError(ERROR_MAPPED_ALIGNMENT);
    return nullptr;
  }
  int prot = PROT_READ | ((write || copy) ? PROT_WRITE : 0);
  int flags = (copy ? MAP_PRIVATE : MAP_SHARED) | (lpBaseAddress ? MAP_FIXED_NOREPLACE : 0);
  size_t total = static_cast<size_t>(length) + lead;
  void* base = mmap(lpBaseAddress, total, prot, flags, mapping->fd(), static_cast<off_t>(offset - lead));
  // Kernels that do not know MAP_FIXED_NOREPLACE treat the address as a mere hint and may map
  // elsewhere; such a mapping is undone and reported as a failure.
  if (base == MAP_FAILED || (lpBaseAddress && base != lpBaseAddress)) {
    if (base != MAP_FAILED) munmap(base, total);
    SetLastError(lpBaseAddress ? ERROR_INVALID_ADDRESS : ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  char* user = static_cast<char*>(base) + lead;
  std::lock_guard<std::mutex> lock(g_viewsMutex);
  Views()[reinterpret_cast<uintptr_t>(user)] = View{base, total, static_cast<size_t>(length), mapping};
  return user;
}

extern "C" LPVOID MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                                DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap) {
  return MapViewOfFileEx(hFileMappingObject, dwDesiredAccess, dwFileOffsetHigh, dwFileOffsetLow,
                         dwNumberOfBytesToMap, nullptr);
}

extern "C" BOOL UnmapViewOfFile(LPCVOID lpBaseAddress) {
  using namespace mfp;
  View view;
  {
    std::lock_guard<std::mutex> lock(g_viewsMutex);
    auto it = Views().find(reinterpret_cast<uintptr_t>(lpBaseAddress));
    if (it == Views().end()) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return FALSE;
    }
    view = std::move(it->second);
    // The entry goes before munmap: once the range is free, another thread may map and register
    // the same address, and a later erase would remove that new view.
    Views().erase(it);
  }
  munmap(view.base, view.length);
  return TRUE;  // the mapping goes when `view` releases the last reference
}

extern "C" BOOL FlushViewOfFile(LPCVOID lpBaseAddress, SIZE_T dwNumberOfBytesToFlush) {
  using namespace mfp;
  uintptr_t address = reinterpret_cast<uintptr_t>(lpBaseAddress);
  // Held through msync, so that UnmapViewOfFile cannot remove the view during the flush.
  std::lock_guard<std::mutex> lock(g_viewsMutex);
  // Finds the first view that starts after the address; the one before it is the only candidate to
  // contain it.
  auto it = Views().upper_bound(address);
  if (it == Views().begin()) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  --it;
  const View& view = it->second;
  uintptr_t viewEnd = it->first + view.userLength;
  // The address lies in a gap behind the view's last usable byte.
  if (address >= viewEnd) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  uintptr_t end = dwNumberOfBytesToFlush ? std::min<uintptr_t>(address + dwNumberOfBytesToFlush, viewEnd) : viewEnd;
  // msync needs a page-aligned start: with 4096-byte pages, 0x12345 becomes 0x12000. This never
  // falls below the view's base, which is itself page-aligned.
  uintptr_t start = address - address % PageSize();
  if (msync(reinterpret_cast<void*>(start), end - start, MS_SYNC) != 0) {
    SetLastError(ERROR_WRITE_FAULT);
    return FALSE;
  }
  return TRUE;
}
