// The private-profile writers.
#include <string>
#include <string_view>
#include <vector>

#include "ini_document.h"
#include "profile_file.h"
#include "win/errors.h"
#include "win/profile.h"

using mfp::ini::Document;
using mfp::ini::TrimBlanks;
using mfp::profile::EditProfile;

namespace {

bool Refuse() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return false;
}

// A line break inside a name or value would start a new line of the file.
bool OneLine(std::string_view text) { return text.find_first_of("\r\n") == std::string_view::npos; }

// A key that reads back as itself: not empty, no '=', not a section header
// or a comment.
bool ValidKey(std::string_view key) {
  return OneLine(key) && !key.empty() && key.find('=') == std::string_view::npos && key[0] != '[' &&
         key[0] != ';';
}

}  // namespace

extern "C" BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
  if (!section) return !key && !value ? TRUE : Refuse();  // all null: flush, and nothing is cached
  std::string_view name = TrimBlanks(section);
  if (!OneLine(name)) return Refuse();
  if (!key) return EditProfile(fileName, [&](Document& d) { return d.DeleteSection(name); });
  std::string_view k = TrimBlanks(key);
  if (!ValidKey(k)) return Refuse();
  if (!value) return EditProfile(fileName, [&](Document& d) { return d.DeleteKey(name, k); });
  if (!OneLine(value)) return Refuse();
  return EditProfile(fileName, [&](Document& d) { return d.SetValue(name, k, value); });
}

extern "C" BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR data, LPCSTR fileName) {
  if (!section) return Refuse();
  std::string_view name = TrimBlanks(section);
  if (!OneLine(name)) return Refuse();
  if (!data) return EditProfile(fileName, [&](Document& d) { return d.DeleteSection(name); });
  std::vector<std::string> lines;
  for (const char* p = data; *p; p += std::char_traits<char>::length(p) + 1) {
    std::string_view line = TrimBlanks(p);
    if (!OneLine(line) || (!line.empty() && line[0] == '[')) return Refuse();
    if (size_t eq = line.find('='); eq != std::string_view::npos && TrimBlanks(line.substr(0, eq)).empty())
      return Refuse();
    lines.emplace_back(line);
  }
  return EditProfile(fileName, [&](Document& d) { return d.ReplaceSection(name, lines); });
}
