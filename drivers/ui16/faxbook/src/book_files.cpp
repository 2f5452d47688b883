// Reading and writing the address book: the two record files and the
// counters, with every count and id checked against what is really there.
#include <algorithm>
#include <cstring>
#include <set>

#include "faxbook/book.h"
#include "faxrec/store.h"
#include "win/files.h"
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

constexpr int kGroupNumbers = 32767 - FAX_GROUP_ID_BASE;

// An id is its decimal text alone: a person's 0 to 4999, a group's 6000 on.
bool Decimal(const std::string& t) {
  return !t.empty() && t.size() <= 5 && t.find_first_not_of("0123456789") == std::string::npos;
}
bool ValidPersonId(const USERINFO& p) {
  return Decimal(BOOK_TEXT(p, UserIndex)) && PersonKey(p) < FAX_PERSON_ID_LIMIT;
}
bool ValidGroupKey(const GROUPINFO& g) {
  return Decimal(BOOK_TEXT(g, GroupIndex)) && GroupKey(g) >= FAX_GROUP_ID_BASE && GroupKey(g) < 32767;
}

// Persons and groups whose id is not valid or repeats an earlier one get the
// next free id (their rows would otherwise stand for another kind of row or
// another entry); without a free id they are left out.
void RenumberInvalid(AddressBook& book, std::string* note) {
  std::set<int> seen;
  int renumbered = 0, dropped = 0;
  for (size_t i = 0; i < book.persons.size();) {
    USERINFO& p = book.persons[i];
    if (ValidPersonId(p) && seen.insert(PersonKey(p)).second) {
      ++i;
      continue;
    }
    if (book.counts.MaxUserIndex >= FAX_PERSON_ID_LIMIT) {
      book.persons.erase(book.persons.begin() + long(i));
      ++dropped;
      continue;
    }
    SetText(p.UserIndex, sizeof p.UserIndex, std::to_string(book.counts.MaxUserIndex++), 7);
    seen.insert(PersonKey(p));
    ++renumbered;
    ++i;
  }
  seen.clear();
  for (size_t i = 0; i < book.groups.size();) {
    GROUPINFO& g = book.groups[i];
    if (ValidGroupKey(g) && seen.insert(GroupKey(g)).second) {
      ++i;
      continue;
    }
    if (book.counts.MaxGroupIndex >= kGroupNumbers) {
      book.groups.erase(book.groups.begin() + long(i));
      ++dropped;
      continue;
    }
    SetText(g.GroupIndex, sizeof g.GroupIndex, std::to_string(FAX_GROUP_ID_BASE + book.counts.MaxGroupIndex++), 7);
    seen.insert(GroupKey(g));
    ++renumbered;
    ++i;
  }
  if (renumbered) Note(note, std::to_string(renumbered) + " entries with a wrong or repeated id got new ids.");
  if (dropped) Note(note, std::to_string(dropped) + " entries with a wrong id were left out (no id was free).");
  book.counts.TotalMember = SHORT(book.persons.size());
  book.counts.TotalGroup = SHORT(book.groups.size());
  if (renumbered || dropped) book.changed = true;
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
  // Every whole record of a file counts, whatever "CountInfo" claims (a
  // count edited lower would otherwise lose persons at the next Apply).
  book.persons = ReadRecords<USERINFO>(dir + FAX_FILE_USERS, FAX_MAX_PERSONS, FAX_MAX_PERSONS);
  book.groups = ReadRecords<GROUPINFO>(dir + FAX_FILE_GROUPS, FAX_MAX_GROUPS, FAX_MAX_GROUPS);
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

  // The next ids lie above every valid id present.
  int nextPerson = std::max<int>(c.MaxUserIndex, 0), nextGroup = std::max<int>(c.MaxGroupIndex, 0);
  for (const USERINFO& p : book.persons)
    if (ValidPersonId(p)) nextPerson = std::max(nextPerson, PersonKey(p) + 1);
  for (const GROUPINFO& g : book.groups)
    if (ValidGroupKey(g)) nextGroup = std::max(nextGroup, GroupKey(g) - FAX_GROUP_ID_BASE + 1);
  nextPerson = std::min(nextPerson, FAX_PERSON_ID_LIMIT);
  nextGroup = std::min(nextGroup, kGroupNumbers);
  if (nextPerson != c.MaxUserIndex || nextGroup != c.MaxGroupIndex) Note(note, "The next ids were corrected.");
  c.MaxUserIndex = SHORT(nextPerson);
  c.MaxGroupIndex = SHORT(nextGroup);
  RenumberInvalid(book, note);
  return book;
}

bool SaveAddressBook(AddressBook& book, const std::string& dir, std::string* error) {
  book.counts.TotalMember = SHORT(book.persons.size());
  book.counts.TotalGroup = SHORT(book.groups.size());
  const std::string users = dir + FAX_FILE_USERS, groups = dir + FAX_FILE_GROUPS;
  // Both files are written in full before either replaces its old one, so a
  // failed write leaves the old book whole.
  char stagedUsers[MAX_PATH], stagedGroups[MAX_PATH];
  if (!StageRecordFile(users.c_str(), book.persons.data(), sizeof(USERINFO), int(book.persons.size()), stagedUsers)) {
    if (error) *error = "The address book could not be written to " + users + ".";
    return false;
  }
  if (!StageRecordFile(groups.c_str(), book.groups.data(), sizeof(GROUPINFO), int(book.groups.size()), stagedGroups)) {
    DeleteFile(stagedUsers);
    if (error) *error = "The address book's groups could not be written to " + groups + ".";
    return false;
  }
  if (!CommitRecordFile(stagedGroups, groups.c_str())) {
    DeleteFile(stagedUsers);
    if (error) *error = "The address book's groups could not be written to " + groups + ".";
    return false;
  }
  if (!CommitRecordFile(stagedUsers, users.c_str())) {
    if (error) *error = "The address book could not be written to " + users + ".";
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
