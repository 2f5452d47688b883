// The paper page (template 3101, page index 0, help context 100): the
// shared handlers, the help hot spots and the summary. Choosing the paper,
// the orientation and the resolution is not built yet; the page shows its
// controls and applies nothing.
#include "sheet.h"

namespace {
const int kHotSpots[] = {1025, 1028, 1026, 0};
}

extern "C" INT_PTR CALLBACK ZRB_GUIPAPERDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR answer = Generic_PageMessage(hDlg, message, wParam, lParam, PAGE_PAPER, HELP_PAPER, kHotSpots);
  if (message == WM_INITDIALOG) UpdateSummary(hDlg, nullptr, PromptOf(hDlg), TRUE);
  if (NotifyCode(message, lParam) == PSN_APPLY) return TRUE;
  return answer;
}
