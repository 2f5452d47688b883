// The printer build's Fonts page (slot 3, template 1030): whether the
// printer's resident fonts and bitmap fonts are used, the table that
// substitutes printer fonts for the display's faces and the font manager.
// The switches go into the settings record at apply; the table is stored
// as the printer's "FontSub" then, and the page commits through SetResult.
// The steps both builds share are ui16/font_faces.h.
#include <cstring>
#include <string>
#include <vector>

#include "dialog_text.h"
#include "page_frame.h"
#include "settings_files.h"
#include "sheet.h"
#include "ui16/font_faces.h"
#include "ui16/font_sub_table.h"
#include "ui16/stored_values.h"
#include "ui16/trace.h"
#include "win/prsht.h"
#include "win/windowsx.h"

namespace {

constexpr int kList = 1404, kAdd = 1712, kEdit = 1713, kRemove = 1714, kDefaults = 1715, kManager = 1750;
constexpr int kResident = 1807, kBitmaps = 1810, kListLabel = 1862;
// Written to the record when the box is ticked; when showing the record, any nonzero value ticks
// it.
constexpr SHORT kBitmapFontsOn = 0x7FFF;
constexpr DWORD kHelp = 400;

// The selection is read back rather than assumed, since LB_SETCURSEL fails for an index past the
// end. Select(hDlg, 0) on an emptied list therefore turns Edit and Remove off.
void Select(HWND hDlg, LRESULT index) {
  SendDlgItemMessageA(hDlg, kList, LB_SETCURSEL, WPARAM(index), 0);
  const bool selected = SendDlgItemMessageA(hDlg, kList, LB_GETCURSEL, 0, 0) >= 0;
  pages::Enable(hDlg, kEdit, selected);
  pages::Enable(hDlg, kRemove, selected);
  SetFocus(GetDlgItem(hDlg, kList));
}

// Without printer information the count is 0, which the record cannot tell apart from resident
// fonts being switched off.
SHORT ResidentCount(const PROMPT* p) { return p->lpPrnInfo ? p->lpPrnInfo->sNumResidentFonts : 0; }

// The list as last applied, kept in tcApplyFontSub (the lines one after
// the other, each with its terminator), to tell whether it changed.
void KeepAppliedLines(PROMPT* p, const std::vector<std::string>& lines) {
  if (p->tcApplyFontSub) GlobalFreePtr(p->tcApplyFontSub);
  p->tcApplyFontSub = nullptr;
  p->sApplyFontSubCount = 0;
  size_t size = 0;
  // Each line takes its length plus one terminator: "A" and "BC" need 2 + 3 = 5 bytes.
  for (const std::string& line : lines) size += line.size() + 1;
  // An empty list is kept as a null pointer with count 0, which AppliedLines turns back into an
  // empty vector, so it compares equal to an empty list.
  if (size == 0) return;
  p->tcApplyFontSub = static_cast<LPSTR>(GlobalAllocPtr(GHND, size));
  if (!p->tcApplyFontSub) {
    Tracef(0, "ERROR: MALLOC(apply_font_sub) failed\n");
    return;
  }
  char* at = p->tcApplyFontSub;
  for (const std::string& line : lines) {
    std::memcpy(at, line.c_str(), line.size() + 1);
    at += line.size() + 1;
  }
  // The count is set only once the block is filled. After a failed allocation it stays 0, and a
  // list with lines in it then counts as changed.
  p->sApplyFontSubCount = SHORT(lines.size());
}

// Steps from terminator to terminator; the count, not an end mark, says where to stop, so it must
// match what KeepAppliedLines stored.
std::vector<std::string> AppliedLines(const PROMPT* p) {
  std::vector<std::string> lines;
  const char* at = p->tcApplyFontSub;
  for (int i = 0; at && i < p->sApplyFontSubCount; ++i) {
    lines.emplace_back(at);
    at += lines.back().size() + 1;
  }
  return lines;
}

// The controls from the working record and the sheet's table: when the
// page opens and again when the sheet's record was replaced (a settings
// file, a saved set or the factory settings loaded).
void Show(HWND hDlg, PROMPT* p) {
  const DDIGUIINFO& g = *p->lpGui;
  const bool resident = g.ulNumResFonts != 0;
  CheckDlgButton(hDlg, kBitmaps, g.sBitmapFonts ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(hDlg, kResident, resident ? BST_CHECKED : BST_UNCHECKED);
  // Edit and Remove start disabled because the selection is cleared below. In an application's
  // settings Open has hidden these buttons, so they are left alone.
  if (!p->bApplicationSettings) {
    pages::Enable(hDlg, kAdd, resident);
    pages::Enable(hDlg, kDefaults, resident);
    pages::Enable(hDlg, kEdit, false);
    pages::Enable(hDlg, kRemove, false);
  }
  ShowFontSubLines(hDlg, kList, FontSubLines(p->tcFontSub, p->sFontSubSize));
  SendDlgItemMessageA(hDlg, kList, LB_SETCURSEL, WPARAM(-1), 0);
  pages::Enable(hDlg, kListLabel, resident);
  pages::Enable(hDlg, kList, resident);
  // The comparison copy is read back from the list box, not from tcFontSub. CheckApply reads the
  // list the same way, so a difference in order or form between table and list does not look like
  // an edit.
  KeepAppliedLines(p, FontSubListLines(hDlg, kList));
}

void Open(HWND hDlg, PROMPT* p) {
  for (int id : {kResident, kBitmaps}) pages::SetText(hDlg, p->hResource, id);
  if (!p->bApplicationSettings) {
    for (int id : {kAdd, kEdit, kRemove, kDefaults}) pages::SetText(hDlg, p->hResource, id);
  } else {
    // An application's settings: the list half as wide again, no buttons.
    HWND list = GetDlgItem(hDlg, kList);
    RECT r;
    GetWindowRect(list, &r);
    // GetWindowRect gives screen coordinates, while MoveWindow wants a child's position relative
    // to its parent. The rectangle is converted as two points.
    MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&r), 2);
    // A list 200 wide becomes 300 wide; its position and height stay.
    MoveWindow(list, r.left, r.top, (r.right - r.left) * 3 / 2, r.bottom - r.top, TRUE);
    for (int id : {kAdd, kEdit, kRemove, kDefaults}) pages::Offer(hDlg, id, false);
  }
  // The font manager button is shown only if a path to the program is found for this printer.
  if (FontManagerPath(p->tcDeviceName).empty()) pages::Offer(hDlg, kManager, false);
  else pages::SetText(hDlg, p->hResource, kManager);
  pages::SetText(hDlg, p->hResource, kListLabel);
  Show(hDlg, p);
}

