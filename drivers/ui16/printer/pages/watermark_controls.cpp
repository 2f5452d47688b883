/*
 * Gives the watermark editors their common ground: list selection, number and length fields,
 * units, the preview and the message dispatch. EditorProc routes a dialog's messages to the
 * handlers it is given and draws the preview on each paint. Lengths are held in hundredths of a
 * millimetre and turned into millimetres or inches only as text, by the unit in the sheet's
 * bShownMetric. StartUnits must set that unit before the position fields are filled or read, and
 * KeepUnits writes it back to the records. Edits passed to SubclassNumberEdit also step their
 * value by key.
 */
#include "watermark_controls.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dialog_text.h"
#include "number_steps.h"
#include "ui16/build_hooks.h"
#include "ui16/paper_sizes.h"
#include "ui16/preview_watermark.h"
#include "win/dialog.h"
#include "win/paint.h"
#include "win/winhelp.h"
#include "win/messages.h"

namespace wmui {
namespace {

constexpr int kUnitLabelX = 1980, kUnitLabelY = 1981, kPositionX = 1511, kPositionY = 1512;
constexpr int kStringInches = 2455, kStringMillimetres = 2456;
constexpr int kCancel = 1703;

}  // namespace

// The fallback serves both a sheet with no resource module and a string that is missing or empty.
std::string LoadText(const WATERMARKSHEET* state, int stringId, const char* fallback) {
  const std::string text = state->hResource ? pages::Loaded(state->hResource, UINT(stringId)) : "";
  return text.empty() ? fallback : text;
}

void SetTextFrom(HWND dlg, int control, const WATERMARKSHEET* state, int stringId) {
  const std::string text = state->hResource ? pages::Loaded(state->hResource, UINT(stringId)) : "";
  // Without a string the control keeps the text it has.
  if (!text.empty()) SetDlgItemTextA(dlg, control, text.c_str());
}

int SelectByData(HWND dlg, int control, LONG value, bool combo) {
  const HWND box = GetDlgItem(dlg, control);
  const LRESULT count = SendMessage(box, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i)
    if (LONG(SendMessage(box, combo ? CB_GETITEMDATA : LB_GETITEMDATA, WPARAM(i), 0)) == value) {
      SendMessage(box, combo ? CB_SETCURSEL : LB_SETCURSEL, WPARAM(i), 0);
      return int(i);
    }
  // An index of -1 clears the selection, so a value that is not in the list leaves no stale row
  // selected.
  SendMessage(box, combo ? CB_SETCURSEL : LB_SETCURSEL, WPARAM(-1), 0);
  return -1;
}

LONG SelectedData(HWND dlg, int control, bool combo, LONG none) {
  const HWND box = GetDlgItem(dlg, control);
  const LRESULT at = SendMessage(box, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
  if (at < 0) return none;
  return LONG(SendMessage(box, combo ? CB_GETITEMDATA : LB_GETITEMDATA, WPARAM(at), 0));
}

int GetInt(HWND dlg, int control) {
  char text[32] = {};
  GetDlgItemTextA(dlg, control, text, sizeof text);
  // Empty or unreadable text gives 0, and 12abc gives 12.
  return int(std::strtol(text, nullptr, 10));
}

void SetInt(HWND dlg, int control, int value) { SetDlgItemTextA(dlg, control, std::to_string(value).c_str()); }

void CapInt(HWND dlg, int control, int max) {
  // Writes only above max: setting the text sends EN_CHANGE again, and a handler that calls this
  // on each change would otherwise not come to rest.
  if (GetInt(dlg, control) > max) SetInt(dlg, control, max);
}

void StepInt(HWND dlg, int control, int delta, int min, int max) {
  int v = GetInt(dlg, control) + delta;
  SetInt(dlg, control, v < min ? min : v > max ? max : v);
}

LONG GetLength(HWND dlg, int control, bool metric) {
  char text[32] = {};
  GetDlgItemTextA(dlg, control, text, sizeof text);
  const double v = std::strtod(text, nullptr);
  // 12.3 mm is 1230 and 1.5 inches are 3810.
  const double hundredths = metric ? v * 100.0 : v * 2540.0;
  // Keeps huge input within a 32-bit LONG.
  const double limit = 1e9;
  return LONG(std::lround(hundredths > limit ? limit : hundredths < -limit ? -limit : hundredths));
}

namespace {

std::string LengthText(LONG value, bool metric) {
  char text[32];
  if (metric)
    std::snprintf(text, sizeof text, "%.1f", value / 100.0);
  else
    std::snprintf(text, sizeof text, "%.2f", value / 2540.0);
  return text;
}

}  // namespace

void SetLength(HWND dlg, int control, LONG value, bool metric) {
  SetDlgItemTextA(dlg, control, LengthText(value, metric).c_str());
}

LONG KeptLength(HWND dlg, int control, bool metric, LONG stored) {
  char text[32] = {};
  GetDlgItemTextA(dlg, control, text, sizeof text);
  // The shown text is rounded: 1234 shows as 12.3 mm and would read back as 1230. While the text
  // is unchanged, the stored 1234 is returned instead.
  return LengthText(stored, metric) == text ? stored : GetLength(dlg, control, metric);
}

// 250 mm or 10 inches, on either side of zero.
LONG LengthLimit(bool metric) { return metric ? 25000 : 25400; }

void ClampLength(HWND dlg, int control, bool metric) {
  const LONG v = GetLength(dlg, control, metric), limit = LengthLimit(metric);
  if (v > limit || v < -limit) SetLength(dlg, control, v > limit ? limit : -limit, metric);
}

void StepLength(HWND dlg, int control, int direction, bool metric) {
  const LONG step = metric ? 10 : 25;  // 0.1 mm, 0.01 inch (25.4 hundredths of a millimetre)
  LONG v = GetLength(dlg, control, metric) + direction * step;
  const LONG limit = LengthLimit(metric);
  // The two decimals of the text make up for the missing 0.4: 1.00 inch is 2540, plus 25 is 2565,
  // which shows as 1.01.
  SetLength(dlg, control, v > limit ? limit : v < -limit ? -limit : v, metric);
}

bool Metric(const WATERMARKSHEET* state) { return state->bShownMetric != 0; }

void ShowUnits(HWND dlg, const WATERMARKSHEET* state, bool metric) {
  const std::string unit = LoadText(state, metric ? kStringMillimetres : kStringInches, metric ? "mm" : "in");
  SetDlgItemTextA(dlg, kUnitLabelX, unit.c_str());
  SetDlgItemTextA(dlg, kUnitLabelY, unit.c_str());
}

void StartUnits(HWND dlg, WATERMARKSHEET* state) {
  // With no record the unit is metric. The record's flag is brought to 0 or 1.
  state->bShownMetric = state->lpQLDM == nullptr || state->lpQLDM->gui.gui_info.bMetric != 0 ? 1 : 0;
  ShowUnits(dlg, state, Metric(state));
}

void SwitchUnits(HWND dlg, WATERMARKSHEET* state) {
  const bool was = Metric(state);
  // Read in the old unit before anything changes: 25.4 mm is 2540 and is then shown as 1.00 inch.
  const LONG x = GetLength(dlg, kPositionX, was), y = GetLength(dlg, kPositionY, was);
  // Switched before the fields are written, so that a handler of their change messages reads them
  // in the new unit.
  state->bShownMetric = was ? 0 : 1;
  ShowUnits(dlg, state, !was);
  SetLength(dlg, kPositionX, x, !was);
  SetLength(dlg, kPositionY, y, !was);
}

void KeepUnits(WATERMARKSHEET* state) {
  for (QLDEVMODE* record : {state->lpQLDM, state->lpPageQLDM})
    if (record != nullptr) record->gui.gui_info.bMetric = state->bShownMetric;
}

namespace {

// The edits' own procedure, for a message that comes when the dialog has
// no state (any edit's: they are of one class).
WNDPROC editProcedure = nullptr;

// A step of `step`, ten of them for the pages.
LONG Stepped(WPARAM key, LONG value, LONG step, const NumberRange& r) {
  return SteppedValue(key, value, step, 10 * step, r.min, r.home, r.max);
}

LRESULT CALLBACK NumberEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND dlg = GetParent(edit);
  const WATERMARKSHEET* s = WatermarkSheetOf(dlg);
  const int id = GetDlgCtrlID(edit);
  NumberRange r{};
  if (message == WM_KEYDOWN && s != nullptr && EditStepKey(wParam)) {
    if (id == kPositionX || id == kPositionY) {
      const bool metric = Metric(s);
      const LONG limit = LengthLimit(metric), value = GetLength(dlg, id, metric);
      // In inches a key moves the value by 0.1, ten times the step of StepLength; in millimetres
      // both move it by 0.1.
      const LONG v = Stepped(wParam, value, metric ? 10 : 254, {-limit, 0, limit});  // 0.1 mm, 0.1 inch
      if (v != value) SetLength(dlg, id, v, metric);
      // The key is used up here, so the edit does not move its caret as well.
      return 0;
    }
    if (IntegerFieldRange(id, s->sPDL == 3, &r)) {
      BOOL read = FALSE;
      const LONG value = LONG(int(GetDlgItemInt(dlg, id, &read, TRUE)));
      // Text that is no number starts from r.home, and the field is then written even if the step
      // changes nothing.
      const LONG v = Stepped(wParam, read ? value : r.home, 1, r);
      if (!read || v != value) SetInt(dlg, id, int(v));
      return 0;
    }
  }
  const WNDPROC own = s != nullptr && s->pfnOldEditProc != nullptr ? s->pfnOldEditProc : editProcedure;
  return own != nullptr ? CallWindowProcA(own, edit, message, wParam, lParam) : DefWindowProcA(edit, message, wParam, lParam);
}

}  // namespace

void SubclassNumberEdit(HWND dlg, WATERMARKSHEET* state, int control) {
  const HWND edit = GetDlgItem(dlg, control);
  if (edit == nullptr) return;
  const auto old =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NumberEditProc)));
  // Kept from the first edit only. A second call for the same edit gets NumberEditProc back as the
  // old procedure, and storing that would make it call itself without end.
  if (state->pfnOldEditProc == nullptr) state->pfnOldEditProc = old;
  if (editProcedure == nullptr) editProcedure = old;
}

