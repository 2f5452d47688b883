// The job start of the printer build (StartJob, behind GUISTARTJOB) and
// GUISTARTJOBPJL.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "ui16/exception_data.h"
#include "ui16/exception_styles.h"
#include "ui16/job.h"
#include "ui16/job_printer.h"
#include "ui16/job_start_parts.h"
#include "ui16/job_watermark.h"
#include "ui16/ocm_job_text.h"
#include "ui16/overlay_capture.h"
#include "ui16/pjl_job_text.h"
#include "ui16/pjl_splice.h"
#include "ui16/trace.h"
#include "ui16/watermark_list.h"
#include "win/handles.h"
#include "win/strings.h"
#include "win/windowsx.h"

namespace {

// The INCOVL area of the driver is 528 bytes: the record, then the flag of
// the second overlay's kind at 524.
const size_t kSecondOverlayFlag = 524;

// The path of an overlay of the settings in `path` when it names an overlay
// file of the job's model; otherwise it is traced and left out, and the job
// prints without it.
bool UsableOverlay(const QLDEVMODE* record, int pdl, const char* name, size_t nameSize, char* path, size_t size) {
  const GUI_INFO& g = record->gui.gui_info;
  // A path that cannot be built is dropped without a trace message; the one below is for a path
  // that does not match the model.
  if (!OverlayPath(g, name, nameSize, path, size)) return false;
  const std::string model = ModelFileName(g.tcXPIName, sizeof g.tcXPIName);
  if (IsOverlayOf(path, pdl, model)) return true;
  Tracef(2, "ERROR: overlay %s is not an overlay of %s: the job prints without it\n", path, model.c_str());
  return false;
}

// Modes 2 to 8 ask for overlays; mode 1 is the capture handled in StartJob. Modes 5 and 6 name two
// files, modes 4, 6 and 8 set the underlay flag, and modes 7 and 8 set the second overlay's flag.
// With mode 6 and both files usable, sId is 1, bUnderlay 1, sId2 2 and the flag 0.
void RequestOverlay(const QLDEVMODE* record, int pdl, BYTE* area) {
  const DDIGUIINFO& g = record->gui;
  if (g.sOverlay < 2 || g.sOverlay > 8 || area == nullptr) return;
  auto* io = reinterpret_cast<INCOVL*>(area);
  const bool two = g.sOverlay == 5 || g.sOverlay == 6;
  const bool first = UsableOverlay(record, pdl, g.wcOverlayFile, sizeof g.wcOverlayFile, io->cFileName,
                                   sizeof io->cFileName);
  // Without the first overlay a usable second one is the job's only one.
  if (!first && !(two && UsableOverlay(record, pdl, g.wcOverlayFile2, sizeof g.wcOverlayFile2, io->cFileName,
                                       sizeof io->cFileName)))
    return;
  io->sId = 1;
  // Mode 3 ends here, so the underlay, second overlay and flag fields keep what the caller put
  // there.
  if (g.sOverlay == 3) return;
  io->bUnderlay = g.sOverlay == 4 || g.sOverlay == 6 || g.sOverlay == 8;
  // The second file is tried here just when the first was usable; otherwise it already stands in
  // cFileName and must not be asked for twice.
  io->sId2 = first && two && UsableOverlay(record, pdl, g.wcOverlayFile2, sizeof g.wcOverlayFile2, io->cFileName2,
                                           sizeof io->cFileName2)
                 ? 2
                 : 0;
  const SHORT flag = g.sOverlay == 7 || g.sOverlay == 8;
  std::memcpy(area + kSecondOverlayFlag, &flag, sizeof flag);
}

// The insert-page list lies in the insert-page area (shared with the
// exception data); an offset from an application or a file that points
// anywhere else in the block is not followed.
bool InsertListInItsArea(const DDIGUIINFO& g) {
  if (g.sInsertPages == 0 || g.sInsertPageOffset == 0) return true;
  // The offset may be negative, and its magnitude is what counts. Widening to int before negating
  // lets -32768 become 32768 without overflow.
  const int offset = g.sInsertPageOffset > 0 ? g.sInsertPageOffset : -int(g.sInsertPageOffset);
  const int start = int(offsetof(GUI_INFO, ExceptionData));
  // The whole list of QL_INSERTPAGE_COUNT two-byte entries must fit, not just its first entry.
  if (offset >= start && offset + 2 * QL_INSERTPAGE_COUNT <= start + QL_EXCEPTIONDATA_SIZE) return true;
  Tracef(1, "ERROR: insert-page list at %d is outside its area\n", offset);
  return false;
}

// The first bytes of cReserved carry the watermark count both ways: on entry the number of records
// the driver has room for, on return the number needed or filled. memcpy avoids an aligned access
// to a byte array.
SHORT DriverWatermarkCount(const JOBINFO* info) {
  SHORT count;
  std::memcpy(&count, info->cReserved, sizeof count);
  return count;
}

void SetWatermarkCount(JOBINFO* info, SHORT count) { std::memcpy(info->cReserved, &count, sizeof count); }

// WMINFO record `wm` from watermark `w` of the list for picture style
// `style`; false (nothing filled) when its file's path does not fit.
bool FillStyleWatermark(const QLDEVMODE* record, const watermark& w, int style, const StylePicture& picture,
                        WMINFO* wm) {
  // Either the document's colour setting or the alternative colour mode selects the colour file;
  // otherwise the monochrome one is used.
  const bool colour = record->dm.dmColor == DMCOLOR_COLOR || record->gui.ulColorMode == COLORMODE_COLOR_ALT;
  const char* path = colour ? w.tcColorName : w.tcMonoName;
  const size_t n = strnlen(path, WM_PATH_SIZE);
  // A path as long as cWMString is refused too, since no room would be left for its terminator.
  // The test comes before the memset, so a refused record stays untouched.
  if (n == 0 || n >= sizeof wm->cWMString) {
    Tracef(1, "ERROR: the file of picture style %d does not fit the watermark record\n", style);
    return false;
  }
  std::memset(wm, 0, sizeof *wm);
  wm->sWMType = picture.bOver ? WMINFO_TYPE_FILE | WMINFO_TYPE_OVER_PAGE : WMINFO_TYPE_FILE;
  std::memcpy(wm->cWMString, path, n);
  wm->usWMWidth = WORD(w.lWidth);
  wm->usWMHeight = WORD(w.lHeight);
  wm->usWMResolution = WORD(w.sWMResolution);
  // The list keeps hundredths of a millimetre counted upwards; the driver
  // places dots counted downwards, as in the settings.
  const DWORD dpi = record->gui.ulResolution;
  wm->ptWMPosition.x = SHORT(WatermarkDots(w.ptlWMPosition.x, dpi));
  wm->ptWMPosition.y = SHORT(-WatermarkDots(w.ptlWMPosition.y, dpi));
  // Placement and alpha travel in the reserved bytes: the placement from byte 0 on, the alpha in
  // byte 2.
  std::memcpy(&wm->cReserved[0], &w.sPlacement, sizeof w.sPlacement);
  wm->cReserved[2] = picture.bAlpha;
  return true;
}

// The output-module road's job data into `out`. JOB_STARTED, JOB_GROW_BUFFER
// (dwDataSize the size needed, or the watermark count) or JOB_FAILED.
int StartOcmJob(LPCSTR device, LPCSTR docName, const QLDEVMODE* record, PRINTJOB* job, LPVOID out, JOBINFO* info) {
  watermark* list = nullptr;
  const int count = GetWatermarks(device, &list);
  StylePicture styles[JOB_EXCEPTION_STYLES];
  // The exception pages go into the job, and the picture styles that found their watermark are
  // counted. Two such styles make three records with the settings' own.
  const int pictures = CopyExceptionPages(&record->gui, job, list, count, styles);
  // Record 0 is the settings' watermark, then one per picture style.
  const SHORT needed = SHORT(1 + pictures);
  // The record count is settled before the job data is built, so a driver short of both may be
  // asked to grow twice.
  if (DriverWatermarkCount(info) < needed) {
    if (list != nullptr) GlobalFreePtr(list);
    SetWatermarkCount(info, needed);
    return JOB_GROW_BUFFER;
  }
  // No buffer is taken as size 0, which turns the call into a question for the size needed.
  DWORD size = out != nullptr ? info->dwDataSize : 0;
  if (!CreateStartJobOCMData(out, &size, docName, device, record, job->lpPrnInfo, job->hXPI)) {
    if (list != nullptr) GlobalFreePtr(list);
    // As at the job end, a size that would have fitted means a real failure and not a small
    // buffer.
    if (size <= info->dwDataSize) {
      Tracef(0, "ERROR: the output-module job data could not be built\n");
      return JOB_FAILED;
    }
    info->dwDataSize = size;
    return JOB_GROW_BUFFER;
  }
  info->dwDataSize = size;
  auto* records = static_cast<WMINFO*>(mfp::ResolveSlot(info->lpWM));
  // Record 0 stays free for FillJobWatermark, which StartJob calls after this function.
  SHORT next = 1;
  for (int s = 0; s < JOB_EXCEPTION_STYLES; ++s) {
    if (styles[s].watermark < 0 || records == nullptr) continue;
    // The index advances when a record was really filled, so the records stay without gaps. With
    // watermarks in styles 0 and 2, they get records 1 and 2; if the path of style 0 does not fit,
    // style 2 gets record 1.
    if (FillStyleWatermark(record, list[styles[s].watermark], s, styles[s], &records[next]))
      job->sStyleWatermark[s] = next++;
  }
  if (list != nullptr) GlobalFreePtr(list);
  // This is record 0 plus the style records filled, which may be fewer than were asked for.
  SetWatermarkCount(info, next);
  return JOB_STARTED;
}

}  // namespace

