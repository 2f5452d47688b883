// The 32-bit spooler: printers, print processors and jobs.
//
// Printers live in the registry under HKEY_LOCAL_MACHINE\<MFP_PRINTERS_KEY>
// (win/printerdata.h), one key per printer:
//   "Printer Driver"   REG_SZ    model name (the installed driver's key name)
//   "Port"             REG_SZ    port: "FILE:", "LPT1:", "NUL", a file path,
//                                or the name of a port a port monitor serves
//   "Print Processor"  REG_SZ    print processor name (see win/printprocessor.h)
//   "Datatype"         REG_SZ    default datatype of its jobs ("RAW")
//   "Attributes"       REG_DWORD PRINTER_ATTRIBUTE_* bits
//   "Priority", "Default Priority", "StartTime", "UntilTime",
//   "dnsTimeout", "txTimeout"    REG_DWORD
//   "Description" (the comment), "Location", "Share Name",
//   "Separator File", "Parameters"  REG_SZ
//   "Default DevMode"  REG_BINARY the printer's default settings record
// and below it the subkey "PrinterDriverData" with the named printer data.
// Print processors are registered under the key MFP_PRINT_PROCESSORS_KEY
// of HKEY_LOCAL_MACHINE, one subkey per name with the value "Driver", the
// module's file name.
//
// Answers follow Windows: BOOL calls answer FALSE with the last error set;
// the Get/Enum calls that fill a caller's buffer first answer FALSE with
// ERROR_INSUFFICIENT_BUFFER and *pcbNeeded = the exact size when the buffer
// is too small (a size query passes 0), and fill nothing then. Records are
// written at the start of the buffer, their strings and settings records
// after them. The records use native layouts (pointers are 64 bits): both
// sides of this interface are the system's own code.
//
// Jobs are kept as files in the spool folder until delivered; see
// docs/architecture.md ("Spooler") for the folder, the job status record
// and the delivery to ports. Delivery is synchronous: EndDocPrinter (and the
// 16-bit CloseJob, win/spool16.h) returns when the job has reached its port,
// or has failed and stays queued with its error, or waits for its print
// processor.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "win/printerdata.h"
#include "win/types.h"
#include "win/winspool.h"  // DOC_INFO_1A, the port monitors

#define MFP_PRINT_KEY "System\\CurrentControlSet\\Control\\Print"
#define MFP_ENVIRONMENT "Windows 4.0"
#define MFP_PRINT_PROCESSORS_KEY MFP_PRINT_KEY "\\Environments\\Windows 4.0\\Print Processors"
// The print processor every installation has; it passes RAW data through.
#define MFP_DEFAULT_PRINT_PROCESSOR "WinPrint"

typedef DWORD ACCESS_MASK;
struct _devicemodeA;  // the settings record (declared with the GDI calls)

// EnumPrinters flags.
#define PRINTER_ENUM_DEFAULT 0x00000001
#define PRINTER_ENUM_LOCAL 0x00000002
#define PRINTER_ENUM_CONNECTIONS 0x00000004
#define PRINTER_ENUM_NAME 0x00000008
#define PRINTER_ENUM_REMOTE 0x00000010
#define PRINTER_ENUM_SHARED 0x00000020
#define PRINTER_ENUM_NETWORK 0x00000040
#define PRINTER_ENUM_ICON8 0x00800000

// Printer attributes.
#define PRINTER_ATTRIBUTE_QUEUED 0x00000001
#define PRINTER_ATTRIBUTE_DIRECT 0x00000002
#define PRINTER_ATTRIBUTE_DEFAULT 0x00000004
#define PRINTER_ATTRIBUTE_SHARED 0x00000008
#define PRINTER_ATTRIBUTE_NETWORK 0x00000010
#define PRINTER_ATTRIBUTE_HIDDEN 0x00000020
#define PRINTER_ATTRIBUTE_LOCAL 0x00000040
#define PRINTER_ATTRIBUTE_ENABLE_DEVQ 0x00000080
#define PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS 0x00000100
#define PRINTER_ATTRIBUTE_DO_COMPLETE_FIRST 0x00000200
#define PRINTER_ATTRIBUTE_WORK_OFFLINE 0x00000400
#define PRINTER_ATTRIBUTE_ENABLE_BIDI 0x00000800
#define PRINTER_ATTRIBUTE_RAW_ONLY 0x00001000

