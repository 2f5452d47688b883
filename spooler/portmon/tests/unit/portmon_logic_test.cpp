// The port monitor's own rules without a network: WIN.INI entries, the
// checks on the port form and the LPR names and control file.
#include <gtest/gtest.h>

#include "lpr_control.h"
#include "port_entry.h"
#include "win/errors.h"

namespace tcpmon {
namespace {

TEST(PortEntry, StoredFormReadsBackAndEndsWithAComma) {
  struct Case {
    const char* stored;
    PortEntry entry;
    const char* rewritten;
  };
  const Case cases[] = {
      {"10.0.0.5,0,9100,0,,", {"10.0.0.5", false, 9100, false, ""}, "10.0.0.5,0,9100,0,,"},
      {"printer.local,1,9100,1,lp,", {"printer.local", true, 9100, true, "lp"}, "printer.local,1,9100,1,lp,"},
      {"10.0.0.5,1,515,0,raw", {"10.0.0.5", true, 515, false, "raw"}, "10.0.0.5,1,515,0,raw,"},
      {"10.0.0.5", {"10.0.0.5", false, 0, false, ""}, "10.0.0.5,0,0,0,,"},
      {"10.0.0.5,0,91x0,0,,", {"10.0.0.5", false, 0, false, ""}, "10.0.0.5,0,0,0,,"},
      {"", {"", false, 0, false, ""}, ",0,0,0,,"},
      // The 'f' line of an LPR port is one more field; without it the entry stays as it was.
      {"10.0.0.5,1,515,1,lp,1,", {"10.0.0.5", true, 515, true, "lp", true}, "10.0.0.5,1,515,1,lp,1,"},
      {"10.0.0.5,1,515,1,lp,0,", {"10.0.0.5", true, 515, true, "lp", false}, "10.0.0.5,1,515,1,lp,"},
  };
  for (const Case& c : cases) {
    PortEntry e = ParseEntry(c.stored);
    EXPECT_EQ(e.address, c.entry.address) << c.stored;
    EXPECT_EQ(e.lpr, c.entry.lpr) << c.stored;
    EXPECT_EQ(e.portNumber, c.entry.portNumber) << c.stored;
    EXPECT_EQ(e.byteCounting, c.entry.byteCounting) << c.stored;
    EXPECT_EQ(e.queue, c.entry.queue) << c.stored;
    EXPECT_EQ(e.formatted, c.entry.formatted) << c.stored;
    EXPECT_EQ(FormatEntry(e), c.rewritten) << c.stored;
    TCPMON_PORT_DATA data;
    FillData("P", e, data);
    EXPECT_EQ(FormatEntry(EntryOfData(data)), c.rewritten) << "through the port form: " << c.stored;
  }
}

TEST(PortEntry, NamesANewPortMayHave) {
  const std::string longest(MAX_PATH - 1, 'n');
  const char* good[] = {"IP_10.0.0.5", "Office printer", "LPT10", "COM0", "COMX", longest.c_str()};
  for (const char* name : good) EXPECT_EQ(CheckPortName(name), 0u) << name;
  const std::string tooLong(MAX_PATH, 'n');
  const char* bad[] = {"",       "COM1",   "lpt9",       "Lpt3:",      "a\\b",     "a/b",  "a:b",   "x=y",
                       "[x]",    "a,b",    "tab\there",  "line\nfeed", " leading", "trail ", ";note", "a*b",
                       "a?b",    "a\"b",   "a<b",        "a|b",        tooLong.c_str()};
  for (const char* name : bad) EXPECT_EQ(CheckPortName(name), static_cast<DWORD>(ERROR_INVALID_NAME)) << name;
}

TEST(PortEntry, SettingsThatWouldBreakTheEntryAreRefused) {
  struct Case {
    PortEntry entry;
    bool usable;
  };
  const Case cases[] = {
      {{"10.0.0.5", false, 9100, false, ""}, true},
      {{"10.0.0.5", false, 65535, false, ""}, true},
      {{"host", true, 0, true, "lp"}, true},  // LPR ignores the number
      {{"", false, 9100, false, ""}, false},
      {{"10.0.0.5", false, 0, false, ""}, false},
      {{"10.0.0.5", false, 65536, false, ""}, false},
      {{"10.0.0.5,1", false, 9100, false, ""}, false},
      {{"10.0.0.5", true, 515, false, "lp,x"}, false},
      {{"10.0.0.5", true, 515, false, "lp\nx"}, false},
      {{"my host", false, 9100, false, ""}, false},
      {{std::string(MAX_PATH, 'h'), false, 9100, false, ""}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckPortSettings(c.entry) == 0, c.usable) << c.entry.address << " " << c.entry.queue;
}

TEST(PortEntry, DeviceNames) {
  for (const char* name : {"COM1", "com9:", "LPT1", "lpt5:"}) EXPECT_TRUE(IsDeviceName(name)) << name;
  for (const char* name : {"COM10", "LPT0", "FILE:", "COM", "LPT1::", "NUL"}) EXPECT_FALSE(IsDeviceName(name)) << name;
  EXPECT_EQ(EntryKey("LPT2:"), "LPT2");
  EXPECT_EQ(EntryKey("IP_1"), "IP_1");
}

TEST(LprControl, ControlFileOfAJob) {
  LprControl c = BuildLprControl(1, 7, "OFFICEPC", "alice", "Quarterly report.doc");
  EXPECT_EQ(c.dataFile, "dfA001OFFICEPC");
  EXPECT_EQ(c.controlFile, "cfA001OFFICEPC");
  EXPECT_EQ(c.jobName, "A0007_1_Quarterly ");
  // 'l': the server prints the data as it is, control characters and all.
  EXPECT_EQ(c.text,
            "HOFFICEPC\nPalice\nJA0007_1_Quarterly \nldfA001OFFICEPC\nUdfA001OFFICEPC\nNA0007_1_Quarterly \n");
  // 'f' where the port asks for formatted printing.
  EXPECT_EQ(BuildLprControl(1, 7, "OFFICEPC", "alice", "Quarterly report.doc", true).text,
            "HOFFICEPC\nPalice\nJA0007_1_Quarterly \nfdfA001OFFICEPC\nUdfA001OFFICEPC\nNA0007_1_Quarterly \n");
}

TEST(LprControl, OutsideTextCannotAddLines) {
  // A line feed in the document name would start a control line of its own
  // (an unlink line, for one); controls and, in names, blanks become '_'.
  LprControl c = BuildLprControl(2, 1, "PC\nUetc", "bob smith\r", "a\nUdfA\x7F");
  EXPECT_EQ(c.host, "PC_Uetc");
  EXPECT_EQ(c.user, "bob_smith_");
  EXPECT_EQ(c.jobName, "A0001_2_a_UdfA_");
  size_t lines = 0;
  for (char ch : c.text) lines += ch == '\n';
  EXPECT_EQ(lines, 6u);
  for (char ch : c.text) EXPECT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= 0x20) << int(ch);

  // RFC 1179 bounds: 31 bytes for host and user names.
  LprControl longNames = BuildLprControl(3, 1, std::string(40, 'h'), std::string(40, 'u'), "");
  EXPECT_EQ(longNames.host.size(), 31u);
  EXPECT_EQ(longNames.user.size(), 31u);
  EXPECT_EQ(longNames.jobName, "A0001_3_0");  // no document name: "0"
}

TEST(LprControl, NumbersAndNames) {
  EXPECT_EQ(LprHostName("ABCDEFGHIJKLMNOPQRST"), "ABCDEFGHIJKLMNO");  // 20 characters cut to 15
  EXPECT_EQ(LprHostName(""), "Win98-LPR");
  EXPECT_EQ(LprHostName(nullptr), "Win98-LPR");
  EXPECT_EQ(BuildLprControl(5, 1, "H", "", "d").user, "H");  // no user: the host
  EXPECT_EQ(BuildLprControl(1000, 1, "H", "u", "d").dataFile, "dfA000H");  // three digits
  EXPECT_EQ(BuildLprControl(1, 123456, "H", "u", "d").jobName, "A3456_1_d");
}

}  // namespace
}  // namespace tcpmon
