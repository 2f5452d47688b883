// What every page of the printer sheet does alike: its initialisation (the
// shared one, the texts of controls 5001, 5705 and 5706, the settings-set
// list, the easy-set controls and the view switch where the page has
// them), the easy-set controls, the view switch and the preview when the
// page becomes active, and the messages left to the shared handlers.
#pragma once

#include "sheet_state.h"

void InitPrinterPage(HWND hDlg, LPPROPSHEETPAGEA page, int slot);

// The messages a printer page leaves to the frame: WM_INITDIALOG,
// set-active, and what the shared handlers take (help with
// `helpContext`, mouse, paint, destroy). Answers what the page answers.
INT_PTR PrinterPageMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, int slot, DWORD helpContext,
                           const int* hotSpots = nullptr);
