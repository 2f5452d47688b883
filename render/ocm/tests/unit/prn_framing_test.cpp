// ocmprn's framing: header, sheet settings, band escapes, plane order and
// the code tables, checked byte for byte and through the dump tool.
#include "jobstream.h"
#include "ocm_test_support.h"
#include "win/memory.h"
#include "win/module.h"

using imo::Raster;

namespace {

// The framing as each call writes it: the serial road, where a band is
// coded and written when it ends (prn_parallel_test.cpp has the pool's).
class PrnFraming : public ocmtest::ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    setenv("MFP_ENCODER_THREADS", "1", 1);
    ASSERT_TRUE(ocmtest::Ready(driver, "ocmprn.dll"));
  }
  void TearDown() override {
    unsetenv("MFP_ENCODER_THREADS");
    ModuleTest::TearDown();
  }
  std::string Out() const { return ocmtest::Bytes(driver.written); }
  jobstream::PrinterJob Parse(std::vector<jobstream::Problem>& problems) {
    jobstream::PrinterJob job;
    jobstream::ParsePrinterJob(driver.written.data(), driver.written.size(), job, problems);
    return job;
  }
  imo::ModuleDriver driver;
};

Raster Box(int w, int h) {
  Raster r(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x < 3 || y < 3 || x >= w - 3 || y >= h - 3 || x == y) r.Set(x, y);
  return r;
}

TEST_F(PrnFraming, GoldenJob) {
  const Raster box = Box(200, 100);
  ASSERT_EQ(driver.DocBegin(false, 2, nullptr, 0), IMO_OK);
  ASSERT_EQ(driver.Page(box, 600, 600, 8500, 11000, 96, 120), IMO_OK);
  ASSERT_EQ(driver.Page(box, 600, 600, 8500, 11000, 96, 120), IMO_OK);  // nothing repeated
  ASSERT_EQ(driver.SheetBlank(600, 600, 8268, 11693, 258, "Thick", true), IMO_OK);
  ASSERT_EQ(driver.DocEnd(), IMO_OK);
  ASSERT_EQ(driver.JobEnd(), IMO_OK);
  ocmtest::ExpectGolden("prn_job.txt", ocmtest::Transcript(driver.written));
  std::vector<jobstream::Problem> problems;
  const jobstream::PrinterJob job = Parse(problems);
  EXPECT_TRUE(problems.empty()) << problems[0].text;
  ASSERT_EQ(job.bands.size(), 4u);  // two pages, then a duplex blank sheet of two sides
  EXPECT_TRUE(job.bands[0].planes[0].image.Crop(0, 0, 200, 100).SamePixels(box));
}

TEST_F(PrnFraming, JobHeaderOnceAndTrailer) {
  ASSERT_EQ(driver.DocBegin(false, 3, nullptr, 0), IMO_OK);
  ASSERT_EQ(driver.DocEnd(), IMO_OK);
  ASSERT_EQ(driver.DocBegin(false, 3, nullptr, 0), IMO_OK);  // a second document: no second header
  ASSERT_EQ(driver.DocEnd(), IMO_OK);
  ASSERT_EQ(driver.JobEnd(), IMO_OK);
  EXPECT_EQ(Out(),
            "\x1B%-12345X@PJL JOB NAME=\"TEST\"\r\n\x1B%-12345X@PJL ENTER LANGUAGE=GDI\r\n\x1B" "E\x1B&l3X"
            "\x0C\x1B" "E\x1B%-12345X@PJL EOJ\r\n\x1B%-12345X");
}