// Access rights (accepted, not enforced: the root is private to its user).
#define PRINTER_ACCESS_ADMINISTER 0x00000004
#define PRINTER_ACCESS_USE 0x00000008
#define PRINTER_ALL_ACCESS 0x000F000C

// SetPrinter commands.
#define PRINTER_CONTROL_PAUSE 1
#define PRINTER_CONTROL_RESUME 2
#define PRINTER_CONTROL_PURGE 3

// Job status bits and SetJob commands.
#define JOB_STATUS_PAUSED 0x00000001
#define JOB_STATUS_ERROR 0x00000002
#define JOB_STATUS_DELETING 0x00000004
#define JOB_STATUS_SPOOLING 0x00000008
#define JOB_STATUS_PRINTING 0x00000010
#define JOB_STATUS_OFFLINE 0x00000020
#define JOB_STATUS_PAPEROUT 0x00000040
#define JOB_STATUS_PRINTED 0x00000080
#define JOB_STATUS_DELETED 0x00000100
#define JOB_STATUS_BLOCKED_DEVQ 0x00000200
#define JOB_STATUS_USER_INTERVENTION 0x00000400
#define JOB_STATUS_RESTART 0x00000800

#define JOB_CONTROL_PAUSE 1
#define JOB_CONTROL_RESUME 2
#define JOB_CONTROL_CANCEL 3
#define JOB_CONTROL_RESTART 4
#define JOB_CONTROL_DELETE 5

typedef struct _PRINTER_INFO_1A {
  DWORD Flags;
  LPSTR pDescription;  // "name,driver,location"
  LPSTR pName;
  LPSTR pComment;
} PRINTER_INFO_1A, *PPRINTER_INFO_1A, *LPPRINTER_INFO_1A;

typedef struct _PRINTER_INFO_2A {
  LPSTR pServerName;  // null: the local machine
  LPSTR pPrinterName;
  LPSTR pShareName;
  LPSTR pPortName;
  LPSTR pDriverName;
  LPSTR pComment;
  LPSTR pLocation;
  struct _devicemodeA* pDevMode;  // the stored default settings record, or null
  LPSTR pSepFile;
  LPSTR pPrintProcessor;
  LPSTR pDatatype;
  LPSTR pParameters;
  LPVOID pSecurityDescriptor;  // always null
  DWORD Attributes;
  DWORD Priority;
  DWORD DefaultPriority;
  DWORD StartTime;
  DWORD UntilTime;
  DWORD Status;
  DWORD cJobs;
  DWORD AveragePPM;
} PRINTER_INFO_2A, *PPRINTER_INFO_2A, *LPPRINTER_INFO_2A;

typedef struct _PRINTER_INFO_5A {
  LPSTR pPrinterName;
  LPSTR pPortName;
  DWORD Attributes;
  DWORD DeviceNotSelectedTimeout;
  DWORD TransmissionRetryTimeout;
} PRINTER_INFO_5A, *PPRINTER_INFO_5A, *LPPRINTER_INFO_5A;

typedef struct _PRINTER_DEFAULTSA {
  LPSTR pDatatype;  // the datatype of jobs started through this handle
  struct _devicemodeA* pDevMode;
  ACCESS_MASK DesiredAccess;
} PRINTER_DEFAULTSA, *PPRINTER_DEFAULTSA, *LPPRINTER_DEFAULTSA;

typedef struct _PRINTPROCESSOR_INFO_1A {
  LPSTR pName;
} PRINTPROCESSOR_INFO_1A, *PPRINTPROCESSOR_INFO_1A, *LPPRINTPROCESSOR_INFO_1A;