// The steps depend on each other: a capture is prepared before there is any state, the state
// before the model, and the model before overlays, job data, colours and watermark. A failure or a
// request for a larger buffer after the state exists releases it, so a repeated call starts
// afresh; on JOB_STARTED it stays for GUISTARTJOBPJL and EndJob.
int StartJob(DDIGUIINFO* priv, DEVMODE* dm, LPCSTR docName, LPVOID out, MAKEOVL* makeOvl, JOBINFO* info) {
  QLDEVMODE* record = RecordOfPrivate(priv);
  GUI_INFO* gui = GuiInfo(record);
  char device[CCHDEVICENAME + 1];
  CopyDeviceName(dm, device);

  const bool capture = priv->sOverlay == 1 && makeOvl != nullptr;
  if (capture) {
    const int answer = PrepareOverlayCapture(device, record, makeOvl);
    // No job state exists yet, so there is nothing to release on this return.
    if (answer != 1) return answer;
  }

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
  // The overlays are checked against the job's model, so they are asked
  // for once it is open.
  if (!capture) RequestOverlay(record, job->lpPrnInfo->sPDL, static_cast<BYTE*>(mfp::ResolveSlot(info->lpIO)));

  if (job->lpPrnInfo->sPDL == PDL_IMAGE) {
    const int answer = StartOcmJob(device, docName, record, job, out, info);
    // Unlike EndJob, this releases the state for JOB_GROW_BUFFER as well, because the repeated
    // call creates a new one.
    if (answer != JOB_STARTED) {
      ReleaseJobState(gui, job);
      return answer;
    }
  } else {
    // The PJL text comes from GUISTARTJOBPJL, which the driver asks next.
    if (InsertListInItsArea(record->gui))
      TakeInsertList(record, dm, job);
    else
      job->sInsertPages = INSERT_NONE;
    // Zero tells the driver that this call put no job data into the buffer.
    info->dwDataSize = 0;
  }
  // A job that makes an overlay gets neither colour commands nor a watermark record.
  if (makeOvl != nullptr && makeOvl->bMakeOverlay) return JOB_STARTED;

  auto* color = static_cast<COLORINFO*>(mfp::ResolveSlot(info->lpColorInfo));
  // Colour commands need a colour model together with a colour document, or the alternative colour
  // mode, which is enough alone.
  if (color != nullptr && ((job->lpPrnInfo->sColorMode == COLORMODE_COLOR && dm->dmColor == DMCOLOR_COLOR) ||
                           priv->ulColorMode == COLORMODE_COLOR_ALT))
    FillColorCommands(record, job->hXPI, color);

  // This comes after StartOcmJob, whose style records begin at index 1, so the two do not
  // overwrite each other.
  if (auto* wm = static_cast<WMINFO*>(mfp::ResolveSlot(info->lpWM))) FillJobWatermark(device, record, job, wm);
  return JOB_STARTED;
}

