// The CSV import's dialogs: the column mapping (3850) and the duplicate
// question (3870), and the messages of an import and an export.
#include "faxbook/csv.h"
#include "faxbook/import.h"
#include "faxbook/ui.h"

namespace faxbook {
namespace {

constexpr int kMapLists[kPersonFields] = {3851, 3306, 3308, 3852, 3853, 3854, 3855};
enum : int { kOk = 3002 };

struct MappingDialog {
  HINSTANCE res;
  const CsvTable* table;
  ColumnMap map;
};

INT_PTR CALLBACK MappingProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dlg, DWLP_USER, lParam);
    auto* d = reinterpret_cast<MappingDialog*>(lParam);
    SetWindowTextA(dlg, LoadText(d->res, 8092).c_str());
    SetDlgItemTextA(dlg, kOk, LoadText(d->res, 8081).c_str());
    SetDlgItemTextA(dlg, IDCANCEL, LoadText(d->res, 8082).c_str());
    const auto titles = OfferedTitles(*d->table);
    for (int f = 0; f < kPersonFields; ++f) {
      SetDlgItemTextA(dlg, 3303 + 2 * f, LoadText(d->res, 8012 + f).c_str());
      HWND list = GetDlgItem(dlg, kMapLists[f]);
      SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadText(d->res, 8034).c_str()));
      SendMessageA(list, CB_SETITEMDATA, 0, LPARAM(-1));
      for (const auto& [column, title] : titles) {
        const int item = int(SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title.c_str())));
        SendMessageA(list, CB_SETITEMDATA, WPARAM(item), LPARAM(column));
      }
      SendMessageA(list, CB_SETCURSEL, 0, 0);
    }
    return TRUE;
  }
  auto* d = reinterpret_cast<MappingDialog*>(GetWindowLongPtrA(dlg, DWLP_USER));
  if (!d || message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == CBN_SELCHANGE) {
    for (int f = 0; f < kPersonFields; ++f) {
      if (kMapLists[f] != id) continue;
      const LRESULT item = SendDlgItemMessageA(dlg, id, CB_GETCURSEL, 0, 0);
      d->map.column[f] = item == CB_ERR ? -1 : int(SendDlgItemMessageA(dlg, id, CB_GETITEMDATA, WPARAM(item), 0));
    }
    return TRUE;
  }
  if (id == kOk && HIWORD(wParam) == BN_CLICKED) {
    if (!d->map.Complete()) {
      Ask(dlg, d->res, LoadText(d->res, 8506), 8068, MB_OK | MB_ICONERROR);
      return TRUE;
    }
    EndDialog(dlg, 1);
  } else if (id == IDCANCEL) {
    d->map = ColumnMap{};
    EndDialog(dlg, 0);
  }
  return TRUE;
}

struct DuplicateDialog {
  HINSTANCE res;
  const USERINFO* existing;
  const USERINFO* read;
};

INT_PTR CALLBACK DuplicateProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* d = reinterpret_cast<DuplicateDialog*>(lParam);
    SetWindowTextA(dlg, LoadText(d->res, 8110).c_str());
    const int texts[][2] = {{3871, 8113}, {3873, 8114}, {3878, 8111}, {3879, 8112},
                            {3874, 8038}, {3875, 8039}, {3876, 8040}, {3877, 8041}, {IDCANCEL, 8082}};
    for (const auto& t : texts) SetDlgItemTextA(dlg, t[0], LoadText(d->res, t[1]).c_str());
    for (int f = 0; f < kPersonFields; ++f) {
      SetDlgItemTextA(dlg, 3303 + 2 * f, LoadText(d->res, 8012 + f).c_str());
      SetDlgItemTextA(dlg, 3880 + 2 * f, Text(PersonField(*d->existing, f), sizeof(USERINFO::UserName)).c_str());
      SetDlgItemTextA(dlg, 3881 + 2 * f, Text(PersonField(*d->read, f), sizeof(USERINFO::UserName)).c_str());
    }
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case 3874: EndDialog(dlg, kDupYes); break;
    case 3875: EndDialog(dlg, kDupReplaceAll); break;
    case 3876: EndDialog(dlg, kDupNo); break;
    case 3877: EndDialog(dlg, kDupKeepAll); break;
    case IDCANCEL: EndDialog(dlg, kDupCancel); break;
  }
  return TRUE;
}

std::string BadNumberText(HINSTANCE res, const USERINFO& p, bool phone, bool fax) {
  std::string t = LoadText(res, 8512) + "\n\n" + LoadText(res, 8100) + BOOK_TEXT(p, UserName) + "\n";
  if (phone) t += LoadText(res, 8103) + BOOK_TEXT(p, Phone) + "\n";
  if (fax) t += LoadText(res, 8104) + BOOK_TEXT(p, Fax) + "\n";
  return t + "\n" + LoadText(res, 8513);
}

}  // namespace

std::vector<std::string> ExportTitles(HINSTANCE res) {
  std::vector<std::string> titles;
  for (int id = 8093; id <= 8099; ++id) titles.push_back(LoadText(res, id));
  return titles;
}

bool RunImport(HWND owner, HINSTANCE res, AddressBook& book, const std::string& path) {
  CsvTable table;
  // The title line and one line more than the book can take.
  if (!ReadCsvFile(path, FAX_MAX_PERSONS + 2, &table)) {
    Ask(owner, res, LoadText(res, 8505) + "\n" + table.error, 8068, MB_OK | MB_ICONERROR);
    return false;
  }
  if (!TitlesAcceptable(table)) {
    Ask(owner, res, LoadText(res, 8505), 8068, MB_OK | MB_ICONERROR);
    return false;
  }
  MappingDialog mapping{res, &table, {}};
  if (DialogBoxParamA(res, MAKEINTRESOURCE(3850), owner, MappingProc, reinterpret_cast<LPARAM>(&mapping)) != 1)
    return false;
  ImportQuestions ask;
  ask.duplicate = [&](const USERINFO& existing, const USERINFO& read) {
    DuplicateDialog d{res, &existing, &read};
    return int(DialogBoxParamA(res, MAKEINTRESOURCE(3870), owner, DuplicateProc, reinterpret_cast<LPARAM>(&d)));
  };
  ask.badNumber = [&](const USERINFO& read, bool phone, bool fax) {
    return Ask(owner, res, BadNumberText(res, read, phone, fax), 8068, MB_OKCANCEL | MB_ICONWARNING) == IDOK;
  };
  ask.stopped = [&](const std::string& why) {
    Ask(owner, res, book.persons.size() >= FAX_MAX_PERSONS ? LoadText(res, 8511) : why, 8068, MB_OK | MB_ICONERROR);
  };
  const ImportResult r = ImportRows(book, table, mapping.map, kDupAsk, ask);
  std::string repairs = DescribeCsvRepairs(table);
  if (r.unnamed > 0)
    repairs += std::string(repairs.empty() ? "" : "\n") + std::to_string(r.unnamed) + " line(s) without a name were left out.";
  if (!repairs.empty()) Ask(owner, res, repairs, 8115, MB_OK | MB_ICONWARNING);
  return r.added + r.replaced > 0;
}

bool RunExport(HWND owner, HINSTANCE res, const AddressBook& book, const std::string& path) {
  if (WriteCsvFile(path, ExportCsv(book, ExportTitles(res)))) return true;
  Ask(owner, res, "The address book could not be exported to " + path + ".", 8068, MB_OK | MB_ICONERROR);
  return false;
}

}  // namespace faxbook
