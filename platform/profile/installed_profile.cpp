// Reads of a read-only profile file outside the root, by the rules of the
// private-profile readers.
#include <fstream>
#include <iterator>
#include <optional>

#include "ini_document.h"
#include "profile_answers.h"
#include "win/profile.h"

namespace mfp {

using ini::Document;
using ini::TrimBlanks;
using namespace profile;

// Serves string and integer lookups from a copy of one file's bytes, taken once when the object is
// built. Later changes on disk don't show, and each lookup that has both names parses that copy
// afresh. A file that cannot be opened only leaves exists_ false.
InstalledProfile::InstalledProfile(const std::string& linuxPath) {
  std::ifstream in(linuxPath, std::ios::binary);
  exists_ = bool(in);
  if (exists_) bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

DWORD InstalledProfile::GetString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, DWORD size) const {
  if (!buffer || size == 0) return 0;
  std::string_view fallback = defaultText ? defaultText : "";
  while (!fallback.empty() && (fallback.back() == ' ' || fallback.back() == '\t')) fallback.remove_suffix(1);
  if (!section || !key) return CopyText(fallback, buffer, size);
  const Document document(bytes_);
  // Section and key are trimmed as the document trims its own names, so " Fonts " finds [Fonts].
  const std::optional<std::string> value = document.Value(TrimBlanks(section), TrimBlanks(key));
  return value ? CopyText(Unquote(*value), buffer, size) : CopyText(fallback, buffer, size);
}

INT InstalledProfile::GetInt(LPCSTR section, LPCSTR key, INT defaultValue) const {
  if (!section || !key) return defaultValue;
  const Document document(bytes_);
  const std::optional<std::string> value = document.Value(TrimBlanks(section), TrimBlanks(key));
  if (!value || value->empty()) return defaultValue;
  // Digits are read modulo 2^32 and the cast restores the sign: "-5" becomes 4294967291, then -5.
  // Text such as "abc" gives 0, not the default.
  return static_cast<INT>(ParseProfileInt(Unquote(*value)));
}

}  // namespace mfp
