// The registry: typed values under a tree of keys, kept in one SQLite
// database in the root (<root>/registry.db) that every process of the user
// shares.
//
// The calls behave as on Windows 9x, which the system's code was written for:
// - Key and value names compare without regard to case (Windows-1252 case
//   folding); a key keeps the case it was first created with.
// - Values keep the bytes given. A REG_SZ or REG_EXPAND_SZ value is stored
//   with its terminating zero (one is added when the data lacks it), a
//   REG_MULTI_SZ value with its final empty string, so readers always find
//   the end. RegQueryValueEx answers the stored size including them.
// - Size queries: a null data pointer answers the size; a buffer that is too
//   small answers ERROR_MORE_DATA with the size needed and is left untouched;
//   a missing value answers ERROR_FILE_NOT_FOUND.
// - RegDeleteKey deletes a key together with all its subkeys and values, as
//   Windows 9x does (Windows NT refuses keys that have subkeys); code written
//   for 9x relies on this to remove a whole printer or driver entry at once.
// - Access masks and security attributes are accepted and ignored, as on 9x.
// - HKEY_CLASSES_ROOT is HKEY_LOCAL_MACHINE\SOFTWARE\Classes and
//   HKEY_CURRENT_USER is HKEY_USERS\.DEFAULT, as on a 9x machine without user
//   profiles; the root folder is private to the user anyway.
// - Subkeys enumerate in the order of their folded names, values in the order
//   they were first written; both orders are stable.
//
// Every call answers a Windows error code (ERROR_SUCCESS is 0). A database
// that cannot be read answers ERROR_REGISTRY_CORRUPT (damaged file) or
// ERROR_BADDB (a file that is not a registry database of this system), with
// one message on stderr; the file is never changed or removed then.
#pragma once

#include <string>

#include "win/types.h"

typedef DWORD REGSAM;
typedef LONG* PLONG;

// Predefined keys, numbered as Windows numbers them (sign-extended, as a
// 32-bit LONG widened to a pointer). The 32-bit forms are accepted too.
#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))
#define HKEY_USERS ((HKEY)(ULONG_PTR)((LONG)0x80000003))

// Value types.
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7

// RegCreateKeyEx options and dispositions.
#define REG_OPTION_NON_VOLATILE 0x00000000L
#define REG_OPTION_VOLATILE 0x00000001L
#define REG_CREATED_NEW_KEY 0x00000001L
#define REG_OPENED_EXISTING_KEY 0x00000002L

// Access masks (accepted, not enforced).
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_READ 0x00020019
#define KEY_WRITE 0x00020006
#define KEY_EXECUTE 0x00020019
#define KEY_ALL_ACCESS 0x000F003F

// Longest key name component, in bytes without the terminator.
#define MFP_MAX_KEY_NAME 255
// Longest value name, in bytes without the terminator.
#define MFP_MAX_VALUE_NAME 16383

extern "C" {
LONG RegCreateKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);
LONG RegCreateKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions, REGSAM samDesired,
                    LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult, LPDWORD lpdwDisposition);
LONG RegOpenKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);
LONG RegOpenKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
LONG RegCloseKey(HKEY hKey);

// The 16-bit forms: the default (unnamed) value of a subkey, always text.
// RegSetValue creates the subkey when missing and ignores cbData (the
// string's length counts); RegQueryValue answers an empty string for a key
// without a default value.
LONG RegSetValue(HKEY hKey, LPCSTR lpSubKey, DWORD dwType, LPCSTR lpData, DWORD cbData);
LONG RegQueryValue(HKEY hKey, LPCSTR lpSubKey, LPSTR lpValue, PLONG lpcbValue);

LONG RegSetValueEx(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData, DWORD cbData);
LONG RegQueryValueEx(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                     LPDWORD lpcbData);

// Enumeration by index from 0; past the end ERROR_NO_MORE_ITEMS. A name
// buffer that is too small answers ERROR_MORE_DATA. RegEnumKeyEx and
// RegEnumValue take the name buffer's size in characters including the
// terminator and answer the length without it.
LONG RegEnumKey(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName);
LONG RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved, LPSTR lpClass,
                  LPDWORD lpcchClass, LPFILETIME lpftLastWriteTime);
LONG RegEnumValue(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                  LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);

LONG RegDeleteKey(HKEY hKey, LPCSTR lpSubKey);
LONG RegDeleteValue(HKEY hKey, LPCSTR lpValueName);

// Lengths are in bytes without terminators. Last-write times are not kept
// (answered as zero), as on Windows 9x.
LONG RegQueryInfoKey(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
                     LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen,
                     LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor, LPFILETIME lpftLastWriteTime);

// Every write is committed when its call returns (other processes see it);
// RegFlushKey also makes the writes so far durable against a power failure.
LONG RegFlushKey(HKEY hKey);
}

// The 32-bit code calls the same functions by their ANSI names.
#define RegCreateKeyA RegCreateKey
#define RegCreateKeyExA RegCreateKeyEx
#define RegOpenKeyA RegOpenKey
#define RegOpenKeyExA RegOpenKeyEx
#define RegSetValueA RegSetValue
#define RegQueryValueA RegQueryValue
#define RegSetValueExA RegSetValueEx
#define RegQueryValueExA RegQueryValueEx
#define RegEnumKeyA RegEnumKey
#define RegEnumKeyExA RegEnumKeyEx
#define RegEnumValueA RegEnumValue
#define RegDeleteKeyA RegDeleteKey
#define RegDeleteValueA RegDeleteValue
#define RegQueryInfoKeyA RegQueryInfoKey

namespace mfp {

// The full path of an open key, with the case each component was created
// with ("HKEY_LOCAL_MACHINE\\System\\..."). Keys opened below
// HKEY_CLASSES_ROOT or HKEY_CURRENT_USER answer the path they really have.
LONG RegKeyPath(HKEY hKey, std::string& path);

// Closes this process's connection to the registry database; the next call
// opens it again. For tests and tools that replace the file.
void CloseRegistryDatabase();

}  // namespace mfp
