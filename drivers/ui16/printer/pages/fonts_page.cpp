// The printer build's Fonts page (ui16/fonts_page.h).
#include "ui16/fonts_page.h"

#include <cstring>

#include "dialog_text.h"
#include "ui16/font_faces.h"
#include "ui16/stored_values.h"
#include "win/prsht.h"
#include "win/windowsx.h"

namespace {

constexpr int kList = 1404, kAdd = 1712, kEdit = 1713, kRemove = 1714, kDefaults = 1715, kManager = 1750;
constexpr int kResident = 1807, kBitmaps = 1810, kListLabel = 1862;
constexpr SHORT kBitmapFontsOn = 0x7FFF;

FontsSession* SessionOf(HWND hDlg) { return reinterpret_cast<FontsSession*>(GetWindowLongPtrA(hDlg, DWLP_USER)); }

void Select(HWND hDlg, LRESULT index) {
  SendDlgItemMessageA(hDlg, kList, LB_SETCURSEL, WPARAM(index), 0);
  const bool selected = SendDlgItemMessageA(hDlg, kList, LB_GETCURSEL, 0, 0) >= 0;
  pages::Enable(hDlg, kEdit, selected);
  pages::Enable(hDlg, kRemove, selected);
  SetFocus(GetDlgItem(hDlg, kList));
}

SHORT ResidentCount(const FontsSession* s) { return s->lpPrnInfo ? s->lpPrnInfo->sNumResidentFonts : 0; }

void Init(HWND hDlg, FontsSession* s) {
  const DDIGUIINFO& g = s->lpWorking->gui;
  const bool resident = g.ulNumResFonts != 0;
  for (int id : {kResident, kBitmaps}) pages::SetText(hDlg, s->hResource, id);
  CheckDlgButton(hDlg, kBitmaps, g.sBitmapFonts ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(hDlg, kResident, resident ? BST_CHECKED : BST_UNCHECKED);
  if (!s->bApplicationSettings) {
    for (int id : {kAdd, kEdit, kRemove, kDefaults}) pages::SetText(hDlg, s->hResource, id);
    pages::Enable(hDlg, kAdd, resident);
    pages::Enable(hDlg, kDefaults, resident);
    pages::Enable(hDlg, kEdit, false);
    pages::Enable(hDlg, kRemove, false);
  } else {
    // An application's settings: the list half as wide again, no buttons.
    HWND list = GetDlgItem(hDlg, kList);
    RECT r;
    GetWindowRect(list, &r);
    MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&r), 2);
    MoveWindow(list, r.left, r.top, (r.right - r.left) * 3 / 2, r.bottom - r.top, TRUE);
    for (int id : {kAdd, kEdit, kRemove, kDefaults}) pages::Offer(hDlg, id, false);
  }
  if (FontManagerPath(s->tcPrinterName).empty()) pages::Offer(hDlg, kManager, false);
  else pages::SetText(hDlg, s->hResource, kManager);
  pages::SetText(hDlg, s->hResource, kListLabel);
  ShowFontSubLines(hDlg, kList, FontSubLines(s->table.data(), DWORD(s->table.size())));
  SendDlgItemMessageA(hDlg, kList, LB_SETCURSEL, WPARAM(-1), 0);
  pages::Enable(hDlg, kListLabel, resident);
  pages::Enable(hDlg, kList, resident);
  s->applied = FontSubListLines(hDlg, kList);
}

void CheckApply(HWND hDlg, FontsSession* s) {
  const DDIGUIINFO& g = s->lpWorking->gui;
  const DWORD resident = pages::Checked(hDlg, kResident) ? DWORD(ResidentCount(s)) : 0;
  const SHORT bitmaps = pages::Checked(hDlg, kBitmaps) ? kBitmapFontsOn : 0;
  const bool changed = resident != g.ulNumResFonts || bitmaps != g.sBitmapFonts ||
                       (!s->bApplicationSettings && FontSubListLines(hDlg, kList) != s->applied) || s->bQuickRestore;
  s->bChanged = changed ? 1 : 0;
  SendMessageA(GetParent(hDlg), changed ? PSM_CHANGED : PSM_UNCHANGED, WPARAM(hDlg), 0);
}

bool RunEditor(HWND hDlg, FontsSession* s, int index, char (&line)[FONTSUB_LINE]) {
  s->sParam = SHORT(index);
  s->lpPtr = line;
  const INT_PTR rc = DialogBoxParamA(s->hResource, MAKEINTRESOURCEA(IDD_PRINTER_FONTSUB), hDlg,
                                     GUIEDITFONTSUBDLGPROC, reinterpret_cast<LPARAM>(s));
  s->lpPtr = nullptr;
  return rc == 0;
}

