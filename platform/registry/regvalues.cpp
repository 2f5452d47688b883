// Registry values: writing, reading with the Windows size rules, deleting
// and enumerating them.
#include <cstring>
#include <string>

#include "regkeys.h"
#include "win/errors.h"
#include "win/registry.h"

namespace mfp::reg {
namespace {

// The bytes stored for a write: strings keep their terminator, a string list
// its final empty string, so that every reader finds the end.
std::string StoredForm(DWORD type, const BYTE* data, DWORD size) {
  std::string bytes = size ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
  if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ) {
    if (bytes.empty() || bytes.back() != '\0') bytes.push_back('\0');
    if (type == REG_MULTI_SZ && bytes.size() >= 2 && bytes[bytes.size() - 2] != '\0')
      bytes.push_back('\0');
  }
  return bytes;
}

LONG CheckValueName(LPCSTR name) {
  return name && strlen(name) > MFP_MAX_VALUE_NAME ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
}

// Hands stored data to a caller by the size-query rules.
LONG Answer(const std::string& data, DWORD type, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  DWORD size = static_cast<DWORD>(data.size());
  if (lpType) *lpType = type;
  if (!lpData) {
    if (lpcbData) *lpcbData = size;
    return ERROR_SUCCESS;
  }
  if (*lpcbData < size) {
    *lpcbData = size;
    return ERROR_MORE_DATA;
  }
  if (size) memcpy(lpData, data.data(), size);
  *lpcbData = size;
  return ERROR_SUCCESS;
}

// After a statement found no value: the key may have been deleted.
LONG NoValue(Session& s, const KeyRef& ref) {
  if (!ref.predefined) {
    if (LONG rc = CheckExists(s, ref.id); rc != ERROR_SUCCESS) return rc;
  }
  return ERROR_FILE_NOT_FOUND;
}

LONG SetValue(HKEY hKey, LPCSTR name, DWORD type, const BYTE* data, DWORD size) {
  if (!data && size) return ERROR_INVALID_PARAMETER;
  if (LONG rc = CheckValueName(name); rc != ERROR_SUCCESS) return rc;
  std::string valueName = name ? name : "";
  std::string folded = Fold(valueName);
  std::string stored = StoredForm(type, data, size);
  Session s;
  if (s.Status() != ERROR_SUCCESS) return s.Status();
  KeyRef ref;
  if (LONG rc = Resolve(s, hKey, ref); rc != ERROR_SUCCESS) return rc;
  sqlite3_stmt* st = s.Prepare(Sql::kUpsertValue);
  if (!st) return s.Error(sqlite3_errcode(s.Db()));
  StmtScope scope(st);
  sqlite3_bind_int64(st, 1, ref.id);
  BindBytes(st, 2, valueName);
  BindBytes(st, 3, folded);
  sqlite3_bind_int64(st, 4, type);
  BindBytes(st, 5, stored);
  int rc = sqlite3_step(st);
  if (rc != SQLITE_DONE) return s.Error(rc);
  // The insert is conditional on the key: nothing written means it is gone.
  return sqlite3_changes(s.Db()) ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

LONG GetValue(HKEY hKey, LPCSTR name, DWORD& type, std::string& data) {
  if (LONG rc = CheckValueName(name); rc != ERROR_SUCCESS) return rc;
  std::string folded = Fold(name ? name : "");
  Session s;
  if (s.Status() != ERROR_SUCCESS) return s.Status();
  KeyRef ref;
  if (LONG rc = Resolve(s, hKey, ref); rc != ERROR_SUCCESS) return rc;
  sqlite3_stmt* st = s.Prepare(Sql::kGetValue);
  if (!st) return s.Error(sqlite3_errcode(s.Db()));
  StmtScope scope(st);
  sqlite3_bind_int64(st, 1, ref.id);
  BindBytes(st, 2, folded);
  int rc = sqlite3_step(st);
  if (rc == SQLITE_DONE) return NoValue(s, ref);
  if (rc != SQLITE_ROW) return s.Error(rc);
  type = static_cast<DWORD>(sqlite3_column_int64(st, 0));
  data = ColumnBytes(st, 1);
  return ERROR_SUCCESS;
}

LONG DeleteValue(HKEY hKey, LPCSTR name) {
  if (LONG rc = CheckValueName(name); rc != ERROR_SUCCESS) return rc;
  std::string folded = Fold(name ? name : "");
  Session s;
  if (s.Status() != ERROR_SUCCESS) return s.Status();
  KeyRef ref;
  if (LONG rc = Resolve(s, hKey, ref); rc != ERROR_SUCCESS) return rc;
  sqlite3_stmt* st = s.Prepare(Sql::kDeleteValue);
  if (!st) return s.Error(sqlite3_errcode(s.Db()));
  StmtScope scope(st);
  sqlite3_bind_int64(st, 1, ref.id);
  BindBytes(st, 2, folded);
  int rc = sqlite3_step(st);
  if (rc != SQLITE_DONE) return s.Error(rc);
  return sqlite3_changes(s.Db()) ? ERROR_SUCCESS : NoValue(s, ref);
}

LONG EnumValue(HKEY hKey, DWORD index, std::string& name, DWORD& type, std::string& data) {
  Session s;
  if (s.Status() != ERROR_SUCCESS) return s.Status();
  KeyRef ref;
  if (LONG rc = Resolve(s, hKey, ref); rc != ERROR_SUCCESS) return rc;
  EnumCursor& cursor = *ref.values;
  bool next = cursor.index >= 0 && index == cursor.index + 1;
  sqlite3_stmt* st = s.Prepare(next ? Sql::kValueAfter : Sql::kValueAt);
  if (!st) return s.Error(sqlite3_errcode(s.Db()));
  StmtScope scope(st);
  sqlite3_bind_int64(st, 1, ref.id);
  sqlite3_bind_int64(st, 2, next ? cursor.id : static_cast<int64_t>(index));
  int rc = sqlite3_step(st);
  if (rc == SQLITE_DONE) {
    cursor = EnumCursor();
    LONG missing = NoValue(s, ref);
    return missing == ERROR_FILE_NOT_FOUND ? ERROR_NO_MORE_ITEMS : missing;
  }
  if (rc != SQLITE_ROW) return s.Error(rc);
  cursor.index = index;
  cursor.id = sqlite3_column_int64(st, 0);
  name = ColumnBytes(st, 1);
  type = static_cast<DWORD>(sqlite3_column_int64(st, 2));
  data = ColumnBytes(st, 3);
  return ERROR_SUCCESS;
}

}  // namespace
}  // namespace mfp::reg

