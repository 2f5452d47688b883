// The private-profile readers.
#include <optional>
#include <string>
#include <vector>

#include "ini_document.h"
#include "profile_answers.h"
#include "profile_file.h"
#include "win/errors.h"
#include "win/profile.h"

using mfp::ini::Document;
using mfp::ini::TrimBlanks;
using namespace mfp::profile;

namespace {

// The value text a read sees: trimmed, one pair of quotes removed; nothing
// when the file, the section or the key is missing.
std::optional<std::string> ReadValue(LPCSTR section, LPCSTR key, LPCSTR fileName) {
  Document document;
  LoadProfile(fileName, document);
  std::optional<std::string> value = document.Value(TrimBlanks(section), TrimBlanks(key));
  if (value) *value = std::string(Unquote(*value));
  return value;
}

// The integer reading. A missing key gives the default; an empty value
// gives it too in the 32-bit form, and 0 in the 16-bit one, which answers 0
// for every value that is no integer (Win16's documented rule).
enum class IntForm { k32, k16 };
UINT ReadInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName, IntForm form) {
  if (!section || !key) return static_cast<UINT>(defaultValue);
  std::optional<std::string> value = ReadValue(section, key, fileName);
  if (!value || (value->empty() && form == IntForm::k32)) return static_cast<UINT>(defaultValue);
  return ParseProfileInt(*value);
}

}  // namespace

extern "C" DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer,
                                         DWORD size, LPCSTR fileName) {
  if (!buffer || size == 0) return 0;
  std::string_view fallback = defaultText ? defaultText : "";
  while (!fallback.empty() && (fallback.back() == ' ' || fallback.back() == '\t')) fallback.remove_suffix(1);

  Document document;
  LoadProfile(fileName, document);
  if (!section) return CopyList(document.SectionNames(), buffer, size);
  if (!key) {
    std::vector<std::string> keys;
    if (document.KeyNames(TrimBlanks(section), keys) && !keys.empty()) return CopyList(keys, buffer, size);
    // No keys: the default, with a second zero when there is room so that a
    // caller walking the list stops.
    DWORD n = CopyText(fallback, buffer, size);
    if (n + 1 < size) buffer[n + 1] = '\0';
    return n;
  }
  std::optional<std::string> value = document.Value(TrimBlanks(section), TrimBlanks(key));
  return value ? CopyText(Unquote(*value), buffer, size) : CopyText(fallback, buffer, size);
}

extern "C" UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
  return ReadInt(section, key, defaultValue, fileName, IntForm::k32);
}

extern "C" WORD GetPrivateProfileInt16(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
  return static_cast<WORD>(ReadInt(section, key, defaultValue, fileName, IntForm::k16));
}

extern "C" DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName) {
  if (!buffer || size == 0) return 0;
  std::vector<std::string> entries;
  if (section) {
    Document document;
    LoadProfile(fileName, document);
    document.Entries(TrimBlanks(section), entries);
  }
  return CopyList(entries, buffer, size);
}

extern "C" DWORD GetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR fileName) {
  if (!buffer || size == 0) return 0;
  Document document;
  LoadProfile(fileName, document);
  return CopyList(document.SectionNames(), buffer, size);
}
