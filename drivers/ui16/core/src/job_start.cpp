// The job start of the fax build (StartJob, behind GUISTARTJOB).
#include <cstring>
#include <string>

#include "ui16/build_hooks.h"
#include "ui16/job.h"
#include "ui16/job_start_parts.h"
#include "ui16/job_watermark.h"
#include "ui16/ocm_job_data.h"
#include "ui16/pjl_text.h"
#include "ui16/trace.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/handles.h"

namespace {

void RequestOverlay(const QLDEVMODE* record, INCOVL* io) {
  const DDIGUIINFO& g = record->gui;
  if (g.sOverlay == 0 || io == nullptr) return;
  if (!OverlayPath(g.gui_info, g.wcOverlayFile, sizeof g.wcOverlayFile, io->cFileName, sizeof io->cFileName))
    return;
  io->sId = 1;
  switch (g.sOverlay) {
    case 2:
    case 4:
      io->bUnderlay = g.sOverlay == 4;
      io->sId2 = 0;
      break;
    case 5:
    case 6:
      io->bUnderlay = g.sOverlay == 6;
      io->sId2 = OverlayPath(g.gui_info, g.wcOverlayFile2, sizeof g.wcOverlayFile2, io->cFileName2,
                             sizeof io->cFileName2)
                     ? 2
                     : 0;
      break;
    default:
      break;
  }
}

// The job header of the image-language road into `out`.
int StartImageJob(LPCSTR device, LPCSTR docName, QLDEVMODE* record, const DEVMODE* dm, PRINTJOB* job, LPVOID out,
                  JOBINFO* info) {
  if (info->dwDataSize < ui16::kOcmDataSize || out == nullptr) {
    info->dwDataSize = ui16::kOcmDataSize;
    return JOB_GROW_BUFFER;
  }
  ui16::ocm_data data;
  const int answer = StartImageRoadJob(device, docName, record, dm, job, &data);
  if (answer != JOB_STARTED) return answer;
  std::memcpy(out, &data, sizeof data);
  info->dwDataSize = ui16::kOcmDataSize;
  return JOB_STARTED;
}

// The job-start PJL text into `out`, when it fits.
int StartPjlJob(LPCSTR docName, const QLDEVMODE* record, const DEVMODE* dm, PRINTJOB* job, LPVOID out,
                JOBINFO* info) {
  TakeInsertList(record, dm, job);
  std::string text = CreateStartJobPJL(docName, record, job->lpPrnInfo, job->hXPI);
  std::string spliced;
  file2pjl(text, spliced);
  const DWORD needed = DWORD(text.size() + 1);
  if (info->dwDataSize < needed || out == nullptr) {
    // The spliced file stays for the repeated call.
    info->dwDataSize = needed;
    return JOB_GROW_BUFFER;
  }
  std::memcpy(out, text.c_str(), needed);
  DeleteSplicedFile(spliced);
  info->dwDataSize = needed;
  return JOB_STARTED;
}

}  // namespace

int StartJob(DDIGUIINFO* priv, DEVMODE* dm, LPCSTR docName, LPVOID out, MAKEOVL* makeOvl, JOBINFO* info) {
  QLDEVMODE* record = RecordOfPrivate(priv);
  GUI_INFO* gui = GuiInfo(record);
  char device[CCHDEVICENAME + 1];
  CopyDeviceName(dm, device);

  RequestOverlay(record, static_cast<INCOVL*>(mfp::ResolveSlot(info->lpIO)));

  PRINTJOB* job = CreateJobState(gui);
  if (job == nullptr) {
    Tracef(0, "ERROR: MALLOC(PRINT) failed\n");
    return JOB_FAILED;
  }
  job->dmPaperSize = dm->dmPaperSize;
  job->dmDefaultSource = dm->dmDefaultSource;
  job->sFrontCover = priv->sFrontCover;
  if (!OpenJobModel(job, *gui)) {
    ReleaseJobState(gui, job);
    return JOB_FAILED;
  }

  const int answer = job->lpPrnInfo->sPDL == PDL_IMAGE
                         ? StartImageJob(device, docName, record, dm, job, out, info)
                         : StartPjlJob(docName, record, dm, job, out, info);
  if (answer != JOB_STARTED) {
    ReleaseJobState(gui, job);
    return answer;
  }
  if (makeOvl != nullptr && makeOvl->bMakeOverlay) return JOB_STARTED;

  auto* color = static_cast<COLORINFO*>(mfp::ResolveSlot(info->lpColorInfo));
  if (color != nullptr && ((job->lpPrnInfo->sColorMode == COLORMODE_COLOR && dm->dmColor == DMCOLOR_COLOR) ||
                           priv->ulColorMode == COLORMODE_COLOR_ALT))
    FillColorCommands(record, job->hXPI, color);

  if (auto* wm = static_cast<WMINFO*>(mfp::ResolveSlot(info->lpWM))) FillJobWatermark(device, record, job, wm);
  Tracef(1, "   dm->dmDuplex:   %d\n", dm->dmDuplex);
  return JOB_STARTED;
}
