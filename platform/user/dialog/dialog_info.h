// What the dialog manager keeps per dialog window, beside the window
// record: its base units, its default button, and how a modal run ends.
// Internal to the platform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win/dialog.h"

namespace mfp::user {

struct DialogInfo {
  int baseX = 8, baseY = 16;  // pixels per 4 horizontal and 8 vertical dialog units
  int defaultId = IDOK;
  int templateId = 0;  // the resource id it was made from, 0 for one in memory
  bool modal = false;
  bool messageBox = false;  // a UI script plays it only when a `dialog` statement names it
  bool ended = false;
  INT_PTR result = 0;
};

// The dialog's record (a property of the window), or null for a window
// that is not a dialog of the dialog manager.
DialogInfo* InfoOf(HWND dialog);
void AttachInfo(HWND dialog, DialogInfo* info);
// At WM_NCDESTROY.
void DropInfo(HWND dialog);

// v * num / den rounded half away from zero, as MulDiv does.
inline int ScaleRounded(int v, int num, int den) {
  long long p = static_cast<long long>(v) * num;
  long long half = den / 2;
  return static_cast<int>(p >= 0 ? (p + half) / den : (p - half) / den);
}

// The base units of a template's font: 6 x 13 for 8 points, scaled for
// other sizes; 8 x 16 (the system font) without one.
void BaseUnitsFor(int pointSize, bool hasFont, int& baseX, int& baseY);

// Makes a dialog from `size` bytes of template (modal: run by the modal
// loop, which shows it); null with the error set when it cannot be made.
HWND CreateDialogFromTemplate(HINSTANCE instance, const void* data, size_t size, HWND owner, DLGPROC proc,
                              LPARAM param, bool modal);
// The same from a template already read and checked.
struct DialogTemplate;
HWND CreateDialogFromRecord(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param,
                            bool modal);
// The modal loop (win/dialog.h) of a dialog made modal; destroys it at the
// end and answers what EndDialog was given.
INT_PTR RunModalDialog(HWND dialog, HWND owner);
// A dialog template of a module's resources and its size.
bool FindDialogTemplate(HINSTANCE instance, LPCSTR name, const void** data, size_t* size);

// The number of a MAKEINTRESOURCE name, 0 for a text.
inline int ResourceNumber(LPCSTR name) {
  auto v = reinterpret_cast<uintptr_t>(name);
  return v < 0x10000 ? static_cast<int>(v) : 0;
}

// The process's dialog driver (a UI script), null when none is installed.
mfp::DialogDriver* CurrentDialogDriver();

// The dialog's items in tab order: its controls, with those of a shown
// control parent (a property page) in its place (navigation.cpp).
std::vector<HWND> DialogItems(HWND dialog);
// The focus moved to an item as the keyboard moves it (an edit's text
// selected whole).
void FocusDialogItem(HWND item);
// The mnemonic an item's text marks ("&x", upper case), 0 for none.
BYTE MnemonicOf(const char* text);
// A mnemonic typed in the dialog (mnemonics.cpp); false when no item
// marks it.
bool PressMnemonic(HWND dialog, HWND focus, BYTE typed);

// Keeps the text of the thread's last refused dialog and writes it to stderr.
void SetDialogError(const std::string& text);
void ClearDialogError();

}  // namespace mfp::user