TEST_F(PrnFraming, TheJobIsNamedAfterTheDocumentMadeSafe) {
  const std::string longName(200, 'n'), cut(80, 'n');  // at most 80 characters
  const struct {
    const char* name;
    const char* line;
  } cases[] = {
      {nullptr, "TEST"},
      {longName.c_str(), cut.c_str()},
      {"", "TEST"},
      {"Quarterly report.txt", "Quarterly report.txt"},
      {"a\"b\r\n@PJL EOJ", "ab@PJL EOJ"},  // no quote ends the value, no line break starts a command
      {"\x01\x7F\"", "TEST"},                // nothing left
      {"Stra\xDF" "e", "Stra\xDF" "e"},          // Windows-1252 letters stay
  };
  for (const auto& c : cases) {
    imo::ModuleDriver d;
    ASSERT_TRUE(ocmtest::Ready(d, "ocmprn.dll"));
    ASSERT_EQ(d.DocBegin(false, 1, nullptr, 0, c.name), IMO_OK);
    ASSERT_EQ(d.JobEnd(), IMO_OK);
    const std::string out = ocmtest::Bytes(d.written);
    EXPECT_EQ(out.substr(0, out.find("\r\n")), std::string("\x1B%-12345X@PJL JOB NAME=\"") + c.line + "\"")
        << (c.name ? c.name : "(none)");
  }
}

TEST_F(PrnFraming, SheetSettingsWrittenOnChange) {
  ASSERT_EQ(driver.DocBegin(false, 1, nullptr, 0), IMO_OK);
  const struct {
    DWORD source;
    bool duplex;
  } sheets[] = {{257, false}, {1, false}, {258, false}, {258, true}, {9999, true}};
  for (const auto& sheet : sheets) {
    ASSERT_EQ(driver.SheetBegin(600, 600, 8500, 11000, sheet.source, "Plain", sheet.duplex), IMO_OK);
    ASSERT_EQ(driver.SheetEnd(), IMO_OK);
  }
  ASSERT_EQ(driver.JobEnd(), IMO_OK);
  std::vector<jobstream::Problem> problems;
  const jobstream::PrinterJob job = Parse(problems);
  EXPECT_TRUE(problems.empty()) << problems[0].text;
  EXPECT_EQ(job.resolution, 600);
  EXPECT_EQ(job.sourceSettings, (std::vector<long>{1, 2, 7}));  // 257 and 1 are both code 1
  EXPECT_EQ(job.duplexSettings, (std::vector<long>{0, 1}));
  EXPECT_EQ(job.bands.size(), 2u);  // a duplex sheet without bands gets one blank band
  EXPECT_NE(Out().find("\x1B*t600R\x1B&l0S\x1B&l1H"), std::string::npos);
}

TEST_F(PrnFraming, PaperMediaAndSourceTables) {
  struct Case {
    int width, height;
    const char* media;
    long code, orientation, mediaCode, customWidth, customHeight;
  } cases[] = {
      {8500, 11000, "Plain", 2, 0, 0, -1, -1},
      {11000, 8500, "transparency", 2, 1, 4, -1, -1},  // landscape Letter
      {8450, 10950, "THICK", 2, 0, 10, -1, -1},        // within 100 on both sides
      {8268, 11693, "Envelope", 26, 0, 11, -1, -1},
      {5120, 7280, "Glossy", 315, 0, 0, -1, -1},       // last row of the right column
      {5000, 5000, "Plain", 101, 0, 0, 3600, 3600},    // custom, in 1/720 inch
  };
  ASSERT_EQ(driver.DocBegin(false, 1, nullptr, 0), IMO_OK);
  const Raster mark = Box(64, 8);
  for (const Case& c : cases) {
    ASSERT_EQ(driver.SheetBegin(300, 300, c.width, c.height, 257, c.media), IMO_OK);
    ASSERT_EQ(driver.Band(RECT{32, 32, 96, 40}, {&mark}), IMO_OK);
    ASSERT_EQ(driver.SheetEnd(), IMO_OK);
  }
  ASSERT_EQ(driver.JobEnd(), IMO_OK);
  std::vector<jobstream::Problem> problems;
  const jobstream::PrinterJob job = Parse(problems);
  EXPECT_TRUE(problems.empty()) << problems[0].text;
  ASSERT_EQ(job.bands.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const jobstream::Band& band = job.bands[i];
    EXPECT_EQ(band.paperCode, c.code) << c.width << "x" << c.height;
    EXPECT_EQ(band.orientation, c.orientation) << c.width << "x" << c.height;
    EXPECT_EQ(band.media, c.mediaCode) << c.media;
    EXPECT_EQ(band.customWidth, c.customWidth) << c.width << "x" << c.height;
    EXPECT_EQ(band.customHeight, c.customHeight) << c.width << "x" << c.height;
  }
  EXPECT_NE(Out().find("\x1B&l101A\x1B&l0O\x1B&l0M\x1B&f3600I\x1B&f3600J\x1B*r1U"), std::string::npos);
}

