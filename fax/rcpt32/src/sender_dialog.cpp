// The Sender Information dialog (template 3100): the sender of this job's
// cover page, in the working cover record. OK takes the seven edits, Cancel
// leaves the record as it was.
#include <cstring>

#include "sheet_state.h"
#include "win/dialog.h"

namespace rcpt {
namespace {

// Fills the dialog's edits from state->cover.SenderInfo and writes them back when OK is clicked.
// SenderDlgProc keeps the state pointer it gets at WM_INITDIALOG in DWLP_USER and passes later
// commands on with it. Until OK nothing is written to the record, so Cancel has nothing to undo.
// An edit is tied to its field by kEdits and FieldOf, which must be kept in step.
const int kOk = 3002;

// The sender's field behind an edit.
char* FieldOf(USERINFO& u, int edit) {
  switch (edit) {
    case 3103: return u.UserName;
    case 3105: return u.Company;
    case 3107: return u.Department;
    case 3109: return u.Phone;
    case 3111: return u.Fax;
    case 3113: return u.Email;
    // Takes 3115, and also any id not named above.
    default: return u.Address;
  }
}

const int kEdits[] = {3103, 3105, 3107, 3109, 3111, 3113, 3115};

bool IsNumberEdit(int edit) { return edit == 3109 || edit == 3111; }

void CentreOnDisplay(HWND dialog) {
  RECT r{};
  GetWindowRect(dialog, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0,
               0, SWP_NOSIZE | SWP_NOZORDER);
}

void InitSenderDialog(RECEIVERSHEETINFO* state, HWND dialog) {
  CentreOnDisplay(dialog);
  SetWindowTextA(dialog, SheetString(state, 8011).c_str());
  // Each label's id is one below its edit's: i = 3 puts string 8015 on label 3108, beside edit
  // 3109.
  for (int i = 0; i < 7; ++i) SetDlgItemTextA(dialog, 3102 + 2 * i, SheetString(state, UINT(8012 + i)).c_str());
  SetDlgItemTextA(dialog, kOk, SheetString(state, 8081).c_str());
  SetDlgItemTextA(dialog, IDCANCEL, SheetString(state, 8082).c_str());
  USERINFO& s = state->cover.SenderInfo;
  const bool nt = GetOSVersionCode() > 1490;
  for (int edit : kEdits) {
    // UserName's width serves for all seven fields here and in SenderCommand, so they must be
    // equally wide.
    SetDlgItemTextA(dialog, edit, FieldText(FieldOf(s, edit), sizeof s.UserName).c_str());
    const bool wide = edit == 3103 || edit == 3105 || edit == 3107 || edit == 3115;
    SendDlgItemMessageA(dialog, edit, EM_LIMITTEXT, wide && nt ? 68 : FAX_TEXT_LIMIT, 0);
  }
}

void SenderCommand(RECEIVERSHEETINFO* state, HWND dialog, int id, int code) {
  if (id == kOk && code == BN_CLICKED) {
    USERINFO& s = state->cover.SenderInfo;
    for (int edit : kEdits) {
      char text[sizeof s.UserName] = "";
      GetDlgItemTextA(dialog, edit, text, sizeof text);
      // Copies the whole zero-filled buffer, so nothing of a longer old text stays behind the new
      // one.
      std::memcpy(FieldOf(s, edit), text, sizeof text);
    }
    EndDialog(dialog, IDOK);
  } else if (id == IDCANCEL && code == BN_CLICKED) {
    EndDialog(dialog, IDCANCEL);
  } else if (code == EN_CHANGE) {
    if (IsNumberEdit(id)) FilterPhoneNumber(dialog, id);
    else if (id == 3113) FilterEmailAddress(dialog, id);
    else if (id >= 3103 && id <= 3115) LimitTextLength(dialog, id);
  }
}

}  // namespace

INT_PTR CALLBACK SenderDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    if (auto* state = reinterpret_cast<RECEIVERSHEETINFO*>(lParam)) InitSenderDialog(state, dialog);
    return TRUE;
  }
  auto* state = reinterpret_cast<RECEIVERSHEETINFO*>(GetWindowLongPtrA(dialog, DWLP_USER));
  // An edit may send commands before WM_INITDIALOG, when the stored pointer is still null.
  if (message == WM_COMMAND && state) {
    SenderCommand(state, dialog, LOWORD(wParam), HIWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

}  // namespace rcpt
