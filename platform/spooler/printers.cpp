// Printers through the 32-bit spooler calls: open, read, change, list,
// add and delete them, and their printer data.
#include <cstring>
#include <vector>

#include "info_buffer.h"
#include "ports.h"
#include "printer_handle.h"
#include "printer_registry.h"
#include "win/errors.h"
#include "win/printprocessor.h"
#include "win/spooler.h"
#include "win/strings.h"
#include "win/system.h"

namespace mfp::spool {

// Answers the printer calls from registry records, the spool queue and the table of open handles.
// A handle carries the printer's name, a default datatype and perhaps a running job, so calls that
// need settings load the record again and see what other handles have changed. For reading,
// records pass through PackPrinters, which picks the fill function for the level and lays the
// result out in the caller's buffer. For writing, FromLevel2 merges the caller's structure into a
// PrinterRecord, which is then stored whole. Jobs are tied to a printer by name alone.
std::shared_ptr<PrinterObject> LookupPrinter(HANDLE handle) {
  std::shared_ptr<PrinterObject> printer = LookupHandleAs<PrinterObject>(handle);
  if (!printer) SetLastError(ERROR_INVALID_HANDLE);
  return printer;
}

// The result has the constant's own spelling, whatever case the caller used, so later code can
// compare it exactly. Null, empty and unknown names all give an empty string; a caller that
// accepts a missing datatype has to test for that first.
std::string CanonicalDatatype(const char* datatype) {
  if (!datatype) return {};
  if (lstrcmpi(datatype, MFP_DATATYPE_RAW) == 0) return MFP_DATATYPE_RAW;
  if (lstrcmpi(datatype, MFP_DATATYPE_RECORD_STREAM) == 0) return MFP_DATATYPE_RECORD_STREAM;
  return {};
}

// The ids are a snapshot: a job can finish or be deleted by another process before the caller acts
// on its id.
std::vector<DWORD> JobsOfPrinter(const std::string& printer) {
  std::vector<DWORD> ids;
  std::vector<SpoolJobInfo> jobs;
  ListSpoolJobs(jobs);
  for (const SpoolJobInfo& job : jobs)
    if (lstrcmpi(job.printer.c_str(), printer.c_str()) == 0) ids.push_back(job.id);
  return ids;
}

}  // namespace mfp::spool

using namespace mfp::spool;

