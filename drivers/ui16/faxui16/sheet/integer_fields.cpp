// The clamped procedure of the fax pages' integer edit fields.
#include "control_helpers.h"

namespace {

struct FieldRange {
  int id;
  int min, max, home;
};

// The ranges of the subclassed fields; 1012's depends on the page language.
FieldRange RangeOf(int id, const PROMPT* prompt) {
  bool pdl3 = prompt && prompt->lpPrnInfo && prompt->lpPrnInfo->sPDL == 3;
  static const FieldRange kRanges[] = {
      {1010, 1, 32767, 1}, {1013, 2, 300, 72}, {1014, 0, 1000, 45}, {1015, 0, 100, 25},
  };
  if (id == 1012) return pdl3 ? FieldRange{1012, 20, 500, 100} : FieldRange{1012, 25, 400, 100};
  for (const FieldRange& r : kRanges)
    if (r.id == id) return r;
  return FieldRange{0, 0, 0, 0};
}

}  // namespace

LRESULT CALLBACK EditProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND dialog = GetParent(hWnd);
  PROMPT* prompt = PromptOf(dialog);
  FieldRange range = RangeOf(GetDlgCtrlID(hWnd), prompt);
  bool steps = wParam == VK_END || wParam == VK_HOME || wParam == VK_UP || wParam == VK_DOWN;
  if (message == WM_KEYDOWN && range.id && steps) {
    BOOL ok;
    int value = static_cast<int>(GetDlgItemInt(dialog, range.id, &ok, TRUE));
    long long result = value;
    if (wParam == VK_END) result = range.max;
    if (wParam == VK_HOME) result = range.home;
    if (wParam == VK_UP) result = static_cast<long long>(value) + 1;
    if (wParam == VK_DOWN) result = static_cast<long long>(value) - 1;
    int clamped = ClampValue(result, range.min, range.max);
    if (clamped != value) SetDlgItemInt(dialog, range.id, static_cast<UINT>(clamped), TRUE);
    return 0;
  }
  return prompt && prompt->pfnOldEditProc ? CallWindowProcA(prompt->pfnOldEditProc, hWnd, message, wParam, lParam) : 0;
}