void EnableOk(HWND dlg, int okId, bool enable) {
  EnableWindow(GetDlgItem(dlg, okId), enable);
  // Enter goes to the default button, so Cancel takes that part while OK is disabled.
  SendMessage(dlg, DM_SETDEFID, WPARAM(enable ? okId : kCancel), 0);
}

bool ControlRect(HWND dlg, int control, RECT* r) {
  const HWND item = GetDlgItem(dlg, control);
  if (item == nullptr || !GetWindowRect(item, r)) return false;
  // A RECT is passed as two points, its corners, and goes from screen to dialog coordinates.
  MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(r), 2);
  return true;
}

void RefreshBitmap(HWND dlg, int control) {
  RECT r;
  if (!ControlRect(dlg, control, &r)) return;
  // EditorProc paints the preview on the dialog itself, so the dialog's area under the control is
  // invalidated, without erasing the background.
  InvalidateRect(dlg, &r, FALSE);
  // Not yet shown (the fields are being filled): painted when it shows.
  if (IsWindowVisible(dlg)) UpdateWindow(dlg);
}

void DisplayColor(HWND, HDC dc, const RECT* r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  const HGDIOBJ oldBrush = SelectObject(dc, brush);
  const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  Rectangle(dc, r->left, r->top, r->right, r->bottom);
  // The old objects go back first, as a brush still selected into a DC cannot be deleted. The pen
  // is a stock object and needs no deleting.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
}

