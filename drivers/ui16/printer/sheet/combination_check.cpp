// The combination check of the commit: the sheets the committed settings
// produce (main pages, front and back cover, separators, inserted pages,
// each only when used) against the model's rows of combinations the
// device cannot print. The first match is shown in the message dialog
// (message 1090 with the row's own text, or the fixed one) and refuses the
// commit.
#include <cstring>
#include <vector>

#include "dialogs.h"
#include "sheet.h"
#include "ui16/build_hooks.h"
#include "ui16/invalid_combo.h"
#include "ui16/trace.h"

namespace {

// The model's media row counted from 1, or null.
const QLMEDIA_TYPE* MediaRow(const PRNINFO* info, SHORT index) {
  if (!info->lpMediaType || index < 1 || index > info->nMediaType) return nullptr;
  return &info->lpMediaType[index - 1];
}

struct SheetUse {
  bool used;
  SHORT paper, source, media, duplex;
};

std::vector<SheetUse> SheetsOf(const DEVMODE& dm, const DDIGUIINFO& g) {
  auto paperOr = [&](SHORT paper) { return paper == -1 ? dm.dmPaperSize : paper; };
  return {
      {true, dm.dmPaperSize, dm.dmDefaultSource, g.sMediaTypeIndex, dm.dmDuplex},
      {g.sFrontCover != 0, paperOr(g.sFrontPaperSize), g.sFrontBin, g.sFrontMediaIndex,
       SHORT(g.sFrontDuplex ? dm.dmDuplex : 1)},
      {g.sBackCover != 0, paperOr(g.sBackPaperSize), g.sBackBin, g.sBackMediaIndex,
       SHORT(g.sBackDuplex ? dm.dmDuplex : 1)},
      {g.sSeparators != 0, paperOr(g.sSeparatorPaper), g.sSeparatorBin, g.sSeparatorMediaIndex, dm.dmDuplex},
      {g.sInsertPages != 0, paperOr(g.sInsertPaper), g.sInsertPageBin, g.sInsertPageMediaIndex, 1},
  };
}

}  // namespace

int FindInvalidCombo(const PROMPT* p, int* check) {
  const PRNINFO* info = p->lpPrnInfo;
  if (!info || !info->lpInvalidCombo || !p->lpDM || !p->lpGui) return -1;
  const DDIGUIINFO& g = *p->lpGui;
  COMBOCONTEXT context;
  context.firstCustom = 256;
  context.lastListed = SHORT(BuildCustomPaperFirst() + p->sNumCustomSizes + p->sNumForms - 1);
  context.outputBit = ComboOutputBit(info, g.gui_info.sOutputPJLsid);
  context.hasValues = info->sPDL != 3;
  std::memcpy(context.pjlValueIndex, g.gui_info.sPJLValueIndex, sizeof context.pjlValueIndex);
  context.installed = p->lpDeviceInfo ? p->lpDeviceInfo->dwOptions : 0;
  const std::vector<SheetUse> sheets = SheetsOf(*p->lpDM, g);
  for (int i = 0; i < int(sheets.size()); ++i) {
    if (!sheets[i].used) continue;
    COMBOSHEET sheet;
    sheet.paper = g.sScale == 1 ? g.sScaleTarget : sheets[i].paper;
    sheet.source = sheets[i].source;
    if (const QLMEDIA_TYPE* media = MediaRow(info, sheets[i].media)) {
      sheet.mediaBit = media->dwBit;
      sheet.media.assign(media->cMedia, strnlen(media->cMedia, sizeof media->cMedia));
    }
    sheet.duplex = sheets[i].duplex;
    if (sheet.paper >= context.firstCustom) BuildDimensions(p->tcDeviceName, info, sheet.paper, &sheet.width, &sheet.length);
    const int row = MatchInvalidCombo(info, sheet, context, i);
    if (row < 0) continue;
    if (check) *check = i;
    return row;
  }
  return -1;
}

BOOL InvalidCombo(HWND page, PROMPT* p) {
  TraceEnter("InvalidCombo");
  const int row = FindInvalidCombo(p, nullptr);
  if (row >= 0) ShowSheetMessage(page, p, MSG_MODEL_TEXT, p->lpPrnInfo->lpInvalidCombo[row].sidUser);
  Tracef(1, "<- InvalidCombo  rc=%d\n", row >= 0 ? 1 : 0);
  return row >= 0;
}