typedef struct _JOB_INFO_1A {
  DWORD JobId;
  LPSTR pPrinterName;
  LPSTR pMachineName;
  LPSTR pUserName;
  LPSTR pDocument;
  LPSTR pDatatype;
  LPSTR pStatus;  // the status in words ("queued", "error: ...")
  DWORD Status;   // JOB_STATUS_* bits
  DWORD Priority;
  DWORD Position;
  DWORD TotalPages;
  DWORD PagesPrinted;
  SYSTEMTIME Submitted;  // UTC
} JOB_INFO_1A, *PJOB_INFO_1A, *LPJOB_INFO_1A;

// Level 2 adds what the job needs to be printed: its size among them.
typedef struct _JOB_INFO_2A {
  DWORD JobId;
  LPSTR pPrinterName;
  LPSTR pMachineName;
  LPSTR pUserName;
  LPSTR pDocument;
  LPSTR pNotifyName;  // the user
  LPSTR pDatatype;
  LPSTR pPrintProcessor;  // the printer's
  LPSTR pParameters;      // the printer's print processor parameters
  LPSTR pDriverName;
  struct _devicemodeA* pDevMode;  // null: the job keeps none of its own
  LPSTR pStatus;
  void* pSecurityDescriptor;  // null
  DWORD Status;
  DWORD Priority;
  DWORD Position;
  DWORD StartTime;  // the printer's
  DWORD UntilTime;
  DWORD TotalPages;
  DWORD Size;  // bytes of the job's data; 0xFFFFFFFF for 4 GB or more
  SYSTEMTIME Submitted;
  DWORD Time;  // 0: not kept
  DWORD PagesPrinted;
} JOB_INFO_2A, *PJOB_INFO_2A, *LPJOB_INFO_2A;

#define PRINTER_INFO_1 PRINTER_INFO_1A
#define PRINTER_INFO_2 PRINTER_INFO_2A
#define PRINTER_INFO_5 PRINTER_INFO_5A
#define PRINTER_DEFAULTS PRINTER_DEFAULTSA
#define PRINTPROCESSOR_INFO_1 PRINTPROCESSOR_INFO_1A
#define JOB_INFO_1 JOB_INFO_1A
#define JOB_INFO_2 JOB_INFO_2A
#define LPPRINTER_INFO_2 LPPRINTER_INFO_2A