// Compares the controls with the record and the last applied lines after each command, so undoing
// an edit by hand also takes the page's change mark away. A pending bQuickRestore keeps the page
// marked even when nothing differs.
void CheckApply(HWND hDlg, PROMPT* p) {
  const DDIGUIINFO& g = *p->lpGui;
  const DWORD resident = pages::Checked(hDlg, kResident) ? DWORD(ResidentCount(p)) : 0;
  const SHORT bitmaps = pages::Checked(hDlg, kBitmaps) ? kBitmapFontsOn : 0;
  const bool changed = resident != g.ulNumResFonts || bitmaps != g.sBitmapFonts ||
                       (!p->bApplicationSettings && FontSubListLines(hDlg, kList) != AppliedLines(p));
  MarkPage(hDlg, p, SLOT_FONTS, changed || p->bQuickRestore);
  if (!changed && !p->bQuickRestore) p->bChanged[SLOT_FONTS] = 0;
}

// The index and buffer reach the editor through sParam and lpPtr. The buffer belongs to the
// caller's stack frame, so lpPtr is cleared as soon as the dialog returns. Any result but 0 means
// the line must not be used.
bool RunEditor(HWND hDlg, PROMPT* p, int index, char (&line)[FONTSUB_LINE]) {
  p->sParam = SHORT(index);
  p->lpPtr = line;
  // The pointer is cast to SHEETBASE before it becomes an LPARAM, since the integer loses its type
  // and the receiver has to get the address in one agreed form.
  const INT_PTR rc = DialogBoxParamA(p->hResource, MAKEINTRESOURCEA(IDD_FONT_SUB), hDlg, GUIEDITFONTSUBDLGPROC,
                                     reinterpret_cast<LPARAM>(static_cast<SHEETBASE*>(p)));
  p->lpPtr = nullptr;
  return rc == 0;
}

void EditSelected(HWND hDlg, PROMPT* p) {
  const LRESULT index = SendDlgItemMessageA(hDlg, kList, LB_GETCURSEL, 0, 0);
  if (index < 0) return;
  char line[FONTSUB_LINE] = {};
  const LRESULT length = SendDlgItemMessageA(hDlg, kList, LB_GETTEXTLEN, WPARAM(index), 0);
  // A line that would not fit the buffer with its terminator is not edited, because LB_GETTEXT
  // itself takes no buffer size.
  if (length < 0 || length >= FONTSUB_LINE) return;
  SendDlgItemMessageA(hDlg, kList, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(line));
  if (RunEditor(hDlg, p, int(index), line)) {
    // The edited line goes back to its old index, so the order of the table is kept; after a
    // cancel the list stays as it was.
    SendDlgItemMessageA(hDlg, kList, LB_DELETESTRING, WPARAM(index), 0);
    SendDlgItemMessageA(hDlg, kList, LB_INSERTSTRING, WPARAM(index), reinterpret_cast<LPARAM>(line));
  }
  Select(hDlg, index);
}

