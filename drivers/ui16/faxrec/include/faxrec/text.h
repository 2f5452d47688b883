// Small text routines shared by the fax pages, the destinations sheet and
// the cover-page program (CSV lines, input checks, group member lists).
// Every routine is bounded by the sizes it states.
#pragma once

#include "faxrec/records.h"
#include "win/types.h"

#define FAX_REPLACE_LIMIT 999   // characters Replace_string works on
#define FAX_SPLIT_LIMIT 1023    // characters Split_string works on

// Replaces every occurrence of `pattern` in `text` (a buffer of `capacity`
// bytes) by `replacement`, starting again at the beginning after each one.
// The result is cut to 999 characters and to the buffer. A replacement that
// contains the pattern is applied in one pass from left to right instead,
// so the routine always ends.
void Replace_string(LPSTR text, int capacity, LPCSTR pattern, LPCSTR replacement);

// Splits a copy of `text` (at most 1023 characters) at any character of
// `delimiters`, skipping empty pieces. Piece k goes to fields + k *
// fieldWidth, cut to fieldWidth - 1 characters and terminated; pieces beyond
// `maxFields` are dropped. Answers the number of pieces stored.
int Split_string(LPCSTR text, LPCSTR delimiters, LPSTR fields, int fieldWidth, int maxFields);

// The fax pages' developer trace: the format (wsprintf rules) with its
// arguments, cut to 1023 characters, to the debugger output. Meant for
// states and codes, never for address-book entries.
void FAX_Trace(LPCSTR format, ...);

// Removes blanks: mode 0 at both ends, 1 at the beginning, 2 at the end.
void Trim_String(LPSTR text, int mode);

// 1 when the text is empty or blank or holds only "+", "-", digits, blanks,
// "*", "#" and "P"; else 0.
int CheckTelNumberbyStr(LPCSTR text);

// Removes record `index` of an array of `count` records: the records behind
// it move down by one and the last one becomes zero.
void DeleteArrayRecord(LPVOID array, DWORD recordSize, int index, int count);

// True when every folder name of `path` and its file's base name have at
// most 8 characters (the extension at most 3).
BOOL PathFitsEightDotThree(LPCSTR path);

// A copy of a record's text field (`width` bytes, maybe without its zero)
// into `out` of `outSize` bytes, cut and terminated.
void CopyRecordText(LPSTR out, int outSize, const char* field, int width);

// Group members: "[%s]" names and "%d;" member lists.
// True when person `userIndex` (its decimal id) is a member: ";" followed by
// the member list holds ";" + id + ";".
BOOL IsGroupMember(const GROUPINFO* group, LPCSTR userIndex);
// Adds person `id` to the member list when it is not one already, the list
// stays within its 199 characters and the group within 50 members; answers
// whether the person is a member afterwards.
BOOL AddGroupMember(GROUPINFO* group, int id);
// Number of members in the list.
int GroupMemberCount(const GROUPINFO* group);
