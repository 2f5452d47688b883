// Fuzz target: the CSV reader and the import behind it. Whatever the bytes,
// every kept field fits its bounds, an import keeps the book within its
// limits, and what an export of the result writes reads back to the same
// persons.
#include <cstdint>
#include <string_view>

#include "faxbook/csv.h"
#include "faxbook/import.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  faxbook::CsvTable table;
  if (!faxbook::ReadCsv(bytes, 60, &table)) {
    Check(table.rows.empty() && !table.error.empty());
    return 0;
  }
  Check(table.rows.size() <= 60 && table.rows.size() == table.lines.size());
  for (const auto& row : table.rows) {
    Check(!row.empty() && row.size() <= CSV_MAX_COLUMNS);
    for (const auto& field : row) Check(field.size() <= CSV_FIELD_BYTES && field.find('\0') == std::string::npos);
  }

  // Every column to a field in turn; duplicates answered by the input.
  faxbook::AddressBook book;
  faxbook::ColumnMap map;
  for (int f = 0; f < faxbook::kPersonFields; ++f) map.column[f] = f;
  size_t answer = 0;
  faxbook::ImportQuestions ask;
  ask.duplicate = [&](const USERINFO&, const USERINFO&) { return size ? int(data[answer++ % size] % 5) : 0; };
  ask.badNumber = [](const USERINFO&, bool, bool) { return true; };
  faxbook::ImportRows(book, table, map, faxbook::kDupAsk, ask);
  Check(book.persons.size() <= FAX_MAX_PERSONS);

  // Export and read back: the same persons, field by field.
  faxbook::CsvTable back;
  Check(faxbook::ReadCsv(faxbook::ExportCsv(book, {"N", "C", "D", "T", "F", "E", "A"}), 100, &back));
  Check(back.unrepresentable == 0);
  size_t row = 1;
  for (const USERINFO& p : book.persons) {
    Check(row < back.rows.size());
    const USERINFO again = faxbook::PersonFromRow(back.rows[row++], map);
    for (int f = 0; f < faxbook::kPersonFields; ++f)
      Check(faxbook::Text(faxbook::PersonField(p, f), 66) == faxbook::Text(faxbook::PersonField(again, f), 66));
  }
  return 0;
}
