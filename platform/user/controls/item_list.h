// The items of a list box or combo box: texts, item data, the selection,
// and the messages both classes answer alike (under their own numbers).
// Internal to the platform.
#pragma once

#include <string>
#include <vector>

#include "win/dialog.h"

namespace mfp::user {

// The window property that keeps a list box's first tab stop (dialog
// units), which the drawing of the list reads.
inline constexpr char kListTabStopProperty[] = "mfp.ListTabStop";

struct ListItem {
  std::string text;
  LPARAM data = 0;
  bool selected = false;  // multiple-selection list boxes
};

struct ItemList {
  std::vector<ListItem> items;
  int current = -1;
  bool sorted = false;
};

// The message numbers of one class for the shared operations.
struct ItemMessages {
  UINT add, insert, remove, reset, setCurrent, getCurrent, getText, getTextLength, count, find, findExact,
      getData, setData, selectString;
  LRESULT error;
};
extern const ItemMessages kListBoxMessages;
extern const ItemMessages kComboBoxMessages;

// Answers one of the shared messages into `result`; false for any other
// message. `changed` is set when the current item changed.
bool HandleItemMessage(ItemList& list, const ItemMessages& m, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT& result, bool& changed);

// The item the arrow, Home and End keys move the current one to; the
// current one for any other key.
int StepIndex(int current, int count, WPARAM key);

// The first item from after `start` (-1: from the top), wrapping, whose
// text begins with (or, `exact`, equals) `text` without regard to case.
int FindItem(const ItemList& list, int start, const char* text, bool exact);

}  // namespace mfp::user
