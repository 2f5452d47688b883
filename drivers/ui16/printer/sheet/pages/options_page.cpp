// The Options page (slot 4, templates 1050 and 1051 for application
// settings): the installable items of the model with their state, adding
// and removing them, the option values of what is installed, the easy-set
// controls and an 8-character text. The rules without windows are
// ui16/options_rules.h.
#include <cstring>

#include "dialogs.h"
#include "easy_set_controls.h"
#include "page_frame.h"
#include "settings_files.h"
#include "sheet.h"
#include "ui16/options_rules.h"
#include "ui16/sheet_controls.h"
#include "ui16/xpi.h"
#include "win/resource.h"
#include "win/strings.h"

namespace {

// kAdd and kRemove serve as string numbers too: Open loads each button's caption under the
// button's own id.
constexpr int kItems = 1401, kValues = 1406, kAdd = 1704, kRemove = 1705, kText = 5773;
constexpr int kOptionsLabel = 5006, kItemsLabel = 5510;
constexpr UINT kNotInstalled = 2450, kInstalled = 2451;
constexpr DWORD kHelp = 700;
// Counted in dialog units, not pixels, so the state column moves with the dialog's font.
constexpr int kTabStop = 80;
// The list box's tab-stop message (the list shows name, tab, state).
constexpr UINT kSetTabStops = 0x0192;

// The pages' shared working copy, or the record itself when there is none. Edits made through it
// reach lpQLDM at Apply if the two are separate, and at once if they are the same.
QLDEVMODE* Source(PROMPT* p) { return p->lpPageQLDM ? p->lpPageQLDM : p->lpQLDM; }

// At most 128 characters are kept. The buffer starts as zeros, so a string that is not found gives
// an empty text.
std::string Loaded(const PROMPT* p, UINT id) {
  char text[129] = {};
  LoadStringA(p->hResource, id, text, sizeof text);
  return text;
}

// Texts from the model's own file. With no file open the result is empty, and the lists show a
// blank name rather than fail.
std::string ModelText(const PROMPT* p, SHORT id) {
  char text[129] = {};
  if (p->hXPI != HFILE_ERROR) GetXPIidString(p->hXPI, p->sLanguage, id, text, sizeof text);
  return text;
}

// Built-in items are named by the sheet's resources, the others by the model's file. The tab moves
// the state to the column set in Open.
std::string EntryText(const PROMPT* p, const OPTION_ENTRY& e) {
  const std::string name = e.builtIn ? Loaded(p, UINT(e.sidName)) : ModelText(p, e.sidName);
  return name + "\t" + Loaded(p, (e.data & OPTION_ENTRY_INSTALLED) ? kInstalled : kNotInstalled);
}

// Rebuilds the list and so drops its selection; a caller that needs it must put it back. The data
// is attached at the row LB_ADDSTRING returns, which stays right even if the list box sorts. It
// holds the installed flag, so the list is stale after an item changes state.
void LoadOptionsList(HWND h, PROMPT* p) {
  SendDlgItemMessageA(h, kItems, LB_RESETCONTENT, 0, 0);
  for (const OPTION_ENTRY& e : InstallableItems(p->lpPrnInfo, *p->lpDeviceInfo)) {
    const std::string text = EntryText(p, e);
    const LRESULT at = SendDlgItemMessageA(h, kItems, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendDlgItemMessageA(h, kItems, LB_SETITEMDATA, WPARAM(at), LPARAM(e.data));
  }
}

// The option values of what is installed: name, a tab, the chosen value.
void LoadOptionValueList(HWND h, PROMPT* p) {
  SendDlgItemMessageA(h, kValues, LB_RESETCONTENT, 0, 0);
  const PRNINFO* info = p->lpPrnInfo;
  if (!info || !info->lpPJLOptions) return;
  const GUI_INFO& g = Source(p)->gui.gui_info;
  // The loop counter indexes the model's table and the record's sPJLValueIndex alike, so it is
  // held to the shorter of the two.
  for (int i = 0; i < info->nPJLOptions && i < QL_OPTIONVALUE_COUNT; ++i) {
    const PJLOPTION& o = info->lpPJLOptions[i];
    if (o.dwOption == 0x8) continue;
    // An option with dwOption 0 depends on nothing installed. Otherwise one common bit is enough:
    // 0x6 is listed when dwOptions is 0x4, and left out when it is 0x1.
    if (o.dwOption && !(o.dwOption & p->lpDeviceInfo->dwOptions)) continue;
    std::string value;
    const SHORT index = g.sPJLValueIndex[i];
    // A negative index points to a text of the user's: -1 is cPJLUserValue[0], -3 is
    // cPJLUserValue[2]. Zero and up counts from the option's first value: sValueIndex 12 with
    // index 2 reads row 14, if the table has it. An index that fits neither leaves the value
    // blank, and the option is still listed.
    if (index < 0 && index >= -QL_USERVALUE_COUNT) {
      // The length is bounded because a user value may fill its field with no terminating null.
      value.assign(g.cPJLUserValue[-index - 1], strnlen(g.cPJLUserValue[-index - 1], QL_USERVALUE_SIZE));
    } else if (index >= 0 && info->lpPJLValues && o.sValueIndex + index < info->nPJLValues) {
      value = ModelText(p, info->lpPJLValues[o.sValueIndex + index].sidUser);
    }
    const std::string text = ModelText(p, o.sidOption) + "\t" + value;
    SendDlgItemMessageA(h, kValues, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
}

// With nothing selected this returns LB_ERR and leaves *data alone, so callers start it at 0.
LONG Selected(HWND h, DWORD* data) {
  const LRESULT at = SendDlgItemMessageA(h, kItems, LB_GETCURSEL, 0, 0);
  if (at == LB_ERR) return LB_ERR;
  *data = DWORD(SendDlgItemMessageA(h, kItems, LB_GETITEMDATA, WPARAM(at), 0));
  return LONG(at);
}

// At most one of the two buttons is open: Add for an item not installed, Remove for one that is.
// Both are closed with no selection and for application settings.
void SetButtons(HWND h, const PROMPT* p, DWORD data, bool any) {
  const bool open = any && !p->bApplicationSettings;
  EnableWindow(GetDlgItem(h, kAdd), open && !(data & OPTION_ENTRY_INSTALLED));
  EnableWindow(GetDlgItem(h, kRemove), open && (data & OPTION_ENTRY_INSTALLED));
}

// Reached from the buttons and from a double click, so it checks the selection and the mode itself
// and does nothing when the item is already in the state asked for.
void Install(HWND h, PROMPT* p, bool add) {
  DWORD data = 0;
  const LONG at = Selected(h, &data);
  if (at == LB_ERR || p->bApplicationSettings) return;
  if (bool(data & OPTION_ENTRY_INSTALLED) == add) return;
  // The returned data carries the new state, and SetButtons below needs it to swap the two
  // buttons.
  data = SetItemInstalled(p->lpDeviceInfo, data, add);
  // Without the duplex unit there is no booklet in the working copy.
  if (!(p->lpDeviceInfo->dwOptions & DI_OPTION_DUPLEX)) Source(p)->gui.sBookletPrint = 0;
  // Both copies get the new device state at once, ahead of Apply. CheckChanged therefore compares
  // with AppliedDeviceInfo, as the record no longer shows a difference.
  Source(p)->gui.gui_info.DeviceInfo = *p->lpDeviceInfo;
  p->lpQLDM->gui.gui_info.DeviceInfo = *p->lpDeviceInfo;
  if (data & OPTION_ENTRY_OPTION) LoadOptionValueList(h, p);
  LoadOptionsList(h, p);
  // Reloading dropped the selection. Setting it from code sends no LBN_SELCHANGE, so the buttons
  // are set directly afterwards.
  SendDlgItemMessageA(h, kItems, LB_SETCURSEL, WPARAM(at), 0);
  SetButtons(h, p, data, true);
  ResetEasySetControls(h, p);
  RefreshBitmap(h, IDC_PREVIEW);
}

// Equal indexes are not enough for user values, whose text can differ. With -2 in both, k is 1 and
// the texts in cPJLUserValue[1] are compared; with index 0, k is -1 and no text is looked at.
bool SameValues(const GUI_INFO& a, const GUI_INFO& b) {
  for (int i = 0; i < QL_OPTIONVALUE_COUNT; ++i) {
    if (a.sPJLValueIndex[i] != b.sPJLValueIndex[i]) return false;
    const int k = -a.sPJLValueIndex[i] - 1;
    if (k >= 0 && k < QL_USERVALUE_COUNT &&
        strncmp(a.cPJLUserValue[k], b.cPJLUserValue[k], QL_USERVALUE_SIZE) != 0)
      return false;
  }
  return true;
}

void CheckChanged(HWND h, PROMPT* p) {
  const GUI_INFO& committed = p->lpAppliedGuiInfo ? *p->lpAppliedGuiInfo : *p->lpGuiInfo;
  const GUI_INFO& source = Source(p)->gui.gui_info;
  bool same = SameValues(source, committed) && source.sEasySetIndex == committed.sEasySetIndex &&
              strncmp(p->lpGuiInfo->tcOptionsText, source.tcOptionsText, QL_OPTIONSTEXT_SIZE) == 0;
  // Application settings cannot install or remove items, so the device state counts only for the
  // printer's own settings.
  if (!p->bApplicationSettings) {
    const DEVICE_INFO& a = *p->lpDeviceInfo;
    const DEVICE_INFO& b = p->AppliedDeviceInfo;
    same = same && a.dwSources == b.dwSources && a.dwDestinations == b.dwDestinations && a.dwOptions == b.dwOptions;
  }
  // A quick restore keeps the page marked even when all values agree, so that Apply does not skip
  // it.
  MarkPage(h, p, SLOT_OPTIONS, !same || p->bQuickRestore);
  if (same && !p->bQuickRestore) p->bChanged[SLOT_OPTIONS] = 0;
}

void Open(HWND h, PROMPT* p) {
  SetDlgItemString(h, p, kOptionsLabel, 1050);
  SetDlgItemString(h, p, kItemsLabel, 1111);
  const int stops[] = {kTabStop};
  SendDlgItemMessageA(h, kItems, kSetTabStops, 1, reinterpret_cast<LPARAM>(stops));
  SendDlgItemMessageA(h, kValues, kSetTabStops, 1, reinterpret_cast<LPARAM>(stops));
  if (p->bApplicationSettings) {
    EnableWindow(GetDlgItem(h, kItems), FALSE);
    for (int id : {kAdd, kRemove}) {
      EnableWindow(GetDlgItem(h, id), FALSE);
      ShowControl(h, id, false);
    }
  } else {
    SetDlgItemString(h, p, kAdd, UINT(kAdd));
    SetDlgItemString(h, p, kRemove, UINT(kRemove));
    SetButtons(h, p, 0, false);
  }
  LoadOptionsList(h, p);
  LoadOptionValueList(h, p);
  SendDlgItemMessageA(h, kText, EM_LIMITTEXT, 8, 0);
  SetDlgItemTextA(h, kText, Source(p)->gui.gui_info.tcOptionsText);
}

// Runs only for a marked page. The device state goes into the record and to SetDeviceInfo, then
// the text and easy-set index follow from the working copy. SetResult comes last so that it finds
// the record complete.
void Apply(PROMPT* p) {
  if (!p->bChanged[SLOT_OPTIONS]) return;
  if (!p->bApplicationSettings) {
    // Stays empty when the model names no collate string or its file is not open.
    char word[256] = {};
    if (p->lpPrnInfo && p->lpPrnInfo->sidCollate && p->hXPI != HFILE_ERROR)
      GetXPIpjlString(p->hXPI, p->lpPrnInfo->sidCollate, word, sizeof word);
    ApplyInstalledOptions(p->lpQLDM, *p->lpDeviceInfo, p->hWnd[SLOT_SETUP] != nullptr, word);
    SetDeviceInfo(p->tcDeviceName, p->lpDeviceInfo);
  }
  GUI_INFO& g = p->lpQLDM->gui.gui_info;
  const GUI_INFO& source = Source(p)->gui.gui_info;
  std::memcpy(g.tcOptionsText, source.tcOptionsText, sizeof g.tcOptionsText);
  g.sEasySetIndex = source.sEasySetIndex;
  SetResult(p, SLOT_OPTIONS);
}

}  // namespace

// Two branches have empty bodies because EasySetCommand and ViewCommand do their work in the
// condition. Handled commands end in CheckChanged; others return FALSE and leave the page's mark
// alone.
BOOL Options_WM_COMMAND(HWND h, WPARAM wParam, LPARAM) {
  PROMPT* p = PromptOf(h);
  if (!p) return FALSE;
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  DWORD data = 0;
  if (EasySetCommand(h, p, id, code)) {
  } else if (id == kItems && code == LBN_SELCHANGE) {
    const bool any = Selected(h, &data) != LB_ERR;
    SetButtons(h, p, data, any);
  } else if (id == kItems && code == LBN_DBLCLK) {
    // A double click toggles: an installed item is removed, any other is added.
    if (Selected(h, &data) != LB_ERR) Install(h, p, !(data & OPTION_ENTRY_INSTALLED));
  } else if (id == kAdd || id == kRemove) {
    Install(h, p, id == kAdd);
  } else if (id == IDC_ABOUT) {
    DialogBoxParamA(p->hResource, MAKEINTRESOURCEA(IDD_ABOUT), h, GUIABOUTDLGPROC,
                    reinterpret_cast<LPARAM>(static_cast<SHEETBASE*>(p)));
  } else if (ViewCommand(h, p, id)) {
  } else if (id == kText && code == EN_CHANGE) {
    // The zeroed buffer is copied whole, so nothing of a longer earlier text remains behind the
    // new one.
    char text[QL_OPTIONSTEXT_SIZE] = {};
    GetDlgItemTextA(h, kText, text, sizeof text);
    GUI_INFO& source = Source(p)->gui.gui_info;
    std::memcpy(source.tcOptionsText, text, sizeof text);
    if (strncmp(text, p->lpGuiInfo->tcOptionsText, sizeof text) != 0) ResetEasySetControls(h, p);
  } else {
    return FALSE;
  }
  CheckChanged(h, p);
  return TRUE;
}

extern "C" INT_PTR CALLBACK GUIOPTIONSDLGPROC(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  PROMPT* p = PromptOf(h);
  if (NotifyCode(message, lParam) == PSN_APPLY) {
    if (p) Apply(p);
    return TRUE;
  }
  if (message == SHEET_REFRESH_PAGE) {
    if (p) {
      // Reloading the list below drops the selection, so neither button may stay open.
      for (int id : {kAdd, kRemove}) {
        EnableWindow(GetDlgItem(h, id), FALSE);
        if (p->bApplicationSettings) ShowControl(h, id, false);
      }
      LoadOptionsList(h, p);
      RefreshBitmap(h, IDC_PREVIEW);
    }
    return TRUE;
  }
  // The common handling goes first. At WM_INITDIALOG the pointer read at the top may still be
  // null, so it is fetched again before Open uses it.
  const INT_PTR answer = PrinterPageMessage(h, message, wParam, lParam, SLOT_OPTIONS, kHelp);
  if (message == WM_INITDIALOG && (p = PromptOf(h))) Open(h, p);
  return answer;
}
