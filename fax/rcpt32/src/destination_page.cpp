// The Destination Settings page (template 3800): the address book on the
// left (3801), the destinations on the right (3804), typed entries, the
// 50-destination limit and its count (3811).
//
// Both lists are made again from the state's arrays after every change, so
// a row's key is always its record's position (persons), 5000 + position
// (typed entries) or 6000 + position (groups). The rows of an expanded
// group's members carry the group's key in the low 32 bits of their item
// data and their place under the group above it, so they sort right after
// their group whatever the column.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "faxrec/text.h"
#include "sheet_state.h"
#include "win/winhelp.h"

namespace rcpt {
namespace {

// Runs a property page whose two list views are redrawn from the arrays in state->lists.
// DestinationPageProc hands commands to Command and notifications to Notify, which call Add,
// Remove, ToggleGroup or SortList. Add and Remove change the arrays first, then refill both lists
// and put the selection back, since refilling drops it. UpdateDestinationCount comes last, because
// the buttons depend on the selected row and the edits, and it stores the count that PSN_APPLY
// tests.
enum : int {
  kBook = 3801, kAdd = 3802, kRemove = 3803, kDestinations = 3804, kNameLabel = 3805, kName = 3806,
  kFaxLabel = 3807, kFax = 3808, kBookBox = 3809, kDestinationBox = 3810, kCount = 3811
};
enum : int { kImageGroup = 1, kImagePerson = 2, kImageMember = 3, kImageTyped = 4 };
const int kTypedBase = FAX_PERSON_ID_LIMIT, kGroupBase = FAX_GROUP_ID_BASE;

int KeyOf(LPARAM data) { return static_cast<int>(static_cast<int32_t>(data & 0xFFFFFFFF)); }
// Packs a member row's data: key 6002 and ordinal 3 give 3 * 2^32 + 6002, from which KeyOf takes
// 6002 and MemberOrdinal 3. This needs a 64-bit LPARAM. Rows that are not members hold the bare
// key, so their ordinal is 0.
LPARAM MemberData(int key, int ordinal) { return static_cast<LPARAM>(key) | (static_cast<LPARAM>(ordinal) << 32); }
int MemberOrdinal(LPARAM data) { return static_cast<int>(data >> 32); }

int SideOf(int listId) { return listId == kBook ? kBookList : kDestinationList; }

// Appends one row; texts must hold at least the first column's text. Columns without a text stay
// blank, as in a group's row.
void AddRow(HWND list, int image, LPARAM data, const std::vector<std::string>& texts) {
  LVITEMA item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  item.iItem = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  item.pszText = const_cast<LPSTR>(texts[0].c_str());
  item.iImage = image;
  item.lParam = data;
  // The control answers the position the row really got, and the other columns' texts are set on
  // that one.
  const int index = static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  for (size_t c = 1; c < texts.size(); ++c) {
    LVITEMA sub{};
    sub.iSubItem = static_cast<int>(c);
    sub.pszText = const_cast<LPSTR>(texts[c].c_str());
    SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&sub));
  }
}

void AddPerson(HWND list, int image, LPARAM data, const USERINFO& p, bool withIndex) {
  std::vector<std::string> texts = {FIELD(p, UserName), FIELD(p, Company), FIELD(p, Fax)};
  // Member rows alone carry the person's id, in the fourth column, where Remove reads it back.
  if (withIndex) texts.push_back(FIELD(p, UserIndex));
  AddRow(list, image, data, texts);
}

std::string ItemText(HWND list, int index, int column) {
  char text[128] = "";
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  return text;
}

LVITEMA ItemOf(HWND list, int index) {
  LVITEMA item{};
  // The image is asked for along with the data because a member row and its group's row share a
  // key; Remove tells them apart by the image.
  item.mask = LVIF_PARAM | LVIF_IMAGE;
  item.iItem = index;
  SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  return item;
}

int SelectedRow(HWND list) {
  int row = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  // Without a selected row the focused one counts, so -1 means that there is neither.
  return row >= 0 ? row : static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

// Focus and selection to one row (clamped to the list); none without rows.
void SelectRow(HWND list, int index) {
  const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  if (count == 0) return;
  // A row number from before a removal may lie past the end: 4 in a list that now has 4 rows
  // becomes 3. A -1 from a failed search becomes 0.
  index = std::clamp(index, 0, count - 1);
  LVITEMA state{};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  // Index -1 addresses every row, so this clears selection and focus everywhere before one row
  // gets them.
  SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&state));
  SendMessageA(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
}

