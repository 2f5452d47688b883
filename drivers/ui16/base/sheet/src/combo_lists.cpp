// Combo and list boxes filled and read by item data, and control texts
// from the language module.
#include "ui16/sheet_controls.h"
#include "win/resource.h"

namespace {

constexpr int kMostText = 128;

int SelectByData(HWND hDlg, int id, LONG value, UINT count, UINT getData, UINT setCurrent) {
  HWND box = GetDlgItem(hDlg, id);
  LRESULT n = SendMessageA(box, count, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    if (static_cast<LONG>(SendMessageA(box, getData, static_cast<WPARAM>(i), 0)) == value) {
      SendMessageA(box, setCurrent, static_cast<WPARAM>(i), 0);
      return static_cast<int>(i);
    }
  }
  SendMessageA(box, setCurrent, 0, 0);
  return -1;
}

LONG DataOfSelected(HWND hDlg, int id, UINT getCurrent, UINT getData) {
  HWND box = GetDlgItem(hDlg, id);
  LRESULT at = SendMessageA(box, getCurrent, 0, 0);
  if (at < 0) return CB_ERR;  // LB_ERR alike
  return static_cast<LONG>(SendMessageA(box, getData, static_cast<WPARAM>(at), 0));
}

}  // namespace

void LoadCombo(HWND hDlg, SHEETBASE* sheet, int idCombo, const combo* rows, DWORD dwAllow) {
  HWND box = GetDlgItem(hDlg, idCombo);
  SendMessageA(box, CB_RESETCONTENT, 0, 0);
  for (const combo* row = rows; row && row->sIds != 0; ++row) {
    if (row->dwAllowBit != 0xFFFFFFFFu && dwAllow != 0xFFFFFFFFu && !(row->dwAllowBit & dwAllow)) continue;
    char text[kMostText + 1];
    LoadStringA(sheet ? sheet->hResource : nullptr, static_cast<UINT>(row->sIds), text, sizeof text);
    LRESULT at = SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    if (at >= 0) SendMessageA(box, CB_SETITEMDATA, static_cast<WPARAM>(at), row->lValue);
  }
}

int SetCombo(HWND hDlg, int idCombo, LONG value) {
  return SelectByData(hDlg, idCombo, value, CB_GETCOUNT, CB_GETITEMDATA, CB_SETCURSEL);
}
LONG GetCombo(HWND hDlg, int idCombo) { return DataOfSelected(hDlg, idCombo, CB_GETCURSEL, CB_GETITEMDATA); }
int SetList(HWND hDlg, int idList, LONG value) {
  return SelectByData(hDlg, idList, value, LB_GETCOUNT, LB_GETITEMDATA, LB_SETCURSEL);
}
LONG GetList(HWND hDlg, int idList) { return DataOfSelected(hDlg, idList, LB_GETCURSEL, LB_GETITEMDATA); }

void SetDlgItemString(HWND hDlg, const SHEETBASE* sheet, int id, UINT string) {
  char text[256] = {};
  LoadStringA(sheet ? sheet->hResource : nullptr, string, text, sizeof text);
  SetDlgItemTextA(hDlg, id, text);
}

void ShowControl(HWND hDlg, int id, bool shown) {
  HWND control = GetDlgItem(hDlg, id);
  ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
  EnableWindow(control, shown);
}
