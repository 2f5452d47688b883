// The watermark step of the job start.
#pragma once

#include "ui16/devmode.h"
#include "ui16/job_records.h"
#include "ui16/job_state.h"
#include "win/types.h"

// Describes the settings' watermark in `wm` for the driver. A watermark
// whose file is missing, whose path does not fit, or whose picture could
// not be copied out of printer data is dropped (type 0), so the job goes on
// without it.
void FillJobWatermark(LPCSTR device, const QLDEVMODE* record, PRINTJOB* job, WMINFO* wm);
