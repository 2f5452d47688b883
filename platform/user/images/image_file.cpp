// Reading a picture file whole, bounded.
#include "image_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "win/errors.h"
#include "win/paths.h"
#include "win/root_files.h"

namespace mfp::user {

// Opens the mapped path once and takes the type check and the size from that same descriptor, so
// the file measured is the file read; the limit is tested before any buffer is allocated.
bool ReadImageFile(LPCSTR path, size_t most, std::vector<BYTE>& bytes) {
  std::string linuxPath;
  if (!path || !MapPath(path, linuxPath)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the S_ISREG test below
  // then turns it away.
  UniqueFd fd(OpenBeneath(linuxPath, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  if (!fd || fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  if (st.st_size > static_cast<off_t>(most)) {
    SetLastError(ERROR_INVALID_DATA);
    return false;
  }
  bytes.assign(static_cast<size_t>(st.st_size), 0);
  size_t got = 0;
  while (got < bytes.size()) {
    ssize_t n = read(fd.get(), bytes.data() + got, bytes.size() - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  return true;
}

}  // namespace mfp::user
