// Device capabilities of the printer build's sample models: their own
// papers at their own sizes (named by the printer build's language module),
// custom sizes from 448, bins, fields and the fixed answers of this build.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "caps_test_support.h"
#include "core_test_support.h"
#include "ui16/caps.h"
#include "ui16/language_module.h"
#include "ui16/stored_values.h"
#include "win/windowsx.h"

namespace {

using Shorts = std::vector<SHORT>;
using Names = std::vector<std::string>;

class PrinterCapabilitiesTest : public coretest::CapsTest {
 protected:
  void Install(const std::string& printer, const char* file) {
    coretest::InstallSamplePrinter(root_, printer, file, {"DRVUI16.DLL", "DRVML.DLL"});
  }
};

struct ModelAnswers {
  const char* file;
  DWORD fields;
  Shorts papers;
  Names paperNames;
  Shorts firstSizes;  // x, y of the first two papers
  Shorts bins;
  const char* personality;
  LONG duplex, staple, colorDevice, nup, trueType;
};

const ModelAnswers kModels[] = {
    {"VERANTOC7300", 0x0380FF0F, {1, 5, 7, 8, 9, 11, 20, 27, 256},
     {"Letter", "Legal", "Executive", "A3", "A4", "A5", "Envelope #10", "Envelope DL", "Custom size"},
     {2159, 2794, 2159, 3556}, {1, 2, 2000, 2001, 2002}, "PCL6", 1, 0, 1, 7, 3},
    {"VERANTOP6500", 0xE70F, {1, 5, 7, 9, 11, 13, 256},
     {"Letter", "Legal", "Executive", "A4", "A5", "B5 (JIS)", "Custom size"}, {2159, 2794, 2159, 3556}, {1, 4},
     "PostScript", 0, 0, 0, 7, 3},
    {"VERANTOC8800", 0x0380FF0F, {1, 5, 9, 11, 256}, {"Letter", "Legal", "A4", "A5", "Custom size"},
     {2159, 2794, 2159, 3556}, {1, 2}, "Image", 1, 0, 1, 9, 1},
};

TEST_F(PrinterCapabilitiesTest, SampleModelsAnswerTheirOwnPapersAndOptions) {
  for (const ModelAnswers& m : kModels) {
    SCOPED_TRACE(m.file);
    const std::string printer = std::string("Printer ") + m.file;
    const char* p = printer.c_str();
    Install(printer, m.file);
    EXPECT_EQ(DWORD(GuiDeviceCapabilities(p, DC_FIELDS, nullptr)), m.fields);
    EXPECT_EQ(List<SHORT>(p, DC_PAPERS), m.papers);
    EXPECT_EQ(Texts(p, DC_PAPERNAMES, CAPS_PAPERNAME_SIZE), m.paperNames);
    const Shorts sizes = List<SHORT>(p, DC_PAPERSIZE, 2);
    ASSERT_EQ(sizes.size(), 2 * m.papers.size());
    EXPECT_EQ(Shorts(sizes.begin(), sizes.begin() + 4), m.firstSizes);
    EXPECT_EQ(List<SHORT>(p, DC_BINS), m.bins);
    EXPECT_EQ(Personality(p), m.personality);
    EXPECT_EQ(GuiDeviceCapabilities(p, DC_DUPLEX, nullptr), m.duplex);
    EXPECT_EQ(GuiDeviceCapabilities(p, DC_STAPLE, nullptr), m.staple);
    EXPECT_EQ(GuiDeviceCapabilities(p, DC_COLORDEVICE, nullptr), m.colorDevice);
    EXPECT_EQ(GuiDeviceCapabilities(p, DC_NUP, nullptr), m.nup);
    EXPECT_EQ(GuiDeviceCapabilities(p, DC_TRUETYPE, nullptr), m.trueType);
    // The papers ready are the model's standard papers.
    Names ready(m.paperNames.begin(), m.paperNames.end() - 1);
    EXPECT_EQ(Texts(p, DC_MEDIAREADY, CAPS_PAPERNAME_SIZE), ready);
    EXPECT_EQ(GuiDeviceCapabilities(p, DC_EXTRA, nullptr), 2251);
    EXPECT_EQ(GuiDeviceCapabilities(p, DC_DRIVER, nullptr), 0x0A24);
  }
}

TEST_F(PrinterCapabilitiesTest, CustomSizesAreNumberedFrom448) {
  Install("Colour", "VERANTOC7300");
  SIZE_INFO sizes[2] = {};
  sizes[0].lWidth = 12700;
  sizes[0].lLength = 20320;
  std::strcpy(sizes[0].tcName, "Card");
  sizes[1].lWidth = 15000;
  sizes[1].lLength = 25000;
  sizes[1].bMetric = 1;
  std::strcpy(sizes[1].tcName, "Poster");
  SetCustomSizes("Colour", sizes, 2);
  const Shorts papers = List<SHORT>("Colour", DC_PAPERS);
  ASSERT_EQ(papers.size(), 11u);
  EXPECT_EQ(Shorts(papers.end() - 3, papers.end()), (Shorts{448, 449, 256}));
  const Names names = Texts("Colour", DC_PAPERNAMES, CAPS_PAPERNAME_SIZE);
  EXPECT_EQ(Names(names.end() - 3, names.end()), (Names{"Card", "Poster", "Custom size"}));
  const Shorts dims = List<SHORT>("Colour", DC_PAPERSIZE, 2);
  EXPECT_EQ(Shorts(dims.end() - 6, dims.end() - 2), (Shorts{1270, 2032, 1500, 2500}));
}

TEST_F(PrinterCapabilitiesTest, WithoutAModelTheDefaultPaperIsAnsweredAtItsTrueSize) {
  coretest::InstallPrinter("Nothing", "NO MODEL", {{"DRVML.DLL"}, "", "", "FAX.DRV"});
  EXPECT_EQ(List<SHORT>("Nothing", DC_PAPERS), (Shorts{1}));  // the locale is not metric
  EXPECT_EQ(List<SHORT>("Nothing", DC_PAPERSIZE, 2), (Shorts{2159, 2794}));
  EXPECT_EQ(Texts("Nothing", DC_PAPERNAMES, CAPS_PAPERNAME_SIZE), (Names{"Letter"}));
  char text[CAPS_PERSONALITY_SIZE] = {};
  EXPECT_EQ(GuiDeviceCapabilities("Nothing", DC_PERSONALITY, text), 1);
  EXPECT_STREQ(text, "Quillon");
}

// The language codes follow the Windows primary-language numbers, so a
// Russian locale finds Russian and the Serbian forms share Croatian's number.
TEST(LanguageCodeTest, CodesAreKeyedByTheWindowsLanguageNumbers) {
  const struct {
    int primary, sub;
    const char* code;
  } cases[] = {
      {0x09, 1, "ENUS"}, {0x09, 2, "ENUK"}, {0x07, 1, "GERM"}, {0x18, 1, "ROMA"}, {0x19, 1, "RUSS"},
      {0x1A, 1, "CROA"}, {0x1A, 3, "SCYR"}, {0x21, 1, "INDO"}, {0x38, 1, "FAER"}, {0x00, 0, "NEUT"},
      {0x09, 0, nullptr}, {0x09, 12, nullptr}, {0x17, 1, nullptr}, {0x50, 1, nullptr},
  };
  for (const auto& c : cases) {
    const char* got = LanguageCode(c.primary, c.sub);
    if (c.code == nullptr)
      EXPECT_EQ(got, nullptr) << c.primary << "/" << c.sub;
    else
      EXPECT_STREQ(got, c.code) << c.primary << "/" << c.sub;
  }
}

}  // namespace
