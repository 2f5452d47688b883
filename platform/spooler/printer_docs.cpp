// Documents on a printer handle: StartDocPrinter to EndDocPrinter.
#include "printer_handle.h"
#include "printer_registry.h"
#include "win/printprocessor.h"
#include "win/spooler.h"

using namespace mfp::spool;

namespace {

// The running document of a printer handle, or null with the last error.
std::shared_ptr<JobWriter> RunningJob(HANDLE hPrinter, bool take) {
  std::shared_ptr<PrinterObject> printer = LookupPrinter(hPrinter);
  if (!printer) return nullptr;
  std::lock_guard<std::mutex> lock(printer->mutex);
  std::shared_ptr<JobWriter> job = printer->job;
  if (!job) SetLastError(ERROR_SPL_NO_STARTDOC);
  if (take) printer->job.reset();
  return job;
}

BOOL Answer(DWORD error) { return error == ERROR_SUCCESS ? TRUE : FailWith(error); }

}  // namespace

extern "C" DWORD StartDocPrinterA(HANDLE hPrinter, DWORD Level, LPBYTE pDocInfo) {
  std::shared_ptr<PrinterObject> printer = LookupPrinter(hPrinter);
  if (!printer) return 0;
  if (Level != 1) return FailWith(ERROR_INVALID_LEVEL);
  if (!pDocInfo) return FailWith(ERROR_INVALID_PARAMETER);
  const auto& doc = *reinterpret_cast<const DOC_INFO_1A*>(pDocInfo);
  std::lock_guard<std::mutex> lock(printer->mutex);
  if (printer->job) return FailWith(ERROR_INVALID_PRINTER_STATE);
  PrinterRecord p;
  if (DWORD error = LoadPrinter(printer->name, p)) return FailWith(error);

  JobRequest request;
  request.printer = p.name;
  request.port = p.port;
  request.outputFile = doc.pOutputFile ? doc.pOutputFile : "";
  request.document = doc.pDocName ? doc.pDocName : "";
  // The document's datatype, else the handle's, else the printer's.
  const char* datatype = doc.pDatatype && *doc.pDatatype ? doc.pDatatype
                         : !printer->datatype.empty()    ? printer->datatype.c_str()
                         : !p.datatype.empty()           ? p.datatype.c_str()
                                                         : MFP_DATATYPE_RAW;
  request.datatype = CanonicalDatatype(datatype);
  if (request.datatype.empty()) return FailWith(ERROR_INVALID_DATATYPE);
  DWORD error = ERROR_SUCCESS;
  std::shared_ptr<JobWriter> job = JobWriter::Create(request, error);
  if (!job) return FailWith(error);
  printer->job = job;
  return job->id();
}

extern "C" BOOL StartPagePrinter(HANDLE hPrinter) {
  std::shared_ptr<JobWriter> job = RunningJob(hPrinter, false);
  return job ? Answer(job->StartPage()) : FALSE;
}

extern "C" BOOL WritePrinter(HANDLE hPrinter, LPVOID pBuf, DWORD cbBuf, LPDWORD pcWritten) {
  if (pcWritten) *pcWritten = 0;
  std::shared_ptr<JobWriter> job = RunningJob(hPrinter, false);
  if (!job) return FALSE;
  DWORD error = job->Write(pBuf, cbBuf);
  if (error == ERROR_SUCCESS && pcWritten) *pcWritten = cbBuf;
  return Answer(error);
}

extern "C" BOOL EndPagePrinter(HANDLE hPrinter) {
  std::shared_ptr<JobWriter> job = RunningJob(hPrinter, false);
  return job ? Answer(job->EndPage()) : FALSE;
}

// A document that could not be written whole stays running, for
// AbortPrinter.
extern "C" BOOL EndDocPrinter(HANDLE hPrinter) {
  std::shared_ptr<JobWriter> job = RunningJob(hPrinter, false);
  if (!job) return FALSE;
  const DWORD error = job->Close();
  if (!job->IsOpen()) RunningJob(hPrinter, true);
  return Answer(error);
}

extern "C" BOOL AbortPrinter(HANDLE hPrinter) {
  std::shared_ptr<JobWriter> job = RunningJob(hPrinter, true);
  return job ? Answer(job->Abort()) : FALSE;
}
