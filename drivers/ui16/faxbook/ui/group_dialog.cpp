// The group dialog (template 3401): a group's name and members, chosen by
// moving persons between the other persons (3406) and the members (3410).
// A group holds at most 50 members, and only as many as its member list's
// 199 characters take: the move-in button stays off for a person that
// would not fit.
#include <algorithm>

#include "faxbook/ui.h"

namespace faxbook {
namespace {

enum : int { kOk = 3002, kName = 3404, kOthers = 3406, kMembers = 3410, kMoveIn = 3407, kMoveOut = 3408 };

struct GroupDialog {
  HINSTANCE res = nullptr;
  AddressBook* book = nullptr;
  int pos = -1;  // the group edited, -1 for a new one
  int result = -1;
  std::vector<int> members;  // keys of the persons in the group
  ListSort memberSort, otherSort;
  HIMAGELIST memberImages = nullptr, otherImages = nullptr;
};

HWND List(HWND dlg, int id) { return GetDlgItem(dlg, id); }

bool IsMember(const GroupDialog* d, int key) {
  return std::find(d->members.begin(), d->members.end(), key) != d->members.end();
}

std::vector<int> ListKeys(HWND list) {
  std::vector<int> keys;
  const int n = int(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = i;
    SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    keys.push_back(int(item.lParam));
  }
  return keys;
}

// Both lists from the member keys; the given keys keep (or get) the focus.
void Fill(HWND dlg, GroupDialog* d, int memberKey, int otherKey, int otherIndex) {
  std::vector<Row> in, out;
  for (const USERINFO& p : d->book->persons) (IsMember(d, PersonKey(p)) ? in : out).push_back(PersonRow(p));
  FillList(List(dlg, kMembers), in, d->memberSort, false);
  FillList(List(dlg, kOthers), out, d->otherSort, false);
  const int m = ListViewGetFocusByValue(List(dlg, kMembers), memberKey);
  ListViewSetFocus(List(dlg, kMembers), m >= 0 ? m : 0);
  const int o = ListViewGetFocusByValue(List(dlg, kOthers), otherKey);
  ListViewSetFocus(List(dlg, kOthers), o >= 0 ? o : otherIndex);
}

void Group_Limit(HWND dlg, GroupDialog* d) {
  const int candidate = SelectedKey(List(dlg, kOthers));
  std::vector<int> with = d->members;
  with.push_back(candidate);
  const bool fits = candidate >= 0 && MemberText(with, nullptr);
  EnableWindow(GetDlgItem(dlg, kMoveIn), fits);
  EnableWindow(GetDlgItem(dlg, kMoveOut), !d->members.empty());
}

void Move(HWND dlg, GroupDialog* d, bool in) {
  HWND source = List(dlg, in ? kOthers : kMembers);
  const int key = SelectedKey(source), index = SelectedRow(source);
  if (key < 0) return;
  const int targetKey = SelectedKey(List(dlg, in ? kMembers : kOthers));
  if (in) {
    std::vector<int> with = d->members;
    with.push_back(key);
    if (!MemberText(with, nullptr)) return;
    d->members = with;
  } else {
    d->members.erase(std::remove(d->members.begin(), d->members.end(), key), d->members.end());
  }
  const int moved = targetKey >= 0 ? targetKey : key;
  if (in)
    Fill(dlg, d, moved, -1, index);
  else
    Fill(dlg, d, -1, moved, 0);
  // The source list: the row now at the same index.
  ListViewSetFocus(source, index);
  Group_Limit(dlg, d);
}

void Init(HWND dlg, GroupDialog* d) {
  SetDlgItemTextA(dlg, 3403, LoadText(d->res, 8012).c_str());
  SetDlgItemTextA(dlg, 3409, LoadText(d->res, 8032).c_str());
  SetDlgItemTextA(dlg, 3405, LoadText(d->res, 8033).c_str());
  SetDlgItemTextA(dlg, kMoveIn, LoadText(d->res, 8036).c_str());
  SetDlgItemTextA(dlg, kMoveOut, LoadText(d->res, 8037).c_str());
  SetDlgItemTextA(dlg, kOk, LoadText(d->res, 8081).c_str());
  SetDlgItemTextA(dlg, IDCANCEL, LoadText(d->res, 8082).c_str());
  d->memberImages = InitListView(List(dlg, kMembers), d->res);
  d->otherImages = InitListView(List(dlg, kOthers), d->res);
  SendDlgItemMessageA(dlg, kName, EM_LIMITTEXT, FAX_TEXT_LIMIT, 0);
  if (d->pos >= 0) {
    const GROUPINFO& g = d->book->groups[size_t(d->pos)];
    SetWindowTextA(dlg, LoadText(d->res, 8031).c_str());
    SetDlgItemTextA(dlg, kName, GroupDisplayName(g).c_str());
    EnableWindow(GetDlgItem(dlg, kName), FALSE);
    // Members in the list's order; ids of persons no longer there drop out.
    for (int id : GroupMembers(g))
      if (FindPerson(*d->book, id) >= 0 && !IsMember(d, id)) d->members.push_back(id);
  } else {
    SetWindowTextA(dlg, LoadText(d->res, 8091).c_str());
  }
  Fill(dlg, d, -1, -1, 0);
  Group_Limit(dlg, d);
}

void Save(HWND dlg, GroupDialog* d) {
  char name[66] = "";
  GetDlgItemTextA(dlg, kName, name, sizeof name);
  if (!name[0]) {
    Ask(dlg, d->res, LoadText(d->res, 8503), 8068, MB_OK | MB_ICONERROR);
    SetFocus(GetDlgItem(dlg, kName));
    return;
  }
  if (d->members.empty() && SendMessageA(List(dlg, kOthers), LVM_GETITEMCOUNT, 0, 0) > 0) {
    Ask(dlg, d->res, LoadText(d->res, 8504), 8068, MB_OK | MB_ICONERROR);
    return;
  }
  // The member list in the order the members are shown.
  const std::vector<int> members = ListKeys(List(dlg, kMembers));
  if (d->pos >= 0) {
    SetGroupMembers(*d->book, d->pos, members);
    d->result = d->pos;
  } else {
    d->result = AddGroup(*d->book, name, members);
  }
  EndDialog(dlg, 1);
}

INT_PTR CALLBACK GroupProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dlg, DWLP_USER, lParam);
    Init(dlg, reinterpret_cast<GroupDialog*>(lParam));
    return TRUE;
  }
  auto* d = reinterpret_cast<GroupDialog*>(GetWindowLongPtrA(dlg, DWLP_USER));
  if (!d) return FALSE;
  if (message == WM_COMMAND) {
    switch (LOWORD(wParam)) {
      case kMoveIn: Move(dlg, d, true); break;
      case kMoveOut: Move(dlg, d, false); break;
      case kOk: Save(dlg, d); break;
      case IDCANCEL: EndDialog(dlg, 0); break;
    }
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    const int id = int(hdr->idFrom);
    if (id != kMembers && id != kOthers) return FALSE;
    HWND list = List(dlg, id);
    if (hdr->code == LVN_COLUMNCLICK && SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) > 0) {
      ListSort& sort = id == kMembers ? d->memberSort : d->otherSort;
      GET_ListViewOrder(sort, reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
      Fill(dlg, d, SelectedKey(List(dlg, kMembers)), SelectedKey(List(dlg, kOthers)), 0);
    } else if (hdr->code == NM_DBLCLK) {
      const int button = id == kMembers ? kMoveOut : kMoveIn;
      if (IsWindowEnabled(GetDlgItem(dlg, button))) Move(dlg, d, id == kOthers);
    } else if (hdr->code == NM_CLICK || hdr->code == NM_RCLICK || hdr->code == NM_RDBLCLK) {
      ListViewSetFocus(list, -2);
    }
    Group_Limit(dlg, d);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

int RunGroupDialog(HWND owner, HINSTANCE res, AddressBook& book, int pos) {
  GroupDialog d;
  d.res = res;
  d.book = &book;
  d.pos = pos;
  DialogBoxParamA(res, MAKEINTRESOURCE(3401), owner, GroupProc, reinterpret_cast<LPARAM>(&d));
  if (d.memberImages) ImageList_Destroy(d.memberImages);
  if (d.otherImages) ImageList_Destroy(d.otherImages);
  return d.result;
}

}  // namespace faxbook
