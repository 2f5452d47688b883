// mfp-faxbook: the fax address book from the command line.
//
// Exit codes: 0 done, 1 the book or a file refused the work, 2 bad command
// line or bad input text.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cp1252_edge.h"
#include "faxbook/book.h"
#include "faxbook/csv.h"
#include "faxbook/import.h"
#include "faxrec/text.h"
#include "tool_exit.h"
#include "win/files.h"

namespace {

using mfptool::kBadInput;
using mfptool::kFailed;
using mfptool::kOk;

// Each run carries out one address book command: main picks the handler from the first argument,
// and the handler's return value is the exit code. A handler that changes the book loads it whole,
// changes that copy in memory and calls Save as its last step before any success output, so an
// early return skips the write. Arguments are Windows-1252 once they pass Utf8ToCp1252, and Out
// turns stored text back into UTF-8 for the screen. An id is printed only after Save has
// succeeded.
const char kUsage[] =
    "usage: mfp-faxbook <command> ...\n"
    "  list                               persons (id and seven fields, tab-separated) and groups\n"
    "  add --name N --fax F [--company C] [--department D] [--phone P] [--email E] [--address A]\n"
    "      [--allow-duplicate]            a person (fields of at most 32 characters)\n"
    "  add-group <name> <id>...           a group of those persons (at most 50, and as many as\n"
    "                                     its member list's 199 characters hold)\n"
    "  delete <id>                        a person (id below 5000) or a group (6000 and above)\n"
    "  import <file> [--duplicates replace|add|stop]\n"
    "                                     persons from a CSV file whose first line names the\n"
    "                                     columns (Name, Company Name, Department, Telephone No.,\n"
    "                                     Fax Number, E-mail Address, Address); a person whose\n"
    "                                     name is in the book is replaced, added again, or stops\n"
    "                                     the import (the default), and then nothing is written\n"
    "  export <file>                      the persons as CSV (\"-\": stdout)\n"
    "Text on the command line, on the screen and in CSV files is UTF-8; the book keeps\n"
    "Windows-1252.\n";

constexpr mfptool::Tool kTool{"mfp-faxbook", kUsage};
// Export writes these titles and Import matches columns against them, so an exported file can be
// imported again. Changing one here also changes which files Import accepts.
const std::vector<std::string> kTitles = {"Name",          "Company Name",   "Department", "Telephone No.",
                                          "Fax Number",    "E-mail Address", "Address"};
// The index is the field number given to PersonField, so the order matters: "--fax" at 4 fills
// field 4. Add walks kPersonFields entries, and a missing one would be a null pointer in its
// strcmp.
const char* const kOptions[faxbook::kPersonFields] = {"--name",  "--company", "--department", "--phone",
                                                       "--fax",   "--email",   "--address"};

// The closing backslash belongs to the result, because loading and saving both take the directory
// in that form.
std::string BookDir() {
  char dir[260] = "";
  GetSystemDirectoryA(dir, sizeof dir - 2);
  return std::string(dir) + "\\";
}

// Repairs made while reading are reported but do not stop the command.
faxbook::AddressBook Load() {
  std::string note;
  faxbook::AddressBook book = faxbook::LoadAddressBook(BookDir(), &note);
  if (!note.empty()) kTool.Say("repaired while reading: " + note);
  return book;
}

// Gives an exit code, not a bool: kOk is 0, so callers can write `if (int rc = Save(book)) return
// rc;`.
int Save(faxbook::AddressBook& book) {
  std::string error;
  return faxbook::SaveAddressBook(book, BookDir(), &error) ? kOk : kTool.Fail(error);
}

std::string Out(const std::string& bytes) { return mfptool::Cp1252ToUtf8(bytes); }

int List() {
  const faxbook::AddressBook book = Load();
  for (const USERINFO& p : book.persons) {
    std::cout << faxbook::PersonKey(p);
    for (int f = 0; f < faxbook::kPersonFields; ++f) std::cout << '\t' << Out(faxbook::Text(faxbook::PersonField(p, f), 66));
    std::cout << '\n';
  }
  for (const GROUPINFO& g : book.groups) {
    std::cout << faxbook::GroupKey(g) << '\t' << Out(BOOK_TEXT(g, GroupName));
    for (int id : faxbook::GroupMembers(g)) std::cout << '\t' << id;
    std::cout << '\n';
  }
  return kOk;
}

// `argv` starts after the command word. The checks that need only the command line come before
// Load, and an option given twice keeps its last value.
int Add(int argc, char** argv) {
  // Zeroed, so a field that was not given reads as an empty string in the checks below.
  USERINFO fields{};
  bool allowDuplicate = false;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--allow-duplicate") == 0) {
      allowDuplicate = true;
      continue;
    }
    // Ends at kPersonFields when no option matches.
    int f = 0;
    while (f < faxbook::kPersonFields && std::strcmp(argv[i], kOptions[f]) != 0) ++f;
    if (f == faxbook::kPersonFields || i + 1 >= argc) return kTool.Usage("add takes --FIELD TEXT pairs");
    std::string bytes;
    // The increment steps over the value, so a value is not looked up as an option: `--name --fax`
    // names the person "--fax".
    if (!mfptool::Utf8ToCp1252(argv[++i], bytes)) return kTool.Bad(std::string(kOptions[f]) + ": a character Windows-1252 lacks");
    // Measured after conversion, where a character is one byte: "Jürgen" is 7 bytes in UTF-8 but
    // counts as 6 here.
    if (bytes.size() > FAX_TEXT_LIMIT) return kTool.Bad(std::string(kOptions[f]) + ": longer than 32 characters");
    faxbook::SetText(faxbook::PersonField(fields, f), 66, bytes);
  }
  // An empty value counts as missing, so `--name ""` ends here too.
  if (!fields.UserName[0] || !fields.Fax[0]) return kTool.Usage("add needs --name and --fax");
  // An omitted phone arrives as an empty string, which passes.
  if (!CheckTelNumberbyStr(fields.Phone) || !CheckTelNumberbyStr(fields.Fax))
    return kTool.Bad("numbers hold only digits, blanks and \"+-*#P\"");
  faxbook::AddressBook book = Load();
  if (!allowDuplicate && faxbook::FindPersonByName(book, fields.UserName) >= 0)
    return kTool.Fail("a person of that name is in the book already (--allow-duplicate adds another)");
  const std::string refused = faxbook::CannotAddPerson(book);
  if (!refused.empty()) return kTool.Fail(refused);
  // A position in book.persons, not an id; the id is read from the record below.
  const int pos = faxbook::AddPerson(book, fields);
  if (int rc = Save(book)) return rc;
  std::cout << faxbook::PersonKey(book.persons[size_t(pos)]) << '\n';
  return kOk;
}

