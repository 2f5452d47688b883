// A file the application names for a file transfer. On Linux an
// application names its files with its own paths, so the file is made at
// that path as the application itself would make it (relative to its
// current directory), not in the system's Windows drive.
#pragma once

#include <sys/types.h>

#include <string>

#include "win/types.h"

class ApplicationFile {
 public:
  ApplicationFile() = default;
  ~ApplicationFile();
  ApplicationFile(const ApplicationFile&) = delete;
  ApplicationFile& operator=(const ApplicationFile&) = delete;

  // Creates the file anew (replacing what it held); false when it cannot.
  bool Create(const std::string& path);
  // Takes room for the first `size` bytes on the disk where the file
  // system can (the file's length stays), so that they are written faster;
  // false when it cannot, which leaves the file as it was.
  bool Reserve(unsigned long long size);
  // Writes all bytes at `offset`; false on a short or failed write.
  bool WriteAt(unsigned long long offset, const void* data, size_t size);
  // Hands the descriptor over (to a library that closes it).
  int Release();
  // Closes; false when the system reports the data did not reach the file.
  bool Close();
  // Closes and removes the file (a partial one is not left behind).
  void Remove();

  const std::string& Path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};
