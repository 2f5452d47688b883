// ocmfax: header, destinations, page frames, image blocks and the end of
// the job, checked byte for byte and through the dump tool.
#include "jobstream.h"
#include "ocm_test_support.h"

using imo::Raster;

namespace {

class FaxJob : public ocmtest::ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    ASSERT_TRUE(driver.Load("ocmfax.dll"));
    ASSERT_EQ(driver.Initialize("x"), IMO_OK);
  }
  std::string Out() const { return ocmtest::Bytes(driver.written); }
  // One document of `pages` small pages.
  void Document(const ui16::ocm_data& data, int pages = 1) {
    ASSERT_EQ(driver.DocBegin(false, 1, &data, sizeof data), IMO_OK);
    const Raster page = imo::TextLikePage(1696, 600);
    for (int p = 0; p < pages; ++p) {
      ASSERT_EQ(driver.SheetBegin(200, 200, 8480, 3000), IMO_OK);
      ASSERT_EQ(driver.Band(RECT{0, 0, page.width, page.height}, {&page}), IMO_OK);
      ASSERT_EQ(driver.SheetEnd(), IMO_OK);
    }
    ASSERT_EQ(driver.DocEnd(), IMO_OK);
  }
  jobstream::FaxJob Parse(std::vector<jobstream::Problem>& problems) {
    jobstream::FaxJob job;
    jobstream::ParseFaxJob(driver.written.data(), driver.written.size(), job, problems);
    return job;
  }
  imo::ModuleDriver driver;
};

TEST_F(FaxJob, GoldenJob) {
  Document(ocmtest::JobData({"+49 30 1234-5", "0800 555 0199"}), 2);
  ASSERT_EQ(driver.JobEnd(), IMO_OK);
  ocmtest::ExpectGolden("fax_job.txt", ocmtest::Transcript(driver.written));
}

TEST_F(FaxJob, DestinationsAreDialableAndBounded) {
  std::vector<std::string> numbers(50);
  for (int i = 0; i < 50; ++i) numbers[i] = "555 " + std::to_string(1000 + i);
  numbers[3] = "12\r\n@PJL SET \"X\" = 1\x1B%-12345X";  // an attempt to add PJL commands
  ui16::ocm_data data = ocmtest::JobData(numbers);
  std::memset(data.ReceiveInfo[7].Fax, '7', 64);  // a slot without its zero
  data.ReceiveInfoCount = 60;                     // more than the record holds
  Document(data);
  ASSERT_EQ(driver.JobEnd(), IMO_OK);
  std::vector<jobstream::Problem> problems;
  const jobstream::FaxJob job = Parse(problems);
  EXPECT_TRUE(problems.empty()) << problems[0].text;
  ASSERT_EQ(job.destinations.size(), 50u);
  EXPECT_EQ(job.faxCount, 50);
  EXPECT_EQ(job.destinations[0], "5551000");
  EXPECT_EQ(job.destinations[3], "121-12345");  // only what a dial string holds
  EXPECT_EQ(job.destinations[7], std::string(64, '7'));
  EXPECT_EQ(Out().find("\"X\""), std::string::npos);
}

TEST_F(FaxJob, OneDestinationAndNoneRefused) {
  Document(ocmtest::JobData({"0123 456 789"}));
  EXPECT_NE(Out().find("@PJL SET FAXCOUNT = 1\r\n@PJL SET FAXTEL = 0123456789\r\n"), std::string::npos);

  imo::ModuleDriver none;
  ASSERT_TRUE(none.Load("ocmfax"));
  ASSERT_EQ(none.Initialize("x"), IMO_OK);
  const ui16::ocm_data empty = ocmtest::JobData({});
  EXPECT_EQ(none.DocBegin(false, 1, &empty, sizeof empty), IMO_ERROR_INPUT_SIZE);
  const ui16::ocm_data blanks = ocmtest::JobData({"   ", "\r\n"});
  EXPECT_EQ(none.DocBegin(false, 1, &blanks, sizeof blanks), IMO_ERROR_INPUT_SIZE);
  EXPECT_EQ(none.DocBegin(false, 1, &blanks, 918), IMO_ERROR_INPUT_SIZE);  // only the printer's part
  EXPECT_EQ(none.DocBegin(false, 1, nullptr, 0), IMO_ERROR_INPUT_SIZE);
  EXPECT_TRUE(none.written.empty());
  EXPECT_TRUE(none.HasMessage("OEM data ignored, missing or invalid size; uSize: 918 (vs. 4122)"));
  EXPECT_EQ(none.DocAbort(), IMO_OK);  // no job was opened: nothing to cancel
  EXPECT_TRUE(none.written.empty());
}

