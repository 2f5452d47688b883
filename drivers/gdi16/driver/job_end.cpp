// ENDDOC and ABORTDOC: the last sheet, the job end through GUIENDJOB, the
// back cover, the job end record and the end of the job's output.
#include <cstring>
#include <vector>

#include "gui_link.h"
#include "job.h"
#include "job_stream.h"
#include "record_stream.h"
#include "render_link.h"
#include "ui16/trace.h"

namespace imgdrv {
namespace {

constexpr int kEndRefused = -100;
constexpr DWORD kBackCoverFlags = 4;

// GUIENDJOB until it stops asking for a larger buffer. Its last answer (or
// kEndRefused for a request that cannot be met) and ENDINFO.
int CallEndJob(PDEVICE* dev, ENDINFO* end) {
  if (!dev->lpJobData && !ResizeJobData(dev, JOB_DATA_SIZE)) return kEndRefused;
  for (;;) {
    std::memset(end, 0, sizeof *end);
    end->sSize = sizeof(ENDINFO);
    end->sBin = dev->lpDevMode->dmDefaultSource;
    end->sPaper = dev->lpDevMode->dmPaperSize;
    end->dwDataSize = dev->sJobDataSize;
    // No media name of the driver's own: the back cover keeps the one
    // GUIENDJOB names in cMediaType.
    end->cReservedMT[0] = 0xFF;
    const int answer = GuiEndJob(dev->lpGui, dev->lpDevMode, dev->lpJobData, end);
    if (answer != JOB_GROW_BUFFER) return answer;
    const DWORD size = end->dwDataSize;
    if (size <= dev->sJobDataSize || !ResizeJobData(dev, size)) {
      Tracef(1, "ERROR: GUIENDJOB asks for %lu bytes of end data\n", size);
      return kEndRefused;
    }
  }
}

// The last sheet of a recording job: a half-filled side is closed, an open
// back side is asked for once more, and trailing empty pages are asked for.
bool CloseLastSheet(PDEVICE* dev) {
  if (dev->sSheetPages) {
    dev->sSheetPages = 0;
    dev->sSheetSide = SHORT((dev->sSheetSide + 1) & dev->sSheetMask);
    ++dev->sSheetCount;
  }
  bool ok = true;
  if (dev->sSheetSide) {
    PGINFO back;
    ok = CallStartPage(dev, &back, false) != FALSE;
    dev->sSheetSide = 0;
    ++dev->sSheetCount;
  }
  if (!GuiGetValue(kValBackCover, dev->lpGui)) {
    PGINFO trailing;
    ok = CallStartPage(dev, &trailing, true) && ok;
  }
  return ok;
}

bool WriteBackCover(PDEVICE* dev, const ENDINFO& end) {
  PGINFO cover{};
  cover.sBin = end.sBin;
  cover.sPaper = end.sPaper;
  std::memcpy(cover.cMediaType, end.cMediaType, sizeof cover.cMediaType);
  if (end.cReservedMT[0] != 0xFF) {
    std::memset(cover.cMediaType, 0, sizeof cover.cMediaType);
    std::memcpy(cover.cMediaType, end.cReservedMT, sizeof end.cReservedMT);
  }
  cover.cMediaType[sizeof cover.cMediaType - 1] = '\0';
  dev->sJobDataLen = 0;
  return WriteSheetEndPage(dev, cover, 0, kBackCoverFlags) != FALSE;
}

}  // namespace

int EndDocJob(PDEVICE* dev) {
  TraceEnter("EndDocJob");
  if (dev->sJobState == JOB_NONE) return SP_ERROR;
  int answer = 1;
  if (dev->bBandDone && EndPageJob(dev) <= 0) answer = SP_ERROR;
  const bool recording = dev->sJobState == JOB_RECORDING;
  if (recording && !CloseLastSheet(dev)) answer = SP_ERROR;

  // The end data are placed when GUIENDJOB answers 0; any other answer
  // drops them (the job still ends).
  ENDINFO end;
  const int ended = CallEndJob(dev, &end);
  std::vector<BYTE> endData;
  if (ended == JOB_DONE) {
    const DWORD size = end.dwDataSize <= dev->sJobDataSize ? end.dwDataSize : dev->sJobDataSize;
    endData.assign(dev->lpJobData, dev->lpJobData + size);
  } else {
    Tracef(1, "ERROR: GUIENDJOB answers %d; the job ends without end data\n", ended);
  }
  if (recording && ended == JOB_DONE && end.bBackCover && !WriteBackCover(dev, end)) answer = SP_ERROR;

  if (dev->bOutputStarted) {
    // The job end record lies inside the length the render program is told.
    // A stream that lost a write on the way is not printed in part.
    bool streamWhole = true;
    if (recording)
      streamWhole = WriteJobEnd(dev, endData.data(), DWORD(endData.size())) &&
                    SignalRenderEnd(dev, dev->ulRecordBytes);
    if (dev->bStreamFailed) {
      Tracef(0, "ERROR: the job's stream is incomplete; it is deleted\n");
      streamWhole = false;
    }
    if (!streamWhole) {
      AbortSpoolJob(dev);
      answer = SP_ERROR;
    } else if (!CloseSpoolJob(dev)) {
      answer = SP_ERROR;
    }
    dev->bOutputStarted = 0;
  }
  FreeJobBlocks(dev);
  TraceLeave("EndDocJob");
  return answer;
}

void AbortDocJob(PDEVICE* dev) {
  TraceEnter("AbortDocJob");
  if (dev->sJobState == JOB_NONE) return;
  ENDINFO end;
  CallEndJob(dev, &end);  // releases the module's job; its data are not used
  if (dev->bOutputStarted) AbortSpoolJob(dev);
  dev->bOutputStarted = 0;
  FreeJobBlocks(dev);
  TraceLeave("AbortDocJob");
}

}  // namespace imgdrv
