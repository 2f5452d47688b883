// The fax steps of the job start (image-language models, documents other
// than the cover page's own).
#pragma once

#include "ui16/devmode.h"
#include "ui16/job_state.h"
#include "ui16/ocm_data.h"
#include "ui16/xpi.h"
#include "win/types.h"

// The bounded wait for the cover-page program.
#define COVER_PAGE_WAIT_MS 60000

// Writes "DriverPath" and the orientation into "CoverPagePout", runs the
// destinations sheet unless the last fax job ended less than 3 seconds
// ago, fills `data` (job data, destinations, copies) and makes the cover
// page. Answers JOB_STARTED, JOB_FAILED or JOB_NO_RECIPIENT.
int StartFaxJob(LPCSTR device, QLDEVMODE* record, const DEVMODE* dm, const PRNINFO* info, PRINTJOB* job,
                ui16::ocm_data* data);

// The fax side's cross-job state.
// True when this program's last fax job ended less than 3 seconds ago (and
// not in the future) and no other program's fax job has ended since ("IDS"
// holds this program's end): the next fax job then reuses that job's
// destinations and cover page, as this program kept them.
bool IsActiveJob();
// Marks the end of a fax job of this program now ("IDS").
void SetActiveJob();
// The same at `endedAt` (seconds since 1970).
void SetActiveJob(DWORD endedAt);

// Starts the cover-page program (`program`, found by name along the program
// search path) hidden, waits for it to end, and answers whether the marker
// file it prints into (`markerPath`) is then there and not empty. The wait
// is bounded by `timeoutMs`; a program still running then is stopped.
bool WaitForShell(LPCSTR program, LPCSTR markerPath, DWORD timeoutMs);
