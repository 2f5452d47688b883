// The fax build's job end behind GUIENDJOB (job_end_entry.cpp): the end
// data of a job, its back cover, and the release of the job state.
#include <cstring>
#include <string>

#include "ui16/build_hooks.h"
#include "ui16/job.h"
#include "ui16/job_media.h"
#include "ui16/job_start_parts.h"
#include "ui16/ocm_job_data.h"
#include "ui16/pjl_text.h"
#include "ui16/trace.h"
#include "win/errors.h"
#include "win/files.h"

namespace {

// The end data into `out`, when they fit; else the size needed.
int PlaceEndData(LPCSTR device, QLDEVMODE* record, PRINTJOB* job, LPVOID out, ENDINFO* end) {
  const PRNINFO* info = job->lpPrnInfo;
  if (info->sPDL == PDL_IMAGE) {
    EndImageRoadJob();
    if (end->dwDataSize < ui16::kOcmDataSize || out == nullptr) {
      end->dwDataSize = ui16::kOcmDataSize;
      return JOB_GROW_BUFFER;
    }
    devmode2ocmdata(device, record, static_cast<ui16::ocm_data*>(out), info);
    end->dwDataSize = ui16::kOcmDataSize;
    return JOB_DONE;
  }
  // The end text is fixed: it names no PJL file to splice.
  const std::string text = CreateEndJobPJL(record, info);
  const DWORD needed = DWORD(text.size() + 1);
  if (end->dwDataSize < needed || out == nullptr) {
    end->dwDataSize = needed;
    return JOB_GROW_BUFFER;
  }
  std::memcpy(out, text.c_str(), needed);
  end->dwDataSize = needed;
  return JOB_DONE;
}

void FillBackCover(const QLDEVMODE* record, const PRNINFO* info, ENDINFO* end) {
  const DDIGUIINFO& g = record->gui;
  if (g.sBackCover == 0) return;
  end->bBackCover = 1;
  if (g.sBackPaperSize != -1)
    end->sPaper = g.sBackPaperSize;
  else if (g.sScale == 1 || g.sScale == 4)
    end->sPaper = g.sScaleTarget;
  else if (g.sScale == 2)
    end->sPaper = SHORT(-g.sScaleTarget);
  end->sBin = g.sBackBin;
  MediaNameOfIndex(info, g.sBackMediaIndex, MediaName(g, kBackMedia).text, end->cMediaType);
}

}  // namespace

int EndJob(DDIGUIINFO* priv, DEVMODE* dm, LPVOID out, ENDINFO* end) {
  QLDEVMODE* record = RecordOfPrivate(priv);
  GUI_INFO* gui = GuiInfo(record);
  PRINTJOB* job = ActiveJobState(gui);
  if (job == nullptr) {
    Tracef(0, "ERROR: GuiEndJob without a started job\n");
    end->dwDataSize = 0;
    return JOB_NO_STATE;
  }
  char device[CCHDEVICENAME + 1];
  CopyDeviceName(dm, device);
  const int answer = PlaceEndData(device, record, job, out, end);
  if (answer != JOB_DONE) return answer;

  FillBackCover(record, job->lpPrnInfo, end);
  for (const char* made : {job->tcWatermarkFilename, job->tcCoverPageFile})
    if (made[0] != '\0' && !DeleteFile(made)) Tracef(2, "ERROR: DeleteFile(%s) failed.  error=%d\n", made, GetLastError());
  ReleaseJobState(gui, job);
  return JOB_DONE;
}
