// The address book page (template 3201, page index 3, help context 300):
// the persons and groups of the fax address book, viewed all together, as
// groups or as persons; add, edit and delete them, import and export CSV
// files. The book lives in memory until Apply writes FAXUSER.DAT,
// FAXGROUP.DAT and "CountInfo" and then commits the sheet through
// SetResult, so changes of the other pages are stored too when this page
// applies last.
#include "faxbook/ui.h"
#include "sheet.h"

struct AddressPageState {
  faxbook::AddressBook book;
  faxbook::ListSort sort;
  HIMAGELIST images = nullptr;
};

namespace {

enum : int {
  kView = 3203, kList = 3204, kAddUser = 3205, kAddGroup = 3207, kEdit = 3208, kDelete = 3209, kImport = 3210,
  kExport = 3211
};
enum : int { kViewAll = 0, kViewGroups = 1, kViewPersons = 2 };

HWND List(HWND hDlg) { return GetDlgItem(hDlg, kList); }

int View(HWND hDlg) {
  const LRESULT item = SendDlgItemMessageA(hDlg, kView, CB_GETCURSEL, 0, 0);
  return item == CB_ERR ? kViewAll : int(SendDlgItemMessageA(hDlg, kView, CB_GETITEMDATA, WPARAM(item), 0));
}

void Check_Limit(HWND hDlg, const AddressPageState* s) {
  const faxbook::AddressBook& b = s->book;
  const size_t persons = b.persons.size(), groups = b.groups.size();
  const int view = View(hDlg);
  const size_t n = view == kViewPersons ? persons : view == kViewGroups ? groups : persons + groups;
  EnableWindow(GetDlgItem(hDlg, kEdit), n > 0);
  EnableWindow(GetDlgItem(hDlg, kDelete), n > 0);
  EnableWindow(GetDlgItem(hDlg, kExport), persons > 0);
  const bool personRoom = faxbook::CannotAddPerson(b).empty();
  EnableWindow(GetDlgItem(hDlg, kAddUser), personRoom);
  EnableWindow(GetDlgItem(hDlg, kImport), personRoom);
  EnableWindow(GetDlgItem(hDlg, kAddGroup), faxbook::CannotAddGroup(b).empty() && persons > 0);
}

// The list again, for the view chosen; the row of `key` (else row `index`)
// selected.
void LoadUserGroupList(HWND hDlg, AddressPageState* s, int key, int index) {
  std::vector<faxbook::Row> rows;
  const int view = View(hDlg);
  if (view != kViewGroups)
    for (const USERINFO& p : s->book.persons) rows.push_back(faxbook::PersonRow(p));
  if (view != kViewPersons)
    for (const GROUPINFO& g : s->book.groups) rows.push_back(faxbook::GroupRow(g));
  faxbook::FillList(List(hDlg), rows, s->sort, true);
  const int row = key >= 0 ? faxbook::ListViewGetFocusByValue(List(hDlg), key) : -1;
  faxbook::ListViewSetFocus(List(hDlg), row >= 0 ? row : index);
  Check_Limit(hDlg, s);
}

void Init(HWND hDlg, PROMPT* p) {
  auto* s = new AddressPageState;
  p->lpAddress = s;
  HINSTANCE res = p->hResource;
  const int texts[][2] = {{3202, 8020}, {kAddUser, 8024}, {kAddGroup, 8025}, {kEdit, 8026},
                          {kDelete, 8027}, {kImport, 8028}, {kExport, 8029}};
  for (const auto& t : texts) SetDlgItemTextA(hDlg, t[0], faxbook::LoadText(res, t[1]).c_str());
  const int views[][2] = {{8021, kViewAll}, {8022, kViewGroups}, {8023, kViewPersons}};
  for (const auto& v : views) {
    const LRESULT item =
        SendDlgItemMessageA(hDlg, kView, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(faxbook::LoadText(res, v[0]).c_str()));
    SendDlgItemMessageA(hDlg, kView, CB_SETITEMDATA, WPARAM(item), v[1]);
  }
  SendDlgItemMessageA(hDlg, kView, CB_SETCURSEL, 0, 0);
  s->images = faxbook::InitListView(List(hDlg), res);
  std::string repaired;
  s->book = faxbook::LoadAddressBook(p->DriverPath, &repaired);
  if (!repaired.empty()) faxbook::Ask(hDlg, res, repaired, 8115, MB_OK | MB_ICONWARNING);
  LoadUserGroupList(hDlg, s, -1, 0);
}

void Edit(HWND hDlg, PROMPT* p, AddressPageState* s) {
  const int key = faxbook::SelectedKey(List(hDlg));
  int done = -1;
  if (key >= 0 && RowKeyKind(key) == FAX_ROW_PERSON) {
    const int pos = faxbook::FindPerson(s->book, key);
    if (pos >= 0) done = faxbook::RunPersonDialog(hDlg, p->hResource, s->book, pos);
  } else if (key >= 0 && RowKeyKind(key) == FAX_ROW_GROUP) {
    const int pos = faxbook::FindGroup(s->book, key);
    if (pos >= 0) done = faxbook::RunGroupDialog(hDlg, p->hResource, s->book, pos);
  }
  if (done >= 0) LoadUserGroupList(hDlg, s, key, 0);
  Check_Limit(hDlg, s);
}

void Delete(HWND hDlg, PROMPT* p, AddressPageState* s) {
  const int key = faxbook::SelectedKey(List(hDlg)), index = faxbook::SelectedRow(List(hDlg));
  HINSTANCE res = p->hResource;
  if (key >= 0 && RowKeyKind(key) == FAX_ROW_PERSON) {
    const int pos = faxbook::FindPerson(s->book, key);
    if (pos < 0) return;
    const std::string q = faxbook::DeletePersonQuestion(s->book, pos, faxbook::LoadText(res, 8500),
                                                        faxbook::LoadText(res, 8501));
    if (faxbook::Ask(hDlg, res, q, 8115, MB_OKCANCEL | MB_ICONWARNING) != IDOK) return;
    faxbook::DeletePerson(s->book, pos);
  } else if (key >= 0 && RowKeyKind(key) == FAX_ROW_GROUP) {
    const int pos = faxbook::FindGroup(s->book, key);
    if (pos < 0) return;
    if (faxbook::Ask(hDlg, res, faxbook::LoadText(res, 8501), 8115, MB_OKCANCEL | MB_ICONWARNING) != IDOK) return;
    faxbook::DeleteGroup(s->book, pos);
  } else {
    return;
  }
  LoadUserGroupList(hDlg, s, -1, index);
}

void Command(HWND hDlg, PROMPT* p, AddressPageState* s, WPARAM wParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  HINSTANCE res = p->hResource;
  if (id == kView) {
    if (code != CBN_SELCHANGE) return;
    LoadUserGroupList(hDlg, s, -1, 0);
    SetFocus(GetDlgItem(hDlg, kView));
    return;
  }
  if (code != BN_CLICKED) return;
  switch (id) {
    case kAddUser: {
      const std::string refused = faxbook::CannotAddPerson(s->book);
      if (!refused.empty()) {
        faxbook::Ask(hDlg, res, refused, 8068, MB_OK | MB_ICONERROR);
        break;
      }
      const int pos = faxbook::RunPersonDialog(hDlg, res, s->book, -1);
      if (pos >= 0) LoadUserGroupList(hDlg, s, faxbook::PersonKey(s->book.persons[size_t(pos)]), 0);
      break;
    }
    case kAddGroup: {
      const std::string refused = faxbook::CannotAddGroup(s->book);
      if (!refused.empty()) {
        faxbook::Ask(hDlg, res, refused, 8068, MB_OK | MB_ICONERROR);
        break;
      }
      const int pos = faxbook::RunGroupDialog(hDlg, res, s->book, -1);
      if (pos >= 0) LoadUserGroupList(hDlg, s, faxbook::GroupKey(s->book.groups[size_t(pos)]), 0);
      break;
    }
    case kEdit: Edit(hDlg, p, s); break;
    case kDelete: Delete(hDlg, p, s); break;
    case kImport: {
      const std::string path = faxbook::DlgGetFileName(hDlg, 0);
      if (!path.empty() && faxbook::RunImport(hDlg, res, s->book, path)) LoadUserGroupList(hDlg, s, -1, 0);
      break;
    }
    case kExport: {
      const int index = faxbook::SelectedRow(List(hDlg));
      const std::string path = faxbook::DlgGetFileName(hDlg, 1);
      if (!path.empty()) faxbook::RunExport(hDlg, res, s->book, path);
      faxbook::ListViewSetFocus(List(hDlg), index);
      break;
    }
  }
  Check_Limit(hDlg, s);
}

// Writes the book when it changed, then commits the sheet. A book that
// cannot be written keeps the sheet open with the book still in memory.
BOOL Apply(HWND hDlg, PROMPT* p, AddressPageState* s) {
  if (s->book.changed) {
    std::string error;
    if (!faxbook::SaveAddressBook(s->book, p->DriverPath, &error)) {
      faxbook::Ask(hDlg, p->hResource, error, 8068, MB_OK | MB_ICONERROR);
      SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, PSNRET_INVALID_NOCHANGEPAGE);
      return TRUE;
    }
  }
  if (p->bChanged[PAGE_ADDRESS]) SetResult(p, PAGE_ADDRESS);
  return TRUE;
}