int RowOfData(HWND list, LPARAM data) {
  LVFINDINFOA find{};
  find.flags = LVFI_PARAM;
  // The whole item data must match, so a bare group key finds the group's own row and not a
  // member's.
  find.lParam = data;
  return static_cast<int>(SendMessageA(list, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
}

// --- sorting -------------------------------------------------------------

struct SortContext {
  int column, order;
  // Gathered beforehand because the comparison is given the rows' item data and not their
  // positions.
  std::map<LPARAM, std::string> texts;  // every row's text of the sort column
};

int CALLBACK CompareRows(LPARAM a, LPARAM b, LPARAM context) {
  const auto* sort = reinterpret_cast<const SortContext*>(context);
  const int ka = KeyOf(a), kb = KeyOf(b);
  // Kinds first (groups, typed entries, persons), whatever the order.
  if (int kinds = CompareRowKinds(ka, kb)) return kinds;
  auto text = [&](LPARAM d) {
    auto it = sort->texts.find(d);
    return it == sort->texts.end() ? std::string() : it->second;
  };
  if (RowKeyKind(ka) == FAX_ROW_GROUP) {
    // Rows of different groups compare by the text of the groups' own rows: a member with key 6002
    // and ordinal 3 looks up the text of 6002.
    if (ka != kb) return sort->order * text(static_cast<LPARAM>(ka)).compare(text(static_cast<LPARAM>(kb)));
    // One group: its own row first, then its members.
    if (MemberOrdinal(a) == 0 || MemberOrdinal(b) == 0) return MemberOrdinal(a) - MemberOrdinal(b);
  }
  return sort->order * text(a).compare(text(b));
}

void SortList(RECEIVERSHEETINFO* state, HWND list, int side) {
  SortContext sort{state->sort[side].column, 1, {}};
  // A column whose order is still 0 sorts ascending; -1 alone turns the order round.
  sort.order = state->sort[side].order[sort.column] == -1 ? -1 : 1;
  const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) sort.texts[ItemOf(list, i).lParam] = ItemText(list, i, sort.column);
  // The message returns after the sort is done, so the context may live on the stack.
  SendMessageA(list, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&sort), reinterpret_cast<LPARAM>(CompareRows));
}

// --- the lists from the state ------------------------------------------------

void AddMembers(HWND list, const DestinationLists& lists, const GROUPINFO& group, int key) {
  int ordinal = 0;
  // Goes through every person of the book, since a member may also have been chosen one by one and
  // is then no longer in the available array. The ordinal is raised before use, so members start
  // at 1 and 0 stays the group's own row.
  for (const USERINFO& p : lists.all) {
    const std::string id = FIELD(p, UserIndex);
    if (IsGroupMember(&group, id.c_str())) AddPerson(list, kImageMember, MemberData(key, ++ordinal), p, true);
  }
}

void FillList(RECEIVERSHEETINFO* state, HWND page, int side) {
  HWND list = GetDlgItem(page, side == kBookList ? kBook : kDestinations);
  SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
  const DestinationLists& lists = state->lists;
  const std::vector<USERINFO>& persons = side == kBookList ? lists.available : lists.chosen;
  const std::vector<GROUPINFO>& groups = side == kBookList ? lists.availableGroups : lists.chosenGroups;
  for (size_t i = 0; i < persons.size(); ++i) AddPerson(list, kImagePerson, static_cast<LPARAM>(i), persons[i], false);
  for (size_t i = 0; i < groups.size(); ++i)
    AddRow(list, kImageGroup, static_cast<LPARAM>(kGroupBase + static_cast<int>(i)), {FIELD(groups[i], GroupName)});
  // Typed rows get an empty second text so that the fax number stands in the third column, as it
  // does for persons.
  if (side == kDestinationList)
    for (size_t i = 0; i < lists.typed.size(); ++i)
      AddRow(list, kImageTyped, static_cast<LPARAM>(kTypedBase + static_cast<int>(i)),
             {FIELD(lists.typed[i], UserName), "", FIELD(lists.typed[i], Fax)});
  const int expanded = state->expanded[side];
  // Expanded is -1 when no group is open. The upper bound keeps a key with no group behind it from
  // indexing the array.
  if (expanded >= kGroupBase && expanded - kGroupBase < static_cast<int>(groups.size()))
    AddMembers(list, lists, groups[static_cast<size_t>(expanded - kGroupBase)], expanded);
  // Rows were appended by kind with the members last; the sort brings the members to their group.
  SortList(state, list, side);
}

