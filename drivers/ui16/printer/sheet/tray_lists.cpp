// The source, media and paper boxes of the pages, filled with what the
// model, the installed options and the chosen combination allow.
#include "page_controls.h"
#include "ui16/sheet_controls.h"

#include <cstring>
#include <string>

#include "ui16/build_hooks.h"
#include "ui16/custom_size_rules.h"
#include "ui16/printer_exports.h"
#include "win/resource.h"
#include "win/strings.h"

namespace {

// Each loader empties its combo box and refills it with the entries allowed now, storing the
// setting's number as item data so that selections are read back as numbers, not positions. The
// lists depend on each other: media types follow the source and duplex, and papers follow source,
// media and duplex. SyncSourceMedia ties this together after a source change by rebuilding the
// media box, restoring a fitting choice and writing both values to the page's record. A refilled
// box has no selection until a caller sets one.
constexpr int kMostText = 128;

void AddItem(HWND box, const char* text, LONG data) {
  const LRESULT at = SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  // The data goes to the index the box returned, since a sorted box may insert anywhere; a
  // negative result means nothing was added.
  if (at >= 0) SendMessageA(box, CB_SETITEMDATA, WPARAM(at), data);
}

// The limit passed is kMostText, so callers provide kMostText + 1 bytes.
void ModelString(const PROMPT* p, int id, char* text) {
  GetXPIidStringEx(p->hXPI, p->sLanguage, p->hResource, id, text, kMostText);
}

// A box and its label hidden and disabled, or shown and enabled.
void ShowPair(HWND hDlg, int box, int label, bool shown) {
  for (int id : {box, label}) {
    HWND control = GetDlgItem(hDlg, id);
    ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
    EnableWindow(control, shown);
  }
}

}  // namespace

void LoadInputTrays(HWND hDlg, int box, PROMPT* p, int label) {
  HWND list = GetDlgItem(hDlg, box);
  SendMessageA(list, CB_RESETCONTENT, 0, 0);
  const PRNINFO* info = p->lpPrnInfo;
  const bool has = info && info->lpPaperSource && info->nPaperSource > 0;
  ShowPair(hDlg, box, label, has);
  if (!has) return;
  char text[kMostText + 1] = {};
  // The label's control id is also the id of its string.
  LoadStringA(p->hResource, UINT(label), text, sizeof text);
  SetDlgItemTextA(hDlg, label, text);
  // Without device information no source counts as installed, and the box is shown but empty.
  const DWORD installed = p->lpDeviceInfo ? p->lpDeviceInfo->dwSources : 0;
  for (int i = 0; i < info->nPaperSource && info->lpPaperSource[i].dwBit; ++i) {
    const PAPERSOURCE& row = info->lpPaperSource[i];
    if (!(row.dwBit & installed)) continue;
    ModelString(p, row.sidSource, text);
    AddItem(list, text, row.sWinSource);
  }
}

void LoadMediaTypes(HWND hDlg, int box, PROMPT* p, int label, int sourceBox) {
  HWND list = GetDlgItem(hDlg, box);
  SendMessageA(list, CB_RESETCONTENT, 0, 0);
  const PRNINFO* info = p->lpPrnInfo;
  const bool has = info && info->lpMediaType && info->nMediaType > 0;
  ShowPair(hDlg, box, label, has);
  if (!has) return;
  const bool duplex = DuplexOn(p);
  const LONG source = GetCombo(hDlg, sourceBox);
  char text[kMostText + 1] = {};
  for (int i = 0; i < info->nMediaType && info->lpMediaType[i].dwBit; ++i) {
    // Rows 1 and 3, stored as media 2 and 4, are left out while duplex is on.
    if (duplex && (i == 1 || i == 3)) continue;
    ModelString(p, info->lpMediaType[i].sidMedia, text);
    AddItem(list, text, i + 1);
    // Sources 256 and 258 offer the first row only. Row 0 is never skipped for duplex, so the list
    // then holds exactly media 1.
    if (source == 256 || source == 258) break;
  }
}

