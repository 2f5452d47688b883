// The paper page (template 3101, page index 0, help context 100): the
// paper (the fax papers the model has), the orientation and the fax
// resolution, edited in the working copy; the summary and layout picture;
// on apply the choice goes into the caller's record with the paper the
// page is scaled to for sending (Letter, Legal and A4 as they are, any
// other paper to A4).
#include "control_helpers.h"
#include "previews.h"
#include "sheet.h"
#include "ui16/paper_sizes.h"
#include "ui16/trace.h"
#include "win/paint.h"
#include "win/resource.h"

namespace {

// Lets the user choose paper, orientation and resolution in the working copy (ZRB_lpDM and
// ZRB_lpGuiInfo) and compares it with the caller's record (lpDM and lpGuiInfo) after each command.
// Choices update the pictures at once, but the caller's record is written at apply alone. Paper
// and orientation travel as DEVMODE values, while the resolution is an index into the model's
// lpResolutions rows. That index also picks the combo position, the name string and the picture,
// so these must keep the same order.
constexpr int kPaperLabel = 3103, kPaperCombo = 3104, kOrientationLabel = 3105, kOrientationCombo = 3106;
constexpr int kResolutionLabel = 3107, kResolutionCombo = 3108;
constexpr int kPortraitPicture = 3007, kLandscapePicture = 3008;
// The first index is 0 for portrait and 1 for landscape, the second is the resolution index.
constexpr int kResolutionPictures[2][3] = {{3009, 3010, 3011}, {3012, 3013, 3014}};
constexpr UINT kPaperText = 8001, kOrientationText = 8004, kResolutionText = 8007, kFirstResolutionName = 8008;
constexpr SHORT kLetter = 1, kLegal = 5, kA4 = 9;
constexpr int kMostText = 128;
const int kHotSpots[] = {1025, 1028, 1026, 0};

// The last number of a row is the dmOrientation value, 1 for portrait and 2 for landscape.
const combo ZRB_Orientation_table[] = {
    {0xFFFFFFFFu, 8005, 1},
    {0xFFFFFFFFu, 8006, 2},
    {0, 0, 0},
};

void SetLabel(HWND hDlg, PROMPT* p, int id, UINT string) {
  char text[kMostText + 1] = {};
  LoadStringA(p->hResource, string, text, sizeof text);
  SetDlgItemTextA(hDlg, id, text);
}

void Show(HWND hDlg, int id, bool shown) { ShowWindow(GetDlgItem(hDlg, id), shown ? SW_SHOW : SW_HIDE); }

// One bit per paper number, highest bit first: paper 9 is byte 1, mask 0x80 >> 1 = 0x40. The range
// check keeps the index within 32 bytes, and without printer information no paper is offered.
bool ModelHasPaper(const PRNINFO* info, LONG paper) {
  return info && paper >= 0 && paper < 256 && (info->bPaper[paper / 8] & (0x80 >> (paper % 8)));
}

// Counts rows up to nResolutions or the first one with no name string, whichever comes first. Room
// for 5 rows with the third one unnamed gives 2; a null table gives 0.
int ResolutionCount(const PRNINFO* info) {
  int n = 0;
  while (info && info->lpResolutions && n < info->nResolutions && info->lpResolutions[n].sidResolution) ++n;
  return n;
}

// The resolution picture of the orientation and resolution index shown,
// the others hidden (none for an index above 2).
void ShowResolutionPicture(HWND hDlg, SHORT orientation, SHORT resolution) {
  // Hiding all six first leaves at most one visible, whatever was shown before. An index of -1
  // therefore just clears them.
  for (const auto& row : kResolutionPictures)
    for (int id : row) Show(hDlg, id, false);
  // Any orientation other than 1 uses the landscape row: orientation 2 with resolution 1 shows
  // picture 3013.
  if (resolution >= 0 && resolution <= 2) Show(hDlg, kResolutionPictures[orientation == 1 ? 0 : 1][resolution], true);
}

void ShowOrientationPicture(HWND hDlg, SHORT orientation) {
  Show(hDlg, kPortraitPicture, orientation == 1);
  Show(hDlg, kLandscapePicture, orientation != 1);
}

// The fax papers of the model, in the table's order, with their numbers
// as item data.
void ZRB_LoadPaperStrings(HWND hDlg, PROMPT* p, int id) {
  HWND box = GetDlgItem(hDlg, id);
  for (int i = 0; i < ZRB_Size_count && ZRB_Size_table[i].sIds; ++i) {
    if (!ModelHasPaper(p->lpPrnInfo, ZRB_Size_table[i].lValue)) continue;
    char text[kMostText + 1] = {};
    LoadStringA(p->hResource, UINT(ZRB_Size_table[i].sIds), text, sizeof text);
    const LRESULT at = SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    // Papers the model lacks are skipped, so a combo position says nothing about the table row;
    // the paper number has to be kept with the item.
    if (at >= 0) SendMessageA(box, CB_SETITEMDATA, WPARAM(at), ZRB_Size_table[i].lValue);
  }
  p->bFrontCoverCall = 0;
  p->bBackCoverCall = 0;
}

void ZRB_PaperCheckApply(HWND hDlg, PROMPT* p) {
  // Without a caller's record there is nothing to compare with, and the page's mark is left alone.
  if (!p->lpDM) return;
  // Compares values rather than noting that an edit took place, so choosing the old paper again
  // clears the mark.
  const bool same = p->ZRB_lpDM->dmPaperSize == p->lpDM->dmPaperSize &&
                    p->ZRB_lpDM->dmOrientation == p->lpDM->dmOrientation &&
                    p->ZRB_lpGuiInfo->sResolution == p->lpGuiInfo->sResolution;
  MarkPage(hDlg, p, PAGE_PAPER, !same);
}

void ZRB_Paper_WM_INITDIALOG(HWND hDlg, PROMPT* p) {
  SetLabel(hDlg, p, kPaperLabel, kPaperText);
  SetLabel(hDlg, p, kOrientationLabel, kOrientationText);
  SetLabel(hDlg, p, kResolutionLabel, kResolutionText);
  // Emptied first because ZRB_LoadPaperStrings appends to what is there.
  SendDlgItemMessageA(hDlg, kPaperCombo, CB_RESETCONTENT, 0, 0);
  ZRB_LoadPaperStrings(hDlg, p, kPaperCombo);
  LoadCombo(hDlg, p, kOrientationCombo, ZRB_Orientation_table, 0xFFFFFFFFu);
  HWND resolutions = GetDlgItem(hDlg, kResolutionCombo);
  SendMessageA(resolutions, CB_RESETCONTENT, 0, 0);
  for (int i = 0; i < ResolutionCount(p->lpPrnInfo); ++i) {
    char text[kMostText + 1] = {};
    // The names are consecutive strings: index 2 loads 8008 + 2 = 8010.
    LoadStringA(p->hResource, kFirstResolutionName + UINT(i), text, sizeof text);
    // Items carry no data here: the position is the resolution index, so the combo has to keep the
    // order of adding.
    SendMessageA(resolutions, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  const DEVMODE& dm = *p->ZRB_lpDM;
  SetCombo(hDlg, kPaperCombo, dm.dmPaperSize);
  ShowResolutionPicture(hDlg, dm.dmOrientation, -1);
  SetCombo(hDlg, kOrientationCombo, dm.dmOrientation);
  ShowOrientationPicture(hDlg, dm.dmOrientation);
  const SHORT resolution = p->ZRB_lpGuiInfo->sResolution;
  // An index beyond the model's rows clears the selection, and the stored value is kept until the
  // user picks another.
  SendMessageA(resolutions, CB_SETCURSEL, WPARAM(resolution), 0);
  ShowResolutionPicture(hDlg, dm.dmOrientation, resolution);
}

BOOL ZRB_Paper_WM_COMMAND(HWND hDlg, PROMPT* p, int id, int code) {
  DEVMODE& dm = *p->ZRB_lpDM;
  if (code == CBN_SELCHANGE) {
    switch (id) {
      case kPaperCombo: {
        const LONG paper = GetCombo(hDlg, kPaperCombo);
        // CB_ERR means no selection, and the working copy then keeps its last paper.
        if (paper != CB_ERR) dm.dmPaperSize = SHORT(paper);
        RefreshBitmap(hDlg, IDC_LAYOUT);
        break;
      }
      case kOrientationCombo: {
        const LONG orientation = GetCombo(hDlg, kOrientationCombo);
        if (orientation != CB_ERR) dm.dmOrientation = SHORT(orientation);
        ShowOrientationPicture(hDlg, dm.dmOrientation);
        RefreshBitmap(hDlg, IDC_LAYOUT);
        // The resolution picture depends on the orientation too, so it has to follow this change.
        ShowResolutionPicture(hDlg, dm.dmOrientation, p->ZRB_lpGuiInfo->sResolution);
        break;
      }
      case kResolutionCombo: {
        const LRESULT at = SendDlgItemMessageA(hDlg, kResolutionCombo, CB_GETCURSEL, 0, 0);
        if (at >= 0) p->ZRB_lpGuiInfo->sResolution = SHORT(at);
        ShowResolutionPicture(hDlg, dm.dmOrientation, p->ZRB_lpGuiInfo->sResolution);
        break;
      }
    }
  }
  // Also runs for commands that changed nothing, which is harmless because it compares the current
  // values.
  ZRB_PaperCheckApply(hDlg, p);
  return FALSE;
}

void ZRB_Paper_PSN_APPLY(HWND, PROMPT* p) {
  if (p->bChanged[PAGE_PAPER]) {
    DEVMODE& dm = *p->lpDM;
    DDIGUIINFO& g = *p->lpGui;
    dm.dmPaperSize = p->ZRB_lpDM->dmPaperSize;
    SHORT width = 0, length = 0;
    // Looks up the paper just chosen. Both sizes start at 0, and the same two variables are used
    // again for the scaled page below.
    GetDimensions(p->tcDeviceName, p->lpPrnInfo, dm.dmPaperSize, &width, &length);
    dm.dmPaperWidth = width;
    dm.dmPaperLength = length;
    dm.dmOrientation = p->ZRB_lpDM->dmOrientation;
    const SHORT resolution = p->ZRB_lpGuiInfo->sResolution;
    // The index is stored even when the model has no such row; the check below protects the table
    // access.
    p->lpGuiInfo->sResolution = resolution;
    // An index the model has no row for (the working copy may come from
    // another model or program) leaves the resolution fields as they are.
    if (resolution >= 0 && resolution < ResolutionCount(p->lpPrnInfo)) {
      const QLRESOLUTION& row = p->lpPrnInfo->lpResolutions[resolution];
      g.ulResolution = DWORD(LONG(row.sWinResolution));
      dm.dmPrintQuality = row.sXResolution;
      dm.dmYResolution = row.sYResolution;
    } else {
      Tracef(1, "ERROR: The model has no resolution %d.\n", resolution);
    }
    p->sCheckDlgAP = 0;
    const SHORT target = dm.dmPaperSize == kLetter || dm.dmPaperSize == kLegal || dm.dmPaperSize == kA4
                             ? dm.dmPaperSize
                             : kA4;
    // Legal (5) stays 5, while A3 (8) becomes A4 (9). dmPaperSize keeps the user's choice, and the
    // target goes into separate fields.
    g.sScaleTarget = target;
    GetDimensions(p->tcDeviceName, p->lpPrnInfo, target, &width, &length);
    g.sTargetWidth = width;
    g.sTargetLength = length;
    SetResult(p, PAGE_PAPER);
  }
  TraceLeave("ZRB_Paper_PSN_APPLY");
}

void ZRB_Paper_WM_PAINT(HWND hDlg, PROMPT* p) {
  PAINTSTRUCT ps;
  // BeginPaint and EndPaint must stay paired: BeginPaint validates the update region, without
  // which Windows would keep sending WM_PAINT.
  HDC hdc = BeginPaint(hDlg, &ps);
  UpdateSummary(hDlg, hdc, p, TRUE);
  EndPaint(hDlg, &ps);
}

}  // namespace

extern "C" INT_PTR CALLBACK ZRB_GUIPAPERDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  // Painting and commands are dealt with before the generic handler, so it does not see them.
  // Other messages go through it first.
  if (message == WM_PAINT) {
    if (PROMPT* p = PromptOf(hDlg)) ZRB_Paper_WM_PAINT(hDlg, p);
    return FALSE;
  }
  if (message == WM_COMMAND) {
    if (PROMPT* p = PromptOf(hDlg)) ZRB_Paper_WM_COMMAND(hDlg, p, LOWORD(wParam), HIWORD(wParam));
    return FALSE;
  }
  INT_PTR answer = Generic_PageMessage(hDlg, message, wParam, lParam, PAGE_PAPER, HELP_PAPER, kHotSpots);
  // Read after the generic handler, so that the WM_INITDIALOG branch sees the prompt as that call
  // leaves it.
  PROMPT* p = PromptOf(hDlg);
  if (!p) return answer;
  if (message == WM_INITDIALOG) {
    ZRB_Paper_WM_INITDIALOG(hDlg, p);
    UpdateSummary(hDlg, nullptr, p, TRUE);
    return FALSE;
  }
  if (NotifyCode(message, lParam) == PSN_APPLY) {
    ZRB_Paper_PSN_APPLY(hDlg, p);
    return TRUE;
  }
  return FALSE;
}
