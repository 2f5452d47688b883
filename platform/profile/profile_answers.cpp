// Buffer answers and the integer reading of the profile functions.
#include "profile_answers.h"

#include <cstring>

namespace mfp::profile {

DWORD CopyText(std::string_view text, LPSTR buffer, DWORD size) {
  if (size == 0 || !buffer) return 0;
  size_t n = text.size() < size - 1 ? text.size() : size - 1;
  memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<DWORD>(n);
}

DWORD CopyList(const std::vector<std::string>& strings, LPSTR buffer, DWORD size) {
  if (size == 0 || !buffer) return 0;
  if (size == 1) {
    buffer[0] = '\0';
    return 0;
  }
  size_t pos = 0;
  size_t whole = 1;  // the list's bytes with its last zero
  for (const std::string& s : strings) whole += s.size() + 1;
  for (const std::string& s : strings) {
    if (pos + s.size() + 2 > size) {
      // Cut this string so that its zero and the list's last zero fit.
      if (pos + 2 <= size) {
        size_t room = size - pos - 2;
        memcpy(buffer + pos, s.data(), room);
        buffer[pos + room] = '\0';
      }
      buffer[size - 1] = '\0';
      return size - 2;
    }
    memcpy(buffer + pos, s.data(), s.size());
    pos += s.size();
    buffer[pos++] = '\0';
  }
  buffer[pos] = '\0';
  // An empty list still ends in two zeros, for callers that walk it.
  if (pos == 0) buffer[1] = '\0';
  // A list that fills the buffer exactly answers as one that was cut:
  // the caller cannot tell it from a cut one, and asks again with more room.
  return whole == size ? size - 2 : static_cast<DWORD>(pos);
}

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
    return value.substr(1, value.size() - 2);
  return value;
}

UINT ParseProfileInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  // A '-' is the only sign: the 9x family reads "+5" as no number (0).
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  UINT value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10u + UINT(text[i] - '0');
  return negative ? 0u - value : value;
}

}  // namespace mfp::profile