namespace {

// Null and "" both stand for this machine. Any other name counts as remote, even if it happens to
// be this machine's own.
bool LocalServer(const char* name) { return !name || !*name; }

// Building a std::string from a null pointer is undefined, so optional structure fields go through
// here.
std::string Text(const char* s) { return s ? s : ""; }

// The settings record the caller hands in: its size is the public part's
// dmSize plus dmDriverExtra (the 16-bit words at 36 and 38).
bool CopyDevMode(const struct _devicemodeA* devMode, PrinterRecord& p) {
  // No settings record is a success that leaves p as it was: a change keeps the stored settings,
  // and a new printer has none.
  if (!devMode) return true;
  const BYTE* bytes = reinterpret_cast<const BYTE*>(devMode);
  WORD size = 0, extra = 0;
  // Copying the words out puts no demand on the alignment of the caller's pointer.
  memcpy(&size, bytes + 36, sizeof size);
  memcpy(&extra, bytes + 38, sizeof extra);
  // The two size words end at byte 40, so a smaller dmSize would not even cover the fields just
  // read.
  if (size < 40) return false;
  // The driver's private bytes follow the public part directly: dmSize 156 with dmDriverExtra 100
  // copies 256 bytes. The sum is made as an int, so two WORDs cannot wrap.
  p.devMode.assign(bytes, bytes + size + extra);
  p.hasDevMode = true;
  return true;
}

// A printer name may not hold a comma, so the first comma in this text always ends the name.
std::string Description(const PrinterRecord& p) { return p.name + "," + p.driver + "," + p.location; }

// The fill functions are templates because the writer PackInfo passes to its callback depends on
// the record type. Strings go through the writer, so the record points at the writer's text and
// not into the temporary PrinterRecord.
template <class W>
void FillLevel1(W& w, size_t i, const PrinterRecord& p) {
  PRINTER_INFO_1A& r = w.record(i);
  r.Flags = PRINTER_ENUM_ICON8;
  r.pDescription = w.Text(Description(p));
  r.pName = w.Text(p.name);
  r.pComment = w.Text(p.comment);
}

// The job count comes in ready made, which keeps queue access out of the packing step.
template <class W>
void FillLevel2(W& w, size_t i, const PrinterRecord& p, DWORD jobs) {
  PRINTER_INFO_2A& r = w.record(i);
  // A null server name marks the printer as local.
  r.pServerName = nullptr;
  r.pPrinterName = w.Text(p.name);
  r.pShareName = w.Text(p.shareName);
  r.pPortName = w.Text(p.port);
  r.pDriverName = w.Text(p.driver);
  r.pComment = w.Text(p.comment);
  r.pLocation = w.Text(p.location);
  // A printer without stored settings reports null, not a pointer to an empty block.
  r.pDevMode = p.hasDevMode ? static_cast<struct _devicemodeA*>(w.Block(p.devMode.data(), p.devMode.size())) : nullptr;
  r.pSepFile = w.Text(p.sepFile);
  r.pPrintProcessor = w.Text(p.printProcessor);
  r.pDatatype = w.Text(p.datatype);
  r.pParameters = w.Text(p.parameters);
  r.pSecurityDescriptor = nullptr;
  r.Attributes = p.attributes;
  r.Priority = p.priority;
  r.DefaultPriority = p.defaultPriority;
  r.StartTime = p.startTime;
  r.UntilTime = p.untilTime;
  // Status is fixed at zero; of the queue's condition, a caller sees just the number of jobs in
  // cJobs.
  r.Status = 0;
  r.cJobs = jobs;
  r.AveragePPM = 0;
}

// Of the three levels, this one alone carries the two timeouts.
template <class W>
void FillLevel5(W& w, size_t i, const PrinterRecord& p) {
  PRINTER_INFO_5A& r = w.record(i);
  r.pPrinterName = w.Text(p.name);
  r.pPortName = w.Text(p.port);
  r.Attributes = p.attributes;
  r.DeviceNotSelectedTimeout = p.dnsTimeout;
  r.TransmissionRetryTimeout = p.txTimeout;
}

// Serves GetPrinterA with a vector of one and EnumPrintersA with the whole list, so both lay
// records out alike.
BOOL PackPrinters(const std::vector<PrinterRecord>& printers, DWORD level, LPBYTE buffer, DWORD cbBuf,
                  LPDWORD pcbNeeded) {
  switch (level) {
    case 1:
      return PackInfo<PRINTER_INFO_1A>(buffer, cbBuf, pcbNeeded, printers.size(), [&](auto& w) {
        for (size_t i = 0; i < printers.size(); ++i) FillLevel1(w, i, printers[i]);
      });
    case 2: {
      // Kept parallel to printers: jobs[i] belongs to printers[i]. Each count lists the whole
      // queue again, so the cost grows with printers times jobs.
      std::vector<DWORD> jobs;
      for (const PrinterRecord& p : printers) jobs.push_back(static_cast<DWORD>(JobsOfPrinter(p.name).size()));
      return PackInfo<PRINTER_INFO_2A>(buffer, cbBuf, pcbNeeded, printers.size(), [&](auto& w) {
        for (size_t i = 0; i < printers.size(); ++i) FillLevel2(w, i, printers[i], jobs[i]);
      });
    }
    case 5:
      return PackInfo<PRINTER_INFO_5A>(buffer, cbBuf, pcbNeeded, printers.size(), [&](auto& w) {
        for (size_t i = 0; i < printers.size(); ++i) FillLevel5(w, i, printers[i]);
      });
    default:
      // Both callers turn other levels away before loading anything; a new level has to be added
      // to their checks as well as here.
      return FailWith(ERROR_INVALID_LEVEL);
  }
}

// A printer record from PRINTER_INFO_2 (names checked by the caller).
DWORD FromLevel2(const PRINTER_INFO_2A& info, PrinterRecord& p) {
  // Port and driver are the required fields; the others have a default or may be empty.
  if (!info.pPortName || !*info.pPortName || !info.pDriverName || !*info.pDriverName) return ERROR_INVALID_PARAMETER;
  if (DWORD error = CheckPrinterPort(info.pPortName)) return error;
  p.port = info.pPortName;
  p.driver = info.pDriverName;
  p.printProcessor = info.pPrintProcessor && *info.pPrintProcessor ? info.pPrintProcessor : MFP_DEFAULT_PRINT_PROCESSOR;
  // Missing and unknown part ways here: a missing datatype becomes raw, while an unknown one
  // becomes empty and is refused on the next line.
  p.datatype = info.pDatatype && *info.pDatatype ? CanonicalDatatype(info.pDatatype) : MFP_DATATYPE_RAW;
  if (p.datatype.empty()) return ERROR_INVALID_DATATYPE;
  // A null text clears the field instead of keeping the stored one, so a caller changing one
  // setting should pass back the others it read. Only the settings record is kept on null.
  p.comment = Text(info.pComment);
  p.location = Text(info.pLocation);
  p.shareName = Text(info.pShareName);
  p.sepFile = Text(info.pSepFile);
  p.parameters = Text(info.pParameters);
  // Level 2 has no timeouts, so p keeps those it came with: the loaded ones on a change, the
  // defaults 15000 and 45000 on an add.
  p.attributes = info.Attributes;
  p.priority = info.Priority;
  p.defaultPriority = info.DefaultPriority;
  p.startTime = info.StartTime;
  p.untilTime = info.UntilTime;
  // By now p is partly overwritten, so after any error the caller must drop it and not store it.
  if (!CopyDevMode(info.pDevMode, p)) return ERROR_INVALID_PARAMETER;
  return ERROR_SUCCESS;
}

// The name is taken from the record, so the handle has the registry's spelling and not the one the
// caller typed. An empty datatype means that the opener chose no default.
HANDLE OpenPrinterHandle(const PrinterRecord& p, const std::string& datatype) {
  auto object = std::make_shared<PrinterObject>();
  object->name = p.name;
  object->datatype = datatype;
  return mfp::NewHandle(object);
}

}  // namespace

