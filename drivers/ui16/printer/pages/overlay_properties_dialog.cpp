// The overlay properties dialog (template 1071): what an overlay was made
// with, shown only.
#include <cstdio>
#include <string>

#include "dialog_text.h"
#include "ui16/overlay_dialogs.h"
#include "ui16/printer_exports.h"

namespace {

constexpr int kDescription = 1524, kFile = 1525, kPaper = 1521, kOrientation = 1522, kResolution = 1526;
constexpr int kColour = 1523, kClose = 1732;
constexpr int kLabels[] = {1937, 1938, 1934, 1935, 1939, 1936};
constexpr UINT kCaption = 1071, kPortrait = 2650, kLandscape = 2651, kColourText = 2652, kMonoText = 2653;
constexpr UINT kStandardPaperNames = 120, kCustomSizeText = 2117;
constexpr int kFirstCustomPaper = 448;

// The paper's name: the model's row for it, else a custom size, else the
// standard name of the paper number.
std::string PaperName(const OverlaySession* s, int paper) {
  char name[MAX_PATH] = {};
  const PRNINFO* info = s->lpPrnInfo;
  for (int i = 0; info != nullptr && info->lpPaperSize != nullptr && i < info->nPaperSize; ++i) {
    if (info->lpPaperSize[i].sPrnPaper != paper) continue;
    GetXPIidStringEx(s->hXPI, s->sLanguage, s->hResource, info->lpPaperSize[i].sidPaper, name, sizeof name);
    // A row whose name cannot be loaded does not end the search; a later row with the same number,
    // or the fallbacks below, may still give a name.
    if (name[0]) return name;
  }
  if (paper >= kFirstCustomPaper) return pages::Loaded(s->hResource, kCustomSizeText);
  // Paper 5 takes string 125. Zero and negative numbers have no name and give empty text.
  return paper > 0 ? pages::Loaded(s->hResource, kStandardPaperNames + UINT(paper)) : std::string();
}

void Init(HWND hDlg, OverlaySession* s) {
  // Borrowed from the session: ShowProperties sets lpPtr before it opens the dialog and clears it
  // afterwards, and the dialog procedure calls Init only when it is set.
  const OVERLAYINFO* o = s->lpPtr;
  SetWindowTextA(hDlg, pages::Loaded(s->hResource, kCaption).c_str());
  for (int id : kLabels) pages::SetText(hDlg, s->hResource, id);
  SetDlgItemTextA(hDlg, kDescription, o->tcDescription);
  SetDlgItemTextA(hDlg, kFile, o->tcFilename);
  SetDlgItemTextA(hDlg, kPaper, PaperName(s, o->sPaperSize).c_str());
  // Just 1 counts as portrait; any other value reads as landscape.
  pages::SetText(hDlg, s->hResource, kOrientation, o->sOrientation == 1 ? kPortrait : kLandscape);
  char dpi[16];
  std::snprintf(dpi, sizeof dpi, "%d", o->sResolution);
  SetDlgItemTextA(hDlg, kResolution, dpi);
  // Likewise only 2 reads as colour.
  pages::SetText(hDlg, s->hResource, kColour, o->sColor == 2 ? kColourText : kMonoText);
  pages::SetText(hDlg, s->hResource, kClose);
  SetFocus(GetDlgItem(hDlg, kClose));
  pages::PositionWindow(hDlg, -1, s->bApplicationSettings ? 60 : 80);
}

}  // namespace

extern "C" INT_PTR CALLBACK GUIOVERLAYPROPERTIESDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* s = reinterpret_cast<OverlaySession*>(GetWindowLongPtrA(hDlg, DWLP_USER));
  if (s != nullptr && pages::ControlHelp(message, wParam, lParam, s->lpHelpFile, s->lpHelpIds)) return TRUE;
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(hDlg, DWLP_USER, lParam);
      s = reinterpret_cast<OverlaySession*>(lParam);
      // With no overlay to show, the dialog still opens, with the texts of its template.
      if (s != nullptr && s->lpPtr != nullptr) Init(hDlg, s);
      // Init has put the focus on the close button, and FALSE keeps it there.
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == kClose) {
        // Nothing is edited here, so both ways out give the same answer, and ShowProperties does
        // not look at it.
        EndDialog(hDlg, -1);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}
