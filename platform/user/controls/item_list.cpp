// The shared item operations of list boxes and combo boxes.
#include "item_list.h"

#include <cstring>

#include "win/strings.h"

namespace mfp::user {

// Filled by position in the order ItemMessages declares its fields, so an entry out of place would
// answer the wrong message. The 0 is the selectString slot: list boxes have no such operation
// here.
const ItemMessages kListBoxMessages{LB_ADDSTRING,  LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT,
                                    LB_SETCURSEL,  LB_GETCURSEL,    LB_GETTEXT,      LB_GETTEXTLEN,
                                    LB_GETCOUNT,   LB_FINDSTRING,   LB_FINDSTRINGEXACT, LB_GETITEMDATA,
                                    LB_SETITEMDATA, 0,              LB_ERR};
const ItemMessages kComboBoxMessages{CB_ADDSTRING,  CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT,
                                     CB_SETCURSEL,  CB_GETCURSEL,    CB_GETLBTEXT,    CB_GETLBTEXTLEN,
                                     CB_GETCOUNT,   CB_FINDSTRING,   CB_FINDSTRINGEXACT, CB_GETITEMDATA,
                                     CB_SETITEMDATA, CB_SELECTSTRING, CB_ERR};

namespace {

bool Valid(const ItemList& list, WPARAM index) { return index < list.items.size(); }

// Answers the index the item got. A sorted list ignores `at` and passes every leading item that
// compares less or equal, so an equal text goes after those already there: "b" into "a", "b", "c"
// lands at 2. In an unsorted list -1 or an index past the end appends.
int Insert(ItemList& list, int at, const char* text) {
  ListItem item{text ? text : "", 0, false};
  if (list.sorted) {
    at = 0;
    while (at < static_cast<int>(list.items.size()) && lstrcmpi(list.items[static_cast<size_t>(at)].text.c_str(),
                                                                item.text.c_str()) <= 0)
      ++at;
  } else if (at < 0 || at > static_cast<int>(list.items.size())) {
    at = static_cast<int>(list.items.size());
  }
  list.items.insert(list.items.begin() + at, item);
  // Keeps the selection on the same item: with current 2, an insertion at 1 or 2 makes it 3. No
  // selection (-1) stays as it is, since `at` is not negative by now.
  if (list.current >= at) ++list.current;
  return at;
}

}  // namespace

// Stops at both ends instead of wrapping. With no current item (-1) both Down and Up go to 0; in
// an empty list all four keys give -1.
int StepIndex(int current, int count, WPARAM key) {
  switch (key) {
    case VK_DOWN:
      return current + 1 < count ? current + 1 : count - 1;
    case VK_UP:
      return current > 0 ? current - 1 : (count ? 0 : -1);
    case VK_HOME:
      return count ? 0 : -1;
    case VK_END:
      return count - 1;
    default:
      return current;
  }
}

int FindItem(const ItemList& list, int start, const char* text, bool exact) {
  int n = static_cast<int>(list.items.size());
  if (!text || n == 0) return -1;
  size_t length = std::strlen(text);
  if (start < -1 || start >= n) start = -1;
  for (int k = 1; k <= n; ++k) {
    // Starting at k = 1 makes the start item itself the last one tried: with n = 3 and start = 1
    // the order is 2, 0, 1. A start of -1 gives 0, 1, 2.
    int i = (start + k) % n;
    const std::string& t = list.items[static_cast<size_t>(i)].text;
    if (exact ? lstrcmpi(t.c_str(), text) == 0
              : t.size() >= length && lstrcmpi(t.substr(0, length).c_str(), text) == 0)
      return i;
  }
  return -1;
}

bool HandleItemMessage(ItemList& list, const ItemMessages& m, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT& result, bool& changed) {
  // Set up front because the error returns below skip the comparison at the end; they leave the
  // list untouched.
  changed = false;
  const char* text = reinterpret_cast<const char*>(lParam);
  int before = list.current;
  if (message == m.add) {
    result = Insert(list, -1, text);
  } else if (message == m.insert) {
    result = Insert(list, static_cast<int>(wParam), text);
  } else if (message == m.remove) {
    if (!Valid(list, wParam)) return (result = m.error), true;
    list.items.erase(list.items.begin() + static_cast<long>(wParam));
    // Removing the current item leaves none selected; removing one before it lowers the index so
    // that it follows its item, 3 becoming 2.
    if (list.current == static_cast<int>(wParam)) list.current = -1;
    else if (list.current > static_cast<int>(wParam)) --list.current;
    result = static_cast<LRESULT>(list.items.size());
  } else if (message == m.reset) {
    list.items.clear();
    list.current = -1;
    result = 0;
  } else if (message == m.setCurrent) {
    // -1 (or any index not there) clears the selection and answers an error.
    list.current = Valid(list, wParam) ? static_cast<int>(wParam) : -1;
    result = list.current >= 0 ? list.current : m.error;
  } else if (message == m.getCurrent) {
    result = list.current >= 0 ? list.current : m.error;
  } else if (message == m.getText) {
    if (!Valid(list, wParam) || !text) return (result = m.error), true;
    const std::string& t = list.items[wParam].text;
    // The message carries no buffer size: the caller's buffer must hold the text and its
    // terminator, one byte more than getTextLength answers.
    std::memcpy(reinterpret_cast<char*>(lParam), t.c_str(), t.size() + 1);
    result = static_cast<LRESULT>(t.size());
  } else if (message == m.getTextLength) {
    result = Valid(list, wParam) ? static_cast<LRESULT>(list.items[wParam].text.size()) : m.error;
  } else if (message == m.count) {
    result = static_cast<LRESULT>(list.items.size());
  } else if (message == m.find || message == m.findExact) {
    int found = FindItem(list, static_cast<int>(wParam), text, message == m.findExact);
    result = found >= 0 ? found : m.error;
  } else if (m.selectString && message == m.selectString) {
    int found = FindItem(list, static_cast<int>(wParam), text, false);
    if (found >= 0) list.current = found;
    result = found >= 0 ? found : m.error;
  } else if (message == m.getData) {
    result = Valid(list, wParam) ? list.items[wParam].data : m.error;
  } else if (message == m.setData) {
    if (!Valid(list, wParam)) return (result = m.error), true;
    list.items[wParam].data = lParam;
    result = 0;
  } else {
    return false;
  }
  // Compares indexes, not items, so an insertion or removal that only shifts the current item
  // counts as a change too.
  changed = list.current != before;
  return true;
}

}  // namespace mfp::user
