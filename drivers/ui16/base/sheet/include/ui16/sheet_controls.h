// Helpers every page and dialog of a settings sheet uses: combo and list
// boxes filled and read by item data, lengths shown in millimetres (one
// decimal) or inches (two) with the locale's separator, clamped integer
// fields, and placing a window in its parent.
//
// Lengths are signed hundredths of a millimetre (1 inch = 2540). Rounding
// modes of the inch fraction: 0 nearest, 1 towards zero, 2 upwards (towards
// plus infinity: a negative length keeps its truncated magnitude).
#pragma once

#include "ui16/sheet_base.h"

// A row of a combo table: shown when its mask is 0xFFFFFFFF, the given
// mask is, or the two share a bit. A table ends with a row of string id 0.
struct combo {
  DWORD dwAllowBit;
  SHORT sIds;
  LONG lValue;
};

// Empties the combo, then adds each allowed row's string (from the
// language module, at most 128 characters) with its value as item data.
void LoadCombo(HWND hDlg, SHEETBASE* sheet, int idCombo, const combo* rows, DWORD dwAllow);
// Selects the first item whose data is `value` and answers its index; else
// selects item 0 and answers -1.
int SetCombo(HWND hDlg, int idCombo, LONG value);
// The selected item's data (CB_ERR when none is selected).
LONG GetCombo(HWND hDlg, int idCombo);
int SetList(HWND hDlg, int idList, LONG value);
// The selected item's data (LB_ERR when none is selected).
LONG GetList(HWND hDlg, int idList);

// A control's text set to string `string` of the language module.
void SetDlgItemString(HWND hDlg, const SHEETBASE* sheet, int id, UINT string);
// A control shown and enabled, or hidden and disabled.
void ShowControl(HWND hDlg, int id, bool shown);

// Splits a length into the whole part and fraction shown (tenths of a
// millimetre or hundredths of an inch); a negative length below one unit
// shows as whole 0 and a negative fraction.
void hundredths2integers(LONG value, BOOL bMetric, int mode, int* whole, int* fraction);
// Shows a length in an edit field.
void SetFloat(HWND hDlg, int idEdit, LONG value, BOOL bMetric, int mode);
// Parses a field (at most 128 characters) into whole part and fraction;
// answers 1 when the text is negative. Invalid characters are traced.
int string2integers(HWND hDlg, int idEdit, const char* tcDot, BOOL bMetric, int* whole, int* fraction);
// The field's length in hundredths of a millimetre (clamped to 32 bits).
LONG GetFloat(HWND hDlg, int idEdit, BOOL bMetric);
// Scroll code 0 adds a step (0.1 mm, 0.01 in), 1 takes one away; the result
// is kept within [min, max] (a clamped value shown with mode 2).
void ScrollFloat(HWND hDlg, int code, int idEdit, LONG lMin, LONG lMax, BOOL bMetric);
// Scroll code 0 adds 1, 1 takes 1 away, within [min, max].
void ScrollValue(HWND hDlg, int code, int idEdit, int min, int max);
// `v` kept within [min, max].
int ClampValue(long long v, int min, int max);

// Places a window in its parent's rectangle at (x, y); -1 centres on that
// axis.
void PositionWindow(HWND hWnd, int x, int y);

// A control's rectangle in its dialog's client coordinates.
bool ControlRect(HWND hDlg, int id, RECT* r);
// Repaints a control's area of the dialog now, without erasing.
void RefreshBitmap(HWND hDlg, int id);
// RefreshBitmap on slot `slot`'s window when its control `id` is enabled.
void RefreshIcon(SHEETBASE* sheet, int slot, int id);
