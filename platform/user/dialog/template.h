// The 16-bit dialog template (the resource compiler's form, win/resource.h)
// read into one record. Every length is checked against the bytes given; a
// template that ends early or has items the dialog cannot make is refused
// with a text that names the item.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "win/types.h"

namespace mfp::user {

struct DialogItemTemplate {
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  int id = 0;                         // -1 for the static's "no id" (0xFFFF)
  DWORD style = 0;
  std::string className;  // "button", "edit", "static", "listbox", "scrollbar", "combobox" or a name
  std::string text;
  std::vector<BYTE> extra;
};

struct DialogTemplate {
  DWORD style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::string menu;       // empty: none
  std::string className;  // empty: the dialog class
  std::string caption;
  int pointSize = 0;  // with DS_SETFONT
  std::string face;
  std::vector<DialogItemTemplate> items;
};

// Reads `size` bytes; false with `error` when they are not a whole template.
bool ParseDialogTemplate(const void* data, size_t size, DialogTemplate* out, std::string* error);

// The checks of the items against each other and the dialog: repeated ids
// (other than -1) and items that lie outside the dialog. Classes are checked
// when the items are made.
bool CheckDialogItems(const DialogTemplate& dialog, std::string* error);

// "item 3 (id 1004)": how errors name an item (counted from 1).
std::string ItemName(size_t index, const DialogItemTemplate& item);

}  // namespace mfp::user
