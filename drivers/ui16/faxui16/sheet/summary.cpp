// The paper summary of the paper page: the chosen paper's name, with
// " -> A4" for a paper that is sent scaled to A4, the size of the page to
// be sent and, inside a paint cycle, the layout picture of that page.
#include <cstdio>

#include "previews.h"
#include "sheet.h"
#include "ui16/paper_sizes.h"

namespace {

constexpr SHORT kLetter = 1, kLegal = 5, kA4 = 9;
constexpr int kMostText = 128;

// The selected text of the paper combo (empty when none), bounded.
void PaperName(HWND hDlg, char* out, int size) {
  out[0] = '\0';
  HWND combo = GetDlgItem(hDlg, IDC_PAPER);
  const LRESULT at = combo ? SendMessageA(combo, CB_GETCURSEL, 0, 0) : CB_ERR;
  if (at < 0) return;
  const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, WPARAM(at), 0);
  if (length < 0 || length >= size) return;
  SendMessageA(combo, CB_GETLBTEXT, WPARAM(at), reinterpret_cast<LPARAM>(out));
}

}  // namespace

void UpdateSummary(HWND hDlg, HDC hdc, PROMPT* p, BOOL draw) {
  if (!p || !p->ZRB_lpDM) return;
  const SHORT paper = p->ZRB_lpDM->dmPaperSize;
  const bool sentAsIs = paper == kLetter || paper == kLegal || paper == kA4;
  const StandardSize& size = StandardPaper(sentAsIs ? paper : kA4);
  char name[kMostText] = {}, text[kMostText + 8] = {};
  PaperName(hDlg, name, sizeof name);
  snprintf(text, sizeof text, sentAsIs ? "%s" : "%s -> A4", name);
  SetDlgItemTextA(hDlg, IDC_SUMMARY, text);
  if (!draw) return;
  // The size goes into the working copy's cover page; the commit hands it
  // to the caller's.
  if (FAXCOVERPAGEINFO* cover = CoverPageOf(p->ZRB_lpGuiInfo)) {
    cover->sTargetWidth = size.x;
    cover->sTargetLength = size.y;
    cover->sOrientation = p->ZRB_lpDM->dmOrientation;
  }
  if (!hdc) return;
  LAYOUT layout;
  layout.lWidth = layout.lTargetWidth = LONG(size.x) * 10;
  layout.lLength = layout.lTargetLength = LONG(size.y) * 10;
  layout.sOrientation = p->ZRB_lpDM->dmOrientation;
  layout.sPPS = 1;
  layout.sOrder = 1;
  layout.sPoster = p->lpGui ? p->lpGui->sPosterGrowth : 0;
  layout.sICLayout = IDC_LAYOUT;
  layout.bProportional = TRUE;
  layout.bEnvelope = size.envelope != 0;
  layout.sZoom = 100;
  layout.bUpperLeft = TRUE;
  DisplayLayout(hDlg, hdc, p, &layout);
}
