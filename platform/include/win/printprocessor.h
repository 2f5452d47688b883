// The print-processor hook: how the spooler hands a job that holds the
// printer driver's record stream to the module that renders it.
//
// Datatypes. A job's data is either
//   "RAW"   bytes for the port as they are (page language, a cover-page or
//           overlay recording written to a file); the spooler delivers them
//           itself, no print processor is called;
//   "QUMF"  the driver's record stream (it begins with the 8-byte magic
//           record "QuMf", length 8), which must be rendered before it can
//           go to the port.
//
// The processor. The printer's "Print Processor" value names it: a name
// registered with AddPrintProcessor (its "Driver" value gives the module's
// file name), or else the module's name itself ("PPR.DLL"). The spooler
// loads that module by name (LoadLibrary, the module search path) when it
// delivers a record-stream job, calls its export MFP_PRINT_PROCESSOR_ENTRY
// once per job on the delivering thread, and frees the module again.
//
// The call gets the job (its data file is complete and is not changed
// while the call runs) and a writer: the processor reads the data file,
// renders it and hands the rendered bytes, in port order and in pieces of
// any size, to write(context, data, size). The writer answers FALSE when
// the port failed or the job was deleted meanwhile (GetLastError tells
// which: ERROR_PRINT_CANCELLED for a deleted job); the processor then stops
// and answers FALSE. The processor answers TRUE when the whole job was
// rendered and written, FALSE with the last error set when it failed; the
// job then stays queued with that error and can be resent.
//
// Until a processor module exists (or when the printer names none, names
// "WinPrint", or its module lacks the entry), a record-stream job stays
// queued as "waiting for the print processor"; resending it once the
// processor is installed prints it.
#pragma once

#include "win/types.h"

#define MFP_DATATYPE_RAW "RAW"
#define MFP_DATATYPE_RECORD_STREAM "QUMF"

#define MFP_PRINT_PROCESSOR_ENTRY "MfpPrintProcessorJob"

// A page of the job as the writer marked it (StartSpoolPage/EndSpoolPage,
// StartPagePrinter/EndPagePrinter): a byte range of the data file.
typedef struct _MFP_SPOOL_PAGE {
  ULONGLONG Start;
  ULONGLONG End;
} MFP_SPOOL_PAGE;

typedef struct _MFP_PRINT_PROCESSOR_JOB {
  DWORD cbSize;  // sizeof(MFP_PRINT_PROCESSOR_JOB)
  DWORD JobId;
  LPCSTR pPrinterName;  // its printer data holds the rendering settings
  LPCSTR pPortName;
  LPCSTR pOutputFile;  // the file the job goes to instead of the port, or null
  LPCSTR pDocumentName;
  LPCSTR pDatatype;    // MFP_DATATYPE_RECORD_STREAM
  LPCSTR pDataFile;    // Windows path of the job's data, to open for reading
  ULONGLONG DataSize;  // bytes in the data file
  DWORD cPages;
  const MFP_SPOOL_PAGE* pPages;  // cPages entries
} MFP_PRINT_PROCESSOR_JOB;

// The writer the spooler passes; see above.
typedef BOOL (*MFP_PRINT_PROCESSOR_WRITE)(void* context, const void* data, DWORD size);

// The processor module's export, named MFP_PRINT_PROCESSOR_ENTRY.
typedef BOOL (*MFP_PRINT_PROCESSOR_JOB_PROC)(const MFP_PRINT_PROCESSOR_JOB* job, MFP_PRINT_PROCESSOR_WRITE write,
                                             void* context);
