// The person dialog (template 3301): add a person or edit one; the name is
// fixed while editing. Company and department offer every value of the book.
#include "faxbook/ui.h"

namespace faxbook {
namespace {

constexpr int kFieldIds[kPersonFields] = {3304, 3306, 3308, 3310, 3312, 3314, 3316};
enum : int { kOk = 3002, kName = 3304, kCompany = 3306, kDepartment = 3308, kPhone = 3310, kFax = 3312, kEmail = 3314 };
constexpr int kDuplicateQuestion = 8514;  // "... add this user anyway?"

struct PersonDialog {
  HINSTANCE res;
  AddressBook* book;
  int pos;     // the person edited, -1 to add
  int result;  // the person's position after OK
};

std::string FieldText(HWND dlg, int id) {
  char text[66] = "";
  GetDlgItemTextA(dlg, id, text, sizeof text);
  return text;
}

void Init(HWND dlg, PersonDialog* d) {
  const int combos[] = {kCompany, kDepartment};
  for (int i = 0; i < 2; ++i) {
    for (const std::string& v : DistinctValues(*d->book, i + 1))
      SendDlgItemMessageA(dlg, combos[i], CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(v.c_str()));
  }
  for (int f = 0; f < kPersonFields; ++f) {
    SetDlgItemTextA(dlg, 3303 + 2 * f, LoadText(d->res, 8012 + f).c_str());
    const bool combo = kFieldIds[f] == kCompany || kFieldIds[f] == kDepartment;
    SendDlgItemMessageA(dlg, kFieldIds[f], combo ? CB_LIMITTEXT : EM_LIMITTEXT, FAX_TEXT_LIMIT, 0);
  }
  SetDlgItemTextA(dlg, kOk, LoadText(d->res, 8081).c_str());
  SetDlgItemTextA(dlg, IDCANCEL, LoadText(d->res, 8082).c_str());
  if (d->pos >= 0) {
    SetWindowTextA(dlg, LoadText(d->res, 8030).c_str());
    const USERINFO& p = d->book->persons[size_t(d->pos)];
    for (int f = 0; f < kPersonFields; ++f) SetDlgItemTextA(dlg, kFieldIds[f], Text(PersonField(p, f), sizeof p.UserName).c_str());
    EnableWindow(GetDlgItem(dlg, kName), FALSE);
  } else {
    SetWindowTextA(dlg, LoadText(d->res, 8090).c_str());
  }
}

bool CheckInput(HWND dlg, PersonDialog* d) {
  if (FieldText(dlg, kName).empty()) {
    Ask(dlg, d->res, LoadText(d->res, 8510), 8068, MB_OK | MB_ICONERROR);
    return false;
  }
  if (FieldText(dlg, kFax).empty()) {
    Ask(dlg, d->res, LoadText(d->res, 8509), 8068, MB_OK | MB_ICONERROR);
    return false;
  }
  if (d->pos >= 0 || FindPersonByName(*d->book, FieldText(dlg, kName)) < 0) return true;
  const std::string q = LoadText(d->res, 8035) + "\n" + LoadText(d->res, kDuplicateQuestion);
  return Ask(dlg, d->res, q, 8068, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void Save(HWND dlg, PersonDialog* d) {
  USERINFO fields{};
  for (int f = 0; f < kPersonFields; ++f) SetText(PersonField(fields, f), sizeof fields.UserName, FieldText(dlg, kFieldIds[f]));
  if (d->pos >= 0) {
    SetPersonFields(*d->book, d->pos, fields);
    d->result = d->pos;
  } else {
    d->result = AddPerson(*d->book, fields);
  }
}

INT_PTR CALLBACK PersonProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dlg, DWLP_USER, lParam);
    Init(dlg, reinterpret_cast<PersonDialog*>(lParam));
    return TRUE;
  }
  auto* d = reinterpret_cast<PersonDialog*>(GetWindowLongPtrA(dlg, DWLP_USER));
  if (!d || message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == EN_CHANGE) {
    if (id == kPhone || id == kFax) CheckTelNumber(dlg, id);
    if (id == kEmail) CheckEmailAddr(dlg, id);
    return TRUE;
  }
  if (id == kOk && HIWORD(wParam) == BN_CLICKED) {
    if (!CheckInput(dlg, d)) return TRUE;
    Save(dlg, d);
    EndDialog(dlg, 0);
  } else if (id == IDCANCEL) {
    EndDialog(dlg, 0);
  }
  return TRUE;
}

}  // namespace

int RunPersonDialog(HWND owner, HINSTANCE res, AddressBook& book, int pos) {
  PersonDialog d{res, &book, pos, -1};
  DialogBoxParamA(res, MAKEINTRESOURCE(3301), owner, PersonProc, reinterpret_cast<LPARAM>(&d));
  return d.result;
}

}  // namespace faxbook
