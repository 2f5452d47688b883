// Key names, open key handles and how an HKEY is resolved to a stored key.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "regstore.h"
#include "win/errors.h"
#include "win/kobject.h"

namespace mfp::reg {

// The lookup form of a name: Windows-1252 letters folded to lower case.
std::string Fold(std::string_view name);

// Splits a subkey path ("A\\B\\C") into its components; empty components
// (doubled, leading or trailing backslashes) are skipped. A component longer
// than MFP_MAX_KEY_NAME answers ERROR_INVALID_PARAMETER.
LONG SplitSubKey(const char* subKey, std::vector<std::string>& parts);

// Where an enumeration stands, so that asking for index n + 1 after n
// continues from the last answer instead of counting from the start.
struct EnumCursor {
  int64_t index = -1;
  std::string folded;  // subkeys: folded path of the last answer
  int64_t id = 0;      // values: id of the last answer
};

// An opened key: the stored key's id and its paths at opening time.
class KeyObject : public KernelObject {
 public:
  const char* Kind() const override { return "registry key"; }
  int64_t id = 0;
  uint64_t serial = 0;
  std::string path;
  std::string folded;
  EnumCursor subkeys;
  EnumCursor values;
};

struct KeyRef {
  int64_t id = 0;
  const std::string* path = nullptr;
  const std::string* folded = nullptr;
  bool predefined = false;
  EnumCursor* subkeys = nullptr;
  EnumCursor* values = nullptr;
  std::shared_ptr<KeyObject> object;  // keeps an opened key alive for the call
};

// Resolves a predefined or opened key; ERROR_INVALID_HANDLE otherwise.
LONG Resolve(Session& s, HKEY hKey, KeyRef& ref);

// One call on one key: the registry lock held and the key resolved.
struct KeyCall {
  explicit KeyCall(HKEY hKey) : status(session.Status()) {
    if (status == ERROR_SUCCESS) status = Resolve(session, hKey, key);
  }
  Session session;
  KeyRef key;
  LONG status;  // ERROR_SUCCESS, or why the call cannot go on
};

// A call on a subkey path below a key: the key resolved, the path split.
struct PathCall : KeyCall {
  PathCall(HKEY hKey, LPCSTR subKey) : KeyCall(hKey) {
    if (status == ERROR_SUCCESS) status = SplitSubKey(subKey, parts);
  }
  std::vector<std::string> parts;
};

// ERROR_SUCCESS while the key exists (a predefined key always does),
// ERROR_KEY_DELETED when another call removed it, or the store's error.
LONG StillThere(Session& s, const KeyRef& key);
// The answer when a lookup in or below `key` found nothing:
// ERROR_FILE_NOT_FOUND, unless the key itself is gone.
LONG NotFound(Session& s, const KeyRef& key);
// The answer when an enumeration found nothing at its index: the cursor
// starts over, ERROR_NO_MORE_ITEMS unless the key itself is gone.
LONG EndOfList(Session& s, const KeyRef& key, EnumCursor& cursor);

}  // namespace mfp::reg
