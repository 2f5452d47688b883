// The paper validity table and the questions about the chosen layout.
//
// The table ends with its row of paper 0; a paper that has no row is
// allowed with every source, media and duplex, as sources other than 256
// to 258 and media above 4 are for every paper.
#include "page_controls.h"
#include "ui16/sheet_controls.h"

namespace {

constexpr PAPERVALIDITY Any(SHORT paper) { return {paper, {1, 1, 1}, {1, 1, 1, 1}, 1}; }
constexpr PAPERVALIDITY Plain(SHORT paper) { return {paper, {1, 1, 0}, {1, 0, 0, 0}, 1}; }
constexpr PAPERVALIDITY OneSided(SHORT paper) { return {paper, {1, 1, 0}, {1, 1, 1, 1}, 0}; }
constexpr PAPERVALIDITY Heavy(SHORT paper) { return {paper, {1, 1, 0}, {0, 1, 1, 1}, 0}; }

bool DuplexOption(const PROMPT* p) { return p->lpDeviceInfo && (p->lpDeviceInfo->dwOptions & DI_OPTION_DUPLEX); }

bool RowForbidsDuplex(SHORT paper) {
  const PAPERVALIDITY* row = FindPaperValidity(paper);
  return row && !row->bDuplex;
}

}  // namespace

const PAPERVALIDITY Paper_validity[] = {
    Any(1),        Plain(511),    Plain(510),    OneSided(509), OneSided(508), Any(9),        OneSided(507),
    OneSided(506), Heavy(505),    OneSided(504), OneSided(503), Heavy(502),    OneSided(501), Heavy(500),
    Heavy(499),    OneSided(498), Heavy(497),    OneSided(496), OneSided(495), Plain(494),    Plain(493),
    OneSided(492), OneSided(491), Plain(490),    OneSided(489), OneSided(488), Heavy(487),    {0, {}, {}, 0},
};

const PAPERVALIDITY* FindPaperValidity(SHORT paper) {
  if (paper == 0) return nullptr;
  for (const PAPERVALIDITY* row = Paper_validity; row->sPaper != 0; ++row)
    if (row->sPaper == paper) return row;
  return nullptr;
}

BOOL DuplexOn(const PROMPT* p) {
  if (HWND setup = p->hWnd[SLOT_SETUP])
    return IsDlgButtonChecked(setup, IDC_DUPLEX_LONG) == BST_CHECKED ||
           IsDlgButtonChecked(setup, IDC_DUPLEX_SHORT) == BST_CHECKED;
  return p->lpDM->dmDuplex != 0 && p->lpDM->dmDuplex != 1;
}

BOOL PaperValid(HWND boxes, const PROMPT* p, const PAPERVALIDITY* row, int sourceBox, int mediaBox) {
  if (!row) return TRUE;
  LONG source = p->lpDM->dmDefaultSource, media = p->lpGui->sMediaTypeIndex;
  if (boxes) {
    const LONG s = GetCombo(boxes, sourceBox), m = GetCombo(boxes, mediaBox);
    if (s != CB_ERR) source = s;
    if (m != CB_ERR) media = m;
  }
  if (source >= 256 && source <= 258 && !row->bSource[source - 256]) return FALSE;
  if (media >= 1 && media <= 4 && !row->bMedia[media - 1]) return FALSE;
  return !DuplexOn(p) || row->bDuplex;
}

BOOL DuplexBlocked(HWND hDlg, const PROMPT* p) {
  const LONG media = hDlg && GetDlgItem(hDlg, IDC_MEDIA) ? GetCombo(hDlg, IDC_MEDIA) : CB_ERR;
  if (media == 2 || media == 4) return TRUE;
  const DDIGUIINFO& g = *p->lpGui;
  for (SHORT m : {g.sFrontMediaIndex, g.sBackMediaIndex})
    if (m == 2 || m == 4) return TRUE;
  SHORT paper = p->lpDM->dmPaperSize;
  if (HWND page = p->hWnd[SLOT_PAPER]) {
    const LONG chosen = GetCombo(page, IDC_PAPER_SIZE);
    if (chosen != CB_ERR) paper = SHORT(chosen);
  }
  return RowForbidsDuplex(paper) || RowForbidsDuplex(g.sFrontPaperSize) || RowForbidsDuplex(g.sBackPaperSize);
}

BOOL BookletChosen(const PROMPT* p) {
  if (HWND setup = p->hWnd[SLOT_SETUP]) return GetCombo(setup, IDC_PAGES_PER_SHEET) == BOOKLET_PAGES;
  return DuplexOption(p) && p->lpGui->sBookletPrint;
}

BOOL MultiplePagesChosen(const PROMPT* p) {
  if (HWND setup = p->hWnd[SLOT_SETUP]) {
    const LONG n = GetCombo(setup, IDC_PAGES_PER_SHEET);
    return n != CB_ERR && n > 1;
  }
  return p->lpGui->lPagesPerSheet > 1;
}

void EnableUnlessModal(HWND hDlg, const PROMPT* p, int id) { EnableWindow(GetDlgItem(hDlg, id), !p->bApplicationSettings); }
