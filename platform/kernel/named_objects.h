// Named kernel objects: one name space per process, and small shared files
// under <root>/run/sync for the names that other processes of the user see
// too. Internal to the platform.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "win/errors.h"
#include "win/kobject.h"

namespace mfp {

// The name an object is known by: "" for none, "Global\\" or "Local\\"
// dropped.
std::string ObjectName(const char* name);

// The object registered under `name`; else `make(existed)` runs under the
// table's lock and its object (when not null) is registered. `existed` is
// true when the name was known here or, as `make` tells, elsewhere.
std::shared_ptr<KernelObject> FindOrCreateNamed(
    const std::string& name, const std::function<std::shared_ptr<KernelObject>(bool& existed)>& make,
    bool& existed);

// A handle for an object found or made by name, as the Create* and Open*
// calls answer: NULL when `object` is null (its error already set) or of
// another kind than T (ERROR_INVALID_HANDLE); else the last error is
// ERROR_ALREADY_EXISTS when `reportExisting` and the name existed, or
// ERROR_SUCCESS.
template <class T>
HANDLE HandleForNamed(std::shared_ptr<KernelObject> object, bool existed, bool reportExisting) {
  if (!object) return nullptr;
  if (!std::dynamic_pointer_cast<T>(object)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  HANDLE handle = NewHandle(std::move(object));
  SetLastError(existed && reportExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

// A file that every process of the user using one name opens. Each open
// holds a shared lock on it; the last one to close removes the file, and a
// file left by processes that died counts as new.
class SharedNameFile {
 public:
  // `init(fd, fresh)` runs while no other process can open or remove the
  // file; `fresh` is true when no other process has the name open (the file
  // is then empty). With `create` false a name nobody holds answers null
  // with ERROR_FILE_NOT_FOUND. `init` answering false fails the open.
  static std::unique_ptr<SharedNameFile> Open(const std::string& prefix, const std::string& name, bool create,
                                              const std::function<bool(int fd, bool fresh)>& init,
                                              bool& fresh);
  ~SharedNameFile();
  SharedNameFile(const SharedNameFile&) = delete;
  SharedNameFile& operator=(const SharedNameFile&) = delete;

  int fd() const { return fd_; }

 private:
  SharedNameFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_;
  std::string path_;
};

}  // namespace mfp
