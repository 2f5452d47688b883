// GUISTARTJOB: the entry of every build's job start (StartJob, in the
// build's own file), which leaves no job state behind when it fails.
#include "ui16/job.h"
#include "ui16/job_start_parts.h"
#include "ui16/trace.h"

extern "C" int GUISTARTJOB(DDIGUIINFO* priv, DEVMODE* dm, LPCSTR docName, LPCSTR, LPVOID out, MAKEOVL* makeOvl,
                           JOBINFO* info) {
  TraceEnter("GuiStartJob");
  int answer = JOB_FAILED;
  if (priv == nullptr || dm == nullptr || info == nullptr) {
    Tracef(0, "ERROR: GuiStartJob without settings or job record\n");
  } else {
    try {
      answer = StartJob(priv, dm, docName, out, makeOvl, info);
    } catch (...) {
      // Out of memory: no job state is left behind.
      GUI_INFO* gui = GuiInfo(RecordOfPrivate(priv));
      ReleaseJobState(gui, ActiveJobState(gui));
      answer = JOB_FAILED;
    }
  }
  TraceLeave("GuiStartJob");
  return answer;
}
