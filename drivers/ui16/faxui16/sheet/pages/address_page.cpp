// The address-book page (template 3201, page index 3, help context 300):
// its changed flag follows the address book's, and its apply clears both
// without committing the settings (the address book is stored apart).
#include "sheet.h"

extern "C" INT_PTR CALLBACK ZRB_GUIADDRESSDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR answer = Generic_PageMessage(hDlg, message, wParam, lParam, PAGE_ADDRESS, HELP_ADDRESS);
  PROMPT* p = PromptOf(hDlg);
  if (!p) return answer;
  if (message == WM_COMMAND) MarkPage(hDlg, p, PAGE_ADDRESS, p->bAddressChanged);
  if (NotifyCode(message, lParam) == PSN_APPLY) {
    p->bAddressChanged = 0;
    p->bChanged[PAGE_ADDRESS] = 0;
    return TRUE;
  }
  return answer;
}
