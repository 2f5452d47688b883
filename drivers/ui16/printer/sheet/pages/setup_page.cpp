// The Setup page (slot 0, template 8001): easy set, paper source and media
// type, duplex, pages per sheet with their order and borders, the
// watermark, and the summary or printer picture. Each change goes into the
// pages' working copy at once; apply writes the record (ui16/setup_rules.h
// holds the rules without windows).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "dialog_parts.h"
#include "easy_set_controls.h"
#include "page_controls.h"
#include "page_frame.h"
#include "settings_files.h"
#include "sheet.h"
#include "ui16/setup_rules.h"
#include "ui16/sheet_controls.h"
#include "ui16/watermark_apply.h"
#include "win/resource.h"
#include "win/scrollbar.h"

namespace {

constexpr int kSourceLabel = 1854, kMediaLabel = 1891, kDuplexLabel = 1109;
constexpr int kIconNoUnit = 1659, kIconBooklet = 1688;
constexpr int kPpsLabel = 1110, kPosterText = 1683, kOrderLabel = 1919, kOrder = 1323, kBorders = 1803;
constexpr int kNumber = 1513, kSpin = 1606, kWatermark = 5402, kWatermarks = 5301, kFirstOnly = 5756;
constexpr DWORD kHelp = 40;
constexpr UINT kAutomaticSource = 1025;  // the text of a source the model lists no tray for
const int kHotSpots[] = {kIconNoUnit, kIconBooklet, 0};
const int kDuplexButtons[] = {IDC_DUPLEX_NONE, IDC_DUPLEX_LONG, IDC_DUPLEX_SHORT};

QLDEVMODE* Working(PROMPT* p) { return p->lpPageQLDM ? p->lpPageQLDM : p->lpQLDM; }
const DEVICE_INFO& Installed(const PROMPT* p) { return *p->lpDeviceInfo; }
bool Pdl3(const PROMPT* p) { return p->lpPrnInfo && p->lpPrnInfo->sPDL == 3; }

void Fill(HWND h, PROMPT* p, int box, const CHOICE_ROW* rows, DWORD mask) {
  SendDlgItemMessageA(h, box, CB_RESETCONTENT, 0, 0);
  for (const CHOICE_ROW* r = rows; r->sIds; ++r) {
    if (!ChoiceOffered(*r, mask)) continue;
    char text[129] = {};
    LoadStringA(p->hResource, UINT(r->sIds), text, sizeof text);
    const LRESULT at = SendDlgItemMessageA(h, box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendDlgItemMessageA(h, box, CB_SETITEMDATA, WPARAM(at), LPARAM(r->lValue));
  }
}

SHORT DuplexButton(HWND h) {
  for (int i = 0; i < 3; ++i)
    if (IsDlgButtonChecked(h, kDuplexButtons[i])) return SHORT(i + 1);
  return 1;
}

// The orientation the page order follows: the Paper page's while it is open.
SHORT Orientation(PROMPT* p) {
  if (HWND paper = p->hWnd[SLOT_PAPER]) return IsDlgButtonChecked(paper, 5764) ? 1 : 2;
  return Working(p)->dm.dmOrientation;
}

void FillPagesPerSheet(HWND h, PROMPT* p) {
  const LONG kept = GetCombo(h, IDC_PAGES_PER_SHEET);
  Fill(h, p, IDC_PAGES_PER_SHEET, kPagesPerSheetRows, PagesPerSheetMask(DuplexInstalled(Installed(p)), Pdl3(p)));
  SetCombo(h, IDC_PAGES_PER_SHEET, kept == CB_ERR ? 1 : kept);
}

void FillPageOrder(HWND h, PROMPT* p, LONG pps) {
  const LONG kept = GetCombo(h, kOrder);
  const DWORD mask = PageOrderMask(pps, Orientation(p), Working(p)->gui.sPosterGrowth >= 2);
  SetDlgItemString(h, p, kOrderLabel, UINT(PageOrderLabel(pps)));
  Fill(h, p, kOrder, kPageOrderRows, mask);
  for (int id : {kBorders, kOrderLabel, kOrder}) EnableWindow(GetDlgItem(h, id), mask != 0);
  EnableWindow(GetDlgItem(h, kBorders), mask != 0 && pps != PPS_BOOKLET);
  SetCombo(h, kOrder, kept == CB_ERR ? 0 : kept);
}

// The installed sources, and the record's source when it is none of them
// (the automatic selection 1025 is no tray of the model): choosing nothing
// keeps it.
void LoadSources(HWND h, PROMPT* p, SHORT source) {
  LoadInputTrays(h, IDC_SOURCE, p, kSourceLabel);
  if (SetCombo(h, IDC_SOURCE, source) >= 0) return;
  char text[129] = {};
  LoadStringA(p->hResource, kAutomaticSource, text, sizeof text);
  if (!text[0]) std::snprintf(text, sizeof text, "%d", int(source));
  const LRESULT at = SendDlgItemMessageA(h, IDC_SOURCE, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(text));
  SendDlgItemMessageA(h, IDC_SOURCE, CB_SETITEMDATA, WPARAM(at), LPARAM(source));
  SetCombo(h, IDC_SOURCE, source);
}

// The duplex buttons for the chosen media and layout.
void SetDuplexButtons(HWND h, PROMPT* p, SHORT chosen) {
  const bool unit = ModelHasDuplexUnit(p->lpPrnInfo), installed = DuplexInstalled(Installed(p));
  for (int id : {kDuplexLabel, IDC_DUPLEX_NONE, IDC_DUPLEX_LONG, IDC_DUPLEX_SHORT}) ShowControl(h, id, unit);
  ShowControl(h, kIconNoUnit, unit && !installed);
  const bool booklet = GetCombo(h, IDC_PAGES_PER_SHEET) == PPS_BOOKLET;
  ShowControl(h, kIconBooklet, unit && installed && booklet);
  if (!unit) return;
  if (!installed) chosen = 1;
  if (booklet) chosen = 3;
  const LONG media = GetCombo(h, IDC_MEDIA);
  if (!booklet && !MediaAllowsDuplex(int(media))) chosen = 1;
  CheckRadioButton(h, IDC_DUPLEX_NONE, IDC_DUPLEX_SHORT, kDuplexButtons[chosen - 1]);
  EnableWindow(GetDlgItem(h, IDC_DUPLEX_NONE), installed && !booklet);
  const bool sides = installed && !booklet && MediaAllowsDuplex(int(media));
  EnableWindow(GetDlgItem(h, IDC_DUPLEX_LONG), sides);
  EnableWindow(GetDlgItem(h, IDC_DUPLEX_SHORT), sides);
}

void FillWatermarks(HWND h, PROMPT* p, SHORT selected) {
  SendDlgItemMessageA(h, kWatermark, CB_RESETCONTENT, 0, 0);
  char none[129] = {};
  LoadStringA(p->hResource, 2999, none, sizeof none);
  LRESULT at = SendDlgItemMessageA(h, kWatermark, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(none));
  SendDlgItemMessageA(h, kWatermark, CB_SETITEMDATA, WPARAM(at), LPARAM(-1));
  const WATERMARKSHEET& list = p->watermarks;
  for (int i = 0; list.lpWatermarks && i < list.sNumWatermarks; ++i) {
    const watermark& w = list.lpWatermarks[i];
    const std::string name(w.tcWMString, strnlen(w.tcWMString, sizeof w.tcWMString));
    at = SendDlgItemMessageA(h, kWatermark, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SendDlgItemMessageA(h, kWatermark, CB_SETITEMDATA, WPARAM(at), LPARAM(i));
  }
  SetCombo(h, kWatermark, selected >= 0 && selected < list.sNumWatermarks ? selected : -1);
}

SETUP_CHOICES ChoicesOfControls(HWND h, PROMPT* p) {
  SETUP_CHOICES c;
  c.source = SHORT(GetCombo(h, IDC_SOURCE));
  // A model without media types leaves the box empty: the record's value
  // stands (not "none chosen").
  const LONG media = GetCombo(h, IDC_MEDIA);
  c.mediaItem = media == CB_ERR ? p->lpQLDM->gui.sMediaTypeIndex : SHORT(media);
  c.duplex = DuplexButton(h);
  c.pagesPerSheet = GetCombo(h, IDC_PAGES_PER_SHEET);
  c.pageOrder = SHORT(GetCombo(h, kOrder) == CB_ERR ? 0 : GetCombo(h, kOrder));
  c.borders = IsDlgButtonChecked(h, kBorders) ? 1 : 0;
  c.watermark = SHORT(GetCombo(h, kWatermark));
  c.firstPageOnly = IsDlgButtonChecked(h, kFirstOnly) ? 1 : 0;
  c.easySetIndex = Working(p)->gui.gui_info.sEasySetIndex;
  return c;
}

// Every control from the record (steps 4 to 10 of the opening).
void ShowRecord(HWND h, PROMPT* p, const QLDEVMODE& r) {
  const SETUP_CHOICES c = SetupChoicesOf(r, p->lpPrnInfo, Installed(p));
  EnableUnlessModal(h, p, kWatermarks);
  FillPagesPerSheet(h, p);
  const bool poster = r.gui.sPosterGrowth >= 2;
  ShowControl(h, kPosterText, poster);
  ShowControl(h, kPpsLabel, !poster);
  ShowControl(h, IDC_PAGES_PER_SHEET, !poster);
  SetCombo(h, IDC_PAGES_PER_SHEET, c.pagesPerSheet);
  FillPageOrder(h, p, c.pagesPerSheet);
  SetCombo(h, kOrder, c.pageOrder);
  CheckDlgButton(h, kBorders, c.borders ? BST_CHECKED : BST_UNCHECKED);
  if (poster) SetDlgItemInt(h, kNumber, 0, FALSE);
  LoadSources(h, p, c.source);
  LoadMediaTypes(h, IDC_MEDIA, p, kMediaLabel, IDC_SOURCE);
  SetCombo(h, IDC_MEDIA, c.mediaItem);
  SetDuplexButtons(h, p, c.duplex);
  FillWatermarks(h, p, c.watermark);
  CheckDlgButton(h, kFirstOnly, c.firstPageOnly ? BST_CHECKED : BST_UNCHECKED);
  EnableWindow(GetDlgItem(h, kFirstOnly), c.watermark != -1);
}

void CheckChanged(HWND h, PROMPT* p) {
  const SHORT committed = p->lpAppliedGuiInfo ? p->lpAppliedGuiInfo->sEasySetIndex : p->lpGuiInfo->sEasySetIndex;
  // The watermarks dialog's list and choice are committed with this page.
  const bool same = SetupUnchanged(*p->lpQLDM, ChoicesOfControls(h, p), p->lpPrnInfo, Installed(p), committed) &&
                    !p->bChanged[SLOT_WATERMARKS];
  MarkPage(h, p, SLOT_SETUP, !same || p->bQuickRestore);
  if (same && !p->bQuickRestore) p->bChanged[SLOT_SETUP] = 0;
}

void Redraw(HWND h) { RefreshBitmap(h, IDC_PREVIEW); }

void Open(HWND h, PROMPT* p) {
  InitInfoIcon(h, kIconNoUnit, p->hInfoIcon);
  InitInfoIcon(h, kIconBooklet, p->hInfoIcon);
  ShowControl(h, kIconNoUnit, false);
  ShowControl(h, kIconBooklet, false);
  SendDlgItemMessageA(h, kNumber, EM_LIMITTEXT, 5, 0);
  ShowRecord(h, p, *Working(p));
}

// The page shown again: what the other pages changed meanwhile (the
// installed options of the Options page, the paper of the Paper page) is
// offered here, from the working copy.
void Activate(HWND h, PROMPT* p) {
  QLDEVMODE* w = Working(p);
  FillPagesPerSheet(h, p);
  if (GetCombo(h, IDC_PAGES_PER_SHEET) == CB_ERR) {
    // Booklet went with the duplex unit.
    SetCombo(h, IDC_PAGES_PER_SHEET, 1);
    w->gui.lPagesPerSheet = 1;
    w->gui.sBookletPrint = 0;
  }
  if (GetCombo(h, IDC_PAGES_PER_SHEET) == 1) {
    FillPageOrder(h, p, 1);
    SetCombo(h, kOrder, 0);
    CheckDlgButton(h, kBorders, BST_UNCHECKED);
  }
  const SOURCE_MEDIA sm = SourceAndMedia(*w, p->lpPrnInfo);
  LoadSources(h, p, sm.source);
  LoadMediaTypes(h, IDC_MEDIA, p, kMediaLabel, IDC_SOURCE);
  SetCombo(h, IDC_MEDIA, sm.mediaItem);
  SetDuplexButtons(h, p, DuplexButton(h));
  const bool sides = DuplexInstalled(Installed(p)) && GetCombo(h, IDC_PAGES_PER_SHEET) != PPS_BOOKLET;
  if (ModelHasDuplexUnit(p->lpPrnInfo) && sides && DuplexBlocked(h, p)) {
    CheckRadioButton(h, IDC_DUPLEX_NONE, IDC_DUPLEX_SHORT, IDC_DUPLEX_NONE);
    EnableWindow(GetDlgItem(h, IDC_DUPLEX_LONG), FALSE);
    EnableWindow(GetDlgItem(h, IDC_DUPLEX_SHORT), FALSE);
  }
}

// Booklet chosen: the working copy follows, and the Paper page's zoom.
void BookletChosenNow(HWND h, PROMPT* p) {
  QLDEVMODE* w = Working(p);
  if (HWND paper = p->hWnd[SLOT_PAPER]) SetDlgItemInt(paper, 1506, 100, FALSE);
  ApplyBookletRules(w, int(GetDlgItemInt(h, kNumber, nullptr, FALSE)));
}

// The watermarks dialog over the page: its list and choice are the
// sheet's; the box shows the list again with the working copy's choice.
void RunWatermarks(HWND h, PROMPT* p) {
  WATERMARKSHEET* list = WatermarkPartOf(p);
  if (RunWatermarksDialog(h, list) == 0) p->bChanged[SLOT_WATERMARKS] = list->bWatermarksChanged ? 1 : 0;
  FillWatermarks(h, p, Working(p)->gui.gui_info.sSetupSelection);
  const bool none = GetCombo(h, kWatermark) == -1;
  EnableWindow(GetDlgItem(h, kFirstOnly), !none);
  CheckDlgButton(h, kFirstOnly, !none && Working(p)->gui.sWMOnePage ? BST_CHECKED : BST_UNCHECKED);
  Redraw(h);
}

void Apply(HWND h, PROMPT* p) {
  if (!p->bChanged[SLOT_SETUP] && !p->bChanged[SLOT_WATERMARKS]) return;
  const SETUP_CHOICES c = ChoicesOfControls(h, p);
  ApplySetupChoices(p->lpQLDM, c, p->lpPrnInfo, Installed(p));
  if (c.pagesPerSheet == PPS_BOOKLET) ApplyBookletRules(p->lpQLDM, int(GetDlgItemInt(h, kNumber, nullptr, FALSE)));
  // The chosen watermark's fields in both records, the deleted and changed
  // records' files gone, the list stored.
  WATERMARKSHEET* list = WatermarkPartOf(p);
  list->hWndSetup = h;
  ApplyWatermark(h, kWatermark, list);
  list->bWatermarksChanged = FALSE;
  SetResult(p, SLOT_SETUP);
  SetResult(p, SLOT_WATERMARKS);
}

}  // namespace

void RefillSetupPageOrder(PROMPT* p) {
  HWND h = p ? p->hWnd[SLOT_SETUP] : nullptr;
  if (!h) return;
  FillPageOrder(h, p, GetCombo(h, IDC_PAGES_PER_SHEET));
  RefreshBitmap(h, IDC_PREVIEW);
}

BOOL Setup_WM_COMMAND(HWND h, WPARAM wParam, LPARAM) {
  PROMPT* p = PromptOf(h);
  if (!p) return FALSE;
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  QLDEVMODE* w = Working(p);
  bool handled = true;
  if (EasySetCommand(h, p, id, code)) {
    // the easy-set code refreshes the pages itself
  } else if (id >= IDC_DUPLEX_NONE && id <= IDC_DUPLEX_SHORT) {
    w->dm.dmDuplex = DuplexButton(h);
    SyncSourceMedia(h, p, IDC_SOURCE, IDC_MEDIA, kMediaLabel);
    w->gui.sMediaTypeIndex = SHORT(GetCombo(h, IDC_MEDIA));
  } else if (id == IDC_SOURCE && code == CBN_SELCHANGE) {
    w->dm.dmDefaultSource = SHORT(GetCombo(h, IDC_SOURCE));
    LoadMediaTypes(h, IDC_MEDIA, p, kMediaLabel, IDC_SOURCE);
    SetCombo(h, IDC_MEDIA, w->gui.sMediaTypeIndex);
    SetDuplexButtons(h, p, DuplexButton(h));
  } else if (id == IDC_PAGES_PER_SHEET && code == CBN_SELCHANGE) {
    const LONG pps = GetCombo(h, IDC_PAGES_PER_SHEET);
    w->gui.lPagesPerSheet = pps;
    if (pps > 1) w->gui.sPosterGrowth = 0;
    w->gui.sBookletPrint = pps == PPS_BOOKLET ? 1 : 0;
    FillPageOrder(h, p, pps);
    if (pps == 1) {
      SetCombo(h, kOrder, 0);
      CheckDlgButton(h, kBorders, BST_UNCHECKED);
    }
    if (pps == PPS_BOOKLET) BookletChosenNow(h, p);
    SetDuplexButtons(h, p, DuplexButton(h));
    SyncSourceMedia(h, p, IDC_SOURCE, IDC_MEDIA, kMediaLabel);
    Redraw(h);
  } else if (id == kOrder && code == CBN_SELCHANGE) {
    w->gui.sPageOrder = SHORT(GetCombo(h, kOrder));
    Redraw(h);
  } else if (id == IDC_MEDIA && code == CBN_SELCHANGE) {
    w->gui.sMediaTypeIndex = SHORT(GetCombo(h, IDC_MEDIA));
    const int item = w->gui.sMediaTypeIndex;
    if (p->lpPrnInfo && item >= 1 && item <= p->lpPrnInfo->nMediaType)
      w->dm.dmMediaType = p->lpPrnInfo->lpMediaType[item - 1].dwMediaType;
    SetDuplexButtons(h, p, DuplexButton(h));
  } else if (id == kBorders) {
    w->gui.sPageBorders = IsDlgButtonChecked(h, kBorders) ? 1 : 0;
    Redraw(h);
  } else if (id == kWatermark && code == CBN_SELCHANGE) {
    w->gui.gui_info.sSetupSelection = SHORT(GetCombo(h, kWatermark));
    const bool none = w->gui.gui_info.sSetupSelection == -1;
    EnableWindow(GetDlgItem(h, kFirstOnly), !none);
    CheckDlgButton(h, kFirstOnly, !none && w->gui.sWMOnePage ? BST_CHECKED : BST_UNCHECKED);
    Redraw(h);
  } else if (id == kWatermarks) {
    RunWatermarks(h, p);
  } else if (id == kFirstOnly) {
    w->gui.sWMOnePage = IsDlgButtonChecked(h, kFirstOnly) ? 1 : 0;
    Redraw(h);
  } else if (ViewCommand(h, p, id)) {
  } else {
    handled = false;
  }
  if (handled) CheckChanged(h, p);
  return handled;
}

extern "C" INT_PTR CALLBACK GUISETUPDLGPROC(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  PROMPT* p = PromptOf(h);
  switch (NotifyCode(message, lParam)) {
    case PSN_APPLY:
      if (p) Apply(h, p);
      return TRUE;
    case PSN_SETACTIVE:
      if (p) Activate(h, p);
      break;
    default:
      break;
  }
  if (message == SHEET_REFRESH_PAGE) {
    if (p) {
      ShowRecord(h, p, *p->lpQLDM);
      MarkPage(h, p, SLOT_SETUP, TRUE);
      Redraw(h);
    }
    return TRUE;
  }
  if (message == WM_VSCROLL && reinterpret_cast<HWND>(lParam) == GetDlgItem(h, kSpin)) {
    ScrollValue(h, LOWORD(wParam) == SB_LINEUP ? 0 : 1, kNumber, 0, 32764);
    if (p) CheckChanged(h, p);
    return TRUE;
  }
  const INT_PTR answer = PrinterPageMessage(h, message, wParam, lParam, SLOT_SETUP, kHelp, kHotSpots);
  if (message == WM_INITDIALOG && (p = PromptOf(h))) Open(h, p);
  return answer;
}
