// The job state record: made at job start, linked to the settings record's
// GUI block through a typed slot, released at job end.
#include "ui16/job_state.h"

#include <new>

#include "ui16/filewrap.h"
#include "ui16/trace.h"
#include "win/handles.h"
#include "win/windowsx.h"

PRINTJOB* ActiveJobState(const GUI_INFO* gui) {
  return gui == nullptr ? nullptr : mfp::ResolveSlotAs<PRINTJOB>(gui->State.lpPrint);
}

PRINTJOB* CreateJobState(GUI_INFO* gui) {
  // A job that was never ended leaves its state linked; it is not carried
  // into the new job.
  if (PRINTJOB* old = ActiveJobState(gui)) {
    Tracef(0, "ERROR: previous job state still linked; released\n");
    ReleaseJobState(gui, old);
  }
  PRINTJOB* job = new (std::nothrow) PRINTJOB();
  if (job == nullptr) return nullptr;
  gui->State.lpPrint = mfp::RegisterTypedSlot(job);
  if (gui->State.lpPrint == 0) {
    delete job;
    return nullptr;
  }
  return job;
}

void ReleaseJobState(GUI_INFO* gui, PRINTJOB* job) {
  if (job == nullptr) return;
  if (job->hXPI != HFILE_ERROR) ui16::CloseFile16(job->hXPI);
  if (job->lpPrnInfo != nullptr) GlobalFreePtr(job->lpPrnInfo);
  if (gui != nullptr && ActiveJobState(gui) == job) {
    mfp::ReleaseSlot(gui->State.lpPrint);
    gui->State.lpPrint = 0;
  }
  delete job;
}

SHORT InsertEntry(const PRINTJOB* job, int k) {
  if (k < 0 || k >= QL_INSERTPAGE_COUNT) return 0;
  return job->sInsertList[k];
}
