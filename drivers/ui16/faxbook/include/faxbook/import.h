// Importing persons from a CSV table into the address book: the title
// check, the column map and the import of every data line, with the
// questions a user answers left to the caller (the page's dialogs, or the
// mfp-faxbook tool's fixed answers).
//
// Each line is checked before anything is created: a name that is empty
// skips the line, a telephone or fax number with other characters than
// "+-*# P0123456789" asks whether to skip the line or stop, and only then is
// the duplicate question asked and a person created or overwritten. Names
// are compared after the 32-character cut that the stored name gets.
#pragma once

#include <functional>
#include <string>

#include "faxbook/book.h"
#include "faxbook/csv.h"

namespace faxbook {

// Duplicate modes (and the duplicate dialog's answers).
enum DuplicateMode { kDupCancel = 0, kDupYes = 1, kDupReplaceAll = 2, kDupNo = 3, kDupKeepAll = 4 };
constexpr int kDupAsk = 0;  // the mode an import starts in

// The column feeding each of the seven person fields, -1 for none.
struct ColumnMap {
  int column[kPersonFields] = {-1, -1, -1, -1, -1, -1, -1};
  bool Complete() const { return column[0] >= 0 && column[4] >= 0; }  // name and fax
};

// False when the title line has fewer than two fields.
bool TitlesAcceptable(const CsvTable& table);
// The titles offered by the mapping dialog: (column, title) for every
// non-empty title of line 1.
std::vector<std::pair<int, std::string>> OfferedTitles(const CsvTable& table);
// Maps every field whose title equals (without case) one of `titles` (the
// export's seven).
ColumnMap MapByTitles(const CsvTable& table, const std::vector<std::string>& titles);

struct ImportQuestions {
  // The duplicate question: the person in the book and the one read;
  // answers a DuplicateMode.
  std::function<int(const USERINFO& existing, const USERINFO& read)> duplicate;
  // A bad telephone or fax number: true skips the line, false stops.
  std::function<bool(const USERINFO& read, bool phoneMapped, bool faxMapped)> badNumber;
  // The import stops at the 1000-person limit or when ids run out.
  std::function<void(const std::string& why)> stopped;
};

struct ImportResult {
  int added = 0, replaced = 0, skipped = 0, unnamed = 0;
  bool stopped = false;  // by an answer or a limit; what came before stays
};

// Imports rows 1 on of `table` (row 0 holds the titles).
ImportResult ImportRows(AddressBook& book, const CsvTable& table, const ColumnMap& map, int mode,
                        const ImportQuestions& ask);

// The person a row gives: each field its column's text cut to 32
// characters, empty without a column (or beyond the row's fields).
USERINFO PersonFromRow(const std::vector<std::string>& row, const ColumnMap& map);

}  // namespace faxbook
