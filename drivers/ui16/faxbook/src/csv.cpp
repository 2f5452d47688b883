// The CSV writer and reader of the address book.
#include "faxbook/csv.h"

#include <cstring>

#include "faxrec/store.h"
#include "win/files.h"
#include "win/strings.h"
#include "win/windowsx.h"

namespace faxbook {
namespace {

// Writes address-book records as CSV text and reads CSV bytes back into rows of Windows-1252
// fields. Export converts a field to UTF-8 before quoting it. Reading settles one encoding for the
// whole input first, then splits it byte by byte and converts each field where it ends.
// ReadCsvFile bounds the file's size before ReadCsv bounds rows, columns and field length. Cuts
// and omissions are counted in the CsvTable, from which DescribeCsvRepairs makes its text, while a
// quote left open fails the whole read.
constexpr size_t kMaxFileBytes = 16u << 20;
// Raw bytes kept of a field before conversion: 65 characters of up to four
// UTF-8 bytes each.
constexpr size_t kRawFieldBytes = CSV_FIELD_BYTES * 4;

// Length of the UTF-8 sequence starting at s[i], or 0 when it is malformed.
size_t Utf8Length(std::string_view s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  // The lead byte's top bits give the length: 0xE2 >> 4 is 14, so three bytes. A continuation byte
  // such as 0x80 matches no pattern and gives 0.
  size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  if (n == 2 && b < 0xC2) return 0;  // over-long forms
  return n;
}

// One malformed sequence makes the whole text count as not UTF-8; empty or plain ASCII text
// passes.
bool IsUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const size_t n = Utf8Length(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// A raw field into Windows-1252, cut to 65 bytes.
std::string Convert(const std::string& raw, CsvTable* t, bool* cut) {
  std::string out;
  if (!t->utf8) {
    out = raw;
  } else {
    for (size_t i = 0; i < raw.size();) {
      size_t n = Utf8Length(raw, i);
      if (n == 0) n = 1;  // a sequence cut at the field's raw bound
      const std::string_view ch(raw.data() + i, n);
      // The round trip tells a real "?" from a substitute: only a character that does not come
      // back unchanged is counted.
      std::string b = mfp::Utf8ToCp1252(ch);
      if (b.size() != 1 || mfp::Cp1252ToUtf8(b) != ch) {
        b = "?";
        ++t->unrepresentable;
      }
      out += b;
      i += n;
    }
  }
  if (out.size() > CSV_FIELD_BYTES) {
    out.resize(CSV_FIELD_BYTES);
    *cut = true;
  }
  return out;
}

}  // namespace

std::string CsvField(const std::string& utf8) {
  if (utf8.find_first_of(",\"\r\n") == std::string::npos) return utf8;
  std::string q = "\"";
  // Inner quotes are doubled: say "hi" becomes "say ""hi""" with its outer quotes.
  for (char c : utf8) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

std::string ExportCsv(const AddressBook& book, const std::vector<std::string>& titles) {
  std::string text;
  auto line = [&](auto field) {
    for (int f = 0; f < kPersonFields; ++f) text += (f ? "," : "") + CsvField(mfp::Cp1252ToUtf8(field(f)));
    text += "\r\n";
  };
  // Missing titles become empty fields, so the title line has as many columns as the person lines.
  line([&](int f) { return size_t(f) < titles.size() ? titles[size_t(f)] : std::string(); });
  for (const USERINFO& p : book.persons) line([&](int f) { return Text(PersonField(p, f), sizeof p.UserName); });
  return text;
}

bool WriteCsvFile(const std::string& path, const std::string& text) {
  return WriteRecordFile(path.c_str(), text.data(), 1, int(text.size())) != 0;
}

bool ReadCsv(std::string_view bytes, size_t maxRows, CsvTable* t) {
  *t = CsvTable{};
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    bytes.remove_prefix(3);
    t->utf8 = true;
  } else {
    // Without a byte-order mark the content decides. After a mark nothing is checked, so Convert
    // may still meet malformed bytes.
    t->utf8 = IsUtf8(bytes);
  }
  std::vector<std::string> row;
  std::string field;
  bool quoted = false, inQuotes = false, fieldCut = false, rowHasText = false;
  int line = 1, rowLine = 1, quoteLine = 0;

  // Only kept columns are converted and can make a row count as holding text; further ones are
  // just counted.
  auto endField = [&] {
    if (row.size() < CSV_MAX_COLUMNS) {
      std::string converted = Convert(field, t, &fieldCut);
      if (fieldCut) ++t->cutFields;
      rowHasText = rowHasText || !converted.empty();
      row.push_back(std::move(converted));
    } else {
      ++t->droppedColumns;
    }
    field.clear();
    quoted = fieldCut = false;
  };
  // Ends the last field too, so "a," gives two fields and a blank line gives one empty field.
  auto endRow = [&] {
    endField();
    // Lines holding nothing (blank lines, only commas) are skipped.
    if (rowHasText) {
      if (t->rows.size() < maxRows) {
        t->rows.push_back(std::move(row));
        t->lines.push_back(rowLine);
      } else {
        t->truncated = true;
      }
    }
    row.clear();
    rowHasText = false;
  };
  // Keeps a huge field from growing in memory. Convert sets the same flag for its own cut, so a
  // field is counted once.
  auto append = [&](char c) {
    if (field.size() < kRawFieldBytes)
      field += c;
    else
      fieldCut = true;
  };

  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\0') {
      ++t->nulBytes;
      continue;
    }
    if (inQuotes) {
      if (c == '"') {
        if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
          append('"');
          ++i;
        } else {
          inQuotes = false;
        }
      } else {
        // CR LF inside quotes counts as one line, at its LF; a CR alone counts by itself.
        if (c == '\n' || (c == '\r' && !(i + 1 < bytes.size() && bytes[i + 1] == '\n'))) ++line;
        append(c);
      }
      continue;
    }
    // A quote opens a field only at its start; in ab"c it is plain text.
    if (c == '"' && field.empty() && !quoted) {
      inQuotes = quoted = true;
      quoteLine = line;
    } else if (c == ',') {
      endField();
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      endRow();
      // A row keeps the number of the line it began on, even when quoted breaks spread it over
      // several.
      rowLine = ++line;
    } else {
      append(c);
    }
    if (t->truncated) break;
  }
  // Rows already read are dropped as well, since the open quote has swallowed all that follows it.
  if (inQuotes) {
    *t = CsvTable{};
    t->error = "line " + std::to_string(quoteLine) + ": a quoted field is never closed";
    return false;
  }
  // Ends a last line that has no line break; after a final break nothing is pending and no row is
  // added.
  if (!field.empty() || !row.empty() || quoted) endRow();
  return true;
}

