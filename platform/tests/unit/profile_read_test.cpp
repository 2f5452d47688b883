/*
 * Reads INI files through the profile functions and compares both the returned count and the bytes
 * left in the buffer. The fixture writes one file full of awkward lines before each test, and some
 * tests overwrite it with a smaller one whose sizes can be counted by hand. Single values end in
 * one zero and answer their length; lists end in two zeros and follow a different rule when they
 * are cut. Buffers are often filled with x beforehand, so that a missing terminator or a stray
 * write shows.
 */
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "profile_support.h"
#include "win/errors.h"
#include "win/profile.h"

namespace mfp::test {
namespace {

// Being a namespace constant, it can be used in the lambdas below without a capture.
constexpr const char* kIni = "C:\\DATA\\tricky.ini";

// A literal with its embedded zeros (without the literal's own terminator).
template <size_t N>
std::string Z(const char (&text)[N]) {
  // N includes the literal's terminator, so Z("a\0b") has N = 4 and yields 3 bytes. Building the
  // string from the bare pointer would stop at the first zero.
  return std::string(text, N - 1);
}

// Copies past embedded zeros, which list answers contain; n must not exceed the buffer.
std::string Bytes(const char* buf, size_t n) { return std::string(buf, n); }

// One file with every form the reader must get right.
const std::string kTricky =
    "; leading comment\r\n"
    "[General]\r\n"
    "  Name  =  Value with blanks  \r\n"
    "Quoted=\"  kept blanks  \"\r\n"
    "Single='single'\r\n"
    "Mismatch=\"abc'\r\n"
    "LoneQuote=\"\r\n"
    "Empty=\r\n"
    "Eq=a=b=c\r\n"
    ";Commented=no\r\n"
    "Bare line without equals\r\n"
    "=no key\r\n"
    "Dup=first\r\n"
    "dup=second\r\n"
    "Tab\t=\ttabbed\t\r\n"
    "Inline=value ; not a comment\r\n"
    "[ Spaced Name ]\r\n"
    "k=spaced\r\n"
    "[general]\r\n"
    "Dup=third\r\n"
    "Later=only in the second section\r\n"
    "[LF]\n"
    "lf=unix\n"
    "[CR]\r"
    "cr=old mac\r"
    "[Bytes]\r\n"
    "Caf\xE9=\xC9t\xE9 \xA0\r\n"
    "[\xC9T\xC9]\r\n"
    "x=accent\r\n"
    "[Last]\r\n"
    "nofinal=end";

// Tests that call PutFile with kIni replace the tricky file for themselves; the next test gets it
// back from SetUp.
class ProfileReadTest : public ProfileFixture {
 protected:
  void SetUp() override {
    ProfileFixture::SetUp();
    PutFile(kIni, kTricky);
  }
};

TEST_F(ProfileReadTest, ValuesOfTrickyLines) {
  // One matching pair of quotes around a value is removed and the blanks inside it stay, while a
  // lone or mismatched quote is kept as text. The first of two equal keys wins. A second section
  // of the same name is not searched, so Later answers the default although [general] holds it
  // further down.
  struct Case {
    const char* section;
    // Names are compared without case beyond ASCII too: caf\xC9 finds Caf\xE9. Blanks around the
    // name asked for are dropped, as they are around names in the file.
    const char* key;
    // A trailing \xA0 is part of the value, not a blank to trim.
    const char* expected;  // null: the default
  } cases[] = {
      {"General", "Name", "Value with blanks"},
      {"general", "NAME", "Value with blanks"},
      {" General ", "\tName ", "Value with blanks"},
      {"General", "Quoted", "  kept blanks  "},
      {"General", "Single", "single"},
      {"General", "Mismatch", "\"abc'"},
      {"General", "LoneQuote", "\""},
      {"General", "Empty", ""},
      {"General", "Eq", "a=b=c"},
      {"General", "Commented", nullptr},
      {"General", ";Commented", nullptr},
      {"General", "Bare line without equals", nullptr},
      {"General", "", nullptr},
      {"General", "Dup", "first"},
      {"General", "Tab", "tabbed"},
      {"General", "Inline", "value ; not a comment"},
      {"General", "Later", nullptr},
      {"Spaced Name", "k", "spaced"},
      {"LF", "lf", "unix"},
      {"CR", "cr", "old mac"},
      {"Bytes", "caf\xC9", "\xC9t\xE9 \xA0"},
      {"\xE9t\xE9", "X", "accent"},
      {"Last", "nofinal", "end"},
      {"Missing", "Name", nullptr},
      {"General", "Missing", nullptr},
  };
  for (const Case& c : cases) {
    char buf[256];
    memset(buf, 'x', sizeof buf);
    DWORD n = GetPrivateProfileString(c.section, c.key, "dflt", buf, sizeof buf, kIni);
    std::string expected = c.expected ? c.expected : "dflt";
    EXPECT_EQ(std::string(buf), expected) << c.section << "/" << c.key;
    // The answer counts the characters copied, without the terminator.
    EXPECT_EQ(n, expected.size()) << c.section << "/" << c.key;
  }
}

TEST_F(ProfileReadTest, DefaultsAndTruncation) {
  char buf[16];
  // A null default counts as empty text.
  EXPECT_EQ(GetPrivateProfileString("General", "Missing", nullptr, buf, sizeof buf, kIni), 0u);
  EXPECT_STREQ(buf, "");
  // Trailing blanks of the default are dropped.
  EXPECT_EQ(GetPrivateProfileString("General", "Missing", "dflt \t ", buf, sizeof buf, kIni), 4u);
  EXPECT_STREQ(buf, "dflt");

  PutFile(kIni, "[s]\r\nv=abcdef\r\n");
  struct Case {
    // The size includes the terminator: 3 holds "ab" and answers 2, and 7 is the first to hold all
    // six letters. An answer of size - 1 therefore means either a cut value or an exact fit.
    DWORD size;
    DWORD answer;
    const char* text;
  } cases[] = {{1, 0, ""}, {2, 1, "a"}, {3, 2, "ab"}, {6, 5, "abcde"}, {7, 6, "abcdef"}, {8, 6, "abcdef"}};
  for (const Case& c : cases) {
    memset(buf, 'x', sizeof buf);
    EXPECT_EQ(GetPrivateProfileString("s", "v", "", buf, c.size, kIni), c.answer) << c.size;
    EXPECT_STREQ(buf, c.text) << c.size;
    // The default is cut by the same rule as a stored value.
    EXPECT_EQ(GetPrivateProfileString("s", "none", "abcdef", buf, c.size, kIni), c.answer) << c.size;
    EXPECT_STREQ(buf, c.text) << c.size;
  }
  memset(buf, 'x', sizeof buf);
  // With size 0 there is no room even for a terminator, so the buffer must stay untouched.
  EXPECT_EQ(GetPrivateProfileString("s", "v", "", buf, 0, kIni), 0u);
  EXPECT_EQ(buf[0], 'x');
}


TEST_F(ProfileReadTest, KeyAndSectionLists) {
  char buf[512];
  // A null key asks for the key names of the first matching section. A repeated key is listed
  // once; comments, lines without '=' and the line with no name before '=' are left out.
  DWORD n = GetPrivateProfileString("GENERAL", nullptr, "dflt", buf, sizeof buf, kIni);
  const std::string keys = Z("Name\0Quoted\0Single\0Mismatch\0LoneQuote\0Empty\0Eq\0Dup\0Tab\0Inline\0\0");
  // The last of the two closing zeros is not counted: a list a\0b\0\0 takes 5 bytes and answers 4.
  EXPECT_EQ(n, keys.size() - 1);
  EXPECT_EQ(Bytes(buf, keys.size()), keys);

  // The repeated [general] adds no second entry, and [ Spaced Name ] is listed without its outer
  // blanks.
  const std::string sections = Z("General\0Spaced Name\0LF\0CR\0Bytes\0\xC9T\xC9\0Last\0\0");
  n = GetPrivateProfileString(nullptr, "ignored", "dflt", buf, sizeof buf, kIni);
  EXPECT_EQ(n, sections.size() - 1);
  EXPECT_EQ(Bytes(buf, sections.size()), sections);
  n = GetPrivateProfileSectionNames(buf, sizeof buf, kIni);
  EXPECT_EQ(n, sections.size() - 1);
  EXPECT_EQ(Bytes(buf, sections.size()), sections);

  // A section without keys, or none at all, answers the default.
  PutFile("C:\\DATA\\empty.ini", "[Empty]\r\n; only a comment\r\n");
  memset(buf, 'x', sizeof buf);
  EXPECT_EQ(GetPrivateProfileString("Empty", nullptr, "dflt", buf, sizeof buf, "C:\\DATA\\empty.ini"), 4u);
  // A default returned in place of a list gets the list's two zeros, but the answer 4 counts its
  // letters alone.
  EXPECT_EQ(Bytes(buf, 6), Z("dflt\0\0"));
  EXPECT_EQ(GetPrivateProfileString("None", nullptr, "", buf, sizeof buf, "C:\\DATA\\empty.ini"), 0u);
  EXPECT_EQ(Bytes(buf, 2), Z("\0\0"));
}

// A line without '=' is one of the section's lines as it stands, even when
// its text is also a key's name.
TEST_F(ProfileReadTest, SectionFormKeepsLinesWithoutEquals) {
  PutFile(kIni, "[s]\r\nname1=val1\r\nname2=\r\n  name3  \r\nname4=val4\r\nname1\r\n[t]\r\nx=1\r\n");
  char buf[64];
  const std::string entries = Z("name1=val1\0name2=\0name3\0name4=val4\0name1\0\0");
  EXPECT_EQ(GetPrivateProfileSection("s", buf, sizeof buf, kIni), entries.size() - 1);
  EXPECT_EQ(Bytes(buf, entries.size()), entries);
}

TEST_F(ProfileReadTest, SectionForm) {
  char buf[512];
  // The section form gives whole entries: blanks around '=' go, but quotes stay, unlike in the
  // single-value form. Comments, the line with no key and the second Dup are dropped.
  DWORD n = GetPrivateProfileSection("general", buf, sizeof buf, kIni);
  const std::string entries = Z(
      "Name=Value with blanks\0Quoted=\"  kept blanks  \"\0Single='single'\0Mismatch=\"abc'\0"
      "LoneQuote=\"\0Empty=\0Eq=a=b=c\0Bare line without equals\0Dup=first\0Tab=tabbed\0"
      "Inline=value ; not a comment\0\0");
  EXPECT_EQ(n, entries.size() - 1);
  EXPECT_EQ(Bytes(buf, entries.size()), entries);
  memset(buf, 'x', sizeof buf);
  EXPECT_EQ(GetPrivateProfileSection("Missing", buf, sizeof buf, kIni), 0u);
  EXPECT_EQ(Bytes(buf, 2), Z("\0\0"));
}

// Every buffer size of the list forms: names cut, two zeros, size - 2; a
// list that fills the buffer exactly answers size - 2 as well.
TEST_F(ProfileReadTest, ListAnswersForEveryBufferSize) {
  PutFile(kIni, "[a]\r\nk1=1\r\nkey2=2\r\n[bb]\r\nq=1\r\n");
  struct Case {
    DWORD size;
    DWORD answer;
    std::string bytes;
  };
  // The full list a\0bb\0\0 takes 6 bytes. Size 5 cuts bb to b and answers 3. Size 4 has no room
  // for a letter of bb, yet still answers 2. Size 6 fits exactly and answers 4, so the true length
  // 5 appears from size 7 on.
  const std::vector<Case> sectionCases = {
      {1, 0, Z("\0")},
      {2, 0, Z("\0\0")},
      {3, 1, Z("a\0\0")},
      {4, 2, Z("a\0\0\0")},
      {5, 3, Z("a\0b\0\0")},
      {6, 4, Z("a\0bb\0\0")},
      {7, 5, Z("a\0bb\0\0")},
  };
  // k1\0key2\0\0 takes 9 bytes; size 7 leaves room for two letters of key2 and answers 5.
  const std::vector<Case> keyCases = {
      {1, 0, Z("\0")},
      {2, 0, Z("\0\0")},
      {3, 1, Z("k\0\0")},
      {4, 2, Z("k1\0\0")},
      {5, 3, Z("k1\0\0\0")},
      {7, 5, Z("k1\0ke\0\0")},
      {9, 7, Z("k1\0key2\0\0")},
      {10, 8, Z("k1\0key2\0\0")},
  };
  // k1=1\0key2=2\0\0 takes 13 bytes, so 13 answers 11 and 14 gives the true 12.
  const std::vector<Case> entryCases = {
      {4, 2, Z("k1\0\0")},
      {6, 4, Z("k1=1\0\0")},
      {8, 6, Z("k1=1\0k\0\0")},
      {13, 11, Z("k1=1\0key2=2\0\0")},
      {14, 12, Z("k1=1\0key2=2\0\0")},
  };
  struct Form {
    const char* name;
    std::function<DWORD(char*, DWORD)> read;
    // Held by reference, because two forms share the section cases; the vectors must outlive
    // forms.
    const std::vector<Case>& cases;
  } forms[] = {
      {"section names", [](char* b, DWORD n) { return GetPrivateProfileSectionNames(b, n, kIni); }, sectionCases},
      {"null section", [](char* b, DWORD n) { return GetPrivateProfileString(nullptr, nullptr, "", b, n, kIni); },
       sectionCases},
      {"null key", [](char* b, DWORD n) { return GetPrivateProfileString("a", nullptr, "", b, n, kIni); }, keyCases},
      {"section", [](char* b, DWORD n) { return GetPrivateProfileSection("a", b, n, kIni); }, entryCases},
  };
  char buf[32];
  for (const Form& form : forms)
    for (const Case& c : form.cases) {
      // Refilled for every size, so that bytes of an earlier round cannot pass for an answer.
      memset(buf, 'x', sizeof buf);
      EXPECT_EQ(form.read(buf, c.size), c.answer) << form.name << " " << c.size;
      EXPECT_EQ(Bytes(buf, c.bytes.size()), c.bytes) << form.name << " " << c.size;
    }
  memset(buf, 'x', sizeof buf);
  // Size - 2 would wrap around for an unsigned 0, so this size answers 0 and writes nothing.
  EXPECT_EQ(GetPrivateProfileSectionNames(buf, 0, kIni), 0u);
  EXPECT_EQ(buf[0], 'x');
}

TEST_F(ProfileReadTest, LongLinesAndEightBitBytes) {
  // Key and value are far longer than a typical fixed line buffer, so a reader that cut or split
  // lines would fail here.
  std::string longValue(100000, 'v');
  std::string longKey(5000, 'K');
  std::string high;
  // The counter is an int because an unsigned char would wrap from 0xFF to 0 and the loop would
  // not end.
  for (int c = 0x80; c <= 0xFF; ++c) high += static_cast<char>(c);
  PutFile(kIni, "[s]\r\n" + longKey + "=" + longValue + "\r\nhigh=" + high + "\r\n");
  std::vector<char> buf(200000);
  EXPECT_EQ(GetPrivateProfileString("s", longKey.c_str(), "", buf.data(), buf.size(), kIni), longValue.size());
  EXPECT_EQ(std::string(buf.data()), longValue);
  EXPECT_EQ(GetPrivateProfileString("s", "HIGH", "", buf.data(), buf.size(), kIni), high.size());
  EXPECT_EQ(std::string(buf.data()), high);
}

TEST_F(ProfileReadTest, BareFileNameIsInTheWindowsDirectory) {
  PutFile("C:\\WINDOWS\\Bare.INI", "[s]\r\nk=windows dir\r\n");
  PutFile("C:\\WINDOWS\\WIN.INI", "[intl]\r\nsDecimal=,\r\n");
  char buf[64];
  // A name without a folder is looked up in C:\WINDOWS, and without case: bare.ini finds Bare.INI.
  EXPECT_EQ(GetPrivateProfileString("s", "k", "", buf, sizeof buf, "bare.ini"), 11u);
  EXPECT_STREQ(buf, "windows dir");
  EXPECT_EQ(GetProfileString("intl", "sDecimal", ".", buf, sizeof buf), 1u);
  EXPECT_STREQ(buf, ",");
  // A null file name stands for WIN.INI.
  EXPECT_EQ(GetPrivateProfileString("intl", "sDecimal", ".", buf, sizeof buf, nullptr), 1u);
  EXPECT_STREQ(buf, ",");
}

TEST_F(ProfileReadTest, MissingFileReadsAsEmpty) {
  char buf[64];
  SetLastError(0);
  EXPECT_EQ(GetPrivateProfileString("s", "k", "dflt", buf, sizeof buf, "C:\\DATA\\none.ini"), 4u);
  EXPECT_STREQ(buf, "dflt");
  // The default alone does not tell that the file is missing; the last error does.
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetPrivateProfileSectionNames(buf, sizeof buf, "C:\\DATA\\none.ini"), 0u);
  EXPECT_EQ(GetPrivateProfileInt("s", "k", 9, "C:\\DATA\\none.ini"), 9u);
}

}  // namespace
}  // namespace mfp::test