// The out handle is cleared before the lookup, so a later failure leaves null there and not an old
// value.
extern "C" BOOL OpenPrinterA(LPSTR pPrinterName, LPHANDLE phPrinter, LPPRINTER_DEFAULTSA pDefault) {
  if (!phPrinter) return FailWith(ERROR_INVALID_PARAMETER);
  *phPrinter = nullptr;
  PrinterRecord p;
  // Any load error is reported as a bad name. A null name, which could ask for the server itself,
  // is refused too.
  if (!pPrinterName || LoadPrinter(pPrinterName, p) != ERROR_SUCCESS) return FailWith(ERROR_INVALID_PRINTER_NAME);
  std::string datatype;
  // The datatype is the one default that is read; a null or empty one is allowed and leaves the
  // choice open.
  if (pDefault && pDefault->pDatatype && *pDefault->pDatatype) {
    datatype = CanonicalDatatype(pDefault->pDatatype);
    if (datatype.empty()) return FailWith(ERROR_INVALID_DATATYPE);
  }
  *phPrinter = OpenPrinterHandle(p, datatype);
  return TRUE;
}

extern "C" BOOL ClosePrinter(HANDLE hPrinter) {
  std::shared_ptr<PrinterObject> printer = LookupPrinter(hPrinter);
  if (!printer) return FALSE;
  std::shared_ptr<JobWriter> job;
  {
    // Swapping the job out under the lock means that just one of two closing threads gets it, and
    // that the slower Close below runs without holding the mutex.
    std::lock_guard<std::mutex> lock(printer->mutex);
    job.swap(printer->job);
  }
  if (job) job->Close();
  return CloseHandle(hPrinter);
}

