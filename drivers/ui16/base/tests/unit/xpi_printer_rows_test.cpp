// The printer build's part of the model reader: its 18-byte resolution
// rows, 48-byte paper rows and 44-byte media rows (with the copies in the
// forms both builds read) and its data area, from compiled models and
// damaged copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

#include "core_test_support.h"
#include "ui16/xpi_source.h"
#include "win/windowsx.h"
#include "xpi_test_support.h"

namespace {

using namespace xpitest;

const char* const kPrinterModel =
    "model \"P\"\nbuild printer\npdl pcl6\nlanguage 9\nstring 1 \"300\"\nstring 2 \"600\"\n"
    "pjl-string 5 \"300\"\npjl-string 6 \"600\"\n"
    "halftone-data 1 4\nhalftone-data 3 2\n"
    "resolution name=1 win=300 x=300 y=300 pjl=5 halftone-dim=4 halftone-data=1\n"
    "resolution name=2 win=600 x=600 y=300 pjl=6 halftone-dim=2 halftone-data=3\n";

TEST(XpiPrinterRowsTest, ResolutionRowsOfBothFormsReadBack) {
  Info p = Load(Compile(kPrinterModel));
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->nPrnResolutions, 2);
  ASSERT_EQ(p->nResolutions, 2);
  const struct {
    SHORT dpi, pjl, x, y, dim, data;
  } rows[] = {{300, 5, 300, 300, 4, 1}, {600, 6, 600, 300, 2, 3}};
  for (int i = 0; i < 2; ++i) {
    const PRNRESOLUTION& r = p->lpPrnResolutions[i];
    EXPECT_EQ(r.sidResolution, i + 1);
    EXPECT_EQ(r.sResolution, rows[i].dpi);
    EXPECT_EQ(r.sidPJL, rows[i].pjl);
    EXPECT_EQ(r.sXResolution, rows[i].x);
    EXPECT_EQ(r.sYResolution, rows[i].y);
    EXPECT_EQ(r.sHalftoneDim, rows[i].dim);
    EXPECT_EQ(r.sHalftoneId, rows[i].data);
    // The 8-byte copy: dots per inch as the Windows resolution.
    const QLRESOLUTION& q = p->lpResolutions[i];
    EXPECT_EQ(q.sidResolution, i + 1);
    EXPECT_EQ(q.sWinResolution, rows[i].dpi);
    EXPECT_EQ(q.sXResolution, rows[i].x);
    EXPECT_EQ(q.sYResolution, rows[i].y);
  }
  EXPECT_EQ(p->lpResolutions[2].sidResolution, 0);  // the copy's end row
  // The stored rows are 18 bytes apart, ended by a zero resolution.
  EXPECT_EQ(reinterpret_cast<BYTE*>(&p->lpPrnResolutions[1]) - reinterpret_cast<BYTE*>(p->lpPrnResolutions), 18);

  // A fax-build model keeps its 8-byte rows and has no printer rows.
  Info fax = Load(coretest::SampleModel("VERANTOC5200"));
  ASSERT_NE(fax, nullptr);
  EXPECT_EQ(fax->lpPrnResolutions, nullptr);
  EXPECT_EQ(fax->nPrnResolutions, 0);
  EXPECT_EQ(fax->nResolutions, 2);
}

