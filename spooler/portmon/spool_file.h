// The private file an LPR byte-counting job is spooled to, so that its
// exact length can be announced.
#pragma once

#include <string>

#include "win/types.h"

namespace tcpmon {

class SpoolFile {
 public:
  SpoolFile() = default;
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;
  ~SpoolFile() { Discard(); }

  // A new file "LPR????.TMP" in <Windows>\SPOOL\PRINTERS (made when
  // missing), open for writing with shared reading.
  bool Create();
  // Writes all of `data` or, failing, none of it (the file is cut back).
  bool Append(const void* data, DWORD size);
  // Closes the writing handle and opens the file for reading; its size out.
  bool Reopen(ULONGLONG& size);
  bool Read(void* buffer, DWORD size, DWORD& got);
  // Closes and deletes the file.
  void Discard();
  bool active() const { return !path_.empty(); }

 private:
  std::string path_;  // Windows path
  HANDLE handle_ = nullptr;
  ULONGLONG committed_ = 0;  // bytes of whole appends
};

}  // namespace tcpmon
