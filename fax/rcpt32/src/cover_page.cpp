// The Cover Sheet page (template 3830): the cover style, an image with its
// zoom and place (edits, spins, dragging in the preview), the blocks the
// cover page prints and the sender of this job; its apply refuses a ticked
// subject left empty.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "cover_template.h"
#include "sheet_state.h"
#include "win/commctrl.h"
#include "win/commdlg.h"
#include "win/dialog.h"
#include "win/images.h"
#include "win/winhelp.h"

namespace rcpt {
namespace {

// Runs a property sheet page that edits the working cover record held in the sheet state. The
// dialog procedure looks up the state and hands commands, spin steps, mouse messages and the apply
// to the functions above it. A change goes from its control into the record, and the off-screen
// preview is then drawn from the record. That drawing also stores the page and image rectangles,
// which dragging reads to work out new X and Y numbers. Spins and drags write to the edits, so the
// edits' change handling limits and stores their numbers too.
enum {
  kArea = 3001, kStyles = 3604, kImage = 3606, kPath = 3608, kBrowse = 3615, kZoom = 3610, kZoomSpin = 3617,
  kX = 3612, kXSpin = 3618, kY = 3614, kYSpin = 3619, kSubject = 3621, kSubjectEdit = 3622, kReceiver = 3626,
  kSender = 3623, kSenderEdit = 3624, kDateTime = 3625,
};
// A private message in the range Windows leaves to applications, from WM_APP (32768) up; a refused
// apply posts it to this page.
const UINT kFocusSubject = 32813;

// The labels and the strings they take.
const struct {
  int id;
  UINT text;
} kLabels[] = {{3602, 8046}, {kImage, 8057}, {3607, 8058}, {3609, 8059}, {3611, 8060}, {3613, 8061},
               {3620, 8062}, {kSubject, 8063}, {kReceiver, 8044}, {kSender, 8064}, {kSenderEdit, 8066},
               {kDateTime, 8065}};

// The spins and their edits' ranges.
struct Spin {
  // The range has two uses: it is set on the spin at start-up and it limits each step in
  // SpinEditValue.
  int spin, edit, min, max;
};
const Spin kSpins[] = {{kZoomSpin, kZoom, 10, 400}, {kXSpin, kX, 0, 100}, {kYSpin, kY, 0, 100}};

// Any flag other than zero ticks the box, while Checked gives exactly 1 or 0, as the test for 1 in
// ApplyCoverSheetPage needs.
void SetChecked(HWND page, int id, SHORT flag) { CheckDlgButton(page, id, flag ? BST_CHECKED : BST_UNCHECKED); }
SHORT Checked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED ? 1 : 0; }

// Brings record and controls into step after a style or box change. The ticks are read into the
// record first, and the enabling then follows the record.
void EnableCoverControls(RECEIVERSHEETINFO* state, HWND page) {
  FAXCOVERPAGEINFO& c = state->cover;
  const bool styled = c.sCOVERPAGESTYLE != 0;
  if (styled) {
    c.sCOVERPAGE_IMAGE = Checked(page, kImage);
    c.sCOVERPAGE_SUBJECT = Checked(page, kSubject);
    c.sCOVERPAGE_SENDER = Checked(page, kSender);
  } else {
    // Without a style these flags are cleared but the boxes keep their ticks, so choosing a style
    // again reads the same ticks back. The date and receiver flags are left alone.
    c.sCOVERPAGE_IMAGE = c.sCOVERPAGE_SUBJECT = c.sCOVERPAGE_SENDER = 0;
  }
  for (int id : {kImage, kSubject, kSender, kDateTime, kReceiver}) EnableWindow(GetDlgItem(page, id), styled);
  for (int id : {kPath, kBrowse, kZoom, kX, kY, kZoomSpin, kXSpin, kYSpin})
    EnableWindow(GetDlgItem(page, id), c.sCOVERPAGE_IMAGE != 0);
  EnableWindow(GetDlgItem(page, kSubjectEdit), c.sCOVERPAGE_SUBJECT != 0);
  EnableWindow(GetDlgItem(page, kSenderEdit), c.sCOVERPAGE_SENDER != 0);
  InvalidatePreview(state, page, kArea);
}

// The edit's number as it shows it: a text that is not the decimal form of
// its value becomes that number, a value above `max` becomes `max`.
UINT NormaliseNumberEdit(HWND page, int id, UINT max) {
  BOOL translated = FALSE;
  // A text that is no number, an empty edit included, reads as 0.
  const UINT value = GetDlgItemInt(page, id, &translated, FALSE);
  char text[32] = "";
  GetDlgItemTextA(page, id, text, sizeof text);
  const UINT kept = std::min(value, max);
  // With a `max` of 400, "007" becomes 7 and "450" becomes 400. Rewriting the edit sends EN_CHANGE
  // again; the nested call finds the plain form and writes nothing, which is what ends the
  // recursion.
  if (std::to_string(value) != text || value > max) SetDlgItemInt(page, id, kept, FALSE);
  // Setting the text puts the caret at the start. The numbers kept have at most three digits, so
  // position 3 is behind the last one.
  SendDlgItemMessageA(page, id, EM_SETSEL, 3, 3);
  return kept;
}

// An id other than zoom or X gives the Y field, so callers must pass one of the three.
SHORT* NumberField(FAXCOVERPAGEINFO& c, int id) {
  return id == kZoom ? &c.sCOVERPAGEIMAGEZOOM : id == kX ? &c.sCOVERPAGEIMAGEX : &c.sCOVERPAGEIMAGEY;
}

// One step of a spin: line up adds 1, line down takes 1, held to the range;
// written back, which runs the edit's change handling.
void SpinEditValue(HWND page, int code, int edit, int min, int max) {
  BOOL translated = FALSE;
  // Signed, so that a step down from 0 gives -1 and is raised to `min`; an unsigned value would
  // wrap and end at `max`.
  long value = long(GetDlgItemInt(page, edit, &translated, FALSE));
  if (code == SB_LINEUP) ++value;
  if (code == SB_LINEDOWN) --value;
  value = std::max<long>(std::min<long>(value, max), min);
  SetDlgItemInt(page, edit, UINT(value), FALSE);
}

// The open dialog for a bitmap file; the chosen path, or "" when cancelled.
std::string DlgGetFileName(HWND owner, const char* filterText, const char* extension) {
  char file[MAX_PATH] = "";
  // The name field opens with the pattern, and the same buffer receives the chosen path.
  std::snprintf(file, sizeof file, "*.%s", extension);
  // The dialog expects pairs of shown text and pattern, each ended by a null character, with one
  // more null closing the list.
  std::string filter = std::string(filterText) + '\0' + "*." + extension + '\0' + '\0';
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrDefExt = extension;
  ofn.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_LONGNAMES;
  return GetOpenFileNameA(&ofn) ? std::string(file) : std::string();
}

void InitCoverSheetPage(RECEIVERSHEETINFO* state, HWND page) {
  FAXCOVERPAGEINFO& c = state->cover;
  // Filling the edits sends EN_CHANGE, and the dialog procedure drops commands while this is set,
  // so loading does not write back into the record.
  state->initialising = true;
  for (const auto& l : kLabels) SetDlgItemTextA(page, l.id, SheetString(state, l.text).c_str());
  const int styles = cover::CoverTemplate().StyleCount();
  // Entry 0 means no cover page and style n is added as entry n. CoverSheetCommand stores the list
  // index as the style number, so this order must hold.
  SendDlgItemMessageA(page, kStyles, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(SheetString(state, 8047).c_str()));
  for (int n = 1; n <= styles; ++n) {
    // The table names nine styles; the ones after them are named alike.
    std::string name = SheetString(state, UINT(8047 + n));
    if (n > 9 || name.empty()) name = "Style " + std::to_string(n);
    SendDlgItemMessageA(page, kStyles, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
  // A style the template does not hold (any longer) is no cover page.
  if (c.sCOVERPAGESTYLE < 0 || c.sCOVERPAGESTYLE > styles) c.sCOVERPAGESTYLE = 0;
  SendDlgItemMessageA(page, kStyles, CB_SETCURSEL, WPARAM(c.sCOVERPAGESTYLE), 0);
  SetChecked(page, kImage, c.sCOVERPAGE_IMAGE);
  SetChecked(page, kSubject, c.sCOVERPAGE_SUBJECT);
  SetChecked(page, kSender, c.sCOVERPAGE_SENDER);
  SetChecked(page, kDateTime, c.sCOVERPAGE_DATETIME);
  SetChecked(page, kReceiver, c.sCOVERPAGE_RECEIVER);
  SetDlgItemTextA(page, kPath, FIELD(c, tcCOVERPAGEIMAGEPATH).c_str());
  // The corrected number goes to the edit alone. PlaceCoverImage also takes 0 as 100 and clamps to
  // 10..400, so picture and edit agree.
  SetDlgItemInt(page, kZoom, UINT(c.sCOVERPAGEIMAGEZOOM == 0 ? 100 : std::clamp<int>(c.sCOVERPAGEIMAGEZOOM, 10, 400)),
                FALSE);
  SetDlgItemInt(page, kX, UINT(std::clamp<int>(c.sCOVERPAGEIMAGEX, 0, 100)), FALSE);
  SetDlgItemInt(page, kY, UINT(std::clamp<int>(c.sCOVERPAGEIMAGEY, 0, 100)), FALSE);
  SetDlgItemTextA(page, kSubjectEdit, FIELD(c, tcCOVERPAGE_SUBJECT).c_str());
  for (const Spin& s : kSpins) SendDlgItemMessageA(page, s.spin, UDM_SETRANGE, 0, MAKELONG(s.max, s.min));
  SendDlgItemMessageA(page, kSubjectEdit, EM_LIMITTEXT, GetOSVersionCode() > 1490 ? 68 : FAX_TEXT_LIMIT, 0);
  SendDlgItemMessageA(page, kPath, EM_SETREADONLY, TRUE, 0);
  state->initialising = false;
  // Has to follow the setting of the boxes, because it reads their ticks back into the record. It
  // also draws the first preview.
  EnableCoverControls(state, page);
}

void CoverSheetCommand(RECEIVERSHEETINFO* state, HWND page, int id, int code) {
  FAXCOVERPAGEINFO& c = state->cover;
  if (id == kStyles && code == CBN_SELCHANGE) {
    const LRESULT chosen = SendDlgItemMessageA(page, kStyles, CB_GETCURSEL, 0, 0);
    // With nothing selected the index is CB_ERR, which is negative, and counts as style 0.
    c.sCOVERPAGESTYLE = SHORT(chosen < 0 ? 0 : chosen);
    EnableCoverControls(state, page);
  } else if ((id == kImage || id == kSubject || id == kSender) && code == BN_CLICKED) {
    EnableCoverControls(state, page);
  } else if ((id == kDateTime || id == kReceiver) && code == BN_CLICKED) {
    (id == kDateTime ? c.sCOVERPAGE_DATETIME : c.sCOVERPAGE_RECEIVER) = Checked(page, id);
    InvalidatePreview(state, page, kArea);
  } else if ((id == kZoom || id == kX || id == kY) && code == EN_CHANGE) {
    *NumberField(c, id) = SHORT(NormaliseNumberEdit(page, id, id == kZoom ? 400 : 100));
    InvalidatePreview(state, page, kArea);
  } else if (id == kZoom && code == EN_KILLFOCUS) {
    BOOL translated = FALSE;
    const UINT zoom = GetDlgItemInt(page, kZoom, &translated, FALSE);
    // The lower limit waits until the focus leaves, since the 1 of 150 must be accepted while
    // typing. A 5 left in the edit becomes 10.
    if (zoom < 10) SetDlgItemInt(page, kZoom, 10, FALSE);
    c.sCOVERPAGEIMAGEZOOM = SHORT(std::max<UINT>(zoom, 10));
    SendDlgItemMessageA(page, kZoom, EM_SETSEL, 3, 3);
    InvalidatePreview(state, page, kArea);
  } else if (id == kBrowse && code == BN_CLICKED) {
    const std::string path = DlgGetFileName(page, "BMP FILE(*.BMP)", "BMP").substr(0, sizeof c.tcCOVERPAGEIMAGEPATH - 1);
    SetDlgItemTextA(page, kPath, path.c_str());
    // The path was cut to one byte less than the field, so zeroing the field first leaves it a
    // closing null.
    std::memset(c.tcCOVERPAGEIMAGEPATH, 0, sizeof c.tcCOVERPAGEIMAGEPATH);
    std::memcpy(c.tcCOVERPAGEIMAGEPATH, path.data(), path.size());
    // Comes after the new path is stored and before the redraw, because DrawCoverImage loads a
    // file only when no image is held and none was tried.
    FreeCoverImage(&state->preview);
    InvalidatePreview(state, page, kArea);
  } else if (id == kSubjectEdit && code == EN_CHANGE) {
    char text[sizeof c.tcCOVERPAGE_SUBJECT] = "";
    GetDlgItemTextA(page, kSubjectEdit, text, sizeof text);
    std::memcpy(c.tcCOVERPAGE_SUBJECT, text, sizeof text);
    LimitTextLength(page, kSubjectEdit);
    InvalidatePreview(state, page, kArea);
  } else if (id == kSenderEdit && code == BN_CLICKED) {
    // The dialog is modal, so the redraw after it shows the sender as the record stands once it
    // has closed.
    DialogBoxParamA(state->instance, MAKEINTRESOURCE(3100), page, SenderDlgProc, reinterpret_cast<LPARAM>(state));
    InvalidatePreview(state, page, kArea);
  }
}

// The edges count as outside, so an empty rectangle holds no point.
bool Inside(POINT p, SHORT left, SHORT top, SHORT right, SHORT bottom) {
  return p.x > left && p.x < right && p.y > top && p.y < bottom;
}

// A mouse message of the page at a point of the preview area.
void DragImage(RECEIVERSHEETINFO* state, HWND page, UINT message, WPARAM keys, POINT at) {
  FAXCOVERPAGEINFO& c = state->cover;
  if (!c.sCOVERPAGE_IMAGE) return;
  // The stored rectangles are in pixels of the preview control, so the point is converted from
  // page coordinates first.
  MapWindowPoints(page, GetDlgItem(page, kArea), &at, 1);
  const bool onImage = Inside(at, c.rectCOVERPAGEIMAGE_left, c.rectCOVERPAGEIMAGE_top, c.rectCOVERPAGEIMAGE_right,
                              c.rectCOVERPAGEIMAGE_bottom);
  const int width = c.rectCOVERPAGE_right - c.rectCOVERPAGE_left, height = c.rectCOVERPAGE_bottom - c.rectCOVERPAGE_top;
  if (message == WM_LBUTTONDOWN) {
    if (!onImage) return;
    SetCursor(state->hand);
    state->dragging = true;
    // The offset of the pointer within the image; without it the image's corner would jump to the
    // pointer at the first move.
    state->grab = POINT{at.x - c.rectCOVERPAGEIMAGE_left, at.y - c.rectCOVERPAGEIMAGE_top};
  } else if (message == WM_LBUTTONUP) {
    state->dragging = false;
  } else if (message == WM_MOUSEMOVE) {
    // An empty page rectangle takes no drag (it would divide by zero).
    if ((keys & MK_LBUTTON) && state->dragging && width > 0 && height > 0 &&
        Inside(at, c.rectCOVERPAGE_left, c.rectCOVERPAGE_top, c.rectCOVERPAGE_right, c.rectCOVERPAGE_bottom)) {
      // The corner as a percentage of the page: with a page left of 20, a width of 200, the
      // pointer at 130 and a grab of 10, X is (130 - 10 - 20) * 100 / 200 = 50.
      const long x = (at.x - state->grab.x - c.rectCOVERPAGE_left) * 100L / width;
      const long y = (at.y - state->grab.y - c.rectCOVERPAGE_top) * 100L / height;
      // A corner pulled past the left or top edge is negative and would become huge as an unsigned
      // number. Setting the edit runs its change handling, which stores the number.
      SetDlgItemInt(page, kX, UINT(std::max<long>(x, 0)), FALSE);
      SetDlgItemInt(page, kY, UINT(std::max<long>(y, 0)), FALSE);
      SetCursor(state->hand);
    } else if (!onImage) {
      SetCursor(state->arrow);
      // Going on after this takes a new press on the image.
      state->dragging = false;
    } else {
      SetCursor(state->hand);
    }
  }
}

BOOL ApplyCoverSheetPage(RECEIVERSHEETINFO* state, HWND page) {
  const FAXCOVERPAGEINFO& c = state->cover;
  // The flag is 0 when no style is chosen, so an empty subject passes then.
  if (c.sCOVERPAGE_SUBJECT == 1 && c.tcCOVERPAGE_SUBJECT[0] == '\0') {
    ErrorBox(page, state, 8507);
    // Posted, so that the focus moves after the apply notification has been answered.
    PostMessageA(page, kFocusSubject, 0, 0);
    return FALSE;
  }
  SaveReceiverState(state, kCoverPage);
  return TRUE;
}

}  // namespace

INT_PTR CALLBACK CoverSheetPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    if (RECEIVERSHEETINFO* state = AttachPageWindow(page, lParam, kCoverPage)) InitCoverSheetPage(state, page);
    return TRUE;
  }
  RECEIVERSHEETINFO* state = StateOf(page);
  if (!state) return FALSE;
  switch (message) {
    case WM_COMMAND:
      if (!state->initialising) CoverSheetCommand(state, page, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_NOTIFY: {
      const auto* n = reinterpret_cast<const NMHDR*>(lParam);
      if (n->code == UDN_DELTAPOS) {
        // A spin's step, as the line up and line down of its scroll bar.
        const auto* step = reinterpret_cast<const NMUPDOWN*>(lParam);
        for (const Spin& s : kSpins)
          if (int(n->idFrom) == s.spin)
            SpinEditValue(page, step->iDelta > 0 ? SB_LINEUP : SB_LINEDOWN, s.edit, s.min, s.max);
        SetWindowLongPtrA(page, DWLP_MSGRESULT, TRUE);  // the spin keeps no number of its own
        return TRUE;
      }
      // This value is zero, which also lets other page notifications such as PSN_KILLACTIVE go
      // through. The invalid result keeps the sheet open on this page.
      LONG_PTR result = PSNRET_NOERROR;
      if (n->code == PSN_HELP) ShowPageHelp(state, page, 600);
      if (n->code == PSN_APPLY && !ApplyCoverSheetPage(state, page)) result = PSNRET_INVALID_NOCHANGEPAGE;
      SetWindowLongPtrA(page, DWLP_MSGRESULT, result);
      return TRUE;
    }
    case WM_HELP:
      ShowContextHelp(state, page, reinterpret_cast<const HELPINFO*>(lParam));
      return TRUE;
    case WM_DRAWITEM: {
      const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (d->CtlID != kArea) return FALSE;
      // Painting normally just copies the kept bitmap; it is drawn here when none exists yet.
      if (!state->preview.dc) DrawCoverPreview(state, page);
      PaintCoverPreview(state, d->hDC, d->rcItem);
      return TRUE;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      // The casts through short keep coordinates left of or above the page negative.
      DragImage(state, page, message, wParam, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return TRUE;
    default:
      if (message == kFocusSubject) {
        SetFocus(GetDlgItem(page, kSubjectEdit));
        SendDlgItemMessageA(page, kSubjectEdit, EM_SETSEL, 0, 0);
        return TRUE;
      }
      return FALSE;
  }
}

}  // namespace rcpt
