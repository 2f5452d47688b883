// Registry keys: opening, creating, deleting and enumerating them.
#include "regkeys.h"

#include <array>
#include <cstring>

#include "win/errors.h"
#include "win/registry.h"
#include "win/strings.h"

namespace mfp::reg {
namespace {

// Folded paths and enumeration places of the predefined keys, valid for one
// database (Session::Serial()).
struct PredefinedState {
  // Serials count up from 0, so this start value matches no session and the first call to
  // Predefined fills the paths.
  uint64_t serial = ~0ull;
  std::array<std::string, kRootCount> folded;
  std::array<EnumCursor, kRootCount> subkeys;
  std::array<EnumCursor, kRootCount> values;
};

PredefinedState& Predefined(Session& s) {
  static PredefinedState* state = new PredefinedState;  // used under the session lock
  // A new serial means another database: the cursors would point into the old one, so they are
  // dropped together with the folded paths.
  if (state->serial != s.Serial()) {
    *state = PredefinedState();
    state->serial = s.Serial();
    for (int r = 0; r < kRootCount; ++r) state->folded[r] = Fold(s.RootPath(Root(r)));
  }
  return *state;
}

bool PredefinedRoot(HKEY hKey, Root& root) {
  uint64_t v = reinterpret_cast<uintptr_t>(hKey);
  uint64_t high = v >> 32;
  uint32_t low = static_cast<uint32_t>(v);
  // The upper half may be all zeros or all ones, because a 32-bit handle value can arrive
  // sign-extended. Both 0x80000002 and 0xFFFFFFFF80000002 give root 2, HKEY_LOCAL_MACHINE.
  if ((high != 0 && high != 0xFFFFFFFFu) || low < 0x80000000u || low > 0x80000003u) return false;
  root = static_cast<Root>(low - 0x80000000u);
  return true;
}

HKEY NewKeyHandle(Session& s, int64_t id, std::string path, std::string folded) {
  auto key = std::make_shared<KeyObject>();
  key->id = id;
  // Ties the handle to the database open now; Resolve refuses it once the serial has moved on.
  key->serial = s.Serial();
  key->path = std::move(path);
  key->folded = std::move(folded);
  return static_cast<HKEY>(NewHandle(std::move(key)));
}

struct FoundKey {
  int64_t id = 0;
  std::string path;
};

LONG FindKey(Session& s, const std::string& folded, FoundKey& out) {
  Statement q(s, Sql::kFindKey);
  q.Bytes(1, folded);
  int rc = q.Step();
  // The folded column is unique, so there is one row or none. When there is none, `out` keeps its
  // old contents.
  if (rc == SQLITE_DONE) return ERROR_FILE_NOT_FOUND;
  if (rc != SQLITE_ROW) return s.Error(rc);
  out.id = q.ColumnInt(0);
  out.path = q.ColumnBytes(1);
  return ERROR_SUCCESS;
}

// The folded path of `parts` below `base`.
std::string FoldedBelow(const KeyRef& base, const std::vector<std::string>& parts) {
  std::string folded = *base.folded;
  // With base "hkey_users" and parts "A" and "B" this gives "hkey_users\a\b". The base is already
  // folded and is not folded again.
  for (const std::string& p : parts) folded += "\\" + Fold(p);
  return folded;
}

// A second handle to the key behind `base` (the predefined handle itself).
LONG ReopenSame(Session& s, HKEY hKey, const KeyRef& base, PHKEY phkResult) {
  // A predefined handle has no object behind it, so there is nothing to duplicate or to look up.
  if (base.predefined) {
    *phkResult = hKey;
    return ERROR_SUCCESS;
  }
  // The id was taken when the handle was opened, and the key may have been deleted since; a second
  // handle to it would be dead from the start.
  LONG rc = StillThere(s, base);
  if (rc == ERROR_SUCCESS) *phkResult = NewKeyHandle(s, base.id, *base.path, *base.folded);
  return rc;
}

LONG OpenKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  // The call object holds the registry lock until this function returns, so the references into it
  // below stay valid.
  PathCall call(hKey, lpSubKey);
  if (call.status != ERROR_SUCCESS) return call.status;
  Session& s = call.session;
  const KeyRef& base = call.key;
  const std::vector<std::string>& parts = call.parts;
  // A null or empty subkey, or one made only of backslashes, has no components and means the base
  // key itself.
  if (parts.empty()) return ReopenSame(s, hKey, base, phkResult);
  std::string folded = FoldedBelow(base, parts);
  FoundKey found;
  LONG rc = FindKey(s, folded, found);
  if (rc == ERROR_FILE_NOT_FOUND) return NotFound(s, base);
  if (rc != ERROR_SUCCESS) return rc;
  *phkResult = NewKeyHandle(s, found.id, std::move(found.path), std::move(folded));
  return ERROR_SUCCESS;
}

LONG InsertKey(Session& s, int64_t parent, const std::string& path, const std::string& folded, LPCSTR cls,
               int64_t& id) {
  Statement q(s, Sql::kInsertKey);
  q.Int(1, parent).Bytes(2, path).Bytes(3, folded);
  // A null and an empty class are both stored as NULL.
  if (cls && *cls)
    q.Bytes(4, cls);
  else
    q.Null(4);
  int rc = q.Step();
  if (rc != SQLITE_DONE) return s.Error(rc);
  // The row id belongs to the connection's latest insert, so it is read here, before another
  // statement can insert and while the session lock keeps other threads out.
  id = sqlite3_last_insert_rowid(s.Db());
  return ERROR_SUCCESS;
}

// Walks the path one component at a time, stepping into keys that exist and inserting those that
// don't, all in one write transaction. The handle and the disposition are set only after the
// commit.
LONG CreateKey(HKEY hKey, LPCSTR lpSubKey, LPCSTR lpClass, PHKEY phkResult, LPDWORD lpdwDisposition) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  PathCall call(hKey, lpSubKey);
  if (call.status != ERROR_SUCCESS) return call.status;
  Session& s = call.session;
  const KeyRef& base = call.key;
  const std::vector<std::string>& parts = call.parts;
  if (parts.empty()) {
    LONG rc = ReopenSame(s, hKey, base, phkResult);
    if (rc == ERROR_SUCCESS && lpdwDisposition) *lpdwDisposition = REG_OPENED_EXISTING_KEY;
    return rc;
  }
  // An early return below rolls back through the destructor of `tx`, so a failure halfway leaves
  // no intermediate keys behind.
  WriteTransaction tx(s);
  if (tx.Status() != ERROR_SUCCESS) return tx.Status();
  // Checked with the write lock held, so no other process can delete the base before the inserts.
  // The tables don't enforce the parent link, and new keys would otherwise hang below a missing
  // one.
  if (LONG rc = StillThere(s, base); rc != ERROR_SUCCESS) return rc;
  int64_t id = base.id;
  std::string path = *base.path;
  std::string folded = *base.folded;
  bool created = false;
  for (size_t i = 0; i < parts.size(); ++i) {
    folded += "\\" + Fold(parts[i]);
    FoundKey found;
    LONG rc = FindKey(s, folded, found);
    if (rc == ERROR_SUCCESS) {
      id = found.id;
      path = std::move(found.path);  // an existing key keeps its case
      // The flag describes the last component only. For "A\B\C" with just A present it goes false,
      // true, true, and the call reports REG_CREATED_NEW_KEY.
      created = false;
      continue;
    }
    if (rc != ERROR_FILE_NOT_FOUND) return rc;
    // New components keep the caller's spelling below the stored one: with "HKEY_USERS\Soft"
    // present, creating "SOFT\New" stores "HKEY_USERS\Soft\New".
    path += "\\" + parts[i];
    // `id` goes in by value as the parent and comes back as the new key, ready to be the next
    // parent. The class goes to the last component; intermediate keys get none.
    rc = InsertKey(s, id, path, folded, i + 1 == parts.size() ? lpClass : nullptr, id);
    if (rc != ERROR_SUCCESS) return rc;
    created = true;
  }
  if (LONG rc = tx.Commit(); rc != ERROR_SUCCESS) return rc;
  *phkResult = NewKeyHandle(s, id, std::move(path), std::move(folded));
  if (lpdwDisposition) *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

// The roots and the keys behind HKEY_CLASSES_ROOT and HKEY_CURRENT_USER
// (with their parents) cannot be deleted.
bool Protected(Session& s, const std::string& folded) {
  PredefinedState& pre = Predefined(s);
  for (const std::string& root : pre.folded) {
    if (root == folded) return true;
    // Finds ancestors of a root key. "hkey_local_machine\software" is one, as the classes path
    // goes on with a backslash there; "hkey_local_machine\soft" is not, as the next character is
    // "w".
    if (root.size() > folded.size() && root.compare(0, folded.size(), folded) == 0 && root[folded.size()] == '\\')
      return true;
  }
  return false;
}

// Runs one of the two tree deletions, which take the same parameters. The range from "a\" up to
// but excluding "a]" holds "a\b" and "a\b\c" but not the sibling "ab", since "b" sorts after "]".
LONG DeleteTree(Session& s, Sql which, const std::string& folded) {
  std::string below = folded + "\\";
  std::string after = folded + "]";  // ']' follows '\' in byte order
  Statement q(s, which);
  q.Bytes(1, folded).Bytes(2, below).Bytes(3, after);
  int rc = q.Step();
  // A deletion that matches no row also ends in SQLITE_DONE, so a tree without values is no error.
  return rc == SQLITE_DONE ? ERROR_SUCCESS : s.Error(rc);
}

// Deletes the key with everything below it; an empty subkey names the base key itself. Handles
// still open on deleted keys remain, and StillThere answers ERROR_KEY_DELETED for them.
LONG DeleteKey(HKEY hKey, LPCSTR lpSubKey) {
  PathCall call(hKey, lpSubKey);
  if (call.status != ERROR_SUCCESS) return call.status;
  Session& s = call.session;
  const KeyRef& base = call.key;
  const std::vector<std::string>& parts = call.parts;
  std::string folded = FoldedBelow(base, parts);
  // The test is on the full folded path, so it holds whichever handle and subkey led there.
  if (Protected(s, folded)) return ERROR_ACCESS_DENIED;
  WriteTransaction tx(s);
  if (tx.Status() != ERROR_SUCCESS) return tx.Status();
  FoundKey found;
  // DeleteTree succeeds even when nothing matches, so a missing key has to be found out
  // beforehand.
  LONG rc = FindKey(s, folded, found);
  if (rc == ERROR_FILE_NOT_FOUND) return parts.empty() ? ERROR_KEY_DELETED : NotFound(s, base);
  if (rc != ERROR_SUCCESS) return rc;
  // Values go first: their statement selects them through the rows in the keys table that the
  // second deletion removes.
  rc = DeleteTree(s, Sql::kDeleteTreeValues, folded);
  if (rc == ERROR_SUCCESS) rc = DeleteTree(s, Sql::kDeleteTree, folded);
  if (rc == ERROR_SUCCESS) rc = tx.Commit();
  return rc;
}

// The subkey at `index`: its name (last path component) and class.
LONG EnumKey(HKEY hKey, DWORD index, std::string& name, std::string& cls) {
  KeyCall call(hKey);
  if (call.status != ERROR_SUCCESS) return call.status;
  EnumCursor& cursor = *call.key.subkeys;
  // After index 4, index 5 continues behind the remembered path, even if key 4 has been deleted
  // meanwhile. Other indexes count from the start. A fresh cursor stands at -1, and the first test
  // keeps index 0 from passing as its successor.
  bool next = cursor.index >= 0 && index == cursor.index + 1;
  Statement q(call.session, next ? Sql::kChildAfter : Sql::kChildAt);
  q.Int(1, call.key.id);
  if (next)
    q.Bytes(2, cursor.folded);
  else
    q.Int(2, index);
  int rc = q.Step();
  if (rc == SQLITE_DONE) return EndOfList(call.session, call.key, cursor);
  if (rc != SQLITE_ROW) return call.session.Error(rc);
  std::string path = q.ColumnBytes(1);
  // Stored paths are complete and a component can't contain a backslash, so the text after the
  // last one is the subkey's name.
  size_t cut = path.rfind('\\');
  name = cut == std::string::npos ? path : path.substr(cut + 1);
  cls = q.ColumnBytes(3);
  // The cursor moves even if the caller's buffer then proves too small. Asking for the same index
  // again is not a successor, so it finds the same place by counting.
  cursor.index = index;
  cursor.folded = q.ColumnBytes(2);
  return ERROR_SUCCESS;
}

// Copies a name with its terminator when `capacity` (characters, terminator
// included) holds it.
bool CopyName(const std::string& name, LPSTR out, DWORD capacity) {
  // "Classes" has 7 characters and needs a capacity of 8; with 7 nothing is written.
  if (!out || name.size() + 1 > capacity) return false;
  memcpy(out, name.data(), name.size());
  out[name.size()] = '\0';
  return true;
}

struct KeyInfo {
  std::string cls;
  DWORD subkeys = 0, maxSubkeyLen = 0, maxClassLen = 0;
  DWORD values = 0, maxValueNameLen = 0, maxValueLen = 0;
};

LONG ReadCounts(Session& s, Sql which, int64_t id, DWORD& count, DWORD& max1, DWORD& max2) {
  Statement q(s, which);
  q.Int(1, id);
  int rc = q.Step();
  // These are aggregate queries, which return one row even when nothing matches, so the absence of
  // a row is an error here.
  if (rc != SQLITE_ROW) return s.Error(rc);
  count = static_cast<DWORD>(q.ColumnInt(0));
  max1 = static_cast<DWORD>(q.ColumnInt(1));
  max2 = static_cast<DWORD>(q.ColumnInt(2));
  return ERROR_SUCCESS;
}

LONG ReadKeyInfo(Session& s, const KeyRef& ref, KeyInfo& info) {
  {
    Statement q(s, Sql::kKeyById);
    q.Int(1, ref.id);
    int rc = q.Step();
    // Looked up first because the counts below would be plain zeros for a deleted key, just as for
    // an empty one.
    if (rc == SQLITE_DONE) return ERROR_KEY_DELETED;
    if (rc != SQLITE_ROW) return s.Error(rc);
    info.cls = q.ColumnBytes(1);
  }
  DWORD maxPath = 0;
  LONG rc = ReadCounts(s, Sql::kChildInfo, ref.id, info.subkeys, maxPath, info.maxClassLen);
  // The query measures full paths, so the parent's length and the separator come off:
  // "HKEY_USERS\.DEFAULT" has 19 characters, and 19 - 10 - 1 leaves 8. Without subkeys the maximum
  // is 0 and the subtraction would wrap around, hence the test.
  if (rc == ERROR_SUCCESS && info.subkeys > 0) info.maxSubkeyLen = maxPath - static_cast<DWORD>(ref.path->size()) - 1;
  if (rc == ERROR_SUCCESS)
    rc = ReadCounts(s, Sql::kValueInfo, ref.id, info.values, info.maxValueNameLen, info.maxValueLen);
  return rc;
}

}  // namespace

