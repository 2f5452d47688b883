// STARTDOC: the job's blocks, imgcore32, and the job start through
// GUISTARTJOB; the job's first output; the private escapes.
#include <atomic>
#include <cstdio>
#include <cstring>

#include "bitmap_records.h"
#include "clip_records.h"
#include "driver_files.h"
#include "font_list.h"
#include "gdi_fonts.h"
#include "gui_link.h"
#include "job.h"
#include "job_stream.h"
#include "point_list.h"
#include "render_link.h"
#include "ui16/trace.h"
#include "win/errors.h"
#include "win/module.h"
#include "win/strings.h"
#include "win/windowsx.h"

namespace imgdrv {
namespace {

std::atomic<unsigned> g_jobCounter{1};

const char kDeviceNameSuffix[] = " 10.36";
// CallStartJob's answer for a retry that cannot be met (apart from the
// module's own answers).
constexpr int kRetryRefused = -100;

LPBYTE NewBlock(DWORD size) { return static_cast<LPBYTE>(GlobalAllocPtr(GMEM_MOVEABLE | GMEM_ZEROINIT, size)); }
void FreeBlock(LPBYTE& block) {
  if (block) GlobalFreePtr(block);
  block = nullptr;
}

// A text into a fixed field: false (the field emptied) when it does not fit.
bool CopyText(char* field, size_t size, const char* text) {
  const size_t length = strnlen(text, size);
  if (length >= size) {
    field[0] = '\0';
    return false;
  }
  std::memcpy(field, text, length + 1);
  return true;
}

// A text cut to the field, always terminated.
void CopyCut(char* field, size_t size, const char* text, size_t textSize) {
  const size_t length = strnlen(text, textSize < size - 1 ? textSize : size - 1);
  std::memcpy(field, text, length);
  field[length] = '\0';
}

bool AllocJobBlocks(PDEVICE* dev) {
  dev->lpWork1 = NewBlock(WORK_BUFFER_SIZE);
  dev->lpWork2 = NewBlock(WORK_BUFFER_SIZE);
  dev->lpScanBatch = NewBlock(WORK_BUFFER_SIZE);
  dev->bScanBatchOpen = 0;
  dev->lpJobData = NewBlock(JOB_DATA_SIZE);
  dev->sJobDataSize = dev->lpJobData ? JOB_DATA_SIZE : 0;
  dev->sJobDataLen = 0;
  dev->lpWMInfo = reinterpret_cast<LPWMINFO>(NewBlock(WMINFO_COUNT * sizeof(WMINFO)));
  dev->sNumWMInfo = WMINFO_COUNT;
  // The drawing records' tables, after the scratch buffers.
  const bool tables =
      AllocObjectCache(dev) && AllocGeometryState(dev) && AllocJobScratchTable(dev) && AllocGlyphSetCache(dev);
  return dev->lpWork1 && dev->lpWork2 && dev->lpScanBatch && dev->lpJobData && dev->lpWMInfo && tables;
}

bool ResizeWatermarks(PDEVICE* dev, SHORT count) {
  LPBYTE block = reinterpret_cast<LPBYTE>(dev->lpWMInfo);
  FreeBlock(block);
  dev->lpWMInfo = reinterpret_cast<LPWMINFO>(NewBlock(DWORD(count) * sizeof(WMINFO)));
  dev->sNumWMInfo = dev->lpWMInfo ? count : 0;
  return dev->lpWMInfo != nullptr;
}

// GUISTARTJOB until it stops asking for larger buffers: its answer, or
// kRetryRefused / SP_OUTOFMEMORY for a retry that cannot be met.
int CallStartJob(PDEVICE* dev, LPCSTR docName, BYTE (&overlay)[INCOVL_AREA_SIZE], MAKEOVL* redirect) {
  CallSlot overlaySlot(overlay), watermarkSlot(dev->lpWMInfo);
  for (;;) {
    JOBINFO job{};
    job.sSize = sizeof(JOBINFO);
    job.lpIO = overlaySlot.slot;
    job.lpWM = watermarkSlot.slot;
    job.dwDataSize = dev->sJobDataSize;
    std::memcpy(job.cReserved, &dev->sNumWMInfo, sizeof dev->sNumWMInfo);
    const int answer =
        GuiStartJob(dev->lpGui, dev->lpDevMode, docName, dev->szDeviceName, dev->lpJobData, redirect, &job);
    SHORT count;
    std::memcpy(&count, job.cReserved, sizeof count);
    const DWORD size = job.dwDataSize;
    if (answer != JOB_GROW_BUFFER) {
      dev->sJobDataLen = answer == JOB_STARTED && size <= dev->sJobDataSize ? size : 0;
      if (answer == JOB_STARTED && count >= 0 && count <= dev->sNumWMInfo) dev->sNumWMInfo = count;
      return answer;
    }
    const bool moreEntries = count > dev->sNumWMInfo, moreData = size > dev->sJobDataSize;
    if (!moreEntries && !moreData) {
      Tracef(0, "ERROR: GUISTARTJOB asks again without asking for more room\n");
      return kRetryRefused;
    }
    if (moreEntries) {
      if (count > WMINFO_MAX) {
        Tracef(1, "ERROR: GUISTARTJOB asks for %d watermarks\n", count);
        return kRetryRefused;
      }
      if (!ResizeWatermarks(dev, count)) return SP_OUTOFMEMORY;
      watermarkSlot.Rebind(dev->lpWMInfo);
    }
    if (moreData && !ResizeJobData(dev, size)) return kRetryRefused;
  }
}

// The printer build's PJL job text (its GUISTARTJOB leaves the job data
// empty for a PJL model and builds the text in GUISTARTJOBPJL), asked when
// the module has the function, for a job that gets a job header. The text
// is taken with its terminating zero, as the fax build places its own.
// False when the module answers 0: its text could not be built whole (it
// does not fit), and a job without its header is not started.
bool AskStartJobPjl(PDEVICE* dev, LPCSTR docName) {
  const GuiApi& gui = Gui();
  if (!gui.StartJobPjl || dev->sJobDataLen != 0 || dev->sJobState != JOB_RECORDING) return true;
  if (dev->sJobDataSize < JOB_DATA_SIZE && !ResizeJobData(dev, JOB_DATA_SIZE)) return false;
  std::memset(dev->lpJobData, 0, dev->sJobDataSize);
  const LONG built = gui.StartJobPjl(dev->lpGui, dev->lpDevMode, docName, reinterpret_cast<LPSTR>(dev->lpJobData));
  dev->lpJobData[JOB_DATA_SIZE - 1] = 0;  // the buffer holds at most 8191 characters and their zero
  if (built == 0) {
    Tracef(0, "ERROR: GUISTARTJOBPJL could not build the job text\n");
    dev->sJobDataLen = 0;
    return false;
  }
  const DWORD length = DWORD(strnlen(reinterpret_cast<const char*>(dev->lpJobData), JOB_DATA_SIZE - 1));
  dev->sJobDataLen = length ? length + 1 : 0;
  return true;
}

void TakeOverlays(PDEVICE* dev, const BYTE (&area)[INCOVL_AREA_SIZE]) {
  INCOVL io;
  std::memcpy(&io, area, sizeof io);
  dev->sOverlayId = io.sId;
  if (!dev->sOverlayId) return;
  std::memcpy(&dev->sOverlayExtra, area + INCOVL_EXTRA_OFFSET, sizeof dev->sOverlayExtra);
  dev->sCoverOverlay = SHORT(io.usCoverOverlay);
  dev->sUnderlay = io.bUnderlay;
  CopyCut(dev->szOverlayFile, sizeof dev->szOverlayFile, io.cFileName, sizeof io.cFileName);
  if (io.usCoverOverlay == 0) {
    dev->sOverlayId2 = io.sId2;
    if (dev->sOverlayId2) CopyCut(dev->szOverlayFile2, sizeof dev->szOverlayFile2, io.cFileName2, sizeof io.cFileName2);
  }
}

int FailStart(PDEVICE* dev, int answer) {
  FreeJobBlocks(dev);
  Tracef(1, "ERROR: STARTDOC fails with %d\n", answer);
  return answer;
}

}  // namespace

SHORT NextJobSerial() {
  for (;;) {
    const SHORT serial = SHORT(g_jobCounter.fetch_add(1));
    if (serial != 0) return serial;  // 0 is no job's
  }
}

bool ResizeJobData(PDEVICE* dev, DWORD size) {
  if (size > kMaxDataSize) {
    Tracef(1, "ERROR: job data of %lu bytes refused\n", size);
    return false;
  }
  FreeBlock(dev->lpJobData);
  dev->lpJobData = NewBlock(size);
  dev->sJobDataSize = dev->lpJobData ? size : 0;
  dev->sJobDataLen = 0;
  return dev->lpJobData != nullptr;
}

void FreeJobBlocks(PDEVICE* dev) {
  FreeBlock(dev->lpWork1);
  FreeBlock(dev->lpWork2);
  FreeBlock(dev->lpScanBatch);
  dev->bScanBatchOpen = 0;
  FreeObjectCache(dev);
  FreeGeometryState(dev);
  FreeJobScratchTable(dev);
  FreeFontList(dev);
  FreeGlyphSetCache(dev);
  FreeBlock(dev->lpJobData);
  LPBYTE watermarks = reinterpret_cast<LPBYTE>(dev->lpWMInfo);
  FreeBlock(watermarks);
  dev->lpWMInfo = nullptr;
  dev->sJobDataSize = dev->sJobDataLen = 0;
  dev->sNumWMInfo = 0;
  if (dev->hCore32) FreeLibrary32W(dev->hCore32);
  dev->hCore32 = 0;
  dev->sJobState = JOB_NONE;
  dev->bOutputStarted = 0;
  dev->bBandDone = 0;
}

int StartDocJob(PDEVICE* dev, LPCSTR docName, const DOCINFOA* info) {
  TraceEnter("StartDocJob");
  if (dev->sJobState != JOB_NONE) {
    Tracef(0, "ERROR: STARTDOC while a job runs\n");
    return SP_ERROR;
  }
  dev->ulPageSerial = dev->ulPageStart = dev->ulRecordBytes = 0;
  dev->sSheetPages = dev->sSheetMask = dev->sSheetSide = dev->sSheetCount = 0;
  std::memset(&dev->PageInfo, 0, sizeof dev->PageInfo);
  dev->ulPageFlags = 0;
  dev->bStreamFailed = 0;
  dev->sOverlayId = dev->sOverlayId2 = dev->sCoverOverlay = dev->sUnderlay = dev->sOverlayExtra = 0;
  dev->bWMOnFrontPage = 0;
  dev->szOverlayFile[0] = dev->szOverlayFile2[0] = '\0';
  dev->sJobSerial = NextJobSerial();
  dev->ulPenId = dev->ulBrushSerial = 4;
  dev->ulRecordId = 1;

  char device[CCHDEVICENAME + 1] = {};
  std::memcpy(device, dev->lpDevMode->dmDeviceName, strnlen(dev->lpDevMode->dmDeviceName, CCHDEVICENAME));
  std::snprintf(dev->szDeviceName, sizeof dev->szDeviceName, "%s%s", device, kDeviceNameSuffix);
  // The output name of DOCINFO holds for this document only: the next one
  // goes to the device's port again.
  std::memcpy(dev->szPort, dev->szDevicePort, sizeof dev->szPort);
  if (info && info->lpszOutput && !CopyText(dev->szPort, sizeof dev->szPort, info->lpszOutput)) {
    Tracef(0, "ERROR: STARTDOC: the output name is too long\n");
    std::memcpy(dev->szPort, dev->szDevicePort, sizeof dev->szPort);
    return SP_ERROR;
  }
  // The spool job's title is empty without a name; the job functions are
  // told there is none (no PJL job line).
  CopyCut(dev->szDocName, sizeof dev->szDocName, docName ? docName : "", DOC_NAME_SIZE);
  const LPCSTR jobName = docName ? dev->szDocName : nullptr;

  char core32[PATH_SIZE];
  if (!GetModulePathSetting(device, kCore32Library, core32) || (dev->hCore32 = LoadLibraryEx32W(core32, 0, 0)) == 0) {
    Tracef(1, "ERROR: imgcore32 (%s) cannot be loaded\n", core32);
    return FailStart(dev, SP_ERROR);
  }
  // From here on the job's blocks exist; a failure frees them again.
  dev->sJobState = JOB_RECORDING;
  if (!AllocJobBlocks(dev)) return FailStart(dev, SP_OUTOFMEMORY);

  BYTE overlay[INCOVL_AREA_SIZE] = {};
  MAKEOVL redirect{};
  const int answer = CallStartJob(dev, jobName, overlay, &redirect);
  if (answer != JOB_STARTED) {
    if (answer == SP_OUTOFMEMORY) return FailStart(dev, SP_OUTOFMEMORY);
    return FailStart(dev, answer == JOB_NO_RECIPIENT ? SP_USERABORT : SP_ERROR);
  }
  if (redirect.bMakeOverlay) {
    dev->sJobState = JOB_REDIRECTED;
    CopyText(dev->szOverlayFile, sizeof dev->szOverlayFile, dev->szPort);
    CopyCut(dev->szPort, sizeof dev->szPort, redirect.cFileName, sizeof redirect.cFileName);
    CopyCut(dev->szDeviceName, sizeof dev->szDeviceName, redirect.cUserName, sizeof redirect.cUserName);
  } else {
    TakeOverlays(dev, overlay);
    if (!AskStartJobPjl(dev, jobName)) return FailStart(dev, SP_ERROR);
  }
  TraceLeave("StartDocJob");
  return 1;
}

int GetApplicationQuirk() {
  char path[PATH_SIZE] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/') name = p + 1;
  char stem[PATH_SIZE] = {};
  for (size_t i = 0; name[i] && name[i] != '.'; ++i) stem[i] = name[i];
  static const char* const kQuirks[] = {"acrord32", "illustra", "coreldrw"};
  for (int i = 0; i < 3; ++i)
    if (lstrcmpiA(stem, kQuirks[i]) == 0) return i + 1;
  return 0;
}

int BeginJobOutput(PDEVICE* dev) {
  if (!OpenSpoolJob(dev)) return SP_ERROR;
  if (dev->sJobState == JOB_RECORDING) {
    // Without a list every font goes as glyph bitmaps; the job goes on.
    LoadFontList(dev);
    if (GetApplicationQuirk()) dev->ulFeatures |= kImageCompressed;
    const BOOL written = WriteJobHeader(dev);
    dev->sJobDataLen = 0;
    if (!written) {
      AbortSpoolJob(dev);
      return SP_ERROR;
    }
  }
  dev->bOutputStarted = 1;
  return 1;
}

int RawDataEscape(PDEVICE* dev, const void* in) {
  if (!in) return 0;
  WORD count;
  std::memcpy(&count, in, sizeof count);
  if (!(dev->sJobState & (JOB_RECORDING | JOB_REDIRECTED | JOB_COVER_PAGE))) return 0;
  if (dev->sJobState & JOB_DROPPING) return count;
  if (!dev->bOutputStarted && BeginJobOutput(dev) <= 0) return 0;
  return WriteRawData(dev, static_cast<const BYTE*>(in) + sizeof count, count) ? count : 0;
}

int CoverPageEscape(PDEVICE* dev, const void* in) {
  if (!in) return 0;
  // Only a job that has started and made no output yet can become a
  // cover-page recording: later drawing needs the job's blocks.
  if (dev->sJobState != JOB_RECORDING || dev->bOutputStarted) {
    Tracef(1, "ERROR: the cover-page escape in job state %d refused\n", dev->sJobState);
    return 0;
  }
  DWORD size[2];
  std::memcpy(size, in, sizeof size);
  dev->sJobState = JOB_COVER_PAGE;
  dev->sCoverWidth = SHORT(size[0] & 0xFFFF);
  dev->sCoverHeight = SHORT(size[1] & 0xFFFF);
  dev->sOverlayId = dev->sOverlayId2 = 0;
  if (dev->lpWMInfo) dev->lpWMInfo[0].sWMType = 0;
  return 1;
}

}  // namespace imgdrv
