// The printer build's own part of the defaults, on models compiled for the
// case: halftones of monochrome PCL5 models from their resolution rows, the
// transparency of the further language and the options whose values the
// user types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_test_support.h"
#include "ui16/defaults.h"
#include "ui16/xpi_format.h"
#include "xpi_model.h"

namespace {

using coretest::Packed;

const char* const kRows =
    "language 9\nstring 1 \"a\"\nstring 2 \"b\"\npjl-string 5 \"X\"\npjl-string 6 \"Y\"\n"
    "halftone-data 1 16\nhalftone-data 2 8\n"
    "resolution name=1 win=300 x=300 y=300 halftone-dim=16 halftone-data=1\n"
    "resolution name=2 win=600 x=600 y=600 halftone-dim=8 halftone-data=2\n"
    "pjl-option name=1 pjl=5 option=0\npjl-value name=1 pjl=6\n"
    "pjl-option name=2 pjl=5 option=0\npjl-value name=0 pjl=0\n"
    "pjl-option name=1 pjl=6 option=0\npjl-value name=2 pjl=5\n"
    "pjl-option name=2 pjl=6 option=0\npjl-value name=0 pjl=0\n";

class PrinterDefaultsTest : public coretest::TraceRoot {
 protected:
  QLDEVMODE DefaultsOf(const std::string& head) {
    std::vector<uint8_t> xpi;
    std::string error;
    EXPECT_TRUE(xpic::CompileXpi("model \"CASE\"\nbuild printer\n" + head + kRows,
                                 coretest::SourceDir() + "/resources/models", &xpi, &error))
        << error;
    coretest::WriteFileBytes(coretest::SystemDir(root_) + "/CASE.XPI", xpi.data(), xpi.size());
    coretest::InstallPrinter("Case", "CASE", {{"CASE.XPI"}, "", "", ""});
    QLDEVMODE r;
    GetDefaultDevMode("Case", "Case", &r, FALSE);
    return r;
  }
};

TEST_F(PrinterDefaultsTest, ByPageLanguageAndColour) {
  const struct {
    const char* name;
    const char* head;
    DWORD halftone, dim, resFontOffset;
    SHORT transparency;
    bool ocm;  // the user values go to the output-module indexes
  } cases[] = {
      {"mono PCL5", "pdl pcl5\ndefault-resolution 0\n", 2, 16, 16 * 16 * 32 + 8 * 8 * 32, 0, false},
      {"mono PCL5 at its second row", "pdl pcl5\ndefault-resolution 1\n", 2, 8, 16 * 16 * 32 + 8 * 8 * 32, 0,
       false},
      {"colour PCL5", "pdl pcl5\ncolor-mode 1\n", 0, 0, 0, 0, false},
      {"mono PCL6", "pdl pcl6\n", 0, 0, 0, 0, false},
      {"further language", "pdl 4\n", 0, 0, 0, 50, false},
      {"image language", "pdl image\n", 0, 0, 0, 0, true},
  };
  for (const auto& c : cases) {
    const QLDEVMODE r = DefaultsOf(c.head);
    const GUI_INFO* gi = GuiInfo(&r);
    EXPECT_EQ(Packed(r.gui.ulHalftone), c.halftone == 2 ? 2u : Packed(DefaultDevMode.gui.ulHalftone)) << c.name;
    EXPECT_EQ(Packed(r.gui.ulHalftoneDim), c.dim) << c.name;
    EXPECT_EQ(Packed(r.gui.ulResFontOffset), c.resFontOffset) << c.name;
    EXPECT_EQ(Packed(gi->sWMTransparency), c.transparency == 50 ? 50 : Packed(DefaultDevMode.gui.gui_info.sWMTransparency))
        << c.name;
    // Options 1 and 3 (counted from 0) take user values 1 and 2; the others
    // keep their first value row.
    const SHORT want[4] = {0, -1, 0, -2};
    for (int i = 0; i < 4; ++i) {
      const SHORT got = c.ocm ? Packed(gi->sOCMValueIndex[i]) : Packed(gi->sPJLValueIndex[i]);
      EXPECT_EQ(got, want[i]) << c.name << " option " << i;
    }
  }
}

}  // namespace
