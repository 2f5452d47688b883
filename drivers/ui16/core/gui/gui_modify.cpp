// GUIMODIFY: merges a caller's settings into the current ones.
//
// The merge is built in a copy of the target and only copied over the
// target once everything it needs has been read, so a refused or failed
// merge leaves the target as it was. The target keeps its four run-time
// links: the source's name blocks of another job or sheet.
#include <cstdint>
#include <cstring>

#include "gui_call.h"
#include "ui16/build_hooks.h"
#include "ui16/rescale.h"
#include "ui16/driver_files.h"
#include "ui16/trace.h"

namespace {

// The file name part of a model path.
std::string FileName(const std::string& path) {
  const size_t slash = path.rfind('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Refused(const QLDEVMODE* from, const GUI_INFO* fromGui, const GUI_INFO* toGui) {
  if (DWORD(from->dm.dmSize) + from->dm.dmDriverExtra < QLDEVMODE_SIZE) {
    Tracef(2, "ERROR: dm_from->dmSize=%d  dm_from->dmDriverExtra=%d\n", from->dm.dmSize, from->dm.dmDriverExtra);
    return true;
  }
  if (from->gui.ulVersion != QL_PRIVATE_VERSION) {
    Tracef(2, "ERROR: gui_from->ulVersion=0x%08lX  should be 0x%08lX\n", from->gui.ulVersion, QL_PRIVATE_VERSION);
    return true;
  }
  if (fromGui->OEMData.ulOEMOffset != QL_OEM_OFFSET) {
    Tracef(2, "ERROR: gui_info->OEMData.ulOEMOffset=%ld  should be %ld\n", fromGui->OEMData.ulOEMOffset, QL_OEM_OFFSET);
    return true;
  }
  if (fromGui->OEMData.ulOEMSize != QL_OEM_SIZE) {
    Tracef(2, "ERROR: gui_info->OEMData.ulOEMSize=%ld  should be %ld\n", fromGui->OEMData.ulOEMSize, QL_OEM_SIZE);
    return true;
  }
  const std::string fromName = FileName(ModelPath(fromGui)), toName = FileName(ModelPath(toGui));
  if (fromName != toName) {
    Tracef(2, "ERROR: gui_info_from->tcXPIName='%s'  should be '%s'\n", fromName.c_str(), toName.c_str());
    return true;
  }
  return false;
}

// The row a resolution index selects; the model's default row (or its
// first) when the index (from the caller's record) is outside the table;
// null when the model lists no resolutions.
const QLRESOLUTION* SelectedRow(const PRNINFO* info, int index, int* used) {
  if (info->nResolutions <= 0) return nullptr;
  if (index < 0 || index >= info->nResolutions) index = info->sDefaultResolution;
  if (index < 0 || index >= info->nResolutions) index = 0;
  *used = index;
  return &info->lpResolutions[index];
}

// The public resolution must be a row of the model: when it is not the
// selected row's, the row that matches it (or the default row) is selected
// and the settings that are counted in dots follow it.
void CheckResolution(QLDEVMODE* r, const PRNINFO* info) {
  DDIGUIINFO& g = r->gui;
  GUI_INFO* gi = &g.gui_info;
  int oldIndex = 0;
  const QLRESOLUTION* old = SelectedRow(info, gi->sResolution, &oldIndex);
  if (old == nullptr) return;  // the model lists no resolutions
  if (old->sXResolution == r->dm.dmPrintQuality && old->sYResolution == r->dm.dmYResolution) return;

  int newIndex = -1;
  for (int i = 0; i < info->nResolutions && info->lpResolutions[i].sWinResolution != 0; ++i) {
    const QLRESOLUTION& row = info->lpResolutions[i];
    if (row.sXResolution == r->dm.dmPrintQuality && row.sYResolution == r->dm.dmYResolution) {
      newIndex = i;
      break;
    }
  }
  if (newIndex < 0) {
    Tracef(2, "   Invalid public resolution (%dx%d). Using default.\n", r->dm.dmPrintQuality, r->dm.dmYResolution);
    const QLRESOLUTION* def = SelectedRow(info, info->sDefaultResolution, &newIndex);
    r->dm.dmPrintQuality = def->sXResolution;
    r->dm.dmYResolution = def->sYResolution;
  }
  const QLRESOLUTION& now = info->lpResolutions[newIndex];
  const LONG oldRes = old->sWinResolution, newRes = now.sWinResolution;
  if (newRes != oldRes && oldRes > 0 && newRes > 0)
    Tracef(2, "   Adjusting resolution dependent settings.  old_res=%d  new_res=%d\n", oldRes, newRes);
  RescaleDotLengths(g, newRes, oldRes);
  g.ulResolution = DWORD(newRes);
  gi->sResolution = SHORT(newIndex);
  Tracef(4, "   Resolution set to index=%d  %dx%d (%d)\n", newIndex, now.sXResolution, now.sYResolution, newRes);
}

}  // namespace

extern "C" LONG GUIMODIFY(LPDDIGUIINFO source, LPDDIGUIINFO target) {
  TraceEnter("GuiModify");
  const QLDEVMODE* from = RecordOf(source);
  QLDEVMODE* to = RecordOf(target);
  if (Refused(from, &source->gui_info, &target->gui_info)) {
    TraceLeave("GuiModify");
    return 0;
  }

  QLDEVMODE merged;
  std::memcpy(&merged, to, sizeof merged);
  std::memcpy(&merged.gui, &from->gui, QL_DRIVEREXTRA);
  GUI_INFO* mi = GuiInfo(&merged);
  const GUI_INFO* ti = &target->gui_info;
  CopyRunTimeSlots(mi, ti);

  // The same model file in another folder: the target's printer has it
  // where its own driver files are.
  if (ModelPath(&source->gui_info) != ModelPath(ti)) {
    Tracef(0, "   Updating XPI file name.\n");
    GuiCall call(source);
    char path[DRIVER_PATH_SIZE] = {};
    if (FindDependentFile(call.device, "XPI", ".XPI", path)) {
      if (std::strlen(path) < sizeof mi->tcXPIName) {
        std::memset(mi->tcXPIName, 0, sizeof mi->tcXPIName);
        std::memcpy(mi->tcXPIName, path, std::strlen(path));
      } else {
        // A cut path would name another file: the source's stays.
        Tracef(2, "ERROR: model path '%s' does not fit in tcXPIName.\n", path);
      }
    }
  }

  ModelFile model;
  if (!model.Open(ModelPath(mi), "GuiModify", true)) {
    TraceLeave("GuiModify");
    return 0;
  }
  CheckResolution(&merged, model.info());
  std::memcpy(to, &merged, sizeof merged);
  TraceLeave("GuiModify");
  return 1;
}
