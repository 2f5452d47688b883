// The Settings page (slot 15, template 1080; offered only where the driver
// INI allows editing the settings record): save to the printer's settings
// file (1727), save as (1728), open (1729), the factory settings (1730),
// reload the printer's file (1731), each followed by the result box; the
// settings-set list with its load button; and the expert editor, opened by
// the page's editor button (1726) or a right double click on the logo.
#include "dialogs.h"
#include "page_frame.h"
#include "settings_files.h"
#include "sheet.h"
#include "ui16/sheet_controls.h"
#include "win/resource.h"
#include "win/strings.h"

namespace {

constexpr int kSave = 1727, kSaveAs = 1728, kOpen = 1729, kFactory = 1730, kReload = 1731, kEditor = 1726;
constexpr int kResultText = 1886, kResultIcon = 1652, kResultClose = 1732;
constexpr int kApplyText = 1917, kApplyYes = 1733, kApplyNo = 1734, kApplyCancel = 1703;
constexpr DWORD kHelp = 800;
const int kStatics[] = {1119, 1731, 1118, 1729, 1730, 1117, 1727, 1728};

void SetDefaultSettingsButton(HWND page, int id) {
  SendMessageA(page, DM_SETDEFID, WPARAM(id), 0);
  SetFocus(GetDlgItem(page, id));
}

void ShowResult(HWND page, PROMPT* p, int button, int result) {
  p->sSettingsButton = SHORT(button);
  p->sSettingsResult = SHORT(result);
  DialogBoxParamA(p->hResource, MAKEINTRESOURCEA(IDD_SETTINGS_RESULT), page, GUISETTINGSRESULTDLGPROC,
                  reinterpret_cast<LPARAM>(static_cast<SHEETBASE*>(p)));
}

// The expert editor over the page; accepted edits refresh the pages.
void OpenExpertEditor(HWND page, PROMPT* p) {
  if (!p->bAllowEditDevmode || p->bDeviceProperties || AskApplyFirst(page, TRUE) == -1) return;
  const INT_PTR result = DialogBoxParamA(p->hResource, MAKEINTRESOURCEA(IDD_EXPERT), page, GUIDEVMODEDLGPROC,
                                         reinterpret_cast<LPARAM>(static_cast<SHEETBASE*>(p)));
  if (result == 0) {
    RefreshAllPages(p, FALSE);
    MarkPage(page, p, SLOT_SETTINGS, TRUE);
  }
  RefreshBitmap(page, IDC_PREVIEW);
}

void Init(HWND hDlg, PROMPT* p) {
  for (int id : kStatics) SetDlgItemString(hDlg, p, id, UINT(id));
  SetDefaultSettingsButton(hDlg, kSave);
}

void SetCaption(HWND hDlg, const PROMPT* p, UINT id) {
  char title[128] = {};
  LoadStringA(p->hResource, id, title, sizeof title);
  SetWindowTextA(hDlg, title);
}

// The result box: the icon by the result, the text by the button and the
// result.
void InitResult(HWND hDlg, PROMPT* p) {
  SetCaption(hDlg, p, IDD_SETTINGS_RESULT);
  const bool ok = p->sSettingsResult != 0;
  SendDlgItemMessageA(hDlg, kResultIcon, STM_SETICON,
                      reinterpret_cast<WPARAM>(LoadIconA(nullptr, ok ? IDI_ASTERISK : IDI_EXCLAMATION)), 0);
  UINT text = 2433;
  if (p->sSettingsButton >= kSave && p->sSettingsButton <= kFactory)
    text = UINT(2425 + 2 * (p->sSettingsButton - kSave) + (ok ? 0 : 1));
  SetDlgItemString(hDlg, p, kResultText, text);
  SetDlgItemString(hDlg, p, kResultClose, UINT(kResultClose));
  PositionWindow(hDlg, -1, -1);
}

void InitApply(HWND hDlg, PROMPT* p) {
  SetCaption(hDlg, p, IDD_SETTINGS_APPLY);
  for (int id : {kApplyText, kApplyYes, kApplyNo, kApplyCancel}) SetDlgItemString(hDlg, p, id, UINT(id));
  PositionWindow(hDlg, -1, -1);
}

}  // namespace