extern "C" {

// Printers. A printer handle is a kernel-object handle (32-bit value);
// pName/pServerName/pName arguments naming a server must be null or empty
// (the local machine). Printer names compare without case.
BOOL OpenPrinterA(LPSTR pPrinterName, LPHANDLE phPrinter, LPPRINTER_DEFAULTSA pDefault);
BOOL ClosePrinter(HANDLE hPrinter);  // ends a running document as EndDocPrinter
// Levels 1, 2 and 5.
BOOL GetPrinterA(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf, LPDWORD pcbNeeded);
// Levels 2 and 5 with Command 0 (a pDevMode given is stored as the default
// settings record; renaming a printer is refused with
// ERROR_INVALID_PRINTER_NAME), or level 0 with PRINTER_CONTROL_PURGE
// (deletes every job of the printer).
BOOL SetPrinterA(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD Command);
// PRINTER_ENUM_LOCAL (or PRINTER_ENUM_NAME with no name), levels 1, 2, 5,
// in the registry's key order.
BOOL EnumPrintersA(DWORD Flags, LPSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf, LPDWORD pcbNeeded,
                   LPDWORD pcReturned);
// Level 2; needs the name, port and driver names (the driver need not be
// installed yet: installing it is the settings core's); the processor
// defaults to "WinPrint", the datatype to "RAW". Answers an open handle.
HANDLE AddPrinterA(LPSTR pName, DWORD Level, LPBYTE pPrinter);
// Removes the printer's key with its printer data and deletes its jobs.
BOOL DeletePrinter(HANDLE hPrinter);
// The printer's own property sheet, as the printers folder shows it: the
// driver's pages (its EXTDEVICEMODEPROPSHEET, called by the GDI layer's
// driver host) in a modal sheet of the system's, captioned with the
// printer's name. TRUE when the sheet was closed with OK; FALSE when the
// driver has no pages for it or the sheet was cancelled.
BOOL PrinterProperties(HWND hWnd, HANDLE hPrinter);

// Printer data, the store of win/printerdata.h; Windows error codes.
DWORD GetPrinterDataA(HANDLE hPrinter, LPSTR pValueName, LPDWORD pType, LPBYTE pData, DWORD nSize, LPDWORD pcbNeeded);
DWORD SetPrinterDataA(HANDLE hPrinter, LPSTR pValueName, DWORD Type, LPBYTE pData, DWORD cbData);

// Print processors of the environment "Windows 4.0" (a null or empty
// environment is the same); names compare without case. "WinPrint" is
// always listed first. The file name must be a bare module name; it is
// found on the module search path when a job needs it, not when it is
// registered. Adding a name that exists answers FALSE with
// ERROR_PRINT_PROCESSOR_ALREADY_INSTALLED and changes nothing.
BOOL AddPrintProcessorA(LPSTR pName, LPSTR pEnvironment, LPSTR pPathName, LPSTR pPrintProcessorName);
BOOL EnumPrintProcessorsA(LPSTR pName, LPSTR pEnvironment, DWORD Level, LPBYTE pPrintProcessorInfo, DWORD cbBuf,
                          LPDWORD pcbNeeded, LPDWORD pcReturned);
BOOL DeletePrintProcessorA(LPSTR pName, LPSTR pEnvironment, LPSTR pPrintProcessorName);
// "C:\\WINDOWS\\SYSTEM" (level 1).
BOOL GetPrintProcessorDirectoryA(LPSTR pName, LPSTR pEnvironment, DWORD Level, LPBYTE pPrintProcessorInfo, DWORD cbBuf,
                                 LPDWORD pcbNeeded);

// Documents (level 1, DOC_INFO_1A: document name, output file or null,
// datatype or null for the handle's, else the printer's). StartDocPrinter
// answers the job id, or 0. A "FILE:" port needs pOutputFile (there is
// nobody to ask for a name):
// ERROR_INVALID_PARAMETER otherwise. EndDocPrinter delivers the job and
// answers FALSE with the delivery's error when it failed (the job then stays
// queued); AbortPrinter deletes the job, which is never delivered.
DWORD StartDocPrinterA(HANDLE hPrinter, DWORD Level, LPBYTE pDocInfo);
BOOL StartPagePrinter(HANDLE hPrinter);
BOOL WritePrinter(HANDLE hPrinter, LPVOID pBuf, DWORD cbBuf, LPDWORD pcWritten);
BOOL EndPagePrinter(HANDLE hPrinter);
BOOL EndDocPrinter(HANDLE hPrinter);
BOOL AbortPrinter(HANDLE hPrinter);

// Jobs of the printer (level 1), in queue order.
BOOL EnumJobsA(HANDLE hPrinter, DWORD FirstJob, DWORD NoJobs, DWORD Level, LPBYTE pJob, DWORD cbBuf, LPDWORD pcbNeeded,
               LPDWORD pcReturned);
// Levels 1 and 2.
BOOL GetJobA(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD cbBuf, LPDWORD pcbNeeded);
// Level 0 with JOB_CONTROL_DELETE or JOB_CONTROL_CANCEL (delete; a job
// being written or delivered is marked and deleted by its owner) or
// JOB_CONTROL_RESTART (deliver again now).
BOOL SetJobA(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD Command);

}  // extern "C"

#define OpenPrinter OpenPrinterA
#define GetPrinter GetPrinterA
#define SetPrinter SetPrinterA
#define EnumPrinters EnumPrintersA
#define AddPrinter AddPrinterA
#define GetPrinterData GetPrinterDataA
#define SetPrinterData SetPrinterDataA
#define AddPrintProcessor AddPrintProcessorA
#define EnumPrintProcessors EnumPrintProcessorsA
#define DeletePrintProcessor DeletePrintProcessorA
#define GetPrintProcessorDirectory GetPrintProcessorDirectoryA
#define StartDocPrinter StartDocPrinterA
#define EnumJobs EnumJobsA
#define GetJob GetJobA
#define SetJob SetJobA

