// Known rasters through each module and back through the dump tool's
// decoder, pixel for pixel; planes also decoded by jbigkit's own jbgtopbm.
#include "../../../../platform/tests/helpers/program_run.h"
#include "jobstream.h"
#include "ocm_test_support.h"

using imo::Raster;

namespace {

// Gives one coded plane to an outside decoder: writes it to plane.jbg, runs the tool on it and
// reads the PBM it leaves. The tool is a parameter because the printer test needs jbgtopbm and the
// fax test jbgtopbm85. Both file names are fixed, so a second call in the same directory
// overwrites the first call's files. Failures use EXPECT, because gtest's ASSERT macros cannot
// stand in a function that returns a value.
Raster DecodeWithJbgtopbm(const std::string& tool, const std::string& dir, const std::vector<uint8_t>& bie) {
  const std::string in = dir + "/plane.jbg", out = dir + "/plane.pbm";
  jobstream::WriteFile(in, std::string(bie.begin(), bie.end()));
  Raster raster;
  EXPECT_EQ(mfp::test::RunPathProgram({tool, in, out}), 0);
  const std::vector<uint8_t> pbm = ocmtest::ReadAll(out);
  EXPECT_TRUE(imo::ReadPbm(std::string(pbm.begin(), pbm.end()), raster));
  return raster;
}

class RoundTrip : public ocmtest::ModuleTest {};

// A page maker takes the driver because the ramp is screened by the module under test; the two
// drawn pages ignore it. Both tests call it after DocBegin.
struct PageCase {
  const char* name;
  Raster (*make)(imo::ModuleDriver&);
};

Raster TextPage(imo::ModuleDriver&) { return imo::TextLikePage(1696, 1100, 7); }
Raster Blank(imo::ModuleDriver&) { return imo::BlankPage(1696, 1100); }
// A gray ramp screened to one plane, hence planes[0]. At 400 rows it is shorter than the other
// pages' 1100, which leaves the fax test a second band of 100 rows.
Raster Ramp(imo::ModuleDriver& driver) {
  std::vector<Raster> planes;
  EXPECT_EQ(driver.Halftone(imo::GrayRamp(1696, 400), 1696, 400, false, planes), IMO_OK);
  return planes[0];
}

const PageCase kPages[] = {{"text", TextPage}, {"blank", Blank}, {"ramp", Ramp}};

TEST_F(RoundTrip, PrinterPagesComeBackPixelForPixel) {
  for (const PageCase& c : kPages) {
    // A new driver for each page, so that driver.written holds this page's job and no other.
    imo::ModuleDriver driver;
    ASSERT_TRUE(driver.Load("ocmprn.dll"));
    ASSERT_EQ(driver.Initialize("x"), IMO_OK);
    ASSERT_EQ(driver.DocBegin(false, 1, nullptr, 0), IMO_OK);
    const Raster page = c.make(driver);
    ASSERT_EQ(driver.Page(page, 200, 200, 8500, 11000, 16, 16), IMO_OK);
    ASSERT_EQ(driver.DocEnd(), IMO_OK);
    ASSERT_EQ(driver.JobEnd(), IMO_OK);
    jobstream::PrinterJob job;
    std::vector<jobstream::Problem> problems;
    jobstream::ParsePrinterJob(driver.written.data(), driver.written.size(), job, problems);
    // gtest evaluates the streamed text only when the check fails, so problems[0] is not touched
    // while the list is empty.
    ASSERT_TRUE(problems.empty()) << c.name << ": " << problems[0].text;
    ASSERT_EQ(job.bands.size(), 1u);
    const Raster& back = job.bands[0].planes[0].image;
    // The decoded plane may be larger than the source, so only the page's own area is compared
    // with it. The outside decoder's result is then compared with the uncropped plane, which makes
    // both decoders agree beyond the page area too.
    EXPECT_TRUE(back.Crop(0, 0, page.width, page.height).SamePixels(page)) << c.name;
    EXPECT_TRUE(DecodeWithJbgtopbm("jbgtopbm", root_, job.bands[0].planes[0].bie).SamePixels(back)) << c.name;
  }
}

TEST_F(RoundTrip, ColourJobHasFourPlanes) {
  imo::ModuleDriver driver;
  ASSERT_TRUE(driver.Load("ocmprn.dll"));
  ASSERT_EQ(driver.Initialize("x"), IMO_OK);
  ASSERT_EQ(driver.DocBegin(true, 1, nullptr, 0), IMO_OK);
  // Four ramps, one ink each, screened by the colour set.
  const int width = 512, height = 256;
  std::vector<uint8_t> cmyk(static_cast<size_t>(width) * height * 4, 0);
  // Each 64 rows ink one of the four interleaved bytes, rising from 0 to 255 across the width. At
  // x 300, y 130 the byte is 130 / 64 = 2 and its value 300 / 2 = 150.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) cmyk[(static_cast<size_t>(y) * width + x) * 4 + y / 64] = static_cast<uint8_t>(x / 2);
  std::vector<Raster> planes;
  ASSERT_EQ(driver.Halftone(cmyk, width, height, true, planes), IMO_OK);
  ASSERT_EQ(driver.SheetBegin(600, 600, 8500, 11000), IMO_OK);
  ASSERT_EQ(driver.Band(RECT{64, 64, 64 + width, 64 + height}, {&planes[0], &planes[1], &planes[2], &planes[3]}),
            IMO_OK);
  ASSERT_EQ(driver.SheetEnd(), IMO_OK);
  ASSERT_EQ(driver.JobEnd(), IMO_OK);
  jobstream::PrinterJob job;
  std::vector<jobstream::Problem> problems;
  jobstream::ParsePrinterJob(driver.written.data(), driver.written.size(), job, problems);
  ASSERT_TRUE(problems.empty()) << problems[0].text;
  ASSERT_EQ(job.bands.size(), 1u);
  ASSERT_EQ(job.bands[0].planes.size(), 4u);
  // Halftone returns the planes in the input's byte order, while the job numbers them the other
  // way round: id 0 is compared with planes[3].
  const int planeOfId[4] = {3, 2, 1, 0};  // id 0 black, 1 yellow, 2 magenta, 3 cyan
  for (const jobstream::Plane& plane : job.bands[0].planes) {
    const Raster& source = planes[planeOfId[plane.id]];
    EXPECT_TRUE(plane.image.Crop(0, 0, width, height).SamePixels(source)) << "plane id " << plane.id;
    // Without this, two empty planes would match and the test would pass with an ink lost.
    EXPECT_GT(source.InkBytes(), 0u);
  }
  const jobstream::RgbImage picture = jobstream::BandPicture(job.bands[0]);
  EXPECT_TRUE(jobstream::WritePng(root_ + "/colour.png", picture));
}

TEST_F(RoundTrip, FaxPagesComeBackPixelForPixel) {
  for (const PageCase& c : kPages) {
    imo::ModuleDriver driver;
    ASSERT_TRUE(driver.Load("ocmfax.dll"));
    ASSERT_EQ(driver.Initialize("x"), IMO_OK);
    // The fax module refuses a document without a destination, so this test passes job data where
    // the printer test passes none.
    const ui16::ocm_data data = ocmtest::JobData({"0123 456"});
    ASSERT_EQ(driver.DocBegin(false, 1, &data, sizeof data), IMO_OK);
    const Raster page = c.make(driver);
    // Two bands stacked on the page.
    ASSERT_EQ(driver.SheetBegin(200, 200, 8480, 11000), IMO_OK);
    // The split at row 300 gives bands of 300 and 800 rows, or 300 and 100 for the ramp. Both
    // crops are named because Band is given their addresses.
    const Raster top = page.Crop(0, 0, page.width, 300), rest = page.Crop(0, 300, page.width, page.height - 300);
    ASSERT_EQ(driver.Band(RECT{0, 0, page.width, 300}, {&top}), IMO_OK);
    ASSERT_EQ(driver.Band(RECT{0, 300, page.width, page.height}, {&rest}), IMO_OK);
    ASSERT_EQ(driver.SheetEnd(), IMO_OK);
    ASSERT_EQ(driver.DocEnd(), IMO_OK);
    ASSERT_EQ(driver.JobEnd(), IMO_OK);
    jobstream::FaxJob job;
    std::vector<jobstream::Problem> problems;
    jobstream::ParseFaxJob(driver.written.data(), driver.written.size(), job, problems);
    ASSERT_TRUE(problems.empty()) << c.name << ": " << problems[0].text;
    ASSERT_EQ(job.pages.size(), 1u);
    ASSERT_EQ(job.pages[0].bands.size(), 2u);
    EXPECT_TRUE(jobstream::FaxPagePicture(job.pages[0]).SamePixels(page)) << c.name;
    // The first band as the fax profile's own decoder reads it.
    size_t used = 0;
    Raster first;
    std::string error;
    // The page's data holds more than the first band, so the decoder reports in used how many
    // bytes that band took. Just those bytes go to the outside tool, and its answer is compared
    // with the top crop alone.
    ASSERT_TRUE(jobstream::DecodeBie(job.pages[0].data.data(), job.pages[0].data.size(), first, used, error));
    const std::vector<uint8_t> bie(job.pages[0].data.begin(), job.pages[0].data.begin() + used);
    EXPECT_TRUE(DecodeWithJbgtopbm("jbgtopbm85", root_, bie).SamePixels(top)) << c.name;
  }
}

TEST_F(RoundTrip, DumpToolWritesPagesAndReportsDamage) {
  imo::ModuleDriver driver;
  ASSERT_TRUE(driver.Load("ocmprn.dll"));
  ASSERT_EQ(driver.Initialize("x"), IMO_OK);
  ASSERT_EQ(driver.DocBegin(false, 1, nullptr, 0), IMO_OK);
  const Raster page = imo::TextLikePage(800, 600);
  ASSERT_EQ(driver.Page(page, 200, 200, 8500, 11000, 16, 16), IMO_OK);
  // No DocEnd comes first here; the job must still be complete enough for the tool to exit with 0.
  ASSERT_EQ(driver.JobEnd(), IMO_OK);
  const std::string tool = std::string(std::getenv("MFP_BUILD_DIR")) + "/bin/jobdump";
  jobstream::WriteFile(root_ + "/job.prn", ocmtest::Bytes(driver.written));
  EXPECT_EQ(mfp::test::RunPathProgram({tool, "--out", root_, "--pbm", root_ + "/job.prn"}), 0);
  Raster back;
  const std::vector<uint8_t> pbm = ocmtest::ReadAll(root_ + "/page-001.pbm");
  ASSERT_TRUE(imo::ReadPbm(std::string(pbm.begin(), pbm.end()), back));
  EXPECT_TRUE(back.Crop(0, 0, 800, 600).SamePixels(page));
  EXPECT_FALSE(ocmtest::ReadAll(root_ + "/page-001.png").empty());

  std::string damaged = ocmtest::Bytes(driver.written);
  // Half the stream is cut off. The tool must tell this by exit status 1, where the whole job gave
  // 0.
  damaged.resize(damaged.size() / 2);
  jobstream::WriteFile(root_ + "/cut.prn", damaged);
  EXPECT_EQ(mfp::test::RunPathProgram({tool, root_ + "/cut.prn"}), 1);
}

}  // namespace
