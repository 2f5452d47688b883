// Steps of the job start every build takes.
#include "ui16/job_start_parts.h"

#include <cstring>
#include <string>

#include "ui16/filewrap.h"
#include "ui16/trace.h"
#include "win/files.h"
#include "win/handles.h"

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