namespace mfp {

// The spool folder (a Windows path under the root) and the folder where the
// ports "LPT1:" to "LPT9:" and "COM1:" to "COM9:" are kept as files
// ("<folder>\\LPT1.PRN", each job appended whole).
constexpr const char* kSpoolFolder = "C:\\WINDOWS\\SPOOL\\PRINTERS";
constexpr const char* kPortFileFolder = "C:\\WINDOWS\\SPOOL\\PORTS";

// Where a job stands (the job status record keeps it).
enum class SpoolJobState : DWORD {
  Spooling = 1,          // being written (or its writer ended: ownerGone)
  Queued = 2,            // complete, not yet delivered (ownerGone: the next job
                         // of its printer delivers it first)
  Printing = 3,          // being delivered (or its deliverer ended: ownerGone)
  Failed = 4,            // the delivery failed: lastError; can be resent
  WaitingProcessor = 5,  // a record-stream job whose print processor is not there
  Printed = 6,           // delivered and kept (PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS)
};

struct SpoolPage {
  uint64_t start;  // byte offsets in the job's data: [start, end)
  uint64_t end;
};

struct SpoolJobInfo {
  DWORD id = 0;
  SpoolJobState state = SpoolJobState::Spooling;
  bool deleteRequested = false;
  bool ownerGone = false;  // Spooling, Queued or Printing, and no process holds the job
  DWORD lastError = 0;     // Windows code of the last failed delivery
  DWORD attempts = 0;      // deliveries tried
  std::string printer;     // empty for a 16-bit job on a port no printer uses
  std::string port;
  std::string outputFile;  // the file the job goes to instead of the port
  std::string document;
  std::string datatype;   // empty until a 16-bit job is complete
  int64_t submitted = 0;  // seconds since 1970, UTC
  uint64_t size = 0;      // bytes of data so far
  std::vector<SpoolPage> pages;
  std::string dataFile;  // Windows path of the job's data
};

// Every job of the queue, by id.
bool ListSpoolJobs(std::vector<SpoolJobInfo>& jobs);
// One job; false with ERROR_INVALID_PARAMETER when there is no such job.
bool GetSpoolJob(DWORD id, SpoolJobInfo& job);
// The status in words, as JOB_INFO_1 pStatus gives it.
std::string SpoolJobStatusText(const SpoolJobInfo& job);
// JOB_STATUS_* bits for a job.
DWORD SpoolJobStatusBits(const SpoolJobInfo& job);
// Deletes a job (a job in use is marked and deleted by its owner).
// Windows error code.
DWORD DeleteSpoolJob(DWORD id);
// Delivers a job again, optionally to another port or output file (an empty
// port keeps the job's; a new port without an output file drops the old
// output file). A job still being written or delivered answers ERROR_BUSY.
// Windows error code: the delivery's error when it failed (the job stays
// queued with it); ERROR_SUCCESS when delivered or when it waits for its
// print processor (see the job's state).
DWORD ResendSpoolJob(DWORD id, const char* port = nullptr, const char* outputFile = nullptr);
// A short text for the Windows error codes the spooler records.
std::string SpoolErrorText(DWORD error);

// Delivery to ports a port monitor serves. The spooler streams a job to
// the writer the opener answers: Write for every piece, then Finish (the
// job is complete at the port) or Abandon (it was cancelled or failed).
class PortWriter {
 public:
  virtual ~PortWriter() = default;
  virtual bool Write(const void* data, DWORD size) = 0;  // false with the last error set
  virtual bool Finish() = 0;                             // false with the last error set
  virtual void Abandon() = 0;
};

struct MonitorPortRequest {
  std::string port;
  std::string printer;
  std::string document;
  DWORD jobId = 0;
};

// Answers the writer for a port, or null with the last error set
// (ERROR_UNKNOWN_PORT when no monitor serves it).
using MonitorPortOpener = std::function<std::unique_ptr<PortWriter>(const MonitorPortRequest&)>;

// Monitor ports go to the port-monitor host (win/winspool.h: the monitor
// whose EnumPorts lists the port, through mfp::PortJob). Another opener
// can stand in (tests); null restores the host.
void SetMonitorPortOpener(MonitorPortOpener opener);

}  // namespace mfp
