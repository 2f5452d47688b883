// The cover-page program as the fax job start runs it: a fax printer set up
// by mfp-printer in a fresh root, the fax values and the destinations file
// written as the destinations sheet leaves them, the program run as its own
// process, and the page it recorded into coverpage.WM read back record by
// record (the texts by their codes, the rules by their ends).
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "faxrec/records.h"
#include "faxrec/store.h"
#include "host_fixture.h"
#include "result_record.h"
#include "win/files.h"
#include "win/thread.h"

namespace cover {
namespace {

using namespace metstream;
using imgdrv::hosttest::Parse;

constexpr char kMarker[] = "C:\\WINDOWS\\SYSTEM\\coverpage.WM";

struct PrintedText {
  int x, y;  // of the first character
  std::string text;
};

std::vector<PrintedText> Texts(const Stream& s) {
  std::vector<PrintedText> out;
  for (const Record& r : s.records) {
    if (r.magic() || r.baseType() != kMetText) continue;
    const MetText t = RecordAs<MetText>(r);
    // The positions, then the codes: 16-bit character codes, or 8-bit ones.
    const size_t codeSize = (t.flags & kTextWideCodes) ? 2 : 1;
    if (t.count == 0 || r.length < 52 + (8 + codeSize) * t.count) continue;
    int32_t xy[2];
    std::memcpy(xy, r.bytes + 52, sizeof xy);
    std::string text;
    for (size_t i = 0; i < t.count; ++i) {
      uint16_t code = 0;
      std::memcpy(&code, r.bytes + 52 + 8 * t.count + codeSize * i, codeSize);
      text += char(code);
    }
    out.push_back({xy[0], xy[1], text});
  }
  return out;
}

template <class T>
std::vector<T> All(const Stream& s, uint16_t type) {
  std::vector<T> out;
  for (const Record& r : s.records)
    if (!r.magic() && r.baseType() == type) out.push_back(RecordAs<T>(r));
  return out;
}

bool HasText(const std::vector<PrintedText>& texts, const std::string& text) {
  for (const PrintedText& t : texts)
    if (t.text == text) return true;
  return false;
}

USERINFO Person(const char* name, const char* fax) {
  USERINFO u{};
  std::strcpy(u.UserName, name);
  std::strcpy(u.Fax, fax);
  std::strcpy(u.Company, "Zenvik");
  return u;
}

class CoverPageProgramTest : public imgdrv::hosttest::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    SetUpPrinter(kPrinter, "VERANTO7140", "LPT1:");
    SetDriverPath(kPrinter);
    cover_.sTargetWidth = 2159;
    cover_.sTargetLength = 2794;
    cover_.sOrientation = 1;
    cover_.sCOVERPAGESTYLE = 1;
    std::strcpy(cover_.SenderInfo.UserName, "Ada Sender");
    std::strcpy(cover_.SenderInfo.Fax, "5550100");
  }
  void SetDriverPath(const std::string& printer) {
    DRIVERSETUP setup{};
    std::strncpy(setup.DriverName, printer.c_str(), sizeof setup.DriverName - 1);
    std::strcpy(setup.DriverPath, "C:\\WINDOWS\\SYSTEM\\");
    ASSERT_TRUE(SetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_DRIVERPATH, &setup, sizeof setup));
  }
  void SetDestinations(const std::vector<USERINFO>& users, SHORT claimed) {
    COUNTINFO count{};
    count.TotalMember = claimed;
    ASSERT_TRUE(SetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_COUNTPOUT, &count, sizeof count));
    ASSERT_TRUE(WriteRecordFile("C:\\WINDOWS\\SYSTEM\\rcptdlg32.DAT", users.data(), sizeof(USERINFO),
                                int(users.size())));
  }
  // Runs the program on the cover record; answers its exit code.
  int Run(const std::vector<std::string>& args = {}) {
    EXPECT_TRUE(SetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_COVERPAGEPOUT, &cover_, sizeof cover_));
    const auto r = mfp::test::RunProgram(root_, MFP_COVERPAGE_PROGRAM, args);
    err_ = r.err;
    return r.code;
  }
  static bool WriteFileText(const char* windowsPath, const std::string& bytes) {
    std::ofstream out(Linux(windowsPath), std::ios::binary | std::ios::trunc);
    out << bytes;
    return bool(out);
  }
  Stream Page() {
    bytes_ = Read(kMarker);
    return Parse(bytes_);
  }

  static constexpr const char* kPrinter = "Office Fax";
  FAXCOVERPAGEINFO cover_{};
  std::string bytes_, err_;
};

