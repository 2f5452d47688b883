// The easy sets' two confirmation dialogs: saving (template 8009, its text
// by the save mode: all slots used, the reserved name, or a name that
// exists) and deleting (template 8008).
#include "easy_set_controls.h"
#include "sheet.h"
#include "ui16/sheet_controls.h"
#include "win/resource.h"
#include "win/strings.h"

namespace {

constexpr int kText = 1886, kText2 = 1887, kOk = 1702, kCancel = 1703, kYes = 1733, kNo = 1734;

void InitSave(HWND hDlg, PROMPT* p) {
  char title[128] = {};
  LoadStringA(p->hResource, IDS_EASY_SAVE_TITLE, title, sizeof title);
  SetWindowTextA(hDlg, title);
  // Only a taken name is a question: text 5515 with Yes and No. Full slots give 5516 and any other
  // save mode gives 5517, both with OK alone.
  const bool question = p->sSaveMode == kEasySetNameTaken;
  SetDlgItemString(hDlg, p, kText, p->sSaveMode == kEasySetsFull ? 5516 : question ? 5515 : 5517);
  ShowControl(hDlg, kOk, !question);
  ShowControl(hDlg, kYes, question);
  ShowControl(hDlg, kNo, question);
  // The control ids double as string ids, so a button's number must stay the number of its caption
  // in the string resources.
  for (int id : {kOk, kYes, kNo}) SetDlgItemString(hDlg, p, id, UINT(id));
  PositionWindow(hDlg, -1, -1);
}

void InitDelete(HWND hDlg, PROMPT* p) {
  char title[128] = {};
  LoadStringA(p->hResource, IDS_EASY_DELETE_TITLE, title, sizeof title);
  SetWindowTextA(hDlg, title);
  SetDlgItemString(hDlg, p, kText, 5513);
  SetDlgItemString(hDlg, p, kText2, 5514);
  // OK and Cancel are both offered here, so deleting can still be declined.
  for (int id : {kOk, kCancel}) SetDlgItemString(hDlg, p, id, UINT(id));
  PositionWindow(hDlg, -1, -1);
}

}  // namespace

extern "C" INT_PTR CALLBACK GUISAVESETSCONFIRMDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  // Yes is the one button paired with 0; OK, No and Cancel carry -1, so merely acknowledging a
  // message does not count as consent. The {0, 0} pair ends the table.
  static const DIALOGBUTTON kButtons[] = {{kYes, 0}, {IDCANCEL, -1}, {kOk, -1}, {kNo, -1}, {0, 0}};
  // The init callback receives the base type, so the cast holds only if the dialog was started
  // with a PROMPT.
  return ModalSheetDialog(
      hDlg, message, wParam, lParam, [](HWND d, SHEETBASE* s) { InitSave(d, static_cast<PROMPT*>(s)); }, kButtons);
}

extern "C" INT_PTR CALLBACK GUIWARNINGCONFIRMDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  static const DIALOGBUTTON kButtons[] = {{kOk, 0}, {IDCANCEL, -1}, {kCancel, -1}, {0, 0}};
  return ModalSheetDialog(
      hDlg, message, wParam, lParam, [](HWND d, SHEETBASE* s) { InitDelete(d, static_cast<PROMPT*>(s)); }, kButtons);
}
