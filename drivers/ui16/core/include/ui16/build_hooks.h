// What a build of the user-interface DLL adds to the settings core. The
// core calls these; each build defines them once, beside its settings
// record (the fax build: drivers/ui16/faxui16/src/build_fax.cpp), and the
// linker binds them.
#pragma once

#include "ui16/devmode.h"
#include "ui16/job_records.h"
#include "ui16/job_state.h"
#include "ui16/ocm_data.h"
#include "ui16/paper_sizes.h"
#include "win/types.h"

#include <string>
#include <vector>

// The build's presets on the template record, made before the model's part
// of the defaults (the fax build: the cover-page watermark and a front
// cover on every page).
void ApplyBuildPresets(QLDEVMODE* record);

// The build's own part of the model's defaults, after the shared steps and
// before the driver INI's settings (the fax build: none).
void ApplyBuildModelDefaults(QLDEVMODE* record, const PRNINFO* info);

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

// Where the builds' page decisions differ (ui16/page_start.h).
struct BuildPageRules {
  // A blank back side carries media: the media of its bin (or the
  // settings' media), or the front cover's bin and media on a front-cover
  // page (the blank back a duplex front cover asks for is such a page: the
  // cover stays pending until it). Without it (the fax build) a blank back
  // carries none, and a cover asking for a blank back ends there.
  bool blankBackHasMedia;
  // The scaling codes 33 and 68 scale to the target paper as 1 and 4 do,
  // 66 as 2 does; a job scaled to a target paper (1, 4, 33, 68) keeps its
  // sheet side on a paper change (only a bin change starts a new sheet),
  // and the model's scaled paper does not replace the target.
  bool targetScalingCodes;
  // A bit of ulLanguageFeatures with which a paper or bin change starts a
  // front side instead of leaving the last sheet's back blank (0: none).
  DWORD frontSideOnChangeFeature;
};
const BuildPageRules& PageRulesOfBuild();

// The job's watermark when it is not a text watermark (type, position and
// the one-page flag are already in `wm`): the build fills in its picture or
// file, or drops the watermark (DropJobWatermark, ui16/job_watermark.h).
void FillPictureWatermark(LPCSTR device, const QLDEVMODE* record, PRINTJOB* job, WMINFO* wm);

// The printer-data value a [PrinterDriver] key of the driver INI gets at
// install, or "" for none (the fax build: the driver file's full path, or
// the value when no driver file has that name, and no "Overlays"; the
// printer build: the value as written).
std::string BuildDriverKeyValue(LPCSTR device, LPCSTR key, LPCSTR value);

// The build's install-time step after the print processor and before the
// driver INI's custom sizes and watermarks (the fax build: none; the
// printer build: the printer's settings file and the driver INI's
// watermarks). `info` may be null.
void BuildInstallSteps(LPCSTR device, const QLDEVMODE* record, const PRNINFO* info);

// GUIGETVALUE's selectors whose answer is the build's own (fields only its
// record has, or its own reading of a shared one): true with the answer in
// `*answer`, false for the core's table.
bool BuildValue(DWORD selector, LPCSTR device, const DDIGUIINFO& priv, LONG_PTR* answer);

// The build's own settings counted in dots, rescaled by GUIMODIFY when the
// resolution changes (besides the ones every record has).
void RescaleBuildLengths(DDIGUIINFO& priv, LONG newResolution, LONG oldResolution);

// --- the build's papers ----------------------------------------------------
// The standard papers (Windows numbers 1 to 118) a model offers by its paper
// set, in the order of the build's paper lists (the fax build: its fax list
// of five; the printer build: every paper of the set by number), and those
// listed as ready (DC_MEDIAREADY; null model: the build's whole list).
std::vector<SHORT> BuildStandardPapers(const PRNINFO* info);
std::vector<SHORT> BuildMediaReadyPapers(const PRNINFO* info);
// The language module's string id of a standard paper's name (0: none).
int BuildPaperNameId(SHORT paper);
// The language module's string id of the user size's name.
int BuildUserSizeNameId();
// The size of a standard paper in this build (the fax build gives Letter,
// Legal and A4 the fax page).
const StandardSize& BuildPaperSize(int paper);
// The paper number of stored custom size 0 (the fax build 257, the printer
// build 448).
SHORT BuildCustomPaperFirst();
// Width and length of any paper number in this build, as GetDimensions
// (ui16/paper_sizes.h) answers them for the fax build; answers the metric
// flag.
SHORT BuildDimensions(LPCSTR printer, const PRNINFO* info, SHORT paper, SHORT* width, SHORT* length);

// The build's language resource module of a printer (the caller frees it),
// or null.
HINSTANCE BuildLanguageModule(LPCSTR printer);
