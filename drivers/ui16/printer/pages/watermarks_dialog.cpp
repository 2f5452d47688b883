// The watermarks dialog (template 1040): the printer's watermark list with
// New, Edit and Delete; OK takes the list's choice into the pages' working
// copy, and the Setup page's apply stores list and choice.
#include <cstring>

#include "dialog_text.h"
#include "ui16/trace.h"
#include "ui16/watermark_apply.h"
#include "ui16/watermark_list.h"
#include "watermark_controls.h"
#include "watermark_dialogs.h"
#include "win/messages.h"
#include "win/paint.h"
#include "win/prsht.h"
#include "win/windowsx.h"

namespace {

// Works directly on the list in the WATERMARKSHEET and undoes that work from a backup unless the
// dialog ends with 0. RunWatermarksDialog takes the backup, and the dialog procedure then finds
// the sheet through the window long that OnInitDialog sets. Rows carry the record's index as item
// data, -1 for the "(none)" row, so selections are read as indexes and not as row positions. Edits
// and deletes reach the shared sheet at once, refill the list and end in a check that tells the
// parent whether something changed.
constexpr int kOk = 1702, kCancel = 1703, kNew = 1718, kEdit = 1719, kDelete = 1721, kLabel = 1869;
constexpr int kStringCaption = 5506, kStringNone = 2300;

void EnableWatermarkButtons(HWND dlg, int index) {
  EnableWindow(GetDlgItem(dlg, kEdit), index >= 0);
  EnableWindow(GetDlgItem(dlg, kDelete), index >= 0);
}

// After an edit or a delete: the list again, `index` selected.
void ShowList(HWND dlg, WATERMARKSHEET* s, int index) {
  FillWatermarkList(dlg, IDC_WM_LIST, s, 0);
  const int at = wmui::SelectByData(dlg, IDC_WM_LIST, index, false);
  EnableWatermarkButtons(dlg, at >= 0 ? index : -1);
  SetFocus(GetDlgItem(dlg, IDC_WM_LIST));
  if (s->hWndSetup) wmui::RefreshBitmap(s->hWndSetup, IDC_SETUP_PREVIEW);
}

// The index the Setup page shows, or the settings' choice without it.
LONG SetupChoice(const WATERMARKSHEET* s) {
  if (s->hWndSetup && GetDlgItem(s->hWndSetup, IDC_SETUP_WATERMARK))
    return wmui::SelectedData(s->hWndSetup, IDC_SETUP_WATERMARK, true, -1);
  return s->lpQLDM ? s->lpQLDM->gui.gui_info.sSetupSelection : -1;
}

void Changed(HWND dlg, WATERMARKSHEET* s, bool changed) {
  s->bWatermarksChanged = changed;
  if (HWND parent = GetParent(dlg)) SendMessage(parent, changed ? PSM_CHANGED : PSM_UNCHANGED, WPARAM(dlg), 0);
}

// Whether the list differs from what is stored, or the choice or the unit
// changed, told to the parent (PSM_CHANGED or PSM_UNCHANGED).
void CheckWatermarksChanged(HWND dlg, WATERMARKSHEET* s) {
  const LONG listed = wmui::SelectedData(dlg, IDC_WM_LIST, false, -1);
  const bool sameUnit = s->lpQLDM == nullptr || s->lpQLDM->gui.gui_info.bMetric == s->bAppliedMetric;
  // The cheap tests come first and spare reading the stored list. Deleting one of 3 records shows
  // as 2 against 3; deleting one and adding another leaves 3 against 3 and needs the byte
  // comparison below.
  if (s->sOldNumWatermarks != s->sNumWatermarks || SetupChoice(s) != listed || !sameUnit) {
    Changed(dlg, s, true);
    return;
  }
  // The whole list against the stored one: a record added in an earlier
  // run of the dialog is not stored yet either.
  watermark* stored = nullptr;
  const int n = GetWatermarks(s->tcDeviceName, &stored);
  // The counts must agree before memcmp runs, which keeps it inside both lists; the template
  // behind the last entry is not compared. A null stored list counts as a difference.
  const bool same = stored != nullptr && n == s->sNumWatermarks &&
                    std::memcmp(stored, s->lpWatermarks, size_t(n) * sizeof(watermark)) == 0;
  if (stored) GlobalFreePtr(stored);
  Changed(dlg, s, !same || s->bQuickRestore);
}

// OK: the list's choice into the pages' working copy, and the Setup page's
// first-page box following it.
void ChooseFromList(HWND dlg, WATERMARKSHEET* s) {
  const LONG index = wmui::SelectedData(dlg, IDC_WM_LIST, false, -1);
  QLDEVMODE* working = s->lpPageQLDM ? s->lpPageQLDM : s->lpQLDM;
  if (working == nullptr) return;
  working->gui.gui_info.sSetupSelection = SHORT(index);
  if (s->hWndSetup == nullptr) return;
  // sWMOnePage is only read here: "(none)" clears and disables the box, and choosing a watermark
  // again brings the kept setting back.
  const BOOL onePage = index >= 0 && working->gui.sWMOnePage;
  CheckDlgButton(s->hWndSetup, IDC_SETUP_FIRST_PAGE, onePage ? BST_CHECKED : BST_UNCHECKED);
  EnableWindow(GetDlgItem(s->hWndSetup, IDC_SETUP_FIRST_PAGE), index >= 0);
}

BOOL OnInitDialog(HWND dlg, WATERMARKSHEET* s) {
  SetWindowLongPtr(dlg, WM_STATE_LONG, LONG_PTR(s));
  s->hWndWatermarks = dlg;
  SetWindowTextA(dlg, wmui::LoadText(s, kStringCaption, "Watermarks").c_str());
  for (int id : {kLabel, kOk, kCancel, kNew, kEdit, kDelete}) wmui::SetTextFrom(dlg, id, s, id);
  FillWatermarkList(dlg, IDC_WM_LIST, s, 0);
  const LONG chosen = SetupChoice(s);
  EnableWatermarkButtons(dlg, chosen);
  wmui::SelectByData(dlg, IDC_WM_LIST, chosen, false);
  SetFocus(GetDlgItem(dlg, IDC_WM_LIST));
  s->sOldNumWatermarks = s->sNumWatermarks;
  return FALSE;  // the focus is set
}

// The selection is read once, before a command changes the list. Cases that break end in
// CheckWatermarksChanged; those that return skip it, so unrelated notifications do not read the
// stored list.
void OnCommand(HWND dlg, WATERMARKSHEET* s, int id, int code) {
  const LONG selected = wmui::SelectedData(dlg, IDC_WM_LIST, false, -1);
  switch (id) {
    case IDCANCEL:
    case kCancel: EndDialog(dlg, -1); return;
    case IDC_WM_LIST:
      if (code == LBN_SELCHANGE) {
        EnableWatermarkButtons(dlg, selected);
        if (s->hWndSetup) wmui::RefreshBitmap(s->hWndSetup, IDC_SETUP_PREVIEW);
      } else if (code == LBN_DBLCLK && selected >= 0 && EditWatermark(dlg, s, selected) == 0) {
        ShowList(dlg, s, selected);
      }
      break;
    case kEdit:
      if (selected >= 0 && EditWatermark(dlg, s, selected) == 0) ShowList(dlg, s, selected);
      break;
    case kNew: {
      // The count is also the index of the template behind the last entry, where a new record is
      // made: with records 0 to 2 the new one is 3. It is read before the edit can raise the
      // count.
      const int added = s->sNumWatermarks;
      if (EditWatermark(dlg, s, added) == 0) ShowList(dlg, s, added);
      break;
    }
    case kOk:
      // This check must come before ChooseFromList: without a Setup page and without lpPageQLDM,
      // that call writes the very field SetupChoice reads, and a changed choice would look
      // unchanged.
      CheckWatermarksChanged(dlg, s);
      ChooseFromList(dlg, s);
      EndDialog(dlg, 0);
      return;
    case kDelete:
      if (selected >= 0 && DeleteWatermark(s, selected)) {
        ShowList(dlg, s, -1);
        EnableWatermarkButtons(dlg, -1);
      }
      break;
    default: return;
  }
  CheckWatermarksChanged(dlg, s);
}

}  // namespace

