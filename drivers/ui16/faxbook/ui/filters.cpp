// Input filters of number and e-mail fields, and the CSV file dialog.
#include <cstring>

#include "faxbook/ui.h"
#include "win/commdlg.h"

namespace faxbook {
namespace {

// The records' code page has one byte a character, so exactly one byte is
// removed (a rule of "two bytes from code 130 on" would eat the letter after
// every accented one).
int Filter(HWND dialog, int edit, bool (*allowed)(unsigned char)) {
  char text[256] = "";
  GetDlgItemTextA(dialog, edit, text, sizeof text);
  const size_t n = std::strlen(text);
  for (size_t i = 0; i < n; ++i) {
    if (allowed(static_cast<unsigned char>(text[i]))) continue;
    std::memmove(text + i, text + i + 1, n - i);
    SetDlgItemTextA(dialog, edit, text);
    SendDlgItemMessageA(dialog, edit, EM_SETSEL, WPARAM(i), LPARAM(i));
    return 0;
  }
  return 1;
}

bool TelCharacter(unsigned char c) { return (c >= '0' && c <= '9') || std::strchr("-+ *#P", c) != nullptr; }
bool MailCharacter(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c && std::strchr("@_-.", c));
}

}  // namespace

int CheckTelNumber(HWND dialog, int edit) { return Filter(dialog, edit, TelCharacter); }
int CheckEmailAddr(HWND dialog, int edit) { return Filter(dialog, edit, MailCharacter); }

std::string DlgGetFileName(HWND owner, int mode) {
  char file[MAX_PATH] = "*.CSV";
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = "CSV FILE(*.CSV)\0*.CSV\0";
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrDefExt = "CSV";
  ofn.Flags = OFN_PATHMUSTEXIST | OFN_LONGNAMES | (mode == 1 ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  const BOOL chosen = mode == 1 ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
  return chosen ? std::string(file) : std::string();
}

}  // namespace faxbook
