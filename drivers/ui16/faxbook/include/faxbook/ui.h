// The address book's dialogs and the small routines the fax pages share:
// list views of persons and groups keyed by the row keys, input filters for
// numbers and e-mail addresses, the CSV file dialog, and the person, group,
// import and export dialogs, all working on an AddressBook in memory (the
// page writes it back at Apply).
//
// Templates and strings come from the fax language module `res`.
#pragma once

#include <string>
#include <vector>

#include "faxbook/book.h"
#include "win/commctrl.h"
#include "win/dialog.h"
#include "win/imagelist.h"
#include "win/resource.h"

namespace faxbook {

// A string of the language module (at most 255 characters).
std::string LoadText(HINSTANCE res, int id);
// A message box with a string of the module as its caption.
int Ask(HWND owner, HINSTANCE res, const std::string& text, int captionId, UINT type);

// --- list views --------------------------------------------------------------

enum { kImageGroup = 1, kImagePerson = 2 };

// The sort state of one list: the column sorted and each column's order
// (1 ascending, -1 descending, 0 not yet toggled). Each dialog keeps its
// lists' states itself, so nothing outlives the list.
struct ListSort {
  int column = 0;
  int orders[20] = {};
  int Order() const { return orders[column] == -1 ? -1 : 1; }
};
// Toggles a column's order (-1 becomes 1, anything else -1), makes it the
// sorted column and answers the order.
int GET_ListViewOrder(ListSort& sort, int column);

struct Row {
  int key = -1;
  int image = 0;
  std::string texts[3];
};
Row PersonRow(const USERINFO& person);
Row GroupRow(const GROUPINFO& group);

// Columns Name, Company Name and Fax Number (100 pixels each) and the image
// list of bitmap 3900 (16 x 16, 5 images), which the caller destroys after
// the list.
HIMAGELIST InitListView(HWND list, HINSTANCE res);
// Empties the list and fills it with the rows sorted by the sort column's
// text in its order; with `byKind`, groups before persons in either order.
void FillList(HWND list, std::vector<Row> rows, const ListSort& sort, bool byKind);
// The focused (else selected) row's key, or -1.
int SelectedKey(HWND list);
// Focus and selection to row `index` (clamped; -2: the focused row).
void ListViewSetFocus(HWND list, int index);
// The row carrying `key`, or -1.
int ListViewGetFocusByValue(HWND list, int key);
int SelectedRow(HWND list);

// --- input filters -----------------------------------------------------------

// Removes the first character of the edit's text outside "-+ *#P0-9"
// (CheckTelNumber) or outside "@_-.0-9a-zA-Z" (CheckEmailAddr), puts the
// caret there and answers 0; answers 1 when nothing had to go. The change
// runs the filter again, so a pasted text loses every bad character. Text is
// Windows-1252, one byte a character.
int CheckTelNumber(HWND dialog, int edit);
int CheckEmailAddr(HWND dialog, int edit);

// --- files -------------------------------------------------------------------

// The CSV file dialog: open (mode 0) or save (mode 1, asking before an
// existing file is replaced); the chosen path, or empty.
std::string DlgGetFileName(HWND owner, int mode);

// --- dialogs -----------------------------------------------------------------

// The person dialog (3301): adds a person (pos -1) or edits person `pos`.
// Answers the person's position after OK, -1 after Cancel.
int RunPersonDialog(HWND owner, HINSTANCE res, AddressBook& book, int pos);
// The group dialog (3401): a new group (pos -1) or the members of group
// `pos`. Answers the group's position after OK, -1 after Cancel.
int RunGroupDialog(HWND owner, HINSTANCE res, AddressBook& book, int pos);
// The import of a CSV file: the title check, the mapping dialog (3850) and
// the duplicate dialog (3870). True when the book may have changed.
bool RunImport(HWND owner, HINSTANCE res, AddressBook& book, const std::string& path);
// The export into a CSV file; false (after telling the user) on failure.
bool RunExport(HWND owner, HINSTANCE res, const AddressBook& book, const std::string& path);

// The seven export titles (strings 8093 to 8099).
std::vector<std::string> ExportTitles(HINSTANCE res);

}  // namespace faxbook