INT_PTR Notify(HWND hDlg, PROMPT* p, AddressPageState* s, LPARAM lParam) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr->code == PSN_APPLY) return Apply(hDlg, p, s);
  if (int(hdr->idFrom) != kList) return FALSE;
  HWND list = List(hDlg);
  if (hdr->code == LVN_COLUMNCLICK && SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) > 0) {
    faxbook::GET_ListViewOrder(s->sort, reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
    LoadUserGroupList(hDlg, s, faxbook::SelectedKey(list), 0);
  } else if (hdr->code == NM_DBLCLK) {
    Edit(hDlg, p, s);
    MarkPage(hDlg, p, PAGE_ADDRESS, s->book.changed);
  } else if (hdr->code == NM_CLICK || hdr->code == NM_RCLICK || hdr->code == NM_RDBLCLK) {
    faxbook::ListViewSetFocus(list, -2);
  }
  return FALSE;
}

}  // namespace

void FreeAddressPage(PROMPT* p) {
  if (!p || !p->lpAddress) return;
  if (p->lpAddress->images) ImageList_Destroy(p->lpAddress->images);
  delete p->lpAddress;
  p->lpAddress = nullptr;
}

extern "C" INT_PTR CALLBACK ZRB_GUIADDRESSDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR answer = Generic_PageMessage(hDlg, message, wParam, lParam, PAGE_ADDRESS, HELP_ADDRESS);
  PROMPT* p = PromptOf(hDlg);
  if (!p) return answer;
  if (message == WM_INITDIALOG && !p->lpAddress) Init(hDlg, p);
  AddressPageState* s = p->lpAddress;
  if (!s) return answer;
  if (message == WM_COMMAND) {
    Command(hDlg, p, s, wParam);
    MarkPage(hDlg, p, PAGE_ADDRESS, s->book.changed);
  }
  if (message == WM_NOTIFY) {
    const INT_PTR handled = Notify(hDlg, p, s, lParam);
    if (handled) return handled;
  }
  return answer;
}
