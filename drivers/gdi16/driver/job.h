// Job and page control: the life cycle of a print job (STARTDOC, pages,
// ENDDOC, ABORTDOC), the job and page records, RESETDEVICE and the private
// escapes.
#pragma once

#include "pdevice.h"
#include "win/gdi.h"

namespace imgdrv {

// The driver-wide job counter (the only value the driver keeps apart from
// its device records).
SHORT NextJobSerial();

// STARTDOC: 1, or SP_ERROR, SP_USERABORT, SP_OUTOFMEMORY.
int StartDocJob(PDEVICE* dev, LPCSTR docName, const DOCINFOA* info);
// The job's first output (spool job, render program, job header): 1 or -1.
int BeginJobOutput(PDEVICE* dev);
// Page start and end: 1, or a negative answer.
int BeginPageJob(PDEVICE* dev);
int EndPageJob(PDEVICE* dev);
// ENDDOC: 1 or -1. ABORTDOC: the job is dropped.
int EndDocJob(PDEVICE* dev);
void AbortDocJob(PDEVICE* dev);

// Escape 4998 (16-bit count and the bytes) and escape 4999 (cover page).
int RawDataEscape(PDEVICE* dev, const void* in);
int CoverPageEscape(PDEVICE* dev, const void* in);

// RESETDEVICE: the job of `old` moves to `dev`. 1, or 0 when `old` is not
// a device record of this driver.
int ResetDevice(PDEVICE* dev, void* old);

// Frees the job's blocks and tables and releases imgcore32 (STARTDOC's
// failure paths, ENDDOC, ABORTDOC).
void FreeJobBlocks(PDEVICE* dev);

}  // namespace imgdrv
