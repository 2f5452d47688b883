// ocmfax: header, destinations, page frames, image blocks and the end of
// the job, checked byte for byte and through the dump tool.
#include "jobstream.h"
#include "ocm_test_support.h"

using imo::Raster;

namespace {

// Each test gets its own module, loaded in SetUp. The fixture shares its name with
// jobstream::FaxJob, the parsed job, so the tests write the latter with its namespace.
class FaxJob : public ocmtest::ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    ASSERT_TRUE(ocmtest::Ready(driver, "ocmfax.dll"));
  }
  std::string Out() const { return ocmtest::Bytes(driver.written); }
  // One document of `pages` small pages.
  void Document(const ui16::ocm_data& data, int pages = 1) {
    // An ASSERT that fails in a helper leaves only the helper; the calling test goes on and meets
    // the failure in its later checks.
    ASSERT_EQ(driver.DocBegin(false, 1, &data, sizeof data), IMO_OK);
    const Raster page = imo::TextLikePage(1696, 600);
    for (int p = 0; p < pages; ++p) {
      ASSERT_EQ(driver.SheetBegin(200, 200, 8480, 3000), IMO_OK);
      ASSERT_EQ(driver.Band(RECT{0, 0, page.width, page.height}, {&page}), IMO_OK);
      ASSERT_EQ(driver.SheetEnd(), IMO_OK);
    }
    // JobEnd is left to the caller, so that a test can add further documents to the job or look at
    // one that is still open.
    ASSERT_EQ(driver.DocEnd(), IMO_OK);
  }
  // Reads everything written so far by the fixture's own driver. Tests with a local driver have to
  // call the parser themselves.
  jobstream::FaxJob Parse(std::vector<jobstream::Problem>& problems) {
    jobstream::FaxJob job;
    jobstream::ParseFaxJob(driver.written.data(), driver.written.size(), job, problems);
    return job;
  }
  imo::ModuleDriver driver;
};

// Two destinations and two pages, so the stored transcript shows how both header lines and page
// frames repeat.
TEST_F(FaxJob, GoldenJob) {
  Document(ocmtest::JobData({"+49 30 1234-5", "0800 555 0199"}), 2);
  ASSERT_EQ(driver.JobEnd(), IMO_OK);
  ocmtest::ExpectGolden("fax_job.txt", ocmtest::Transcript(driver.written));
}

TEST_F(FaxJob, DestinationsAreBounded) {
  std::vector<std::string> numbers(50);
  // "555 1000" to "555 1049", one for each of the 50 places in the record; they are expected back
  // without the blank.
  for (int i = 0; i < 50; ++i) numbers[i] = "555 " + std::to_string(1000 + i);
  ui16::ocm_data data = ocmtest::JobData(numbers);
  // With no zero in its 64 bytes, the number must end at the edge of its slot and not run on into
  // the next one.
  std::memset(data.ReceiveInfo[7].Fax, '7', 64);  // a slot without its zero
  data.ReceiveInfoCount = 60;                     // more than the record holds
  Document(data);
  ASSERT_EQ(driver.JobEnd(), IMO_OK);
  std::vector<jobstream::Problem> problems;
  const jobstream::FaxJob job = Parse(problems);
  EXPECT_TRUE(problems.empty()) << problems[0].text;
  ASSERT_EQ(job.destinations.size(), 50u);
  // The count in the header is cut to 50 together with the list; a header still saying 60 would
  // not match its numbers.
  EXPECT_EQ(job.faxCount, 50);
  EXPECT_EQ(job.destinations[0], "5551000");
  EXPECT_EQ(job.destinations[7], std::string(64, '7'));
}

