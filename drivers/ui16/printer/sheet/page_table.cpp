// The printer build's page table and the rules that include its rows (the
// context help table is help_table.cpp).
#include "sheet.h"

// The Settings page (slot 15) is offered only where the driver INI allows
// editing the settings record ([PrinterDriver] "AllowEditDEVMODE"); the
// expert editor is reached from it.
const DIALOGPAGE Dialog_page[] = {
    {SLOT_SETUP, IDS_SETUP, IDD_SETUP, 0, GUISETUPDLGPROC, Setup_WM_COMMAND, nullptr},
    {SLOT_PAPER, IDS_PAPER, IDD_PAPER, 0, GUIPAPERDLGPROC, Paper_WM_COMMAND, nullptr},
    {SLOT_COLOUR, IDS_COLOUR, IDD_COLOUR, 0, GUICOLORDLGPROC, Colour_WM_COMMAND, nullptr},
    {SLOT_COLOUR, IDS_COLOUR_IMAGE, IDD_COLOUR_IMAGE, 0, GUICOLORDLGPROC, Colour_WM_COMMAND, nullptr},
    {SLOT_FONTS, IDS_FONTS, IDD_FONTS, 0, GUIFONTSDLGPROC, Fonts_WM_COMMAND, nullptr},
    {SLOT_OPTIONS, IDS_OPTIONS, IDD_OPTIONS, 0, GUIOPTIONSDLGPROC, Options_WM_COMMAND, nullptr},
    {SLOT_SETTINGS, IDS_SETTINGS, IDD_SETTINGS, 0, GUISETTINGSDLGPROC, Settings_WM_COMMAND, nullptr},
    {0, 0, 0, 0, nullptr, nullptr, nullptr},
};

bool PageIncluded(const PROMPT* p, const DIALOGPAGE& row) {
  const PRNINFO* info = p->lpPrnInfo;
  switch (row.sidTitle) {
    case IDS_SETUP:
    case IDS_PAPER:
      return true;
    case IDS_COLOUR:
      return info && info->sColorMode == COLORMODE_COLOR && info->sPDL != 3;
    case IDS_COLOUR_IMAGE:
      return info && info->sPDL == 3;
    case IDS_FONTS:
      return info && info->sNumResidentFonts > 0 && p->lpFontList;
    case IDS_OPTIONS:
      return info && (info->lpOutputDest || info->lpOptions ||
                      (info->dwNativeSrc | info->dwNativeDst | info->dwNativeOpt | info->dwPreSrc | info->dwPreDst |
                       info->dwPreOpt) != 0);
    case IDS_SETTINGS:
      return p->bAllowEditDevmode != 0;
  }
  return false;
}