std::string Fold(std::string_view name) {
  std::string out(name);
  // Works byte for byte, so the length stays the same. The cast to BYTE keeps characters above 127
  // from becoming negative.
  for (char& ch : out) ch = static_cast<char>(LowerCp1252(static_cast<BYTE>(ch)));
  return out;
}

LONG SplitSubKey(const char* subKey, std::vector<std::string>& parts) {
  parts.clear();
  if (!subKey) return ERROR_SUCCESS;
  const char* p = subKey;
  while (*p) {
    const char* start = p;
    while (*p && *p != '\\') ++p;
    size_t len = static_cast<size_t>(p - start);
    // Components before the long one are already in `parts`, so callers must check the result
    // before using them.
    if (len > MFP_MAX_KEY_NAME) return ERROR_INVALID_PARAMETER;
    if (len) parts.emplace_back(start, len);
    // Steps over a backslash but not over the terminator, which has to end the outer loop.
    if (*p) ++p;
  }
  return ERROR_SUCCESS;
}

// Fills `ref` with pointers into the shared predefined state or the opened key's object. They hold
// only while the session lock is held, as a change of database rebuilds the predefined state.
LONG Resolve(Session& s, HKEY hKey, KeyRef& ref) {
  Root root;
  if (PredefinedRoot(hKey, root)) {
    PredefinedState& pre = Predefined(s);
    ref.id = s.RootId(root);
    ref.path = &s.RootPath(root);
    ref.folded = &pre.folded[root];
    ref.predefined = true;
    // All users of a predefined key in this process share these cursors, while each opened handle
    // has its own. Interleaved enumerations may lose the quick continuation and count from the
    // start.
    ref.subkeys = &pre.subkeys[root];
    ref.values = &pre.values[root];
    return ERROR_SUCCESS;
  }
  if (!hKey) return ERROR_INVALID_HANDLE;
  std::shared_ptr<KeyObject> key = LookupHandleAs<KeyObject>(static_cast<HANDLE>(hKey));
  // A handle of another kind, or one opened under another database serial, is refused: its id
  // would mean nothing in this database.
  if (!key || key->serial != s.Serial()) return ERROR_INVALID_HANDLE;
  ref.id = key->id;
  ref.path = &key->path;
  ref.folded = &key->folded;
  ref.predefined = false;
  ref.subkeys = &key->subkeys;
  ref.values = &key->values;
  // Moved last, because the lines above still read through `key`. The object itself stays where it
  // is, so the pointers taken from it remain good.
  ref.object = std::move(key);
  return ERROR_SUCCESS;
}

