// mfp-reg run as a program against a private root, read back through the
// registry calls.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "program_run.h"
#include "regtext.h"
#include "regtree.h"
#include "test_support.h"
#include "win/errors.h"
#include "win/printerdata.h"
#include "win/registry.h"

namespace mfpreg {
namespace {

using Tree = std::map<std::string, std::vector<std::pair<std::string, std::pair<DWORD, std::string>>>>;

class MfpRegTest : public mfp::test::RootFixture {
 protected:
  using Result = mfp::test::ProgramResult;

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  Result Run(const std::vector<std::string>& args) { return mfp::test::RunBuiltProgram(root_, "mfp-reg", args); }

  void Set(HKEY key, const std::string& name, DWORD type, const std::string& data) {
    ASSERT_EQ(RegSetValueEx(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                            static_cast<DWORD>(data.size())),
              ERROR_SUCCESS)
        << name;
  }

  // Every key below `path` with its values, read through the registry calls.
  void Snapshot(HKEY key, const std::string& path, Tree& tree) {
    std::vector<Value> values;
    ASSERT_EQ(ReadValues(key, values), ERROR_SUCCESS);
    auto& entry = tree[path];
    for (const Value& v : values) entry.push_back({v.name, {v.type, v.data}});
    char name[300];
    for (DWORD i = 0; RegEnumKey(key, i, name, sizeof name) == ERROR_SUCCESS; ++i) {
      HKEY sub = nullptr;
      ASSERT_EQ(RegOpenKey(key, name, &sub), ERROR_SUCCESS);
      Snapshot(sub, path + "\\" + name, tree);
      RegCloseKey(sub);
    }
  }
  Tree SnapshotOf(const char* sub) {
    Tree tree;
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, sub, &key), ERROR_SUCCESS);
    if (key) Snapshot(key, sub, tree);
    RegCloseKey(key);
    return tree;
  }
  static std::string B(const char* s, size_t n) { return std::string(s, n); }
};

TEST_F(MfpRegTest, ExportAndImportGiveBackEveryByte) {
  HKEY top = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\RoundTrip", &top), ERROR_SUCCESS);
  std::string devmode;
  for (int i = 0; i < 2469; ++i) devmode += static_cast<char>(i * 31);
  Set(top, "", REG_SZ, B("default\0", 8));
  Set(top, "Plain", REG_SZ, B("QLFAX.XPI\0", 10));
  Set(top, "Quote \"\\ and tab\t", REG_SZ, B("C:\\WINDOWS\\\"x\"\r\n\x01\x7f\x81\x8d\x8f\x90\x9d\0", 22));
  Set(top, "Caf\xE9 \x80 \x9F", REG_SZ, B("Gr\xFC\xDF \x80\x85\x99\0", 9));
  Set(top, "Padded", REG_SZ, B("ab\0\0\0", 5));
  Set(top, "Expand", REG_EXPAND_SZ, B("%TEMP%\\x\0", 9));
  Set(top, "List", REG_MULTI_SZ, B("a\0\0b,c\0\"d\"\0\0", 13));
  Set(top, "Empty list", REG_MULTI_SZ, B("\0", 1));
  Set(top, "Empty string list", REG_MULTI_SZ, B("\0\0", 2));
  Set(top, "Dword", REG_DWORD, B("\x40\x02\0\x80", 4));
  Set(top, "Short dword", REG_DWORD, B("\x01\x02\x03", 3));
  Set(top, "Big endian", REG_DWORD_BIG_ENDIAN, B("\0\0\x02\x40", 4));
  Set(top, "Default DevMode", REG_BINARY, devmode);
  Set(top, "Empty binary", REG_BINARY, "");
  Set(top, "None", REG_NONE, B("\0\x01", 2));
  Set(top, "Odd type", 0x1234, B("xyz", 3));
  Set(top, "@", REG_SZ, B("at\0", 3));
  HKEY odd = nullptr;
  ASSERT_EQ(RegCreateKey(top, "100% [x]\\tab\there\\\x81z\\Gr\xFC\xDF", &odd), ERROR_SUCCESS);
  Set(odd, "v", REG_DWORD, B("\1\0\0\0", 4));
  RegCloseKey(odd);
  RegCloseKey(top);
  const Tree before = SnapshotOf("SOFTWARE\\RoundTrip");
  ASSERT_EQ(before.size(), 5u);

  const std::string file = root_ + "/roundtrip.reg";
  Result exported = Run({"export", "HKLM\\software\\roundtrip", file});
  ASSERT_EQ(exported.code, 0) << exported.err;
  const std::string text = ReadFile(file);
  EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\RoundTrip]"), std::string::npos) << text;
  EXPECT_NE(text.find("\"Caf\xC3\xA9 \xE2\x82\xAC \xC5\xB8\"=sz:\"Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC"), std::string::npos)
      << "UTF-8 in the file: " << text;
  EXPECT_NE(text.find("\"Dword\"=dword:80000240"), std::string::npos) << text;

  ASSERT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\RoundTrip"), ERROR_SUCCESS);
  Result imported = Run({"import", file});
  ASSERT_EQ(imported.code, 0) << imported.err;
  EXPECT_EQ(SnapshotOf("SOFTWARE\\RoundTrip"), before);

  const std::string again = root_ + "/again.reg";
  ASSERT_EQ(Run({"export", "HKEY_LOCAL_MACHINE\\SOFTWARE\\RoundTrip", again}).code, 0);
  EXPECT_EQ(ReadFile(again), text);
}

