// GUISTARTPAGE of the builds whose sheet data are the 4122-byte
// output-module record: the sheet data, then the page decision.
#include <cstring>

#include "ui16/job.h"
#include "ui16/ocm_job_data.h"
#include "ui16/page_start.h"
#include "ui16/trace.h"
#include "win/handles.h"

extern "C" int GUISTARTPAGE(DDIGUIINFO* priv, DEVMODE* dm, PGINFO* page) {
  TraceEnter("GuiStartPage");
  PRINTJOB* job = priv != nullptr ? ActiveJobState(&priv->gui_info) : nullptr;
  if (job == nullptr || dm == nullptr || page == nullptr) {
    Tracef(0, "ERROR: GuiStartPage without a started job\n");
    TraceLeave("GuiStartPage");
    return JOB_NO_STATE;
  }
  QLDEVMODE* record = RecordOfPrivate(priv);
  const PRNINFO* info = job->lpPrnInfo;
  const bool image = info->sPDL == PDL_IMAGE;
  if (image && page->dwDataSize < ui16::kOcmDataSize) {
    page->dwDataSize = ui16::kOcmDataSize;
    TraceLeave("GuiStartPage");
    return JOB_GROW_BUFFER;
  }

  // Letter, Legal and A4 pages are not scaled; any other paper is.
  const SHORT paper = dm->dmPaperSize;
  priv->sScale = paper == DMPAPER_LETTER || paper == DMPAPER_LEGAL || paper == DMPAPER_A4 ? 0 : 1;
  Tracef(1, "   in back_side:   %d\n", job->bBackSideNext);
  Tracef(1, "   in blank_back:  %d\n", job->bBlankBackNext);
  Tracef(1, "   in interleave:  %d\n", job->bInterleaveNext);

  page->dwDataSize = 0;
  if (image) {
    if (auto* sheet = static_cast<ui16::ocm_data*>(mfp::ResolveSlot(page->lpPageFeatures))) {
      char device[CCHDEVICENAME + 1];
      CopyDeviceName(dm, device);
      devmode2ocmdata(device, record, sheet, info);
      page->dwDataSize = ui16::kOcmDataSize;
    } else {
      Tracef(0, "ERROR: no sheet data buffer\n");
    }
  }
  DecidePage(job, record, dm, info, image, page);

  Tracef(1, "   out back_side_next:  %d\n", job->bBackSideNext);
  Tracef(1, "   out blank_back_next: %d\n", job->bBlankBackNext);
  Tracef(1, "   out interleave_next: %d\n", job->bInterleaveNext);
  TraceLeave("GuiStartPage");
  return JOB_DONE;
}
