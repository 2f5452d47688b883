// What a build of the user-interface DLL adds to the settings core. The
// core calls these; each build defines them once, beside its settings
// record (the fax build: drivers/ui16/faxui16/src/build_fax.cpp), and the
// linker binds them.
#pragma once

#include "ui16/devmode.h"
#include "ui16/job_records.h"
#include "ui16/job_state.h"
#include "ui16/ocm_data.h"
#include "win/types.h"

// The build's presets on the template record, made before the model's part
// of the defaults (the fax build: the cover-page watermark and a front
// cover on every page).
void ApplyBuildPresets(QLDEVMODE* record);

// What the build does once a default record is made (the fax build: fax
// files an earlier set-up left in the driver source folder are deleted).
void FinishBuildDefaults();

// The job data of a job on the image-language road into `data` (the fax
// build: the destinations and the cover page, or for the cover-page
// program's own document the job data alone). Answers JOB_STARTED,
// JOB_FAILED or JOB_NO_RECIPIENT.
int StartImageRoadJob(LPCSTR device, LPCSTR docName, QLDEVMODE* record, const DEVMODE* dm, PRINTJOB* job,
                      ui16::ocm_data* data);

// The end of a job on the image-language road (the fax build: marks when
// the last fax job ended).
void EndImageRoadJob();

// The job's watermark when it is not a text watermark (type, position and
// the one-page flag are already in `wm`): the build fills in its picture or
// file, or drops the watermark (DropJobWatermark, ui16/job_watermark.h).
void FillPictureWatermark(LPCSTR device, const QLDEVMODE* record, PRINTJOB* job, WMINFO* wm);

// GUIGETVALUE's selectors whose answer is the build's own (fields only its
// record has, or its own reading of a shared one): true with the answer in
// `*answer`, false for the core's table.
bool BuildValue(DWORD selector, LPCSTR device, const DDIGUIINFO& priv, LONG_PTR* answer);

// The build's own settings counted in dots, rescaled by GUIMODIFY when the
// resolution changes (besides the ones every record has).
void RescaleBuildLengths(DDIGUIINFO& priv, LONG newResolution, LONG oldResolution);