TEST_F(PrnFraming, ColourPlanesInOrderAndBlackOnlyBandCollapses) {
  ASSERT_EQ(driver.DocBegin(true, 1, nullptr, 0), IMO_OK);
  ASSERT_EQ(driver.SheetBegin(600, 600, 8500, 11000), IMO_OK);
  const Raster ink = Box(64, 16), none(64, 16);
  ASSERT_EQ(driver.Band(RECT{64, 64, 128, 80}, {&ink, &none, &none, &ink}), IMO_OK);
  ASSERT_EQ(driver.Band(RECT{64, 80, 128, 96}, {&none, &none, &none, &ink}), IMO_OK);
  ASSERT_EQ(driver.SheetEnd(), IMO_OK);
  ASSERT_EQ(driver.JobEnd(), IMO_OK);
  std::vector<jobstream::Problem> problems;
  const jobstream::PrinterJob job = Parse(problems);
  EXPECT_TRUE(problems.empty()) << problems[0].text;
  ASSERT_EQ(job.bands.size(), 2u);
  ASSERT_EQ(job.bands[0].planeMode, 4);
  ASSERT_EQ(job.bands[0].planes.size(), 4u);
  EXPECT_EQ(job.bands[0].planes[0].id, 1);  // yellow, magenta, cyan, black
  EXPECT_EQ(job.bands[0].planes[3].id, 0);
  EXPECT_TRUE(job.bands[0].planes[2].image.SamePixels(ink));  // cyan
  EXPECT_TRUE(job.bands[0].planes[1].image.SamePixels(none));
  EXPECT_EQ(job.bands[1].planeMode, 1);  // no colour ink: one plane, "*i0P"
  ASSERT_EQ(job.bands[1].planes.size(), 1u);
  EXPECT_TRUE(job.bands[1].planes[0].image.SamePixels(ink));
  EXPECT_NE(Out().find("\x1B*r1U"), std::string::npos);
}

