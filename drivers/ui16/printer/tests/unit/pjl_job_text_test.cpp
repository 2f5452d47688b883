// The printer build's PJL job texts: exact texts of the PJL sample models
// and their variants, document names and user values that try to break out
// of their lines, the capacity edge and the bounded splice of a PJL file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "printer_job_support.h"
#include "ui16/pjl_job_text.h"

namespace {

using prnjob::LoadedModel;

// Builds the PJL text that opens and closes a print job and compares it byte for byte with what a
// settings record should give. Start loads the model the record names, runs CreateStartJobPJL and
// hands back the text, the answer and the size needed. Tests change a default record, or install a
// model variant first, and then read the lines that result. PjlSpliceTest adds the next step,
// where SplicePjlFile replaces a QLPJLFILE line in a finished text with the content of that file.
class PjlJobTextTest : public prnjob::PrinterJobRoot {
 protected:
  // The start text of `record`'s printer with capacity `capacity`; `fits`
  // and `size` receive the answer and the size needed.
  std::string Start(const char* docName, const QLDEVMODE& record, DWORD capacity = PJL_START_CAPACITY,
                    int* fits = nullptr, DWORD* size = nullptr) {
    LoadedModel m(record.gui.gui_info.tcXPIName);
    EXPECT_NE(m.info, nullptr);
    // ASSERT_NE cannot be used here because it returns without a value; the test is marked failed
    // above and an empty text goes back.
    if (m.info == nullptr) return "";
    // The byte beyond the capacity stays zero unless the call overruns. It is checked below and
    // also ends the string that is returned.
    std::vector<char> buffer(capacity + 1, 0);
    // The size works both ways: the capacity goes in, and the size needed, terminator included,
    // comes out.
    DWORD n = capacity;
    const int answer = CreateStartJobPJL(buffer.data(), &n, docName, record.dm.dmDeviceName, &record, m.info, m.file);
    if (fits) *fits = answer;
    if (size) *size = n;
    EXPECT_EQ(buffer[capacity], 0) << "written past the capacity";
    return buffer.data();
  }
};

// The lines a default record of the C7300 model gives after the job name, in the order they are
// written. Tests cut this text at a keyword to get the expected shorter ones.
const char kC7300Tail[] =
    "@PJL SET RENDERMODE=COLOR\r\n"
    "@PJL SET RESOLUTION=600\r\n"
    "@PJL SET MEDIATYPE=PLAIN\r\n"
    "@PJL SET OUTBIN=UPPER\r\n"
    "@PJL SET ECONOMODE=OFF\r\n";

// A value as long as the field is stored without a terminator, so whoever reads the field must
// stop at QL_USERVALUE_SIZE. Clearing it first leaves no rest of an older, longer value.
void SetUserValue(QLDEVMODE& r, int k, const char* value) {
  char* field = r.gui.gui_info.cPJLUserValue[k];
  std::memset(field, 0, QL_USERVALUE_SIZE);
  std::memcpy(field, value, strnlen(value, QL_USERVALUE_SIZE));
}

TEST_F(PjlJobTextTest, SampleModelTexts) {
  struct Case {
    const char* name;
    const char* printer;
    const char* doc;
    std::function<void(QLDEVMODE&)> change;
    std::string expected;
  };
  const auto none = [](QLDEVMODE&) {};
  // Case keeps only a pointer to the document name, so the string has to outlive the table.
  static const std::string longName(200, 'x');
  // Quotes, line breaks, escape, tab and DEL are dropped from a document name and the rest is
  // kept, 0xE9 included: Q3 "final" followed by a line break and @PJL becomes Q3 final@PJL inside
  // one quoted name. The literal with \x7f is split because the c after it would otherwise be read
  // as a further hex digit.
  const std::vector<Case> cases = {
      {"C7300 defaults", prnjob::kPcl6Printer, "Report", none, std::string("@PJL JOB NAME=\"Report\"\r\n") + kC7300Tail},
      {"no document name", prnjob::kPcl6Printer, nullptr, none, kC7300Tail},
      {"quotes and line breaks", prnjob::kPcl6Printer,
       "Q3 \"final\"\r\n@PJL SET QLPJLFILE=C:\\WINDOWS\\SYSTEM\\SECRET.TXT\r\n", none,
       std::string("@PJL JOB NAME=\"Q3 final@PJL SET QLPJLFILE=C:\\WINDOWS\\SYSTEM\\SECRET.TXT\"\r\n") + kC7300Tail},
      {"end of the job language", prnjob::kPcl6Printer, "a\x1b%-12345X@PJL EOJ\n", none,
       std::string("@PJL JOB NAME=\"a%-12345X@PJL EOJ\"\r\n") + kC7300Tail},
      {"control characters", prnjob::kPcl6Printer, "a\tb\x7f" "c\xe9", none,
       std::string("@PJL JOB NAME=\"abc\xe9\"\r\n") + kC7300Tail},
      {"long name is cut", prnjob::kPcl6Printer, longName.c_str(), none,
       "@PJL JOB NAME=\"" + std::string(PJL_JOB_NAME_MAX, 'x') + "\"\r\n" + kC7300Tail},
      {"grey printing", prnjob::kPcl6Printer, "R", [](QLDEVMODE& r) { r.dm.dmColor = DMCOLOR_MONOCHROME; },
       "@PJL JOB NAME=\"R\"\r\n@PJL SET RENDERMODE=GRAYSCALE\r\n@PJL SET RESOLUTION=600\r\n"
       "@PJL SET MEDIATYPE=PLAIN\r\n@PJL SET OUTBIN=UPPER\r\n@PJL SET ECONOMODE=OFF\r\n"},
      {"second resolution, media and value rows", prnjob::kPcl6Printer, nullptr,
       [](QLDEVMODE& r) {
         // The fields count differently. Resolution 1 is the second row, since rows start at 0;
         // media 3 is the third row, since media start at 1; 22 is the id of a PJL string, not a
         // row; value 1 is the second value of option 0.
         r.gui.gui_info.sResolution = 1;
         r.gui.sMediaTypeIndex = 3;
         r.gui.gui_info.sOutputPJLsid = 22;
         r.gui.gui_info.sPJLValueIndex[0] = 1;
       },
       "@PJL SET RENDERMODE=COLOR\r\n@PJL SET RESOLUTION=1200\r\n@PJL SET MEDIATYPE=TRANSPARENCY\r\n"
       "@PJL SET OUTBIN=FINISHER\r\n@PJL SET ECONOMODE=ON\r\n"},
      {"indexes past their tables write no line", prnjob::kPcl6Printer, nullptr,
       [](QLDEVMODE& r) {
         // Each of these four finds no entry, so its line is left out and the text is still
         // complete, with answer 1. RENDERMODE stays because it comes from the colour choice and
         // not from a table index.
         r.gui.gui_info.sResolution = 7;
         r.gui.sMediaTypeIndex = 4;
         r.gui.gui_info.sOutputPJLsid = 0;
         r.gui.gui_info.sPJLValueIndex[0] = 40;
       },
       "@PJL SET RENDERMODE=COLOR\r\n"},
      {"user value", prnjob::kPcl6Printer, nullptr,
       [](QLDEVMODE& r) {
         // Negative indexes pick a user value: -1 is field 0, -2 is field 1 and -8 is field 7, so
         // the field is -index - 1. The row with -9 would be field 8, beyond the last one, and its
         // line is left out.
         r.gui.gui_info.sPJLValueIndex[0] = -1;
         SetUserValue(r, 0, "AUTO");
       },
       "@PJL SET RENDERMODE=COLOR\r\n@PJL SET RESOLUTION=600\r\n@PJL SET MEDIATYPE=PLAIN\r\n"
       "@PJL SET OUTBIN=UPPER\r\n@PJL SET ECONOMODE=AUTO\r\n"},
      {"user value filling its field", prnjob::kPcl6Printer, nullptr,
       [](QLDEVMODE& r) {
         // The twelve letters leave no room for a terminator, so the value has to be read by the
         // field's length and not as a C string.
         r.gui.gui_info.sPJLValueIndex[0] = -8;
         std::memcpy(r.gui.gui_info.cPJLUserValue[7], "ABCDEFGHIJKL", 12);
       },
       std::string(kC7300Tail).replace(std::string(kC7300Tail).find("OFF"), 3, "ABCDEFGHIJKL")},
      {"empty user value", prnjob::kPcl6Printer, nullptr,
       [](QLDEVMODE& r) {
         // An empty user value drops the whole line; no ECONOMODE= with nothing behind it is
         // written.
         r.gui.gui_info.sPJLValueIndex[0] = -2;
         SetUserValue(r, 1, "");
       },
       "@PJL SET RENDERMODE=COLOR\r\n@PJL SET RESOLUTION=600\r\n@PJL SET MEDIATYPE=PLAIN\r\n"
       "@PJL SET OUTBIN=UPPER\r\n"},
      {"user value beyond the eight", prnjob::kPcl6Printer, nullptr,
       [](QLDEVMODE& r) { r.gui.gui_info.sPJLValueIndex[0] = -9; },
       "@PJL SET RENDERMODE=COLOR\r\n@PJL SET RESOLUTION=600\r\n@PJL SET MEDIATYPE=PLAIN\r\n"
       "@PJL SET OUTBIN=UPPER\r\n"},
      {"P6500 defaults", prnjob::kPsPrinter, "Report", none, "@PJL JOB NAME=\"Report\"\r\n@PJL SET RESOLUTION=600\r\n"},
      {"monochrome model ignores the colour choice", prnjob::kPsPrinter, nullptr,
       [](QLDEVMODE& r) { r.dm.dmColor = DMCOLOR_COLOR; }, "@PJL SET RESOLUTION=600\r\n"},
      {"PostScript without PJL", prnjob::kPsPrinter, "Report", [](QLDEVMODE& r) { r.gui.sNoPJL = 1; },
       "%!PS-Adobe-3.0\r\n"},
  };
  for (const Case& c : cases) {
    // Every case starts from fresh defaults, so no change carries over to the next one.
    QLDEVMODE r = Defaults(c.printer);
    c.change(r);
    // -1 is neither of the answers 0 and 1, so a call that never took place shows up.
    int fits = -1;
    DWORD size = 0;
    EXPECT_EQ(Start(c.doc, r, PJL_START_CAPACITY, &fits, &size), c.expected) << c.name;
    EXPECT_EQ(fits, 1) << c.name;
    EXPECT_EQ(size, c.expected.size() + 1) << c.name;
  }
}

TEST_F(PjlJobTextTest, AResolutionRowsWholeLineIsTakenUnchanged) {
  // The variant adds a third resolution row whose PJL string is already a complete command. It
  // must come out as it stands, without a second "@PJL SET RESOLUTION=" in front.
  InstallVariant("verantoc7300.xpt", "pjl-string 603 \"@PJL SET RESOLUTION=FINE\"\n"
                                     "resolution name=602 win=2400 x=2400 y=2400 pjl=603 halftone-dim=16 halftone-data=2");
  QLDEVMODE r = Defaults(prnjob::kVariantPrinter);
  const struct {
    SHORT row;
    const char* line;
  } cases[] = {{0, "@PJL SET RESOLUTION=600\r\n"}, {1, "@PJL SET RESOLUTION=1200\r\n"},
               {2, "@PJL SET RESOLUTION=FINE\r\n"}};
  for (const auto& c : cases) {
    r.gui.gui_info.sResolution = c.row;
    const std::string text = Start(nullptr, r);
    // Matching the neighbours on both sides shows that exactly one resolution line stands between
    // RENDERMODE and MEDIATYPE.
    EXPECT_NE(text.find(std::string("@PJL SET RENDERMODE=COLOR\r\n") + c.line + "@PJL SET MEDIATYPE"),
              std::string::npos) << text;
  }
}

// The media line takes the media row's word through its PJL string id
// (byte 6 of the 44-byte row); a row without one gives the word it holds.
TEST_F(PjlJobTextTest, TheMediaLineIsTheMediaRowsPjlString) {
  const QLDEVMODE r = Defaults(prnjob::kPcl6Printer);
  // CreateStartJobPJL is called directly in this test because the media row is changed in this
  // loaded model, while Start makes a LoadedModel of its own.
  LoadedModel m(r.gui.gui_info.tcXPIName);
  ASSERT_NE(m.info, nullptr);
  ASSERT_GE(m.info->nPrnMedia, 1);
  const struct {
    SHORT id;
    const char* line;
  } cases[] = {{20, "@PJL SET MEDIATYPE=UPPER\r\n"},  // another PJL string of the model
               {0, "@PJL SET MEDIATYPE=PLAIN\r\n"},   // none: the row's own word
               {999, ""}};                              // a string the model lacks: no line
  for (const auto& c : cases) {
    // sMediaTypeIndex counts from 1 and the array from 0.
    m.info->lpPrnMedia[r.gui.sMediaTypeIndex - 1].sidPJL = c.id;
    std::vector<char> buffer(PJL_START_CAPACITY + 1, 0);
    DWORD n = PJL_START_CAPACITY;
    ASSERT_EQ(CreateStartJobPJL(buffer.data(), &n, nullptr, r.dm.dmDeviceName, &r, m.info, m.file), 1);
    const std::string text = buffer.data();
    // For id 999 the expected line is empty, so RESOLUTION must be followed directly by OUTBIN.
    EXPECT_NE(text.find("@PJL SET RESOLUTION=600\r\n" + std::string(c.line) + "@PJL SET OUTBIN"), std::string::npos)
        << c.id << "\n" << text;
  }
}

TEST_F(PjlJobTextTest, UserValuesThatWouldBreakTheLineAreRefused) {
  // Unlike a document name, which loses its bad characters and is kept, a user value holding one
  // is refused as a whole: A"B does not become AB.
  for (const char* value : {"ON\r\n@PJL", "A\"B", "X\x1b%-12345X", "\n", "TAB\tX"}) {
    QLDEVMODE r = Defaults(prnjob::kPcl6Printer);
    // Index -3 means field 2, which the trace message, counting from 1, calls user value 3; it
    // counts the option from 0.
    r.gui.gui_info.sPJLValueIndex[0] = -3;
    SetUserValue(r, 2, value);
    const std::string text = Start(nullptr, r);
    EXPECT_EQ(text.find("ECONOMODE"), std::string::npos) << value;
    EXPECT_EQ(text, "@PJL SET RENDERMODE=COLOR\r\n@PJL SET RESOLUTION=600\r\n@PJL SET MEDIATYPE=PLAIN\r\n"
                    "@PJL SET OUTBIN=UPPER\r\n") << value;
    EXPECT_TRUE(Traced("user value 3 of PJL option 0 refused")) << value;
  }
}

TEST_F(PjlJobTextTest, OptionRowsFollowTheInstalledOptionsAndTheMargins) {
  // Row 0 needs no option, row 1 the stapler (0x10), row 2 is the margins
  // option (8) whatever is installed, row 3 the collation (0x02).
  InstallVariant("verantoc7300.xpt",
                 "pjl-option name=706 pjl=36 option=8\npjl-value name=702 pjl=32\npjl-value name=703 pjl=33\n"
                 "pjl-option name=707 pjl=37 option=0x02\npjl-value name=702 pjl=32\npjl-value name=703 pjl=33\n"
                 "pjl-string 36 \"EDGETOEDGE\"\npjl-string 37 \"COLLATE\"",
                 "string 706 \"Edge to edge\"\nstring 707 \"Collation\"");
  // A row is written when its option bit is installed, and the order stays that of the model. 0x12
  // is 0x10 + 0x02 and brings both STAPLE and COLLATE. EDGETOEDGE appears even for 0x01, which
  // lacks bit 8, and takes its value from sMargins: 0 gives OFF and 1 gives ON.
  struct Case {
    DWORD options;
    SHORT margins;
    const char* lines;
  } cases[] = {
      {0x01, 0, "@PJL SET ECONOMODE=OFF\r\n@PJL SET EDGETOEDGE=OFF\r\n"},
      {0x01, 1, "@PJL SET ECONOMODE=OFF\r\n@PJL SET EDGETOEDGE=ON\r\n"},
      {0x10, 0, "@PJL SET ECONOMODE=OFF\r\n@PJL SET STAPLE=OFF\r\n@PJL SET EDGETOEDGE=OFF\r\n"},
      {0x12, 1, "@PJL SET ECONOMODE=OFF\r\n@PJL SET STAPLE=OFF\r\n@PJL SET EDGETOEDGE=ON\r\n@PJL SET COLLATE=OFF\r\n"},
      {0x02, 0, "@PJL SET ECONOMODE=OFF\r\n@PJL SET EDGETOEDGE=OFF\r\n@PJL SET COLLATE=OFF\r\n"},
  };
  for (const Case& c : cases) {
    DEVICE_INFO di{0x3, 0x1, c.options, 128};
    // The options are stored for the printer before the text is built, because Start has no
    // parameter for them.
    SetDeviceInfo(prnjob::kVariantPrinter, &di);
    QLDEVMODE r = Defaults(prnjob::kVariantPrinter);
    r.gui.sMargins = c.margins;
    const std::string text = Start(nullptr, r);
    const size_t at = text.find("@PJL SET ECONOMODE");
    ASSERT_NE(at, std::string::npos) << text;
    // Comparing everything from ECONOMODE to the end also catches rows that should be absent or
    // stand in another order.
    EXPECT_EQ(text.substr(at), c.lines) << std::hex << c.options << " margins " << c.margins;
  }
}

TEST_F(PjlJobTextTest, ATextThatDoesNotFitStopsAtTheFirstLineAndAnswersTheSizeNeeded) {
  const QLDEVMODE r = Defaults(prnjob::kPcl6Printer);
  const std::string whole = std::string("@PJL JOB NAME=\"Report\"\r\n") + kC7300Tail;
  // The whole text has 149 characters, so 150 bytes are needed. With 149 the ECONOMODE line of 24
  // characters is left out and 125 remain; with 52 just the job name and RENDERMODE lines fit, 24
  // + 27 characters and the terminator.
  const DWORD needed = DWORD(whole.size() + 1);
  const std::string firstTwo = whole.substr(0, whole.find("@PJL SET RESOLUTION"));
  struct Case {
    DWORD capacity;
    int fits;
    std::string text;
  } cases[] = {
      {needed, 1, whole},                         // size equal to the capacity is complete
      {needed - 1, 0, whole.substr(0, whole.rfind("@PJL SET ECONOMODE"))},  // the last line is left out
      {DWORD(firstTwo.size() + 1), 0, firstTwo},  // later, shorter lines are not appended either
      {1, 0, ""},
  };
  for (const Case& c : cases) {
    int fits = -1;
    DWORD size = 0;
    EXPECT_EQ(Start("Report", r, c.capacity, &fits, &size), c.text) << c.capacity;
    EXPECT_EQ(fits, c.fits) << c.capacity;
    // The size does not depend on the capacity, so a caller told 0 can allocate that much and call
    // again.
    EXPECT_EQ(size, needed) << c.capacity;
  }
}

TEST_F(PjlJobTextTest, AppendIfRoomAnswersTheLengthWhetherOrNotItFits) {
  // Text is appended only when length + its own length + 1 is at most the capacity: 4 + 3 + 1 = 8
  // fits into 8, while 5 + 3 + 1 = 9 does not and leaves the buffer as it was. The answer is the
  // text's length in both cases, so adding up the answers still gives the full size.
  struct Case {
    DWORD capacity, length;
    const char* before;
    const char* text;
    DWORD answer;
    const char* after;
  } cases[] = {
      {8, 0, "", "abc", 3, "abc"},
      {4, 0, "", "abc", 3, "abc"},       // text and terminator fill it exactly
      {3, 0, "", "abc", 3, ""},          // no room for the terminator
      {8, 4, "abcd", "efg", 3, "abcdefg"},
      {8, 5, "abcde", "fgh", 3, "abcde"},
      {8, 2, "ab", "", 0, "ab"},
  };
  for (const Case& c : cases) {
    char buffer[16] = {};
    std::strcpy(buffer, c.before);
    EXPECT_EQ(AppendIfRoom(buffer, c.capacity, c.length, c.text), c.answer) << c.capacity << " " << c.text;
    EXPECT_STREQ(buffer, c.after) << c.capacity << " " << c.text;
  }
}

TEST_F(PjlJobTextTest, EndTexts) {
  QLDEVMODE r = Defaults(prnjob::kPsPrinter);
  LoadedModel m(r.gui.gui_info.tcXPIName);
  ASSERT_NE(m.info, nullptr);
  char buffer[PJL_END_CAPACITY] = {};
  DWORD size = sizeof buffer;
  EXPECT_EQ(CreateEndJobPJL(buffer, &size, &r, m.info), 1);
  EXPECT_STREQ(buffer, "@PJL EOJ\r\n");
  // Ten characters and the terminator.
  EXPECT_EQ(size, 11u);
  r.gui.sNoPJL = 1;
  std::memset(buffer, 0, sizeof buffer);
  // The first call replaced the size with 11, so the capacity has to be set again.
  size = sizeof buffer;
  EXPECT_EQ(CreateEndJobPJL(buffer, &size, &r, m.info), 1);
  EXPECT_STREQ(buffer, "");
  // With PJL off there is nothing to send, and the size is 0; not even a terminator is counted.
  EXPECT_EQ(size, 0u);
}

// The splice of a PJL file named by the model's own line.
class PjlSpliceTest : public PjlJobTextTest {
 protected:
  void SetUp() override {
    PjlJobTextTest::SetUp();
    // A folder beside the Windows folder, for files that exist but must not be spliced.
    mkdir((root_ + "/c/OTHER").c_str(), 0700);
  }
  // The start text built and spliced with capacity `capacity`.
  int Spliced(const std::string& file, DWORD capacity, std::string* text, std::string* used) {
    char line[256];
    std::snprintf(line, sizeof line, "@PJL SET QLPJLFILE=%s\r\n", file.c_str());
    std::vector<char> buffer(capacity + 1, 0);
    // The splice line stands between two others, so the result shows that the text before and
    // after it survives. This starting text is copied without a check and must itself fit the
    // capacity.
    std::strcpy(buffer.data(), (std::string("@PJL JOB NAME=\"R\"\r\n") + line + "@PJL SET RESOLUTION=600\r\n").c_str());
    DWORD length = 0;
    const int answer = SplicePjlFile(buffer.data(), capacity, &length, *used);
    *text = buffer.data();
    // The length leaves out the terminator, unlike the size CreateStartJobPJL gives, and is
    // compared only when the splice succeeded.
    if (answer) EXPECT_EQ(length, text->size());
    return answer;
  }
  std::string Host(const std::string& windows) {
    std::string host;
    EXPECT_TRUE(mfp::MapPath(windows.c_str(), host));
    return host;
  }
};

TEST_F(PjlSpliceTest, TheFileOfTheLineIsSplicedWhenItIsPlainInTheSystemFolderAndTheTextFits) {
  const std::string content = "@PJL SET COPIES=2\r\n";
  coretest::WriteFileBytes(system_ + "/JOB.PJL", content.data(), content.size());
  const std::string comment = "@PJL COMMENT " + std::string(200, 'c') + "\r\n";
  coretest::WriteFileBytes(system_ + "/COMMENT.PJL", comment.data(), comment.size());
  coretest::WriteFileBytes(root_ + "/c/OTHER/JOB.PJL", content.data(), content.size());
  // The link lies in the system folder but leads outside it, so a check of the path's text alone
  // would let it through.
  ASSERT_EQ(symlink((root_ + "/c/OTHER/JOB.PJL").c_str(), (system_ + "/LINK.PJL").c_str()), 0);
  const std::string big(9000, 'x');
  coretest::WriteFileBytes(system_ + "/BIG.PJL", big.data(), big.size());
  // What remains when the file is refused or missing: the QLPJLFILE line goes, its neighbours stay
  // and the answer is still 1. A text that would not fit is different, with answer 0 and an empty
  // buffer.
  const std::string dropped = "@PJL JOB NAME=\"R\"\r\n@PJL SET RESOLUTION=600\r\n";
  // For COMMENT.PJL the result is 19 + 215 + 25 = 259 characters, so a capacity of 259 fails for
  // lack of the terminator and 260 succeeds. BIG.PJL alone, with 9000 bytes, exceeds the 8192.
  struct Case {
    const char* file;
    DWORD capacity;
    int answer;
    std::string text;
    bool used;
  } cases[] = {
      {"C:\\WINDOWS\\SYSTEM\\JOB.PJL", 8192, 1, "@PJL JOB NAME=\"R\"\r\n" + content + "@PJL SET RESOLUTION=600\r\n", true},
      {"C:\\OTHER\\JOB.PJL", 8192, 1, dropped, false},                  // outside the allowed folder
      {"C:\\WINDOWS\\SYSTEM\\..\\..\\OTHER\\JOB.PJL", 8192, 1, dropped, false},
      {"C:\\WINDOWS\\SYSTEM\\LINK.PJL", 8192, 1, dropped, false},       // a link to elsewhere
      {"C:\\WINDOWS\\SYSTEM\\MISSING.PJL", 8192, 1, dropped, false},
      {"C:\\WINDOWS\\SYSTEM\\BIG.PJL", 8192, 0, "", false},             // does not fit: refused whole
      // The spliced text with its terminator just fits, or misses by one.
      {"C:\\WINDOWS\\SYSTEM\\COMMENT.PJL", DWORD(dropped.size() + comment.size()), 0, "", false},
      {"C:\\WINDOWS\\SYSTEM\\COMMENT.PJL", DWORD(dropped.size() + comment.size() + 1), 1,
       "@PJL JOB NAME=\"R\"\r\n" + comment + "@PJL SET RESOLUTION=600\r\n", true},
  };
  for (const Case& c : cases) {
    std::string text, used;
    EXPECT_EQ(Spliced(c.file, c.capacity, &text, &used), c.answer) << c.file << " " << c.capacity;
    EXPECT_EQ(text, c.text) << c.file << " " << c.capacity;
    // `used` receives a path only when a file was really spliced in.
    EXPECT_EQ(!used.empty(), c.used) << c.file;
  }
  // Nothing is deleted here; the outside file and the link's target stay.
  EXPECT_EQ(access((system_ + "/JOB.PJL").c_str(), F_OK), 0);
  EXPECT_EQ(access((root_ + "/c/OTHER/JOB.PJL").c_str(), F_OK), 0);
}

TEST_F(PjlSpliceTest, ADocumentNameNeverStartsASpliceLine) {
  const std::string secret = "secret\r\n";
  // The file exists in the allowed folder, so if the name were taken for a splice line, its
  // content would appear in the text.
  coretest::WriteFileBytes(system_ + "/SECRET.TXT", secret.data(), secret.size());
  const QLDEVMODE r = Defaults(prnjob::kPcl6Printer);
  std::vector<char> buffer(PJL_START_CAPACITY, 0);
  // Start removes the line breaks, which leaves QLPJLFILE in the middle of the JOB NAME line.
  // SplicePjlFile must therefore look for its keyword at the start of a line and not anywhere in
  // the text.
  std::string text = Start("x\r\n@PJL SET QLPJLFILE=C:\\WINDOWS\\SYSTEM\\SECRET.TXT\r\n", r);
  std::strcpy(buffer.data(), text.c_str());
  DWORD length = 0;
  std::string used;
  ASSERT_EQ(SplicePjlFile(buffer.data(), PJL_START_CAPACITY, &length, used), 1);
  EXPECT_EQ(std::string(buffer.data()), text);
  EXPECT_TRUE(used.empty());
  EXPECT_EQ(std::string(buffer.data()).find("secret"), std::string::npos);
}

}  // namespace