TEST_F(FaxJob, CopiesShareOneHeaderAndOneEnd) {
  for (uint16_t copies : {3, 0}) {  // 0 copies is taken as one
    driver.written.clear();
    const ui16::ocm_data data = ocmtest::JobData({"123"}, copies);
    const int documents = copies ? copies : 1;
    for (int d = 0; d < documents; ++d) Document(data);
    ASSERT_EQ(driver.JobEnd(), IMO_OK);
    const std::string out = Out();
    std::vector<jobstream::Problem> problems;
    const jobstream::FaxJob job = Parse(problems);
    EXPECT_TRUE(problems.empty()) << problems[0].text;
    EXPECT_EQ(job.pages.size(), static_cast<size_t>(documents));
    EXPECT_EQ(out.find("DRIVERTYPE"), out.rfind("DRIVERTYPE")) << copies;
    EXPECT_EQ(out.find("@PJL EOJ"), out.rfind("@PJL EOJ")) << copies;
    // The last page's end comes before the end of the job.
    const std::string tail = "@PJL SET PAGESTATUS = END\r\n@PJL EOJ\r\n\x1B%-12345X\r\n";
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail) << copies;
  }
}

TEST_F(FaxJob, CancelIsSentAndClosesTheJob) {
  const ui16::ocm_data data = ocmtest::JobData({"123"});
  ASSERT_EQ(driver.DocBegin(false, 1, &data, sizeof data), IMO_OK);
  ASSERT_EQ(driver.SheetBegin(200, 200, 8480, 1000), IMO_OK);
  ASSERT_EQ(driver.DocAbort(), IMO_OK);
  const std::string out = Out();
  const std::string tail = "@PJL SET JOBSTATUS = CANCEL\r\n\x1B%-12345X\r\n";
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
  EXPECT_NE(out.find("PAGESTATUS = START"), std::string::npos);  // buffered lines went out first
  // The next job of the same loaded module starts with its own header.
  driver.written.clear();
  Document(data);
  EXPECT_EQ(Out().rfind("\x1B%-12345X@PJL\r\n", 0), 0u);
}

TEST_F(FaxJob, ImageBlocksAreFullAndNeverEmpty) {
  // A dense page makes several 32768-byte blocks.
  const ui16::ocm_data data = ocmtest::JobData({"123"});
  ASSERT_EQ(driver.DocBegin(false, 1, &data, sizeof data), IMO_OK);
  Raster noise(1728, 2000);
  unsigned seed = 5;
  for (auto& byte : noise.bits) byte = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
  ASSERT_EQ(driver.SheetBegin(200, 200, 8640, 10000), IMO_OK);
  ASSERT_EQ(driver.Band(RECT{0, 0, noise.width, noise.height}, {&noise}), IMO_OK);
  ASSERT_EQ(driver.SheetEnd(), IMO_OK);
  ASSERT_EQ(driver.DocEnd(), IMO_OK);
  std::vector<jobstream::Problem> problems;
  const jobstream::FaxJob job = Parse(problems);
  EXPECT_TRUE(problems.empty()) << problems[0].text;
  ASSERT_EQ(job.pages.size(), 1u);
  const std::vector<size_t>& blocks = job.pages[0].blockSizes;
  ASSERT_GT(blocks.size(), 2u);
  for (size_t i = 0; i + 1 < blocks.size(); ++i) EXPECT_EQ(blocks[i], 32768u);
  EXPECT_GT(blocks.back(), 0u);
  EXPECT_NE(Out().find("@PJL SET IMAGELEN = 32768\r\n"), std::string::npos);
  EXPECT_TRUE(job.pages[0].bands[0].SamePixels(noise));
}

TEST_F(FaxJob, BlankSheetsAndScreensByResolution) {
  ui16::ocm_data data = ocmtest::JobData({"123"});
  for (int dpi : {300, 200}) {
    imo::ModuleDriver d;
    ASSERT_TRUE(d.Load("ocmfax"));
    ASSERT_EQ(d.Initialize("x"), IMO_OK);
    data.sXResolution = static_cast<int16_t>(dpi);
    ASSERT_EQ(d.DocBegin(false, 1, &data, sizeof data), IMO_OK);
    // 300 dpi takes the 8x8 screen (resource 104), others the 16x16 one (105):
    // the faintest ink sets one cell of 64, or two of 256.
    std::vector<Raster> planes;
    ASSERT_EQ(d.Halftone(std::vector<uint8_t>(32 * 32, 2), 32, 32, false, planes), IMO_OK);
    int ink = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) ink += planes[0].Get(x, y);
    EXPECT_EQ(ink, dpi == 300 ? 16 : 8) << dpi;
    ASSERT_EQ(d.SheetBlank(200, 200, 8480, 1000, 0, "", true), IMO_OK);
    ASSERT_EQ(d.DocEnd(), IMO_OK);
    std::vector<jobstream::Problem> problems;
    jobstream::FaxJob job;
    jobstream::ParseFaxJob(d.written.data(), d.written.size(), job, problems);
    EXPECT_TRUE(problems.empty()) << problems[0].text;
    ASSERT_EQ(job.pages.size(), 1u);
    EXPECT_EQ(job.pages[0].bands.size(), 2u);  // duplex: two blank bands
    EXPECT_EQ(job.pages[0].bands[0].InkBytes(), 0u);
  }
}

}  // namespace
