// The expert editor of the settings record (template 3000).
#include "dialogs.h"
#include "sheet.h"
#include "win/resource.h"

extern "C" INT_PTR CALLBACK GUIDEVMODEDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  static const DIALOGBUTTON kButtons[] = {{IDCANCEL, -1}, {1703, -1}, {0, 0}};
  return ModalSheetDialog(hDlg, message, wParam, lParam, nullptr, kButtons);
}