// After a group left a list: the expanded group there is kept by what it
// is, not by its old number.
void GroupLeft(RECEIVERSHEETINFO* state, int side, int key) {
  // Erasing a group moves the later ones down by one. When 6001 leaves, an expanded 6003 becomes
  // 6002, an expanded 6001 becomes -1 and 6000 stays. Call it once for each group that left, with
  // the key it had before.
  int& expanded = state->expanded[side];
  if (expanded == key) expanded = -1;
  else if (expanded > key) --expanded;
}

void UpdateDestinationCount(RECEIVERSHEETINFO* state, HWND page) {
  const int count = DestinationCount(state->lists);
  state->destinationCount = static_cast<SHORT>(count);
  char text[32];
  wsprintfA(text, "%d / %d", count, FAX_MAX_DESTINATIONS);
  SetDlgItemTextA(page, kCount, text);
  // A typed entry needs both name and number; one filled edit is not enough for it.
  const bool typed = GetWindowTextLengthA(GetDlgItem(page, kName)) > 0 && GetWindowTextLengthA(GetDlgItem(page, kFax)) > 0;
  const bool picked = SelectedRow(GetDlgItem(page, kBook)) >= 0;
  EnableWindow(GetDlgItem(page, kAdd), count < FAX_MAX_DESTINATIONS && (typed || picked));
  // A chosen group may have no members left and so add nothing to the count, yet it must still be
  // possible to remove it.
  EnableWindow(GetDlgItem(page, kRemove), count > 0 || !state->lists.chosenGroups.empty());
}

void InitListView(RECEIVERSHEETINFO* state, HWND list) {
  // The first list to be set up loads the images; the second uses the same handle.
  if (!state->images) state->images = ImageList_LoadBitmap(state->instance, MAKEINTRESOURCE(3900), 16, 1, CLR_NONE);
  SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(state->images));
  SendMessageA(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(state->images));
  const UINT titles[] = {8093, 8094, 8097};
  for (int c = 0; c < 4; ++c) {
    // There are three title strings for four columns, so the fourth must not index the array.
    std::string title = c < 3 ? SheetString(state, titles[c]) : "";
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.cx = c < 3 ? 100 : 0;  // the fourth holds a member's id, unseen
    column.pszText = title.data();
    column.iSubItem = c;
    SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
  }
}

void InitDestinationPage(RECEIVERSHEETINFO* state, HWND page) {
  const std::pair<int, UINT> labels[] = {{kBookBox, 8043}, {kNameLabel, 8012}, {kFaxLabel, 8016}, {kDestinationBox, 8044}};
  for (const auto& [id, text] : labels) SetDlgItemTextA(page, id, SheetString(state, text).c_str());
  InitListView(state, GetDlgItem(page, kBook));
  InitListView(state, GetDlgItem(page, kDestinations));
  // The columns must exist before the rows are filled, or the texts beyond the first would have no
  // place.
  FillList(state, page, kBookList);
  FillList(state, page, kDestinationList);
  SelectRow(GetDlgItem(page, kBook), 0);
  SendDlgItemMessageA(page, kName, EM_LIMITTEXT, GetOSVersionCode() > 1490 ? 68 : FAX_TEXT_LIMIT, 0);
  SendDlgItemMessageA(page, kFax, EM_LIMITTEXT, FAX_TEXT_LIMIT, 0);
  UpdateDestinationCount(state, page);
}

std::string EditText(HWND page, int id) {
  char text[66] = "";
  GetDlgItemTextA(page, id, text, sizeof text);
  return text;
}