void DrawWatermarkPreview(HWND dlg, HDC dc, const WATERMARKSHEET* s, const watermark& shown) {
  constexpr int kPreview = 1684;
  const bool colour = s->sColorMode == 1 || s->sColorMode == 42;
  const PREVIEW_WATERMARK view = PreviewWatermarkOf(shown, !colour);
  PAGEPREVIEW page;
  // The pages' working copy: the paper and orientation the Paper page
  // shows, applied or not.
  if (const QLDEVMODE* r = s->lpPageQLDM != nullptr ? s->lpPageQLDM : s->lpQLDM) {
    // With neither record, page keeps the values it was constructed with.
    SHORT width = 0, length = 0;
    BuildDimensions(s->tcDeviceName, s->lpPrnInfo, r->dm.dmPaperSize, &width, &length);
    page.lWidth = LONG(width) * 10;  // tenths to hundredths of a millimetre
    page.lLength = LONG(length) * 10;
    page.sOrientation = r->dm.dmOrientation == 2 ? 2 : 1;
    page.sResolution = SHORT(r->gui.ulResolution & 0xFFFF);
  }
  // page only points at view, so view must last until the drawing is done.
  page.lpWatermark = &view;
  page.sControl = kPreview;
  page.bColour = colour;
  PREVIEW_MODEL model;
  PREVIEW_OBJECTS objects;
  DrawPagePreview(dlg, dc, &page, &model, &objects);
  FreePreviewDrawing(&objects);
}

void CloseHelp(HWND dlg, const WATERMARKSHEET* state) {
  if (state->lpHelpFile != nullptr && state->lpHelpFile[0] != '\0') WinHelpA(dlg, state->lpHelpFile, HELP_QUIT, 0);
}

INT_PTR EditorProc(const EditorHandlers& h, HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  // The sheet arrives in lParam here. Later messages get it from WatermarkSheetOf and are left to
  // the system while that gives null.
  if (message == WM_INITDIALOG) return h.init(dlg, reinterpret_cast<WATERMARKSHEET*>(lParam));
  WATERMARKSHEET* s = WatermarkSheetOf(dlg);
  if (s == nullptr) return FALSE;
  if (pages::ControlHelp(message, wParam, lParam, s->lpHelpFile, s->lpHelpIds)) return TRUE;
  switch (message) {
    case WM_COMMAND: h.command(dlg, s, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_VSCROLL: h.scroll(dlg, s, LOWORD(wParam), reinterpret_cast<HWND>(lParam)); return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint validates the area; without it the system would keep sending WM_PAINT.
      HDC dc = BeginPaint(dlg, &ps);
      if (h.paint) h.paint(dlg, dc, s);
      DrawWatermarkPreview(dlg, dc, s, h.shown(dlg, s));
      EndPaint(dlg, &ps);
      return TRUE;
    }
    case WM_DESTROY: CloseHelp(dlg, s); return FALSE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      if (h.mouse == nullptr) return FALSE;
      // The SHORT casts keep the sign: with the mouse captured and left of the dialog, 0xFFFB is
      // -5 and not 65531.
      h.mouse(dlg, s, message, POINT{SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam))});
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace wmui
