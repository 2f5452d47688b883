// The watermark step of the job start: the part every build shares (the
// type, the position and a text watermark) and the helpers a build's
// picture watermarks use (ui16/build_hooks.h: FillPictureWatermark).
#pragma once

#include <cstddef>

#include "ui16/devmode.h"
#include "ui16/job_records.h"
#include "ui16/job_state.h"
#include "win/types.h"

// Describes the settings' watermark in `wm` for the driver. A watermark
// whose file is missing, whose path does not fit, or whose picture could
// not be copied out of printer data is dropped (type 0), so the job goes on
// without it.
void FillJobWatermark(LPCSTR device, const QLDEVMODE* record, PRINTJOB* job, WMINFO* wm);

// Drops the job's watermark (type 0), tracing why.
void DropJobWatermark(WMINFO* wm, const char* why);

// The path of a watermark file into cWMString, when it is whole in its
// `size` bytes, fits there and names a file that exists; else the watermark
// is dropped and the answer is false.
bool SetJobWatermarkFile(WMINFO* wm, const char* path, size_t size);