TEST_F(CoverPageProgramTest, ThePagePrintsTheStyleTheSenderAndTheDestinations) {
  cover_.sCOVERPAGE_SUBJECT = 1;
  std::strcpy(cover_.tcCOVERPAGE_SUBJECT, "Quarterly figures");
  cover_.sCOVERPAGE_SENDER = 1;
  cover_.sCOVERPAGE_DATETIME = 1;
  cover_.sCOVERPAGE_RECEIVER = 1;
  SetDestinations({Person("Bo Receiver", "5550123"), Person("Cy Other", "5550124")}, 2);
  ASSERT_EQ(Run(), 0) << err_;
  const Stream s = Page();
  EXPECT_TRUE(s.problems.empty());
  const MetPageSize size = imgdrv::hosttest::RecordOf<MetPageSize>(s, kMetPageSize);
  const int r = size.resolutionY, d = std::min(size.width / 101, size.height / 130), m = 15 * (r / 98);
  EXPECT_EQ(size.width, 2159 * r / 254);
  EXPECT_EQ(size.height, 2794 * r / 254);

  const auto texts = Texts(s);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0].text, "FAX");  // the title of style 1 at (5, 5) units past the margins
  EXPECT_EQ(texts[0].x, 5 * d + m);
  EXPECT_TRUE(HasText(texts, "Quarterly figures"));
  EXPECT_TRUE(HasText(texts, "Name: Ada Sender"));
  EXPECT_TRUE(HasText(texts, "Fax Number: 5550100"));
  EXPECT_TRUE(HasText(texts, "  Name: Bo Receiver"));
  EXPECT_TRUE(HasText(texts, "  Fax Number: 5550124"));
  EXPECT_TRUE(HasText(texts, "  Company Name: Zenvik"));
  // The title, the subject, the date line, seven sender lines and seven
  // lines for each destination.
  EXPECT_EQ(texts.size(), 1u + 1 + 1 + 7 + 2 * 7) << err_;
  size_t dated = 0;
  for (const PrintedText& t : texts) dated += t.text.rfind("Date/Time: ", 0) == 0;
  EXPECT_EQ(dated, 1u);
}

TEST_F(CoverPageProgramTest, ElevenDestinationsAreOneLine) {
  cover_.sCOVERPAGE_RECEIVER = 1;
  std::vector<USERINFO> users(11, Person("Many", "1"));
  SetDestinations(users, 11);
  ASSERT_EQ(Run(), 0) << err_;
  const auto texts = Texts(Page());
  EXPECT_TRUE(HasText(texts, "Destination: All Selected Users"));
  EXPECT_FALSE(HasText(texts, "  Name: Many"));
  // Ten print in full.
  users.resize(10);
  SetDestinations(users, 10);
  ASSERT_EQ(Run(), 0) << err_;
  size_t names = 0;
  for (const PrintedText& t : Texts(Page())) names += t.text == "  Name: Many";
  EXPECT_EQ(names, 10u);
}

TEST_F(CoverPageProgramTest, TheResultRecordAndTheEvent) {
  MakeFolder("C:\\TEMP");
  ASSERT_TRUE(WriteFileText("C:\\TEMP\\RESULT.DAT", ""));
  // The caller holds the event named after the file, waiting for it.
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, "RESULT.DAT");
  ASSERT_NE(event, nullptr);
  ASSERT_EQ(Run({"C:\\TEMP\\RESULT.DAT"}), 0) << err_;
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  CloseHandle(event);
  const std::string bytes = Read("C:\\TEMP\\RESULT.DAT");
  ASSERT_EQ(bytes.size(), sizeof(COVERPAGERESULT));
  COVERPAGERESULT result;
  std::memcpy(&result, bytes.data(), sizeof result);
  EXPECT_STREQ(result.PrinterName, kPrinter);
  EXPECT_STREQ(result.OutputPath, kMarker);
  const MetPageSize size = imgdrv::hosttest::RecordOf<MetPageSize>(Page(), kMetPageSize);
  EXPECT_EQ(result.PageWidth, size.width);
  EXPECT_EQ(result.PageHeight, size.height);
  EXPECT_EQ(result.Resolution, size.resolutionY);
  EXPECT_EQ(result.TooLarge, 0);

  // A file that is not there: nothing to write into, and -2; the page is
  // printed still.
  EXPECT_EQ(Run({"C:\\TEMP\\MISSING.DAT"}), -2 & 0xFF);
}

