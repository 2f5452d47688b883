// GUIENDJOB: the entry of every build's job end (EndJob, in the build's own
// file), which leaves no job state behind when it fails.
#include "ui16/job.h"
#include "ui16/job_start_parts.h"
#include "ui16/trace.h"

extern "C" int GUIENDJOB(DDIGUIINFO* priv, DEVMODE* dm, LPVOID out, ENDINFO* end) {
  TraceEnter("GuiEndJob");
  int answer = JOB_NO_STATE;
  if (priv != nullptr && dm != nullptr && end != nullptr) {
    try {
      answer = EndJob(priv, dm, out, end);
    } catch (...) {
      // Out of memory: the job ends here, and its state goes with it.
      GUI_INFO* gui = GuiInfo(RecordOfPrivate(priv));
      ReleaseJobState(gui, ActiveJobState(gui));
      answer = JOB_NO_STATE;
    }
  }
  TraceLeave("GuiEndJob");
  return answer;
}
