// Reading and writing the address book: the two record files and the
// counters, with every count and id checked against what is really there.
#include <algorithm>
#include <cstring>

#include "faxbook/book.h"
#include "faxrec/store.h"
#include "win/windowsx.h"

namespace faxbook {
namespace {

template <typename Record>
std::vector<Record> ReadRecords(const std::string& path, int claimed, int limit) {
  LPVOID block = nullptr;
  const int n = ReadRecordFile(path.c_str(), sizeof(Record), claimed, limit, &block);
  std::vector<Record> records(size_t(std::max(n, 0)));
  if (n > 0) std::memcpy(records.data(), block, records.size() * sizeof(Record));
  if (block) GlobalFreePtr(block);
  return records;
}

// Every text field ends within its width, whatever the file held.
void Terminate(USERINFO& p) {
  p.UserIndex[sizeof p.UserIndex - 1] = 0;
  for (int f = 0; f < kPersonFields; ++f) PersonField(p, f)[sizeof p.UserName - 1] = 0;
}
void Terminate(GROUPINFO& g) {
  g.GroupIndex[sizeof g.GroupIndex - 1] = 0;
  g.GroupName[sizeof g.GroupName - 1] = 0;
  g.Selectindex[sizeof g.Selectindex - 1] = 0;
}

void Note(std::string* note, const std::string& what) {
  if (!note) return;
  if (!note->empty()) *note += " ";
  *note += what;
}

}  // namespace

AddressBook LoadAddressBook(const std::string& dir, std::string* note) {
  if (note) note->clear();
  AddressBook book;
  LPVOID counts = GetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_COUNTINFO, sizeof(COUNTINFO));
  if (counts) {
    std::memcpy(&book.counts, counts, sizeof book.counts);
    GlobalFreePtr(counts);
  }
  COUNTINFO& c = book.counts;
  const int claimedPersons = c.TotalMember, claimedGroups = c.TotalGroup;
  book.persons = ReadRecords<USERINFO>(dir + FAX_FILE_USERS, claimedPersons, FAX_MAX_PERSONS);
  book.groups = ReadRecords<GROUPINFO>(dir + FAX_FILE_GROUPS, claimedGroups, FAX_MAX_GROUPS);
  for (USERINFO& p : book.persons) Terminate(p);
  for (GROUPINFO& g : book.groups) Terminate(g);
  if (int(book.persons.size()) != claimedPersons)
    Note(note, "The persons file holds " + std::to_string(book.persons.size()) + " of the " +
                   std::to_string(claimedPersons) + " persons counted.");
  if (int(book.groups.size()) != claimedGroups)
    Note(note, "The groups file holds " + std::to_string(book.groups.size()) + " of the " +
                   std::to_string(claimedGroups) + " groups counted.");
  c.TotalMember = SHORT(book.persons.size());
  c.TotalGroup = SHORT(book.groups.size());

  // The next ids lie above every id present.
  int nextPerson = std::max<int>(c.MaxUserIndex, 0), nextGroup = std::max<int>(c.MaxGroupIndex, 0);
  for (const USERINFO& p : book.persons) nextPerson = std::max(nextPerson, PersonKey(p) + 1);
  for (const GROUPINFO& g : book.groups) nextGroup = std::max(nextGroup, GroupKey(g) - FAX_GROUP_ID_BASE + 1);
  nextPerson = std::min(nextPerson, FAX_PERSON_ID_LIMIT);
  nextGroup = std::min(nextGroup, 32767 - FAX_GROUP_ID_BASE);
  if (nextPerson != c.MaxUserIndex || nextGroup != c.MaxGroupIndex) Note(note, "The next ids were corrected.");
  c.MaxUserIndex = SHORT(nextPerson);
  c.MaxGroupIndex = SHORT(nextGroup);
  return book;
}

bool SaveAddressBook(AddressBook& book, const std::string& dir, std::string* error) {
  book.counts.TotalMember = SHORT(book.persons.size());
  book.counts.TotalGroup = SHORT(book.groups.size());
  const std::string users = dir + FAX_FILE_USERS, groups = dir + FAX_FILE_GROUPS;
  if (!WriteRecordFile(users.c_str(), book.persons.data(), sizeof(USERINFO), int(book.persons.size()))) {
    if (error) *error = "The address book could not be written to " + users + ".";
    return false;
  }
  if (!WriteRecordFile(groups.c_str(), book.groups.data(), sizeof(GROUPINFO), int(book.groups.size()))) {
    if (error) *error = "The address book's groups could not be written to " + groups + ".";
    return false;
  }
  if (!SetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_COUNTINFO, &book.counts, sizeof book.counts)) {
    if (error) *error = "The address book's counters could not be stored.";
    return false;
  }
  book.changed = false;
  return true;
}

}  // namespace faxbook
