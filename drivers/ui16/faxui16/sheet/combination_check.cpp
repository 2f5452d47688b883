// The combination check a commit runs: the settings the pages applied are
// tested, for each kind of sheet they produce (main pages, front cover,
// back cover, separators, inserted pages), against the model's rows of
// combinations the device cannot print. The first row that matches is
// traced and shown in the error dialog, and the commit is refused.
// The rows are tested by ui16/invalid_combo.h.
#include <cstring>
#include <string>

#include "faxrec/store.h"
#include "sheet.h"
#include "ui16/invalid_combo.h"
#include "ui16/paper_sizes.h"
#include "ui16/record_views.h"
#include "ui16/trace.h"

namespace {

constexpr SHORT kFirstCustom = 256;

// One kind of sheet: what it is printed on.
struct SheetKind {
  SHORT paper;
  SHORT source;
  std::string media;
  SHORT duplex;
};

std::string Bounded(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

// The kinds of sheet the settings produce, by check number (0 to 4); false
// for a kind the settings do not use.
bool KindOf(const DEVMODE& dm, const DDIGUIINFO& g, int check, SheetKind* k) {
  auto paperOr = [&](SHORT paper) { return paper == -1 ? dm.dmPaperSize : paper; };
  switch (check) {
    case 0:
      *k = {dm.dmPaperSize, dm.dmDefaultSource, Bounded(g.cMediaType, sizeof g.cMediaType), dm.dmDuplex};
      return true;
    case 1:
      if (!g.sFrontCover) return false;
      *k = {paperOr(g.sFrontPaperSize), g.sFrontBin, Bounded(g.cFrontMedia, sizeof g.cFrontMedia),
            SHORT(g.sFrontDuplex ? dm.dmDuplex : 1)};
      return true;
    case 2:
      if (!g.sBackCover) return false;
      *k = {paperOr(g.sBackPaperSize), g.sBackBin, Bounded(g.cBackMedia, sizeof g.cBackMedia),
            SHORT(g.sBackDuplex ? dm.dmDuplex : 1)};
      return true;
    case 3:
      if (!g.sSeparators) return false;
      *k = {paperOr(g.sSeparatorPaper), g.sSeparatorBin, Bounded(g.cSeparatorMedia, sizeof g.cSeparatorMedia),
            dm.dmDuplex};
      return true;
    case 4: {
      if (!g.sInsertPages) return false;
      const bool sided = g.sInsertPages == 3 || g.sInsertPages == 5;
      *k = {paperOr(g.sInsertPaper), g.sInsertPageBin, Bounded(g.cInsertPageMedia, sizeof g.cInsertPageMedia),
            SHORT(sided && (dm.dmDuplex == 2 || dm.dmDuplex == 3) ? dm.dmDuplex : 1)};
      return true;
    }
  }
  return false;
}

}  // namespace

BOOL FindInvalidCombo(const PROMPT* p, int* foundRow, int* foundCheck) {
  const PRNINFO* info = p->lpPrnInfo;
  if (!info || !info->lpInvalidCombo || !p->lpDM || !p->lpGui || !p->ZRB_lpGuiInfo) return FALSE;
  const DEVMODE& dm = *p->lpDM;
  const DDIGUIINFO& g = *p->lpGui;
  const GUI_INFO& working = *p->ZRB_lpGuiInfo;
  COMBOCONTEXT context;
  context.firstCustom = kFirstCustom;
  context.lastListed = SHORT(kFirstCustom + p->sNumCustomSizes + p->sNumForms);
  context.outputBit = ComboOutputBit(info, working.sOutputPJLsid);
  context.hasValues = true;
  std::memcpy(context.pjlValueIndex, working.sPJLValueIndex, sizeof context.pjlValueIndex);
  context.installed = p->lpDeviceInfo ? p->lpDeviceInfo->dwOptions : 0;
  for (int check = 0; check <= 4; ++check) {
    SheetKind kind;
    if (!KindOf(dm, g, check, &kind)) continue;
    COMBOSHEET sheet;
    sheet.paper = g.sScale == 1 ? g.sScaleTarget : kind.paper;
    sheet.source = kind.source;
    sheet.mediaBit = ComboMediaBit(info, kind.media);
    sheet.media = kind.media;
    sheet.duplex = kind.duplex;
    if (sheet.paper >= kFirstCustom) GetDimensions(p->tcDeviceName, info, sheet.paper, &sheet.width, &sheet.length);
    const int row = MatchInvalidCombo(info, sheet, context, check);
    if (row < 0) continue;
    if (foundRow) *foundRow = row;
    if (foundCheck) *foundCheck = check;
    return TRUE;
  }
  return FALSE;
}

BOOL InvalidCombo(HWND page, PROMPT* p) {
  TraceEnter("InvalidCombo");
  const BOOL found = FindInvalidCombo(p, nullptr, nullptr);
  if (found) {
    p->sParam = IDS_INVALID_COMBO;
    DialogBoxParamA(p->hResource, MAKEINTRESOURCEA(IDD_ERROR), page, GUIERRORDLGPROC,
                    reinterpret_cast<LPARAM>(static_cast<SHEETBASE*>(p)));
  }
  Tracef(1, "<- InvalidCombo  rc=%d\n", found ? 1 : 0);
  return found;
}
