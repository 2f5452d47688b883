// The Colour page's colour-correction dialog (sheet.h): per object class
// the options of the chosen correction with their values. The
// user-defined correction (key 4) lets each value be picked, in the
// settings record's GUI block and the pages' working copy at once; Cancel
// puts the option arrays of both back as they were.
#include <cstddef>
#include <cstring>
#include <string>

#include "dialog_text.h"
#include "sheet.h"
#include "ui16/colour_dialogs.h"
#include "ui16/printer_exports.h"
#include "win/windowsx.h"

namespace {

// Shows the option values of one colour correction, the row sParam of the model's table, and lets
// the user-defined one be edited. Init saves the four option arrays and fills a list per object
// class. Picking an option refills that class's combo; picking a value there writes the settings
// record and the working copy together. For other corrections the combo is hidden and the values
// come from the selection table. OK has nothing left to store, while Cancel copies the saved
// arrays back. The opener frees the backup in lpPtr after the dialog ends.
constexpr int kOk = 1724, kCancel = 1703;
constexpr UINT kUserCaption = 1062, kCaption = 1063, kUnnamedOption = 2224;
constexpr size_t kBackupSize = 32;
constexpr int kListTabStop = 80;

struct ClassControls {
  int list, label, combo, optionName;
};
// Indexed by the class number; row 0 is an empty filler, since 0 stands for no class in
// ClassOfList and ClassOfCombo.
const ClassControls kClasses[5] = {
    {0, 0, 0, 0}, {1410, 1140, 1326, 1950}, {1411, 1141, 1327, 1951}, {1412, 1142, 1328, 1952}, {1413, 1143, 1329, 1953}};

// The class's option list of the model (null and 0 when none).
const COLOR_OPTION* Options(const PRNINFO* info, int cls, int* n) {
  switch (cls) {
    case COLOUR_CLASS_TEXT: *n = info->nTextColorOptions; return info->lpTextColorOptions;
    case COLOUR_CLASS_IMAGE: *n = info->nImageColorOptions; return info->lpImageColorOptions;
    case COLOUR_CLASS_GRAPHICS: *n = info->nGraphicsColorOptions; return info->lpGraphicsColorOptions;
    case COLOUR_CLASS_GENERAL: *n = info->nGeneralColorOptions; return info->lpGeneralColorOptions;
  }
  *n = 0;
  return nullptr;
}

// The class's value array in a GUI block (a packed record: its elements are
// read and written bytewise).
BYTE* Array(GUI_INFO& g, int cls) {
  switch (cls) {
    case COLOUR_CLASS_TEXT: return reinterpret_cast<BYTE*>(&g) + offsetof(GUI_INFO, sTextOption);
    case COLOUR_CLASS_IMAGE: return reinterpret_cast<BYTE*>(&g) + offsetof(GUI_INFO, sImageOption);
    case COLOUR_CLASS_GRAPHICS: return reinterpret_cast<BYTE*>(&g) + offsetof(GUI_INFO, sGraphicsOption);
    default: return reinterpret_cast<BYTE*>(&g) + offsetof(GUI_INFO, sGeneralOption);
  }
}
// SHORT elements per class in the record, so 4 * 2 = 8 bytes, the size Backup copies. A model may
// list more options than this; the extra ones are shown but have no place in the record.
constexpr int kArrayLength = 4;

SHORT Element(GUI_INFO& g, int cls, int i) {
  SHORT v;
  std::memcpy(&v, Array(g, cls) + i * sizeof v, sizeof v);
  return v;
}
void SetElement(GUI_INFO& g, int cls, int i, SHORT v) { std::memcpy(Array(g, cls) + i * sizeof v, &v, sizeof v); }

// RunCorrection puts the correction combo's index into sParam before the dialog opens; this turns
// it into the row's key, and 0 stands for an index outside the table. lpPrnInfo must not be null.
DWORD Key(const PROMPT* s) {
  const PRNINFO* info = s->lpPrnInfo;
  if (s->sParam < 0 || s->sParam >= info->nColorCorrections) return 0;
  return info->lpColorCorrections[s->sParam].dwColorCorrection;
}

std::string Name(const PROMPT* s, int id) {
  if (id == -1) return pages::Loaded(s->hResource, kUnnamedOption);
  char text[MAX_PATH] = {};
  GetXPIidStringEx(s->hXPI, s->sLanguage, s->hResource, id, text, sizeof text);
  return text;
}

// The value rows of an option: from its first row up to the first row of
// the next option (of any class), the end of the table or a row without a
// name, whichever comes first.
int ValueCount(const PRNINFO* info, const COLOR_OPTION& option) {
  // With first rows 0, 3 and 7 in a table of 10 rows, the option at 3 ends before row 7 and has at
  // most 4 values, and the option at 7 can run on to row 9.
  int end = info->nColorValues;
  const COLOR_OPTION* lists[] = {info->lpTextColorOptions, info->lpImageColorOptions, info->lpGraphicsColorOptions,
                                 info->lpGeneralColorOptions};
  const int counts[] = {info->nTextColorOptions, info->nImageColorOptions, info->nGraphicsColorOptions,
                        info->nGeneralColorOptions};
  // Only a strictly later first row ends the run, so options that share a first row share all its
  // values.
  for (int l = 0; l < 4; ++l)
    for (int i = 0; lists[l] != nullptr && i < counts[l]; ++i)
      if (lists[l][i].sValueIndex > option.sValueIndex && lists[l][i].sValueIndex < end) end = lists[l][i].sValueIndex;
  int n = 0;
  for (int row = option.sValueIndex; row >= 0 && row < end && info->lpColorValues[row].sidValue != 0; ++row) ++n;
  return n;
}

std::string ValueName(const PROMPT* s, const COLOR_OPTION& option, int value) {
  if (value < 0 || value >= ValueCount(s->lpPrnInfo, option)) return {};  // a missing name stays empty
  // `value` counts from the option's own first row: value 2 of an option starting at row 3 is
  // table row 5.
  return Name(s, s->lpPrnInfo->lpColorValues[option.sValueIndex + value].sidValue);
}

// The value a fixed correction gives option `i` of class `cls`: its first
// selection row for them, 0 when none.
int PresetValue(const PROMPT* s, int cls, int i) {
  const PRNINFO* info = s->lpPrnInfo;
  const int first = info->lpColorCorrections[s->sParam].sSelectionIndex;
  // An object type of 0 closes the correction's run of rows, so the search does not stray into the
  // rows of the next correction.
  for (int row = first; row >= 0 && row < info->nColorSelections && info->lpColorSelections[row].sObjectType != 0;
       ++row) {
    const COLOR_SELECTION& sel = info->lpColorSelections[row];
    if (sel.sObjectType == cls && sel.sOptionIndex == i) return sel.sValueIndex;
  }
  return 0;
}

int ChosenValue(PROMPT* s, int cls, int i) {
  if (Key(s) != CORRECTION_USER) return PresetValue(s, cls, i);
  // Read from the settings record, not the working copy; options past the fourth have no element
  // there and show value 0.
  return i < kArrayLength ? Element(s->lpQLDM->gui.gui_info, cls, i) : 0;
}

void FillValues(HWND hDlg, PROMPT* s, int cls, int option) {
  int n = 0;
  const COLOR_OPTION* rows = Options(s->lpPrnInfo, cls, &n);
  const ClassControls& c = kClasses[cls];
  SendDlgItemMessageA(hDlg, c.combo, CB_RESETCONTENT, 0, 0);
  // Tested after the reset, so an option the class does not have leaves the combo empty.
  if (rows == nullptr || option < 0 || option >= n) return;
  SetDlgItemTextA(hDlg, c.optionName, Name(s, rows[option].sidOption).c_str());
  // Entries go in by table order because the combo's index is later stored as the option's value.
  for (int v = 0; v < ValueCount(s->lpPrnInfo, rows[option]); ++v)
    SendDlgItemMessageA(hDlg, c.combo, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(ValueName(s, rows[option], v).c_str()));
  SendDlgItemMessageA(hDlg, c.combo, CB_SETCURSEL, WPARAM(ChosenValue(s, cls, option)), 0);
}

void FillColorOptionList(HWND hDlg, PROMPT* s, int cls) {
  int n = 0;
  const COLOR_OPTION* rows = Options(s->lpPrnInfo, cls, &n);
  const ClassControls& c = kClasses[cls];
  if (rows == nullptr || n <= 0) {
    // A class without options keeps its label and list, disabled; its option name and combo are
    // hidden.
    for (int id : {c.label, c.list, c.optionName}) pages::Enable(hDlg, id, false);
    pages::Show(hDlg, c.optionName, false);
    pages::Show(hDlg, c.combo, false);
    return;
  }
  pages::SetText(hDlg, s->hResource, c.label);
  // Name, a tab, the value: the value starts at the list's one tab stop.
  const int stops[] = {kListTabStop};
  SendDlgItemMessageA(hDlg, c.list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops));
  SendDlgItemMessageA(hDlg, c.list, LB_RESETCONTENT, 0, 0);
  for (int i = 0; i < n; ++i) {
    const std::string line = Name(s, rows[i].sidOption) + "\t" + ValueName(s, rows[i], ChosenValue(s, cls, i));
    SendDlgItemMessageA(hDlg, c.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
  if (Key(s) == CORRECTION_USER) {
    FillValues(hDlg, s, cls, 0);
    SendDlgItemMessageA(hDlg, c.list, LB_SETCURSEL, 0, 0);
  } else {
    // Index -1 clears the selection: a fixed correction has nothing to pick, so its combo goes
    // too.
    SendDlgItemMessageA(hDlg, c.list, LB_SETCURSEL, WPARAM(-1), 0);
    pages::Offer(hDlg, c.optionName, false);
    pages::Show(hDlg, c.combo, false);
  }
}

// The 32-byte backup: text, graphics, image and general arrays, 8 bytes each.
void Backup(const GUI_INFO& g, BYTE* out) {
  // The order is the backup's own, graphics before image, and Restore must read it with the same
  // offsets.
  std::memcpy(out, g.sTextOption, 8);
  std::memcpy(out + 8, g.sGraphicsOption, 8);
  std::memcpy(out + 16, g.sImageOption, 8);
  std::memcpy(out + 24, g.sGeneralOption, 8);
}
void Restore(GUI_INFO& g, const BYTE* in) {
  std::memcpy(g.sTextOption, in, 8);
  std::memcpy(g.sGraphicsOption, in + 8, 8);
  std::memcpy(g.sImageOption, in + 16, 8);
  std::memcpy(g.sGeneralOption, in + 24, 8);
}

void Init(HWND hDlg, PROMPT* s) {
  auto* backup = static_cast<BYTE*>(GlobalAllocPtr(GHND, kBackupSize));
  if (backup != nullptr) Backup(s->lpQLDM->gui.gui_info, backup);
  // Handed to RunCorrection, which frees it with GlobalFreePtr once the dialog has closed; Command
  // only reads it.
  s->lpPtr = backup;
  pages::PositionWindow(hDlg, -1, s->bApplicationSettings ? 60 : 80);
  SetWindowTextA(hDlg, pages::Loaded(s->hResource, Key(s) == CORRECTION_USER ? kUserCaption : kCaption).c_str());
  for (int cls = COLOUR_CLASS_TEXT; cls <= COLOUR_CLASS_GRAPHICS; ++cls) FillColorOptionList(hDlg, s, cls);
  // RunCorrection picks the dialog template by the same test, so the two must stay in step.
  if (HasFourObjects(s->lpPrnInfo)) FillColorOptionList(hDlg, s, COLOUR_CLASS_GENERAL);
  pages::SetText(hDlg, s->hResource, kOk, pages::kOkText);
  pages::SetText(hDlg, s->hResource, kCancel, pages::kCancelText);
}

int ClassOfList(int id) {
  for (int cls = COLOUR_CLASS_TEXT; cls <= COLOUR_CLASS_GENERAL; ++cls)
    if (kClasses[cls].list == id) return cls;
  return 0;
}
int ClassOfCombo(int id) {
  for (int cls = COLOUR_CLASS_TEXT; cls <= COLOUR_CLASS_GENERAL; ++cls)
    if (kClasses[cls].combo == id) return cls;
  return 0;
}

void ValueChosen(HWND hDlg, PROMPT* s, int cls) {
  const ClassControls& c = kClasses[cls];
  const LRESULT option = SendDlgItemMessageA(hDlg, c.list, LB_GETCURSEL, 0, 0);
  const int value = pages::ComboIndex(hDlg, c.combo);
  int n = 0;
  const COLOR_OPTION* rows = Options(s->lpPrnInfo, cls, &n);
  if (rows == nullptr || option < 0 || option >= n || value < 0) return;
  // The record keeps a value for the first four options only.
  if (option < kArrayLength) {
    SetElement(s->lpQLDM->gui.gui_info, cls, int(option), SHORT(value));
    if (s->lpPageQLDM != nullptr) SetElement(s->lpPageQLDM->gui.gui_info, cls, int(option), SHORT(value));
  }
  const std::string line = Name(s, rows[option].sidOption) + "\t" + pages::ComboText(hDlg, c.combo, value);
  // A list box cannot change a line in place, so the line is deleted and inserted again at its
  // index, then reselected because deleting it drops the selection.
  SendDlgItemMessageA(hDlg, c.list, LB_DELETESTRING, WPARAM(option), 0);
  SendDlgItemMessageA(hDlg, c.list, LB_INSERTSTRING, WPARAM(option), reinterpret_cast<LPARAM>(line.c_str()));
  SendDlgItemMessageA(hDlg, c.list, LB_SETCURSEL, WPARAM(option), 0);
}

void Command(HWND hDlg, PROMPT* s, int id, int code) {
  if (id == IDCANCEL || id == kCancel) {
    // Init sets the backup only after lpQLDM was checked, and RunCorrection clears lpPtr
    // beforehand, so a backup here also vouches for lpQLDM.
    if (s->lpPtr != nullptr) {
      Restore(s->lpQLDM->gui.gui_info, static_cast<const BYTE*>(s->lpPtr));
      if (s->lpPageQLDM != nullptr) Restore(s->lpPageQLDM->gui.gui_info, static_cast<const BYTE*>(s->lpPtr));
    }
    EndDialog(hDlg, 0);
  } else if (id == kOk) {
    EndDialog(hDlg, 1);
  } else if (const int cls = ClassOfList(id); cls != 0 && code == LBN_SELCHANGE && Key(s) == CORRECTION_USER) {
    LRESULT option = SendDlgItemMessageA(hDlg, id, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL answers LB_ERR, which is -1, with no line selected; the first option then
    // stands in.
    if (option < 0) {
      option = 0;
      SendDlgItemMessageA(hDlg, id, LB_SETCURSEL, 0, 0);
    }
    FillValues(hDlg, s, cls, int(option));
  } else if (const int cls2 = ClassOfCombo(id); cls2 != 0 && code == CBN_SELCHANGE) {
    ValueChosen(hDlg, s, cls2);
  }
}

}  // namespace

extern "C" INT_PTR CALLBACK GUICOLORCORRECTIONDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  PROMPT* s = PromptOf(hDlg);
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(hDlg, DWLP_USER, lParam);
      // Repeated because the lookup above ran before lParam, the state, was stored in the window.
      s = PromptOf(hDlg);
      if (s != nullptr && s->lpPrnInfo != nullptr && s->lpQLDM != nullptr) Init(hDlg, s);
      return TRUE;
    case WM_COMMAND:
      if (s != nullptr && s->lpPrnInfo != nullptr) Command(hDlg, s, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
  }
  INT_PTR answer = FALSE;
  Generic_DialogMessage(hDlg, message, wParam, lParam, &answer, SLOT_COLOUR_DIALOGS);
  return answer;
}
