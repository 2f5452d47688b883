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
    if (type == REG_MULTI_SZ && bytes.size() >= 2 && bytes[bytes.size() - 2] != '\0') bytes.push_back('\0');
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

LONG SetValue(HKEY hKey, LPCSTR name, DWORD type, const BYTE* data, DWORD size) {
  if (!data && size) return ERROR_INVALID_PARAMETER;
  if (LONG rc = CheckValueName(name); rc != ERROR_SUCCESS) return rc;
  std::string valueName = name ? name : "";
  std::string folded = Fold(valueName);
  std::string stored = StoredForm(type, data, size);
  KeyCall call(hKey);
  if (call.status != ERROR_SUCCESS) return call.status;
  Statement q(call.session, Sql::kUpsertValue);
  q.Int(1, call.key.id).Bytes(2, valueName).Bytes(3, folded).Int(4, type).Bytes(5, stored);
  int rc = q.Step();
  if (rc != SQLITE_DONE) return call.session.Error(rc);
  // The insert is conditional on the key: nothing written means it is gone.
  return sqlite3_changes(call.session.Db()) ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// Reads (kGetValue) or deletes (kDeleteValue) one value.
LONG OnValue(HKEY hKey, LPCSTR name, Sql which, DWORD* type, std::string* data) {
  if (LONG rc = CheckValueName(name); rc != ERROR_SUCCESS) return rc;
  std::string folded = Fold(name ? name : "");
  KeyCall call(hKey);
  if (call.status != ERROR_SUCCESS) return call.status;
  Statement q(call.session, which);
  q.Int(1, call.key.id).Bytes(2, folded);
  int rc = q.Step();
  if (rc == SQLITE_ROW && type && data) {
    *type = static_cast<DWORD>(q.ColumnInt(0));
    *data = q.ColumnBytes(1);
    return ERROR_SUCCESS;
  }
  if (rc != SQLITE_DONE) return call.session.Error(rc);
  bool found = which == Sql::kDeleteValue && sqlite3_changes(call.session.Db()) > 0;
  return found ? ERROR_SUCCESS : NotFound(call.session, call.key);
}

LONG GetValue(HKEY hKey, LPCSTR name, DWORD& type, std::string& data) {
  return OnValue(hKey, name, Sql::kGetValue, &type, &data);
}

LONG DeleteValue(HKEY hKey, LPCSTR name) { return OnValue(hKey, name, Sql::kDeleteValue, nullptr, nullptr); }

LONG EnumValue(HKEY hKey, DWORD index, std::string& name, DWORD& type, std::string& data) {
  KeyCall call(hKey);
  if (call.status != ERROR_SUCCESS) return call.status;
  EnumCursor& cursor = *call.key.values;
  bool next = cursor.index >= 0 && index == cursor.index + 1;
  Statement q(call.session, next ? Sql::kValueAfter : Sql::kValueAt);
  q.Int(1, call.key.id).Int(2, next ? cursor.id : static_cast<int64_t>(index));
  int rc = q.Step();
  if (rc == SQLITE_DONE) return EndOfList(call.session, call.key, cursor);
  if (rc != SQLITE_ROW) return call.session.Error(rc);
  cursor.index = index;
  cursor.id = q.ColumnInt(0);
  name = q.ColumnBytes(1);
  type = static_cast<DWORD>(q.ColumnInt(2));
  data = q.ColumnBytes(3);
  return ERROR_SUCCESS;
}

}  // namespace
}  // namespace mfp::reg

using namespace mfp::reg;

extern "C" LONG RegSetValueEx(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                              DWORD cbData) {
  return SetValue(hKey, lpValueName, dwType, lpData, cbData);
}

extern "C" LONG RegQueryValueEx(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                                LPDWORD lpcbData) {
  if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
  DWORD type = REG_NONE;
  std::string data;
  LONG rc = GetValue(hKey, lpValueName, type, data);
  if (rc != ERROR_SUCCESS) return rc;
  return Answer(data, type, lpType, lpData, lpcbData);
}

extern "C" LONG RegDeleteValue(HKEY hKey, LPCSTR lpValueName) { return DeleteValue(hKey, lpValueName); }

extern "C" LONG RegEnumValue(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                             LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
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
  LONG rc =
      SetValue(key, nullptr, REG_SZ, reinterpret_cast<const BYTE*>(lpData), static_cast<DWORD>(strlen(lpData) + 1));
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
