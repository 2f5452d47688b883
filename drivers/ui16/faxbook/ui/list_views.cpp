// Report-style list views of persons and groups, keyed by the row keys.
#include <algorithm>
#include <cstring>

#include "faxbook/ui.h"

namespace faxbook {

std::string LoadText(HINSTANCE res, int id) {
  char text[256] = "";
  LoadStringA(res, UINT(id), text, sizeof text);
  return text;
}

int Ask(HWND owner, HINSTANCE res, const std::string& text, int captionId, UINT type) {
  return MessageBoxA(owner, text.c_str(), LoadText(res, captionId).c_str(), type);
}

int GET_ListViewOrder(ListSort& sort, int column) {
  if (column < 0 || column >= int(std::size(sort.orders))) return sort.Order();
  int& order = sort.orders[column];
  order = order == -1 ? 1 : -1;
  sort.column = column;
  return order;
}

Row PersonRow(const USERINFO& p) {
  Row r;
  r.key = PersonKey(p);
  r.image = kImagePerson;
  r.texts[0] = BOOK_TEXT(p, UserName);
  r.texts[1] = BOOK_TEXT(p, Company);
  r.texts[2] = BOOK_TEXT(p, Fax);
  return r;
}

Row GroupRow(const GROUPINFO& g) {
  Row r;
  r.key = GroupKey(g);
  r.image = kImageGroup;
  r.texts[0] = BOOK_TEXT(g, GroupName);
  return r;
}

HIMAGELIST InitListView(HWND list, HINSTANCE res) {
  HIMAGELIST images = ImageList_LoadBitmap(res, MAKEINTRESOURCE(3900), 16, 5, CLR_NONE);
  if (images) {
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
  }
  const int titles[] = {8093, 8094, 8097};
  for (int c = 0; c < 3; ++c) {
    std::string title = LoadText(res, titles[c]);
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.cx = 100;
    column.pszText = title.data();
    column.iSubItem = c;
    SendMessageA(list, LVM_INSERTCOLUMNA, WPARAM(c), reinterpret_cast<LPARAM>(&column));
  }
  return images;
}

void FillList(HWND list, std::vector<Row> rows, const ListSort& sort, bool byKind) {
  const int column = std::clamp(sort.column, 0, 2), order = sort.Order();
  std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
    if (byKind && RowKeyKind(a.key) != RowKeyKind(b.key)) return CompareRowKinds(a.key, b.key) < 0;
    const int c = std::strcmp(a.texts[column].c_str(), b.texts[column].c_str());
    return order * c < 0;
  });
  SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
  for (Row& r : rows) {
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = int(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    item.pszText = r.texts[0].data();
    item.iImage = r.image;
    item.lParam = r.key;
    const int index = int(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    for (int c = 1; c < 3; ++c) {
      LVITEMA sub{};
      sub.iSubItem = c;
      sub.pszText = r.texts[c].data();
      SendMessageA(list, LVM_SETITEMTEXTA, WPARAM(index), reinterpret_cast<LPARAM>(&sub));
    }
  }
}

int SelectedRow(HWND list) {
  int row = int(SendMessageA(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED));
  return row >= 0 ? row : int(SendMessageA(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
}

int SelectedKey(HWND list) {
  const int row = SelectedRow(list);
  if (row < 0) return -1;
  LVITEMA item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  if (!SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item))) return -1;
  return int(item.lParam);
}

void ListViewSetFocus(HWND list, int index) {
  SetFocus(list);
  const int count = int(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  if (count == 0) return;
  if (index == -2) index = SelectedRow(list);
  index = std::clamp(index, 0, count - 1);
  LVITEMA state{};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(list, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&state));
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(list, LVM_SETITEMSTATE, WPARAM(index), reinterpret_cast<LPARAM>(&state));
}

int ListViewGetFocusByValue(HWND list, int key) {
  LVFINDINFOA find{};
  find.flags = LVFI_PARAM;
  find.lParam = key;
  return int(SendMessageA(list, LVM_FINDITEMA, WPARAM(-1), reinterpret_cast<LPARAM>(&find)));
}

}  // namespace faxbook
