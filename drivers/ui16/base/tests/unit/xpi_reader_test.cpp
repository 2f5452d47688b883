// The model reader against the three compiled sample models, models built
// for one case, and damaged copies.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>

#include "core_test_support.h"
#include "pnm_bitmap.h"
#include "script_lexer.h"
#include "win/windowsx.h"
#include "ui16/xpi_source.h"
#include "win/memory.h"
#include "xpi_model.h"
#include "xpi_test_support.h"

namespace {

using coretest::SampleModel;

using namespace xpitest;

// The buffer starts full of 'x' and the result is read up to the first zero, so a reader that
// leaves the buffer unwritten or unterminated can't pass for an empty answer. `size` is the length
// the reader is told, terminator included.
std::string IdString(const std::vector<uint8_t>& b, int lang, int id, int size = 128) {
  XpiBytes src(b);
  std::vector<char> buf(size, 'x');
  XpiIdString(src, lang, id, buf.data(), size);
  return buf.data();
}

// Works as IdString does, but without a language. The default of 256 holds the longest PJL text of
// 255 characters and its terminator.
std::string PjlString(const std::vector<uint8_t>& b, int id, int size = 256) {
  XpiBytes src(b);
  std::vector<char> buf(size, 'x');
  XpiPjlString(src, id, buf.data(), size);
  return buf.data();
}

TEST(XpiReaderTest, SampleModelsLoadWithTheirTables) {
  struct Case {
    const char* file;
    int pdl, colour, sources, options, media, resolutions, margins, fonts, groups, pjlOptions,
        corrections, invalid, subs;
  } cases[] = {
      {"VERANTO7140", 3, 0, 1, 0, 0, 3, 1, 0, 0, 0, 0, 0, 0},
      {"VERANTOC5200", 1, 1, 4, 3, 5, 2, 3, 3, 1, 3, 3, 2, 3},
      {"VERANTOP4100", 2, 0, 2, 1, 0, 2, 1, 2, 1, 0, 0, 0, 4},
  };
  for (const Case& c : cases) {
    Info p = Load(SampleModel(c.file));
    ASSERT_NE(p, nullptr) << c.file;
    EXPECT_EQ(p->sSize, 328) << c.file;
    EXPECT_EQ(p->sPDL, c.pdl) << c.file;
    EXPECT_EQ(p->sColorMode, c.colour) << c.file;
    EXPECT_EQ(p->nPaperSource, c.sources) << c.file;
    EXPECT_EQ(p->nOptions, c.options) << c.file;
    EXPECT_EQ(p->nMediaType, c.media) << c.file;
    EXPECT_EQ(p->nResolutions, c.resolutions) << c.file;
    EXPECT_EQ(p->nPrinterMargin, c.margins) << c.file;
    EXPECT_EQ(p->sNumResidentFonts, c.fonts) << c.file;
    EXPECT_EQ(p->nFontGroups, c.groups) << c.file;
    EXPECT_EQ(p->nPJLOptions, c.pjlOptions) << c.file;
    EXPECT_EQ(p->nColorCorrections, c.corrections) << c.file;
    EXPECT_EQ(p->nInvalidCombo, c.invalid) << c.file;
    EXPECT_EQ(p->nFontSubs, c.subs) << c.file;
    // Every list ends with a zero row right behind its counted rows.
    if (p->lpResolutions) {
      // The index equals the count, so this reads the row behind the last counted one. The unary
      // plus hands EXPECT_EQ a copy of the value, since it takes its arguments by reference and a
      // reference can't bind to a packed field.
      EXPECT_EQ(+p->lpResolutions[p->nResolutions].sidResolution, 0);
    }
    if (p->lpPaperSource) {
      EXPECT_EQ(+p->lpPaperSource[p->nPaperSource].dwBit, 0u);
    }
    EXPECT_STREQ(p->lpDefaultFont, "Courier") << c.file;
  }
}

TEST(XpiReaderTest, ColourModelRowsReadBackAsWritten) {
  Info p = Load(SampleModel("VERANTOC5200"));
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(PaperBit(p->bPaper, 0));
  EXPECT_TRUE(PaperBit(p->bPaper, 27));
  EXPECT_FALSE(PaperBit(p->bPaper, 8));
  // Papers are numbered from the top bit down: 0 is 0x80, 1 is 0x40, 5 is 0x04 and 7 is 0x01,
  // together 0xC5. Paper 8 is therefore the top bit of the next byte.
  EXPECT_EQ(p->bPaper[0], 0xC0 | 0x04 | 0x01);  // papers 0, 1, 5 and 7
  EXPECT_EQ(p->sCustomMaxLength, 3556);
  EXPECT_EQ(+p->lpPaperSource[3].sWinSource, 5);
  EXPECT_EQ(p->dwAvailOpt, 0x13u);
  EXPECT_STREQ(p->lpMediaType[2].cMedia, "TRANSPARENCY");
  EXPECT_EQ(+p->lpMediaType[4].dwMediaType, 3u);
  EXPECT_EQ(+p->lpPaperSize[0].sPrnPaper, 300);
  EXPECT_EQ(+p->lpPaperSize[1].sPrnPaper, -1);
  EXPECT_EQ(+p->lpScaledPapers[0].sScaleTarget, 9);
  EXPECT_EQ(+p->lpPrinterMargin[1].sLeftOffset, 150);
  // This model counts 3 margin rows, so index 3 is a further row that the count leaves out but
  // that must still be readable.
  EXPECT_EQ(+p->lpPrinterMargin[p->nPrinterMargin].sResolution, 600);  // the fallback row
  EXPECT_EQ(+p->lpInvalidCombo[1].dwOpt, 0x1u);
  EXPECT_EQ(+p->lpPJLOptions[1].sValueIndex, 2);
  EXPECT_EQ(+p->lpPJLOptions[2].dwOption, 8u);
  ASSERT_GE(p->nPJLValues, 9);
  EXPECT_EQ(+p->lpPJLValues[4].sidPJL, 36);
  // Each correction names the first row of its run in the selection table. The first run starts at
  // row 0 and is ended by row 3, whose object type is 0, so the second starts at row 4. The third
  // correction holds -1, which is no row.
  EXPECT_EQ(+p->lpColorCorrections[0].sSelectionIndex, 0);
  EXPECT_EQ(+p->lpColorCorrections[1].sSelectionIndex, 4);
  EXPECT_EQ(+p->lpColorCorrections[2].sSelectionIndex, -1);
  EXPECT_EQ(+p->lpColorSelections[3].sObjectType, 0);  // end of the first run
  EXPECT_EQ(+p->lpColorSelections[5].sValueIndex, 0);
  EXPECT_EQ(+p->lpImageColorOptions[0].sValueIndex, 2);
  EXPECT_EQ(+p->lpColorValues[6].dwOCMValue, 0x12u);
  EXPECT_EQ(+p->lpColorValues[0].sDataCommandLength, 5);
  EXPECT_EQ(p->sHalftoneWidth, 4);
  EXPECT_EQ(p->lpusHalftone[15], 5);
  EXPECT_EQ(p->lpsidCopyright[1], 11);
  EXPECT_EQ(p->lpsidCopyright[2], 0);
  // Names lie back to back, each with its terminator: "Arial" takes 5 characters and a zero, so
  // its partner starts at 6.
  EXPECT_STREQ(p->lpFontSubs, "Arial");
  EXPECT_STREQ(p->lpFontSubs + 6, "Swiss");
  // The list holds the first font of each group and ends with 0. All three fonts of this model
  // share one group, so only font 1 is listed.
  EXPECT_EQ(p->lpsFontId[0], 1);
  EXPECT_EQ(p->lpsFontId[1], 0);
}

TEST(XpiReaderTest, StringsByLanguageCutToTheBuffer) {
  const std::vector<uint8_t> fax = SampleModel("VERANTO7140");
  EXPECT_EQ(IdString(fax, 9, 602), "Fine");
  EXPECT_EQ(IdString(fax, 7, 602), "Fein");
  // The text is in the Windows ANSI code page, where 0xF6 is the o with an umlaut. The hex escape
  // ends at the "s" because that is not a hex digit.
  EXPECT_EQ(IdString(fax, 7, 600), "Faxaufl\xf6sung");
  EXPECT_EQ(IdString(fax, 12, 602), "Fine");   // French: not listed, plain id
  EXPECT_EQ(IdString(fax, 900, 602), "Fine");  // beyond the language table
  EXPECT_EQ(IdString(fax, 9, 604), "");        // no such string
  EXPECT_EQ(IdString(fax, 9, 20000), "");      // beyond the table
  EXPECT_EQ(IdString(fax, 9, -3), "");
  EXPECT_EQ(IdString(fax, 9, 11, 10), "Copyright");
  EXPECT_EQ(IdString(fax, 9, 11, 1), "");

  const std::vector<uint8_t> colour = SampleModel("VERANTOC5200");
  EXPECT_EQ(PjlString(colour, 31), "ECONOMODE");
  EXPECT_EQ(PjlString(colour, 31, 5), "ECON");
  EXPECT_EQ(PjlString(colour, 23), "");   // a hole in the table
  EXPECT_EQ(PjlString(colour, 500), "");  // beyond it
}

TEST(XpiReaderTest, OverLongStringsAreCutAtTheirLimit) {
  // Text without a terminator up to the end of the file: the copies stop at
  // 127 and 255 characters.
  std::vector<uint8_t> b = Compile("model \"X\"\nlanguage 9\nstring 1 \"a\"\n");
  // The header is copied before the file is cut at its string table, because the positions below
  // are worked out from it and it is written back changed at the end.
  XPIHEADER h = Header(b);
  b.resize(h.lStringTable);
  b.insert(b.end(), 300, 'S');
  // String offsets are 2 bytes each, so this is the entry of id 1. Offset 0 makes the string begin
  // at the first 'S'.
  Put16(b, h.lStringOffsets + 2, 0);
  const LONG pjlTable = LONG(b.size());
  // Two 2-byte offsets, for ids 0 and 1, both 0: string 1 starts at the first 'P', right behind
  // this small table.
  b.insert(b.end(), {0, 0, 0, 0});
  b.insert(b.end(), 300, 'P');
  h.lPJLStringOffsets = pjlTable;
  h.lPJLStringTable = pjlTable + 4;
  // The sections behind the strings were cut off with the rest of the file, so their old positions
  // would now point into the filler text or past the end.
  h.lFontMetricOffsets = h.lFontMetrics = h.lBitmapOffsets = h.lBitmap = h.lColorCommandTable = 0;
  std::memcpy(b.data(), &h, sizeof h);
  // The buffer of 300 is larger than either limit, so here the limit does the cutting. With 10
  // bytes, below, the buffer does, leaving 9 characters.
  EXPECT_EQ(IdString(b, 9, 1, 300), std::string(127, 'S'));
  EXPECT_EQ(PjlString(b, 1, 300), std::string(255, 'P'));
  EXPECT_EQ(PjlString(b, 1, 10), std::string(9, 'P'));
}

// Runs an independent decoder over an extracted picture and compares its
// pixels with the picture the model was compiled from.
void ExpectPictureMatches(const std::vector<uint8_t>& model, int id, const std::string& source,
                          const std::string& dir) {
  XpiBytes src(model);
  LPVOID dib = XpiDib(src, id);
  ASSERT_NE(dib, nullptr);
  DWORD size;
  // The block starts with the bitmap file header, whose total size (bfSize) lies at byte 2. It is
  // copied out bytewise because that position is not aligned for a DWORD.
  std::memcpy(&size, static_cast<BYTE*>(dib) + 2, 4);
  coretest::ExpectBitmapMatches(dib, size, "resources/models/pictures/" + source, dir);
  // XpiDib hands over a block that the caller must free.
  GlobalFreePtr(dib);
}

class XpiPictureTest : public mfp::test::RootFixture {};

TEST_F(XpiPictureTest, PicturesDecodeWithAnIndependentReader) {
  struct Case {
    const char* model;
    int id;
    const char* source;
  } cases[] = {
      {"VERANTO7140", 1, "fax-logo.pbm"},      {"VERANTO7140", 2, "fax-device.pgm"},
      {"VERANTOC5200", 1, "colour-logo.ppm"},  {"VERANTOC5200", 2, "colour-device.ppm"},
      {"VERANTOP4100", 1, "ps-logo.pbm"},      {"VERANTOP4100", 2, "ps-device.pgm"},
  };
  for (const Case& c : cases) ExpectPictureMatches(SampleModel(c.model), c.id, c.source, root_);
}

TEST(XpiReaderTest, MissingOrBrokenPicturesAnswerNull) {
  std::vector<uint8_t> b = SampleModel("VERANTOC5200");
  XpiBytes src(b);
  EXPECT_EQ(XpiDib(src, 0), nullptr);   // no picture 0
  EXPECT_EQ(XpiDib(src, 3), nullptr);   // beyond the table
  EXPECT_EQ(XpiDib(src, -1), nullptr);
  const XPIHEADER h = Header(b);
  std::vector<uint8_t> oversized = b;
  Put32(oversized, h.lBitmap + 2, 0x7FFFFFF0);  // bfSize of picture 1
  XpiBytes hs(oversized);
  EXPECT_EQ(XpiDib(hs, 1), nullptr);
  std::vector<uint8_t> notBmp = b;
  // A bitmap file begins with "BM"; replacing the first letter is enough to have the picture
  // refused.
  notBmp[h.lBitmap] = 'X';
  XpiBytes ns(notBmp);
  EXPECT_EQ(XpiDib(ns, 1), nullptr);
  // The bytes in front of the colour command table belong to the last picture. Picture 1 stays
  // whole and must still be answered, so damage to one picture doesn't hide another.
  std::vector<uint8_t> cut(b.begin(), b.begin() + h.lColorCommandTable - 10);  // picture 2 loses its end
  XpiBytes cs(cut);
  EXPECT_EQ(XpiDib(cs, 2), nullptr);
  LPVOID ok = XpiDib(cs, 1);
  EXPECT_NE(ok, nullptr);
  GlobalFreePtr(ok);
}

std::string FontModel(const std::vector<int>& sizes) {
  std::string t = "model \"F\"\n";
  for (int s : sizes)
    t += "font face=\"F\" points=10 height=40 ascent=30 avg-width=20 max-width=20 size=" +
         std::to_string(s) + "\n";
  return t;
}

TEST(XpiReaderTest, FontGroupsStayWithin32767Bytes) {
  struct Case {
    // A group takes fonts as long as its total stays within 32767, and the metric answer is the
    // number of bytes from a font to the end of its group. In the first case 20000 + 15000 is too
    // much, so font 2 opens a second group of 20000 bytes, of which font 3 is the last 5000. In
    // the second, three fonts fill 30000 and the fourth starts anew. Exactly 32767 still fits.
    std::vector<int> sizes;
    std::vector<LONG> groups;
    std::vector<WORD> metric;  // answer of GetXPIFontMetric for fonts 1..n
  } cases[] = {
      {{20000, 15000, 5000}, {1, 2}, {20000, 20000, 5000}},
      {{10000, 10000, 10000, 10000}, {1, 4}, {30000, 30000, 20000, 10000}},
      {{32767}, {1}, {32767}},
      {{200, 300}, {1}, {500, 300}},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> b = Compile(FontModel(c.sizes));
    XpiBytes src(b);
    LONG groups[8] = {};
    ASSERT_EQ(XpiFontList(src, groups, 8), int(c.groups.size()));
    for (size_t i = 0; i < c.groups.size(); ++i) EXPECT_EQ(groups[i], c.groups[i]);
    for (size_t f = 0; f < c.metric.size(); ++f)
      EXPECT_EQ(XpiFontMetric(src, nullptr, 0, LONG(f + 1)), c.metric[f]) << f + 1;
  }
}

TEST(XpiReaderTest, FontMetricsReadIntoABufferOfTheirSize) {
  const std::vector<uint8_t> b = SampleModel("VERANTOC5200");
  XpiBytes src(b);
  // Without a buffer the call only answers the size needed. For font 1 that covers its whole
  // group, not just its own record.
  const WORD size = XpiFontMetric(src, nullptr, 0, 1);
  ASSERT_GT(size, sizeof(PFMHEADER));
  std::vector<uint8_t> buf(size);
  EXPECT_EQ(XpiFontMetric(src, buf.data(), size - 1, 1), 0);  // too small
  ASSERT_EQ(XpiFontMetric(src, buf.data(), size, 1), size);
  PFMHEADER head;
  std::memcpy(&head, buf.data(), sizeof head);
  char face[32];
  ASSERT_TRUE(GetPFMFaceName(buf.data(), head.dfSize, face, sizeof face));
  EXPECT_STREQ(face, "Courier");
  // The second font begins right behind the first in the group.
  PFMHEADER second;
  // dfSize is the length of one record, so it is also the distance to the next font. The header is
  // copied out because a record need not start at an aligned address.
  std::memcpy(&second, buf.data() + head.dfSize, sizeof second);
  ASSERT_TRUE(GetPFMFaceName(buf.data() + head.dfSize, second.dfSize, face, sizeof face));
  EXPECT_STREQ(face, "Roman");
  // Font ids count from 1 and this model has three fonts, so 0 and 4 are the nearest ids outside.
  EXPECT_EQ(XpiFontMetric(src, nullptr, 0, 0), 0);
  EXPECT_EQ(XpiFontMetric(src, nullptr, 0, 4), 0);
  // A face offset outside the record is refused.
  head.dfFace = head.dfSize;
  std::memcpy(buf.data(), &head, sizeof head);
  EXPECT_FALSE(GetPFMFaceName(buf.data(), head.dfSize, face, sizeof face));
  // The buffer still held "Roman" from the call before, so this shows that a refusal empties it.
  EXPECT_STREQ(face, "");
}

TEST(XpiReaderTest, MemoryAndColourCommands) {
  Info colour = Load(SampleModel("VERANTOC5200"));
  Info fax = Load(SampleModel("VERANTO7140"));
  EXPECT_EQ(GetXPIAvailMemory(colour.get(), 128), 108);
  EXPECT_EQ(GetXPIAvailMemory(colour.get(), 100), 48);  // no match: the first row
  EXPECT_EQ(GetXPIAvailMemory(fax.get(), 16), 0);       // no table
  EXPECT_EQ(GetXPIAvailMemory(nullptr, 16), 0);

  const std::vector<uint8_t> b = SampleModel("VERANTOC5200");
  XpiBytes src(b);
  const LONG length = XpiColorCommands(src, nullptr, 0);
  // Six commands of 5 bytes each, stored without separators. A buffer one byte short gets nothing,
  // not a partial table.
  EXPECT_EQ(length, 6 * 5);
  std::vector<char> table(length);
  EXPECT_EQ(XpiColorCommands(src, table.data(), length - 1), 0);
  EXPECT_EQ(XpiColorCommands(src, table.data(), length), length);
  EXPECT_EQ(std::string(table.data(), 5), "\x1b*v1T");
  const std::vector<uint8_t> f = SampleModel("VERANTO7140");
  XpiBytes fs(f);
  EXPECT_EQ(XpiColorCommands(fs, nullptr, 0), 0);
}

class XpiTraceTest : public coretest::TraceRoot {};

TEST_F(XpiTraceTest, OnlyVersionTwoIsRead) {
  for (LONG version : {1, 3}) {
    std::vector<uint8_t> b = SampleModel("VERANTO7140");
    // The version is the first field of the header, at byte 0.
    Put32(b, 0, uint32_t(version));
    EXPECT_EQ(Load(b), nullptr);
    EXPECT_TRUE(Traced("ERROR: XPI Version " + std::to_string(version) + " is not supported.\n"));
  }
}

TEST_F(XpiTraceTest, FontMetricCallIsTracedOnEntryAndExit) {
  const std::vector<uint8_t> b = SampleModel("VERANTOP4100");
  XpiBytes src(b);
  const WORD size = XpiFontMetric(src, nullptr, 0, 2);
  EXPECT_TRUE(Traced("-> GetXPIFontMetric  font_id=2\n<- GetXPIFontMetric  size=" +
                     std::to_string(size) + "\n"));
  XpiColorCommands(src, nullptr, 0);
  EXPECT_TRUE(Traced("-> GetXPIColorCommands\n<- GetXPIColorCommands\n"));
  std::vector<uint8_t> fax = SampleModel("VERANTO7140");
  XpiBytes fs(fax);
  EXPECT_EQ(XpiFontList(fs, nullptr, 0), 0);
  EXPECT_TRUE(Traced("No resident fonts\n"));
}

TEST(XpiReaderTest, OffsetFourPointsIntoTheSectionItself) {
  std::vector<uint8_t> b = SampleModel("VERANTOC5200");
  // Table offsets count from the start of the printer information section. Only 0 stands for "no
  // table"; 4 is an ordinary offset, even though it lands inside the record itself.
  Put32(b, InfoField(b, offsetof(XPIPRNINFO, lpOptions)), 4);
  Put32(b, InfoField(b, offsetof(XPIPRNINFO, lpOutputDest)), 0);
  Info p = Load(b);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(reinterpret_cast<BYTE*>(p->lpOptions), p->lpSection + 4);
  EXPECT_EQ(p->lpOutputDest, nullptr);
  EXPECT_EQ(p->nOutputDest, 0);
}

TEST(XpiReaderTest, DamagedTablesAreRefused) {
  const std::vector<uint8_t> good = SampleModel("VERANTOC5200");
  // The language offsets follow the section directly, so the difference of the two positions is
  // its length.
  const DWORD size = DWORD(Header(good).lLanguageOffsets - Header(good).lPrinterInfo);
  struct Case {
    const char* name;
    size_t field;
    uint32_t value;
  } cases[] = {
      {"table beyond the section", offsetof(XPIPRNINFO, lpResolutions), size + 4},
      {"last row cut", offsetof(XPIPRNINFO, lpMediaType), size - 47},
      {"indexed table beyond", offsetof(XPIPRNINFO, lpColorValues), size - 2},
      {"font name unterminated", offsetof(XPIPRNINFO, lpDefaultFont), size - 1},
      {"halftone beyond", offsetof(XPIPRNINFO, lpusHalftone), size - 8},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> b = good;
    Put32(b, InfoField(b, c.field), c.value);
    // This is the section's last byte, the only one left to the name. Unless it is non-zero, the
    // name would be a valid empty string.
    if (std::strcmp(c.name, "font name unterminated") == 0) b[Header(b).lLanguageOffsets - 1] = 'x';
    EXPECT_EQ(Load(b), nullptr) << c.name;
  }
  // A list whose end row is missing: every byte behind it is non-zero.
  std::vector<uint8_t> b = good;
  // InfoField with offset 0 gives the section's own start in the file, so this is the position of
  // its last 16 bytes.
  const size_t at = InfoField(b, 0) + size - 16;
  Put32(b, InfoField(b, offsetof(XPIPRNINFO, lpPaperSource)), size - 16);
  std::memset(&b[at], 0x11, 16);
  EXPECT_EQ(Load(b), nullptr);
  // Negative halftone width and font count.
  b = good;
  // The field is signed: 0xFFFE is read back as -2.
  Put16(b, InfoField(b, offsetof(XPIPRNINFO, sHalftoneWidth)), uint16_t(-2));
  EXPECT_EQ(Load(b), nullptr);
  b = good;
  Put16(b, InfoField(b, offsetof(XPIPRNINFO, sNumResidentFonts)), uint16_t(-1));
  EXPECT_EQ(Load(b), nullptr);
  // A printer information section smaller than its record, or reversed.
  b = good;
  // 100 bytes are fewer than the 328 of the record. The 8 further down lies before the section's
  // start, which makes its length negative.
  Put32(b, offsetof(XPIHEADER, lLanguageOffsets), Header(b).lPrinterInfo + 100);
  EXPECT_EQ(Load(b), nullptr);
  Put32(b, offsetof(XPIHEADER, lLanguageOffsets), 8);
  EXPECT_EQ(Load(b), nullptr);
}

TEST(XpiReaderTest, FontGroupsFromDamagedOffsets) {
  std::vector<uint8_t> b = Compile(FontModel({1000, 2000, 3000}));
  const XPIHEADER h = Header(b);
  std::vector<uint8_t> reversed = b;
  // Fonts of 1000, 2000 and 3000 bytes start at 0, 1000 and 3000. Moving the second start to 5000
  // puts it behind the third.
  Put32(reversed, h.lFontMetricOffsets + 4, 5000);  // font 1 ends behind font 2
  Info p = Load(reversed);
  ASSERT_NE(p, nullptr);
  // Bad font offsets cost the model its font groups but don't make the load fail.
  EXPECT_EQ(p->nFontGroups, 0);
  EXPECT_EQ(p->lpsFontId[0], 0);
  XpiBytes src(reversed);
  EXPECT_EQ(XpiFontMetric(src, nullptr, 0, 1), 0);

  // A group list area of room for one entry only: the 0 stays, groups go.
  std::vector<uint8_t> small = Compile(FontModel({30000, 30000, 30000}));
  // Any two of these fonts exceed 32767 bytes, so the list would need three entries and the
  // closing 0.
  const size_t fontId = InfoField(small, offsetof(XPIPRNINFO, lpsFontId));
  DWORD at;
  std::memcpy(&at, &small[fontId], 4);
  // The substitution table now starts one 2-byte entry behind the group list, which leaves that
  // list room for its 0 alone.
  Put32(small, InfoField(small, offsetof(XPIPRNINFO, lpFontSubs)), at + 2);
  small[InfoField(small, at + 2)] = 0;  // an empty pair list right there
  Info q = Load(small);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->nFontGroups, 0);
  EXPECT_EQ(q->lpsFontId[0], 0);
}

TEST(XpiReaderTest, TruncatedCopiesNeverReadOutside) {
  // Every length of a real model: each load either succeeds or answers
  // null, and every other operation stays inside (the sanitizer build
  // checks the "inside").
  const std::vector<uint8_t> good = SampleModel("VERANTOC5200");
  // Taken before the loop, so that a block left behind at any length shows in the comparison at
  // the end.
  const size_t blocks = mfp::LiveBlockCount();
  // Lengths below 1200 are tried one by one, longer ones in steps of 97.
  for (size_t n = 0; n < good.size(); n += (n < 1200 ? 1 : 97)) {
    std::vector<uint8_t> b(good.begin(), good.begin() + n);
    XpiBytes src(b);
    GlobalFreePtr(XpiLoadInfo(src));
    char text[64];
    XpiIdString(src, 9, 601, text, sizeof text);
    XpiPjlString(src, 31, text, sizeof text);
    GlobalFreePtr(XpiDib(src, 2));
    XpiFontMetric(src, nullptr, 0, 1);
    XpiColorCommands(src, nullptr, 0);
  }
  EXPECT_EQ(mfp::LiveBlockCount(), blocks);  // every answer block was freed
}

}  // namespace