extern "C" BOOL GetPrinterA(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf, LPDWORD pcbNeeded) {
  // Cleared first, so a failure before packing does not leave an old size for the caller to
  // allocate.
  if (pcbNeeded) *pcbNeeded = 0;
  std::shared_ptr<PrinterObject> printer = LookupPrinter(hPrinter);
  if (!printer) return FALSE;
  if (Level != 1 && Level != 2 && Level != 5) return FailWith(ERROR_INVALID_LEVEL);
  std::vector<PrinterRecord> one(1);
  // If the printer was deleted while this handle stayed open, the call fails here with the
  // loader's error.
  if (DWORD error = LoadPrinter(printer->name, one[0])) return FailWith(error);
  return PackPrinters(one, Level, pPrinter, cbBuf, pcbNeeded);
}

// Works as load, change, store: the current record is read first, so fields that the given level
// lacks survive the write.
extern "C" BOOL SetPrinterA(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD Command) {
  std::shared_ptr<PrinterObject> printer = LookupPrinter(hPrinter);
  if (!printer) return FALSE;
  PrinterRecord p;
  if (DWORD error = LoadPrinter(printer->name, p)) return FailWith(error);
  // Level 0 carries a command instead of a record, and pPrinter is not looked at. Purging is the
  // one command carried out; pausing and resuming are refused.
  if (Level == 0) {
    if (Command != PRINTER_CONTROL_PURGE) return FailWith(ERROR_INVALID_PRINTER_COMMAND);
    for (DWORD id : JobsOfPrinter(p.name)) mfp::DeleteSpoolJob(id);
    return TRUE;
  }
  if (Command != 0) return FailWith(ERROR_INVALID_PRINTER_COMMAND);
  if (!pPrinter) return FailWith(ERROR_INVALID_PARAMETER);
  DWORD error = ERROR_SUCCESS;
  if (Level == 2) {
    const auto& info = *reinterpret_cast<const PRINTER_INFO_2A*>(pPrinter);
    // The name is the registry key, so it cannot be changed here. Null or the same name in another
    // case is accepted, and the stored spelling stays.
    if (info.pPrinterName && lstrcmpi(info.pPrinterName, p.name.c_str()) != 0)
      return FailWith(ERROR_INVALID_PRINTER_NAME);
    error = FromLevel2(info, p);
  } else if (Level == 5) {
    const auto& info = *reinterpret_cast<const PRINTER_INFO_5A*>(pPrinter);
    if (info.pPrinterName && lstrcmpi(info.pPrinterName, p.name.c_str()) != 0)
      return FailWith(ERROR_INVALID_PRINTER_NAME);
    // Level 5 replaces the port, the attributes and the timeouts; driver, datatype and texts stay
    // as loaded.
    if (!info.pPortName || !*info.pPortName) return FailWith(ERROR_INVALID_PARAMETER);
    if (DWORD check = CheckPrinterPort(info.pPortName)) return FailWith(check);
    p.port = info.pPortName;
    p.attributes = info.Attributes;
    p.dnsTimeout = info.DeviceNotSelectedTimeout;
    p.txTimeout = info.TransmissionRetryTimeout;
  } else {
    return FailWith(ERROR_INVALID_LEVEL);
  }
  // An error from FromLevel2 skips the store, so a refused change leaves the registry as it was.
  if (error == ERROR_SUCCESS) error = StorePrinter(p, false);
  return error == ERROR_SUCCESS ? TRUE : FailWith(error);
}

