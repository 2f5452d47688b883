// The Color dialog (ChooseColor), built on the dialog layer's controls: a
// colour is picked from a list or typed as red, green and blue.
#include <cstdio>
#include <string>

#include "form.h"
#include "win/commdlg.h"

namespace mfp::user {
namespace {

// Lets the user choose a colour from two lists or type its three parts, and returns it in the
// caller's CHOOSECOLORA. ChooseColorA copies the caller's custom colours into a ColourDialog,
// whose address reaches the dialog procedure with WM_INITDIALOG. The three edit fields hold the
// current choice: a list selection is written into them, and OK and the add button read them back.
// Custom colours are changed in the copy and reach the caller's array on OK, so Cancel discards
// them.
constexpr int kCustomCount = 16;

struct NamedColour {
  const char* name;
  COLORREF colour;
};
constexpr NamedColour kBasic[] = {
    {"Black", RGB(0, 0, 0)},       {"Maroon", RGB(128, 0, 0)},    {"Green", RGB(0, 128, 0)},
    {"Olive", RGB(128, 128, 0)},   {"Navy", RGB(0, 0, 128)},      {"Purple", RGB(128, 0, 128)},
    {"Teal", RGB(0, 128, 128)},    {"Gray", RGB(128, 128, 128)},  {"Silver", RGB(192, 192, 192)},
    {"Red", RGB(255, 0, 0)},       {"Lime", RGB(0, 255, 0)},      {"Yellow", RGB(255, 255, 0)},
    {"Blue", RGB(0, 0, 255)},      {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
    {"White", RGB(255, 255, 255)},
};

// Lives on the stack of ChooseColorA while the dialog runs. Entry i of custom belongs to item i of
// the custom list.
struct ColourDialog {
  CHOOSECOLORA* cc;
  COLORREF custom[kCustomCount];
  bool filling = false;  // the fields are being set from a choice
};

// A COLORREF has red in its lowest byte, so the parts are taken out singly to get the usual order:
// RGB(255, 128, 0) gives "#FF8000".
std::string Hex(COLORREF c) {
  char text[16];
  snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

// Slots count from 0 but are shown from 1: slot 0 in white reads "Custom 1: #FFFFFF".
std::string CustomText(int i, COLORREF c) { return "Custom " + std::to_string(i + 1) + ": " + Hex(c); }

// The fields' colour; each field is clamped to 0..255 (a field that is no
// number reads 0).
COLORREF FieldColour(HWND dialog) {
  int v[3];
  const int ids[3] = {COLOR_RED, COLOR_GREEN, COLOR_BLUE};
  for (int i = 0; i < 3; ++i) {
    BOOL ok = FALSE;
    // Read as signed, so that a negative number is recognised and becomes 0 and does not turn into
    // a huge value. A typed 300 becomes 255.
    int n = static_cast<int>(GetDlgItemInt(dialog, ids[i], &ok, TRUE));
    v[i] = !ok || n < 0 ? 0 : n > 255 ? 255 : n;
  }
  return RGB(v[0], v[1], v[2]);
}

void ShowColour(HWND dialog, ColourDialog& d, COLORREF c) {
  // Setting a field's text sends EN_CHANGE at once, while the others still hold the old colour.
  // The flag keeps such mixtures out of the COLOR_CURRENT text, which is set once at the end.
  d.filling = true;
  SetDlgItemInt(dialog, COLOR_RED, GetRValue(c), FALSE);
  SetDlgItemInt(dialog, COLOR_GREEN, GetGValue(c), FALSE);
  SetDlgItemInt(dialog, COLOR_BLUE, GetBValue(c), FALSE);
  d.filling = false;
  SetDlgItemTextA(dialog, COLOR_CURRENT, Hex(c).c_str());
}

// The colour of the selected item of list `id` into the fields.
void TakeFromList(HWND dialog, ColourDialog& d, int id) {
  LRESULT at = SendDlgItemMessageA(dialog, id, LB_GETCURSEL, 0, 0);
  // The colour comes from the item's data and not from its text; with no selection the index is
  // negative and the fields stay as they are.
  if (at >= 0) ShowColour(dialog, d, static_cast<COLORREF>(SendDlgItemMessageA(dialog, id, LB_GETITEMDATA, at, 0)));
}

// The fields' colour into the selected custom slot (the first when none is).
void AddCustom(HWND dialog, ColourDialog& d) {
  HWND list = GetDlgItem(dialog, lst2);
  LRESULT at = SendMessageA(list, LB_GETCURSEL, 0, 0);
  if (at < 0 || at >= kCustomCount) at = 0;
  const COLORREF c = FieldColour(dialog);
  d.custom[at] = c;
  // A list box has no message to change an item's text, so the item is replaced. That loses its
  // data and the selection, and both are set again below.
  SendMessageA(list, LB_DELETESTRING, at, 0);
  SendMessageA(list, LB_INSERTSTRING, at, reinterpret_cast<LPARAM>(CustomText(int(at), c).c_str()));
  SendMessageA(list, LB_SETITEMDATA, at, c);
  SendMessageA(list, LB_SETCURSEL, at, 0);
}

// The lists are not sorted, so the custom items keep the order of d.custom, on which AddCustom
// relies when it uses the selected index as the slot.
void Fill(HWND dialog, ColourDialog& d) {
  for (const NamedColour& n : kBasic) {
    LRESULT at = SendDlgItemMessageA(dialog, lst1, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.name));
    SendDlgItemMessageA(dialog, lst1, LB_SETITEMDATA, at, n.colour);
  }
  for (int i = 0; i < kCustomCount; ++i) {
    LRESULT at =
        SendDlgItemMessageA(dialog, lst2, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(CustomText(i, d.custom[i]).c_str()));
    SendDlgItemMessageA(dialog, lst2, LB_SETITEMDATA, at, d.custom[i]);
  }
  for (int id : {COLOR_RED, COLOR_GREEN, COLOR_BLUE}) SendDlgItemMessageA(dialog, id, EM_LIMITTEXT, 3, 0);
  // The mask drops the top byte, which is no part of an RGB colour. Without CC_RGBINIT the dialog
  // starts at black.
  ShowColour(dialog, d, (d.cc->Flags & CC_RGBINIT) ? d.cc->rgbResult & 0xFFFFFF : RGB(0, 0, 0));
}

INT_PTR CALLBACK ColourDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* d = reinterpret_cast<ColourDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (message == WM_INITDIALOG) {
    // Later messages find the state through DWLP_USER. Those that come before WM_INITDIALOG read
    // null there and are left to the default handling.
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    Fill(dialog, *reinterpret_cast<ColourDialog*>(lParam));
    return TRUE;
  }
  if (!d || message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  switch (id) {
    case IDOK:
      // The fields decide, not the list selection, so a colour typed after a selection is the one
      // returned.
      d->cc->rgbResult = FieldColour(dialog);
      if (d->cc->lpCustColors)
        for (int i = 0; i < kCustomCount; ++i) d->cc->lpCustColors[i] = d->custom[i];
      EndDialog(dialog, IDOK);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    case lst1:
    case lst2:
      if (code == LBN_SELCHANGE) TakeFromList(dialog, *d, id);
      return TRUE;
    case COLOR_RED:
    case COLOR_GREEN:
    case COLOR_BLUE:
      // Typing refreshes the hex text from the fields; changes made by ShowColour are skipped.
      if (code == EN_CHANGE && !d->filling) SetDlgItemTextA(dialog, COLOR_CURRENT, Hex(FieldColour(dialog)).c_str());
      return TRUE;
    case COLOR_ADD:
      AddCustom(dialog, *d);
      return TRUE;
    default:
      return FALSE;
  }
}

// The order of the items counts: a label's & letter moves the focus to the control after it, so
// each label comes just before its field or list. LBS_NOTIFY is what makes the lists report
// LBN_SELCHANGE.
DialogTemplate ColourForm() {
  DialogTemplate t = FormTemplate("Color", 230, 160);
  const DWORD list = WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY;
  const DWORD field = WS_BORDER | WS_TABSTOP | ES_NUMBER;
  t.items = {
      FormItem("static", stc1, 6, 6, 100, 8, SS_LEFT, "&Basic colors:"),
      FormItem("listbox", lst1, 6, 16, 100, 60, list, ""),
      FormItem("static", stc2, 6, 80, 100, 8, SS_LEFT, "&Custom colors:"),
      FormItem("listbox", lst2, 6, 90, 100, 60, list, ""),
      FormItem("static", stc3, 116, 18, 30, 8, SS_RIGHT, "&Red:"),
      FormItem("edit", COLOR_RED, 150, 16, 30, 12, field, ""),
      FormItem("static", stc3 + 1, 116, 34, 30, 8, SS_RIGHT, "&Green:"),
      FormItem("edit", COLOR_GREEN, 150, 32, 30, 12, field, ""),
      FormItem("static", stc3 + 2, 116, 50, 30, 8, SS_RIGHT, "Bl&ue:"),
      FormItem("edit", COLOR_BLUE, 150, 48, 30, 12, field, ""),
      FormItem("static", COLOR_CURRENT, 116, 66, 64, 10, SS_LEFT | SS_SUNKEN | SS_NOPREFIX, ""),
      FormItem("button", COLOR_ADD, 116, 84, 108, 14, BS_PUSHBUTTON | WS_TABSTOP, "&Add to Custom Colors"),
      FormItem("button", IDOK, 116, 136, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP, "OK"),
      FormItem("button", IDCANCEL, 174, 136, 50, 14, BS_PUSHBUTTON | WS_TABSTOP, "Cancel"),
  };
  return t;
}

}  // namespace
}  // namespace mfp::user

extern "C" BOOL ChooseColorA(LPCHOOSECOLORA lpcc) {
  using namespace mfp::user;
  // A null lpcc is passed on as size 0 and flags 0, so nothing is read through it before the
  // check.
  if (!FormCallAccepted(lpcc ? lpcc->lStructSize : 0, sizeof *lpcc, lpcc ? lpcc->Flags : 0, CC_ENABLEHOOK,
                        CC_ENABLETEMPLATE))
    return FALSE;
  ColourDialog d{lpcc, {}};
  for (int i = 0; i < kCustomCount; ++i)
    d.custom[i] = lpcc->lpCustColors ? lpcc->lpCustColors[i] & 0xFFFFFF : RGB(255, 255, 255);
  // Results other than IDOK, Cancel among them, come back as FALSE.
  return RunForm(ColourForm(), lpcc->hwndOwner, ColourDialogProc, &d) == IDOK;
}
