// The about tab (device template 3501, page index 7, no help button): the
// shared handlers and the logo link. Its version texts are not filled yet.
#include "sheet.h"

extern "C" INT_PTR CALLBACK ZRB_GUIABOUTTABDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR answer = Generic_PageMessage(hDlg, message, wParam, lParam, PAGE_ABOUT, 0);
  if (NotifyCode(message, lParam) == PSN_APPLY) return TRUE;
  return answer;
}
