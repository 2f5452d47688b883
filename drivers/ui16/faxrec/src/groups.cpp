// Group member lists: ids, each followed by ";", within 199 characters.
#include <cstdio>
#include <cstring>
#include <string>

#include "faxrec/text.h"

namespace {

// Keeps a group's members as text in Selectindex, where the ids 3, 17 and 120 read "3;17;120;".
// The membership test, the count and the adding all take the list through one bounded copy, so a
// field without its zero is not read past its end.
std::string Members(const GROUPINFO* g) {
  return std::string(g->Selectindex, strnlen(g->Selectindex, sizeof g->Selectindex - 1));
}

}  // namespace

BOOL IsGroupMember(const GROUPINFO* group, LPCSTR userIndex) {
  if (group == nullptr || userIndex == nullptr || userIndex[0] == '\0') return FALSE;
  const std::string list = ";" + Members(group);
  // The separators on both sides keep ids whole: in ";3;17;120;" the search for ";7;" finds
  // nothing, although 17 ends in 7.
  const std::string id = ";" + std::string(userIndex, strnlen(userIndex, 8)) + ";";
  return list.find(id) != std::string::npos ? TRUE : FALSE;
}

int GroupMemberCount(const GROUPINFO* group) {
  int n = 0;
  for (char c : Members(group)) n += c == ';';
  return n;
}

BOOL AddGroupMember(GROUPINFO* group, int id) {
  if (group == nullptr || id < 0 || id >= FAX_PERSON_ID_LIMIT) return FALSE;
  char text[16];
  snprintf(text, sizeof text, "%d", id);
  if (IsGroupMember(group, text)) return TRUE;
  const std::string list = Members(group) + text + ";";
  // Both limits are checked before the field is touched, so a refused person leaves the list as it
  // was.
  if (list.size() > sizeof group->Selectindex - 1 || GroupMemberCount(group) >= FAX_MAX_GROUP_MEMBERS)
    return FALSE;
  std::memset(group->Selectindex, 0, sizeof group->Selectindex);
  std::memcpy(group->Selectindex, list.data(), list.size());
  return TRUE;
}
