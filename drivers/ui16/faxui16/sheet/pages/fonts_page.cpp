// The fonts page (page index 16): whether the printer's resident fonts are
// used and TrueType fonts go as bitmaps (an application's settings), and
// the font substitution table (the printer's properties): add, edit,
// remove, restore the defaults, start the font manager. The table is
// stored as the printer's "FontSub" data at apply.
//
// The page's parts follow the sheet it is in: with the printer's
// properties (a host's sheet) the substitution table; with an
// application's settings the two switches.
#include <cstring>
#include <string>
#include <vector>

#include "control_helpers.h"
#include "fonts.h"
#include "previews.h"
#include "sheet.h"
#include "ui16/driver_files.h"
#include "ui16/font_faces.h"
#include "ui16/font_sub_table.h"
#include "ui16/stored_values.h"
#include "ui16/trace.h"
#include "win/files.h"
#include "win/process.h"
#include "win/resource.h"
#include "win/strings.h"
#include "win/windowsx.h"

namespace {

// Shows the resident-font switches and the substitution list, and tracks whether they differ from
// what was last applied. The list box itself holds the working table; p->tcApplyFontSub is a
// packed copy of its lines taken at set-up and after an apply. Commands change the controls and
// then end in FontsCheckApply, which compares them with that copy and with the caller's settings.
// Applying stores the table and takes a new copy. Id 1030 has two roles: the bitmap-font check box
// where the settings are read, and the command that adds a pair.
constexpr int kList = 1008, kAdd = 1030, kEdit = 1031, kRemove = 1032, kDefaults = 1033, kManager = 1037;
constexpr int kResident = 1039, kListLabel = 1051;
// Written for a checked box. The set-up shows any non-zero sBitmapFonts as checked.
constexpr SHORT kBitmapFontsOn = 0x7FFF;

bool DeviceProperties(const PROMPT* p) { return p->bDeviceProperties != 0; }

// The string has the same number as the control it labels, so a new control using this helper
// needs a string under its own id.
void Text(HWND hDlg, PROMPT* p, int id) {
  char text[FONTSUB_LINE] = {};
  LoadStringA(p->hResource, UINT(id), text, sizeof text);
  SetDlgItemTextA(hDlg, id, text);
}

void Enable(HWND hDlg, int id, bool on) { EnableWindow(GetDlgItem(hDlg, id), on ? TRUE : FALSE); }
void Hide(HWND hDlg, int id) {
  Enable(hDlg, id, false);
  ShowWindow(GetDlgItem(hDlg, id), SW_HIDE);
}
bool Checked(HWND hDlg, int id) { return IsDlgButtonChecked(hDlg, id) == BST_CHECKED; }

std::vector<std::string> ListLines(HWND hDlg) { return FontSubListLines(hDlg, kList); }

void Select(HWND hDlg, LRESULT index) {
  SendDlgItemMessageA(hDlg, kList, LB_SETCURSEL, WPARAM(index), 0);
  // Read back rather than assumed: on an empty list, selecting 0 fails and LB_GETCURSEL gives
  // LB_ERR, which turns both buttons off. LB_SETCURSEL sends no LBN_SELCHANGE, so the buttons have
  // to be set here.
  const bool selected = SendDlgItemMessageA(hDlg, kList, LB_GETCURSEL, 0, 0) >= 0;
  Enable(hDlg, kEdit, selected);
  Enable(hDlg, kRemove, selected);
  SetFocus(GetDlgItem(hDlg, kList));
}

void ShowList(HWND hDlg, const std::vector<std::string>& lines) { ShowFontSubLines(hDlg, kList, lines); }

}  // namespace

void LoadFontSubBox(HWND hDlg, const char* table, DWORD size) { ShowList(hDlg, FontSubLines(table, size)); }