bool ReadCsvFile(const std::string& path, size_t maxRows, CsvTable* t) {
  *t = CsvTable{};
  HANDLE file = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    t->error = "The file cannot be opened.";
    return false;
  }
  const DWORD size = GetFileSize(file, nullptr);
  std::string bytes;
  bool ok = true;
  if (size != INVALID_FILE_SIZE && size > kMaxFileBytes) {
    t->error = "The file is larger than 16 MB.";
    ok = false;
  } else if (size != INVALID_FILE_SIZE && size > 0) {
    bytes.resize(size);
    DWORD done = 0;
    ok = ReadFile(file, bytes.data(), size, &done, nullptr) && done == size;
    if (!ok) t->error = "The file cannot be read.";
  }
  CloseHandle(file);
  // ReadCsv clears the table, so it must not run after a failure or the error text would be lost.
  return ok && ReadCsv(bytes, maxRows, t);
}

std::string DescribeCsvRepairs(const CsvTable& t) {
  std::string text;
  auto add = [&](int n, const char* what) {
    if (n > 0) text += (text.empty() ? "" : "\n") + std::to_string(n) + " " + what;
  };
  add(t.cutFields, "field(s) longer than 65 characters were cut.");
  add(t.droppedColumns, "field(s) beyond the 50th column were left out.");
  add(t.nulBytes, "NUL byte(s) were left out.");
  add(t.unrepresentable, "character(s) that Windows-1252 cannot hold were read as \"?\".");
  if (t.truncated) text += std::string(text.empty() ? "" : "\n") + "Lines beyond the import's limit were not read.";
  return text;
}

}  // namespace faxbook
