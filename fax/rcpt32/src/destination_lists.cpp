// The choice of destinations, apart from the page that shows it.
#include "destination_lists.h"

#include <cstring>

#include "faxrec/text.h"

namespace rcpt {

// Moves records between the arrays of DestinationLists and works out from them who receives the
// fax. Choosing a person or group takes its record out of one array and appends it to the other,
// so positions after it shift down by one. Members of a chosen group stay in the available array
// and are found by a membership test at each count or build. The two arrays of chosen groups are
// changed together, so one position means the same group in both.
std::string FieldText(const char* field, size_t width) { return std::string(field, strnlen(field, width)); }

namespace {

bool MemberOf(const GROUPINFO& group, const USERINFO& person) {
  const std::string id = FIELD(person, UserIndex);
  return IsGroupMember(&group, id.c_str()) != FALSE;
}

template <class T>
bool Move(std::vector<T>& from, std::vector<T>& to, int index) {
  if (index < 0 || index >= static_cast<int>(from.size())) return false;
  to.push_back(from[static_cast<size_t>(index)]);
  from.erase(from.begin() + index);
  return true;
}

}  // namespace

bool InChosenGroup(const DestinationLists& lists, const USERINFO& person) {
  for (const GROUPINFO& g : lists.chosenGroups)
    if (MemberOf(g, person)) return true;
  return false;
}

int DestinationCount(const DestinationLists& lists) {
  int n = static_cast<int>(lists.typed.size() + lists.chosen.size());
  // The bool adds 0 or 1, so a person in two chosen groups counts once. Persons chosen one by one
  // have left this array and are not counted again.
  for (const USERINFO& p : lists.available) n += InChosenGroup(lists, p);
  return n;
}

bool ChoosePerson(DestinationLists& lists, int p) { return Move(lists.available, lists.chosen, p); }
bool ReturnPerson(DestinationLists& lists, int p) { return Move(lists.chosen, lists.available, p); }

bool GroupFits(const DestinationLists& lists, int g) {
  if (g < 0 || g >= static_cast<int>(lists.availableGroups.size())) return false;
  const GROUPINFO& candidate = lists.availableGroups[static_cast<size_t>(g)];
  int n = static_cast<int>(lists.typed.size());
  // The "or" counts a person of both the candidate and a chosen group once. With 40 chosen and 4
  // typed, 6 such persons make 50 and fit; a seventh makes 51 and does not.
  for (const USERINFO& p : lists.available) n += MemberOf(candidate, p) || InChosenGroup(lists, p);
  return static_cast<int>(lists.chosen.size()) + n <= FAX_MAX_DESTINATIONS;
}

bool ChooseGroup(DestinationLists& lists, int g) {
  if (g < 0 || g >= static_cast<int>(lists.availableGroups.size())) return false;
  // The copy is taken before Move erases the group from the available array.
  lists.chosenGroupsAsRead.push_back(lists.availableGroups[static_cast<size_t>(g)]);
  return Move(lists.availableGroups, lists.chosenGroups, g);
}

bool ReturnGroup(DestinationLists& lists, int g) {
  if (g < 0 || g >= static_cast<int>(lists.chosenGroups.size())) return false;
  lists.availableGroups.push_back(lists.chosenGroupsAsRead[static_cast<size_t>(g)]);
  lists.chosenGroups.erase(lists.chosenGroups.begin() + g);
  lists.chosenGroupsAsRead.erase(lists.chosenGroupsAsRead.begin() + g);
  return true;
}

void AddTypedEntry(DestinationLists& lists, const std::string& name, const std::string& fax) {
  USERINFO entry{};
  std::strncpy(entry.UserName, name.c_str(), sizeof entry.UserName - 1);
  std::strncpy(entry.Fax, fax.c_str(), sizeof entry.Fax - 1);
  lists.typed.push_back(entry);
}

USERINFO RemoveTypedEntry(DestinationLists& lists, int t) {
  USERINFO entry{};
  if (t < 0 || t >= static_cast<int>(lists.typed.size())) return entry;
  entry = lists.typed[static_cast<size_t>(t)];
  lists.typed.erase(lists.typed.begin() + t);
  return entry;
}

bool RemoveGroupMember(DestinationLists& lists, int g, const std::string& userIndex) {
  if (g < 0 || g >= static_cast<int>(lists.chosenGroups.size()) || userIndex.empty()) return false;
  GROUPINFO& group = lists.chosenGroups[static_cast<size_t>(g)];
  // The added ";" lets the first id match like the others, and whole ids only: in "3;12;" the id 2
  // is not found. Removing 12 from "3;12;7;" turns ";3;12;7;" into ";3;7;" and then "3;7;".
  std::string list = ";" + FIELD(group, Selectindex);
  const std::string id = ";" + userIndex + ";";
  const size_t at = list.find(id);
  if (at == std::string::npos) return false;
  list.replace(at, id.size(), ";");
  list.erase(0, 1);  // the list is kept without its leading ";"
  std::memset(group.Selectindex, 0, sizeof group.Selectindex);
  std::memcpy(group.Selectindex, list.data(), std::min(list.size(), sizeof group.Selectindex - 1));
  return true;
}

std::vector<USERINFO> BuildReceiverList(const DestinationLists& lists) {
  std::vector<USERINFO> out = lists.chosen;
  out.insert(out.end(), lists.typed.begin(), lists.typed.end());
  for (const USERINFO& p : lists.available)
    if (InChosenGroup(lists, p)) out.push_back(p);
  return out;
}

}  // namespace rcpt
