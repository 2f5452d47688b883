// The temporary metafile of a locally rendered job: created exclusively
// (never an existing file or a link) under the first free number, held as a
// working file (win/workfiles.h) while the job uses it, and deleted by the
// driver whatever became of the job. Metafiles of programs that ended
// without deleting theirs (killed on the way) hold their documents: they
// are swept from the folder before a new one is made.
#include <cstdio>
#include <cstring>

#include "record_stream.h"
#include "ui16/trace.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/kobject.h"
#include "win/workfiles.h"

namespace imgdrv {
namespace {

constexpr const char* kMetafilePattern = "QLIMG*.MET";

bool NameFor(const char* dir, DWORD number, char (&path)[PATH_SIZE]) {
  const int n = std::snprintf(path, sizeof path, "%sQLIMG%lu.MET", dir, static_cast<unsigned long>(number));
  return n > 0 && n < int(sizeof path);
}

}  // namespace

HANDLE CreateTempMetafile(const char* dir, DWORD* number, HANDLE* hold) {
  char path[PATH_SIZE];
  *hold = nullptr;
  const int swept = mfp::SweepWorkingFiles(dir, kMetafilePattern);
  if (swept > 0) Tracef(2, "   %d metafile(s) of ended jobs removed from %s\n", swept, dir);
  for (DWORD n = 0; n < kMetafileAttempts; ++n) {
    if (!NameFor(dir, n, path)) {
      Tracef(1, "ERROR: metafile name too long in %s\n", dir);
      return INVALID_HANDLE_VALUE;
    }
    HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      // Another job's sweep may take a file not yet held: then on.
      if ((*hold = mfp::HoldWorkingFile(path)) == nullptr) {
        CloseHandle(file);
        continue;
      }
      *number = n;
      return file;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      Tracef(2, "ERROR: metafile %s not created (%lu)\n", path, error);
      return INVALID_HANDLE_VALUE;
    }
  }
  Tracef(1, "ERROR: no free metafile name in %s\n", dir);
  return INVALID_HANDLE_VALUE;
}

bool MetafilePath(const PDEVICE* dev, char (&path)[PATH_SIZE]) { return NameFor(dev->szTempDir, dev->ulMetafileNo, path); }

void DeleteTempMetafile(PDEVICE* dev) {
  if (dev->hMetafile && dev->hMetafile != INVALID_HANDLE_VALUE) CloseHandle(dev->hMetafile);
  dev->hMetafile = nullptr;
  char path[PATH_SIZE];
  if (MetafilePath(dev, path) && !DeleteFileA(path))
    Tracef(2, "ERROR: metafile %s not deleted (%lu)\n", path, GetLastError());
  // Let go of only once it is gone.
  if (dev->hMetafileHold) CloseHandle(dev->hMetafileHold);
  dev->hMetafileHold = nullptr;
}

}  // namespace imgdrv
