// A print processor for the spooler's tests. It reads the job's data file
// through the platform's file calls and writes, for each page the job
// marks, "[page n:<bytes>]", or the whole data once when no page is marked;
// then a line with what the spooler told it:
//   "{<printer>|<port>|<document>|<datatype>|<pages>|<size>}"
// A document named "fail" makes it fail with ERROR_INVALID_DATA after the
// first piece. A document named "hang", while the file "C:\\OUT\\hanging"
// does not exist, makes it create that file after the first piece and then
// wait for ever (to be killed in the middle of a delivery).
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "win/errors.h"
#include "win/files.h"
#include "win/printprocessor.h"

namespace {

const char kHanging[] = "C:\\OUT\\hanging";

bool ReadRange(HANDLE file, ULONGLONG start, ULONGLONG end, std::string& out) {
  out.assign(static_cast<size_t>(end - start), '\0');
  if (SetFilePointer(file, static_cast<LONG>(start), nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return false;
  DWORD read = 0;
  return out.empty() ||
         (ReadFile(file, out.data(), static_cast<DWORD>(out.size()), &read, nullptr) && read == out.size());
}

}  // namespace

extern "C" BOOL MfpPrintProcessorJob(const MFP_PRINT_PROCESSOR_JOB* job, MFP_PRINT_PROCESSOR_WRITE write,
                                     void* context) {
  if (!job || job->cbSize != sizeof(MFP_PRINT_PROCESSOR_JOB)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  HANDLE file = CreateFileA(job->pDataFile, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  std::vector<MFP_SPOOL_PAGE> pages(job->pPages, job->pPages + job->cPages);
  if (pages.empty()) pages.push_back({0, job->DataSize});
  BOOL ok = TRUE;
  for (size_t i = 0; ok && i < pages.size(); ++i) {
    std::string bytes;
    ok = ReadRange(file, pages[i].Start, pages[i].End, bytes);
    std::string piece = job->cPages ? "[page " + std::to_string(i + 1) + ":" + bytes + "]" : bytes;
    ok = ok && write(context, piece.data(), static_cast<DWORD>(piece.size()));
    if (ok && strcmp(job->pDocumentName, "hang") == 0 && GetFileAttributesA(kHanging) == INVALID_FILE_ATTRIBUTES) {
      CloseHandle(CreateFileA(kHanging, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
      for (;;) pause();
    }
    if (ok && strcmp(job->pDocumentName, "fail") == 0) {
      SetLastError(ERROR_INVALID_DATA);
      ok = FALSE;
    }
  }
  CloseHandle(file);
  if (!ok) return FALSE;
  std::string told = std::string("{") + job->pPrinterName + "|" + job->pPortName + "|" + job->pDocumentName + "|" +
                     job->pDatatype + "|" + std::to_string(job->cPages) + "|" + std::to_string(job->DataSize) + "}";
  return write(context, told.data(), static_cast<DWORD>(told.size()));
}
