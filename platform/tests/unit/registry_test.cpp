// The registry calls as Windows 9x code uses them.
#include "win/registry.h"

#include <cstring>
#include <string>
#include <vector>

#include "test_support.h"
#include "win/errors.h"

namespace mfp::test {
namespace {

// Shared helpers for the registry tests. A handle returned by Create belongs to the calling test,
// which closes it itself. The two listing helpers turn an index walk into a vector, so tests can
// compare whole sequences.
class RegistryTest : public RootFixture {
 protected:
  HKEY Create(HKEY root, const char* path) {
    HKEY key = nullptr;
    // EXPECT rather than ASSERT, because googletest's ASSERT macros need a function returning
    // void. After a failure the test therefore carries on with whatever handle it got.
    EXPECT_EQ(RegCreateKey(root, path, &key), ERROR_SUCCESS) << path;
    return key;
  }
  // The explicit length keeps embedded and trailing zero bytes; building the string from the bare
  // pointer would stop at the first one.
  static std::string Bytes(const char* s, size_t n) { return std::string(s, n); }
  std::vector<std::string> SubkeyNames(HKEY key) {
    std::vector<std::string> names;
    char name[MFP_MAX_KEY_NAME + 1];
    // Any result other than success ends the walk, so an error shows up as a shorter list and not
    // as a failure of its own.
    for (DWORD i = 0; RegEnumKey(key, i, name, sizeof name) == ERROR_SUCCESS; ++i) names.push_back(name);
    return names;
  }
  std::vector<std::string> ValueNames(HKEY key) {
    std::vector<std::string> names;
    char name[256];
    // cch goes in as the buffer's capacity and comes back as the name's length without its
    // terminator. The loop resets it each round: after "Port" it would be 4, too small for the
    // next name, and the list would end early.
    DWORD cch = sizeof name;
    for (DWORD i = 0; RegEnumValue(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
         ++i, cch = sizeof name)
      names.push_back(name);
    return names;
  }
};

// What RegQueryValueEx answers for each type: the stored size (strings with
// their terminator), ERROR_MORE_DATA for a short buffer, and nothing written
// past the size given.
TEST_F(RegistryTest, QueryAnswersSizesAndMoreDataPerType) {
  // One value to write and the bytes expected back. The two differ where a string type arrives
  // without its full terminator: the multi_sz "a\0bc" goes in as 4 bytes and is stored as 6, while
  // surplus zeros already present are kept.
  struct Case {
    const char* name;
    DWORD type;
    std::string written;
    std::string stored;
  } cases[] = {
      {"sz with terminator", REG_SZ, Bytes("abc\0", 4), Bytes("abc\0", 4)},
      {"sz without terminator", REG_SZ, "abc", Bytes("abc\0", 4)},
      {"sz empty", REG_SZ, "", Bytes("\0", 1)},
      {"sz longer buffer kept", REG_SZ, Bytes("ab\0\0\0", 5), Bytes("ab\0\0\0", 5)},
      {"expand_sz", REG_EXPAND_SZ, "%TEMP%\\x", Bytes("%TEMP%\\x\0", 9)},
      {"multi_sz complete", REG_MULTI_SZ, Bytes("a\0bc\0\0", 6), Bytes("a\0bc\0\0", 6)},
      {"multi_sz unterminated", REG_MULTI_SZ, Bytes("a\0bc", 4), Bytes("a\0bc\0\0", 6)},
      {"multi_sz one terminator", REG_MULTI_SZ, Bytes("a\0", 2), Bytes("a\0\0", 3)},
      {"multi_sz empty", REG_MULTI_SZ, "", Bytes("\0", 1)},
      {"binary", REG_BINARY, Bytes("\x01\x00\xff", 3), Bytes("\x01\x00\xff", 3)},
      {"binary empty", REG_BINARY, "", ""},
      {"dword", REG_DWORD, Bytes("\x40\x02\x00\x00", 4), Bytes("\x40\x02\x00\x00", 4)},
      {"none", REG_NONE, Bytes("\x07\x08", 2), Bytes("\x07\x08", 2)},
      {"big endian dword", REG_DWORD_BIG_ENDIAN, Bytes("\0\0\x02\x40", 4), Bytes("\0\0\x02\x40", 4)},
  };
  // All cases share this key, each under its own value name, so "binary" still exists for the
  // argument check after the loop.
  HKEY key = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Velloran Imaging\\Sizes");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(RegSetValueEx(key, c.name, 0, c.type, reinterpret_cast<const BYTE*>(c.written.data()),
                            static_cast<DWORD>(c.written.size())),
              ERROR_SUCCESS);
    const DWORD size = static_cast<DWORD>(c.stored.size());