// A number is sent as given, without its blanks, or the document is
// refused: nothing is written and the log names the number.
TEST_F(FaxJob, NumbersAreSentAsGivenOrRefused) {
  // Each case has either a sent or a logged text, never both. Of the separators tried, the blank
  // is dropped and the tab refused; a capital P passes and a small one does not. Control
  // characters appear in the log as codes, such as \x0D\x0A for a line break. A break inside a
  // number would otherwise end its FAXTEL line early and turn the rest into a line of its own.
  const struct {
    const char* number;
    const char* sent;  // nullptr: refused
    const char* logged;
  } cases[] = {
      {"0800 555 0199", "08005550199", nullptr},
      {"+49 (30) 1234-5", "+49(30)1234-5", nullptr},
      {"9,,P555*0100#", "9,,P555*0100#", nullptr},
      {"1-800-FLOWERS", nullptr, "pNumber: 1-800-FLOWERS"},
      {"555 0101 ext. 12", nullptr, "pNumber: 555 0101 ext. 12"},
      {"9w555 0100", nullptr, "pNumber: 9w555 0100"},
      {"9p5550100", nullptr, "pNumber: 9p5550100"},
      {"555\t0100", nullptr, "pNumber: 555\\x090100"},
      {"12\r\n@PJL SET \"X\" = 1\x1B%-12345X", nullptr, "pNumber: 12\\x0D\\x0A@PJL SET \"X\" = 1\\x1B%-12345X"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    imo::ModuleDriver d;
    ASSERT_TRUE(ocmtest::Ready(d, "ocmfax"));
    // The tested number comes second, after a good one. A refusal must therefore name index 1, and
    // the good number must not be sent alone.
    const ui16::ocm_data data = ocmtest::JobData({"123", c.number});
    const int begun = d.DocBegin(false, 1, &data, sizeof data);
    if (!c.sent) {
      EXPECT_EQ(begun, IMO_ERROR_REFUSED);
      EXPECT_TRUE(d.written.empty());
      EXPECT_TRUE(d.HasMessage("the document is refused; uIndex: 1, " + std::string(c.logged)));
      continue;
    }
    ASSERT_EQ(begun, IMO_OK);
    ASSERT_EQ(d.DocEnd(), IMO_OK);
    // The search text spans three lines, so the count and both numbers must follow each other
    // directly and in the order given.
    const std::string expected = "@PJL SET FAXCOUNT = 2\r\n@PJL SET FAXTEL = 123\r\n@PJL SET FAXTEL = " +
                                 std::string(c.sent) + "\r\n";
    EXPECT_NE(ocmtest::Bytes(d.written).find(expected), std::string::npos) << ocmtest::Transcript(d.written);
  }
}

TEST_F(FaxJob, FaxesWithoutDestinationsAreRefused) {
  const ui16::ocm_data none = ocmtest::JobData({}), blanks = ocmtest::JobData({"   ", ""});
  // The count in the log is that of the entries given, so two blank numbers show as 2 and not 0.
  // The last two cases fail earlier, on the size: 918 bytes of the very same record give
  // IMO_ERROR_INPUT_SIZE, not a refusal.
  const struct {
    const char* what;
    const void* data;
    DWORD size;
    int result;
    const char* logged;
  } cases[] = {
      {"no destination", &none, sizeof none, IMO_ERROR_REFUSED,
       "No fax destinations; the document is refused; uCount: 0"},
      {"blank numbers", &blanks, sizeof blanks, IMO_ERROR_REFUSED, "uCount: 2"},
      {"only the printer's part", &blanks, 918, IMO_ERROR_INPUT_SIZE,
       "OEM data ignored, missing or invalid size; uSize: 918 (vs. 4122)"},
      {"no job data", nullptr, 0, IMO_ERROR_INPUT_SIZE, "uSize: 0 (vs. 4122)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    imo::ModuleDriver d;
    ASSERT_TRUE(ocmtest::Ready(d, "ocmfax"));
    EXPECT_EQ(d.DocBegin(false, 1, c.data, c.size), c.result);
    EXPECT_TRUE(d.HasMessage(c.logged));
    EXPECT_EQ(d.DocAbort(), IMO_ERROR_REFUSED);  // no job was opened: nothing to cancel
    EXPECT_TRUE(d.written.empty());
  }
  // The refused drivers were local to the loop. The fixture's own module takes a good number as
  // usual and counts one destination.
  Document(ocmtest::JobData({"0123 456 789"}));
  EXPECT_NE(Out().find("@PJL SET FAXCOUNT = 1\r\n@PJL SET FAXTEL = 0123456789\r\n"), std::string::npos);
}

// After a refusal every slot fails and nothing more is written; a job that
// an earlier document opened is cancelled at once.
TEST_F(FaxJob, ARefusalIsSticky) {
  for (bool opened : {false, true}) {
    SCOPED_TRACE(opened ? "second document of an open job" : "first document");
    imo::ModuleDriver d;
    ASSERT_TRUE(ocmtest::Ready(d, "ocmfax"));
    if (opened) {
      // Two copies are announced, so the end of this first document leaves the job open for the
      // bad one to hit.
      const ui16::ocm_data good = ocmtest::JobData({"123"}, 2);
      ASSERT_EQ(d.DocBegin(false, 2, &good, sizeof good), IMO_OK);
      ASSERT_EQ(d.SheetBlank(200, 200, 8480, 1000), IMO_OK);
      ASSERT_EQ(d.DocEnd(), IMO_OK);
    }
    const ui16::ocm_data bad = ocmtest::JobData({"1-800-FLOWERS"}, 2);
    EXPECT_EQ(d.DocBegin(false, 2, &bad, sizeof bad), IMO_ERROR_REFUSED);
    // Taken after the refusal, so it includes the cancel lines when a job was open. The comparison
    // at the end of the loop then shows that none of the calls in between wrote a byte.
    const std::string before = ocmtest::Bytes(d.written);
    const std::string tail = opened ? "@PJL SET JOBSTATUS = CANCEL\r\n\x1B%-12345X\r\n" : "";
    ASSERT_GE(before.size(), tail.size());
    EXPECT_EQ(before.substr(before.size() - tail.size()), tail);

    // A good document and a real page, so that an error from DocBegin or Band can come only from
    // the earlier refusal and not from bad arguments.
    const ui16::ocm_data good = ocmtest::JobData({"123"});
    const Raster page = imo::TextLikePage(1696, 600);
    const RECT rect{0, 0, 1, 1};
    ImoBandRecord record{};
    record.format = IMO_BAND_ONE_PLANE;
    DWORD size = 4, answer = 0;
    const DWORD rgb = 0;
    BYTE gray = 0, flags = 0;
    void* c = d.context();
    const ImoSlots& s = d.slots();
    EXPECT_EQ(d.DocBegin(false, 1, &good, sizeof good), IMO_ERROR_REFUSED);
    EXPECT_EQ(d.SheetBegin(200, 200, 8480, 3000), IMO_ERROR_REFUSED);
    EXPECT_EQ(d.Band(RECT{0, 0, page.width, page.height}, {&page}), IMO_ERROR_REFUSED);
    EXPECT_EQ(s.BandBegin(c, 0, &rect, 0, 0, 0), IMO_ERROR_REFUSED);
    EXPECT_EQ(s.BandData(c, &record), IMO_ERROR_REFUSED);
    EXPECT_EQ(s.BandBlank(c, 0, 0), IMO_ERROR_REFUSED);
    EXPECT_EQ(s.BandEnd(c), IMO_ERROR_REFUSED);
    EXPECT_EQ(d.SheetEnd(), IMO_ERROR_REFUSED);
    EXPECT_EQ(d.SheetBlank(200, 200, 8480, 1000), IMO_ERROR_REFUSED);
    EXPECT_EQ(s.ColorConvert(c, 0, &flags, 0, &rgb, &gray), IMO_ERROR_REFUSED);
    EXPECT_EQ(s.GetInfo(c, IMO_INFO_CAPS, 0, nullptr, &size, &answer), IMO_ERROR_REFUSED);
    EXPECT_EQ(s.Status(c), IMO_ERROR_REFUSED);
    EXPECT_EQ(d.DocEnd(), IMO_ERROR_REFUSED);
    EXPECT_EQ(d.JobEnd(), IMO_ERROR_REFUSED);
    EXPECT_EQ(d.DocAbort(), IMO_ERROR_REFUSED);
    EXPECT_EQ(ocmtest::Bytes(d.written), before);
  }
  // The module's next job starts afresh.
  Document(ocmtest::JobData({"123"}));
  // rfind from position 0 can match only at the very start, so this asks whether the output begins
  // with the job header.
  EXPECT_EQ(Out().rfind("\x1B%-12345X@PJL\r\n", 0), 0u);
}

TEST_F(FaxJob, CopiesShareOneHeaderAndOneEnd) {
  // With 3 the job takes three documents carrying the same data; with 0 it takes one. Both rounds
  // share one module, so the second also shows that a finished job leaves nothing behind.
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
    // The first and the last occurrence are at the same place only if the text is not repeated. A
    // header or an end written once per copy would pull them apart.
    EXPECT_EQ(out.find("DRIVERTYPE"), out.rfind("DRIVERTYPE")) << copies;
    EXPECT_EQ(out.find("@PJL EOJ"), out.rfind("@PJL EOJ")) << copies;
    // The last page's end comes before the end of the job.
    const std::string tail = "@PJL SET PAGESTATUS = END\r\n@PJL EOJ\r\n\x1B%-12345X\r\n";
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail) << copies;
  }
}