using namespace mfp::reg;

extern "C" LONG RegSetValueEx(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType,
                              const BYTE* lpData, DWORD cbData) {
  return SetValue(hKey, lpValueName, dwType, lpData, cbData);
}

extern "C" LONG RegQueryValueEx(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                                LPBYTE lpData, LPDWORD lpcbData) {
  if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
  DWORD type = REG_NONE;
  std::string data;
  LONG rc = GetValue(hKey, lpValueName, type, data);
  if (rc != ERROR_SUCCESS) return rc;
  return Answer(data, type, lpType, lpData, lpcbData);
}

extern "C" LONG RegDeleteValue(HKEY hKey, LPCSTR lpValueName) {
  return DeleteValue(hKey, lpValueName);
}

extern "C" LONG RegEnumValue(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName,
                             LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  if (!lpValueName || !lpcchValueName || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  std::string name, data;
  DWORD type = REG_NONE;
  LONG rc = EnumValue(hKey, dwIndex, name, type, data);
  if (rc != ERROR_SUCCESS) return rc;
  if (name.size() + 1 > *lpcchValueName) return ERROR_MORE_DATA;
  memcpy(lpValueName, name.data(), name.size());
  lpValueName[name.size()] = '\0';
  *lpcchValueName = static_cast<DWORD>(name.size());
  return Answer(data, type, lpType, lpData, lpcbData);
}

extern "C" LONG RegSetValue(HKEY hKey, LPCSTR lpSubKey, DWORD dwType, LPCSTR lpData, DWORD cbData) {
  if (dwType != REG_SZ || !lpData) return ERROR_INVALID_PARAMETER;
  HKEY key = hKey;
  bool opened = lpSubKey && *lpSubKey;
  if (opened) {
    if (LONG rc = RegCreateKey(hKey, lpSubKey, &key); rc != ERROR_SUCCESS) return rc;
  }
  LONG rc = SetValue(key, nullptr, REG_SZ, reinterpret_cast<const BYTE*>(lpData),
                     static_cast<DWORD>(strlen(lpData) + 1));
  if (opened) RegCloseKey(key);
  return rc;
}

extern "C" LONG RegQueryValue(HKEY hKey, LPCSTR lpSubKey, LPSTR lpValue, PLONG lpcbValue) {
  if (lpValue && !lpcbValue) return ERROR_INVALID_PARAMETER;
  HKEY key = hKey;
  bool opened = lpSubKey && *lpSubKey;
  if (opened) {
    if (LONG rc = RegOpenKey(hKey, lpSubKey, &key); rc != ERROR_SUCCESS) return rc;
  }
  DWORD type = REG_NONE;
  std::string data;
  LONG rc = GetValue(key, nullptr, type, data);
  if (opened) RegCloseKey(key);
  if (rc == ERROR_FILE_NOT_FOUND) {  // a key without a default value reads as ""
    data.assign(1, '\0');
    type = REG_SZ;
    rc = ERROR_SUCCESS;
  }
  if (rc != ERROR_SUCCESS) return rc;
  DWORD size = lpcbValue && *lpcbValue > 0 ? static_cast<DWORD>(*lpcbValue) : 0;
  rc = Answer(data, type, nullptr, reinterpret_cast<LPBYTE>(lpValue), lpcbValue ? &size : nullptr);
  if (lpcbValue) *lpcbValue = static_cast<LONG>(size);
  return rc;
}