void EditSelected(HWND hDlg, FontsSession* s) {
  const LRESULT index = SendDlgItemMessageA(hDlg, kList, LB_GETCURSEL, 0, 0);
  if (index < 0) return;
  char line[FONTSUB_LINE] = {};
  const LRESULT length = SendDlgItemMessageA(hDlg, kList, LB_GETTEXTLEN, WPARAM(index), 0);
  if (length < 0 || length >= FONTSUB_LINE) return;
  SendDlgItemMessageA(hDlg, kList, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(line));
  if (RunEditor(hDlg, s, int(index), line)) {
    SendDlgItemMessageA(hDlg, kList, LB_DELETESTRING, WPARAM(index), 0);
    SendDlgItemMessageA(hDlg, kList, LB_INSERTSTRING, WPARAM(index), reinterpret_cast<LPARAM>(line));
  }
  Select(hDlg, index);
}

void Command(HWND hDlg, FontsSession* s, int id, int code) {
  switch (id) {
    case kList:
      if (s->bApplicationSettings) break;
      if (code == LBN_SELCHANGE) Select(hDlg, SendDlgItemMessageA(hDlg, kList, LB_GETCURSEL, 0, 0));
      else if (code == LBN_DBLCLK) EditSelected(hDlg, s);
      break;
    case kAdd: {
      char line[FONTSUB_LINE] = {};
      if (!RunEditor(hDlg, s, -1, line)) break;  // the selection stays
      Select(hDlg, PutFontSubLine(hDlg, kList, line));
      break;
    }
    case kEdit:
      EditSelected(hDlg, s);
      break;
    case kRemove: {
      const LRESULT at = SendDlgItemMessageA(hDlg, kList, LB_GETCURSEL, 0, 0);
      if (at >= 0) SendDlgItemMessageA(hDlg, kList, LB_DELETESTRING, WPARAM(at), 0);
      Select(hDlg, 0);
      break;
    }
    case kDefaults:
      ShowFontSubLines(hDlg, kList, DefaultFontSubLines(s->tcPrinterName, s->lpPrnInfo, s->hXPI));
      Select(hDlg, 0);
      break;
    case kManager:
      StartFontManager(s->tcPrinterName);
      break;
    case kResident: {
      const bool on = pages::Checked(hDlg, kResident);
      for (int control : {kListLabel, kList, kAdd, kDefaults}) pages::Enable(hDlg, control, on);
      if (!on) {
        SendDlgItemMessageA(hDlg, kList, LB_SETCURSEL, WPARAM(-1), 0);
        pages::Enable(hDlg, kEdit, false);
        pages::Enable(hDlg, kRemove, false);
      }
      break;
    }
    case kBitmaps:
      break;
    default:
      return;
  }
  CheckApply(hDlg, s);
}

void Apply(HWND hDlg, FontsSession* s) {
  if (!s->bChanged) return;
  DDIGUIINFO& g = s->lpWorking->gui;
  g.sBitmapFonts = pages::Checked(hDlg, kBitmaps) ? kBitmapFontsOn : 0;
  g.ulNumResFonts = pages::Checked(hDlg, kResident) ? DWORD(ResidentCount(s)) : 0;
  if (!s->bApplicationSettings) {
    const std::vector<std::string> lines = FontSubListLines(hDlg, kList);
    s->table = FontSubTable(lines, ResidentFaces(s->lpPrnInfo, s->hXPI), DisplayFaces(s->lpFontList));
    SetFontSubs(s->tcPrinterName, s->table.data(), DWORD(s->table.size()));
    s->applied = lines;
  }
  s->bChanged = 0;
  s->bApplied = 1;
}

}  // namespace

extern "C" INT_PTR CALLBACK GUIFONTSDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  FontsSession* s = SessionOf(hDlg);
  switch (message) {
    case WM_INITDIALOG: {
      const auto* psp = reinterpret_cast<const PROPSHEETPAGEA*>(lParam);
      SetWindowLongPtrA(hDlg, DWLP_USER, psp != nullptr ? psp->lParam : 0);
      if ((s = SessionOf(hDlg)) != nullptr && s->lpWorking != nullptr) Init(hDlg, s);
      return FALSE;
    }
    case WM_COMMAND:
      if (s != nullptr && s->lpWorking != nullptr) Command(hDlg, s, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_NOTIFY: {
      const auto* n = reinterpret_cast<const NMHDR*>(lParam);
      if (s != nullptr && n != nullptr && n->code == UINT(PSN_APPLY)) {
        Apply(hDlg, s);
        SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, PSNRET_NOERROR);
        return TRUE;
      }
      return FALSE;
    }
  }
  return FALSE;
}
