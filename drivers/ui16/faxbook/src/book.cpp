// The address book's table operations: keys, adds, deletes, member lists
// and the texts built from them.
#include "faxbook/book.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

#include "faxrec/text.h"

namespace faxbook {
namespace {

// Keeps the in-memory book: finds entries by the number in their id text, appends them with the
// next id from the counters, replaces or erases them, and builds the member lists and the delete
// question. Loops over a person's text fields go through this offset table, so its order must
// match the field numbers used elsewhere. The counters only rise here, so a deletion gives no id
// back. Positions must be valid when passed in, and an erase moves later entries down, so keep a
// key, not a position, across a delete.
constexpr size_t kFieldOffsets[kPersonFields] = {
    offsetof(USERINFO, UserName), offsetof(USERINFO, Company), offsetof(USERINFO, Department),
    offsetof(USERINFO, Phone),    offsetof(USERINFO, Fax),     offsetof(USERINFO, Email),
    offsetof(USERINFO, Address)};
// One width serves the whole table, so a field of another size than UserName must not join it.
constexpr size_t kFieldWidth = sizeof(USERINFO::UserName);

}  // namespace

// The field number must be 0 to 6, as it indexes the table directly; 4, for example, gives Fax.
char* PersonField(USERINFO& person, int field) { return reinterpret_cast<char*>(&person) + kFieldOffsets[field]; }
const char* PersonField(const USERINFO& person, int field) {
  return reinterpret_cast<const char*>(&person) + kFieldOffsets[field];
}

// The width bounds the search for the zero, so a field filled to its last byte still reads
// correctly.
std::string Text(const char* field, size_t width) { return std::string(field, strnlen(field, width)); }

// Clearing the whole field first leaves no old bytes behind a shorter text. The smallest of three
// bounds is copied: 40 bytes with limit 32 into a 66-byte field gives 32. The width must be at
// least 1.
void SetText(char* field, size_t width, const std::string& text, size_t limit) {
  std::memset(field, 0, width);
  std::memcpy(field, text.data(), std::min({text.size(), limit, width - 1}));
}

// Text without a leading number gives 0, which is also a valid person id.
int PersonKey(const USERINFO& person) { return std::atoi(BOOK_TEXT(person, UserIndex).c_str()); }
int GroupKey(const GROUPINFO& group) { return std::atoi(BOOK_TEXT(group, GroupIndex).c_str()); }

int FindPerson(const AddressBook& book, int key) {
  for (size_t i = 0; i < book.persons.size(); ++i)
    if (PersonKey(book.persons[i]) == key) return int(i);
  return -1;
}

int FindGroup(const AddressBook& book, int key) {
  for (size_t i = 0; i < book.groups.size(); ++i)
    if (GroupKey(book.groups[i]) == key) return int(i);
  return -1;
}

// The comparison is exact, including case, so a name that was cut when stored is found only by its
// cut form.
int FindPersonByName(const AddressBook& book, const std::string& name) {
  for (size_t i = 0; i < book.persons.size(); ++i)
    if (BOOK_TEXT(book.persons[i], UserName) == name) return int(i);
  return -1;
}

std::string CannotAddPerson(const AddressBook& book) {
  if (book.persons.size() >= FAX_MAX_PERSONS) return "The address book holds 1000 persons already.";
  // Deleting frees no id, so the numbers can run out while the book holds far fewer than 1000
  // persons.
  if (book.counts.MaxUserIndex >= FAX_PERSON_ID_LIMIT)
    return "The address book has used up its person numbers (0 to 4999).";
  return "";
}

// With the base of 6000 the counter must stay below 26767, so the highest key given out is 32766.
std::string CannotAddGroup(const AddressBook& book) {
  if (book.groups.size() >= FAX_MAX_GROUPS) return "The address book holds 1000 groups already.";
  // Group keys stay within 16 bits and above every person and typed entry.
  if (book.counts.MaxGroupIndex >= 32767 - FAX_GROUP_ID_BASE)
    return "The address book has used up its group numbers.";
  return "";
}

// Only the text fields are taken from the argument; its id is ignored. With the counter at 12 the
// person gets "12" and the counter moves to 13.
int AddPerson(AddressBook& book, const USERINFO& fields) {
  USERINFO person{};
  for (int f = 0; f < kPersonFields; ++f) SetText(PersonField(person, f), kFieldWidth, Text(PersonField(fields, f), kFieldWidth));
  SetText(person.UserIndex, sizeof person.UserIndex, std::to_string(book.counts.MaxUserIndex), 7);
  book.persons.push_back(person);
  ++book.counts.MaxUserIndex;
  book.changed = true;
  return int(book.persons.size()) - 1;
}

void SetPersonFields(AddressBook& book, int pos, const USERINFO& fields) {
  USERINFO& person = book.persons[size_t(pos)];
  // Text makes a copy before SetText clears the target, so passing the person's own record is
  // harmless.
  for (int f = 0; f < kPersonFields; ++f) SetText(PersonField(person, f), kFieldWidth, Text(PersonField(fields, f), kFieldWidth));
  book.changed = true;
}

// Member lists that name this person keep the id; as the counter is not lowered, AddPerson does
// not give that id to someone else.
void DeletePerson(AddressBook& book, int pos) {
  book.persons.erase(book.persons.begin() + pos);
  book.changed = true;
}

// The text is handed out even when the answer is false. Four-digit ids take five characters each,
// so 39 members (195) fit the 199 and 40 (200) do not.
bool MemberText(const std::vector<int>& members, std::string* text) {
  std::string list;
  for (int id : members) list += std::to_string(id) + ";";
  if (text) *text = list;
  return members.size() <= FAX_MAX_GROUP_MEMBERS && list.size() <= sizeof(GROUPINFO::Selectindex) - 1;
}

// An id counts only when a semicolon ends it, and empty entries are passed over: "12;;7;" gives 12
// and 7, while "12;7" gives just 12.
std::vector<int> GroupMembers(const GROUPINFO& group) {
  std::vector<int> ids;
  const std::string list = BOOK_TEXT(group, Selectindex);
  size_t start = 0;
  for (size_t semi; (semi = list.find(';', start)) != std::string::npos; start = semi + 1)
    if (semi > start) ids.push_back(std::atoi(list.substr(start, semi - start).c_str()));
  return ids;
}

std::string GroupDisplayName(const GROUPINFO& group) {
  std::string name = BOOK_TEXT(group, GroupName);
  // The size test keeps front and back away from an empty name.
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']') return name.substr(1, name.size() - 2);
  return name;
}

