// The fax build's part of the settings core: its presets of the defaults
// and its image-language job road.
#include <cstring>
#include <string>

#include "faxrec/store.h"
#include "job_fax.h"
#include "ui16/build_hooks.h"
#include "ui16/defaults.h"
#include "ui16/driver_files.h"
#include "ui16/job.h"
#include "ui16/nls.h"
#include "ui16/ocm_job_data.h"
#include "win/files.h"
#include "win/strings.h"

namespace {

const char kCoverPageFile[] = "coverpage.WM";
const SHORT kCoverPageResolution = 392;
const DWORD kCoverPageWatermark = 0x24;  // file watermark of the cover page

std::string SystemDirectory() {
  char dir[MAX_PATH] = {};
  GetSystemDirectory(dir, sizeof dir);
  return dir;
}

}  // namespace

void ApplyBuildPresets(QLDEVMODE* record) {
  // Every fax page carries the cover-page watermark, and a front cover.
  DDIGUIINFO& g = record->gui;
  PutWhole(g.wcWMFileName, sizeof g.wcWMFileName, SystemDirectory() + "\\" + kCoverPageFile, "cover page file");
  g.sWMResolution = kCoverPageResolution;
  g.ulWMType = kCoverPageWatermark;
  g.ptlWMPosition.x = g.ptlWMPosition.y = 0;
  g.sWMOnePage = 1;
  g.sFrontCover = 1;
  g.sFrontPaperSize = DMPAPER_A4;
  g.sScale = 1;
  g.sScaleTarget = DMPAPER_A4;
}

void FinishBuildDefaults() {
  // Fax files left in the driver source folder by an earlier set-up go.
  ZRBDelFile((SystemDirectory() + "\\DRVSRC").c_str(), "FAX*.*");
}

void ApplyBuildModelDefaults(QLDEVMODE*, const PRNINFO*) {}

void BuildInstallSteps(LPCSTR, const QLDEVMODE*, const PRNINFO*) {}

std::string BuildDriverKeyValue(LPCSTR device, LPCSTR key, LPCSTR value) {
  // Keys name driver files; "Overlays" names a folder and stays out.
  if (lstrcmpi(key, "Overlays") == 0) return "";
  char path[DRIVER_PATH_SIZE] = {};
  return FindDependentFile(device, nullptr, value, path) ? path : value;
}

int StartImageRoadJob(LPCSTR device, LPCSTR docName, QLDEVMODE* record, const DEVMODE* dm, PRINTJOB* job,
                      ui16::ocm_data* data) {
  if (docName != nullptr && std::strcmp(docName, COVER_PAGE_DOCUMENT) == 0) {
    // The cover-page program's own job: the job data without destinations.
    devmode2ocmdata(device, record, data, job->lpPrnInfo);
    return JOB_STARTED;
  }
  return StartFaxJob(device, record, dm, job->lpPrnInfo, job, data);
}

void EndImageRoadJob() { SetActiveJob(); }

const BuildPageRules& PageRulesOfBuild() {
  static const BuildPageRules rules{false, false, 0};
  return rules;
}

bool BuildValue(DWORD selector, LPCSTR, const DDIGUIINFO& priv, LONG_PTR* answer) {
  if (selector != 0x01000001) return false;
  *answer = priv.sMaxPSPageFeature;
  return true;
}

void RescaleBuildLengths(DDIGUIINFO&, LONG, LONG) {}

HINSTANCE BuildLanguageModule(LPCSTR printer) { return LoadNLS(printer); }
