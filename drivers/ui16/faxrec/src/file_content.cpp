// Reading whole files of the fax records.
#include "faxrec/store.h"
#include "win/files.h"
#include "win/windowsx.h"

namespace {

const DWORD kStandIn = 32;  // the zero block answered for a missing or empty file

}  // namespace

LPVOID GETFileContent(LPCSTR path, LPDWORD length) {
  if (length != nullptr) *length = 0;
  HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
  if (file == INVALID_HANDLE_VALUE) return GlobalAllocPtr(GHND, kStandIn);
  const DWORD size = GetFileSize(file, nullptr);
  LPVOID block = nullptr;
  if (size != INVALID_FILE_SIZE && size > 0) {
    block = GlobalAllocPtr(GHND, size);
    DWORD done = 0;
    // A short read counts as a failure: the partly filled block is freed and not handed out.
    if (block != nullptr && (!ReadFile(file, block, size, &done, nullptr) || done != size)) {
      GlobalFreePtr(block);
      block = nullptr;
    } else if (block != nullptr && length != nullptr) {
      *length = size;
    }
  }
  CloseHandle(file);
  return block != nullptr ? block : GlobalAllocPtr(GHND, kStandIn);
}
