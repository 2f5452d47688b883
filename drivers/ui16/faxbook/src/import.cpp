// The import of CSV rows into the address book.
#include "faxbook/import.h"

#include <strings.h>

#include <cstring>

#include "faxrec/text.h"

namespace faxbook {

// Maps CSV columns to person fields by the title row, then brings the rows below it into the book.
// Row 0 holds the titles, so ImportRows starts at row 1. Each row is checked for its name, its
// numbers, a duplicate and room in the book, in that order, before anything is stored. A stop ends
// the loop but keeps the rows already imported.
bool TitlesAcceptable(const CsvTable& table) { return !table.rows.empty() && table.rows[0].size() > 1; }

std::vector<std::pair<int, std::string>> OfferedTitles(const CsvTable& table) {
  std::vector<std::pair<int, std::string>> titles;
  if (table.rows.empty()) return titles;
  const auto& row = table.rows[0];
  for (size_t c = 0; c < row.size(); ++c) {
    std::string t = row[c];
    Trim_String(t.data(), 0);
    // The trim works on the C string in place, so the length must be set again. The copy only
    // tests for blankness; the title is offered untrimmed.
    t.resize(std::strlen(t.c_str()));
    if (!t.empty()) titles.emplace_back(int(c), row[c]);
  }
  return titles;
}

// The first matching column wins, ignoring case. A field without a match stays negative, which
// PersonFromRow leaves empty.
ColumnMap MapByTitles(const CsvTable& table, const std::vector<std::string>& titles) {
  ColumnMap map;
  for (const auto& [column, title] : OfferedTitles(table))
    for (size_t f = 0; f < titles.size() && f < size_t(kPersonFields); ++f)
      if (map.column[f] < 0 && strcasecmp(title.c_str(), titles[f].c_str()) == 0) map.column[f] = column;
  return map;
}

USERINFO PersonFromRow(const std::vector<std::string>& row, const ColumnMap& map) {
  USERINFO p{};
  for (int f = 0; f < kPersonFields; ++f) {
    const int c = map.column[f];
    if (c >= 0 && size_t(c) < row.size()) SetText(PersonField(p, f), sizeof p.UserName, row[size_t(c)]);
  }
  return p;
}

ImportResult ImportRows(AddressBook& book, const CsvTable& table, const ColumnMap& map, int mode,
                        const ImportQuestions& ask) {
  ImportResult r;
  const bool phoneMapped = map.column[3] >= 0, faxMapped = map.column[4] >= 0;
  for (size_t i = 1; i < table.rows.size(); ++i) {
    const USERINFO read = PersonFromRow(table.rows[i], map);
    const std::string name = BOOK_TEXT(read, UserName);
    if (name.empty()) {
      ++r.unnamed;
      continue;
    }
    if ((phoneMapped && !CheckTelNumberbyStr(read.Phone)) || (faxMapped && !CheckTelNumberbyStr(read.Fax))) {
      if (ask.badNumber && ask.badNumber(read, phoneMapped, faxMapped)) {
        ++r.skipped;
        continue;
      }
      r.stopped = true;
      break;
    }
    // The name as it is stored (cut to 32) is what is compared.
    int target = mode == kDupKeepAll ? -1 : FindPersonByName(book, name);
    if (target >= 0 && mode != kDupReplaceAll) {
      // The answer becomes the mode for later rows: "replace all" and "keep all" end the asking,
      // while yes and no ask again at the next duplicate.
      mode = ask.duplicate ? ask.duplicate(book.persons[size_t(target)], read) : kDupCancel;
      if (mode == kDupCancel) {
        r.stopped = true;
        break;
      }
      if (mode == kDupNo || mode == kDupKeepAll) target = -1;
    }
    // Replacing comes before the check for room, so a full book can still be updated.
    if (target >= 0) {
      SetPersonFields(book, target, read);
      ++r.replaced;
      continue;
    }
    const std::string refused = CannotAddPerson(book);
    if (!refused.empty()) {
      if (ask.stopped) ask.stopped(refused);
      r.stopped = true;
      break;
    }
    AddPerson(book, read);
    ++r.added;
  }
  return r;
}

}  // namespace faxbook
