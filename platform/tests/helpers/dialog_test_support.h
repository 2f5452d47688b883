// The dialog the dialog and UI script tests share, and a dialog procedure
// that records the buttons pressed and ends as told.
#pragma once

#include <string>
#include <vector>

#include "dialog_template_builder.h"

namespace mfp::test {

namespace settings_ids {
constexpr int kName = 101, kNote = 102, kFax = 103, kA4 = 105, kLetter = 106;
}
using namespace settings_ids;

// A dialog of a name edit, a check box, two radio buttons, OK and Cancel.
inline std::vector<BYTE> SettingsTemplate() {
  return TemplateBuilder("Settings", 200, 100)
      .Item({"static", -1, 5, 5, 40, 8, SS_LEFT, "Name:"})
      .Item({"edit", kName, 50, 5, 100, 12, WS_TABSTOP | WS_BORDER, "Anna"})
      .Item({"static", kNote, 5, 20, 40, 8, SS_LEFT, "note"})
      .Item({"button", kFax, 50, 20, 80, 10, BS_AUTOCHECKBOX | WS_TABSTOP, "Fax"})
      .Item({"button", kA4, 50, 35, 60, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, "A4"})
      .Item({"button", kLetter, 50, 47, 60, 10, BS_AUTORADIOBUTTON, "Letter"})
      .Item({"button", IDOK, 40, 80, 50, 14, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, "OK"})
      .Item({"button", IDCANCEL, 100, 80, 50, 14, BS_PUSHBUTTON | WS_TABSTOP, "Cancel"})
      .Bytes();
}

// How the test dialog procedure behaves, and what it saw.
struct Behaviour {
  bool endOnOk = true;
  bool endOnCancel = true;
  LPARAM initParam = 0;
  std::string nameAtOk;
  std::vector<WPARAM> commands;
};

inline INT_PTR CALLBACK TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* b = reinterpret_cast<Behaviour*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      reinterpret_cast<Behaviour*>(lParam)->initParam = lParam;
      CheckRadioButton(dialog, kA4, kLetter, kA4);
      return TRUE;
    case WM_COMMAND: {
      if (!b || HIWORD(wParam) != BN_CLICKED) return FALSE;  // the edit's notifications
      b->commands.push_back(wParam);
      if (LOWORD(wParam) == IDOK && b->endOnOk) {
        char text[64];
        GetDlgItemTextA(dialog, kName, text, sizeof text);
        b->nameAtOk = text;
        EndDialog(dialog, 42);
      } else if (LOWORD(wParam) == IDCANCEL && b->endOnCancel) {
        EndDialog(dialog, IDCANCEL);
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace mfp::test