TEST_F(MfpRegTest, SampleFileInstallsThePrinterAndItsDriver) {
  Result r = Run({"import", MFP_SAMPLES_DIR "/registry.reg"});
  ASSERT_EQ(r.code, 0) << r.err;
  char model[64];
  DWORD type = 0, needed = 0;
  ASSERT_EQ(DrvGetPrinterData(const_cast<LPSTR>("QL Fax"), INT_PD_PRINTER_MODEL, &type, reinterpret_cast<LPBYTE>(model),
                              sizeof model, &needed),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_STREQ(model, "Velloran QL Fax");
  DWORD margins = 9;
  ASSERT_EQ(DrvGetPrinterData(const_cast<LPSTR>("QL Fax"), const_cast<LPSTR>("ArbitraryMargins"), &type,
                              reinterpret_cast<LPBYTE>(&margins), 4, &needed),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(margins, 0u);
  HKEY driver = nullptr;
  ASSERT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, (std::string(MFP_DRIVERS_KEY "\\") + model).c_str(), &driver),
            ERROR_SUCCESS);
  char files[512];
  DWORD cb = sizeof files;
  ASSERT_EQ(RegQueryValueEx(driver, "Dependent Files", nullptr, &type, reinterpret_cast<BYTE*>(files), &cb),
            ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
  EXPECT_STREQ(files, "QLFAXUI.DRV");
  EXPECT_EQ(std::string(files + cb - 2, 2), B("\0\0", 2));
  RegCloseKey(driver);

  Result list = Run({"list", "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Print"});
  ASSERT_EQ(list.code, 0) << list.err;
  EXPECT_NE(list.out.find("\"Dependent Files\" = REG_MULTI_SZ \"QLFAXUI.DRV\", \"QLFAX.XPI\""), std::string::npos)
      << list.out;
  EXPECT_NE(list.out.find("PrinterDriverData\\"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("\"Description\" = REG_SZ \"Front office fax, B\xC3\xBCro 2\""), std::string::npos)
      << list.out;
}

TEST_F(MfpRegTest, CommandLineSetGetDelete) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* out;  // expected start of standard output, or of standard error
  } cases[] = {
      {{"set", "HKCU\\SoftWare\\Zenvik\\FAX", "IDS", "dword", "0x10"}, 0, ""},
      {{"get", "HKEY_CURRENT_USER\\software\\zenvik\\fax", "ids"}, 0, "REG_DWORD 0x00000010 (16)\n"},
      {{"set", "-s", ";", "HKCU\\x", "Files", "multi_sz", "A.DLL;B\xC3\xA9.HLP"}, 0, ""},
      {{"get", "HKCU\\x", "Files"}, 0, "REG_MULTI_SZ \"A.DLL\", \"B\xC3\xA9.HLP\"\n"},
      {{"set", "HKCU\\x", "@", "sz", "text"}, 0, ""},
      {{"get", "HKCU\\x", ""}, 0, "REG_SZ \"text\"\n"},
      {{"set", "HKCU\\x", "Bits", "binary", "0102ff"}, 0, ""},
      {{"get", "HKCU\\x", "Bits"}, 0, "REG_BINARY 01 02 ff\n"},
      {{"delete", "HKCU\\x", "Bits"}, 0, ""},
      {{"get", "HKCU\\x", "Bits"}, 1, "mfp-reg: HKEY_CURRENT_USER\\x: no value \"Bits\""},
      {{"delete", "HKCU\\x"}, 0, ""},
      {{"get", "HKCU\\x", "Files"}, 1, "mfp-reg: HKEY_CURRENT_USER\\x: no such key"},
      {{"delete", "HKCU\\x"}, 1, "mfp-reg: HKEY_CURRENT_USER\\x: no such key"},
      {{"delete", "HKLM\\SOFTWARE"}, 1, "mfp-reg: HKEY_LOCAL_MACHINE\\SOFTWARE: access denied"},
      {{"set", "HKCU\\x", "n", "dword", "-1"}, 2, "mfp-reg: dword data is a number"},
      {{"set", "HKCU\\x", "n", "dword", "4294967296"}, 2, "mfp-reg: dword data is a number"},
      {{"set", "HKCU\\x", "n", "binary", "1,2"}, 2, "mfp-reg: bad hexadecimal bytes"},
      {{"set", "HKCU\\x", "n", "qword", "1"}, 2, "mfp-reg: unknown type \"qword\""},
      {{"set", "HKCU\\x", "n", "sz", "\xE2\x98\x83"}, 2, "mfp-reg: \"\xE2\x98\x83\" holds a character"},
      {{"get", "HKEY_NOWHERE\\x", "n"}, 2, "mfp-reg: \"HKEY_NOWHERE\" is not a registry root"},
      {{"list"}, 2, "mfp-reg: unknown command or wrong number of arguments"},
      {{"import", "/nonexistent/file.reg"}, 1, "mfp-reg: cannot read /nonexistent/file.reg"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    Result r = Run(c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    const std::string& text = c.code == 0 ? r.out : r.err;
    EXPECT_EQ(text.substr(0, strlen(c.out)), c.out) << text;
  }
}

TEST_F(MfpRegTest, BadFilesAreRefusedWithTheirLineAndChangeNothing) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\x]\n", "line 1: not an mfp-reg file"},
      {"", "not an mfp-reg file"},
      {"MFPREG 1\n\"a\"=sz:\"b\"\n", "line 2: a value line needs a [key] line"},
      {"MFPREG 1\n[HKLM\\x]\n\"a\"=sz:\"unterminated\n", "line 3: missing closing quote"},
      {"MFPREG 1\n[HKLM\\x]\n\"a\"=sz:\"b\" tail\n", "line 3: unexpected text"},
      {"MFPREG 1\n[HKLM\\x]\n\"a\"=dword:123456789\n", "line 3: dword needs 1 to 8 hex digits"},
      {"MFPREG 1\n[HKLM\\x]\n\"a\"=binary:0g\n", "line 3: bad hexadecimal bytes"},
      {"MFPREG 1\n[HKLM\\x]\n\"a\"=binary:01,\\\n", "line 3: the data breaks off"},
      {"MFPREG 1\n[HKLM\\x]\n\"a\"=qword:01\n", "line 3: unknown type"},
      {"MFPREG 1\n[HKLM\\x]\n\"a\"=sz:\"\\q\"\n", "line 3: unknown escape"},
      {"MFPREG 1\n[HKLM\\x]\n\"a\"=sz:\"\xE2\x98\x83\"\n", "line 3: text"},
      {"MFPREG 1\n[HKLM\\x]\n\"a\\x00b\"=sz:\"\"\n", "line 3: a value name cannot hold a zero byte"},
      {"MFPREG 1\n[HKLM\\x%2]\n", "line 2: '%' in a key name"},
      {"MFPREG 1\n[HKLM\\x\n", "line 2: a key line is [path]"},
      {"MFPREG 1\n[HKLM\\x]\nname=sz:\"b\"\n", "line 3: expected [key]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<ImportStep> steps;
    std::string error;
    EXPECT_FALSE(ParseFile(c.text, steps, error));
    EXPECT_EQ(error.substr(0, strlen(c.error)), c.error) << error;
  }

  // The program checks the whole file before it writes anything.
  const std::string file = root_ + "/bad.reg";
  std::ofstream(file) << "MFPREG 1\n[HKLM\\SOFTWARE\\Partial]\n\"ok\"=dword:1\n[HKLM\\SOFTWARE\\More]\n\"a\"=sz:\n";
  Result r = Run({"import", file});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("bad.reg: line 5: expected quoted text"), std::string::npos) << r.err;
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Partial", &key), ERROR_FILE_NOT_FOUND);

  std::ofstream(file) << "MFPREG 1\n[HKEY_NOWHERE\\x]\n";
  r = Run({"import", file});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("line 2: \"HKEY_NOWHERE\" is not a registry root"), std::string::npos) << r.err;
}

TEST_F(MfpRegTest, ImportDeletesKeysAndValues) {
  const std::string file = root_ + "/changes.reg";
  std::ofstream(file) << "MFPREG 1\n[HKLM\\SOFTWARE\\A\\B]\n\"keep\"=dword:1\n\"drop\"=dword:2\n"
                         "[HKLM\\SOFTWARE\\A\\B]\n\"drop\"=-\n\"never\"=-\n[-HKLM\\SOFTWARE\\C]\n"
                         "[HKLM\\SOFTWARE\\C\\D]\n[-HKLM\\SOFTWARE\\C]\n";
  Result r = Run({"import", file});
  ASSERT_EQ(r.code, 0) << r.err;
  Tree tree = SnapshotOf("SOFTWARE\\A");
  ASSERT_EQ(tree.size(), 2u);
  ASSERT_EQ(tree["SOFTWARE\\A\\B"].size(), 1u);
  EXPECT_EQ(tree["SOFTWARE\\A\\B"][0].first, "keep");
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\C", &key), ERROR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace mfpreg
