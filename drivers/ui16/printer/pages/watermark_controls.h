// What the watermark dialogs share: texts from the language module,
// number and length fields, list items by item data, the units.
#pragma once

#include <string>

#include "ui16/watermark_sheet.h"
#include "win/dialog.h"

namespace wmui {

// The string `stringId` of the state's language module into the control;
// the template's text stays when the module has no such string.
void SetTextFrom(HWND dlg, int control, const WATERMARKSHEET* state, int stringId);
std::string LoadText(const WATERMARKSHEET* state, int stringId, const char* fallback);

// The item whose data is `value` selected (-1 and nothing when none).
int SelectByData(HWND dlg, int control, LONG value, bool combo);
// The selected item's data; `none` when nothing is selected.
LONG SelectedData(HWND dlg, int control, bool combo, LONG none);

// An integer field: its value (0 for no number), and shown.
int GetInt(HWND dlg, int control);
void SetInt(HWND dlg, int control, int value);
// Keeps a field's value at most `max` (what was typed beyond it is cut).
void CapInt(HWND dlg, int control, int max);
// Steps a field by `delta` within [min, max].
void StepInt(HWND dlg, int control, int delta, int min, int max);

// Positions: hundredths of a millimetre shown in millimetres with one
// decimal or inches with two.
LONG GetLength(HWND dlg, int control, bool metric);
void SetLength(HWND dlg, int control, LONG value, bool metric);
// The field's length, or `stored` while the field still shows it as
// SetLength did: a position shown rounded is not moved by an OK alone.
LONG KeptLength(HWND dlg, int control, bool metric, LONG stored);
// The position limits: 250 mm or 10 inches either way.
LONG LengthLimit(bool metric);
void ClampLength(HWND dlg, int control, bool metric);
void StepLength(HWND dlg, int control, int direction, bool metric);

// The unit an editor shows its positions in: the settings' bMetric when it
// opens (StartUnits, the labels showing it); the unit button switches it
// and converts both position fields (SwitchUnits); only the editor's OK
// makes it the settings' unit, in the record being edited and the pages'
// copy (KeepUnits), so a Cancel leaves the settings as they were.
void ShowUnits(HWND dlg, const WATERMARKSHEET* state, bool metric);
bool Metric(const WATERMARKSHEET* state);
void StartUnits(HWND dlg, WATERMARKSHEET* state);
void SwitchUnits(HWND dlg, WATERMARKSHEET* state);
void KeepUnits(WATERMARKSHEET* state);

// The editors' number fields take their keys as the pages' number edits
// do: Up and Down a step, Page Up and Page Down ten steps (a position: a
// tenth of the unit and the whole unit), End the maximum, Home the Home
// value, always within the field's range (size 6..300 Home 72, angle 0..359
// Home 45, grey 0..100 Home 25, scale 25..400 or 20..500 Home 100,
// positions the limits above, Home 0). The edit's own procedure is kept in
// pfnOldEditProc the first time.
void SubclassNumberEdit(HWND dlg, WATERMARKSHEET* state, int control);

// The OK button of the mode (1722 new, 1723 existing) enabled and default,
// or disabled with Cancel (1703) the default.
void EnableOk(HWND dlg, int okId, bool enable);

// A control's rectangle in the dialog's client points; false when the
// dialog has no such control.
bool ControlRect(HWND dlg, int control, RECT* r);
// The control's area of the dialog painted again at once (once the dialog
// shows), not erased: the dialog draws what the control shows.
void RefreshBitmap(HWND dlg, int control);
// A colour sample: the rectangle filled with `colour` inside a black border.
void DisplayColor(HWND dlg, HDC dc, const RECT* r, COLORREF colour);

// The editors' page preview: the working settings' paper and orientation
// at the printer's resolution, with `shown` on it.
void DrawWatermarkPreview(HWND dlg, HDC dc, const WATERMARKSHEET* state, const watermark& shown);

// A dialog of the watermarks ending: the help it opened closed (HELP_QUIT
// with the sheet's help file; nothing without one).
void CloseHelp(HWND dlg, const WATERMARKSHEET* state);

// The message handling both editors share: WM_INITDIALOG, WM_COMMAND
// (control, notification) and WM_VSCROLL (code, scroll bar) to the
// editor's handlers, with the state of window long 8.
// WM_PAINT draws the page preview 1684 with the record the controls
// describe (`shown`), after the editor's own `paint` when it has one.
// WM_MOUSEMOVE, WM_LBUTTONDOWN and WM_LBUTTONUP go to `mouse` (the point
// in the dialog's client points) when the editor has one. WM_DESTROY
// closes the help.
struct EditorHandlers {
  BOOL (*init)(HWND dlg, WATERMARKSHEET* state);
  void (*command)(HWND dlg, WATERMARKSHEET* state, int id, int code);
  void (*scroll)(HWND dlg, WATERMARKSHEET* state, int code, HWND bar);
  watermark (*shown)(HWND dlg, const WATERMARKSHEET* state);
  void (*paint)(HWND dlg, HDC dc, const WATERMARKSHEET* state) = nullptr;
  void (*mouse)(HWND dlg, WATERMARKSHEET* state, UINT message, POINT pt) = nullptr;
};
INT_PTR EditorProc(const EditorHandlers& handlers, HWND dlg, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace wmui
