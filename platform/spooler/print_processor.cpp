// The print-processor hook: load the printer's processor module by name and
// let it render a record-stream job into the port's writer.
#include "print_processor.h"

#include "printer_registry.h"
#include "win/errors.h"
#include "win/module.h"
#include "win/printprocessor.h"
#include "win/registry.h"
#include "win/strings.h"

namespace mfp::spool {
namespace {

struct WriteContext {
  const std::function<bool(const void*, DWORD)>* write;
};

BOOL WriteThunk(void* context, const void* data, DWORD size) {
  auto* ctx = static_cast<WriteContext*>(context);
  if (size == 0) return TRUE;
  if (!data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return (*ctx->write)(data, size) ? TRUE : FALSE;
}

}  // namespace

std::string RegisteredProcessorFile(const std::string& name) {
  if (name.empty() || name.find('\\') != std::string::npos) return {};
  HKEY key = nullptr;
  std::string path = std::string(MFP_PRINT_PROCESSORS_KEY "\\") + name;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  std::string file = QueryString(key, "Driver");
  RegCloseKey(key);
  return file;
}

std::unique_ptr<LoadedProcessor> LoadedProcessor::Load(const std::string& printer, DWORD& error) {
  PrinterRecord p;
  if (printer.empty() || LoadPrinter(printer, p) != ERROR_SUCCESS || p.printProcessor.empty() ||
      lstrcmpi(p.printProcessor.c_str(), MFP_DEFAULT_PRINT_PROCESSOR) == 0) {
    error = ERROR_UNKNOWN_PRINTPROCESSOR;
    return nullptr;
  }
  // A registered name gives its module file; otherwise the value is the
  // module's own name ("PPR.DLL").
  std::string file = RegisteredProcessorFile(p.printProcessor);
  if (file.empty()) file = p.printProcessor;
  HMODULE module = LoadLibraryA(file.c_str());
  if (!module) {
    error = GetLastError() ? GetLastError() : static_cast<DWORD>(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  FARPROC entry = GetProcAddress(module, MFP_PRINT_PROCESSOR_ENTRY);
  if (!entry) {
    error = ERROR_PROC_NOT_FOUND;
    FreeLibrary(module);
    return nullptr;
  }
  return std::unique_ptr<LoadedProcessor>(
      new LoadedProcessor(static_cast<void*>(module), reinterpret_cast<void*>(entry)));
}

LoadedProcessor::~LoadedProcessor() { FreeLibrary(static_cast<HMODULE>(module_)); }

DWORD LoadedProcessor::Run(const JobRecord& record, const std::vector<PageEntry>& pages, uint64_t dataSize,
                           const std::function<bool(const void*, DWORD)>& write) {
  std::vector<MFP_SPOOL_PAGE> pageList;
  for (const PageEntry& p : pages) pageList.push_back({p.start, p.end});
  std::string printer = GetField(record.printer), port = GetField(record.port);
  std::string output = GetField(record.outputFile), document = GetField(record.document);
  std::string datatype = GetField(record.datatype), dataFile = DataWindowsPath(record.jobId);
  MFP_PRINT_PROCESSOR_JOB job = {};
  job.cbSize = sizeof job;
  job.JobId = record.jobId;
  job.pPrinterName = printer.c_str();
  job.pPortName = port.c_str();
  job.pOutputFile = output.empty() ? nullptr : output.c_str();
  job.pDocumentName = document.c_str();
  job.pDatatype = datatype.c_str();
  job.pDataFile = dataFile.c_str();
  job.DataSize = dataSize;
  job.cPages = static_cast<DWORD>(pageList.size());
  job.pPages = pageList.empty() ? nullptr : pageList.data();

  WriteContext context{&write};
  auto entry = reinterpret_cast<MFP_PRINT_PROCESSOR_JOB_PROC>(entry_);
  SetLastError(ERROR_SUCCESS);
  if (entry(&job, WriteThunk, &context)) return ERROR_SUCCESS;
  DWORD error = GetLastError();
  return error ? error : static_cast<DWORD>(ERROR_GEN_FAILURE);
}

}  // namespace mfp::spool