void Add(RECEIVERSHEETINFO* state, HWND page) {
  // A double click in the book gets here without the Add button, so the limit is tested again and
  // not left to the button's disabled state.
  if (DestinationCount(state->lists) >= FAX_MAX_DESTINATIONS) return;
  HWND book = GetDlgItem(page, kBook), destinations = GetDlgItem(page, kDestinations);
  const std::string name = EditText(page, kName), fax = EditText(page, kFax);
  // Complete edits win over the selected book row, and the row is used only when both edits are
  // empty. With one edit filled nothing is added, and the focus goes to the empty one.
  if (!name.empty() && !fax.empty()) {
    AddTypedEntry(state->lists, name, fax);
    SetDlgItemTextA(page, kName, "");
    SetDlgItemTextA(page, kFax, "");
  } else if (!name.empty() || !fax.empty()) {
    ErrorBox(page, state, fax.empty() ? 8509 : 8510);
    SetFocus(GetDlgItem(page, fax.empty() ? kFax : kName));
    return;
  } else {
    const int row = SelectedRow(book);
    if (row < 0) return;
    // Kept for the refill below: once the chosen record has left, selecting the same row number
    // lands on the row that moved up into its place.
    state->selectedRow = static_cast<SHORT>(row);
    const int key = KeyOf(ItemOf(book, row).lParam);
    // A member row in the book carries its group's key, so adding it chooses the whole group.
    if (RowKeyKind(key) == FAX_ROW_PERSON) {
      ChoosePerson(state->lists, key);
    } else if (RowKeyKind(key) == FAX_ROW_GROUP) {
      // ChooseGroup does not test the limit itself, so this must come before it.
      if (!GroupFits(state->lists, key - kGroupBase)) {
        ErrorBox(page, state, 8502);
        return;
      }
      ChooseGroup(state->lists, key - kGroupBase);
      GroupLeft(state, kBookList, key);
    }
  }
  const int focused = SelectedRow(destinations);
  // Read before the refill, while the old rows still exist. The data still names the same record
  // afterwards, because Add only appends to the arrays behind the destinations. If there was no
  // row, -1 matches none and the first row is selected.
  const LPARAM kept = focused >= 0 ? ItemOf(destinations, focused).lParam : -1;
  FillList(state, page, kBookList);
  FillList(state, page, kDestinationList);
  SelectRow(book, state->selectedRow);
  const int again = RowOfData(destinations, kept);
  SelectRow(destinations, again >= 0 ? again : 0);
}

void Remove(RECEIVERSHEETINFO* state, HWND page) {
  if (DestinationCount(state->lists) <= 0 && state->lists.chosenGroups.empty()) return;
  HWND book = GetDlgItem(page, kBook), destinations = GetDlgItem(page, kDestinations);
  const int row = SelectedRow(destinations);
  if (row < 0) return;
  const LVITEMA item = ItemOf(destinations, row);
  const int key = KeyOf(item.lParam);
  bool typed = false;
  // Must be tested before the kinds of key: a member row has its group's key and would otherwise
  // send the whole group back. Only the group's working copy loses the member.
  if (item.iImage == kImageMember) {
    RemoveGroupMember(state->lists, key - kGroupBase, ItemText(destinations, row, 3));
  } else if (RowKeyKind(key) == FAX_ROW_PERSON) {
    ReturnPerson(state->lists, key);
  } else if (RowKeyKind(key) == FAX_ROW_TYPED) {
    // Back into the edits, ready to be corrected and added again.
    const USERINFO entry = RemoveTypedEntry(state->lists, key - kTypedBase);
    SetDlgItemTextA(page, kName, FIELD(entry, UserName).c_str());
    SetDlgItemTextA(page, kFax, FIELD(entry, Fax).c_str());
    typed = true;
  } else {
    ReturnGroup(state->lists, key - kGroupBase);
    GroupLeft(state, kDestinationList, key);
  }
  // After any other removal the edits are emptied; a returned typed entry must stay in them.
  if (!typed) {
    SetDlgItemTextA(page, kName, "");
    SetDlgItemTextA(page, kFax, "");
  }
  const int focused = SelectedRow(book);
  // The book's arrays only gain records at their ends here, so the item data finds the same record
  // after the refill.
  const LPARAM kept = focused >= 0 ? ItemOf(book, focused).lParam : -1;
  FillList(state, page, kBookList);
  FillList(state, page, kDestinationList);
  // The same row number selects what followed the removed row, or the new last row if the last one
  // went.
  SelectRow(destinations, row);
  if (typed) {
    SetFocus(GetDlgItem(page, kName));
  } else {
    const int again = RowOfData(book, kept);
    SelectRow(book, again >= 0 ? again : 0);
  }
}

