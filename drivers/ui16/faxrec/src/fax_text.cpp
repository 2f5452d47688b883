// Text routines of the fax pages.
#include <cstring>
#include <string>

#include "faxrec/text.h"

// Edits, checks and copies C strings and arrays of fixed-size records in buffers the caller owns.
// Replace_string and Split_string work on a bounded std::string copy and write results into the
// caller's memory, while Trim_String and DeleteArrayRecord shift bytes in place. The routines
// share no state and can be called in any order.
void Replace_string(LPSTR text, int capacity, LPCSTR pattern, LPCSTR replacement) {
  if (text == nullptr || capacity <= 0 || pattern == nullptr || pattern[0] == '\0' || replacement == nullptr)
    return;
  const size_t limit = size_t(capacity - 1 < FAX_REPLACE_LIMIT ? capacity - 1 : FAX_REPLACE_LIMIT);
  std::string s(text, strnlen(text, size_t(capacity)));
  if (s.size() > limit) s.resize(limit);
  const std::string from = pattern, to = replacement;
  // Starting over would not end if the replacement held the pattern. With "a" by "aa", "aba"
  // becomes "aaba", the search goes on at 2, and the result is "aabaa".
  const bool restart = to.find(from) == std::string::npos;
  size_t at = s.find(from);
  while (at != std::string::npos) {
    s.replace(at, from.size(), to);
    if (s.size() > limit) s.resize(limit);
    at = s.find(from, restart ? 0 : at + to.size());
  }
  std::memcpy(text, s.data(), s.size());
  text[s.size()] = '\0';
}

int Split_string(LPCSTR text, LPCSTR delimiters, LPSTR fields, int fieldWidth, int maxFields) {
  if (text == nullptr || delimiters == nullptr || fields == nullptr || fieldWidth <= 0 || maxFields <= 0) return 0;
  const std::string copy(text, strnlen(text, FAX_SPLIT_LIMIT));
  int count = 0;
  size_t start = 0;
  while (start <= copy.size() && count < maxFields) {
    size_t end = copy.find_first_of(delimiters, start);
    if (end == std::string::npos) end = copy.size();
    if (end > start) {
      // One byte of each field is kept for the terminator, so a width of 1 stores empty strings.
      const size_t n = end - start < size_t(fieldWidth - 1) ? end - start : size_t(fieldWidth - 1);
      char* field = fields + size_t(count) * fieldWidth;
      std::memcpy(field, copy.data() + start, n);
      field[n] = '\0';
      ++count;
    }
    // For "a;;b" the pieces start at 0, 2 and 3; the one at 2 is empty and uses up no field. After
    // the last piece `start` is one past the end, which stops the loop.
    start = end + 1;
  }
  return count;
}

void Trim_String(LPSTR text, int mode) {
  if (text == nullptr) return;
  size_t len = std::strlen(text);
  if (mode == 0 || mode == 2)
    while (len > 0 && text[len - 1] == ' ') text[--len] = '\0';
  if (mode == 0 || mode == 1) {
    size_t lead = 0;
    while (text[lead] == ' ') ++lead;
    // The ranges overlap, hence memmove, and the extra byte carries the terminator. With mode 0, "
    // ab " is first cut to length 4, then 3 bytes move to the front.
    std::memmove(text, text + lead, len - lead + 1);
  }
}

int CheckTelNumberbyStr(LPCSTR text) {
  if (text == nullptr) return 1;
  for (const char* p = text; *p != '\0'; ++p)
    if (std::strchr("+-0123456789 *#P", *p) == nullptr) return 0;
  return 1;
}

void DeleteArrayRecord(LPVOID array, DWORD recordSize, int index, int count) {
  if (array == nullptr || index < 0 || index >= count) return;
  BYTE* base = static_cast<BYTE*>(array);
  // Deleting record 1 of 4 moves records 2 and 3 to places 1 and 2; place 3 is then cleared.
  std::memmove(base + size_t(index) * recordSize, base + size_t(index + 1) * recordSize,
               size_t(count - index - 1) * recordSize);
  std::memset(base + size_t(count - 1) * recordSize, 0, recordSize);
}

BOOL PathFitsEightDotThree(LPCSTR path) {
  if (path == nullptr) return FALSE;
  std::string p = path;
  // The drive letter is not part of the first folder name.
  if (p.size() >= 2 && p[1] == ':') p.erase(0, 2);
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find_first_of("\\/", start);
    const bool last = end == std::string::npos;
    if (last) end = p.size();
    std::string part = p.substr(start, end - start);
    if (last) {
      // Just the last part is split at its last dot. A folder's dot counts as a character, so the
      // folder "FOLDER.EXT" has 10 and fails, and "a.b.txt" has the base name "a.b".
      const size_t dot = part.rfind('.');
      if (dot != std::string::npos) {
        if (part.size() - dot - 1 > 3) return FALSE;
        part.resize(dot);
      }
    }
    if (part.size() > 8) return FALSE;
    start = end + 1;
  }
  return TRUE;
}

void CopyRecordText(LPSTR out, int outSize, const char* field, int width) {
  if (out == nullptr || outSize <= 0) return;
  // The width bounds the search because a full field may have no zero of its own.
  size_t n = strnlen(field, size_t(width));
  if (n > size_t(outSize - 1)) n = size_t(outSize - 1);
  std::memcpy(out, field, n);
  out[n] = '\0';
}