// Paper rows of 48 bytes and media rows of 44 (the media word's PJL string
// id at byte 6, the word at 8), read with copies in the fax build's forms.
TEST(XpiPrinterRowsTest, PaperAndMediaRowsOfThePrinterLayout) {
  const std::string rows =
      "string 3 \"Card\"\nstring 4 \"Plain\"\nstring 7 \"Glossy\"\n"
      "paper name=3 number=300 width=1270 length=2032 metric=0\n"
      "media bit=0x01 name=4 pjl=\"PLAIN\" type=1\nmedia bit=0x02 name=7 pjl=\"600\" type=256\n";
  const std::vector<uint8_t> b = Compile(std::string(kPrinterModel) + rows);
  Info p = Load(b);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->nPrnPapers, 1);
  ASSERT_EQ(p->nPaperSize, 1);
  EXPECT_EQ(coretest::Packed(p->lpPrnPapers[0].sPrnPaper), 300);
  EXPECT_EQ(coretest::Packed(p->lpPaperSize[0].sWidth), 1270);
  EXPECT_EQ(coretest::Packed(p->lpPaperSize[0].sLength), 2032);
  EXPECT_EQ(coretest::Packed(p->lpPaperSize[1].sidPaper), 0);  // the copy's end row
  ASSERT_EQ(p->nPrnMedia, 2);
  ASSERT_EQ(p->nMediaType, 2);
  EXPECT_EQ(reinterpret_cast<BYTE*>(&p->lpPrnMedia[1]) - reinterpret_cast<BYTE*>(p->lpPrnMedia), 44);
  // "PLAIN" gets a PJL string of its own; "600" takes the model's string 6.
  EXPECT_EQ(coretest::Packed(p->lpPrnMedia[0].sidPJL), 7);
  EXPECT_EQ(coretest::Packed(p->lpPrnMedia[1].sidPJL), 6);
  EXPECT_STREQ(p->lpPrnMedia[0].cMedia, "PLAIN");
  EXPECT_EQ(coretest::Packed(p->lpPrnMedia[1].dwMediaType), 256u);
  EXPECT_STREQ(p->lpMediaType[1].cMedia, "600");
  EXPECT_EQ(coretest::Packed(p->lpMediaType[1].sidMedia), 7);
  EXPECT_EQ(coretest::Packed(p->lpMediaType[1].dwMediaType), 256u);
  char word[16] = {};
  XpiBytes src(b);
  XpiPjlString(src, p->lpPrnMedia[0].sidPJL, word, sizeof word);
  EXPECT_STREQ(word, "PLAIN");

  // A media list cut by the section's end is refused; a fax-build model
  // keeps its own rows.
  std::vector<uint8_t> cut = b;
  const DWORD size = DWORD(Header(cut).lLanguageOffsets - Header(cut).lPrinterInfo);
  Put32(cut, size_t(Header(cut).lPrinterInfo) + offsetof(XPIPRNINFO, lpMediaType), size - 40);
  EXPECT_EQ(Load(cut), nullptr);
  Info fax = Load(coretest::SampleModel("VERANTOC5200"));
  ASSERT_NE(fax, nullptr);
  EXPECT_EQ(fax->lpPrnMedia, nullptr);
  EXPECT_EQ(fax->lpPrnPapers, nullptr);
  EXPECT_GT(fax->nMediaType, 0);
}

TEST(XpiPrinterRowsTest, ThePrinterSampleModelsCarryHalftoneDataPerRow) {
  for (const char* file : {"VERANTOC7300", "VERANTOP6500", "VERANTOC8800"}) {
    const std::vector<uint8_t> b = coretest::SampleModel(file);
    Info p = Load(b);
    ASSERT_NE(p, nullptr) << file;
    ASSERT_EQ(p->nPrnResolutions, 2) << file;
    for (int i = 0; i < p->nPrnResolutions; ++i) {
      const PRNRESOLUTION& r = p->lpPrnResolutions[i];
      ASSERT_GT(r.sHalftoneId, 0) << file;
      std::vector<uint8_t> data(size_t(r.sHalftoneDim) * r.sHalftoneDim * 32);
      XpiBytes src(b);
      EXPECT_GE(XpiData(src, r.sHalftoneId, data.data(), LONG(data.size())), 0) << file << " row " << i;
    }
  }
}

