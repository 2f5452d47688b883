// The printer build's job end behind GUIENDJOB (the core's
// job_end_entry.cpp): the end data, the back cover and the release of the
// job state.
#include <cstring>
#include <string>

#include "ui16/job.h"
#include "ui16/job_media.h"
#include "ui16/job_start_parts.h"
#include "ui16/ocm_job_text.h"
#include "ui16/pjl_job_text.h"
#include "ui16/pjl_splice.h"
#include "ui16/trace.h"
#include "win/errors.h"
#include "win/files.h"

namespace {

bool ScalesToTarget(SHORT scale) { return scale == 1 || scale == 4 || scale == 33 || scale == 68; }

// The end data into `out`: JOB_DONE, JOB_GROW_BUFFER (dwDataSize the size
// needed) or JOB_FAILED.
int PlaceEndData(LPCSTR device, const QLDEVMODE* record, PRINTJOB* job, LPVOID out, ENDINFO* end) {
  const PRNINFO* info = job->lpPrnInfo;
  if (info->sPDL == PDL_IMAGE) {
    // No buffer counts as a capacity of zero, so such a call can learn the size needed.
    DWORD size = out != nullptr ? end->dwDataSize : 0;
    if (CreateEndJobOCMData(out, &size, device, record, info, job->hXPI)) {
      end->dwDataSize = size;
      return JOB_DONE;
    }
    // A size within what the caller offered means the data could not be built; a larger one asks
    // for a bigger buffer.
    if (size <= end->dwDataSize) return JOB_FAILED;
    end->dwDataSize = size;
    return JOB_GROW_BUFFER;
  }
  // The text is built and spliced in place, so the full capacity is demanded at once, however
  // short the text turns out.
  if (out == nullptr || end->dwDataSize < PJL_END_CAPACITY) {
    end->dwDataSize = PJL_END_CAPACITY;
    return JOB_GROW_BUFFER;
  }
  auto* text = static_cast<char*>(out);
  std::memset(text, 0, PJL_END_CAPACITY);
  DWORD size = PJL_END_CAPACITY, length = 0;
  std::string spliced;
  if (!CreateEndJobPJL(text, &size, record, info) || !SplicePjlFile(text, PJL_END_CAPACITY, &length, spliced)) {
    Tracef(0, "ERROR: the PJL end text does not fit\n");
    std::memset(text, 0, PJL_END_CAPACITY);
    return JOB_FAILED;
  }
  DeleteSplicedFile(spliced);
  // The terminator is counted, but an empty text gives 0: 40 characters are reported as 41 bytes.
  end->dwDataSize = length == 0 ? 0 : length + 1;
  return JOB_DONE;
}

// An explicit back paper size wins over the scaling target. With -1 the target is used as it
// stands for the modes of ScalesToTarget and negated for modes 2 and 66; in other modes sPaper
// keeps the caller's value.
void FillBackCover(const QLDEVMODE* record, const PRNINFO* info, ENDINFO* end) {
  const DDIGUIINFO& g = record->gui;
  if (g.sBackCover == 0) return;
  end->bBackCover = 1;
  end->sBin = g.sBackBin;
  if (g.sBackPaperSize != -1)
    end->sPaper = g.sBackPaperSize;
  else if (ScalesToTarget(g.sScale))
    end->sPaper = g.sScaleTarget;
  else if (g.sScale == 2 || g.sScale == 66)
    end->sPaper = SHORT(-g.sScaleTarget);
  MediaNameOfIndex(info, g.sBackMediaIndex, nullptr, end->cMediaType);
}

}  // namespace

// This closes what StartJob opened, so it needs that call's job state. Apart from the request for
// a larger buffer, each path that finds a state releases it.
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
  if (answer == JOB_GROW_BUFFER) return answer;  // the job state is kept for the repeated call
  if (answer == JOB_DONE) FillBackCover(record, job->lpPrnInfo, end);
  // The watermark file goes once no repeated call can follow; a failed deletion is traced and does
  // not change the answer.
  if (job->tcWatermarkFilename[0] != '\0' && !DeleteFile(job->tcWatermarkFilename))
    Tracef(2, "ERROR: DeleteFile(%s) failed.  error=%d\n", job->tcWatermarkFilename, GetLastError());
  ReleaseJobState(gui, job);
  // A failure is reported as JOB_NO_STATE because the state is already released and the call
  // cannot be repeated.
  return answer == JOB_DONE ? JOB_DONE : JOB_NO_STATE;
}