    // The odd starting values prove that the call fills in both. With a null data pointer this is
    // a pure size query, so the incoming 12345 must not matter.
    DWORD type = 99, cb = 12345;
    ASSERT_EQ(RegQueryValueEx(key, c.name, nullptr, &type, nullptr, &cb), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(cb, size);

    // Eight spare bytes of 0xCC stand behind the value. They also keep buf[size] a valid index
    // when the stored value is empty.
    std::vector<BYTE> buf(size + 8, 0xCC);
    // The empty binary value has no shorter buffer to try: size - 1 would wrap to the largest
    // DWORD.
    if (size > 0) {
      cb = size - 1;
      type = 99;
      ASSERT_EQ(RegQueryValueEx(key, c.name, nullptr, &type, buf.data(), &cb), ERROR_MORE_DATA);
      // Even on failure the full size comes back, so a caller can allocate that much and ask
      // again.
      EXPECT_EQ(cb, size);
      EXPECT_EQ(type, c.type);
      EXPECT_EQ(buf[0], 0xCC) << "a short buffer is left untouched";
    }

    // The stated capacity exceeds the value by 4 yet stays inside the buffer, so buf[size] is a
    // byte the call was allowed to write but must leave alone.
    cb = size + 4;
    ASSERT_EQ(RegQueryValueEx(key, c.name, nullptr, &type, buf.data(), &cb), ERROR_SUCCESS);
    EXPECT_EQ(cb, size);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf.data()), size), c.stored);
    EXPECT_EQ(buf[size], 0xCC) << "nothing written past the value";
  }

  DWORD type = 77, cb = 5;
  BYTE byte = 0xAB;
  // A missing value leaves type, size and data as the caller set them, hence the distinct starting
  // numbers.
  EXPECT_EQ(RegQueryValueEx(key, "missing", nullptr, &type, &byte, &cb), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(type, 77u);
  EXPECT_EQ(cb, 5u);
  EXPECT_EQ(byte, 0xAB);
  // "binary" was stored by the loop, so this refusal comes from passing a data buffer without a
  // size, not from an unknown name.
  EXPECT_EQ(RegQueryValueEx(key, "binary", nullptr, &type, &byte, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueEx(key, "x", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
  RegCloseKey(key);
}

TEST_F(RegistryTest, KeyAndValueNamesIgnoreCaseAndKeepTheirFirstCase) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "SoftWare\\Zenvik\\FAX", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                           &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  DWORD count = 3;
  ASSERT_EQ(RegSetValueEx(key, "CountPout", 0, REG_BINARY, reinterpret_cast<BYTE*>(&count), 4), ERROR_SUCCESS);

  // Opens the same key in other capitals, partly through the A-suffixed calls, which must reach
  // the same store as the plain names.
  HKEY again = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\zenvik\\fax", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &again,
                            &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  DWORD read = 0, cb = 4;
  ASSERT_EQ(RegQueryValueExA(again, "COUNTPOUT", nullptr, nullptr, reinterpret_cast<BYTE*>(&read), &cb), ERROR_SUCCESS);
  EXPECT_EQ(read, 3u);
  count = 4;
  ASSERT_EQ(RegSetValueEx(again, "countpout", 0, REG_BINARY, reinterpret_cast<BYTE*>(&count), 4), ERROR_SUCCESS);
  // Writing as "countpout" replaced the existing value: one name is listed, still spelled as it
  // was first written.
  EXPECT_EQ(ValueNames(key), std::vector<std::string>{"CountPout"});

  std::string path;
  ASSERT_EQ(RegKeyPath(again, path), ERROR_SUCCESS);
  // The path shows the capitals used at creation, not those used to open this handle, and
  // HKEY_CURRENT_USER resolves to the .DEFAULT user below HKEY_USERS.
  EXPECT_EQ(path, "HKEY_USERS\\.DEFAULT\\SoftWare\\Zenvik\\FAX");

  // Windows-1252 capitals fold too: "CAFÉ" and "café" are one key.
  HKEY accented = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\CAF\xC9");
  HKEY lower = nullptr;
  ASSERT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, "software\\caf\xE9", &lower), ERROR_SUCCESS);
  ASSERT_EQ(RegKeyPath(lower, path), ERROR_SUCCESS);
  EXPECT_EQ(path, "HKEY_LOCAL_MACHINE\\SOFTWARE\\CAF\xC9");

  // Starts as a non-null value so the check below shows that a failed open clears the output
  // handle.
  HKEY missing = reinterpret_cast<HKEY>(1);
  EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, "SoftWare\\Zenvik\\NOFAX", &missing), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(missing, nullptr);
  // key and again name one registry key, yet each must close successfully: closing the first
  // leaves the second valid.
  for (HKEY k : {key, again, accented, lower}) EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
}

