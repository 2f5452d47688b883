// The custom paper sizes dialog (slot 8, template 1010): the list of the
// user's sizes and, at twice the height, the editing part of one size. The
// list lives in the sheet state and is stored as "CustomSizes" at OK; the
// rules without windows are ui16/custom_size_rules.h.
#include <algorithm>
#include <cstring>
#include <string>

#include "dialogs.h"
#include "page_controls.h"
#include "sheet.h"
#include "ui16/build_hooks.h"
#include "ui16/custom_size_rules.h"
#include "ui16/sheet_controls.h"
#include "ui16/user_locale.h"
#include "win/memory.h"
#include "win/resource.h"
#include "win/scrollbar.h"
#include "win/strings.h"
#include "win/windowsx.h"

namespace {

// Edits the custom paper sizes held in p->lpCustomSizes, where sNumCustomSizes counts the named
// entries and one more entry lies behind them for the next new size. Opening reads the stored
// list; storing or deleting an entry changes the copy in memory, compacts it, and refills this
// list and the paper boxes of other open dialogs. OK saves the list if it differs from the stored
// one, while cancel and Escape read the stored one back. The editor's state lives in the window
// itself: the index and full height as properties, the unit as label text.
constexpr int kList = 1403, kNew = 1706, kEdit = 1707, kDelete = 1708, kOk = 5308, kCancel = 5309;
constexpr int kStore = 1709, kCancelEdit = 1703, kUnit = 1746, kName = 1503;
constexpr int kWidthUnit = 1866, kLengthUnit = 1868, kWidthSpin = 1622, kLengthSpin = 1623;
constexpr int kEditTitle = 1012;
constexpr UINT kTitle = 1010, kInches = 2455, kMillimetres = 2456, kOutOfRange = 1091;
constexpr DWORD kHelp = 200;

// The buffer is zeroed, so a string that cannot be loaded gives an empty text; longer ones are cut
// at 128 characters.
std::string Loaded(const PROMPT* p, UINT id) {
  char text[129] = {};
  LoadStringA(p->hResource, id, text, sizeof text);
  return text;
}

// "Name (210.0 x 297.0 mm)" or "Name (8.50 x 11.00 in)".
std::string EntryText(const PROMPT* p, const SIZE_INFO& s) {
  int ww = 0, wf = 0, lw = 0, lf = 0;
  hundredths2integers(s.lWidth, s.bMetric, 0, &ww, &wf);
  hundredths2integers(s.lLength, s.bMetric, 0, &lw, &lf);
  const std::string unit = Loaded(p, s.bMetric ? kMillimetres : kInches);
  char text[160] = {};
  // Inches pad the fraction to two digits, so parts 8 and 5 print as 8.05 and not as 8.5.
  // Millimetres show one digit.
  mfp::wsprintfn(text, sizeof text, s.bMetric ? "%s (%d%s%d x %d%s%d %s)" : "%s (%d%s%02d x %d%s%02d %s)", s.tcName,
                 ww, p->tcDot, wf, lw, p->tcDot, lf, unit.c_str());
  return text;
}

// The width label is the only record of the unit in use, so ShowUnit must have run before this is
// asked.
bool MetricShown(HWND h, const PROMPT* p) {
  char text[32] = {};
  GetDlgItemTextA(h, kWidthUnit, text, sizeof text);
  return Loaded(p, kMillimetres) == text;
}

// Both labels change together, because MetricShown looks at the width label alone and its answer
// is used for the length too.
void ShowUnit(HWND h, const PROMPT* p, bool metric) {
  const std::string unit = Loaded(p, metric ? kMillimetres : kInches);
  SetDlgItemTextA(h, kWidthUnit, unit.c_str());
  SetDlgItemTextA(h, kLengthUnit, unit.c_str());
}

constexpr char kFullHeight[] = "CustomSizesFullHeight";

// Half the template's height hides the editing part.
void SetHeight(HWND h, bool full) {
  RECT r;
  GetWindowRect(h, &r);
  LONG whole = LONG(reinterpret_cast<LONG_PTR>(GetPropA(h, kFullHeight)));
  // The first call takes the current height as the full one, so it must come while the window
  // still has its template height. A window 400 high then shrinks to 200 and grows back to 400
  // later, whatever its height is by then.
  if (!whole) {
    whole = r.bottom - r.top;
    SetPropA(h, kFullHeight, reinterpret_cast<HANDLE>(LONG_PTR(whole)));
  }
  SetWindowPos(h, nullptr, 0, 0, r.right - r.left, full ? whole : whole / 2, SWP_NOMOVE | SWP_NOZORDER);
}

void FillList(HWND h, PROMPT* p, int select) {
  SendDlgItemMessageA(h, kList, LB_RESETCONTENT, 0, 0);
  for (int i = 0; p->lpCustomSizes && i < p->sNumCustomSizes; ++i) {
    const std::string text = EntryText(p, p->lpCustomSizes[i]);
    // Rows must stand in the same order as the array, because Edit and Delete use the row number
    // directly as the index into lpCustomSizes.
    const LRESULT at = SendDlgItemMessageA(h, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendDlgItemMessageA(h, kList, LB_SETITEMDATA, WPARAM(at), LPARAM(BuildCustomPaperFirst() + i));
  }
  if (p->sNumCustomSizes > 0) SendDlgItemMessageA(h, kList, LB_SETCURSEL, WPARAM(select), 0);
}

// Enables everything OpenEditor disabled, then narrows New, Edit and Delete by the count. New is
// off once CUSTOM_SIZE_MAX is reached.
void SetButtonsByCount(HWND h, PROMPT* p) {
  const bool any = p->sNumCustomSizes > 0;
  for (int id : {kNew, kOk, kCancel, kList}) EnableWindow(GetDlgItem(h, id), TRUE);
  EnableWindow(GetDlgItem(h, kNew), p->sNumCustomSizes < CUSTOM_SIZE_MAX);
  EnableWindow(GetDlgItem(h, kEdit), any);
  EnableWindow(GetDlgItem(h, kDelete), any);
  // With an empty list Edit and Delete are disabled, and a disabled control should not keep the
  // focus.
  if (!any) SetFocus(GetDlgItem(h, kNew));
}

// The stored list read anew into the sheet state.
void ReadStored(PROMPT* p) {
  // The old block belongs to the sheet state and is freed here, so pointers into the list do not
  // survive this call.
  if (p->lpCustomSizes) GlobalFreePtr(p->lpCustomSizes);
  p->lpCustomSizes = nullptr;
  p->sNumCustomSizes = SHORT(GetCustomSizes(p->tcDeviceName, p->lpPrnInfo, &p->lpCustomSizes));
}

// Replaces the sheet's list by its compacted form (named sizes and a fresh
// default behind them).
bool Compact(PROMPT* p) {
  SIZE_INFO fresh{};
  ZRB_DefaultCustomSize(&fresh, p->lpPrnInfo);
  // The count plus one takes in the entry behind the named ones, which is where a new size was
  // just written. With two sizes and a third stored at index 2, three entries go in, four come out
  // with the fresh one, and the count becomes 3.
  const std::vector<SIZE_INFO> list = CompactCustomSizes(p->lpCustomSizes, p->sNumCustomSizes + 1, fresh);
  auto* block = static_cast<LPSIZE_INFO>(GlobalAllocPtr(GHND, list.size() * sizeof(SIZE_INFO)));
  // The old list is still untouched here, so a failed allocation leaves it in use.
  if (!block) return false;
  std::memcpy(block, list.data(), list.size() * sizeof(SIZE_INFO));
  if (p->lpCustomSizes) GlobalFreePtr(p->lpCustomSizes);
  p->lpCustomSizes = block;
  p->sNumCustomSizes = SHORT(list.size() - 1);
  return true;
}

// Whether the sheet's list differs from the stored one.
bool DiffersFromStored(const PROMPT* p) {
  LPSIZE_INFO stored = nullptr;
  const int n = GetCustomSizes(p->tcDeviceName, p->lpPrnInfo, &stored);
  bool differs = n != p->sNumCustomSizes;
  // The comparison covers every byte of the entries, including those behind the end of a name.
  // That is why Store clears the whole name field before filling it.
  if (!differs && n > 0 && p->lpCustomSizes)
    differs = std::memcmp(stored, p->lpCustomSizes, size_t(n) * sizeof(SIZE_INFO)) != 0;
  if (stored) GlobalFreePtr(stored);
  return differs;
}

// Custom_PSN_APPLY saves only when this mark is set. While bQuickRestore is set the mark stays,
// even for an unchanged list.
void CheckChanged(HWND h, PROMPT* p) {
  const bool changed = DiffersFromStored(p);
  MarkPage(h, p, SLOT_CUSTOM_SIZES, changed || p->bQuickRestore);
  if (!changed && !p->bQuickRestore) p->bChanged[SLOT_CUSTOM_SIZES] = 0;
}

// The index being edited is the dialog's own (the message dialog takes the
// sheet's argument fields).
constexpr char kEditedIndex[] = "CustomSizesEditedIndex";
// The property holds the index plus one, because a missing property reads as 0. Index 0 is kept as
// 1, and no property gives -1, which Store rejects.
int EditedIndex(HWND h) { return int(reinterpret_cast<LONG_PTR>(GetPropA(h, kEditedIndex))) - 1; }

void OpenEditor(HWND h, PROMPT* p, int index) {
  // An index equal to the count is allowed, as it is the entry behind the named ones that New
  // edits. A list box without a selection gives -1 and ends here.
  if (index < 0 || index > p->sNumCustomSizes || !p->lpCustomSizes) return;
  SetPropA(h, kEditedIndex, reinterpret_cast<HANDLE>(LONG_PTR(index + 1)));
  SetHeight(h, true);
  // The list and its buttons stay disabled while the editor is open, so no deletion can shift the
  // entries under the remembered index.
  for (int id : {kNew, kEdit, kDelete, kOk, kCancel, kList}) EnableWindow(GetDlgItem(h, id), FALSE);
  const SIZE_INFO& s = p->lpCustomSizes[index];
  SendDlgItemMessageA(h, kName, EM_LIMITTEXT, 32, 0);
  SendDlgItemMessageA(h, 1504, EM_LIMITTEXT, 6, 0);
  SendDlgItemMessageA(h, 1505, EM_LIMITTEXT, 6, 0);
  SetDlgItemTextA(h, kName, s.tcName);
  ShowUnit(h, p, s.bMetric != 0);
  SetFloat(h, IDC_CUSTOM_WIDTH, s.lWidth, s.bMetric, 0);
  SetFloat(h, IDC_CUSTOM_LENGTH, s.lLength, s.bMetric, 0);
  EnableWindow(GetDlgItem(h, kStore), s.tcName[0] != 0);
  SetFocus(GetDlgItem(h, kName));
}

// Serves both Store and the editor's cancel. Typed values are lost unless Store has copied them,
// since nothing else writes them to the list.
void CloseEditor(HWND h, PROMPT* p) {
  SetHeight(h, false);
  SetButtonsByCount(h, p);
}

void Store(HWND h, PROMPT* p) {
  const BOOL metric = MetricShown(h, p);
  const LONG width = GetFloat(h, IDC_CUSTOM_WIDTH, metric), length = GetFloat(h, IDC_CUSTOM_LENGTH, metric);
  const CUSTOM_CHECK check = CheckCustomSize(width, length, CustomLimits(p->lpPrnInfo));
  // A size out of range writes nothing: the field is set to the limit it broke, a message is
  // shown, and the editor stays open with the focus on that field.
  if (check.field) {
    SetFloat(h, check.field, check.limit, metric, check.minimum ? 2 : 1);
    ShowSheetMessage(h, p, int(kOutOfRange));
    SetFocus(GetDlgItem(h, check.field));
    return;
  }
  const int index = EditedIndex(h);
  if (index < 0 || index > p->sNumCustomSizes) return;
  // This refers into the current block, which Compact replaces and frees, so it must not be used
  // after that call.
  SIZE_INFO& s = p->lpCustomSizes[index];
  char name[64] = {};
  GetDlgItemTextA(h, kName, name, sizeof name);
  std::memset(s.tcName, 0, sizeof s.tcName);
  lstrcpyn(s.tcName, name, sizeof s.tcName);
  s.bMetric = metric ? 1 : 0;
  s.lWidth = width;
  s.lLength = length;
  Compact(p);
  // The row is held to the last one in case compacting left fewer entries than before.
  FillList(h, p, std::min<int>(index, p->sNumCustomSizes - 1));
  RefreshPaperLists(p);
  CloseEditor(h, p);
}

// The unit switch: the fields read in the old unit, held to the model's
// range and shown in the new one.
void SwitchUnit(HWND h, PROMPT* p) {
  // The old unit is read before ShowUnit changes the label, and it is needed for both fields.
  // std::clamp requires that no minimum lies above its maximum.
  const BOOL metric = MetricShown(h, p);
  const CUSTOM_LIMITS l = CustomLimits(p->lpPrnInfo);
  const LONG width = std::clamp(GetFloat(h, IDC_CUSTOM_WIDTH, metric), l.minWidth, l.maxWidth);
  const LONG length = std::clamp(GetFloat(h, IDC_CUSTOM_LENGTH, metric), l.minLength, l.maxLength);
  ShowUnit(h, p, !metric);
  // The last argument is chosen as in Store: 2 for a value at the minimum, 1 at the maximum, and 0
  // between them.
  SetFloat(h, IDC_CUSTOM_WIDTH, width, !metric, width == l.minWidth ? 2 : width == l.maxWidth ? 1 : 0);
  SetFloat(h, IDC_CUSTOM_LENGTH, length, !metric, length == l.minLength ? 2 : length == l.maxLength ? 1 : 0);
  if (p->lpPageQLDM) p->lpPageQLDM->gui.gui_info.bMetric = metric ? 0 : 1;
}

void Open(HWND h, PROMPT* p) {
  // The stored list is read first, so the list shown is the one edited.
  ReadStored(p);
  char title[129] = {};
  LoadStringA(p->hResource, kTitle, title, sizeof title);
  SetWindowTextA(h, title);
  for (int id : {1856, kNew, kEdit, kDelete}) SetDlgItemString(h, p, id, UINT(id));
  SetDlgItemString(h, p, kOk, 1702);
  SetDlgItemString(h, p, kCancel, 1703);
  for (int id : {kEditTitle, 1864, 1104, 1865, 1867, kUnit, kStore, kCancelEdit}) SetDlgItemString(h, p, id, UINT(id));
  FillList(h, p, 0);
  SetButtonsByCount(h, p);
  // This first call records the template height, so nothing may resize the window earlier.
  // Positioning follows, when the window has the size it will be shown at.
  SetHeight(h, false);
  PositionWindow(h, -1, -1);
}

void Delete(HWND h, PROMPT* p) {
  const LRESULT at = SendDlgItemMessageA(h, kList, LB_GETCURSEL, 0, 0);
  if (at == LB_ERR || at >= p->sNumCustomSizes) return;
  // An empty name marks the entry as deleted, and Compact then drops it. With two sizes, clearing
  // one leaves a count of 1.
  p->lpCustomSizes[at].tcName[0] = 0;
  Compact(p);
  FillList(h, p, 0);
  SetButtonsByCount(h, p);
  RefreshPaperLists(p);
  if (p->hWnd[SLOT_PAPER]) RefreshBitmap(p->hWnd[SLOT_PAPER], IDC_PREVIEW);
}

}  // namespace

// Writes the list to the store, but only for a marked slot, so CheckChanged has to run before it.
void Custom_PSN_APPLY(HWND, PROMPT* p) {
  if (!p->bChanged[SLOT_CUSTOM_SIZES]) return;
  SetCustomSizes(p->tcDeviceName, p->lpCustomSizes, p->sNumCustomSizes);
  SetResult(p, SLOT_CUSTOM_SIZES);
}

extern "C" INT_PTR CALLBACK GUICUSTOMDLGPROC(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  PROMPT* p = PromptOf(h);
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(h, DWLP_USER, lParam);
      p = PromptOf(h);
      if (!p) return TRUE;
      p->hWnd[SLOT_CUSTOM_SIZES] = h;
      Open(h, p);
      return TRUE;
    case WM_VSCROLL: {
      if (!p) return FALSE;
      const HWND from = reinterpret_cast<HWND>(lParam);
      // Scroll messages carry the control in lParam; those from anything but the two spin controls
      // are left unhandled.
      const int field = from == GetDlgItem(h, kWidthSpin) ? IDC_CUSTOM_WIDTH
                        : from == GetDlgItem(h, kLengthSpin) ? IDC_CUSTOM_LENGTH : 0;
      if (!field) return FALSE;
      const CUSTOM_LIMITS l = CustomLimits(p->lpPrnInfo);
      ScrollFloat(h, LOWORD(wParam) == SB_LINEUP ? 0 : 1, field, field == IDC_CUSTOM_WIDTH ? l.minWidth : l.minLength,
                  field == IDC_CUSTOM_WIDTH ? l.maxWidth : l.maxLength, MetricShown(h, p));
      return TRUE;
    }
    case WM_COMMAND: {
      if (!p) return FALSE;
      const int id = LOWORD(wParam), code = HIWORD(wParam);
      switch (id) {
        case IDCANCEL:  // Escape: the stored list comes back too
          ReadStored(p);
          // The paper boxes may already show sizes stored in this session, so they are refilled
          // once the list has been read back.
          RefreshPaperLists(p);
          p->hWnd[SLOT_CUSTOM_SIZES] = nullptr;
          EndDialog(h, -1);
          return TRUE;
        case kCancel:
          ReadStored(p);
          RefreshPaperLists(p);
          // Unlike Escape, this button updates the slot's mark and ends the dialog with 0 instead
          // of -1.
          CheckChanged(h, p);
          p->hWnd[SLOT_CUSTOM_SIZES] = nullptr;
          EndDialog(h, 0);
          return TRUE;
        case kOk:
          CheckChanged(h, p);
          Custom_PSN_APPLY(h, p);
          p->hWnd[SLOT_CUSTOM_SIZES] = nullptr;
          EndDialog(h, 0);
          return TRUE;
        case kNew:
          OpenEditor(h, p, p->sNumCustomSizes);
          break;
        case kEdit:
          OpenEditor(h, p, int(SendDlgItemMessageA(h, kList, LB_GETCURSEL, 0, 0)));
          break;
        case kList:
          if (code == LBN_DBLCLK) OpenEditor(h, p, int(SendDlgItemMessageA(h, kList, LB_GETCURSEL, 0, 0)));
          break;
        case kDelete:
          Delete(h, p);
          break;
        case kStore:
          Store(h, p);
          break;
        case kCancelEdit:
          CloseEditor(h, p);
          break;
        case kUnit:
          SwitchUnit(h, p);
          break;
        case kName:
          if (code == EN_CHANGE) {
            const bool named = GetWindowTextLengthA(GetDlgItem(h, kName)) > 0;
            EnableWindow(GetDlgItem(h, kStore), named);
            // Enter follows the name: it stores when there is one, and otherwise cancels the edit,
            // as Store is disabled then.
            SendMessageA(h, DM_SETDEFID, WPARAM(named ? kStore : kCancelEdit), 0);
          }
          break;
        default:
          return FALSE;
      }
      // Reached by the commands that leave the dialog open, so the mark follows each edit. This
      // reads the stored list again every time.
      CheckChanged(h, p);
      return TRUE;
    }
    default:
      break;
  }
  if (message == WM_DESTROY) {
    // Window properties must be removed before the window is gone.
    RemovePropA(h, kEditedIndex);
    RemovePropA(h, kFullHeight);
  }
  INT_PTR answer = 0;
  if (Generic_DialogMessage(h, message, wParam, lParam, &answer, SLOT_CUSTOM_SIZES)) return answer;
  return FALSE;
}

