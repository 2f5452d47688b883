// The expert editor's lines: which fields, in which order and under which
// names; the line texts of each kind, bounded by their fields; writing a
// line back (texts cut to their field, numbers to their width, a value
// that is not hexadecimal refused); the free bytes' lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "expert_fields.h"

namespace {

// The expert editor shows a record as one text line per field, and these tests follow such a line
// both ways. ExpertFields gives the field list for a pdl number, ExpertLine formats one field of a
// record, and WriteExpertLine puts an edited line back, with ExpertValue cutting the value out of
// the text. FutureLines and ReadFutureLines do the same for the free bytes as a hexadecimal dump.
// Names and Field are small helpers that look into the list.
std::vector<std::string> Names(int pdl) {
  std::vector<std::string> names;
  for (const EXPERTFIELD& f : ExpertFields(pdl)) names.push_back(f.name);
  return names;
}

// Gives the position in the whole list, not counted from `from`, and the first match when a name
// occurs twice; -1 means absent. `from` must not exceed the list's size.
int IndexOf(const std::vector<std::string>& names, const std::string& name, int from = 0) {
  auto it = std::find(names.begin() + from, names.end(), name);
  return it == names.end() ? -1 : int(it - names.begin());
}

TEST(ExpertFields, TheFieldsInTheEditorsOrder) {
  const std::vector<std::string> names = Names(1);
  ASSERT_GT(names.size(), 200u);
  EXPECT_EQ(names[0], "dmDeviceName");
  EXPECT_EQ(IndexOf(names, "dmPaperWidth") + 1, IndexOf(names, "dmPaperLength"));
  EXPECT_EQ(IndexOf(names, "dmCopies"), 11);
  EXPECT_EQ(IndexOf(names, "sTargetWidth") + 1, IndexOf(names, "sTargetLength"));
  // The 16-bit field at 400, three times.
  const int first = IndexOf(names, "usWMPlacement");
  EXPECT_EQ(names[first + 1], "sWMBold");
  EXPECT_EQ(names[first + 2], "sWMItalic");
  // The same name comes up again here, so a search by name alone finds only the entry three places
  // earlier.
  EXPECT_EQ(names[first + 3], "usWMPlacement");
  for (const char* hidden : {"ulWMOffset", "bFuture", "bGUIReserved", "sExceptionInfoOffset", "bStyleCount"})
    EXPECT_EQ(IndexOf(names, hidden), -1) << hidden;
  EXPECT_NE(IndexOf(names, "sInsertPageOffset"), -1);
  EXPECT_NE(IndexOf(names, "sInsertPages[8]"), -1);
  EXPECT_NE(IndexOf(names, "cPJLUserValue[7]"), -1);
  EXPECT_EQ(IndexOf(names, "ColorCommand[15].sColorCmdLength") + 1, IndexOf(names, "sPJLValueIndex[0]"));
  EXPECT_EQ(IndexOf(names, "sTextOption[3]") + 1, IndexOf(names, "sImageOption[0]"));
  EXPECT_EQ(names.back(), "bSeparatorSheet");

  // The list depends on the pdl number: 3 brings in fields that 1 hides, such as bStyleCount, and
  // drops the insert pages.
  const std::vector<std::string> image = Names(3);
  for (const char* name : {"sExceptionInfoOffset", "sOCMValueIndex[31]", "cOCMUserValue[0]", "sOutputOCMsid",
                           "bStyleCount", "bBlockCount"})
    EXPECT_NE(IndexOf(image, name), -1) << name;
  EXPECT_EQ(IndexOf(image, "sInsertPages[0]"), -1);
  EXPECT_NE(IndexOf(Names(4), "bStyleCount"), -1);
}

const EXPERTFIELD& Field(const std::vector<EXPERTFIELD>& fields, const std::string& name) {
  // The name must be in the list, because the search result is dereferenced at once. The reference
  // lives only as long as the vector passed in.
  return *std::find_if(fields.begin(), fields.end(), [&](const EXPERTFIELD& f) { return f.name == name; });
}

TEST(ExpertFields, LinesOfEachKindStayInsideTheirFields) {
  const std::vector<EXPERTFIELD> fields = ExpertFields(1);
  QLDEVMODE r{};
  std::memset(r.dm.dmDeviceName, 'A', sizeof r.dm.dmDeviceName);  // 32 bytes without a terminator
  r.dm.dmCopies = -2;
  r.gui.ulResolution = 0x04B004B0;
  r.gui.cJobComment[0] = 'J';
  // Would show up in the line if the one-byte comment were read as a string.
  r.gui.cStartJobPJL[0] = 'S';  // the byte after cJobComment
  r.gui.gui_info.bOutputQuality = 200;
  std::strcpy(r.gui.gui_info.tcXPIName, "C:\\WINDOWS\\SYSTEM\\VERANTO.XPI");
  const struct {
    const char* name;
    std::string line;
  } cases[] = {
      {"dmDeviceName", "dmDeviceName\t\"" + std::string(32, 'A') + "\""},
      {"dmCopies", "dmCopies\t0xFFFE (-2)"},
      {"ulResolution", "ulResolution\t0x04B004B0 (78644400)"},
      {"cJobComment", "cJobComment\t'J'"},
      {"bOutputQuality", "bOutputQuality\t0xC8 (200)"},
      {"tcXPIName", "tcXPIName\t\"C:\\WINDOWS\\SYSTEM\\VERANTO.XPI\""},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpertLine(Field(fields, c.name), r), c.line) << c.name;
}

TEST(ExpertFields, WritingBackCutsTextsAndRefusesWhatIsNotHexadecimal) {
  const std::vector<EXPERTFIELD> fields = ExpertFields(1);
  QLDEVMODE r{};
  r.dm.dmCopies = 3;
  const std::string longName = std::string(40, 'N');
  EXPECT_TRUE(WriteExpertLine(Field(fields, "dmDeviceName"), "dmDeviceName\t\"" + longName + "\"", &r));
  EXPECT_EQ(std::string(r.dm.dmDeviceName), std::string(31, 'N'));  // terminated inside its 32 bytes
  // dmSpecVersion lies directly behind the 32-byte name, so an overrun would change it.
  EXPECT_EQ(r.dm.dmSpecVersion, 0) << "nothing ran past the field";
  EXPECT_TRUE(WriteExpertLine(Field(fields, "cJobComment"), "cJobComment\t'XYZ'", &r));
  EXPECT_EQ(r.gui.cJobComment[0], 'X');
  EXPECT_EQ(r.gui.cStartJobPJL[0], 0);
  // The digits before the G are not taken either; a refused line leaves the old value of 3.
  EXPECT_FALSE(WriteExpertLine(Field(fields, "dmCopies"), "dmCopies\t0x00G1 (1)", &r));
  EXPECT_EQ(r.dm.dmCopies, 3);
  EXPECT_TRUE(WriteExpertLine(Field(fields, "dmCopies"), "dmCopies\t0x0007 (7)", &r));
  EXPECT_EQ(r.dm.dmCopies, 7);
  EXPECT_TRUE(WriteExpertLine(Field(fields, "bOutputQuality"), "bOutputQuality\t0x7F (127)", &r));
  EXPECT_EQ(r.gui.gui_info.bOutputQuality, 127);
  // Only the outer quotes are removed. For numbers, the 0x and the decimal in brackets fall away.
  EXPECT_EQ(ExpertValue("tcOverlayDir\t\"a \"quoted\" b\""), "a \"quoted\" b");
  EXPECT_EQ(ExpertValue("ulWMColor\t0x000000FF (255)"), "000000FF");
}

TEST(ExpertFields, TheFreeBytesRoundTripThroughTheirLines) {
  QLDEVMODE r{};
  // Multiples of 5 wrap at 256: byte 0x33 is FF and 0x34 is 04, so a shifted byte would be
  // noticed.
  for (size_t i = 0; i < sizeof r.gui.bFuture; ++i) r.gui.bFuture[i] = BYTE(i * 5);
  const std::vector<std::string> lines = FutureLines(r);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "0x00 - 00050A0F 14191E23 282D3237 3C41464B");
  EXPECT_EQ(lines[3], "0x30 - F0F5FAFF 0409");
  std::vector<std::string> edited = lines;
  // Seven characters of line head, nine for the first group with its space, two for the first byte
  // of the second group: offset 18 is byte 0x30 + 4 + 1.
  edited[3].replace(7 + 9 * 1 + 2 * 1, 2, "AB");  // byte 0x35
  QLDEVMODE back{};
  ReadFutureLines(edited, &back);
  EXPECT_EQ(back.gui.bFuture[0x35], 0xAB);
  EXPECT_EQ(back.gui.bFuture[0x34], r.gui.bFuture[0x34]);
  EXPECT_EQ(std::memcmp(back.gui.bFuture, r.gui.bFuture, 0x35), 0);
}

}  // namespace
