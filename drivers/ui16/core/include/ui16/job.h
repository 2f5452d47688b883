// The job functions the printer driver calls around every job: GUISTARTJOB
// at STARTDOC, GUISTARTPAGE at the start of every page, GUIENDJOB at ENDDOC
// and ABORTDOC.
//
// Each takes the private part of the settings record (the public DEVMODE
// lies in the 148 bytes before it, and the whole record must be there) and
// the public DEVMODE. Between a successful GUISTARTJOB and GUIENDJOB the
// record's GUI block links the job state (ui16/job_state.h).
//
// Two roads, by the model's page language: the image language (3, the fax
// device) places the 4122-byte output-module job data (ui16/ocm_data.h) at
// job start, every sheet and job end, with the build's job data at start
// (StartImageRoadJob, ui16/build_hooks.h); every other language places a
// PJL text at job start and end.
#pragma once

#include "ui16/devmode.h"
#include "ui16/job_records.h"
#include "ui16/job_state.h"
#include "win/types.h"

// The document name the cover-page program prints under.
#define COVER_PAGE_DOCUMENT "MAKE COVER PAGE"

extern "C" {

// Starts a job. `out` is the driver's job data buffer, whose room is
// job->dwDataSize. Answers JOB_STARTED (the header is in `out`, dwDataSize
// its length: the PJL text with its terminating zero, or 4122), JOB_FAILED,
// JOB_NO_RECIPIENT (a fax job without a destination) or JOB_GROW_BUFFER
// (dwDataSize holds the size needed; nothing is kept: call again with a
// larger buffer). `reserved` is not used; `makeOvl` may be null.
int GUISTARTJOB(DDIGUIINFO* priv, DEVMODE* dm, LPCSTR docName, LPCSTR reserved, LPVOID out,
                MAKEOVL* makeOvl, JOBINFO* job);

// Decides the page that starts now (ui16/page_start.h). Answers JOB_DONE,
// JOB_GROW_BUFFER when the sheet data (image language) do not fit
// (dwDataSize 4122, nothing changed), or JOB_NO_STATE without a job.
int GUISTARTPAGE(DDIGUIINFO* priv, DEVMODE* dm, PGINFO* page);

// Ends the job: places the end data in `out` (room end->dwDataSize), fills
// the back cover and releases the job state. Answers JOB_DONE,
// JOB_GROW_BUFFER (dwDataSize holds the size needed, the job state is kept)
// or JOB_NO_STATE without a job.
int GUIENDJOB(DDIGUIINFO* priv, DEVMODE* dm, LPVOID out, ENDINFO* end);

}  // extern "C"

// Writes the binary printer data `valueName` of printer `device` into the
// system directory under that name and answers 1 with the path in
// `outPath` (JOB_WATERMARK_PATH bytes); else 0 and an empty path. Names
// that are not plain file names are refused.
int registry2file(LPCSTR device, LPCSTR valueName, LPSTR outPath);