TEST(XpiPrinterRowsTest, ACutOrUnendedRowListIsRefused) {
  const std::vector<uint8_t> good = Compile(kPrinterModel);
  ASSERT_FALSE(good.empty());
  const DWORD size = DWORD(Header(good).lLanguageOffsets - Header(good).lPrinterInfo);
  const size_t field = size_t(Header(good).lPrinterInfo) + offsetof(XPIPRNINFO, lpResolutions);
  // The list is ended by the word at byte 4: a row whose first word is 0 but
  // whose resolution is not does not end it.
  std::vector<uint8_t> b = good;
  const size_t at = size_t(Header(b).lPrinterInfo) + size - 18;
  Put32(b, field, size - 18);
  std::memset(&b[at], 0, 18);
  b[at + 4] = 1;
  EXPECT_EQ(Load(b), nullptr);
  // A list whose end row would lie past the section.
  b = good;
  Put32(b, field, size - 10);
  EXPECT_EQ(Load(b), nullptr);
}

TEST(XpiPrinterRowsTest, DataItemsByIdInsideTheirArea) {
  const std::vector<uint8_t> b = Compile(kPrinterModel);
  ASSERT_FALSE(b.empty());
  XpiBytes src(b);
  // Item 1 (4 x 4 x 32 bytes) lies first, item 3 (2 x 2 x 32) behind it.
  std::vector<uint8_t> one(4 * 4 * 32, 0xEE), three(2 * 2 * 32, 0xEE);
  EXPECT_EQ(XpiData(src, 1, one.data(), LONG(one.size())), 0);
  EXPECT_EQ(XpiData(src, 3, three.data(), LONG(three.size())), LONG(one.size()));
  EXPECT_EQ(std::memcmp(&b[size_t(Header(b).lReserved3)], one.data(), one.size()), 0);
  // Levels of one cell rise by 8 from one plane to the next (modulo 256).
  EXPECT_EQ(uint8_t(one[16] - one[0]), 8);
  // The high bits of an id are not part of the index.
  EXPECT_EQ(XpiData(src, 3 | 0x4000, nullptr, 0), LONG(one.size()));

  const struct {
    const char* name;
    int id;
    LONG size;
  } misses[] = {
      {"absent id inside the table", 2, 16},
      {"id past the table", 9, 16},
      {"bytes past the data area", 3, 2 * 2 * 32 + 1},
  };
  for (const auto& m : misses) {
    std::vector<uint8_t> buf(size_t(m.size), 0xEE);
    EXPECT_EQ(XpiData(src, m.id, buf.data(), m.size), -1) << m.name;
    EXPECT_EQ(std::count(buf.begin(), buf.end(), 0), m.size) << m.name << ": the buffer is zeroed";
  }
  // A model without a data area.
  const std::vector<uint8_t> none = Compile("model \"F\"\nlanguage 9\nstring 1 \"a\"\n");
  XpiBytes plain(none);
  EXPECT_EQ(XpiData(plain, 1, nullptr, 0), -1);
}

TEST(XpiPrinterRowsTest, TheCompilerRefusesRowsThatDoNotFitTheirBuild) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"printer keys on a fax row", "model \"F\"\nlanguage 9\nstring 1 \"a\"\npjl-string 5 \"x\"\n"
                                    "resolution name=1 win=300 x=300 y=300 pjl=5\n"},
      {"unknown data id", "model \"P\"\nbuild printer\nlanguage 9\nstring 1 \"a\"\n"
                          "resolution name=1 win=300 x=300 y=300 halftone-dim=2 halftone-data=7\n"},
      {"data of another size", "model \"P\"\nbuild printer\nlanguage 9\nstring 1 \"a\"\nhalftone-data 1 4\n"
                               "resolution name=1 win=300 x=300 y=300 halftone-dim=2 halftone-data=1\n"},
      {"dimension past 32", "model \"P\"\nbuild printer\nlanguage 9\nstring 1 \"a\"\nhalftone-data 1 33\n"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_TRUE(Compile(c.text, &error).empty()) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

}  // namespace
