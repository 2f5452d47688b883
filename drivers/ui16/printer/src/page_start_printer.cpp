// GUISTARTPAGE of the printer build: the sheet's output-module data (page
// language 3), then the page decision every build shares.
#include "ui16/job.h"
#include "ui16/ocm_job_text.h"
#include "ui16/page_start.h"
#include "ui16/trace.h"
#include "win/handles.h"

namespace {

// Starts one sheet of the active job. StartPage first settles the output-module data in the
// caller's page buffer, or sets its size to 0 for other page languages, and only then calls
// DecidePage, so a failed build returns before the page decision. GUISTARTPAGE finds the job,
// checks the pointers and turns an exception into JOB_NO_STATE.
int StartPage(DDIGUIINFO* priv, DEVMODE* dm, PGINFO* page, PRINTJOB* job) {
  QLDEVMODE* record = RecordOfPrivate(priv);
  const PRNINFO* info = job->lpPrnInfo;
  const bool image = info->sPDL == PDL_IMAGE;
  if (image) {
    void* sheet = mfp::ResolveSlot(page->lpPageFeatures);
    char device[CCHDEVICENAME + 1];
    CopyDeviceName(dm, device);
    DWORD size = sheet != nullptr ? page->dwDataSize : 0;
    if (!CreateStartSheetOCMData(sheet, &size, device, record, info, job->hXPI)) {
      // The size tells the two failures apart. If the buffer has 100 bytes and 140 are wanted, the
      // caller gets 140 back with JOB_GROW_BUFFER; a size that fits means the build itself failed.
      if (size <= page->dwDataSize) {
        Tracef(0, "ERROR: the sheet's output-module data could not be built\n");
        page->dwDataSize = 0;
        return JOB_NO_STATE;
      }
      page->dwDataSize = size;
      return JOB_GROW_BUFFER;
    }
    page->dwDataSize = size;
  } else {
    page->dwDataSize = 0;
  }
  DecidePage(job, record, dm, info, image, page);
  if (image) page->sPosterGrowth = priv->sPosterGrowth;
  return JOB_DONE;
}

}  // namespace

extern "C" int GUISTARTPAGE(DDIGUIINFO* priv, DEVMODE* dm, PGINFO* page) {
  TraceEnter("GuiStartPage");
  PRINTJOB* job = priv != nullptr ? ActiveJobState(&priv->gui_info) : nullptr;
  int answer = JOB_NO_STATE;
  if (job == nullptr || dm == nullptr || page == nullptr) {
    Tracef(0, "ERROR: GuiStartPage without a started job\n");
  } else {
    try {
      answer = StartPage(priv, dm, page, job);
    } catch (...) {
      answer = JOB_NO_STATE;
    }
  }
  TraceLeave("GuiStartPage");
  return answer;
}
