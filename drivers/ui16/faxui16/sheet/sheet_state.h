// The sheet state record `prompt`: one per sheet instance, reached from
// every page and dialog through the dialog's user word (DWLP_USER). The
// fields here are the ones the control helpers read; the sheet machinery
// adds the rest of the record. It lives only in memory.
#pragma once

#include "ui16/xpi.h"
#include "win/dialog.h"

struct PROMPT {
  HINSTANCE hResource = nullptr;   // the language resource module
  char tcDot[4] = ".";             // the locale's decimal separator
  PRNINFO* lpPrnInfo = nullptr;    // the model description, null when none
  WNDPROC pfnOldEditProc = nullptr;  // the subclassed edit fields' own procedure
};

// The record of the sheet a dialog belongs to, or null.
inline PROMPT* PromptOf(HWND dialog) {
  return dialog ? reinterpret_cast<PROMPT*>(GetWindowLongPtrA(dialog, DWLP_USER)) : nullptr;
}
