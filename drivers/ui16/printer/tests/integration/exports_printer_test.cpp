// The printer build's module: GUIGETVALUE group 1 (the halftone thresholds
// of the record's resolution, from the model's data area) and the exports
// it gives by name besides the GUI table.
#include <cstdarg>
#include <cstring>
#include <vector>

#include "gui_test_support.h"
#include "ui16/filewrap.h"
#include "ui16/gui.h"
#include "ui16/printer_exports.h"
#include "ui16/xpi.h"
#include "win/windowsx.h"

namespace {

using guitest::GuiTest;

class PrinterExportsTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    coretest::InstallSamplePrinter(root_, "Laser", "VERANTOC7300");
  }

  // Data item `id` of the printer's model, `size` bytes.
  std::vector<BYTE> ModelData(int id, size_t size) {
    std::vector<BYTE> out(size);
    const HFILE file = OpenXPI("Laser");
    EXPECT_NE(file, HFILE_ERROR);
    EXPECT_GE(GetXPIdata(file, id, out.data(), LONG(size)), 0);
    ui16::CloseFile16(file);
    return out;
  }
};

TEST_F(PrinterExportsTest, HalftoneThresholdsOfTheChosenResolution) {
  QLDEVMODE r = Defaults("Laser");
  r.gui.ulHalftone = 2;
  const struct {
    const char* name;
    SHORT index;     // sResolution
    DWORD dim;       // ulHalftoneDim
    int id;          // data id the answer must hold
    size_t bytes;    // bytes of it
  } cases[] = {
      {"row 0", 0, 8, 1, 8 * 8 * 32},
      {"row 1", 1, 16, 2, 16 * 16 * 32},
      {"index past the rows: the default row", 7, 8, 1, 8 * 8 * 32},
      {"negative index: the default row", -1, 8, 1, 8 * 8 * 32},
  };
  for (const auto& c : cases) {
    GuiInfo(&r)->sResolution = c.index;
    r.gui.ulHalftoneDim = c.dim;
    const auto* buffer = reinterpret_cast<const BYTE*>(GetValue(0x00010000, &r.gui));
    ASSERT_NE(buffer, nullptr) << c.name;
    const std::vector<BYTE> want = ModelData(c.id, c.bytes);
    EXPECT_EQ(std::memcmp(buffer, want.data(), want.size()), 0) << c.name;
    EXPECT_EQ(buffer[c.bytes], 0) << c.name << ": nothing behind the thresholds";
  }
}

TEST_F(PrinterExportsTest, HalftoneAnswersTheFieldUnlessItIsTwo) {
  QLDEVMODE r = Defaults("Laser");
  for (DWORD value : {0u, 1u, 3u}) {
    r.gui.ulHalftone = value;
    EXPECT_EQ(GetValue(0x00010000, &r.gui), LONG_PTR(value));
  }
  // A dimension from an application's record cannot reach past the buffer:
  // it is capped at 32 (32 x 32 x 32 bytes fill the 32768-byte buffer), and
  // a read past the model's data area answers 0.
  r.gui.ulHalftone = 2;
  r.gui.ulHalftoneDim = 0x10000001;  // its square times 32 wraps in 32 bits
  GuiInfo(&r)->sResolution = 1;
  EXPECT_EQ(GetValue(0x00010000, &r.gui), 0);
  // A printer without a model answers 0.
  SetDeviceName(r.dm.dmDeviceName, "Nobody", CCHDEVICENAME);
  EXPECT_EQ(GetValue(0x00010000, &r.gui), 0);
}

TEST_F(PrinterExportsTest, NamedExportsAreThere) {
  for (const char* name : {"GetXPIheader", "GetXPIdata", "GetXPIidStringEx", "FormatText"})
    EXPECT_NE(GetProcAddress(module_, name), nullptr) << name;

  auto header = reinterpret_cast<decltype(&GetXPIheader)>(GetProcAddress(module_, "GetXPIheader"));
  const HFILE file = OpenXPI("Laser");
  ASSERT_NE(file, HFILE_ERROR);
  XPIHEADER* h = header(file);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->lVersion, XPI_VERSION);
  EXPECT_GT(h->lReserved2, 0);
  EXPECT_GT(h->lReserved3, h->lReserved2);
  GlobalFreePtr(h);

  // Model strings for ids above 0; language-module strings for 0 and below
  // (none here: empty).
  auto idString = reinterpret_cast<decltype(&GetXPIidStringEx)>(GetProcAddress(module_, "GetXPIidStringEx"));
  char text[64] = "x";
  idString(file, 9, nullptr, 602, text, sizeof text);
  EXPECT_STREQ(text, "1200 dpi");
  idString(file, 9, nullptr, 602, text, 5);
  EXPECT_STREQ(text, "1200");
  std::strcpy(text, "x");
  idString(file, 9, nullptr, -2117, text, sizeof text);
  EXPECT_STREQ(text, "");
  ui16::CloseFile16(file);
}

TEST_F(PrinterExportsTest, FormatTextNeverWritesPastItsSize) {
  auto format = reinterpret_cast<decltype(&FormatText)>(GetProcAddress(module_, "FormatText"));
  char out[16];
  std::memset(out, '#', sizeof out);
  EXPECT_EQ(format(out, 8, "%s-%d", "abcdef", 42), 7);
  EXPECT_STREQ(out, "abcdef-");
  EXPECT_EQ(out[8], '#');
  EXPECT_EQ(format(out, sizeof out, "%08lX", LONG(0xBEEF)), 8);
  EXPECT_STREQ(out, "0000BEEF");
  EXPECT_EQ(format(out, 0, "%d", 1), 0);
  EXPECT_EQ(out[0], '0');
}

}  // namespace