LONG StillThere(Session& s, const KeyRef& key) {
  if (key.predefined) return ERROR_SUCCESS;
  Statement q(s, Sql::kKeyById);
  q.Int(1, key.id);
  int rc = q.Step();
  if (rc == SQLITE_ROW) return ERROR_SUCCESS;
  if (rc == SQLITE_DONE) return ERROR_KEY_DELETED;
  return s.Error(rc);
}

LONG NotFound(Session& s, const KeyRef& key) {
  LONG rc = StillThere(s, key);
  return rc == ERROR_SUCCESS ? ERROR_FILE_NOT_FOUND : rc;
}

LONG EndOfList(Session& s, const KeyRef& key, EnumCursor& cursor) {
  cursor = EnumCursor();
  LONG rc = StillThere(s, key);
  return rc == ERROR_SUCCESS ? ERROR_NO_MORE_ITEMS : rc;
}

}  // namespace mfp::reg

using namespace mfp::reg;

extern "C" LONG RegCreateKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
  return CreateKey(hKey, lpSubKey, nullptr, phkResult, nullptr);
}

extern "C" LONG RegCreateKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                               REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                               LPDWORD lpdwDisposition) {
  return CreateKey(hKey, lpSubKey, lpClass, phkResult, lpdwDisposition);
}