WATERMARKSHEET* WatermarkSheetOf(HWND window) {
  return reinterpret_cast<WATERMARKSHEET*>(GetWindowLongPtr(window, WM_STATE_LONG));
}

INT_PTR RunWatermarksDialog(HWND owner, WATERMARKSHEET* s) {
  // What a Cancel puts back: the list with its template, and how many
  // deleted records there were (this run's deletions come behind them).
  const SHORT count = s->sNumWatermarks, deleted = s->sNumDeletedWatermarks, old = s->sOldNumWatermarks;
  const BOOL changed = s->bWatermarksChanged;
  // An editor's OK makes its unit the settings' one; the Cancel here takes
  // that back with the list.
  const SHORT metric = s->lpQLDM ? s->lpQLDM->gui.gui_info.bMetric : 0;
  const SHORT pageMetric = s->lpPageQLDM ? s->lpPageQLDM->gui.gui_info.bMetric : 0;
  // One record more than the count, because the template lies behind the last entry: 3 watermarks
  // take 4 * 888 = 3552 bytes. If this fails, the dialog does not open and the sheet is as it was.
  auto* kept = static_cast<watermark*>(GlobalAllocPtr(GHND, size_t(count + 1) * sizeof(watermark)));
  if (kept == nullptr) return -1;
  std::memcpy(kept, s->lpWatermarks, size_t(count + 1) * sizeof(watermark));
  const INT_PTR answer = DialogBoxParamA(s->hResource, MAKEINTRESOURCEA(IDD_WATERMARKS), owner,
                                         GUIWATERMARKSDLGPROC, LPARAM(s));
  if (answer == 0) {
    GlobalFreePtr(kept);
    return answer;
  }
  // Every answer but 0 comes here, including a dialog that could not be created. The sheet's
  // current block is freed and the backup takes its place, so `kept` now belongs to the sheet.
  GlobalFreePtr(s->lpWatermarks);
  s->lpWatermarks = kept;
  s->sNumWatermarks = count;
  s->sNumDeletedWatermarks = deleted;
  s->sOldNumWatermarks = old;
  s->bWatermarksChanged = changed;
  if (s->lpQLDM) s->lpQLDM->gui.gui_info.bMetric = metric;
  if (s->lpPageQLDM) s->lpPageQLDM->gui.gui_info.bMetric = pageMetric;
  return answer;
}