BOOL Settings_WM_COMMAND(HWND hDlg, WPARAM wParam, LPARAM) {
  PROMPT* p = PromptOf(hDlg);
  if (!p || HIWORD(wParam) != BN_CLICKED) return FALSE;
  const int id = LOWORD(wParam);
  int result = 0;
  switch (id) {
    case kSave:
    case kSaveAs:
      if (AskApplyFirst(hDlg, TRUE) == -1) return TRUE;
      result = id == kSave ? SaveSettingsFile(p) : SaveSettingsAs(p, hDlg);
      break;
    case kOpen: result = OpenSettingsFile(p, hDlg); break;
    case kFactory: result = RestoreDefaultSettings(p, SLOT_SETTINGS); break;
    case kReload: result = LoadSettingsFile(p, SLOT_SETTINGS); break;
    case kEditor:
      OpenExpertEditor(hDlg, p);
      return TRUE;
    default: return FALSE;
  }
  SetDefaultSettingsButton(hDlg, id);
  ShowResult(hDlg, p, id, result);
  RefreshBitmap(hDlg, IDC_PREVIEW);
  return TRUE;
}

extern "C" INT_PTR CALLBACK GUISETTINGSDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  PROMPT* p = PromptOf(hDlg);
  switch (message) {
    case WM_INITDIALOG:
      InitPrinterPage(hDlg, reinterpret_cast<LPPROPSHEETPAGEA>(lParam), SLOT_SETTINGS);
      if ((p = PromptOf(hDlg))) Init(hDlg, p);
      return TRUE;
    case WM_RBUTTONDBLCLK:
      if (p && Logo_RBUTTONDBLCLK(hDlg, SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam)))) OpenExpertEditor(hDlg, p);
      return FALSE;
    case SHEET_REFRESH_PAGE:
      return TRUE;
  }
  if (NotifyCode(message, lParam) == PSN_APPLY) {
    if (p && p->bChanged[SLOT_SETTINGS]) SetResult(p, SLOT_SETTINGS);
    return TRUE;
  }
  return PrinterPageMessage(hDlg, message, wParam, lParam, SLOT_SETTINGS, kHelp);
}

extern "C" INT_PTR CALLBACK GUISETTINGSRESULTDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  static const DIALOGBUTTON kButtons[] = {{kResultClose, 0}, {IDCANCEL, 0}, {IDOK, 0}, {0, 0}};
  return ModalSheetDialog(
      hDlg, message, wParam, lParam, [](HWND d, SHEETBASE* s) { InitResult(d, static_cast<PROMPT*>(s)); }, kButtons);
}

int AskApplyFirst(HWND page, BOOL ask) {
  PROMPT* p = PromptOf(page);
  if (!p || !AnyPageChanged(p)) return 0;
  int choice = 1;
  if (ask)
    choice = int(DialogBoxParamA(p->hResource, MAKEINTRESOURCEA(IDD_SETTINGS_APPLY), page, GUISETTINGSAPPLYDLGPROC,
                                 reinterpret_cast<LPARAM>(static_cast<SHEETBASE*>(p))));
  if (choice == 1) SendMessageA(GetParent(page), PSM_APPLY, 0, 0);
  return choice;
}

extern "C" INT_PTR CALLBACK GUISETTINGSAPPLYDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  static const DIALOGBUTTON kButtons[] = {{kApplyYes, 1}, {kApplyNo, 0}, {kApplyCancel, -1}, {IDCANCEL, -1}, {0, 0}};
  return ModalSheetDialog(
      hDlg, message, wParam, lParam, [](HWND d, SHEETBASE* s) { InitApply(d, static_cast<PROMPT*>(s)); }, kButtons);
}