namespace {

// Refills one paper box, keeping the text it had selected (else the
// locale's default paper).
void Refill(HWND dialog, HWND boxes, PROMPT* p, int box, int source, int media) {
  if (!dialog || !GetDlgItem(dialog, box)) return;
  char kept[128] = {};
  // The text is kept rather than the row, because adding or deleting a custom size can move the
  // rows behind it.
  const LRESULT was = SendDlgItemMessageA(dialog, box, CB_GETCURSEL, 0, 0);
  if (was != CB_ERR) SendDlgItemMessageA(dialog, box, CB_GETLBTEXT, WPARAM(was), reinterpret_cast<LPARAM>(kept));
  LoadPaperSizes(dialog, boxes, p, box, source, media);
  const LRESULT at = SendDlgItemMessageA(dialog, box, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(kept));
  if (at != CB_ERR) {
    SendDlgItemMessageA(dialog, box, CB_SETCURSEL, WPARAM(at), 0);
  } else {
    SetCombo(dialog, box, MetricLocale() ? 9 : 1);
  }
}

}  // namespace

// Dialogs that are not open are skipped. The Paper page has its source and media boxes on the
// setup page, so that window is passed along, while the cover dialog holds all of its own.
void RefreshPaperLists(PROMPT* p) {
  if (HWND paper = p->hWnd[SLOT_PAPER]) {
    Refill(paper, p->hWnd[SLOT_SETUP], p, IDC_PAPER_SIZE, IDC_SOURCE, IDC_MEDIA);
    Refill(paper, p->hWnd[SLOT_SETUP], p, IDC_TARGET_PAPER, IDC_SOURCE, IDC_MEDIA);
  }
  if (HWND cover = p->hWnd[SLOT_COVER]) {
    Refill(cover, cover, p, 1311, 1312, 1318);
    Refill(cover, cover, p, 1314, 1315, 1332);
  }
}
