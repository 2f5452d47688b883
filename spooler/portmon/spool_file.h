// The private file an LPR byte-counting job is spooled to, so that its
// exact length can be announced, and the sweep of such files that a
// process ended without removing.
#pragma once

#include <string>

#include "win/types.h"

namespace tcpmon {

// The folder of the monitor's files, <Windows>\SPOOL\PRINTERS (made when
// missing), without a final separator. False with the error set.
bool LprSpoolFolder(std::string& folder);

// Deletes the "LPR*.TMP" files of `folder` that no running print holds:
// a spool file is locked by its handle for as long as its job lives, so a
// file without the lock was left by a process that ended (killed, or
// crashed) and holds a copy of a document nobody will send. A file that
// is still empty is left alone for a minute, the time between its
// creation and its lock. Answers how many were deleted.
int SweepLeftSpoolFiles(const std::string& folder);

class SpoolFile {
 public:
  SpoolFile() = default;
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;
  ~SpoolFile() { Discard(); }

  // Sweeps the folder, then makes a new file "LPR????.TMP" in it, open
  // for writing and reading (others may read) and locked until Discard.
  bool Create();
  // Writes all of `data` or, failing, none of it (the file is cut back).
  bool Append(const void* data, DWORD size);
  // Goes back to the start for reading; the file's size out.
  bool Rewind(ULONGLONG& size);
  // The open file, for sending it.
  HANDLE handle() const { return handle_; }
  // Closes and deletes the file.
  void Discard();
  bool active() const { return !path_.empty(); }

 private:
  std::string path_;  // Windows path
  HANDLE handle_ = nullptr;
  ULONGLONG committed_ = 0;  // bytes of whole appends
};

}  // namespace tcpmon