TEST_F(RegistryTest, PredefinedAliasesShareKeys) {
  HKEY cls = Create(HKEY_CLASSES_ROOT, "http\\shell\\open\\command");
  ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "http\\shell\\open\\command", REG_SZ, "xdg-open %1", 0), ERROR_SUCCESS);
  char text[64];
  LONG cb = sizeof text;
  ASSERT_EQ(RegQueryValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\http\\shell\\open\\command", text, &cb),
            ERROR_SUCCESS);
  EXPECT_STREQ(text, "xdg-open %1");
  // 11 characters plus the terminator.
  EXPECT_EQ(cb, 12);
  HKEY user = Create(HKEY_USERS, ".DEFAULT\\Control Panel\\International");
  HKEY cu = nullptr;
  EXPECT_EQ(RegOpenKey(HKEY_CURRENT_USER, "Control Panel\\International", &cu), ERROR_SUCCESS);
  // The 32-bit form of a predefined handle, as 16-bit code keeps it.
  HKEY narrow = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u));
  HKEY viaNarrow = nullptr;
  // Finds the key created through HKEY_CLASSES_ROOT above, so the narrow value has to resolve to
  // the same root as HKEY_LOCAL_MACHINE.
  EXPECT_EQ(RegOpenKey(narrow, "SOFTWARE\\Classes\\http", &viaNarrow), ERROR_SUCCESS);
  for (HKEY k : {cls, user, cu, viaNarrow}) RegCloseKey(k);
}

