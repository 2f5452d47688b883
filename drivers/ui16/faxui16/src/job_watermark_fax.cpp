// The fax build's picture watermarks of a job: a watermark file named in the
// record (the cover page only when it was made for this job), or a picture
// kept in printer data, written into a file for the job.
#include <cstring>
#include <string>

#include "faxrec/records.h"
#include "ui16/build_hooks.h"
#include "ui16/job.h"
#include "ui16/job_watermark.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/strings.h"

namespace {

// Whether two Windows paths name one file, however they are spelt.
bool SamePath(const char* a, const char* b) {
  std::string x, y;
  if (mfp::MapPath(a, x) && mfp::MapPath(b, y)) return x == y;
  return lstrcmpi(a, b) == 0;
}

// Whether a path names the cover page the cover-page program makes (in the
// system directory).
bool IsCoverPageFile(const char* path) {
  char system[MAX_PATH] = {};
  GetSystemDirectory(system, sizeof system);
  return SamePath(path, (std::string(system) + "\\" + FAX_FILE_COVERMARKER).c_str());
}

}  // namespace

void FillPictureWatermark(LPCSTR device, const QLDEVMODE* record, PRINTJOB* job, WMINFO* wm) {
  const DDIGUIINFO& g = record->gui;
  if (g.ulWMType & QL_WMTYPE_FILE) {
    char path[sizeof g.wcWMFileName + 1] = {};
    std::memcpy(path, g.wcWMFileName, strnlen(g.wcWMFileName, sizeof g.wcWMFileName));
    // A cover page left by an earlier job is another person's document.
    if (IsCoverPageFile(path) && (job->tcCoverPageFile[0] == '\0' || !SamePath(path, job->tcCoverPageFile))) {
      DropJobWatermark(wm, "the cover page was not made for this job");
      // The blank front cover is the sheet the cover page is printed on:
      // without the page it would come out as an empty first sheet.
      if (job->sFrontCover == 1) job->sFrontCover = 0;
      return;
    }
    if (!SetJobWatermarkFile(wm, g.wcWMFileName, sizeof g.wcWMFileName)) return;
  } else {
    // A picture kept in printer data: written into a file for this job.
    wm->sWMType = SHORT((wm->sWMType | QL_WMTYPE_FILE) & ~QL_WMTYPE_VALUE);
    char name[sizeof g.wcWMValueName + 1] = {};
    std::memcpy(name, g.wcWMValueName, sizeof g.wcWMValueName);
    if (!registry2file(device, name, job->tcWatermarkFilename)) {
      DropJobWatermark(wm, "picture not copied");
      return;
    }
    if (!SetJobWatermarkFile(wm, job->tcWatermarkFilename, sizeof job->tcWatermarkFilename)) {
      DeleteFile(job->tcWatermarkFilename);
      job->tcWatermarkFilename[0] = '\0';
      return;
    }
  }
  wm->usWMWidth = WORD(g.ulWMWidth);
  wm->usWMHeight = WORD(g.ulWMLength);
  wm->usWMResolution = WORD(g.sWMResolution);
}