void Command(RECEIVERSHEETINFO* state, HWND page, int id, int code) {
  if (id == kAdd && code == BN_CLICKED) Add(state, page);
  else if (id == kRemove && code == BN_CLICKED) Remove(state, page);
  else if (id == kName && code == EN_CHANGE) LimitTextLength(page, kName);
  else if (id == kFax && code == EN_CHANGE) FilterPhoneNumber(page, kFax);
  else return;
  // Reached only after a handled command. Typing counts too, since a filled or emptied edit can
  // change whether Add is enabled.
  UpdateDestinationCount(state, page);
}

// A right click on a group or one of its members shows the group's
// members, or hides them when they are shown.
void ToggleGroup(RECEIVERSHEETINFO* state, HWND page, int listId) {
  HWND list = GetDlgItem(page, listId);
  const int row = SelectedRow(list);
  if (row < 0) return;
  const int key = KeyOf(ItemOf(list, row).lParam);
  if (RowKeyKind(key) != FAX_ROW_GROUP) return;
  const int side = SideOf(listId);
  // One key for each list means one open group at a time: opening another closes the first.
  state->expanded[side] = state->expanded[side] == key ? -1 : key;
  FillList(state, page, side);
  // Selects the group's own row, also when the click was on a member that has just been hidden. No
  // array changed, so the key still holds.
  SelectRow(list, RowOfData(list, static_cast<LPARAM>(key)));
}

LRESULT Notify(RECEIVERSHEETINFO* state, HWND page, const NMHDR* n) {
  const int id = static_cast<int>(n->idFrom);
  if (n->code == PSN_HELP) {
    ShowPageHelp(state, page, 501);
  } else if (n->code == PSN_APPLY) {
    // Uses the count stored by the last UpdateDestinationCount. The invalid answer keeps the sheet
    // open.
    if (state->destinationCount == 0) {
      ErrorBox(page, state, 8508);
      return PSNRET_INVALID;
    }
    SaveReceiverState(state, kDestinationPage);
    return PSNRET_NOERROR;
  } else if (id == kBook || id == kDestinations) {
    HWND list = GetDlgItem(page, id);
    const int side = SideOf(id);
    if (n->code == LVN_COLUMNCLICK) {
      const int column = std::clamp(reinterpret_cast<const NMLISTVIEW*>(n)->iSubItem, 0, 3);
      int& order = state->sort[side].order[column];
      // The first click on a column gives 1, the next -1, then 1 again. Each column keeps its own
      // order while another one is sorted.
      order = order == 0 ? 1 : -order;
      state->sort[side].column = column;
      SortList(state, list, side);
    } else if (n->code == NM_RCLICK) {
      ToggleGroup(state, page, id);
    } else if (n->code == NM_CLICK || n->code == NM_RDBLCLK) {
      // A click beside the rows clears the selection; this gives it back to the focused row, or to
      // the first.
      int focused = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
      SelectRow(list, focused >= 0 ? focused : 0);
    } else if (n->code == NM_DBLCLK) {
      if (id == kBook) Add(state, page);
      else Remove(state, page);
    } else {
      // Leaves before the count is updated, as the lists also send notifications while they are
      // being filled and selected.
      return 0;
    }
    UpdateDestinationCount(state, page);
  }
  return 0;
}

}  // namespace

INT_PTR CALLBACK DestinationPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    if (RECEIVERSHEETINFO* state = AttachPageWindow(page, lParam, kDestinationPage)) InitDestinationPage(state, page);
    return TRUE;
  }
  RECEIVERSHEETINFO* state = StateOf(page);
  // Messages can arrive before WM_INITDIALOG has attached the state.
  if (!state) return FALSE;
  switch (message) {
    case WM_COMMAND:
      Command(state, page, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_NOTIFY:
      // A dialog procedure's own result says just that the message was handled; PSNRET_INVALID
      // reaches the sheet through DWLP_MSGRESULT.
      SetWindowLongPtrA(page, DWLP_MSGRESULT, Notify(state, page, reinterpret_cast<const NMHDR*>(lParam)));
      return TRUE;
    case WM_HELP:
      ShowContextHelp(state, page, reinterpret_cast<const HELPINFO*>(lParam));
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace rcpt