extern "C" LONG RegOpenKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) { return OpenKey(hKey, lpSubKey, phkResult); }

extern "C" LONG RegOpenKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult) {
  return OpenKey(hKey, lpSubKey, phkResult);
}

extern "C" LONG RegCloseKey(HKEY hKey) {
  Root root;
  // Predefined keys were never allocated as handles, so closing one succeeds and does nothing.
  if (PredefinedRoot(hKey, root)) return ERROR_SUCCESS;
  // The type check keeps this call from closing a handle of another kind. The serial is not
  // compared, so handles from an earlier database can still be closed.
  if (!hKey || !mfp::LookupHandleAs<KeyObject>(static_cast<HANDLE>(hKey))) return ERROR_INVALID_HANDLE;
  return CloseHandle(static_cast<HANDLE>(hKey)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

extern "C" LONG RegDeleteKey(HKEY hKey, LPCSTR lpSubKey) { return DeleteKey(hKey, lpSubKey); }

extern "C" LONG RegEnumKey(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName) {
  std::string name, cls;
  LONG rc = EnumKey(hKey, dwIndex, name, cls);
  if (rc != ERROR_SUCCESS) return rc;
  // EnumKey has already moved the cursor here; the caller can repeat the index with a larger
  // buffer.
  return CopyName(name, lpName, cchName) ? ERROR_SUCCESS : ERROR_MORE_DATA;
}

extern "C" LONG RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                             LPSTR lpClass, LPDWORD lpcchClass, LPFILETIME lpftLastWriteTime) {
  if (!lpName || !lpcchName || (lpClass && !lpcchClass)) return ERROR_INVALID_PARAMETER;
  std::string name, cls;
  LONG rc = EnumKey(hKey, dwIndex, name, cls);
  if (rc != ERROR_SUCCESS) return rc;
  // On ERROR_MORE_DATA the counts keep the caller's capacities. If only the class fails to fit,
  // the name has already been copied.
  if (!CopyName(name, lpName, *lpcchName)) return ERROR_MORE_DATA;
  if (lpClass && !CopyName(cls, lpClass, *lpcchClass)) return ERROR_MORE_DATA;
  *lpcchName = static_cast<DWORD>(name.size());
  // The counts come back without the terminator, so the caller must set them to the buffer sizes
  // again before the next index.
  if (lpcchClass) *lpcchClass = static_cast<DWORD>(cls.size());
  // The store keeps no write times, so the time is reported as zero.
  if (lpftLastWriteTime) *lpftLastWriteTime = FILETIME{0, 0};
  return ERROR_SUCCESS;
}

extern "C" LONG RegQueryInfoKey(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
                                LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                                LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                                LPFILETIME lpftLastWriteTime) {
  if (lpClass && !lpcchClass) return ERROR_INVALID_PARAMETER;
  KeyInfo info;
  {
    KeyCall call(hKey);
    if (call.status != ERROR_SUCCESS) return call.status;
    // One read transaction gives the class, subkey counts and value counts from the same moment,
    // even while another process writes.
    if (LONG rc = call.session.Exec(Sql::kBeginRead); rc != ERROR_SUCCESS) return rc;
    LONG rc = ReadKeyInfo(call.session, call.key, info);
    // The transaction has to end on failure too, since the connection is shared and the next BEGIN
    // would fail inside an open one.
    call.session.Exec(rc == ERROR_SUCCESS ? Sql::kCommit : Sql::kRollback);
    if (rc != ERROR_SUCCESS) return rc;
  }
  // Tested before the first output is stored, so a class buffer that is too small leaves the other
  // results untouched.
  if (lpClass && !CopyName(info.cls, lpClass, *lpcchClass)) return ERROR_MORE_DATA;
  if (lpcchClass) *lpcchClass = static_cast<DWORD>(info.cls.size());
  if (lpcSubKeys) *lpcSubKeys = info.subkeys;
  if (lpcbMaxSubKeyLen) *lpcbMaxSubKeyLen = info.maxSubkeyLen;
  if (lpcbMaxClassLen) *lpcbMaxClassLen = info.maxClassLen;
  if (lpcValues) *lpcValues = info.values;
  if (lpcbMaxValueNameLen) *lpcbMaxValueNameLen = info.maxValueNameLen;
  if (lpcbMaxValueLen) *lpcbMaxValueLen = info.maxValueLen;
  if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;
  if (lpftLastWriteTime) *lpftLastWriteTime = FILETIME{0, 0};
  return ERROR_SUCCESS;
}

extern "C" LONG RegFlushKey(HKEY hKey) {
  KeyCall call(hKey);
  if (call.status != ERROR_SUCCESS) return call.status;
  // A checkpoint syncs the write-ahead log and copies it into the database.
  int rc = sqlite3_wal_checkpoint_v2(call.session.Db(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  // A passive checkpoint doesn't wait for readers or writers, so a busy log is no failure of the
  // flush.
  return rc == SQLITE_OK || rc == SQLITE_BUSY ? ERROR_SUCCESS : call.session.Error(rc);
}

LONG mfp::RegKeyPath(HKEY hKey, std::string& path) {
  KeyCall call(hKey);
  if (call.status != ERROR_SUCCESS) return call.status;
  if (LONG rc = StillThere(call.session, call.key); rc != ERROR_SUCCESS) return rc;
  // Copied while the lock is held, because the pointer leads into shared state. On failure the
  // caller's string stays as it was.
  path = *call.key.path;
  return ERROR_SUCCESS;
}
