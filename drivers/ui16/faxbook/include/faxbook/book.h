// The fax address book in memory: the counters, the persons and the groups
// in file order, read from FAXUSER.DAT, FAXGROUP.DAT and "CountInfo" and
// written back whole. The address book page, its dialogs, the CSV import and
// export and the mfp-faxbook tool all work on this one model.
//
// Counts and ids read from the files and the registry are never trusted:
// every whole record present is taken (at most 1000 of each) whatever the
// counts claim, so a short file makes no phantom entries and a count edited
// lower loses none, the next ids are raised above every id present, so a
// hand-edited "CountInfo" cannot make two persons share an id, and an entry
// whose id is wrong (not decimal, out of its kind's range) or repeated gets
// a new one.
#pragma once

#include <string>
#include <vector>

#include "faxrec/records.h"

namespace faxbook {

// The seven text fields of a person, in the order of the dialogs and the CSV
// columns (Name, Company, Department, Telephone, Fax, E-mail, Address).
constexpr int kPersonFields = 7;
char* PersonField(USERINFO& person, int field);
const char* PersonField(const USERINFO& person, int field);
// A record's text field as a string (up to its zero or its end).
std::string Text(const char* field, size_t width);
#define BOOK_TEXT(record, name) ::faxbook::Text((record).name, sizeof (record).name)
// Puts text into a field: cut to `limit` bytes and the field's width - 1,
// zero-filled behind.
void SetText(char* field, size_t width, const std::string& text, size_t limit = FAX_TEXT_LIMIT);

struct AddressBook {
  COUNTINFO counts{};              // MaxUserIndex / MaxGroupIndex are the next ids
  std::vector<USERINFO> persons;   // TotalMember is persons.size() when written
  std::vector<GROUPINFO> groups;
  bool changed = false;            // the address-changed flag
};

// A person's key is its id; a group's its GroupIndex (6000 + its number).
int PersonKey(const USERINFO& person);
int GroupKey(const GROUPINFO& group);
// The first position whose key is `key`, or -1.
int FindPerson(const AddressBook& book, int key);
int FindGroup(const AddressBook& book, int key);
// The first person whose name is exactly `name`, or -1.
int FindPersonByName(const AddressBook& book, const std::string& name);

// Reads the book of folder `dir` (a Windows path ending in a backslash, as
// "DriverPath" holds it). Sets *note (when given) to what was repaired, or
// empty when the files and counts agreed.
AddressBook LoadAddressBook(const std::string& dir, std::string* note = nullptr);
// Writes both files in full into new files, then lets them replace the old
// ones and writes "CountInfo"; clears `changed`. When a file cannot be
// written the old book stays whole, the book stays changed and *error says
// what failed.
bool SaveAddressBook(AddressBook& book, const std::string& dir, std::string* error);

// Why an add is refused (empty when it may go ahead).
std::string CannotAddPerson(const AddressBook& book);
std::string CannotAddGroup(const AddressBook& book);
// Appends a person with the next id (fields cut to 32 characters); answers
// its position. Call only when CannotAddPerson is empty.
int AddPerson(AddressBook& book, const USERINFO& fields);
// Replaces the seven text fields of person `pos` (its id stays).
void SetPersonFields(AddressBook& book, int pos, const USERINFO& fields);
void DeletePerson(AddressBook& book, int pos);
// Appends a group "[name]" with the member list; answers its position.
int AddGroup(AddressBook& book, const std::string& name, const std::vector<int>& members);
// Replaces the member list of group `pos`.
void SetGroupMembers(AddressBook& book, int pos, const std::vector<int>& members);
void DeleteGroup(AddressBook& book, int pos);

// The member list text "%d;" per member; false when it would not fit the
// 199 characters of Selectindex or passes 50 members.
bool MemberText(const std::vector<int>& members, std::string* text);
// The ids of a group's member list, in its order.
std::vector<int> GroupMembers(const GROUPINFO& group);
// The group's name without its enclosing brackets.
std::string GroupDisplayName(const GROUPINFO& group);

// The delete question for person `pos`: `intro`, a line per group the person
// belongs to, then `ask`; only `ask` when the person is in no group. Never
// longer than 265 characters: names that do not fit end the list with "...".
std::string DeletePersonQuestion(const AddressBook& book, int pos, const std::string& intro,
                                 const std::string& ask);
#define BOOK_QUESTION_LIMIT 265

// Every distinct non-empty value of a person field, in table order.
std::vector<std::string> DistinctValues(const AddressBook& book, int field);

}  // namespace faxbook