namespace {

// The state must come from an earlier StartJob. No size is passed, so the buffer must hold
// PJL_START_CAPACITY bytes. Success gives 1 and keeps the state; if the text does not fit, the
// buffer is cleared, the state released and the answer is 0.
LONG StartJobPjl(DDIGUIINFO* priv, DEVMODE* dm, LPCSTR docName, LPSTR buffer) {
  QLDEVMODE* record = RecordOfPrivate(priv);
  GUI_INFO* gui = GuiInfo(record);
  PRINTJOB* job = ActiveJobState(gui);
  if (job == nullptr) {
    Tracef(0, "ERROR: GuiStartJobPJL without a started job\n");
    return 0;
  }
  char device[CCHDEVICENAME + 1];
  CopyDeviceName(dm, device);
  std::memset(buffer, 0, PJL_START_CAPACITY);
  DWORD size = PJL_START_CAPACITY, length = 0;
  std::string spliced;
  if (!CreateStartJobPJL(buffer, &size, docName, device, record, job->lpPrnInfo, job->hXPI) ||
      !SplicePjlFile(buffer, PJL_START_CAPACITY, &length, spliced)) {
    Tracef(0, "ERROR: the PJL job text does not fit (%d bytes)\n", int(size));
    std::memset(buffer, 0, PJL_START_CAPACITY);
    ReleaseJobState(gui, job);
    return 0;
  }
  DeleteSplicedFile(spliced);
  return 1;
}

}  // namespace

