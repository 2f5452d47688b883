// PPR.DLL: renders a record-stream job the spooler delivers. The printer's
// printer data name the render library ("RenderLib") and the output module
// ("Ocm"), else its driver files do (the entries holding "E.DLL" and
// "O.DLL"), as for the printer driver's local rendering; the job's data file is handed to ImeRender with the whole
// document already posted, and what the module writes goes to the
// spooler's writer.
//
// Failures answer FALSE with the last error set and a line in the engine's
// log: ERROR_PRINT_CANCELLED when the writer refused (the port failed or
// the job was deleted), ERROR_INVALID_DATA when the job could not be
// rendered, ERROR_MOD_NOT_FOUND when the render library is missing.
#include <cstring>
#include <string>
#include <vector>

#include "imgengine/ime.h"
#include "imgengine/job_log.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/module.h"
#include "win/printerdata.h"
#include "win/printprocessor.h"
#include "win/registry.h"
#include "win/spooler.h"

namespace {

constexpr DWORD kValueSize = 260;

struct Writer {
  MFP_PRINT_PROCESSOR_WRITE write;
  void* context;
  bool refused = false;
};

BOOL WriteOut(void* context, const void* data, DWORD count) {
  auto* w = static_cast<Writer*>(context);
  if (w->refused) return FALSE;
  if (count && !w->write(w->context, data, count)) w->refused = true;
  return w->refused ? FALSE : TRUE;
}

// The entry of the printer's driver files that holds `suffix` ("O.DLL"),
// as the printer driver finds its companion files; empty when none does.
std::string DependentFile(HANDLE printer, const char* suffix) {
  DWORD needed = 0;
  GetPrinterA(printer, 2, nullptr, 0, &needed);
  if (needed == 0) return "";
  std::vector<BYTE> info(needed);
  if (!GetPrinterA(printer, 2, info.data(), needed, &needed)) return "";
  const char* driver = reinterpret_cast<PRINTER_INFO_2A*>(info.data())->pDriverName;
  if (!driver || !*driver) return "";
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, (std::string(MFP_DRIVERS_KEY "\\") + driver).c_str(), 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return "";
  DWORD type = 0, size = 0;
  std::string found;
  if (RegQueryValueExA(key, "Dependent Files", nullptr, &type, nullptr, &size) == ERROR_SUCCESS && size > 0) {
    std::vector<char> list(size + 2, '\0');  // two more zeros, so that the walk ends
    if (RegQueryValueExA(key, "Dependent Files", nullptr, &type, reinterpret_cast<BYTE*>(list.data()), &size) ==
        ERROR_SUCCESS)
      for (const char* entry = list.data(); *entry; entry += std::strlen(entry) + 1)
        if (std::strstr(entry, suffix)) {
          found = entry;
          break;
        }
  }
  RegCloseKey(key);
  return found;
}

// A file name from the printer's printer data `name`, else its driver file
// holding `suffix`, else `fallback`.
std::string CompanionFile(const char* printer, const char* name, const char* suffix, const char* fallback) {
  HANDLE handle = nullptr;
  if (!OpenPrinterA(const_cast<LPSTR>(printer), &handle, nullptr)) return fallback;
  char value[kValueSize + 1] = {};
  DWORD type = 0, needed = 0;
  const DWORD read = GetPrinterDataA(handle, const_cast<LPSTR>(name), &type, reinterpret_cast<LPBYTE>(value),
                                     kValueSize, &needed);
  std::string file = read == ERROR_SUCCESS && type == REG_SZ ? value : "";
  if (file.empty()) file = DependentFile(handle, suffix);
  ClosePrinter(handle);
  return file.empty() ? fallback : file;
}

DWORD Render(const MFP_PRINT_PROCESSOR_JOB& job, Writer& writer, ime::JobLog& log, LogContext* logContext) {
  const std::string library =
      ime::WithDllExtension(CompanionFile(job.pPrinterName, "RenderLib", "E.DLL", "imgengine.dll"));
  const std::string module = CompanionFile(job.pPrinterName, "Ocm", "O.DLL", "");
  if (library.find_first_of("\\/:") != std::string::npos) {
    log.Error("the render library must be named without a path: %s", library.c_str());
    return ERROR_INVALID_DATA;
  }
  HMODULE engine = LoadLibraryA(library.c_str());
  if (!engine) {
    log.Error("the render library %s cannot be loaded: %s", library.c_str(), mfp::LastModuleLoadError().c_str());
    return ERROR_MOD_NOT_FOUND;
  }
  auto render = reinterpret_cast<ImeRenderFn>(GetProcAddress(engine, IME_RENDER_EXPORT));
  HANDLE file = CreateFileA(job.pDataFile, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  RenderChannel* channel = ime::CreateRenderChannel();
  DWORD error = ERROR_SUCCESS;
  if (!render) {
    log.Error("the render library %s has no " IME_RENDER_EXPORT, library.c_str());
    error = ERROR_PROC_NOT_FOUND;
  } else if (file == INVALID_HANDLE_VALUE) {
    log.Error("the job's data %s cannot be opened (%lu)", job.pDataFile, static_cast<unsigned long>(GetLastError()));
    error = ERROR_INVALID_DATA;
  } else if (!channel) {
    error = ERROR_NOT_ENOUGH_MEMORY;
  } else if (job.DataSize > 0xFFFFFFFFull) {
    log.Error("the job's data of %llu bytes is larger than a record stream may be",
              static_cast<unsigned long long>(job.DataSize));
    error = ERROR_INVALID_DATA;
  } else {
    // The data file is complete: the whole document is there at once.
    ime::PostDocumentEnd(channel, static_cast<DWORD>(job.DataSize));
    const RenderOptions options{sizeof(RenderOptions), 0, 0, {}};
    const DWORD answer = render(job.pPrinterName, job.JobId, channel, module.empty() ? nullptr : module.c_str(),
                                &options, logContext, file, &writer, 0, 0, WriteOut);
    if (writer.refused) error = ERROR_PRINT_CANCELLED;
    else if (answer != 0) error = ERROR_INVALID_DATA;
    if (answer != 0) log.Error("job %lu of printer %s was not printed (engine answer %lu)",
                               static_cast<unsigned long>(job.JobId), job.pPrinterName,
                               static_cast<unsigned long>(answer));
  }
  ime::DestroyRenderChannel(channel);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  FreeLibrary(engine);
  return error;
}

}  // namespace

extern "C" BOOL MfpPrintProcessorJob(const MFP_PRINT_PROCESSOR_JOB* job, MFP_PRINT_PROCESSOR_WRITE write,
                                     void* context) {
  if (!job || job->cbSize != sizeof(MFP_PRINT_PROCESSOR_JOB) || !write || !job->pPrinterName || !job->pDataFile) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  LogContext* logContext = ime::CreateLogContext(ime::LogFilePath());
  DWORD error = ERROR_NOT_ENOUGH_MEMORY;
  if (logContext) {
    ime::JobLog log(logContext, "PrintProcessor");
    Writer writer{write, context};
    error = Render(*job, writer, log, logContext);
  }
  ime::FreeLogContext(logContext);
  SetLastError(error);
  return error == ERROR_SUCCESS ? TRUE : FALSE;
}