// A job that gets fewer documents than its copies is closed by the job end.
TEST_F(FaxJob, JobEndClosesAJobStillOpen) {
  // Two copies are announced but one document arrives, so DocEnd cannot close the job and JobEnd
  // has to write the ending.
  Document(ocmtest::JobData({"123"}, 2));
  ASSERT_EQ(driver.JobEnd(), IMO_OK);
  const std::string out = Out();
  const std::string tail = "@PJL SET PAGESTATUS = END\r\n@PJL EOJ\r\n\x1B%-12345X\r\n";
  ASSERT_GE(out.size(), tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
  EXPECT_EQ(out.find("@PJL EOJ"), out.rfind("@PJL EOJ"));
  std::vector<jobstream::Problem> problems;
  Parse(problems);
  EXPECT_TRUE(problems.empty()) << problems[0].text;
  // Closed: a second job end adds nothing, and the next job has its header.
  ASSERT_EQ(driver.JobEnd(), IMO_OK);
  EXPECT_EQ(Out(), out);
  driver.written.clear();
  Document(ocmtest::JobData({"123"}));
  EXPECT_EQ(Out().rfind("\x1B%-12345X@PJL\r\n", 0), 0u);
}

TEST_F(FaxJob, CancelIsSentAndClosesTheJob) {
  const ui16::ocm_data data = ocmtest::JobData({"123"});
  ASSERT_EQ(driver.DocBegin(false, 1, &data, sizeof data), IMO_OK);
  // The sheet is still open when the abort comes: neither SheetEnd nor DocEnd is called, and the
  // cancel lines must be the last thing sent.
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
  // A fixed seed gives the same noise on every run, and unsigned arithmetic wraps by definition.
  // From seed 5 the first state is 1222621274; shifted right by 16 it is 18655, whose low byte is
  // 223. Noise hardly compresses, so the 1728 / 8 * 2000 = 432000 bytes of pixels fill several
  // blocks.
  for (auto& byte : noise.bits) byte = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
  ASSERT_EQ(driver.SheetBegin(200, 200, 8640, 10000), IMO_OK);
  ASSERT_EQ(driver.Band(RECT{0, 0, noise.width, noise.height}, {&noise}), IMO_OK);
  ASSERT_EQ(driver.SheetEnd(), IMO_OK);
  ASSERT_EQ(driver.DocEnd(), IMO_OK);
  std::vector<jobstream::Problem> problems;
  // JobEnd has not been called: the end of the only document must already have left a stream that
  // parses without problems.
  const jobstream::FaxJob job = Parse(problems);
  EXPECT_TRUE(problems.empty()) << problems[0].text;
  ASSERT_EQ(job.pages.size(), 1u);
  const std::vector<size_t>& blocks = job.pages[0].blockSizes;
  ASSERT_GT(blocks.size(), 2u);
  // Each block but the last must be full. The last may be shorter, so it is left out here and only
  // has to hold something.
  for (size_t i = 0; i + 1 < blocks.size(); ++i) EXPECT_EQ(blocks[i], 32768u);
  EXPECT_GT(blocks.back(), 0u);
  EXPECT_NE(Out().find("@PJL SET IMAGELEN = 32768\r\n"), std::string::npos);
  EXPECT_TRUE(job.pages[0].bands[0].SamePixels(noise));
}

TEST_F(FaxJob, BlankSheetsAndScreensByResolution) {
  ui16::ocm_data data = ocmtest::JobData({"123"});
  // The same job data is used twice with just the resolution changed, each time in a new module,
  // so the screen chosen for one job cannot carry over to the other.
  for (int dpi : {300, 200}) {
    imo::ModuleDriver d;
    ASSERT_TRUE(ocmtest::Ready(d, "ocmfax"));
    data.sXResolution = static_cast<int16_t>(dpi);
    ASSERT_EQ(d.DocBegin(false, 1, &data, sizeof data), IMO_OK);
    // 300 dpi takes the 8x8 screen (resource 104), others the 16x16 one (105):
    // the faintest ink sets one cell of 64, or two of 256.
    std::vector<Raster> planes;
    // The 32x32 area holds 16 cells of 8x8 with one dot each, 16 in all, or 4 cells of 16x16 with
    // two dots each, 8 in all. The dot count therefore tells which screen was used.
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
    // A duplex blank sheet still counts as one page; its two sides appear as two bands inside it.
    ASSERT_EQ(job.pages.size(), 1u);
    EXPECT_EQ(job.pages[0].bands.size(), 2u);  // duplex: two blank bands
    EXPECT_EQ(job.pages[0].bands[0].InkBytes(), 0u);
  }
}

}  // namespace