// Packs the list's lines one after another, each with its terminator, as the baseline for
// FontsCheckApply. The lines "AB" and "C" take 3 + 2 = 5 bytes. The old copy is freed first, and
// an empty list leaves a null pointer with a count of 0.
void ReformatFontSubs(HWND hDlg, PROMPT* p) {
  if (p->tcApplyFontSub) GlobalFreePtr(p->tcApplyFontSub);
  p->tcApplyFontSub = nullptr;
  const std::vector<std::string> lines = ListLines(hDlg);
  p->sApplyFontSubCount = SHORT(lines.size());
  if (lines.empty()) return;
  // An upper bound, which holds as long as a line with its terminator fits in FONTSUB_LINE bytes.
  p->tcApplyFontSub = static_cast<LPSTR>(GlobalAllocPtr(GHND, lines.size() * FONTSUB_LINE));
  if (!p->tcApplyFontSub) {
    Tracef(0, "ERROR: MALLOC(apply_font_sub) failed\n");
    // Pointer and count must agree. With a count of 0, a list that has lines will read as changed.
    p->sApplyFontSubCount = 0;
    return;
  }
  char* at = p->tcApplyFontSub;
  for (const std::string& line : lines) {
    std::memcpy(at, line.c_str(), line.size() + 1);
    at += line.size() + 1;
  }
}

void SaveFontSubTable(HWND hDlg, PROMPT* p) {
  const std::vector<char> table = FontSubTable(ListLines(hDlg), ResidentFaces(p), DisplayFaces(p));
  // The new block is allocated before the old one is freed, so a failure keeps the previous table.
  // GHND zeroes the memory, which leaves two zero bytes after the data; the size stored below does
  // not count them.
  auto* block = static_cast<LPSTR>(GlobalAllocPtr(GHND, table.size() + 2));
  if (!block) {
    Tracef(1, "ERROR: malloc(sub) failed.  count=%d\n", int(table.size()));
    return;
  }
  std::memcpy(block, table.data(), table.size());
  SetFontSubs(p->tcDeviceName, block, DWORD(table.size()));
  if (p->tcFontSub) GlobalFreePtr(p->tcFontSub);
  // The prompt now owns the block, and the next save frees it.
  p->tcFontSub = block;
  p->sFontSubSize = DWORD(table.size());
}

namespace {

void FontsCheckApply(HWND hDlg, PROMPT* p) {
  bool changed = false;
  const DDIGUIINFO& g = *p->lpGui;
  if (!DeviceProperties(p)) {
    // A checked box stands for the printer's own count of resident fonts, or 0 without printer
    // information. With a stored count of 10 and a printer that has 12, the checked box therefore
    // counts as a change.
    const DWORD resident = Checked(hDlg, kResident) ? DWORD(p->lpPrnInfo ? p->lpPrnInfo->sNumResidentFonts : 0) : 0;
    const SHORT bitmaps = Checked(hDlg, kAdd) ? kBitmapFontsOn : 0;
    changed = resident != g.ulNumResFonts || bitmaps != g.sBitmapFonts;
  }
  if (!changed && !p->bApplicationSettings) {
    const std::vector<std::string> lines = ListLines(hDlg);
    // Counts are compared first, so the walk below meets as many strings in the copy as there are
    // lines.
    if (int(lines.size()) != p->sApplyFontSubCount) {
      changed = true;
    } else {
      const char* at = p->tcApplyFontSub;
      for (const std::string& line : lines) {
        if (!at || line != at) {
          changed = true;
          break;
        }
        // Reached when the two strings are equal, so the line's length also steps over the string
        // in the copy. Stopping at the first difference keeps `at` on a string start.
        at += line.size() + 1;
      }
    }
  }
  // A quick restore counts as a change even when every value matches.
  if (!changed && p->bQuickRestore) changed = true;
  MarkPage(hDlg, p, PAGE_FONTS, changed);
}

void Fonts_WM_INITDIALOG(HWND hDlg, PROMPT* p) {
  const DDIGUIINFO& g = *p->lpGui;
  const bool resident = LOWORD(g.ulNumResFonts) != 0;
  if (!DeviceProperties(p)) {
    Text(hDlg, p, kResident);
    Text(hDlg, p, kAdd);
    CheckDlgButton(hDlg, kAdd, g.sBitmapFonts ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(hDlg, kResident, resident ? BST_CHECKED : BST_UNCHECKED);
  }
  if (!p->bApplicationSettings) {
    // Labels the four buttons. Where the switches are shown too, kAdd was labelled above from the
    // same string id, so the order does not matter for it.
    for (int id : {kAdd, kEdit, kRemove, kDefaults}) Text(hDlg, p, id);
    if (DeviceProperties(p)) {
      Hide(hDlg, kResident);
      Hide(hDlg, kAdd);
    } else {
      Enable(hDlg, kAdd, resident);
      Enable(hDlg, kDefaults, resident);
    }
    // Both buttons act on the selected line, and the list starts without a selection.
    Enable(hDlg, kEdit, false);
    Enable(hDlg, kRemove, false);
  } else {
    HWND list = GetDlgItem(hDlg, kList);
    // Has to be tested before the loop below, because Hide also disables kAdd.
    if (IsWindowEnabled(GetDlgItem(hDlg, kAdd))) {
      RECT r;
      GetWindowRect(list, &r);
      // GetWindowRect gives screen coordinates, while MoveWindow expects those of the parent's
      // client area.
      MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&r), 2);
      // The list grows by half into the room of the hidden buttons: a height of 60 becomes 90,
      // with the top edge unchanged.
      MoveWindow(list, r.left, r.top, r.right - r.left, (r.bottom - r.top) * 3 / 2, TRUE);
    }
    for (int id : {kAdd, kEdit, kRemove, kDefaults}) Hide(hDlg, id);
  }
  if (FontManagerPath(p->tcDeviceName).empty()) {
    Hide(hDlg, kManager);
  } else {
    Text(hDlg, p, kManager);
  }
  Text(hDlg, p, kListLabel);
  LoadFontSubBox(hDlg, p->tcFontSub, p->sFontSubSize);
  SendDlgItemMessageA(hDlg, kList, LB_SETCURSEL, WPARAM(-1), 0);
  const bool listOn = DeviceProperties(p) || resident;
  Enable(hDlg, kListLabel, listOn);
  Enable(hDlg, kList, listOn);
  // Taken last and read from the filled list box, so the baseline has the lines in the order the
  // box shows them.
  ReformatFontSubs(hDlg, p);
}