int AddGroup(int argc, char** argv) {
  std::string name;
  if (!mfptool::Utf8ToCp1252(argv[0], name)) return kTool.Bad("the name holds a character Windows-1252 lacks");
  if (name.empty() || name.size() > FAX_TEXT_LIMIT) return kTool.Bad("a group name has 1 to 32 characters");
  faxbook::AddressBook book = Load();
  std::vector<int> members;
  for (int i = 1; i < argc; ++i) {
    char* end = nullptr;
    const long id = std::strtol(argv[i], &end, 10);
    // The first test catches an empty argument, the second trailing characters as in "12x". The
    // range is checked on the long before the cast to int, and a number too big for strtol comes
    // back as LONG_MAX and fails there.
    if (!*argv[i] || *end || id < 0 || id >= FAX_PERSON_ID_LIMIT || faxbook::FindPerson(book, int(id)) < 0)
      return kTool.Fail(std::string("no person ") + argv[i]);
    // A repeated id is kept once, at its first place: 3 1 3 becomes 3 1. Repeats therefore take no
    // room in the group.
    if (std::find(members.begin(), members.end(), int(id)) == members.end()) members.push_back(int(id));
  }
  if (!faxbook::MemberText(members, nullptr)) return kTool.Fail("the members do not fit one group");
  const std::string refused = faxbook::CannotAddGroup(book);
  if (!refused.empty()) return kTool.Fail(refused);
  const int pos = faxbook::AddGroup(book, name, members);
  if (int rc = Save(book)) return rc;
  std::cout << faxbook::GroupKey(book.groups[size_t(pos)]) << '\n';
  return kOk;
}

int Delete(const char* arg) {
  char* end = nullptr;
  const long key = std::strtol(arg, &end, 10);
  // The bound is checked before the key is narrowed to int.
  if (!*arg || *end || key < 0 || key > 32767) return kTool.Usage("delete takes an id");
  faxbook::AddressBook book = Load();
  // The kind of the id decides which list is searched, so at most one of the two positions is
  // found.
  const int person = RowKeyKind(int(key)) == FAX_ROW_PERSON ? faxbook::FindPerson(book, int(key)) : -1;
  const int group = RowKeyKind(int(key)) == FAX_ROW_GROUP ? faxbook::FindGroup(book, int(key)) : -1;
  if (person >= 0)
    faxbook::DeletePerson(book, person);
  else if (group >= 0)
    faxbook::DeleteGroup(book, group);
  else
    return kTool.Fail(std::string("no person or group ") + arg);
  return Save(book);
}

