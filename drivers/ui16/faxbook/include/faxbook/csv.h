// The address book's CSV files.
//
// Export: a title line and one line per person, the seven fields in the
// book's order, lines ended by CR LF, text in UTF-8. A field is quoted (RFC
// 4180: in double quotes, a quote doubled) only when it holds a comma, a
// quote or a line break; every other field is written as it stands.
//
// Import reads any comma-separated file whose first line names the
// columns, quoted or not, in UTF-8 (with or without a byte-order mark) or,
// when the file is not valid UTF-8, in Windows-1252. Lines may end in CR
// LF, LF or CR; a quoted field may hold commas, quotes and line breaks.
// Everything is bounded: at most 50 columns of a line are kept, each field
// is cut to 65 bytes of Windows-1252 text, NUL bytes are dropped, and at
// most `maxRows` lines are kept. What was cut, dropped or could not be
// represented is counted, so the import can say so.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "faxbook/book.h"

namespace faxbook {

#define CSV_MAX_COLUMNS 50
#define CSV_FIELD_BYTES 65

// One field as export writes it.
std::string CsvField(const std::string& utf8);
// The whole export: `titles` (7, Windows-1252) then the persons in table
// order.
std::string ExportCsv(const AddressBook& book, const std::vector<std::string>& titles);
// Writes the export to a file (a Windows path) whole, replacing it at once.
bool WriteCsvFile(const std::string& path, const std::string& text);

struct CsvTable {
  std::vector<std::vector<std::string>> rows;  // line 1 first; fields in Windows-1252
  std::vector<int> lines;  // the file line each row starts on
  bool utf8 = false;       // the file was read as UTF-8
  bool truncated = false;  // lines beyond maxRows were not kept
  int cutFields = 0;       // fields longer than 65 bytes
  int droppedColumns = 0;  // fields beyond the 50th of a line
  int nulBytes = 0;
  int unrepresentable = 0; // characters Windows-1252 lacks (read as "?")
  std::string error;       // why the file cannot be read ("line 4: ...")
};

// Reads a whole file's bytes. False (with `error`) when a quoted field is
// never closed; `table` then holds nothing to import.
bool ReadCsv(std::string_view bytes, size_t maxRows, CsvTable* table);
// Reads a file (a Windows path) of at most 16 MB; false with `error` when it
// cannot be read or is larger.
bool ReadCsvFile(const std::string& path, size_t maxRows, CsvTable* table);

// A short account of what ReadCsv counted, empty when nothing was changed.
std::string DescribeCsvRepairs(const CsvTable& table);

}  // namespace faxbook
