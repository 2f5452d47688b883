// What the common dialogs' forms share: a template record made in code with
// items of the dialog layer's own classes, and the thread's last error.
#pragma once

#include <string>

#include "../dialog/dialog_info.h"
#include "../dialog/template.h"
#include "win/commdlg.h"

namespace mfp::user {

inline DialogItemTemplate FormItem(const char* cls, int id, int x, int y, int cx, int cy, DWORD style,
                                   const char* text) {
  DialogItemTemplate i;
  i.className = cls;
  i.id = id;
  i.x = x;
  i.y = y;
  i.cx = cx;
  i.cy = cy;
  i.style = style | WS_CHILD | WS_VISIBLE;
  i.text = text;
  return i;
}

// A modal form of cx x cy dialog units in 8-point "MS Sans Serif".
inline DialogTemplate FormTemplate(const std::string& caption, int cx, int cy) {
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK;
  t.cx = cx;
  t.cy = cy;
  t.pointSize = 8;
  t.face = "MS Sans Serif";
  t.caption = caption;
  return t;
}

// The window's text.
inline std::string FormText(HWND h) {
  std::string s(static_cast<size_t>(GetWindowTextLengthA(h)) + 1, '\0');
  s.resize(static_cast<size_t>(GetWindowTextA(h, s.data(), static_cast<int>(s.size()))));
  return s;
}

// The reason the thread's last common dialog answered FALSE (0 after a
// Cancel); every common dialog sets it.
DWORD& CommonDialogError();

// Clears the thread's error, then refuses (FALSE, with the error) a record
// shorter than the dialog's, or a hook or custom template it asks for.
inline bool FormCallAccepted(DWORD size, DWORD needed, DWORD flags, DWORD hookFlag, DWORD templateFlag) {
  DWORD& error = CommonDialogError();
  error = 0;
  if (size < needed) error = CDERR_STRUCTSIZE;
  else if (flags & hookFlag) error = CDERR_NOHOOK;
  else if (flags & templateFlag) error = CDERR_NOTEMPLATE;
  return error == 0;
}

// Runs a form as a modal dialog of `owner`, `data` its procedure's
// WM_INITDIALOG argument; answers what the form ended with (-1 when it
// could not be made).
inline INT_PTR RunForm(const DialogTemplate& form, HWND owner, DLGPROC proc, void* data) {
  HWND dialog = CreateDialogFromRecord(nullptr, form, owner, proc, reinterpret_cast<LPARAM>(data), true);
  return dialog ? RunModalDialog(dialog, owner) : -1;
}

}  // namespace mfp::user