// Ink in every bit of a row's padding, right of the raster's width.
Raster WithInkedPadding(Raster r) {
  for (int y = 0; y < r.height; ++y)
    for (int x = r.width; x < r.stride * 8; ++x) r.Row(y)[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  return r;
}

TEST_F(PrnFraming, BandWidenedToWholeWordsAndEdgeBandsKeepTheirData) {
  ASSERT_EQ(driver.DocBegin(false, 1, nullptr, 0), IMO_OK);
  ASSERT_EQ(driver.SheetBegin(600, 600, 8500, 11000), IMO_OK);
  const Raster page = Box(1001, 40);
  // A band at the page's top left corner is real data, not the default area.
  ASSERT_EQ(driver.Band(RECT{0, 0, 1001, 40}, {&page}), IMO_OK);
  ASSERT_EQ(driver.SheetEnd(), IMO_OK);
  ASSERT_EQ(driver.JobEnd(), IMO_OK);
  std::vector<jobstream::Problem> problems;
  const jobstream::PrinterJob job = Parse(problems);
  EXPECT_TRUE(problems.empty()) << problems[0].text;
  ASSERT_EQ(job.bands.size(), 1u);
  EXPECT_EQ(job.bands[0].width, 1024);
  EXPECT_EQ(job.bands[0].height, 40);
  EXPECT_TRUE(job.bands[0].planes[0].image.Crop(0, 0, 1001, 40).SamePixels(page));
}

// The pixels the widening adds are blank, whatever the caller's rows hold
// in their padding.
TEST_F(PrnFraming, WideningAddsBlankPixelsOnly) {
  for (bool colour : {false, true}) {
    SCOPED_TRACE(colour ? "four planes" : "one plane");
    imo::ModuleDriver d;
    ASSERT_TRUE(ocmtest::Ready(d, "ocmprn.dll"));
    ASSERT_EQ(d.DocBegin(colour, 1, nullptr, 0), IMO_OK);
    ASSERT_EQ(d.SheetBegin(600, 600, 8500, 11000), IMO_OK);
    const Raster page = WithInkedPadding(imo::TextLikePage(1001, 300));
    const Raster ink = WithInkedPadding(Box(1001, 300));
    ASSERT_EQ(page.stride, 128);
    std::vector<const Raster*> planes = {&page};
    if (colour) planes = {&ink, &ink, &ink, &page};
    ASSERT_EQ(d.Band(RECT{96, 120, 1097, 420}, planes), IMO_OK);
    ASSERT_EQ(d.SheetEnd(), IMO_OK);
    ASSERT_EQ(d.JobEnd(), IMO_OK);
    std::vector<jobstream::Problem> problems;
    jobstream::PrinterJob job;
    jobstream::ParsePrinterJob(d.written.data(), d.written.size(), job, problems);
    EXPECT_TRUE(problems.empty()) << problems[0].text;
    ASSERT_EQ(job.bands.size(), 1u);
    ASSERT_EQ(job.bands[0].width, 1024);
    ASSERT_EQ(job.bands[0].planes.size(), colour ? 4u : 1u);
    for (const jobstream::Plane& plane : job.bands[0].planes) {
      EXPECT_FALSE(plane.image.Crop(1001, 0, 23, 300).HasInk()) << "plane " << plane.id;
      EXPECT_TRUE(plane.image.Crop(0, 0, 1001, 300).SamePixels(plane.id == 0 ? page : ink)) << "plane " << plane.id;
    }
  }
}

TEST_F(PrnFraming, BlankBandsCoverTheDefaultAreaAndDuplexSheetsGetTwoSides) {
  ASSERT_EQ(driver.DocBegin(false, 1, nullptr, 0), IMO_OK);
  ASSERT_EQ(driver.SheetBegin(300, 300, 8500, 11000, 257, "Plain", true), IMO_OK);
  ASSERT_EQ(driver.slots().BandBlank(driver.context(), 0, 0), IMO_OK);
  ASSERT_EQ(driver.SheetEnd(), IMO_OK);  // one side sent: a blank back is added
  ASSERT_EQ(driver.JobEnd(), IMO_OK);
  std::vector<jobstream::Problem> problems;
  const jobstream::PrinterJob job = Parse(problems);
  EXPECT_TRUE(problems.empty()) << problems[0].text;
  ASSERT_EQ(job.bands.size(), 2u);
  // 300 dpi Letter: left 48, right 2550 - 60, widened to 2464; top 60, bottom 3300 - 40.
  EXPECT_EQ(job.bands[0].width, 2464);
  EXPECT_EQ(job.bands[0].height, 3200);
  EXPECT_EQ(job.bands[0].planes[0].image.InkBytes(), 0u);
}

TEST_F(PrnFraming, WiderSheetsAndBandsGetWiderEncoders) {
  ASSERT_EQ(driver.DocBegin(false, 1, nullptr, 0), IMO_OK);
  ASSERT_EQ(driver.SheetBegin(300, 300, 4000, 4000), IMO_OK);
  ASSERT_EQ(driver.SheetEnd(), IMO_OK);
  // Same paper, twice the pixels per row; then a band wider than its sheet.
  ASSERT_EQ(driver.SheetBegin(600, 600, 4000, 4000), IMO_OK);
  const Raster wide = Box(2400, 16), wider = Box(3000, 16);
  EXPECT_EQ(driver.Band(RECT{0, 0, 2400, 16}, {&wide}), IMO_OK);
  EXPECT_EQ(driver.Band(RECT{0, 16, 3000, 32}, {&wider}), IMO_OK);
  ASSERT_EQ(driver.SheetEnd(), IMO_OK);
  ASSERT_EQ(driver.JobEnd(), IMO_OK);
  std::vector<jobstream::Problem> problems;
  const jobstream::PrinterJob job = Parse(problems);
  EXPECT_TRUE(problems.empty()) << problems[0].text;
  ASSERT_EQ(job.bands.size(), 2u);
  EXPECT_TRUE(job.bands[1].planes[0].image.Crop(0, 0, 3000, 16).SamePixels(wider));
}

TEST_F(PrnFraming, BandFormatsMustFitTheBand) {
  ASSERT_EQ(driver.DocBegin(false, 1, nullptr, 0), IMO_OK);
  ASSERT_EQ(driver.SheetBegin(600, 600, 8500, 11000), IMO_OK);
  const RECT rect{64, 64, 128, 80};
  ImoBandRecord record{};
  // A colour band in a gray document has one plane, so four-plane data does not fit.
  ASSERT_EQ(driver.slots().BandBegin(driver.context(), 1, &rect, 0, 0, 0), IMO_OK);
  record.format = IMO_BAND_FOUR_PLANES;
  EXPECT_EQ(driver.slots().BandData(driver.context(), &record), IMO_ERROR_BAND_FORMAT);
  record.format = 0x1000;
  EXPECT_EQ(driver.slots().BandData(driver.context(), &record), IMO_ERROR_BAND_FORMAT);
  record.format = IMO_BAND_ONE_PLANE;
  EXPECT_EQ(driver.slots().BandData(driver.context(), &record), IMO_OK);
  EXPECT_EQ(driver.slots().BandEnd(driver.context()), IMO_OK);
  ASSERT_EQ(driver.JobEnd(), IMO_OK);
  EXPECT_NE(Out().find("\x1B*r1U"), std::string::npos);
}

TEST_F(PrnFraming, FailedWriteIsSticky) {
  ASSERT_EQ(driver.DocBegin(false, 1, nullptr, 0), IMO_OK);
  driver.refuseWritesAfter = 0;
  const Raster page = imo::TextLikePage(1200, 600);
  EXPECT_EQ(driver.Page(page, 600, 600, 8500, 11000, 96, 120), IMO_ERROR_OUTPUT);
  EXPECT_EQ(driver.slots().Status(driver.context()), IMO_ERROR_OUTPUT);
  driver.refuseWritesAfter = static_cast<size_t>(-1);
  EXPECT_EQ(driver.SheetBegin(600, 600, 8500, 11000), IMO_ERROR_OUTPUT);
  EXPECT_EQ(driver.JobEnd(), IMO_ERROR_OUTPUT);
  EXPECT_TRUE(driver.written.empty());
}

// A cancelled job ends as a job ends: what was whole goes out, the band in
// progress is dropped, and the form feed, reset and end of the job follow.
TEST_F(PrnFraming, CancelEndsTheJobOnTheDevice) {
  const std::string trailer = "\x0C\x1B" "E\x1B%-12345X@PJL EOJ\r\n\x1B%-12345X";
  const Raster page = imo::TextLikePage(1200, 600), box = Box(200, 100);
  ASSERT_EQ(driver.DocBegin(false, 1, nullptr, 0), IMO_OK);
  ASSERT_EQ(driver.Page(page, 600, 600, 8500, 11000, 96, 120), IMO_OK);
  ASSERT_EQ(driver.SheetBegin(600, 600, 8500, 11000), IMO_OK);
  ASSERT_EQ(driver.Band(RECT{96, 120, 296, 220}, {&box}), IMO_OK);
  const RECT rect{96, 220, 1296, 820};
  ASSERT_EQ(driver.slots().BandBegin(driver.context(), 0, &rect, 0, 0, 0), IMO_OK);
  ImoBandRecord record{};
  record.format = IMO_BAND_ONE_PLANE;
  record.planes[0] = ImoBandPlane{static_cast<DWORD>(page.bits.size()), 0, static_cast<DWORD>(page.stride), 300,
                                  page.bits.data()};
  ASSERT_EQ(driver.slots().BandData(driver.context(), &record), IMO_OK);
  ASSERT_EQ(driver.DocAbort(), IMO_OK);
  const std::string out = Out();
  ASSERT_GE(out.size(), trailer.size());
  EXPECT_EQ(out.substr(out.size() - trailer.size()), trailer);
  std::vector<jobstream::Problem> problems;
  const jobstream::PrinterJob job = Parse(problems);
  EXPECT_TRUE(problems.empty()) << problems[0].text;
  ASSERT_EQ(job.bands.size(), 2u);  // the band in progress is not sent
  EXPECT_TRUE(job.bands[1].planes[0].image.Crop(0, 0, 200, 100).SamePixels(box));
  // The job is over: a job end after the cancel adds nothing.
  EXPECT_EQ(driver.JobEnd(), IMO_OK);
  EXPECT_EQ(Out(), out);

  // Nothing begun, nothing to end.
  imo::ModuleDriver idle;
  ASSERT_TRUE(ocmtest::Ready(idle, "ocmprn.dll"));
  EXPECT_EQ(idle.DocAbort(), IMO_OK);
  EXPECT_TRUE(idle.written.empty());
}

// The bytes the printer engine's encoder makes of one band of `band` rows
// (as the module starts it: the band's width, stripes of 128 rows).
size_t EncodedBytes(const Raster& band) {
  HMODULE engine = GetModuleHandleA("prnengine.dll");
  auto ordinal = [&](WORD n) { return GetProcAddress(engine, MAKEINTRESOURCE(n)); };
  struct Counter {
    std::vector<BYTE> room = std::vector<BYTE>(1 << 20);
    size_t bytes = 0;
    static int Take(void* self, BYTE** block, DWORD* size) {
      auto& c = *static_cast<Counter*>(self);
      if (*block) c.bytes += *size;
      *block = c.room.data();
      *size = static_cast<DWORD>(c.room.size());
      return 0;
    }
  } counter;
  const DWORD encoder = reinterpret_cast<EngEncoderNewFn>(ordinal(21))(band.width, 0, Counter::Take, &counter);
  const DWORD size[2] = {static_cast<DWORD>(band.width), static_cast<DWORD>(band.height)};
  reinterpret_cast<EngEncoderBeginFn>(ordinal(23))(encoder, size, 128);
  reinterpret_cast<EngEncoderRowsFn>(ordinal(22))(encoder, band.bits.data(), band.stride, band.height);
  reinterpret_cast<EngEncoderEndFn>(ordinal(24))(encoder);
  reinterpret_cast<EngEncoderFreeFn>(ordinal(20))(encoder);
  return counter.bytes;
}

// A plane whose data fills its blocks to the last byte ends with one last
// block: the empty block handed out after the full one sends nothing.
TEST_F(PrnFraming, APlaneThatFillsItsBlocksExactlyEndsOnce) {
  // Noise in the first `count` bytes of a band: about a byte of code per
  // byte of noise, so some count gives exactly the first block's size.
  Raster band(4800, 128);
  auto noise = [&](size_t count, unsigned seed) {
    std::fill(band.bits.begin(), band.bits.end(), 0);
    for (size_t i = 0; i < count; ++i) band.bits[i] = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
  };
  const size_t full = 65556;  // the first block: the image header and 65536 bytes
  bool found = false;
  for (unsigned seed = 1; seed < 20 && !found; ++seed) {
    size_t low = 0, high = band.bits.size();
    while (high - low > 1) {  // the smallest count that reaches the size
      const size_t middle = (low + high) / 2;
      noise(middle, seed);
      (EncodedBytes(band) < full ? low : high) = middle;
    }
    for (size_t count = high > 8 ? high - 8 : 0; count < high + 8 && !found; ++count) {
      noise(count, seed);
      found = EncodedBytes(band) == full;
    }
  }
  ASSERT_TRUE(found) << "no band codes to exactly " << full << " bytes";

  ASSERT_EQ(driver.DocBegin(false, 1, nullptr, 0), IMO_OK);
  ASSERT_EQ(driver.Page(band, 600, 600, 8500, 11000, 96, 120), IMO_OK);
  ASSERT_EQ(driver.JobEnd(), IMO_OK);
  EXPECT_NE(Out().find("\x1B*b20V"), std::string::npos);
  EXPECT_NE(Out().find("\x1B*b65536W"), std::string::npos) << ocmtest::Transcript(driver.written);
  EXPECT_EQ(Out().find("\x1B*b0W"), std::string::npos) << ocmtest::Transcript(driver.written);
  std::vector<jobstream::Problem> problems;
  const jobstream::PrinterJob job = Parse(problems);
  EXPECT_TRUE(problems.empty()) << problems[0].text;
  ASSERT_EQ(job.bands.size(), 1u);
  EXPECT_TRUE(job.bands[0].planes[0].image.Crop(0, 0, 4800, 128).SamePixels(band));
}

// A band whose blocks cannot all be had ends the output with the sticky
// error; what was whole before it is all there, and no byte of the band.
TEST_F(PrnFraming, FailedBlockAllocationIsStickyAndWritesNoPartOfTheBand) {
  // Noise hardly compresses: its plane needs more than the first block.
  Raster noise(4800, 128);
  unsigned x = 7;
  for (uint8_t& b : noise.bits) b = static_cast<uint8_t>((x = x * 1103515245u + 12345u) >> 16);
  const Raster box = Box(200, 100);
  struct Case {
    const char* what;
    size_t room;  // heap bytes left for the band's blocks
  };
  for (const Case c : {Case{"no block at all", 0}, Case{"the first block only", 100000}}) {
    SCOPED_TRACE(c.what);
    imo::ModuleDriver module;
    ASSERT_TRUE(ocmtest::Ready(module, "ocmprn.dll"));
    ASSERT_EQ(module.DocBegin(false, 1, nullptr, 0), IMO_OK);
    ASSERT_EQ(module.Page(box, 600, 600, 8500, 11000, 96, 120), IMO_OK);
    mfp::SetHeapLimit(mfp::HeapBytesInUse() + c.room);
    const int failed = module.Page(noise, 600, 600, 8500, 11000, 96, 120);
    mfp::ClearHeapLimit();
    EXPECT_EQ(failed, IMO_ERROR_OUTPUT);
    EXPECT_EQ(module.slots().Status(module.context()), IMO_ERROR_OUTPUT);
    EXPECT_EQ(module.SheetBegin(600, 600, 8500, 11000), IMO_ERROR_OUTPUT);
    EXPECT_EQ(module.JobEnd(), IMO_ERROR_OUTPUT);
    EXPECT_TRUE(module.HasMessage("allocate a block")) << "no message about the lost block";

    // The first page is complete (it was still in the buffer when the
    // band failed): its band ends the raster it started.
    const std::string out = ocmtest::Bytes(module.written);
    const size_t firstEnd = out.find("\x1B*rC");
    ASSERT_NE(firstEnd, std::string::npos) << ocmtest::Transcript(module.written);
    // The failed band left nothing: no second raster start, no block.
    EXPECT_EQ(out.find("\x1B*r0A", firstEnd), std::string::npos) << ocmtest::Transcript(module.written);
    EXPECT_EQ(out.find("\x1B*b", firstEnd), std::string::npos);
    std::vector<jobstream::Problem> problems;
    jobstream::PrinterJob job;
    jobstream::ParsePrinterJob(module.written.data(), module.written.size(), job, problems);
    ASSERT_EQ(job.bands.size(), 1u);
    EXPECT_TRUE(job.bands[0].planes[0].image.Crop(0, 0, 200, 100).SamePixels(box));
  }
}

}  // namespace
