// Files of fixed-size fax records: read as far as their data reach, written
// whole and at once.
#include <cstring>
#include <string>

#include "faxrec/store.h"
#include "win/files.h"
#include "win/windowsx.h"

// Moves arrays of fixed-size records between memory and files. Reading takes the whole file
// through GETFileContent and copies out the records that its real length covers. Writing goes in
// two steps: StageRecordFile fills a temporary file and CommitRecordFile renames it over the
// target, with the staged name as the link between them.
int ReadRecordFile(LPCSTR path, DWORD recordSize, int claimed, int limit, LPVOID* records) {
  *records = nullptr;
  if (recordSize == 0 || claimed <= 0 || limit <= 0) return 0;
  DWORD length = 0;
  BYTE* content = static_cast<BYTE*>(GETFileContent(path, &length));
  if (content == nullptr) return 0;
  // The division drops a record cut short: 1040 bytes of 470-byte records give 2, whatever the
  // caller claims.
  int count = int(length / recordSize);
  if (count > claimed) count = claimed;
  if (count > limit) count = limit;
  if (count > 0) {
    *records = GlobalAllocPtr(GHND, DWORD(count) * recordSize);
    if (*records != nullptr)
      std::memcpy(*records, content, size_t(count) * recordSize);
    else
      count = 0;
  }
  GlobalFreePtr(content);
  return count;
}

BOOL StageRecordFile(LPCSTR path, LPCVOID records, DWORD recordSize, int count, LPSTR staged) {
  staged[0] = '\0';
  if (count < 0 || (count > 0 && records == nullptr)) return 0;
  std::string dir = path;
  const size_t slash = dir.find_last_of("\\/");
  // The temporary file goes into the target's own folder, so the later rename stays on one volume.
  dir = slash == std::string::npos ? "." : dir.substr(0, slash);

  // With 0 as its number, GetTempFileName also creates the file, so a failure from here on has to
  // delete it.
  if (GetTempFileName(dir.c_str(), "REC", 0, staged) == 0) return 0;
  HANDLE file = CreateFile(staged, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  bool ok = file != INVALID_HANDLE_VALUE;
  if (ok) {
    const DWORD size = DWORD(count) * recordSize;
    DWORD done = 0;
    ok = size == 0 || (WriteFile(file, records, size, &done, nullptr) && done == size);
    // The call stands before `&& ok` so that flushing and closing happen even after a failed
    // write.
    ok = FlushFileBuffers(file) && ok;
    ok = CloseHandle(file) && ok;
  }
  if (!ok) {
    DeleteFile(staged);
    staged[0] = '\0';
  }
  return ok ? 1 : 0;
}

BOOL CommitRecordFile(LPCSTR staged, LPCSTR path) {
  if (MoveFileEx(staged, path, MOVEFILE_REPLACE_EXISTING)) return 1;
  DeleteFile(staged);
  return 0;
}

BOOL WriteRecordFile(LPCSTR path, LPCVOID records, DWORD recordSize, int count) {
  char staged[MAX_PATH];
  // A failed staging skips the commit, so the target is not touched.
  return StageRecordFile(path, records, recordSize, count, staged) && CommitRecordFile(staged, path);
}
