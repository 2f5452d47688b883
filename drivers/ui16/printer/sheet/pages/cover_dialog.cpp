// The cover-sheet dialog (slot 6, template 8007): a front and a back cover,
// each none, on its own paper, source and media, or from the document's.
// OK writes both into the record and the working copy; the Paper page's
// apply commits the slot. The rules without windows are ui16/cover_rules.h.
#include "page_controls.h"
#include "sheet.h"
#include "summary.h"
#include "ui16/build_hooks.h"
#include "ui16/cover_rules.h"
#include "ui16/sheet_controls.h"
#include "win/resource.h"

namespace {

// Runs the cover dialog with one set of helpers for both sides, each side given as a table of
// control ids. Opening fills the boxes from the working copy or the record, then the window-free
// rules decide which value stands, which boxes are enabled and which icons show. Commands rerun
// those rules or refill dependent boxes, then compare both sides with p->lpQLDM to set the slot's
// changed mark. OK writes only if that mark is set, and cancel closes without writing. The
// dialog's window is kept in p->hWnd[SLOT_COVER] while it is open, so other pages can refresh its
// paper boxes.
struct Side {
  int label, value, paperLabel, paper, sourceLabel, source, mediaLabel, media;
  int iconImpossible, iconDocument, iconNoSource;
};
const Side kFront{1108, 1310, 1941, 1311, 1885, 1312, 1858, 1318, 1682, 1666, 1669};
const Side kBack{1123, 1313, 1943, 1314, 1944, 1315, 1859, 1332, 1663, 1667, 1671};
constexpr int kOk = 1702, kCancel = 1703;
constexpr UINT kCaption = 5507;
constexpr DWORD kHelp = 300;
const int kHotSpots[] = {1682, 1666, 1669, 1663, 1667, 1671, 0};

// The working copy comes first, so the dialog opens with choices that are not in the record yet.
// Without a working copy, lpQLDM must not be null.
const QLDEVMODE& Record(const PROMPT* p) { return p->lpPageQLDM ? *p->lpPageQLDM : *p->lpQLDM; }

void FillValues(HWND h, PROMPT* p, int box) {
  SendDlgItemMessageA(h, box, CB_RESETCONTENT, 0, 0);
  for (int v = 0; v < 3; ++v) {
    char text[129] = {};
    LoadStringA(p->hResource, UINT(2355 + v), text, sizeof text);
    const LRESULT at = SendDlgItemMessageA(h, box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    // The value is tied to the index the box returned, because a sorted box may put the text
    // somewhere other than at v.
    SendDlgItemMessageA(h, box, CB_SETITEMDATA, WPARAM(at), v);
  }
}

// Gives -1 when the chosen paper is not a custom size or no list is loaded; callers take a
// negative length as no limit by length.
LONG SelectedPaperLength(HWND h, PROMPT* p, const Side& s) {
  const int custom = CustomPaperIndex(SHORT(GetCombo(h, s.paper)), p->sNumCustomSizes);
  return custom >= 0 && p->lpCustomSizes ? p->lpCustomSizes[custom].lLength : -1;
}

// Sources and media of one side: with a target paper on the Paper page the
// model's rows the installed sources and the target allow (custom targets
// by their length), else as the pages fill them.
void LoadSources(HWND h, PROMPT* p, const Side& s) {
  LoadInputTrays(h, s.source, p, s.sourceLabel);
  const LONG length = SelectedPaperLength(h, p, s);
  if (length < 0) return;
  // Goes from the last row to the first, because a deletion moves the later rows down. If row 1 of
  // three is deleted, row 2 becomes row 1, and it has already been checked.
  for (LRESULT i = SendDlgItemMessageA(h, s.source, CB_GETCOUNT, 0, 0) - 1; i >= 0; --i) {
    const SHORT source = SHORT(SendDlgItemMessageA(h, s.source, CB_GETITEMDATA, WPARAM(i), 0));
    if (!CoverSourceTakesCustom(source, length)) SendDlgItemMessageA(h, s.source, CB_DELETESTRING, WPARAM(i), 0);
  }
}

void LoadMedia(HWND h, PROMPT* p, const Side& s) {
  LoadMediaTypes(h, s.media, p, s.mediaLabel, s.source);
  const LONG length = SelectedPaperLength(h, p, s);
  for (LRESULT i = SendDlgItemMessageA(h, s.media, CB_GETCOUNT, 0, 0) - 1; i >= 0; --i) {
    const LONG item = LONG(SendDlgItemMessageA(h, s.media, CB_GETITEMDATA, WPARAM(i), 0));
    // The item data is one above the index the media rule takes, so item 3 is tested as 2. With
    // duplex on, items 2 and 4 go whatever the paper.
    const bool drop = (length >= 0 && !CoverMediaTakesCustom(item - 1, length)) ||
                      (DuplexOn(p) && (item == 2 || item == 4));
    if (drop) SendDlgItemMessageA(h, s.media, CB_DELETESTRING, WPARAM(i), 0);
  }
  // Sources 256 and 258 take the first media only.
  const LONG source = GetCombo(h, s.source);
  if (source == 256 || source == 258)
    while (SendDlgItemMessageA(h, s.media, CB_GETCOUNT, 0, 0) > 1)
      SendDlgItemMessageA(h, s.media, CB_DELETESTRING, 1, 0);
}

// Without printer information the source falls back to 1025 and the media to 1.
void ResetSide(HWND h, PROMPT* p, const Side& s) {
  SetCombo(h, s.paper, 1);
  SetCombo(h, s.source, p->lpPrnInfo ? p->lpPrnInfo->sDefaultWinSource : 1025);
  SetCombo(h, s.media, p->lpPrnInfo ? p->lpPrnInfo->sDefaultMediaTypeIndex : 1);
}

// Writes the outcome of the rules back into the side's controls. The value in c may differ from
// the one the user picked, so the value box is set again first.
void ShowSide(HWND h, PROMPT* p, const Side& s, const COVER_SIDE& c) {
  SetCombo(h, s.value, c.value);
  EnableWindow(GetDlgItem(h, s.label), c.possible);
  EnableWindow(GetDlgItem(h, s.value), c.possible);
  ShowControl(h, s.iconImpossible, !c.possible);
  if (c.value == COVER_NONE) ResetSide(h, p, s);
  if (c.value == COVER_DOCUMENT) {
    const QLDEVMODE& r = Record(p);
    // A page's window is null while it is not open, so paper and setup are tested separately: the
    // live boxes win, and the stored fields stand in for them.
    HWND paper = p->hWnd[SLOT_PAPER], setup = p->hWnd[SLOT_SETUP];
    SetCombo(h, s.paper, paper ? GetCombo(paper, IDC_PAPER_SIZE) : r.dm.dmPaperSize);
    SetCombo(h, s.source, setup ? GetCombo(setup, IDC_SOURCE) : r.dm.dmDefaultSource);
    SetCombo(h, s.media, setup ? GetCombo(setup, IDC_MEDIA) : r.gui.sMediaTypeIndex);
  }
  for (int id : {s.paperLabel, s.paper}) EnableWindow(GetDlgItem(h, id), c.paperEnabled);
  for (int id : {s.sourceLabel, s.source}) EnableWindow(GetDlgItem(h, id), c.sourceEnabled);
  for (int id : {s.mediaLabel, s.media}) EnableWindow(GetDlgItem(h, id), c.mediaEnabled);
  ShowControl(h, s.iconDocument, c.fromDocument);
  ShowControl(h, s.iconNoSource, c.noSource && c.value != COVER_NONE);
}

// The live field wins and reads as 0 when its text is no number. Without the page, a sBookletPrint
// of 2 gives 4 and a value of 1 or less gives 0.
int NumberEdit(const PROMPT* p) {
  if (HWND setup = p->hWnd[SLOT_SETUP]) return int(GetDlgItemInt(setup, 1513, nullptr, FALSE));
  return Record(p).gui.sBookletPrint > 1 ? 4 : 0;
}

// The live box must hold exactly 1, while a stored count of 0 also passes as one page.
bool OnePagePerSheet(const PROMPT* p) {
  if (HWND setup = p->hWnd[SLOT_SETUP]) return GetCombo(setup, IDC_PAGES_PER_SHEET) == 1;
  return Record(p).gui.lPagesPerSheet <= 1;
}

void FrontRules(HWND h, PROMPT* p) {
  const bool poster = Record(p).gui.sPosterGrowth > 1;
  ShowSide(h, p, kFront,
           CoverFront(SHORT(GetCombo(h, kFront.value)), poster, BookletChosen(p), NumberEdit(p), p->lpPrnInfo));
}

void BackRules(HWND h, PROMPT* p) {
  const bool poster = Record(p).gui.sPosterGrowth > 1;
  ShowSide(h, p, kBack,
           CoverBack(SHORT(GetCombo(h, kBack.value)), poster, BookletChosen(p), OnePagePerSheet(p), p->lpPrnInfo));
}

// The dimensions are worked out from the chosen paper here, so the comparison and the writing use
// the same width and length.
COVER_CHOICE ChoiceOf(HWND h, PROMPT* p, const Side& s) {
  COVER_CHOICE c;
  c.value = SHORT(GetCombo(h, s.value));
  c.paper = SHORT(GetCombo(h, s.paper));
  c.source = SHORT(GetCombo(h, s.source));
  c.mediaIndex = SHORT(GetCombo(h, s.media));
  BuildDimensions(p->tcDeviceName, p->lpPrnInfo, c.paper, &c.width, &c.length);
  return c;
}

// The order matters: LoadMedia reads the selected source, and the paper list is loaded with both
// the source and the media boxes, so it comes last.
void OpenSide(HWND h, PROMPT* p, const Side& s, SHORT value, SHORT paper, SHORT source, SHORT media) {
  FillValues(h, p, s.value);
  SetCombo(h, s.value, value);
  LoadSources(h, p, s);
  SetCombo(h, s.source, source);
  LoadMedia(h, p, s);
  SetCombo(h, s.media, media);
  LoadPaperSizes(h, h, p, s.paper, s.source, s.media);
  SetCombo(h, s.paper, paper);
}

void Open(HWND h, PROMPT* p) {
  for (int id : kHotSpots)
    if (id) {
      InitInfoIcon(h, id, p->hInfoIcon);
      ShowControl(h, id, false);
    }
  char caption[129] = {};
  LoadStringA(p->hResource, kCaption, caption, sizeof caption);
  SetWindowTextA(h, caption);
  for (int id : {kOk, kCancel, 1108, 1941, 1123, 1943}) SetDlgItemString(h, p, id, UINT(id));
  const DDIGUIINFO& g = Record(p).gui;
  OpenSide(h, p, kFront, g.sFrontCover, g.sFrontPaperSize, g.sFrontBin, g.sFrontMediaIndex);
  OpenSide(h, p, kBack, g.sBackCover, g.sBackPaperSize, g.sBackBin, g.sBackMediaIndex);
  // The rules read the value boxes, so both sides must be filled before this.
  FrontRules(h, p);
  BackRules(h, p);
  PositionWindow(h, -1, -1);
}

// Compares with the record, not the working copy. While bQuickRestore is set the mark stays, even
// if nothing differs.
void CheckChanged(HWND h, PROMPT* p) {
  const bool same = CoversUnchanged(*p->lpQLDM, ChoiceOf(h, p, kFront), ChoiceOf(h, p, kBack));
  MarkPage(h, p, SLOT_COVER, !same || p->bQuickRestore);
  if (same && !p->bQuickRestore) p->bChanged[SLOT_COVER] = 0;
}

void Apply(HWND h, PROMPT* p) {
  if (!p->bChanged[SLOT_COVER]) return;
  const COVER_CHOICE front = ChoiceOf(h, p, kFront), back = ChoiceOf(h, p, kBack);
  ApplyCovers(p->lpQLDM, front, back);
  if (p->lpPageQLDM) ApplyCovers(p->lpPageQLDM, front, back);
}

// Both selections are read before any list is rebuilt. Media depends on the source alone, so a
// media change reloads just the papers.
void Refill(HWND h, PROMPT* p, const Side& s, bool sourceChanged) {
  const LONG media = GetCombo(h, s.media), paper = GetCombo(h, s.paper);
  if (sourceChanged) {
    LoadMedia(h, p, s);
    SetCombo(h, s.media, media);
  }
  LoadPaperSizes(h, h, p, s.paper, s.source, s.media);
  SetCombo(h, s.paper, paper);
}

}  // namespace

extern "C" INT_PTR CALLBACK GUICOVERPAGEDLGPROC(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  PROMPT* p = PromptOf(h);
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(h, DWLP_USER, lParam);
    // The first lookup ran before the pointer was stored, so it is repeated here. Later branches
    // test p, since messages can arrive before WM_INITDIALOG.
    if ((p = PromptOf(h))) {
      p->hWnd[SLOT_COVER] = h;
      Open(h, p);
    }
    return TRUE;
  }
  if (message == WM_COMMAND && p) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDCANCEL || id == kCancel) {
      // Cleared before the dialog ends, so that RefreshPaperLists does not reach for a closed
      // window.
      p->hWnd[SLOT_COVER] = nullptr;
      EndDialog(h, -1);
      return TRUE;
    }
    if (id == kOk) {
      // Apply returns at once when the slot is unmarked, so the mark is brought up to date first.
      CheckChanged(h, p);
      Apply(h, p);
      p->hWnd[SLOT_COVER] = nullptr;
      EndDialog(h, 0);
      return TRUE;
    }
    if (code == CBN_SELCHANGE) {
      if (id == kFront.value) FrontRules(h, p);
      if (id == kBack.value) BackRules(h, p);
      if (id == kFront.value || id == kBack.value) UpdateSummary(p->hWnd[SLOT_PAPER], nullptr, p, FALSE);
      if (id == kFront.source || id == kFront.media) Refill(h, p, kFront, id == kFront.source);
      if (id == kBack.source || id == kBack.media) Refill(h, p, kBack, id == kBack.source);
    }
    for (int icon : {1663, 1667, 1671}) RefreshIcon(p, SLOT_COVER, icon);
    CheckChanged(h, p);
    return TRUE;
  }
  INT_PTR answer = 0;
  if (Generic_DialogMessage(h, message, wParam, lParam, &answer, SLOT_COVER)) return answer;
  return FALSE;
}
