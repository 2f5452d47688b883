// The spool functions of 16-bit GDI that a printer driver calls to put its
// output into a print job.
//
//   OpenJob(output, title, hDC)  -> a job handle (1..32767) or an SP_ error
//   WriteSpool(job, data, count) -> count, or an SP_ error
//   StartSpoolPage / EndSpoolPage (job) -> 1, or an SP_ error
//   CloseJob(job)                -> 1, or SP_ERROR when the delivery failed
//   DeleteJob(job, 0)            -> 1, or SP_ERROR for an unknown handle
//
// `output` is a port ("LPT1:", "NUL", the name of a monitor port), a file
// path ("C:\\WINDOWS\\SYSTEM\\coverpage.WM": the job is written to that
// file), or the name of a printer (its port is used). "FILE:" alone is
// refused: a headless system has nobody to ask for the file name, so the
// name must come with the job (the driver puts DOCINFO's output name in
// place of the port).
//
// The printer of the job (whose print processor renders a record-stream
// job) is the one the GDI layer names for hDC (see SetSpoolDcLookup), else
// the printer `output` names, else the first printer on that port.
//
// WriteSpool takes at most 32767 bytes per call, as the 16-bit interface
// does: a larger count is refused with SP_ERROR and writes nothing. The
// bytes go straight into the job's data file, so a process that dies keeps
// everything written so far in the queue (the job is listed as incomplete
// and can be resent). StartSpoolPage and EndSpoolPage mark the byte range
// of each page in the job's status record.
//
// The 16-bit interface has no datatype: the writer declares it with
// mfp::SetSpoolJobDatatype (below) before CloseJob, as the printer driver
// does for every job it opens. For a writer that declares nothing, CloseJob
// decides it from the first bytes (the driver's record stream begins with
// its 8-byte magic record "QuMf"; anything else is RAW).
//
// CloseJob ends an open page and delivers the job before it returns: a job to a
// file is complete in that file then. A record-stream job goes through its
// printer's print processor (win/printprocessor.h) and waits in the queue
// while there is none. DeleteJob deletes the job; nothing of it is
// delivered. A job the user deleted meanwhile answers SP_USERABORT to the
// next WriteSpool, page call or CloseJob.
#pragma once

#include <string>

#include "win/types.h"

typedef SHORT HPJOB;

#define SP_ERROR (-1)
#define SP_APPABORT (-2)
#define SP_USERABORT (-3)
#define SP_OUTOFDISK (-4)
#define SP_OUTOFMEMORY (-5)

#define SP_MAXCHUNK 32767

extern "C" {
HPJOB OpenJob(LPSTR lpOutput, LPSTR lpTitle, HDC hDC);
int WriteSpool(HPJOB hJob, LPSTR lpData, int cch);
int StartSpoolPage(HPJOB hJob);
int EndSpoolPage(HPJOB hJob);
int CloseJob(HPJOB hJob);
int DeleteJob(HPJOB hJob, int wDummy);
}

namespace mfp {

// The GDI layer tells the spooler which printer a device context prints
// on: `lookup` answers true with the printer's name, or false when it does
// not know the DC (also for a null DC). Null removes the lookup.
using SpoolDcLookup = bool (*)(HDC hdc, std::string& printer);
void SetSpoolDcLookup(SpoolDcLookup lookup);

// The spool job id behind a 16-bit job handle, or 0.
DWORD SpoolJobIdOf(HPJOB hJob);

// The datatype of an open 16-bit job, as its writer knows it: "RAW" or
// MFP_DATATYPE_RECORD_STREAM (win/printprocessor.h), in any case. FALSE with
// ERROR_INVALID_HANDLE for an unknown or closed job, ERROR_INVALID_DATATYPE
// for another name, ERROR_PRINT_CANCELLED for a job deleted meanwhile.
BOOL SetSpoolJobDatatype(HPJOB hJob, LPCSTR datatype);

}  // namespace mfp
