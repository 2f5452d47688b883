// Small helpers of the printer build's pages and dialogs: texts from the
// language module, showing and enabling controls, placing a dialog, and
// drop-down lists filled from tables of string ids and values.
#pragma once

#include <string>

#include "win/dialog.h"
#include "win/types.h"

namespace pages {

constexpr UINT kOkText = 1702, kCancelText = 1703;

// String `id` of the language module (at most 259 characters; "" when none).
std::string Loaded(HINSTANCE nls, UINT id);
// Control `control` gets string `id` (the control's own id when 0).
void SetText(HWND hDlg, HINSTANCE nls, int control, UINT id = 0);
void Enable(HWND hDlg, int id, bool on);
void Show(HWND hDlg, int id, bool on);
// Hidden and disabled, or shown and enabled.
void Offer(HWND hDlg, int id, bool on);
bool Checked(HWND hDlg, int id);

// Centred across the owner, `dy` pixels below the owner's top.
void PlaceBelowOwnerTop(HWND hDlg, int dy);
// Placed in the owner's rectangle at (x, y); -1 centres on that axis.
void PositionWindow(HWND hDlg, int x, int y);

// A row of a drop-down table: shown when `mask` is 0xFFFFFFFF or shares a
// bit with the offered mask; a table ends with a row of string id 0.
struct ComboRow {
  DWORD mask;
  UINT stringId;
  LONG value;
};
// Empties the combo, then adds each offered row (its value as item data).
void LoadCombo(HWND hDlg, HINSTANCE nls, int id, const ComboRow* rows, DWORD offered);
// Selects the first item whose data is `value`: its index, else -1 with
// item 0 selected.
int SetCombo(HWND hDlg, int id, LONG value);
// The selected item's data, CB_ERR when none is selected.
LONG GetCombo(HWND hDlg, int id);
// The selected item's index, -1 when none.
int ComboIndex(HWND hDlg, int id);
// The text of item `index` of a combo ("" when none).
std::string ComboText(HWND hDlg, int id, int index);

// The context help of a dialog's controls (WM_HELP, WM_CONTEXTMENU) from
// the help file and table of control ids and topics; TRUE when `message`
// was one of them. Nothing is asked without a help file.
BOOL ControlHelp(UINT message, WPARAM wParam, LPARAM lParam, LPCSTR helpFile, const DWORD* helpIds);

}  // namespace pages
