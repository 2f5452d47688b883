// The Paper page (slot 1, template 1001): paper size, copies and
// collation, orientation, 180-degree turn and scaling (a target paper or a
// zoom), and the cover-sheet, custom-size and overlay dialogs. Changes go
// into the pages' working copy at once; apply writes the record and
// commits the cover-sheet and overlays dialogs' slots with it. The scaling codes are
// ui16/paper_rules.h.
#include <algorithm>

#include "dialog_parts.h"
#include "easy_set_controls.h"
#include "page_controls.h"
#include "page_frame.h"
#include "settings_files.h"
#include "sheet.h"
#include "ui16/build_hooks.h"
#include "ui16/page_start.h"
#include "ui16/paper_rules.h"
#include "ui16/setup_rules.h"
#include "ui16/sheet_controls.h"
#include "win/resource.h"
#include "win/scrollbar.h"

namespace {

constexpr int kCopies = 1501, kCopiesSpin = 1601, kNotCollated = 5767, kCollated = 5768;
constexpr int kPictureUncollated = 7011, kPictureCollated = 7012, kPicturePortrait = 7013, kPictureLandscape = 7014;
constexpr int kPortrait = 5764, kLandscape = 5765, kRotate = 1802, kTargetLabel = 1121;
constexpr int kScaleCheck = 1818, kCentreCheck = 1823, kZoomLabel = 1122, kZoom = 1506, kZoomBar = 1602;
constexpr int kZoomUnit = 1997, kIconZoom = 1661, kIconFit = 1662, kIconCentre = 1692, kIconTarget = 1686;
constexpr int kCovers = 5302, kCustom = 5303, kOverlays = 5306;
constexpr int kIddCovers = 8007, kIddCustom = 1010;
constexpr DWORD kHelp = 100;
// The list has no count; the 0 ends it.
const int kHotSpots[] = {kIconZoom, kIconFit, kIconCentre, 0};
// Each number is both a control and the string it shows, as Open uses it for the two. A control
// whose text has another number cannot be added here.
const int kTexts[] = {1851, 5303, 5007, 5306, 5008, 5302, 1853, 5504, 5766, 5767, 5768,
                      1101, 5764, 5765, 1802, 1121, 1823, 1818, 5502, 1997};
const int kZoomControls[] = {kZoomLabel, kZoom, kZoomBar, kZoomUnit};

// The copy the pages share while open, or the record when there is none. Handlers write here;
// Apply writes to lpQLDM.
QLDEVMODE* Working(PROMPT* p) { return p->lpPageQLDM ? p->lpPageQLDM : p->lpQLDM; }
// False without printer information. It selects the zoom limits and the way scaling is stored and
// compared.
bool Pdl3(const PROMPT* p) { return p->lpPrnInfo && p->lpPrnInfo->sPDL == 3; }

void EnableAll(HWND h, std::initializer_list<int> ids, bool on) {
  for (int id : ids) EnableWindow(GetDlgItem(h, id), on);
}
// The fit icon is the reverse of the zoom controls: it shows while they are closed.
void EnableZoom(HWND h, bool on) {
  for (int id : kZoomControls) EnableWindow(GetDlgItem(h, id), on);
  ShowControl(h, kIconFit, !on);
}
// The icon beside the target paper: shown and enabled only while one is
// chosen.
void ShowTargetIcon(HWND h, bool target) {
  EnableWindow(GetDlgItem(h, kIconTarget), target);
  ShowControl(h, kIconTarget, target);
}

// Gives a complete set of values whatever the controls hold. No selection counts as no target, and
// a zoom field that is empty or not a number counts as 100.
PAPER_SCALING ScalingOfControls(HWND h) {
  PAPER_SCALING s;
  s.target = SHORT(GetCombo(h, IDC_TARGET_PAPER));
  if (s.target == CB_ERR) s.target = SCALE_NO_TARGET;
  s.scaleToTarget = IsDlgButtonChecked(h, kScaleCheck);
  s.centre = IsDlgButtonChecked(h, kCentreCheck);
  BOOL ok = FALSE;
  s.zoom = int(GetDlgItemInt(h, kZoom, &ok, FALSE));
  if (!ok) s.zoom = 100;
  return s;
}

// Both lengths are zero when no target is chosen.
void TargetDimensions(PROMPT* p, SHORT target, SHORT* w, SHORT* l) {
  *w = *l = 0;
  if (target == SCALE_NO_TARGET) return;
  BuildDimensions(p->tcDeviceName, p->lpPrnInfo, target, w, l);
}

// Reads the controls, not the working copy, so a handler has to set them before it calls this.
// Handlers pass the working copy's block, Apply the record's.
void ScalingToRecord(HWND h, PROMPT* p, DDIGUIINFO* g) {
  const PAPER_SCALING s = ScalingOfControls(h);
  SHORT w = 0, l = 0;
  TargetDimensions(p, s.target, &w, &l);
  PaperScalingToRecord(s, MultiplePagesChosen(p), Pdl3(p), w, l, g);
}

void SetZoomBar(HWND h, PROMPT* p, int zoom) {
  int lo = 0, hi = 0;
  ZoomLimits(Pdl3(p), &lo, &hi);
  // The range goes first, without a redraw, because a position is held to the range in force when
  // it is set.
  SetScrollRange(GetDlgItem(h, kZoomBar), SB_CTL, lo, hi, FALSE);
  SetScrollPos(GetDlgItem(h, kZoomBar), SB_CTL, zoom, TRUE);
}

void ScalingFromRecord(HWND h, PROMPT* p, const DDIGUIINFO& g) {
  const bool several = MultiplePagesChosen(p), booklet = BookletChosen(p);
  // The values are taken in full before any control is touched, since changing the controls can
  // write back into the block g refers to.
  const PAPER_SCALING s = PaperScalingFromRecord(g, several, booklet);
  SetCombo(h, IDC_TARGET_PAPER, s.target);
  CheckDlgButton(h, kScaleCheck, s.scaleToTarget ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(h, kCentreCheck, s.centre ? BST_CHECKED : BST_UNCHECKED);
  // Set after the target and the check boxes. Changing the field sends EN_CHANGE at once, and
  // ZoomTyped then stores all scaling controls as they stand.
  SetDlgItemInt(h, kZoom, UINT(s.zoom), FALSE);
  const bool target = s.target != SCALE_NO_TARGET, zoom = s.zoom != 100;
  // Target and zoom exclude each other. At zoom 80 the target box is closed and the zoom icon
  // shows. With a target at zoom 100 the zoom controls are closed, and the check boxes are open
  // unless several pages go on a sheet. A booklet closes the zoom as well.
  EnableAll(h, {kTargetLabel, IDC_TARGET_PAPER}, !zoom);
  EnableAll(h, {kScaleCheck, kCentreCheck}, target && !several);
  ShowControl(h, kIconZoom, zoom);
  ShowControl(h, kIconCentre, false);
  ShowTargetIcon(h, target);
  EnableZoom(h, !target && !booklet);
  SetZoomBar(h, p, s.zoom);
}

// Takes its state from the radio buttons, so it belongs after they are set.
void ShowPictures(HWND h) {
  const bool collated = IsDlgButtonChecked(h, kCollated), portrait = IsDlgButtonChecked(h, kPortrait);
  ShowControl(h, kPictureCollated, collated);
  ShowControl(h, kPictureUncollated, !collated);
  ShowControl(h, kPicturePortrait, portrait);
  ShowControl(h, kPictureLandscape, !portrait);
}

// Collating needs more than one copy. With 3 copies and collated true the second button is
// checked; with 1 copy both are closed and "not collated" is checked, whatever was passed.
void SetCollateButtons(HWND h, SHORT copies, bool collated) {
  const bool several = copies > 1;
  EnableAll(h, {kNotCollated, kCollated}, several);
  CheckRadioButton(h, kNotCollated, kCollated, several && collated ? kCollated : kNotCollated);
}

// Fills the page from r, which is the working copy at opening and the committed record at a
// refresh. Each paper list is loaded before its choice is set.
void ShowRecord(HWND h, PROMPT* p, const QLDEVMODE& r) {
  LoadPaperSizes(h, p->hWnd[SLOT_SETUP], p, IDC_PAPER_SIZE, IDC_SOURCE, IDC_MEDIA);
  SetCombo(h, IDC_PAPER_SIZE, r.dm.dmPaperSize);
  LoadPaperSizes(h, p->hWnd[SLOT_SETUP], p, IDC_TARGET_PAPER, IDC_SOURCE, IDC_MEDIA);
  SetDlgItemInt(h, kCopies, UINT(ClampCopies(r.dm.dmCopies)), FALSE);
  // Follows the copies field, whose EN_CHANGE handling sets these buttons from their old state;
  // the record's value has to come last.
  SetCollateButtons(h, ClampCopies(r.dm.dmCopies), r.dm.dmCollate == 1);
  CheckRadioButton(h, kPortrait, kLandscape, r.dm.dmOrientation == 2 ? kLandscape : kPortrait);
  CheckDlgButton(h, kRotate, r.gui.sRotate180 ? BST_CHECKED : BST_UNCHECKED);
  ScalingFromRecord(h, p, r.gui);
  ShowPictures(h);
}

// Compares the controls with the record, not with the working copy, so setting a value back by
// hand clears the mark again. Changes waiting from the cover-sheet or overlays dialog keep the
// page marked, as this page commits them. So does a quick restore.
void CheckChanged(HWND h, PROMPT* p) {
  const QLDEVMODE& r = *p->lpQLDM;
  const SHORT committed = p->lpAppliedGuiInfo ? p->lpAppliedGuiInfo->sEasySetIndex : p->lpGuiInfo->sEasySetIndex;
  BOOL ok = FALSE;
  const SHORT copies = ClampCopies(LONG(GetDlgItemInt(h, kCopies, &ok, FALSE)));
  // Orientation is 1 for portrait and 2 for landscape, and only a dmCollate of exactly 1 counts as
  // collated.
  const bool same = GetCombo(h, IDC_PAPER_SIZE) == r.dm.dmPaperSize && copies == r.dm.dmCopies &&
                    (IsDlgButtonChecked(h, kCollated) != 0) == (r.dm.dmCollate == 1) &&
                    (IsDlgButtonChecked(h, kPortrait) ? 1 : 2) == r.dm.dmOrientation &&
                    (IsDlgButtonChecked(h, kRotate) != 0) == (r.gui.sRotate180 != 0) &&
                    PaperScalingUnchanged(r.gui, ScalingOfControls(h), MultiplePagesChosen(p), Pdl3(p)) &&
                    Working(p)->gui.gui_info.sEasySetIndex == committed && !p->bChanged[SLOT_COVER] &&
                    !p->bChanged[SLOT_OVERLAYS];
  MarkPage(h, p, SLOT_PAPER, !same || p->bQuickRestore);
  if (same && !p->bQuickRestore) p->bChanged[SLOT_PAPER] = 0;
}

void Redraw(HWND h) { RefreshBitmap(h, IDC_PREVIEW); }

void Open(HWND h, PROMPT* p) {
  // All four icons start hidden. ShowRecord at the end brings back those the settings call for, so
  // it has to come after this.
  for (int id : {kIconZoom, kIconFit, kIconCentre, kIconTarget}) {
    InitInfoIcon(h, id, p->hInfoIcon);
    ShowControl(h, id, false);
  }
  for (int id : kTexts) SetDlgItemString(h, p, id, UINT(id));
  for (int id : {kCopies, kZoom}) {
    // Three characters limit what is typed, to 999. Text set from code is not limited, so the spin
    // control can go higher.
    SendDlgItemMessageA(h, id, EM_LIMITTEXT, 3, 0);
    SubclassEdit(h, p, id, EDITPROC);
  }
  EnableUnlessModal(h, p, kCustom);
  ShowRecord(h, p, *Working(p));
}

// A paper of the document chosen: a paper the model sends scaled selects
// its target and drops the "none" choice until another paper is chosen.
void PaperChosen(HWND h, PROMPT* p) {
  const SHORT paper = SHORT(GetCombo(h, IDC_PAPER_SIZE));
  Working(p)->dm.dmPaperSize = paper;
  const SHORT target = p->lpPrnInfo ? GetScaledPaperSize(p->lpPrnInfo, paper) : 0;
  if (target > 0) {
    // Set before the list is loaded again, since the list's contents depend on it; the target can
    // be selected only afterwards.
    p->bScaled = 1;
    LoadPaperSizes(h, p->hWnd[SLOT_SETUP], p, IDC_TARGET_PAPER, IDC_SOURCE, IDC_MEDIA);
    SetCombo(h, IDC_TARGET_PAPER, target);
    SetDlgItemInt(h, kZoom, 100, FALSE);
    CheckDlgButton(h, kScaleCheck, BST_CHECKED);
    CheckDlgButton(h, kCentreCheck, BST_CHECKED);
    ShowTargetIcon(h, true);
  } else if (p->bScaled) {
    // Only a change away from a scaled paper resets the target. Between two ordinary papers the
    // user's own target stays.
    p->bScaled = 0;
    LoadPaperSizes(h, p->hWnd[SLOT_SETUP], p, IDC_TARGET_PAPER, IDC_SOURCE, IDC_MEDIA);
    SetCombo(h, IDC_TARGET_PAPER, SCALE_NO_TARGET);
    ShowTargetIcon(h, false);
  }
  // A first mark only: CheckChanged runs after this in Paper_WM_COMMAND and clears it if the
  // controls match the record after all.
  p->bChanged[SLOT_PAPER] = 1;
  Redraw(h);
}

// Without a target the check boxes close and the zoom opens, except for a booklet. With one the
// zoom closes, and several pages on a sheet force both check boxes on and keep them closed.
void TargetChosen(HWND h, PROMPT* p) {
  ScalingToRecord(h, p, &Working(p)->gui);
  const bool target = GetCombo(h, IDC_TARGET_PAPER) != SCALE_NO_TARGET, several = MultiplePagesChosen(p);
  ShowTargetIcon(h, target);
  if (!target) {
    EnableAll(h, {kScaleCheck, kCentreCheck}, false);
    EnableZoom(h, !BookletChosen(p));
  } else {
    if (several) {
      CheckDlgButton(h, kScaleCheck, BST_CHECKED);
      CheckDlgButton(h, kCentreCheck, BST_CHECKED);
    }
    EnableAll(h, {kScaleCheck, kCentreCheck}, !several);
    EnableZoom(h, false);
  }
  Redraw(h);
}

void ZoomTyped(HWND h, PROMPT* p) {
  BOOL ok = FALSE;
  int zoom = int(GetDlgItemInt(h, kZoom, &ok, FALSE));
  // An empty field is a moment in typing; the working copy keeps its last zoom.
  if (!ok) return;
  int lo = 0, hi = 0;
  ZoomLimits(Pdl3(p), &lo, &hi);
  // Too large a value is replaced in the field. That sends EN_CHANGE and runs this method once
  // more, which ends there because the new value is no longer above hi.
  if (zoom > hi) {
    zoom = hi;
    SetDlgItemInt(h, kZoom, UINT(zoom), FALSE);
  }
  ScalingToRecord(h, p, &Working(p)->gui);
  const bool plain = zoom == 100, target = GetCombo(h, IDC_TARGET_PAPER) != SCALE_NO_TARGET;
  EnableAll(h, {kTargetLabel, IDC_TARGET_PAPER}, plain);
  EnableAll(h, {kScaleCheck, kCentreCheck}, plain && target && !MultiplePagesChosen(p));
  ShowControl(h, kIconZoom, !plain);
  // A value below lo stays in the field, as it may be the start of a longer number: 8 on the way
  // to 80. Only the bar is held at lo.
  SetScrollPos(GetDlgItem(h, kZoomBar), SB_CTL, std::max(zoom, lo), TRUE);
  if (!MultiplePagesChosen(p)) Redraw(h);
}

// Starts from the bar's position and writes just the field. The field's EN_CHANGE then leads to
// ZoomTyped, which stores the zoom and moves the bar.
void ZoomScrolled(HWND h, PROMPT* p, int code, int thumb) {
  int lo = 0, hi = 0;
  ZoomLimits(Pdl3(p), &lo, &hi);
  int zoom = GetScrollPos(GetDlgItem(h, kZoomBar), SB_CTL);
  switch (code) {
    case SB_LINELEFT: zoom -= 1; break;
    case SB_LINERIGHT: zoom += 1; break;
    case SB_PAGELEFT: zoom -= 10; break;
    case SB_PAGERIGHT: zoom += 10; break;
    // The left end means 100, not the lower limit; the right end means the upper limit.
    case SB_LEFT: zoom = 100; break;
    case SB_RIGHT: zoom = hi; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: zoom = thumb; break;
    // Other codes, such as the end of a scroll, change nothing.
    default: return;
  }
  SetDlgItemInt(h, kZoom, UINT(std::clamp(zoom, lo, hi)), FALSE);
}

// The overlays dialog over the page, choosing into the working copy; its
// choice and deletions are committed with this page.
void RunOverlays(HWND h, PROMPT* p) {
  OverlaySession* s = OverlayPartOf(p);
  RunOverlaysDialog(h, s);
  // Recomputed after each run, so choosing the committed overlay again clears the flag. A deletion
  // sets it even if the choice is the same, since the files go at Apply.
  p->bChanged[SLOT_OVERLAYS] =
      !SameOverlayChoice(p->lpQLDM->gui, Working(p)->gui) || s->lpDeletedOverlayHead != nullptr ? 1 : 0;
}

// Runs when this page or either dialog it commits for has changes. Most values are read from the
// controls; the easy-set index and the overlay choice have no control here and come from the
// working copy.
void Apply(HWND h, PROMPT* p) {
  if (!p->bChanged[SLOT_PAPER] && !p->bChanged[SLOT_COVER] && !p->bChanged[SLOT_OVERLAYS]) return;
  QLDEVMODE* r = p->lpQLDM;
  const SHORT paper = SHORT(GetCombo(h, IDC_PAPER_SIZE));
  // With no paper selected the record keeps its size and its dimensions, so the two still belong
  // together.
  if (paper != CB_ERR) {
    r->dm.dmPaperSize = paper;
    SHORT w = 0, l = 0;
    BuildDimensions(p->tcDeviceName, p->lpPrnInfo, paper, &w, &l);
    r->dm.dmPaperWidth = w;
    r->dm.dmPaperLength = l;
  }
  BOOL ok = FALSE;
  r->dm.dmCopies = ClampCopies(LONG(GetDlgItemInt(h, kCopies, &ok, FALSE)));
  // One copy is never collated (the buttons are closed then).
  const bool collated = r->dm.dmCopies > 1 && IsDlgButtonChecked(h, kCollated);
  // The collation is held in two fields, which are written together so they cannot disagree.
  r->dm.dmCollate = collated ? 1 : 0;
  r->gui.sCollate = collated ? 1 : 0;
  r->dm.dmOrientation = IsDlgButtonChecked(h, kPortrait) ? 1 : 2;
  r->gui.sRotate180 = IsDlgButtonChecked(h, kRotate) ? 1 : 0;
  ScalingToRecord(h, p, &r->gui);
  r->gui.gui_info.sEasySetIndex = Working(p)->gui.gui_info.sEasySetIndex;
  // The overlays dialog's choice, and the files of the overlays deleted in
  // it (only names the system made).
  CopyOverlayChoice(&r->gui, Working(p)->gui);
  EndDeletedOverlays(&p->overlays, true);
  // All three slots are committed together, whichever of them was marked, and only after the
  // record is complete.
  SetResult(p, SLOT_PAPER);
  SetResult(p, SLOT_COVER);
  SetResult(p, SLOT_OVERLAYS);
}

void RunDialog(HWND h, PROMPT* p, int templateId, DLGPROC proc) {
  // The pointer is converted to the base type first, because the dialog gets it as a plain number
  // and the conversion cannot be made up for later.
  DialogBoxParamA(p->hResource, MAKEINTRESOURCEA(templateId), h, proc,
                  reinterpret_cast<LPARAM>(static_cast<SHEETBASE*>(p)));
}

}  // namespace

// Each branch brings the controls and the working copy into step, and CheckChanged at the end then
// sets the mark. An unknown command returns FALSE without it.
BOOL Paper_WM_COMMAND(HWND h, WPARAM wParam, LPARAM) {
  PROMPT* p = PromptOf(h);
  if (!p) return FALSE;
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  QLDEVMODE* w = Working(p);
  if (EasySetCommand(h, p, id, code)) {
  } else if (id == IDC_PAPER_SIZE && code == CBN_SELCHANGE) {
    PaperChosen(h, p);
  } else if (id == IDC_TARGET_PAPER && code == CBN_SELCHANGE) {
    TargetChosen(h, p);
  } else if (id == kCopies && code == EN_CHANGE) {
    BOOL ok = FALSE;
    const UINT typed = GetDlgItemInt(h, kCopies, &ok, FALSE);
    // Nothing is stored for an empty field, and the page's mark is left as it was.
    if (!ok) return TRUE;
    // The cap keeps a huge number from turning negative as a LONG. 40000 is still above the
    // largest SHORT, 32767, so ClampCopies sees it as too large.
    const SHORT copies = ClampCopies(LONG(std::min<UINT>(typed, 40000)));
    // Written back only if it differs. Doing it each time would send EN_CHANGE again without end.
    if (UINT(copies) != typed) SetDlgItemInt(h, kCopies, UINT(copies), FALSE);
    w->dm.dmCopies = copies;
    SetCollateButtons(h, copies, IsDlgButtonChecked(h, kCollated));
    UpdateSummary(h, nullptr, p, FALSE);
  } else if (id == kZoom && code == EN_CHANGE) {
    ZoomTyped(h, p);
  } else if (id == kRotate) {
    w->gui.sRotate180 = IsDlgButtonChecked(h, kRotate) ? 1 : 0;
    Redraw(h);
  } else if (id == kScaleCheck) {
    const bool on = IsDlgButtonChecked(h, kScaleCheck);
    // Centring goes with scaling: it is switched on and off with it and closed while scaling is
    // off. The boxes are set before ScalingToRecord, which reads them.
    EnableWindow(GetDlgItem(h, kCentreCheck), on);
    CheckDlgButton(h, kCentreCheck, on ? BST_CHECKED : BST_UNCHECKED);
    ShowControl(h, kIconCentre, !on);
    ScalingToRecord(h, p, &w->gui);
    Redraw(h);
  } else if (id == kCentreCheck) {
    ScalingToRecord(h, p, &w->gui);
    Redraw(h);
  } else if (id == kCovers) {
    RunDialog(h, p, kIddCovers, GUICOVERPAGEDLGPROC);
  } else if (id == kCustom) {
    RunDialog(h, p, kIddCustom, GUICUSTOMDLGPROC);
  } else if (id == kOverlays) {
    RunOverlays(h, p);
  } else if (id == kPortrait || id == kLandscape) {
    w->dm.dmOrientation = IsDlgButtonChecked(h, kPortrait) ? 1 : 2;
    ShowPictures(h);
    RefillSetupPageOrder(p);
    Redraw(h);
  } else if (id == kNotCollated || id == kCollated) {
    w->dm.dmCollate = IsDlgButtonChecked(h, kCollated) ? 1 : 0;
    w->gui.sCollate = w->dm.dmCollate;
    ShowPictures(h);
    UpdateSummary(h, nullptr, p, FALSE);
  } else if (ViewCommand(h, p, id)) {
  } else {
    return FALSE;
  }
  CheckChanged(h, p);
  return TRUE;
}

extern "C" INT_PTR CALLBACK GUIPAPERDLGPROC(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  PROMPT* p = PromptOf(h);
  switch (NotifyCode(message, lParam)) {
    case PSN_APPLY:
      if (p) Apply(h, p);
      return TRUE;
    case PSN_SETACTIVE:
      if (p) {
        // Other pages work on the same copy and may have changed the paper, the pages per sheet or
        // the booklet, so lists and scaling are taken afresh each time the page comes to the
        // front. The message then still gets the common handling.
        LoadPaperSizes(h, p->hWnd[SLOT_SETUP], p, IDC_PAPER_SIZE, IDC_SOURCE, IDC_MEDIA);
        SetCombo(h, IDC_PAPER_SIZE, Working(p)->dm.dmPaperSize);
        LoadPaperSizes(h, p->hWnd[SLOT_SETUP], p, IDC_TARGET_PAPER, IDC_SOURCE, IDC_MEDIA);
        ScalingFromRecord(h, p, Working(p)->gui);
      }
      break;
    default:
      break;
  }
  if (message == SHEET_REFRESH_PAGE) {
    if (p) {
      // A refresh shows the record itself, unlike Open and PSN_SETACTIVE, and marks the page.
      ShowRecord(h, p, *p->lpQLDM);
      MarkPage(h, p, SLOT_PAPER, TRUE);
      Redraw(h);
    }
    return TRUE;
  }
  if (message == WM_HSCROLL && reinterpret_cast<HWND>(lParam) == GetDlgItem(h, kZoomBar)) {
    if (p) ZoomScrolled(h, p, LOWORD(wParam), HIWORD(wParam));
    return TRUE;
  }
  if (message == WM_VSCROLL && reinterpret_cast<HWND>(lParam) == GetDlgItem(h, kCopiesSpin)) {
    // The upper limit is the largest SHORT, the type dmCopies is stored in.
    ScrollValue(h, LOWORD(wParam) == SB_LINEUP ? 0 : 1, kCopies, 1, 32767);
    if (p) CheckChanged(h, p);
    return TRUE;
  }
  const INT_PTR answer = PrinterPageMessage(h, message, wParam, lParam, SLOT_PAPER, kHelp, kHotSpots);
  // The pointer is fetched again because the one read at the top may predate the common
  // initialisation, which has to run before Open.
  if (message == WM_INITDIALOG && (p = PromptOf(h))) Open(h, p);
  return answer;
}