WatermarkMakerTarget MakerTargetOf(const WATERMARKSHEET* s) {
  return {s->tcDeviceName, s->tcPrinterFolder, s->sPDL, s->sColorMode,
          s->lpQLDM ? s->lpQLDM->gui.ulResolution : 600};
}

// Fills the Setup page's combo box or a list box, which need different messages for the same
// steps. A nonzero `flag` leaves out the "(none)" row and, unless sPDL is 4, the records without a
// rendered monochrome file.
void FillWatermarkList(HWND window, int control, const WATERMARKSHEET* s, int flag) {
  const bool combo = control == IDC_SETUP_WATERMARK;
  const HWND box = GetDlgItem(window, control);
  SendMessage(box, combo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
  for (int i = 0; i < s->sNumWatermarks; ++i) {
    const watermark& w = s->lpWatermarks[i];
    if (flag && !(s->sPDL == 4 || w.tcMonoName[0] != '\0')) continue;
    const std::string name(w.tcWMString, strnlen(w.tcWMString, sizeof w.tcWMString));
    const LRESULT at = SendMessage(box, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, LPARAM(name.c_str()));
    // The row comes from the add message, since a sorting box or a skipped record makes it differ
    // from `i`.
    SendMessage(box, combo ? CB_SETITEMDATA : LB_SETITEMDATA, WPARAM(at), LPARAM(i));
  }
  if (flag == 0) {
    const std::string none = wmui::LoadText(s, kStringNone, "(none)");
    SendMessage(box, combo ? CB_INSERTSTRING : LB_INSERTSTRING, 0, LPARAM(none.c_str()));
    SendMessage(box, combo ? CB_SETITEMDATA : LB_SETITEMDATA, 0, LPARAM(-1));
  }
}

// An index equal to the count edits the template and so makes a new record, once the type dialog
// has answered 1 for text or 2 for a picture. The result is 0 only when the editor ended with 0.
INT_PTR EditWatermark(HWND owner, WATERMARKSHEET* s, int i) {
  if (i < 0 || i > s->sNumWatermarks) return -1;
  const watermark before = s->lpWatermarks[i];
  s->sParam = SHORT(i);
  bool picture = before.ulWMType == WM_KIND_IMAGE;
  if (i == s->sNumWatermarks) {
    const INT_PTR kind = DialogBoxParamA(s->hResource, MAKEINTRESOURCEA(IDD_WATERMARK_TYPE), owner,
                                         GUIWATERMARKTYPEDLGPROC, LPARAM(s));
    if (kind != 1 && kind != 2) return -1;
    picture = kind == 2;
  }
  const INT_PTR answer =
      picture ? DialogBoxParamA(s->hResource, MAKEINTRESOURCEA(IDD_WATERMARK_IMAGE), owner,
                                GUIEDITIMAGEWATERMARKDLGPROC, LPARAM(s))
              : DialogBoxParamA(s->hResource, MAKEINTRESOURCEA(IDD_WATERMARK_TEXT), owner, GUIEDITWATERMARKDLGPROC,
                                LPARAM(s));
  if (answer != 0) return answer;
  watermark& after = s->lpWatermarks[i];
  // Compared with the copy taken before the editor ran, so an OK that alters nothing does not mark
  // the record.
  if (std::memcmp(&after, &before, sizeof after) != 0) after.bChanged = 1;
  CompactWatermarks(s);
  return 0;
}

extern "C" INT_PTR CALLBACK GUIWATERMARKSDLGPROC(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInitDialog(dlg, reinterpret_cast<WATERMARKSHEET*>(lParam));
  WATERMARKSHEET* s = WatermarkSheetOf(dlg);
  // Messages such as WM_SETFONT arrive before WM_INITDIALOG has stored the sheet.
  if (s == nullptr) return FALSE;
  if (pages::ControlHelp(message, wParam, lParam, s->lpHelpFile, s->lpHelpIds)) return TRUE;
  switch (message) {
    case WM_COMMAND: OnCommand(dlg, s, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_DESTROY:
      s->hWndWatermarks = nullptr;
      wmui::CloseHelp(dlg, s);
      return TRUE;
    default: return FALSE;
  }
}