int Import(const char* file, int argc, char** argv) {
  // Stands for "stop" as well: ImportRows then asks about a duplicate, and the answer below
  // cancels.
  int mode = faxbook::kDupAsk;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--duplicates") != 0 || i + 1 >= argc) return kTool.Usage("unknown import option");
    const std::string m = argv[++i];
    if (m == "replace")
      mode = faxbook::kDupReplaceAll;
    else if (m == "add")
      mode = faxbook::kDupKeepAll;
    else if (m != "stop")
      return kTool.Usage("--duplicates takes replace, add or stop");
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return kTool.Fail(std::string(file) + ": cannot be read");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (bytes.str().size() > (16u << 20)) return kTool.Bad(std::string(file) + ": larger than 16 MB");
  faxbook::CsvTable table;
  // The row limit covers the title line, a full book of persons and one row more, so an overlong
  // file can still reach ImportRows and be stopped there because the book is full.
  if (!faxbook::ReadCsv(bytes.str(), FAX_MAX_PERSONS + 2, &table)) return kTool.Bad(std::string(file) + ": " + table.error);
  if (!faxbook::TitlesAcceptable(table)) return kTool.Bad(std::string(file) + ": the first line does not name the columns");
  const faxbook::ColumnMap map = faxbook::MapByTitles(table, kTitles);
  if (!map.Complete()) return kTool.Bad(std::string(file) + ": no \"Name\" or no \"Fax Number\" column");
  const std::string repairs = faxbook::DescribeCsvRepairs(table);
  if (!repairs.empty()) kTool.Say(repairs);

  faxbook::AddressBook book = Load();
  std::string stop;
  faxbook::ImportQuestions ask;
  // The callbacks hold `stop` by reference; it is read once ImportRows has returned.
  ask.duplicate = [&](const USERINFO& existing, const USERINFO&) {
    stop = "\"" + Out(BOOK_TEXT(existing, UserName)) + "\" is in the book already (see --duplicates)";
    return int(faxbook::kDupCancel);
  };
  // Returning true lets the import go on with the next row.
  ask.badNumber = [&](const USERINFO& read, bool, bool) {
    kTool.Say("skipped \"" + Out(BOOK_TEXT(read, UserName)) + "\": a number holds other characters than digits, blanks and \"+-*#P\"");
    return true;
  };
  ask.stopped = [&](const std::string& why) { stop = why; };
  const faxbook::ImportResult r = faxbook::ImportRows(book, table, map, mode, ask);
  // ImportRows works on `book` in place, so a stopped run may leave it half changed. Returning
  // before Save keeps that off the disk.
  if (r.stopped) return kTool.Fail("import stopped, nothing written: " + stop);
  if (r.unnamed) kTool.Say(std::to_string(r.unnamed) + " line(s) without a name left out");
  if (int rc = Save(book)) return rc;
  std::cout << r.added << " added, " << r.replaced << " replaced, " << r.skipped << " skipped\n";
  return kOk;
}

int Export(const char* file) {
  const std::string text = faxbook::ExportCsv(Load(), kTitles);
  if (std::strcmp(file, "-") == 0) {
    std::cout << text;
    return kOk;
  }
  // Written beside the target and renamed over it, so a failed write leaves an existing file as it
  // was.
  const std::string temp = std::string(file) + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing here brings out a late write error, such as a full disk, before the rename. The
    // inner block then closes the stream.
    if (!out.flush()) return kTool.Fail(std::string(file) + ": cannot be written");
  }
  if (std::rename(temp.c_str(), file) != 0) {
    std::remove(temp.c_str());
    return kTool.Fail(std::string(file) + ": cannot be written");
  }
  return kOk;
}

}  // namespace

// `add` has no count check: without options Add gets argc 0 and asks for --name and --fax itself.
// The other known commands fall through to the last line when their argument count is wrong.
int main(int argc, char** argv) {
  if (argc < 2) return kTool.Usage();
  const std::string command = argv[1];
  if (command == "list" && argc == 2) return List();
  if (command == "add") return Add(argc - 2, argv + 2);
  if (command == "add-group" && argc >= 3) return AddGroup(argc - 2, argv + 2);
  if (command == "delete" && argc == 3) return Delete(argv[2]);
  if (command == "import" && argc >= 3) return Import(argv[2], argc - 3, argv + 3);
  if (command == "export" && argc == 3) return Export(argv[2]);
  return kTool.Usage("unknown command or wrong arguments");
}
