// The Colour page's choices in a printed job: a printer of the stock
// colour image-language sample set up with mfp-printer, the page played in
// the printer's properties (colour or monochrome, the resolution, the
// brightness; each sheet opened on what the one before stored), the
// sheet's OK storing them, a red and grey picture printed with mfp-lp to a
// file port, and the job stream read back with the job-stream decoder:
// four colour planes or one, the resolution the output module writes, and
// less ink for a higher brightness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jobstream.h"
#include "sheet_support.h"
#include "whole_chain_support.h"
#include "win/paths.h"

namespace {

const char kPrinter[] = "Colour Office";

class ColourJobTest : public sheettest::PrinterSheetRoot {
 protected:
  void SetUp() override {
    PrinterSheetRoot::SetUp();
    mfp::MakeDirs(root_ + "/c/OUT");
    // The stock sample as it comes, its own colour format chosen.
    ASSERT_EQ(pagetest::RunProgram(root_, "mfp-printer",
                                   {"add", kPrinter, system_ + "/VERANTOC8800.XPI", "--port", "C:\\OUT\\COLOUR.PRN"}),
              0)
        << pagetest::ProgramOutput(root_, "mfp-printer");
    // A picture: a red square beside a mid-grey one.
    std::string ppm = "P6\n200 100\n255\n";
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) ppm += x < 100 ? std::string("\xff\x00\x00", 3) : std::string(3, '\x80');
    coretest::WriteFileBytes(root_ + "/picture.ppm", ppm.data(), ppm.size());
  }
  // The Colour page (the third) of the printer's sheet played by `script`,
  // OK, and the picture printed: the job as the device would read it.
  jobstream::PrinterJob Print(const std::string& script) {
    const std::string text = "dialog \"" + std::string(kPrinter) + "\"\npage 2\n" + script + "click OK\n";
    coretest::WriteFileBytes(root_ + "/colour.script", text.data(), text.size());
    EXPECT_EQ(
        pagetest::RunProgram(root_, "mfp-printer", {"properties", kPrinter, "--script", root_ + "/colour.script"}), 0)
        << pagetest::ProgramOutput(root_, "mfp-printer");
    EXPECT_EQ(pagetest::RunProgram(root_, "mfp-lp", {"-d", kPrinter, "-q", root_ + "/picture.ppm"}), 0)
        << pagetest::ProgramOutput(root_, "mfp-lp");
    std::string path;
    mfp::MapPath("C:\\OUT\\COLOUR.PRN", path);
    const std::string bytes = coretest::ReadFileText(path);
    jobstream::PrinterJob job;
    std::vector<jobstream::Problem> problems;
    jobstream::ParsePrinterJob(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), job, problems);
    EXPECT_TRUE(problems.empty()) << problems.front().text;
    EXPECT_TRUE(job.endOfJob);
    return job;
  }
  static long Ink(const jobstream::Band& band) {
    long n = 0;
    for (const jobstream::Plane& plane : band.planes)
      for (int y = 0; y < plane.image.height; ++y)
        for (int x = 0; x < plane.image.width; ++x) n += plane.image.Get(x, y);
    return n;
  }
};

TEST_F(ColourJobTest, TheColourPagesChoicesShapeTheJobStream) {
  const struct {
    const char* what;
    const char* script;
    size_t planes;
    long resolution;
  } cases[] = {
      {"colour at 600 dpi", "click 1208\nselect 1304 \"600 dpi\"\n", 4, 600},
      {"colour at 300 dpi", "click 1208\nselect 1304 \"300 dpi\"\n", 4, 300},
      {"monochrome at 600 dpi", "click 1209\nselect 1304 \"600 dpi\"\nset 1531 \"0\"\n", 1, 600},
      {"monochrome at 300 dpi", "click 1209\nselect 1304 \"300 dpi\"\nset 1531 \"0\"\n", 1, 300},
      {"colour at 600 dpi", "click 1208\nselect 1304 \"600 dpi\"\n", 4, 600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const jobstream::PrinterJob job = Print(c.script);
    ASSERT_EQ(job.bands.size(), 1u);
    EXPECT_EQ(job.bands[0].planes.size(), c.planes);
    EXPECT_EQ(job.bands[0].planeMode, int(c.planes));
    EXPECT_EQ(job.resolution, c.resolution);
    EXPECT_GT(Ink(job.bands[0]), 1000) << "the picture's ink";
  }
  // The brightness lightens the page: the same picture takes less ink.
  const jobstream::PrinterJob plain = Print("click 1209\nselect 1304 \"600 dpi\"\nset 1531 \"0\"\n");
  const jobstream::PrinterJob light = Print("click 1209\nselect 1304 \"600 dpi\"\nset 1531 \"40\"\n");
  ASSERT_EQ(plain.bands.size(), 1u);
  ASSERT_EQ(light.bands.size(), 1u);
  EXPECT_LT(Ink(light.bands[0]), Ink(plain.bands[0]));
}

}  // namespace