TEST_F(CoverPageProgramTest, WhatCannotBePrintedIsNotAndSaysSo) {
  struct Case {
    const char* name;
    std::string printer;
    SHORT length;
    int code;
  } cases[] = {
      {"no such printer", "Nobody's Fax", 2794, 0xFF},
      {"a page too long for the driver", kPrinter, 32000, 0xFF},
  };
  for (const Case& c : cases) {
    SetDriverPath(c.printer);
    cover_.sTargetLength = c.length;
    std::remove(Linux(kMarker).c_str());
    EXPECT_EQ(Run(), c.code) << c.name << " " << err_;
    EXPECT_TRUE(Read(kMarker).empty()) << c.name;
  }
}

// The installer keeps printer names to 32 characters, but "DriverPath"
// holds up to 127: such a name is taken whole (it names no printer here, so
// nothing prints), never cut to another printer's name.
TEST_F(CoverPageProgramTest, APrinterNameLongerThan32CharactersIsTakenWhole) {
  const std::string longName = std::string(kPrinter) + " on the second floor, east wing";
  SetDriverPath(longName);
  MakeFolder("C:\\TEMP");
  ASSERT_TRUE(WriteFileText("C:\\TEMP\\RESULT.DAT", ""));
  EXPECT_EQ(Run({"C:\\TEMP\\RESULT.DAT"}), 0xFF) << err_;
  EXPECT_NE(err_.find(longName), std::string::npos) << err_;
  EXPECT_TRUE(Read(kMarker).empty());
}

TEST_F(CoverPageProgramTest, AMissingOrBrokenImageIsSkippedAndAHugeOneCut) {
  cover_.sCOVERPAGE_IMAGE = 1;
  // A 4 x 2 24-bit bitmap, and the same with a header that claims more.
  std::string bmp(54 + 2 * 12, '\0');
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&bmp[at], &v, 4); };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(2, uint32_t(bmp.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, 4);
  put32(22, 2);
  bmp[26] = 1;
  bmp[28] = 24;
  for (size_t i = 54; i < 54 + 12; ++i) bmp[i] = char(0xFF);  // a white row over a black one
  ASSERT_TRUE(WriteFileText("C:\\TEMP\\logo.bmp", bmp));
  std::string lying = bmp;
  std::memcpy(&lying[18], "\x00\x10\x00\x00", 4);  // 4096 pixels wide
  ASSERT_TRUE(WriteFileText("C:\\TEMP\\lying.bmp", lying));
  ASSERT_TRUE(WriteFileText("C:\\TEMP\\short.bmp", bmp.substr(0, 60)));
  struct Case {
    const char* path;
    SHORT zoom;
    size_t blits;
  } cases[] = {{"C:\\TEMP\\gone.bmp", 100, 0}, {"", 100, 0},  {"C:\\TEMP\\lying.bmp", 100, 0},
               {"C:\\TEMP\\short.bmp", 100, 0}, {"C:\\TEMP\\logo.bmp", 100, 1}, {"C:\\TEMP\\logo.bmp", 400, 1}};
  for (const Case& c : cases) {
    std::strcpy(cover_.tcCOVERPAGEIMAGEPATH, c.path);
    cover_.sCOVERPAGEIMAGEZOOM = c.zoom;
    cover_.sCOVERPAGEIMAGEX = 99;
    cover_.sCOVERPAGEIMAGEY = 99;
    ASSERT_EQ(Run(), 0) << c.path << " " << err_;
    const Stream s = Page();
    EXPECT_TRUE(s.problems.empty()) << c.path;
    EXPECT_TRUE(HasText(Texts(s), "FAX")) << c.path;  // the page prints without it
    const MetPageSize size = imgdrv::hosttest::RecordOf<MetPageSize>(s, kMetPageSize);
    // Whatever the driver makes of the image lies on the page.
    size_t blits = 0;
    for (const Record& r : s.records) {
      if (r.magic() || (r.baseType() != kMetStretchBlt && r.baseType() != kMetBitBlt)) continue;
      ++blits;
      int32_t dest[4];
      std::memcpy(dest, r.bytes + (r.baseType() == kMetBitBlt ? 8 : 24), sizeof dest);
      EXPECT_GE(dest[0], 0) << c.path;
      EXPECT_GE(dest[1], 0) << c.path;
      EXPECT_LE(dest[2], size.width) << c.path;  // left, top, right, bottom
      EXPECT_LE(dest[3], size.height) << c.path;
    }
    EXPECT_EQ(blits > 0, c.blits > 0) << c.path;
  }
}

}  // namespace
}  // namespace cover
