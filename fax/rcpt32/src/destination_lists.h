// The destinations a sheet run chooses among: address-book persons and
// groups, the ones chosen, and entries typed in by hand. Positions in these
// arrays are the rows' keys in the two lists of the Destination Settings
// page (a person's key is its position, a typed entry's 5000 + its
// position, a group's 6000 + its position).
#pragma once

#include <string>
#include <vector>

#include "faxrec/records.h"

namespace rcpt {

struct DestinationLists {
  std::vector<USERINFO> available;          // persons of the book not chosen one by one
  std::vector<USERINFO> typed;              // name and fax number typed in
  std::vector<USERINFO> chosen;             // persons chosen one by one, in the order chosen
  std::vector<GROUPINFO> chosenGroups;      // their member lists may be shortened on the page
  std::vector<GROUPINFO> chosenGroupsAsRead;  // the same groups as the book holds them
  std::vector<GROUPINFO> availableGroups;
  std::vector<USERINFO> all;                // every person of the book, to list group members
};

// True when the person belongs to at least one chosen group (as the page
// has the group's members now).
bool InChosenGroup(const DestinationLists& lists, const USERINFO& person);
// Typed entries + persons chosen one by one + available persons in a chosen
// group, each counted once.
int DestinationCount(const DestinationLists& lists);

// Moves available person p to the chosen ones, or chosen person p back to
// the available ones (appended at the end); false for no such person.
bool ChoosePerson(DestinationLists& lists, int p);
bool ReturnPerson(DestinationLists& lists, int p);
// Whether choosing available group g keeps the destinations within 50.
bool GroupFits(const DestinationLists& lists, int g);
// Moves available group g to the chosen ones (its working copy and the copy
// as read), or chosen group g back (as read, so members removed on the page
// come back).
bool ChooseGroup(DestinationLists& lists, int g);
bool ReturnGroup(DestinationLists& lists, int g);
void AddTypedEntry(DestinationLists& lists, const std::string& name, const std::string& fax);
// Removes typed entry t and answers it (an empty record for none).
USERINFO RemoveTypedEntry(DestinationLists& lists, int t);
// Takes person `userIndex` (its id) out of the working copy of chosen group
// g; false when it was no member.
bool RemoveGroupMember(DestinationLists& lists, int g, const std::string& userIndex);

// The destinations as they are saved: persons chosen one by one, then the
// typed entries, then the available persons in a chosen group (book order),
// each once. Typed entries are not compared with persons.
std::vector<USERINFO> BuildReceiverList(const DestinationLists& lists);

// A record's text field as a string (at most its width, up to its zero).
std::string FieldText(const char* field, size_t width);
#define FIELD(record, name) ::rcpt::FieldText((record).name, sizeof (record).name)

}  // namespace rcpt
