// GUISTARTJOB: the start of a print or fax job.
#include <cstring>
#include <string>

#include "ui16/job_watermark.h"
#include "ui16/build_hooks.h"
#include "ui16/filewrap.h"
#include "ui16/job.h"
#include "ui16/ocm_job_data.h"
#include "ui16/pjl_text.h"
#include "ui16/trace.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/handles.h"

namespace {

// A plain overlay file name of the settings joined to the overlay folder,
// when both are whole in their fields, the path fits and the file exists.
bool OverlayPath(const GUI_INFO& gui, const char* name, size_t nameSize, char* out, size_t outSize) {
  const auto folder = OverlayFolder(gui);
  const size_t dir = folder.length();
  const size_t n = strnlen(name, nameSize);
  if (dir == folder.size || n == 0 || n == nameSize || std::strpbrk(name, "\\/:") != nullptr ||
      std::strcmp(name, "..") == 0 || dir + 1 + n >= outSize) {
    Tracef(0, "ERROR: overlay name refused\n");
    return false;
  }
  std::string path = std::string(folder.text, dir) + "\\" + std::string(name, n);
  const DWORD attributes = GetFileAttributes(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    Tracef(1, "ERROR: overlay %s not found\n", path.c_str());
    return false;
  }
  std::memcpy(out, path.c_str(), path.size() + 1);
  return true;
}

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

// The PJL road's insert list, read from the GUI block at the offset the
// settings give, never beyond the block and never more than it holds.
void TakeInsertList(const QLDEVMODE* record, const DEVMODE* dm, PRINTJOB* job) {
  const DDIGUIINFO& g = record->gui;
  job->sInsertPages = g.sInsertPages;
  if (g.sInsertPages == 0 || g.sInsertPageOffset == 0) return;
  if (!IsDuplexJob(dm)) {
    if (job->sInsertPages == INSERT_DUPLEX) job->sInsertPages = INSERT_SIMPLEX;
    if (job->sInsertPages == INSERT_DUPLEX_TAB) job->sInsertPages = INSERT_SIMPLEX_TAB;
  }
  job->bInsertBefore = g.sInsertPageOffset > 0;
  const int offset = g.sInsertPageOffset > 0 ? g.sInsertPageOffset : -int(g.sInsertPageOffset);
  const BYTE* block = reinterpret_cast<const BYTE*>(&g.gui_info);
  int count = 0;
  while (count < QL_INSERTPAGE_COUNT && offset + 2 * (count + 1) <= int(sizeof(GUI_INFO))) {
    const BYTE* at = block + offset + 2 * count;
    const SHORT page = SHORT(at[0] | (at[1] << 8));
    if (page == 0) break;
    job->sInsertList[count++] = page;
  }
  if (count == 0) job->sInsertPages = INSERT_NONE;
}

void FillColorCommands(const QLDEVMODE* record, HFILE xpi, COLORINFO* color) {
  const DDIGUIINFO& g = record->gui;
  void* buffer = mfp::ResolveSlot(color->lpColorCommands);
  const DWORD room = buffer != nullptr && color->sColorLength > 0 ? DWORD(color->sColorLength) : 0;
  const LONG length = room > 0 ? GetXPIColorCommands(xpi, buffer, room) : 0;
  color->sColorLength = SHORT(length > 0 && length <= 0x7FFF ? length : 0);
  if (color->sColorLength <= 0) return;
  color->sTextHdrOffset = g.sTextHdrOffset;
  color->sTextHdrLength = g.sTextHdrLength;
  color->sImageHdrOffset = g.sImageHdrOffset;
  color->sImageHdrLength = g.sImageHdrLength;
  color->sGraphicsHdrOffset = g.sGraphicsHdrOffset;
  color->sGraphicsHdrLength = g.sGraphicsHdrLength;
  color->sTextOffset = g.sTextOffset;
  color->sTextLength = g.sTextLength;
  color->sImageOffset = g.sImageOffset;
  color->sImageLength = g.sImageLength;
  color->sGraphicsOffset = g.sGraphicsOffset;
  color->sGraphicsLength = g.sGraphicsLength;
  // The GUI block keeps 16 commands.
  int count = g.sGenColorCmdCount;
  if (count < 0) count = 0;
  if (count > QL_COLORCMD_COUNT) count = QL_COLORCMD_COUNT;
  color->sGenColorCmdCnt = SHORT(count);
  for (int i = 0; i < count; ++i) {
    color->ccGenColorCmds[i].sColorCmdOffset = g.gui_info.ColorCommand[i].sColorCmdOffset;
    color->ccGenColorCmds[i].sColorCmdLength = g.gui_info.ColorCommand[i].sColorCmdLength;
  }
}

bool OpenJobModel(PRINTJOB* job, const GUI_INFO& gui) {
  char path[sizeof gui.tcXPIName + 1] = {};
  std::memcpy(path, gui.tcXPIName, sizeof gui.tcXPIName);
  job->hXPI = ui16::OpenFile16(path, ui16::kReadAccess, FILE_SHARE_READ, nullptr, ui16::kOpenExisting, 0, nullptr);
  if (job->hXPI == HFILE_ERROR) {
    Tracef(1, "ERROR: _open(%s) failed in GuiStartJob\n", path);
    return false;
  }
  job->lpPrnInfo = GetXPIinfo(job->hXPI);
  return job->lpPrnInfo != nullptr;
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

}  // namespace

extern "C" int GUISTARTJOB(DDIGUIINFO* priv, DEVMODE* dm, LPCSTR docName, LPCSTR reserved, LPVOID out,
                           MAKEOVL* makeOvl, JOBINFO* info) {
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
