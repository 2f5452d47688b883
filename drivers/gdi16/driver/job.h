// Job and page control: the life cycle of a print job (STARTDOC, pages,
// ENDDOC, ABORTDOC), RESETDEVICE and the private escapes. The user-interface
// module decides what a job and each page look like (GUISTARTJOB,
// GUISTARTPAGE, GUIENDJOB); these functions turn its answers into records.
#pragma once

#include "pdevice.h"
#include "win/gdi.h"

namespace imgdrv {

// The driver-wide job counter (the only value the driver keeps apart from
// its device records): its value before the increment.
SHORT NextJobSerial();

// STARTDOC: 1, or SP_ERROR, SP_USERABORT, SP_OUTOFMEMORY.
int StartDocJob(PDEVICE* dev, LPCSTR docName, const DOCINFOA* info);
// The job's first output (spool job, render program, job header): 1 or -1.
int BeginJobOutput(PDEVICE* dev);
// Page start and end: 1, or a negative answer.
int BeginPageJob(PDEVICE* dev);
int EndPageJob(PDEVICE* dev);
// ENDDOC: 1 or -1. ABORTDOC: the job is dropped, nothing of it printed.
int EndDocJob(PDEVICE* dev);
void AbortDocJob(PDEVICE* dev);

// Escape 4998 (16-bit count and the bytes): the count, or 0.
int RawDataEscape(PDEVICE* dev, const void* in);
// Escape 4999 (cover page size: two 32-bit values): 1, or 0 when no job
// has been started or its output has begun.
int CoverPageEscape(PDEVICE* dev, const void* in);

// RESETDEVICE: the job of `old` moves to `dev`. 1, or 0 when `old` is not
// a device record of this driver.
int ResetDevice(PDEVICE* dev, void* old);

// Frees the job's blocks and tables, releases imgcore32 and ends the job
// state (STARTDOC's failure paths, ENDDOC, ABORTDOC).
void FreeJobBlocks(PDEVICE* dev);

// Asks GUISTARTPAGE for page description `page` (filled afresh), growing
// the job data buffer while it asks for more. With `allowEmpty` the empty
// pages it places before the page are written. 1 or 0.
BOOL CallStartPage(PDEVICE* dev, PGINFO* page, bool allowEmpty);

// A page without content (a blank side, a back cover). The sheet-end form
// closes an open side first and marks the page as ending a sheet. 1 or 0.
BOOL WriteEmptyPage(PDEVICE* dev, const PGINFO& page, DWORD overlayId, DWORD flags);
BOOL WriteSheetEndPage(PDEVICE* dev, const PGINFO& page, DWORD overlayId, DWORD flags);

// 1, 2 or 3 for the applications whose images are sent compressed
// ("acrord32", "illustra", "coreldrw"), else 0.
int GetApplicationQuirk();

// The job data buffer grown to `size` bytes (its contents are not kept);
// false when the size is 64 KB or more or no memory is left.
bool ResizeJobData(PDEVICE* dev, DWORD size);

// Empty pages CallStartPage writes at most before one page: a module that
// keeps answering empty pages ends the job instead of looping.
constexpr int kMaxEmptyPages = 16;
constexpr DWORD kMaxDataSize = 65535;

}  // namespace imgdrv
