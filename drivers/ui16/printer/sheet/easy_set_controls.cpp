// The easy-set list and button of the pages, and applying a set.
#include "easy_set_controls.h"

#include <cstring>

#include "settings_files.h"
#include "sheet.h"
#include "ui16/defaults.h"
#include "ui16/sheet_controls.h"
#include "win/resource.h"
#include "win/strings.h"

namespace {

constexpr int kSaveGoOn = 0;

void LoadText(const PROMPT* p, UINT id, char* text, int size) {
  text[0] = '\0';
  LoadStringA(p->hResource, id, text, size);
}

void AddSet(HWND box, const char* name, LONG slot, bool top) {
  const LRESULT at = SendMessageA(box, top ? CB_INSERTSTRING : CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  if (at >= 0) SendMessageA(box, CB_SETITEMDATA, WPARAM(at), slot);
}

void FillList(HWND page, PROMPT* p, bool byBits) {
  HWND box = GetDlgItem(page, IDC_EASY_SETS);
  SendMessageA(box, CB_RESETCONTENT, 0, 0);
  if (!p->lpEasySets) return;
  for (int k = 0; k < EASYSET_SLOT_COUNT; ++k) {
    const EASYSETSLOT& slot = p->lpEasySets->slots[k];
    const bool used = byBits ? k < EASYSET_COUNTED_SLOTS && (p->lpEasySets->dwEasySetBits >> k & 1)
                             : slot.tcName[0] != '\0';
    if (!used) continue;
    char name[EASYSET_NAME_SIZE + 1] = {};
    std::memcpy(name, slot.tcName, strnlen(slot.tcName, EASYSET_NAME_SIZE));
    AddSet(box, name, k, false);
  }
  char factory[128];
  LoadText(p, IDS_EASY_FACTORY, factory, sizeof factory);
  AddSet(box, factory, -1, true);
}

void SelectSlot(HWND page, int slot) {
  HWND box = GetDlgItem(page, IDC_EASY_SETS);
  const LRESULT n = SendMessageA(box, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    if (LONG(SendMessageA(box, CB_GETITEMDATA, WPARAM(i), 0)) == slot) {
      SendMessageA(box, CB_SETCURSEL, WPARAM(i), 0);
      return;
    }
  }
}

void EnableButton(HWND page, const PROMPT* p, bool on) {
  EnableWindow(GetDlgItem(page, IDC_EASY_SET_BUTTON), on && !p->bApplicationSettings);
}

int RunDialog(HWND page, PROMPT* p, int id, DLGPROC proc) {
  return int(DialogBoxParamA(p->hResource, MAKEINTRESOURCEA(id), page, proc,
                             reinterpret_cast<LPARAM>(static_cast<SHEETBASE*>(p))));
}

// Saving the typed name: the mode of the name, the dialog unless it is new,
// then the set stored. Answers the dialog's result.
int SaveTypedName(HWND page, PROMPT* p, int* slot) {
  char name[EASYSET_NAME_SIZE] = {};
  GetDlgItemTextA(page, IDC_EASY_SETS, name, sizeof name);
  *slot = -1;
  p->sSaveMode = SHORT(ClassifyEasySetName(p->lpEasySets, name, slot));
  int result = kSaveGoOn;
  if (p->sSaveMode != kEasySetNameNew) result = RunDialog(page, p, IDD_EASY_SAVE, GUISAVESETSCONFIRMDLGPROC);
  if (result != kSaveGoOn || !p->lpPageQLDM) return -1;
  if (p->sSaveMode != kEasySetNameNew && p->sSaveMode != kEasySetNameTaken) return -1;
  *slot = SaveEasySet(p->lpEasySets, p->sSaveMode == kEasySetNameTaken ? *slot : -1, name, p->lpPageQLDM);
  if (*slot < 0) return -1;
  p->lpGuiInfo->sEasySetState = 2;
  p->lpPageQLDM->gui.gui_info.sEasySetIndex = SHORT(*slot);
  return kSaveGoOn;
}

// Deleting the chosen set: the warning, the slot emptied, the factory
// defaults applied, every page unchanged and the sheet's apply run.
// Answers false when the warning was cancelled.
bool DeleteChosen(HWND page, PROMPT* p, int* slot) {
  if (RunDialog(page, p, IDD_EASY_DELETE, GUIWARNINGCONFIRMDLGPROC) == -1) return false;
  HWND box = GetDlgItem(page, IDC_EASY_SETS);
  const LRESULT at = SendMessageA(box, CB_GETCURSEL, 0, 0);
  const int chosen = at >= 0 ? int(SendMessageA(box, CB_GETITEMDATA, WPARAM(at), 0)) : -1;
  if (chosen >= 0) DeleteEasySet(p->lpEasySets, chosen);
  ApplyEasySet(p, -1);
  EnableButton(page, p, false);
  *slot = -1;
  p->lpGuiInfo->sEasySetIndex = -1;
  p->lpGuiInfo->sEasySetState = 0;
  if (p->lpPageQLDM) p->lpPageQLDM->gui.gui_info.sEasySetIndex = -1;
  for (int s = 0; s < SHEET_SLOTS; ++s) {
    p->bChanged[s] = 0;
    if (p->hWnd[s]) MarkPage(p->hWnd[s], p, s, FALSE);
  }
  SetResult(p, SLOT_COMMIT);
  return true;
}

void ButtonPressed(HWND page, PROMPT* p) {
  if (!p->lpEasySets) return;
  int slot = -1;
  if (!EasySetButtonDeletes(page, p)) {
    if (SaveTypedName(page, p, &slot) != kSaveGoOn) {
      ResetEasySetControls(page, p);
      return;
    }
  } else if (!DeleteChosen(page, p, &slot)) {
    return;
  }
  FillEasySetListByNames(page, p);
  SelectSlot(page, slot);
  SetEasySetButton(page, p, slot);
  p->tcEasySetName[0] = '\0';
  p->lpEasySets->bEasySetsChanged = true;
  FlushEasySets(p->tcDeviceName, p->lpEasySets);
}

void SetChosen(HWND page, PROMPT* p) {
  HWND box = GetDlgItem(page, IDC_EASY_SETS);
  const LRESULT at = SendMessageA(box, CB_GETCURSEL, 0, 0);
  if (at < 0) return;
  const int slot = int(SendMessageA(box, CB_GETITEMDATA, WPARAM(at), 0));
  if (p->lpPageQLDM) p->lpPageQLDM->gui.gui_info.sEasySetIndex = SHORT(slot);
  SetEasySetButton(page, p, slot);
  ApplyEasySet(p, slot);
  if (p->lpEasySets) p->lpEasySets->bEasySetsChanged = true;
  p->lpGuiInfo->sEasySetIndex = SHORT(slot);
  p->lpGuiInfo->sEasySetState = SHORT(slot == -1 ? 0 : 2);
  EnableButton(page, p, slot != -1);
}

void Typed(HWND page, PROMPT* p) {
  switch (p->lpGuiInfo->sEasySetState) {
    case 0:
      SendDlgItemMessageA(page, IDC_EASY_SETS, CB_SETCURSEL, WPARAM(-1), 0);
      break;
    case 1:
      GetDlgItemTextA(page, IDC_EASY_SETS, p->tcEasySetName, sizeof p->tcEasySetName);
      EnableButton(page, p, p->tcEasySetName[0] != '\0');
      break;
    case 2:
      SelectSlot(page, p->lpGuiInfo->sEasySetIndex);
      break;
  }
}

}  // namespace

void FillEasySetListByBits(HWND page, PROMPT* p) { FillList(page, p, true); }
void FillEasySetListByNames(HWND page, PROMPT* p) { FillList(page, p, false); }

void SetEasySetButton(HWND page, PROMPT* p, int slot) {
  char text[128];
  LoadText(p, slot == -1 ? IDS_EASY_SAVE : IDS_EASY_DELETE, text, sizeof text);
  SetDlgItemTextA(page, IDC_EASY_SET_BUTTON, text);
}

void ResetEasySetControls(HWND page, PROMPT* p) {
  char text[128];
  LoadText(p, IDS_EASY_PROMPT, text, sizeof text);
  SendDlgItemMessageA(page, IDC_EASY_SETS, CB_SETCURSEL, WPARAM(-1), 0);
  SetDlgItemTextA(page, IDC_EASY_SETS, text);
  SetEasySetButton(page, p, -1);
  EnableWindow(GetDlgItem(page, IDC_EASY_SET_BUTTON), FALSE);
  p->lpGuiInfo->sEasySetState = 1;
  p->tcEasySetName[0] = '\0';
}

BOOL EasySetButtonDeletes(HWND page, PROMPT* p) {
  char caption[128] = {}, save[128];
  GetDlgItemTextA(page, IDC_EASY_SET_BUTTON, caption, sizeof caption);
  LoadText(p, IDS_EASY_SAVE, save, sizeof save);
  return lstrcmp(caption, save) != 0;
}

void ApplyEasySet(PROMPT* p, int slot) {
  const STATE state = p->lpGuiInfo->State;
  if (slot == -1) {
    GetDefaultDevMode(p->tcDeviceName, p->tcDeviceName, p->lpQLDM, TRUE);
    DEVICE_INFO installed{};  // read aside: the record's field sits at an odd offset
    GetDefaultDeviceInfo(p->tcDeviceName, p->lpPrnInfo, &installed, TRUE);
    std::memcpy(&p->lpGuiInfo->DeviceInfo, &installed, sizeof installed);
  } else if (!p->lpEasySets || !CopyEasySetRecord(p->lpEasySets, slot, p->lpQLDM)) {
    return;
  }
  p->lpGuiInfo->State = state;
  if (p->lpDeviceInfo) std::memcpy(p->lpDeviceInfo, &p->lpGuiInfo->DeviceInfo, sizeof(DEVICE_INFO));
  std::memcpy(&p->AppliedDeviceInfo, &p->lpGuiInfo->DeviceInfo, sizeof(DEVICE_INFO));
  if (p->lpPageQLDM) std::memcpy(p->lpPageQLDM, p->lpQLDM, sizeof(QLDEVMODE));
  for (int s : {SLOT_SETUP, SLOT_PAPER, SLOT_COLOUR, SLOT_OPTIONS})
    if (p->hWnd[s]) SendMessageA(p->hWnd[s], SHEET_REFRESH_PAGE, 0, 0);
  for (int s : {SLOT_SETUP, SLOT_PAPER, SLOT_COLOUR})
    if (p->hWnd[s]) RefreshBitmap(p->hWnd[s], IDC_PREVIEW);
}

void InitEasySetControls(HWND page, PROMPT* p) {
  FillEasySetListByBits(page, p);
  const GUI_INFO& g = *p->lpGuiInfo;
  if (g.sEasySetState == 2 && g.sEasySetIndex >= 0 && g.sEasySetIndex < EASYSET_SLOT_COUNT) {
    SelectSlot(page, g.sEasySetIndex);
    SetEasySetButton(page, p, g.sEasySetIndex);
    EnableButton(page, p, true);
  } else {
    ResetEasySetControls(page, p);
  }
}

void ActivateEasySetControls(HWND page, PROMPT* p) {
  FillEasySetListByNames(page, p);
  const GUI_INFO& g = *p->lpGuiInfo;
  if (g.sEasySetState == 1) {
    // A name being typed (on another page): shown with the save button.
    char text[128] = {};
    if (p->tcEasySetName[0]) lstrcpyn(text, p->tcEasySetName, sizeof text);
    else LoadText(p, IDS_EASY_PROMPT, text, sizeof text);
    SendDlgItemMessageA(page, IDC_EASY_SETS, CB_SETCURSEL, WPARAM(-1), 0);
    SetDlgItemTextA(page, IDC_EASY_SETS, text);
    SetEasySetButton(page, p, -1);
    EnableButton(page, p, p->tcEasySetName[0] != '\0');
    return;
  }
  // The working copy's set (the GUI block's until the commit).
  // (Copied out of the packed records, never bound.)
  const SHORT index = p->lpPageQLDM ? SHORT(p->lpPageQLDM->gui.gui_info.sEasySetIndex) : SHORT(g.sEasySetIndex);
  const int slot = index >= 0 && index < EASYSET_SLOT_COUNT ? index : -1;
  SelectSlot(page, slot);
  SetEasySetButton(page, p, slot);
  EnableButton(page, p, g.sEasySetState == 2 && slot != -1);
}

BOOL EasySetCommand(HWND page, PROMPT* p, int id, int code) {
  if (id == IDC_EASY_SETS) {
    if (code == CBN_SELCHANGE) SetChosen(page, p);
    if (code == CBN_EDITCHANGE) Typed(page, p);
    return TRUE;
  }
  if (id == IDC_EASY_SET_BUTTON && code == BN_CLICKED) {
    ButtonPressed(page, p);
    return TRUE;
  }
  return FALSE;
}