bool Command(HWND hDlg, PROMPT* p, int id, int code) {
  switch (id) {
    case kList:
      // In an application's settings the list is for viewing only, so clicks neither enable Edit
      // nor open the editor.
      if (p->bApplicationSettings) break;
      if (code == LBN_SELCHANGE) Select(hDlg, SendDlgItemMessageA(hDlg, kList, LB_GETCURSEL, 0, 0));
      else if (code == LBN_DBLCLK) EditSelected(hDlg, p);
      break;
    case kAdd: {
      char line[FONTSUB_LINE] = {};
      if (!RunEditor(hDlg, p, -1, line)) break;  // the selection stays
      Select(hDlg, PutFontSubLine(hDlg, kList, line));
      break;
    }
    case kEdit:
      EditSelected(hDlg, p);
      break;
    case kRemove: {
      const LRESULT at = SendDlgItemMessageA(hDlg, kList, LB_GETCURSEL, 0, 0);
      if (at >= 0) SendDlgItemMessageA(hDlg, kList, LB_DELETESTRING, WPARAM(at), 0);
      Select(hDlg, 0);
      break;
    }
    case kDefaults:
      // Replaces the lines in the list box only; the stored table changes when the page is
      // applied.
      ShowFontSubLines(hDlg, kList, DefaultFontSubLines(p->tcDeviceName, p->lpPrnInfo, p->hXPI));
      Select(hDlg, 0);
      break;
    case kManager:
      StartFontManager(p->tcDeviceName);
      break;
    case kResident: {
      const bool on = pages::Checked(hDlg, kResident);
      for (int control : {kListLabel, kList, kAdd, kDefaults}) pages::Enable(hDlg, control, on);
      // Edit and Remove are not switched back on with the box: with the selection cleared, they
      // wait until a line is picked.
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
      // Ids that are not this page's return here and skip the change check, which every handled
      // command reaches through its break.
      return false;
  }
  CheckApply(hDlg, p);
  return true;
}

// The list as the printer's table: stored as "FontSub" and kept as the
// sheet's current table.
void StoreTable(HWND hDlg, PROMPT* p) {
  const std::vector<std::string> lines = FontSubListLines(hDlg, kList);
  const std::vector<char> table =
      FontSubTable(lines, ResidentFaces(p->lpPrnInfo, p->hXPI), DisplayFaces(p->lpFontList));
  // GHND memory is zeroed, so the two extra bytes close the table with zeros, and an empty table
  // still gets a valid block. The size stored and passed on leaves them out.
  auto* block = static_cast<LPSTR>(GlobalAllocPtr(GHND, table.size() + 2));
  if (!block) {
    Tracef(1, "ERROR: malloc(sub) failed.  count=%d\n", int(table.size()));
    return;
  }
  if (!table.empty()) std::memcpy(block, table.data(), table.size());
  SetFontSubs(p->tcDeviceName, block, DWORD(table.size()));
  // The old table is freed only once the new one exists, so a failed allocation leaves the sheet's
  // table intact. From here on the sheet owns the block.
  if (p->tcFontSub) GlobalFreePtr(p->tcFontSub);
  p->tcFontSub = block;
  p->sFontSubSize = DWORD(table.size());
  // The applied lines become the new basis for comparison, so the list no longer counts as
  // changed.
  KeepAppliedLines(p, lines);
}

void Apply(HWND hDlg, PROMPT* p) {
  // An unmarked page writes nothing; CheckApply keeps this mark up to date.
  if (!p->bChanged[SLOT_FONTS]) return;
  DDIGUIINFO& g = *p->lpGui;
  g.sBitmapFonts = pages::Checked(hDlg, kBitmaps) ? kBitmapFontsOn : 0;
  g.ulNumResFonts = pages::Checked(hDlg, kResident) ? DWORD(ResidentCount(p)) : 0;
  // The switches and the table have to be in place before SetResult commits the page. An
  // application's settings never replace the printer's stored table.
  if (!p->bApplicationSettings) StoreTable(hDlg, p);
  SetResult(p, SLOT_FONTS);
}

}  // namespace

BOOL Fonts_WM_COMMAND(HWND hDlg, WPARAM wParam, LPARAM) {
  PROMPT* p = PromptOf(hDlg);
  return p && Command(hDlg, p, LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
}

extern "C" INT_PTR CALLBACK GUIFONTSDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  PROMPT* p = PromptOf(hDlg);
  // Apply and refresh are answered here and do not reach PrinterPageMessage.
  if (NotifyCode(message, lParam) == PSN_APPLY) {
    if (p) Apply(hDlg, p);
    return TRUE;
  }
  if (message == SHEET_REFRESH_PAGE) {
    if (p) Show(hDlg, p);
    return TRUE;
  }
  const INT_PTR answer = PrinterPageMessage(hDlg, message, wParam, lParam, SLOT_FONTS, kHelp);
  // The page is filled only after PrinterPageMessage has handled WM_INITDIALOG, and the PROMPT is
  // looked up again because the lookup at the top came before that.
  if (message == WM_INITDIALOG && (p = PromptOf(hDlg))) Open(hDlg, p);
  return answer;
}