void LoadPaperSizes(HWND hDlg, HWND boxes, PROMPT* p, int box, int sourceBox, int mediaBox) {
  HWND list = GetDlgItem(hDlg, box);
  SendMessageA(list, CB_RESETCONTENT, 0, 0);
  char text[kMostText + 1] = {};
  if (box == IDC_TARGET_PAPER && !p->bScaled) {
    // The data -1 is what ScalingOfPage reads as no target.
    LoadStringA(p->hResource, IDS_NO_TARGET, text, sizeof text);
    AddItem(list, text, -1);
  }
  const PRNINFO* info = p->lpPrnInfo;
  // The standard papers of the model's set, named by the language module.
  if (info) {
    for (SHORT paper : BuildStandardPapers(info)) {
      if (!PaperValid(boxes, p, FindPaperValidity(paper), sourceBox, mediaBox)) continue;
      const int name = BuildPaperNameId(paper);
      // A paper the language module has no name for is left out rather than listed blank.
      if (!name || LoadStringA(p->hResource, UINT(name), text, sizeof text) <= 0) continue;
      AddItem(list, text, paper);
    }
  }
  for (int i = 0; info && info->lpPaperSize && i < info->nPaperSize && info->lpPaperSize[i].sidPaper; ++i) {
    const PAPER_SIZE& row = info->lpPaperSize[i];
    if (row.sPrnPaper <= 0) continue;  // not offered on its own
    if (!PaperValid(boxes, p, FindPaperValidity(row.sPrnPaper), sourceBox, mediaBox)) continue;
    ModelString(p, row.sidPaper, text);
    AddItem(list, text, row.sPrnPaper);
  }
  // Custom sizes, where the source, media and duplex take them (not in the
  // target box, which scales onto any of them).
  const QLDEVMODE* shown = p->lpPageQLDM ? p->lpPageQLDM : p->lpQLDM;
  // Without a window for the boxes, source and media come from the record, the page's own copy
  // before the sheet's.
  const LONG source = boxes ? GetCombo(boxes, sourceBox) : shown ? shown->dm.dmDefaultSource : CB_ERR;
  const LONG media = boxes ? GetCombo(boxes, mediaBox) : shown ? shown->gui.sMediaTypeIndex : CB_ERR;
  const SHORT duplex = DuplexOn(p) ? 2 : 1;
  for (int i = 0; p->lpCustomSizes && i < p->sNumCustomSizes; ++i) {
    const SIZE_INFO& size = p->lpCustomSizes[i];
    // An unknown source filters nothing, so every custom size is listed.
    if (box != IDC_TARGET_PAPER && source != CB_ERR && !CustomSizeFitsMedia(source, media, duplex, size.lLength))
      continue;
    // The name may fill its array without a terminator, hence the bounded length and the copy.
    AddItem(list, std::string(size.tcName, strnlen(size.tcName, sizeof size.tcName)).c_str(),
            BuildCustomPaperFirst() + i);
  }
}

void SyncSourceMedia(HWND hDlg, PROMPT* p, int sourceBox, int mediaBox, int mediaLabel) {
  const LONG source = GetCombo(hDlg, sourceBox);
  if (source == 257) {
    // Read before the reload, which empties the box and loses the selection.
    const LONG media = GetCombo(hDlg, mediaBox);
    LoadMediaTypes(hDlg, mediaBox, p, mediaLabel, sourceBox);
    LONG keep = media;
    // Media 3 is the one choice besides 1 that the duplex filter keeps: with duplex on, 2 or 4
    // becomes 1, while 3 stays.
    if (DuplexOn(p) && media != 3) keep = 1;
    const LRESULT n = SendDlgItemMessageA(hDlg, mediaBox, CB_GETCOUNT, 0, 0);
    // If the wanted media is not in the new list, the first entry is selected.
    LRESULT chosen = 0;
    for (LRESULT i = 0; i < n; ++i)
      if (LONG(SendDlgItemMessageA(hDlg, mediaBox, CB_GETITEMDATA, WPARAM(i), 0)) == keep) chosen = i;
    SendDlgItemMessageA(hDlg, mediaBox, CB_SETCURSEL, WPARAM(chosen), 0);
  }
  if (!p->lpPageQLDM) return;
  // Read again here because the block above may have changed the media; a box without a selection
  // leaves its record field untouched.
  const LONG s = GetCombo(hDlg, sourceBox), m = GetCombo(hDlg, mediaBox);
  if (s != CB_ERR) p->lpPageQLDM->dm.dmDefaultSource = SHORT(s);
  if (m != CB_ERR) p->lpPageQLDM->gui.sMediaTypeIndex = SHORT(m);
}
