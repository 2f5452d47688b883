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