int AddGroup(AddressBook& book, const std::string& name, const std::vector<int>& members) {
  GROUPINFO group{};
  // The brackets bring a 32-character name to 34, so the default limit of 32 would cut off the
  // closing one.
  SetText(group.GroupName, sizeof group.GroupName, "[" + name.substr(0, FAX_TEXT_LIMIT) + "]", 65);
  SetText(group.GroupIndex, sizeof group.GroupIndex, std::to_string(FAX_GROUP_ID_BASE + book.counts.MaxGroupIndex), 7);
  book.groups.push_back(group);
  ++book.counts.MaxGroupIndex;
  // The group must already be in the table, as it is reached by position; this call also marks the
  // book changed.
  SetGroupMembers(book, int(book.groups.size()) - 1, members);
  return int(book.groups.size()) - 1;
}

// Call this only with a list that MemberText accepts: its answer is not looked at here, and
// SetText cuts whatever goes past the field.
void SetGroupMembers(AddressBook& book, int pos, const std::vector<int>& members) {
  std::string list;
  MemberText(members, &list);
  GROUPINFO& group = book.groups[size_t(pos)];
  SetText(group.Selectindex, sizeof group.Selectindex, list, sizeof group.Selectindex - 1);
  book.changed = true;
}

void DeleteGroup(AddressBook& book, int pos) {
  book.groups.erase(book.groups.begin() + pos);
  book.changed = true;
}

std::string DeletePersonQuestion(const AddressBook& book, int pos, const std::string& intro, const std::string& ask) {
  const std::string id = BOOK_TEXT(book.persons[size_t(pos)], UserIndex);
  std::vector<std::string> names;
  for (const GROUPINFO& g : book.groups)
    if (IsGroupMember(&g, id.c_str())) names.push_back(BOOK_TEXT(g, GroupName));
  if (names.empty()) return ask.substr(0, BOOK_QUESTION_LIMIT);
  const std::string more = "\n...";
  std::string text = intro;
  for (size_t i = 0; i < names.size(); ++i) {
    const bool last = i + 1 == names.size();
    // Room for this name, and for "..." when more names follow, before the ask.
    const size_t after = (last ? 0 : more.size()) + 1 + ask.size();
    // With a 20-character ask, a name that others follow may bring the text to 240 at most, the
    // last one to 244. The four characters held back leave room for the "..." line if a later name
    // does not fit.
    if (text.size() + 1 + names[i].size() + after > BOOK_QUESTION_LIMIT) {
      text += more;
      break;
    }
    text += "\n" + names[i];
  }
  text += "\n" + ask;
  // This cut takes effect when the intro and the ask alone leave too little room.
  return text.substr(0, BOOK_QUESTION_LIMIT);
}

std::vector<std::string> DistinctValues(const AddressBook& book, int field) {
  std::vector<std::string> values;
  std::set<std::string> seen;
  for (const USERINFO& p : book.persons) {
    std::string v = Text(PersonField(p, field), kFieldWidth);
    // The set only tells whether a value is new; the vector keeps the order of first appearance.
    if (!v.empty() && seen.insert(v).second) values.push_back(v);
  }
  return values;
}

}  // namespace faxbook