// Runs the editor on `line` (empty for a new pair); true when confirmed.
bool RunEditor(HWND hDlg, PROMPT* p, int index, char (&line)[FONTSUB_LINE]) {
  p->sParam = SHORT(index);
  // Points into the caller's stack frame. That is valid because DialogBoxParamA returns after the
  // dialog has ended, and the pointer is cleared straight afterwards.
  p->lpPtr = line;
  const INT_PTR rc = DialogBoxParamA(p->hResource, MAKEINTRESOURCEA(IDD_FONTSUB_EDITOR), hDlg,
                                     GUIEDITFONTSUBDLGPROC, reinterpret_cast<LPARAM>(static_cast<SHEETBASE*>(p)));
  p->lpPtr = nullptr;
  // Cancelling gives -1, and so does a dialog that could not be created; neither counts as
  // confirmed.
  return rc == 0;
}

void EditFontSub(HWND hDlg, PROMPT* p, LRESULT index) {
  char line[FONTSUB_LINE] = {};
  const LRESULT length = SendDlgItemMessageA(hDlg, kList, LB_GETTEXTLEN, WPARAM(index), 0);
  // LB_GETTEXT takes no buffer size, so a line that would not fit with its terminator is not
  // edited.
  if (length < 0 || length >= FONTSUB_LINE) return;
  SendDlgItemMessageA(hDlg, kList, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(line));
  if (RunEditor(hDlg, p, int(index), line)) {
    // The editor works on a copy and has cut it even when cancelled, so the list is touched after
    // a confirmation alone. The line is removed and added again, which leaves its position to the
    // list box.
    SendDlgItemMessageA(hDlg, kList, LB_DELETESTRING, WPARAM(index), 0);
    SendDlgItemMessageA(hDlg, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
  }
  Select(hDlg, index);
}

void AddFontSub(HWND hDlg, PROMPT* p) {
  char line[FONTSUB_LINE] = {};
  if (!RunEditor(hDlg, p, -1, line)) return;
  // A line for the same display face is replaced in place.
  LRESULT at = PutFontSubLine(hDlg, kList, line);
  if (at < 0) at = SendDlgItemMessageA(hDlg, kList, LB_GETCURSEL, 0, 0);
  Select(hDlg, at);
}

void LoadDefaultFontSubs(HWND hDlg, PROMPT* p) {
  // Changes the list box alone. The printer's stored table stays as it is until apply.
  ShowList(hDlg, DefaultFontSubLines(p->tcDeviceName, p->lpPrnInfo, p->hXPI));
  Select(hDlg, 0);
}

void Fonts_WM_COMMAND(HWND hDlg, PROMPT* p, int id, int code) {
  switch (id) {
    case kList:
      // With an application's settings the list is for viewing, so selecting or double-clicking
      // must not enable or start an edit.
      if (p->bApplicationSettings) break;
      if (code == LBN_SELCHANGE) {
        const bool selected = SendDlgItemMessageA(hDlg, kList, LB_GETCURSEL, 0, 0) >= 0;
        Enable(hDlg, kEdit, selected);
        Enable(hDlg, kRemove, selected);
      } else if (code == LBN_DBLCLK) {
        const LRESULT at = SendDlgItemMessageA(hDlg, kList, LB_GETCURSEL, 0, 0);
        if (at >= 0) EditFontSub(hDlg, p, at);
      }
      break;
    case kEdit: {
      const LRESULT at = SendDlgItemMessageA(hDlg, kList, LB_GETCURSEL, 0, 0);
      if (at >= 0) EditFontSub(hDlg, p, at);
      break;
    }
    case kAdd:
      // With an application's settings this id is not an add command, and the click goes straight
      // on to the change check below.
      if (!p->bApplicationSettings) AddFontSub(hDlg, p);
      break;
    case kRemove: {
      const LRESULT at = SendDlgItemMessageA(hDlg, kList, LB_GETCURSEL, 0, 0);
      if (at >= 0) SendDlgItemMessageA(hDlg, kList, LB_DELETESTRING, WPARAM(at), 0);
      Select(hDlg, 0);
      break;
    }
    case kDefaults:
      LoadDefaultFontSubs(hDlg, p);
      break;
    case kManager:
      StartFontManager(p->tcDeviceName);
      break;
    case kResident: {
      const bool on = Checked(hDlg, kResident);
      // The list and its commands, kAdd included, are usable while resident fonts are switched on.
      for (int control : {kListLabel, kList, kAdd, kDefaults}) Enable(hDlg, control, on);
      if (!on) {
        // Clearing the selection sends no notification, so the two buttons that depend on it are
        // turned off by hand.
        SendDlgItemMessageA(hDlg, kList, LB_SETCURSEL, WPARAM(-1), 0);
        Enable(hDlg, kEdit, false);
        Enable(hDlg, kRemove, false);
      }
      break;
    }
  }
  // Runs after every command, so undoing a change by hand also takes the page's mark back.
  FontsCheckApply(hDlg, p);
}

void Fonts_PSN_APPLY(HWND hDlg, PROMPT* p) {
  if (!p->bChanged[PAGE_FONTS]) return;
  if (!DeviceProperties(p)) {
    // The same expressions as in FontsCheckApply, so the controls compare equal once they are
    // applied.
    p->lpGui->sBitmapFonts = Checked(hDlg, kAdd) ? kBitmapFontsOn : 0;
    p->lpGui->ulNumResFonts =
        Checked(hDlg, kResident) ? DWORD(p->lpPrnInfo ? p->lpPrnInfo->sNumResidentFonts : 0) : 0;
  }
  if (!p->bApplicationSettings) {
    SaveFontSubTable(hDlg, p);
    // Takes the lines just saved as the new baseline; without it the page would still read as
    // changed after an apply.
    ReformatFontSubs(hDlg, p);
  }
  SetResult(p, PAGE_FONTS);
}

}  // namespace

extern "C" INT_PTR CALLBACK GUIFONTSDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  PROMPT* p = PromptOf(hDlg);
  switch (message) {
    case WM_INITDIALOG:
      Generic_WM_INITDIALOG(hDlg, reinterpret_cast<LPPROPSHEETPAGEA>(lParam), PAGE_FONTS);
      if ((p = PromptOf(hDlg))) Fonts_WM_INITDIALOG(hDlg, p);
      return FALSE;
    case WM_COMMAND:
      if (p) Fonts_WM_COMMAND(hDlg, p, LOWORD(wParam), HIWORD(wParam));
      return FALSE;
    case WM_NOTIFY:
      if (NotifyCode(message, lParam) == PSN_APPLY && p) {
        Fonts_PSN_APPLY(hDlg, p);
        return TRUE;
      }
      if (NotifyCode(message, lParam) == PSN_SETACTIVE) RefreshBitmap(hDlg, IDC_LAYOUT);
      return FALSE;
  }
  return Generic_PageMessage(hDlg, message, wParam, lParam, PAGE_FONTS, 0);
}