// The first entry whose monochrome file name matches wins, without regard to case. An empty name
// or a missing list gives -1, which StartOcmJob takes as no record for the style.
int FindWatermarkByFile(const std::string& name, const watermark* list, int count) {
  if (name.empty() || list == nullptr) return -1;
  for (int i = 0; i < count; ++i) {
    const char* mono = list[i].tcMonoName;
    const size_t n = strnlen(mono, sizeof list[i].tcMonoName);
    // A name that fills its whole field has no terminator, and lstrcmpi would read past it.
    if (n == 0 || n == sizeof list[i].tcMonoName) continue;
    if (lstrcmpi(mono, name.c_str()) == 0) return i;
  }
  return -1;
}

// This moves the record's exception data into the job's fixed tables and returns how many picture
// styles found their watermark, not how many styles were copied. Bad data does not stop the job:
// it then runs without exception pages.
int CopyExceptionPages(const DDIGUIINFO* priv, PRINTJOB* job, const watermark* list, int count,
                       StylePicture pictures[JOB_EXCEPTION_STYLES]) {
  // All results are reset first, so both early returns leave the job without exception pages.
  for (auto& style : job->ExceptionStyles) style = ExceptionStyle();
  for (auto& block : job->ExceptionBlocks) block = ExceptionBlock();
  for (int s = 0; s < JOB_EXCEPTION_STYLES; ++s) pictures[s] = StylePicture();
  job->lpExceptionInfo = nullptr;
  // The offset serves just as a switch here; the data is read from ExceptionData wherever the
  // offset points.
  if (priv->sExceptionInfoOffset <= 0) return 0;
  const BYTE* data = priv->gui_info.ExceptionData;
  PrinterExceptions set;
  bool whole = DecodePrinterExceptions(data, job->lpPrnInfo->sPDL, &set);
  // The encoding allows 255 pages a block, but the copy into wPages below relies on at most
  // EXCEPTION_MAX_PAGES. One block over the limit rejects the whole set.
  for (const PrinterExceptionBlock& block : set.blocks) whole = whole && block.pages.size() <= EXCEPTION_MAX_PAGES;
  if (!whole) {
    Tracef(1, "ERROR: exception data run past their area; the job has no exception pages\n");
    return 0;
  }
  // Styles beyond the job's table are dropped, and the blocks that name them are skipped below.
  const int styles = set.styles.size() < JOB_EXCEPTION_STYLES ? int(set.styles.size()) : JOB_EXCEPTION_STYLES;
  int found = 0;
  for (int s = 0; s < styles; ++s) {
    const PrinterExceptionStyle& from = set.styles[size_t(s)];
    ExceptionStyle& to = job->ExceptionStyles[s];
    to.bType = from.bType;
    to.bUsage = from.bUsage;
    to.sBin = from.sBin;
    to.sMediaTypeIndex = from.sMediaTypeIndex;
    to.sPaperSize = from.sPaperSize;
    to.sPaperLength = from.sPaperLength;
    to.sPaperWidth = from.sPaperWidth;
    if (from.bType != EXCEPTION_TYPE_PICTURE) continue;
    // A picture without a match keeps its style entry with watermark -1; it is not counted and
    // gets no record.
    pictures[s].watermark = FindWatermarkByFile(from.name, list, count);
    pictures[s].bOver = from.bOver;
    pictures[s].bAlpha = from.bAlpha;
    if (pictures[s].watermark >= 0) ++found;
    else Tracef(1, "ERROR: picture style %d names no watermark of the list\n", s);
  }
  for (const PrinterExceptionBlock& from : set.blocks) {
    if (from.bStyleIndex >= styles) continue;
    // The job keeps one block per style, at the style's own index, so a later block replaces an
    // earlier one: with two blocks for style 1, the pages of the second remain.
    ExceptionBlock& to = job->ExceptionBlocks[from.bStyleIndex];
    to = ExceptionBlock();
    to.bStyleIndex = from.bStyleIndex;
    to.bPageCount = BYTE(from.pages.size());
    std::copy(from.pages.begin(), from.pages.end(), to.wPages);
  }
  // The pointer leads into the caller's record, not to a copy, so the record must outlive its use
  // through the job. It is set last, when the data proved whole.
  job->lpExceptionInfo = data;
  return found;
}

// A null argument gives 0 and leaves the job state alone. C++ exceptions are caught here because
// they must not cross the C interface to the driver.
extern "C" LONG GUISTARTJOBPJL(DDIGUIINFO* priv, DEVMODE* dm, LPCSTR docName, LPSTR buffer) {
  TraceEnter("GuiStartJobPJL");
  LONG answer = 0;
  if (priv != nullptr && dm != nullptr && buffer != nullptr) {
    try {
      answer = StartJobPjl(priv, dm, docName, buffer);
    } catch (...) {
      // The exception may have come at any step, so the state is looked up again from the record,
      // and the buffer is cleared so that no partial text is printed.
      GUI_INFO* gui = GuiInfo(RecordOfPrivate(priv));
      ReleaseJobState(gui, ActiveJobState(gui));
      std::memset(buffer, 0, PJL_START_CAPACITY);
      answer = 0;
    }
  }
  TraceLeave("GuiStartJobPJL");
  return answer;
}