extern "C" BOOL EnumPrintersA(DWORD Flags, LPSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf, LPDWORD pcbNeeded,
                              LPDWORD pcReturned) {
  if (pcbNeeded) *pcbNeeded = 0;
  if (pcReturned) *pcReturned = 0;
  if (Level != 1 && Level != 2 && Level != 5) return FailWith(ERROR_INVALID_LEVEL);
  std::vector<PrinterRecord> printers;
  // PRINTER_ENUM_NAME with a null name lists this machine's printers; with the name of another
  // server the call succeeds with an empty list.
  const bool local = (Flags & PRINTER_ENUM_LOCAL) || ((Flags & PRINTER_ENUM_NAME) && LocalServer(Name));
  if (local) {
    for (const std::string& name : PrinterNames()) {
      PrinterRecord p;
      // A printer removed between the listing and this load is left out instead of failing the
      // whole call.
      if (LoadPrinter(name, p) == ERROR_SUCCESS) printers.push_back(std::move(p));
    }
  }
  if (!PackPrinters(printers, Level, pPrinterEnum, cbBuf, pcbNeeded)) return FALSE;
  // Set only once the records are in the buffer, so the count stays 0 when the buffer is too
  // small.
  if (pcReturned) *pcReturned = static_cast<DWORD>(printers.size());
  return TRUE;
}

// Success is a handle and failure is null, so errors are set by hand here instead of through
// FailWith, which answers with a BOOL.
extern "C" HANDLE AddPrinterA(LPSTR pName, DWORD Level, LPBYTE pPrinter) {
  if (!LocalServer(pName)) {
    SetLastError(ERROR_INVALID_NAME);
    return nullptr;
  }
  if (Level != 2) {
    SetLastError(ERROR_INVALID_LEVEL);
    return nullptr;
  }
  if (!pPrinter) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const auto& info = *reinterpret_cast<const PRINTER_INFO_2A*>(pPrinter);
  PrinterRecord p;
  if (!ValidPrinterName(info.pPrinterName)) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return nullptr;
  }
  p.name = info.pPrinterName;
  DWORD error = FromLevel2(info, p);
  // With create set, an existing printer of that name is an error and is not overwritten.
  if (error == ERROR_SUCCESS) error = StorePrinter(p, true);
  // Reading the record back gives the handle what the registry now holds and shows that the new
  // key can be loaded.
  if (error == ERROR_SUCCESS) error = LoadPrinter(p.name, p);
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    return nullptr;
  }
  // The new handle belongs to the caller, who ends it with ClosePrinter.
  return OpenPrinterHandle(p, "");
}

// The jobs go before the key. As they are found by name, any left behind would turn up under a new
// printer of the same name. The handle itself stays open and still needs ClosePrinter.
extern "C" BOOL DeletePrinter(HANDLE hPrinter) {
  std::shared_ptr<PrinterObject> printer = LookupPrinter(hPrinter);
  if (!printer) return FALSE;
  for (DWORD id : JobsOfPrinter(printer->name)) mfp::DeleteSpoolJob(id);
  DWORD error = RemovePrinter(printer->name);
  return error == ERROR_SUCCESS ? TRUE : FailWith(error);
}

// The printer data calls return the error code itself, not a BOOL, so a bad handle is reported as
// the return value too.
extern "C" DWORD GetPrinterDataA(HANDLE hPrinter, LPSTR pValueName, LPDWORD pType, LPBYTE pData, DWORD nSize,
                                 LPDWORD pcbNeeded) {
  if (pcbNeeded) *pcbNeeded = 0;
  std::shared_ptr<PrinterObject> printer = LookupPrinter(hPrinter);
  if (!printer) return ERROR_INVALID_HANDLE;
  if (!pValueName) return ERROR_INVALID_PARAMETER;
  return mfp::GetPrinterDataByName(printer->name.c_str(), pValueName, pType, pData, nSize, pcbNeeded);
}

extern "C" DWORD SetPrinterDataA(HANDLE hPrinter, LPSTR pValueName, DWORD Type, LPBYTE pData, DWORD cbData) {
  std::shared_ptr<PrinterObject> printer = LookupPrinter(hPrinter);
  if (!printer) return ERROR_INVALID_HANDLE;
  if (!pValueName) return ERROR_INVALID_PARAMETER;
  return mfp::SetPrinterDataByName(printer->name.c_str(), pValueName, Type, pData, cbData);
}