TEST_F(RegistryTest, DefaultValueThroughTheSixteenBitForms) {
  // No key is created beforehand: RegSetValue makes the whole path, including the "http\\shell"
  // level that is read further down as a key without a default value.
  ASSERT_EQ(
      RegSetValue(HKEY_CURRENT_USER, "SOFTWARE\\Classes\\http\\shell\\open\\command", REG_SZ, "browser \"%1\"", 3),
      ERROR_SUCCESS);  // the length comes from the string
  char text[32];
  LONG cb = 0;
  ASSERT_EQ(RegQueryValue(HKEY_CURRENT_USER, "software\\classes\\http\\shell\\open\\command", nullptr, &cb),
            ERROR_SUCCESS);
  // browser "%1" has 12 characters, and the terminator makes 13.
  EXPECT_EQ(cb, 13);
  cb = 5;
  // The fill makes it visible that the short read with room for 5 bytes copies nothing, not even a
  // truncated start.
  memset(text, 'x', sizeof text);
  EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, "SOFTWARE\\Classes\\http\\shell\\open\\command", text, &cb),
            ERROR_MORE_DATA);
  EXPECT_EQ(cb, 13);
  EXPECT_EQ(text[0], 'x');
  cb = sizeof text;
  ASSERT_EQ(RegQueryValue(HKEY_CURRENT_USER, "SOFTWARE\\Classes\\http\\shell\\open\\command", text, &cb),
            ERROR_SUCCESS);
  EXPECT_STREQ(text, "browser \"%1\"");

  // A key without a default value reads as an empty string.
  cb = sizeof text;
  ASSERT_EQ(RegQueryValue(HKEY_CURRENT_USER, "SOFTWARE\\Classes\\http\\shell", text, &cb), ERROR_SUCCESS);
  // Only the terminator is counted. This separates an existing key with no default value, which
  // succeeds, from the missing "ftp" key, which does not.
  EXPECT_EQ(cb, 1);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, "SOFTWARE\\Classes\\ftp", text, &cb), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegSetValue(HKEY_CURRENT_USER, "x", REG_BINARY, "y", 1), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, EnumerationOrderIsStable) {
  // DeleteKeyRemovesTheWholeTreeOnly fills this same path, so the exact lists in both tests hold
  // only if each starts without the other's keys.
  HKEY key = Create(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\Print\\Printers");
  for (const char* name : {"QL Fax", "ql Color", "Accounts", "QL Fax\\PrinterDriverData"})
    RegCloseKey(Create(key, name));
  // Subkeys sort with case ignored: "ql Color" precedes "QL Fax" because c comes before f, whereas
  // plain byte order would put it last. PrinterDriverData is a level deeper and is not listed.
  EXPECT_EQ(SubkeyNames(key), (std::vector<std::string>{"Accounts", "ql Color", "QL Fax"}));
  EXPECT_EQ(SubkeyNames(key), SubkeyNames(key));

  DWORD v = 1;
  for (const char* name : {"Port", "Attributes", "Printer Driver"})
    ASSERT_EQ(RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
  // Rewriting a value in other capitals must neither move it to the end nor rename it.
  ASSERT_EQ(RegSetValueEx(key, "ATTRIBUTES", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
  const std::vector<std::string> written{"Port", "Attributes", "Printer Driver"};
  EXPECT_EQ(ValueNames(key), written) << "values keep the order they were first written in";

  // Indexes out of sequence answer the same entries.
  char name[64];
  ASSERT_EQ(RegEnumKey(key, 2, name, sizeof name), ERROR_SUCCESS);
  EXPECT_STREQ(name, "QL Fax");
  ASSERT_EQ(RegEnumKey(key, 0, name, sizeof name), ERROR_SUCCESS);
  EXPECT_STREQ(name, "Accounts");
  EXPECT_EQ(RegEnumKey(key, 3, name, sizeof name), ERROR_NO_MORE_ITEMS);
  // "Accounts" needs 9 bytes with its terminator, so a 4-byte buffer is refused.
  EXPECT_EQ(RegEnumKey(key, 0, name, 4), ERROR_MORE_DATA);

  DWORD cch = sizeof name, type = 0, data = 0, cb = sizeof data;
  ASSERT_EQ(RegEnumValue(key, 1, name, &cch, nullptr, &type, reinterpret_cast<BYTE*>(&data), &cb), ERROR_SUCCESS);
  EXPECT_STREQ(name, "Attributes");
  // The length excludes the terminator, unlike the data sizes of strings, which include it.
  EXPECT_EQ(cch, 10u);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(cb, 4u);
  cch = sizeof name;
  cb = 2;
  EXPECT_EQ(RegEnumValue(key, 0, name, &cch, nullptr, &type, reinterpret_cast<BYTE*>(&data), &cb), ERROR_MORE_DATA);
  EXPECT_EQ(cb, 4u);
  // "Port" has exactly 4 characters, so a capacity of 4 lacks room for the terminator.
  cch = 4;
  EXPECT_EQ(RegEnumValue(key, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  cch = sizeof name;
  EXPECT_EQ(RegEnumValue(key, 3, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

  // Deleting while walking from index 0, the usual way to empty a key.
  while (RegEnumValue(key, 0, name, &(cch = sizeof name), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
    ASSERT_EQ(RegDeleteValue(key, name), ERROR_SUCCESS);
  // Index 0 must move on to the next remaining value after each deletion. If deletions left gaps,
  // the loop would stop early and names would still be listed here.
  EXPECT_TRUE(ValueNames(key).empty());
  EXPECT_EQ(RegDeleteValue(key, "Port"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

TEST_F(RegistryTest, DeleteKeyRemovesTheWholeTreeOnly) {
  HKEY printers = Create(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\Print\\Printers");
  // Siblings whose names sort right beside "QL Fax" and its subkeys.
  for (const char* name :
       {"QL Fax\\PrinterDriverData\\Deep", "QL Fax2", "QL Fax]", "QL Fax[", "QL Fa", "QL Fax_", "QL Fax%"})
    RegCloseKey(Create(printers, name));
  // This handle stays open across the deletion below to test what a handle to a removed key
  // answers.
  HKEY data = Create(printers, "QL Fax\\PrinterDriverData");
  DWORD v = 7;
  ASSERT_EQ(RegSetValueEx(data, "ArbitraryMargins", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);

  // Deletes in other capitals than the key was created with, and takes the nested
  // PrinterDriverData\\Deep along.
  ASSERT_EQ(RegDeleteKey(printers, "ql fax"), ERROR_SUCCESS);
  // The survivors probe the edges of the subtree match: [ (0x5B) and ] (0x5D) sit on either side
  // of the backslash (0x5C), while % and _ would act as wildcards in an SQL LIKE pattern.
  EXPECT_EQ(SubkeyNames(printers),
            (std::vector<std::string>{"QL Fa", "QL Fax%", "QL Fax2", "QL Fax[", "QL Fax]", "QL Fax_"}));
  HKEY gone = nullptr;
  EXPECT_EQ(RegOpenKey(printers, "QL Fax\\PrinterDriverData", &gone), ERROR_FILE_NOT_FOUND);

  // A handle to a deleted key answers so, and never writes into nowhere.
  DWORD cb = 4;
  EXPECT_EQ(RegQueryValueEx(data, "ArbitraryMargins", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &cb),
            ERROR_KEY_DELETED);
  EXPECT_EQ(RegSetValueEx(data, "ArbitraryMargins", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_KEY_DELETED);
  HKEY sub = nullptr;
  EXPECT_EQ(RegCreateKey(data, "Deep", &sub), ERROR_KEY_DELETED);
  // Recreated under the same name, it is a new key: its values are gone.
  HKEY fresh = Create(printers, "QL Fax\\PrinterDriverData");
  // data still refers to the deleted key while fresh refers to its successor, so the old handle
  // must not come back to life through the shared name.
  EXPECT_EQ(RegQueryValueEx(fresh, "ArbitraryMargins", nullptr, nullptr, nullptr, &cb), ERROR_FILE_NOT_FOUND);

  EXPECT_EQ(RegDeleteKey(printers, "QL Fax\\Nothing"), ERROR_FILE_NOT_FOUND);
  // The refusals cover a root itself, given by a null subkey, and fixed top-level keys, whose
  // names are matched without regard to case.
  EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, nullptr), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "SOFTWARE"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKey(HKEY_USERS, ".default"), ERROR_ACCESS_DENIED);
  for (HKEY k : {printers, data, fresh}) RegCloseKey(k);
}

TEST_F(RegistryTest, QueryInfoKeyCountsAndLongestNames) {
  HKEY key = nullptr;
  char cls[] = "DriverClass";
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Info", 0, cls, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(Create(key, "ab"));
  // Creates two levels at once. Only "abcdef" is a direct subkey, so the longest subkey name is 6
  // and the longer name below it must not count.
  RegCloseKey(Create(key, "abcdef\\deeper-and-longer"));
  BYTE data[300] = {};
  ASSERT_EQ(RegSetValueEx(key, "n", 0, REG_BINARY, data, 300), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(key, "longername", 0, REG_SZ, data, 0), ERROR_SUCCESS);

  char clsOut[32];
  // maxClass starts at 9 so that the expected 0 has to be written by the call; ft starts at 1 for
  // the same reason.
  DWORD cchClass = sizeof clsOut, subkeys = 0, maxSub = 0, maxClass = 9, values = 0, maxName = 0, maxData = 0;
  FILETIME ft{1, 1};
  ASSERT_EQ(RegQueryInfoKey(key, clsOut, &cchClass, nullptr, &subkeys, &maxSub, &maxClass, &values, &maxName, &maxData,
                            nullptr, &ft),
            ERROR_SUCCESS);
  EXPECT_STREQ(clsOut, "DriverClass");
  EXPECT_EQ(cchClass, 11u);
  EXPECT_EQ(subkeys, 2u);
  EXPECT_EQ(maxSub, 6u);
  // This concerns the classes of the subkeys, which were created without one, and not the key's
  // own "DriverClass".
  EXPECT_EQ(maxClass, 0u);
  EXPECT_EQ(values, 2u);
  EXPECT_EQ(maxName, 10u);
  EXPECT_EQ(maxData, 300u);
  EXPECT_EQ(ft.dwLowDateTime, 0u);
  EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST_F(RegistryTest, HandlesAreCheckedAndSmall) {
  HKEY key = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Handles");
  // The bound also keeps ordinary handles apart from predefined ones, whose 32-bit form starts at
  // 0x80000000.
  EXPECT_LT(reinterpret_cast<uintptr_t>(key), 0x80000000u) << "fits a 32-bit slot";
  // Closing a predefined handle succeeds without retiring it: the later calls on
  // HKEY_LOCAL_MACHINE are expected to fail over their arguments, not over the handle.
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  DWORD cb = 0;
  EXPECT_EQ(RegQueryValueEx(key, "x", nullptr, nullptr, nullptr, &cb), ERROR_INVALID_HANDLE);
  HKEY out = nullptr;
  EXPECT_EQ(RegOpenKey(nullptr, "SOFTWARE", &out), ERROR_INVALID_HANDLE);
  // Lies in the range of the predefined handles but matches none, so the range alone must not be
  // enough to be accepted.
  EXPECT_EQ(RegOpenKey(reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000009u)), "x", &out), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, "SOFTWARE", nullptr), ERROR_INVALID_PARAMETER);
  // One character over the limit, the shortest name that has to be refused.
  std::string tooLong(MFP_MAX_KEY_NAME + 1, 'k');
  EXPECT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, tooLong.c_str(), &out), ERROR_INVALID_PARAMETER);
}

// Names are data: quotes, SQL words and wildcard characters are stored and
// found like any other name.
TEST_F(RegistryTest, NamesNeverChangeWhatTheStoreDoes) {
  const char* names[] = {"x'); DROP TABLE keys; --", "100%", "a_b", "\"quoted\"", "semi;colon"};
  for (const char* name : names) {
    HKEY key = Create(HKEY_LOCAL_MACHINE, (std::string("SOFTWARE\\Odd\\") + name).c_str());
    // Key name, value name and data are all the same text, so each odd name passes through the
    // store in all three roles.
    ASSERT_EQ(
        RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(name), static_cast<DWORD>(strlen(name) + 1)),
        ERROR_SUCCESS);
    RegCloseKey(key);
  }
  HKEY odd = nullptr;
  ASSERT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Odd", &odd), ERROR_SUCCESS);
  // Five names in, five keys out: none was split, merged with another or lost.
  EXPECT_EQ(SubkeyNames(odd).size(), 5u);
  // A second pass after all writes, so damage done by a later name to an earlier key would show as
  // well.
  for (const char* name : names) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKey(odd, name, &key), ERROR_SUCCESS) << name;
    char text[64];
    DWORD cb = sizeof text;
    ASSERT_EQ(RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &cb), ERROR_SUCCESS);
    EXPECT_STREQ(text, name);
    // Taken as a pattern, "a%" would match the value "a_b" in the key of that name; as a plain
    // name it matches nothing.
    EXPECT_EQ(RegQueryValueEx(key, "a%", nullptr, nullptr, nullptr, &cb), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
  }
  RegCloseKey(odd);
}

}  // namespace
}  // namespace mfp::test
