// ImeRender from a fixture metafile through each output module and back:
// the job stream is read by the dump tool's decoder (and a plane by
// jbigkit's jbgtopbm), and holds the rectangles drawn. Damaged metafiles
// and bad modules fail the job with a line in the log, never a job that
// looks complete.
#include <gtest/gtest.h>


#include <fstream>
#include <iterator>

#include "engine_run.h"
#include "imgengine/ime.h"
#include "jobstream.h"
#include "program_run.h"
#include "ink_check.h"
#include "metafile_builder.h"
#include "test_support.h"
#include "ui16/ocm_data.h"
#include "win/files.h"
#include "win/module.h"
#include "win/paths.h"

namespace imetest {
namespace {

constexpr int kDpi = 200;
constexpr int kWidth = 1696, kHeight = 2200;  // 8.48 x 11 inches
const uint32_t kBlack = MetafileBuilder::Rgb(0, 0, 0);

BOOL Collect(void* context, const void* data, DWORD count) { return CollectOutput(context, data, count); }
BOOL Refuse(void*, const void*, DWORD) { return FALSE; }

class EngineTest : public mfp::test::RootFixture {
 protected:
  void SetUp() override {
    RootFixture::SetUp();
    std::filesystem::create_directories(LinuxPath("C:\\TEMP"));
    engine_ = LoadLibraryA("imgengine.dll");
    ASSERT_NE(engine_, nullptr) << mfp::LastModuleLoadError();
    render_ = reinterpret_cast<ImeRenderFn>(GetProcAddress(engine_, IME_RENDER_EXPORT));
    ASSERT_NE(render_, nullptr);
  }
  void TearDown() override {
    if (engine_) FreeLibrary(engine_);
    RootFixture::TearDown();
  }

  // The stream rendered on this thread (on the job's threads as the engine
  // chooses them unless `threads` is given).
  Render Run(const std::string& stream, const char* module, ImeOutputCallback callback = Collect, int threads = 0) {
    return RunEngine(render_, stream, module, callback, threads);
  }

  HMODULE engine_ = nullptr;
  ImeRenderFn render_ = nullptr;
};

// The printer job of the output; a problem in it fails the test.
jobstream::PrinterJob ParsedJob(const Render& r) {
  jobstream::PrinterJob job;
  std::vector<jobstream::Problem> problems;
  jobstream::ParsePrinterJob(reinterpret_cast<const uint8_t*>(r.output.data()), r.output.size(), job, problems);
  EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems[0].text);
  return job;
}

// Two pages: a bar at the top of the first, a square on the second.
MetafileBuilder TwoPages(const std::string& jobData = "") {
  MetafileBuilder m(kDpi, kDpi, 0, 1, jobData);
  m.BeginPage(kWidth, kHeight).SolidRect(100, 50, 900, 150, kBlack).EndPage();
  m.BeginPage(kWidth, kHeight).FillRect(400, 400, 600, 600, kBlack).EndPage();
  m.EndJob();
  return m;
}

TEST_F(EngineTest, PrinterJobHoldsEachPageAsOneBandWithWhatWasDrawn) {
  const Render r = Run(TwoPages().bytes(), "ocmprn.dll");
  ASSERT_EQ(r.answer, 0u) << r.log;
  jobstream::PrinterJob job;
  std::vector<jobstream::Problem> problems;
  jobstream::ParsePrinterJob(reinterpret_cast<const uint8_t*>(r.output.data()), r.output.size(), job, problems);
  ASSERT_TRUE(problems.empty()) << problems[0].text;
  EXPECT_TRUE(job.endOfJob);
  ASSERT_EQ(job.bands.size(), 2u);
  for (const jobstream::Band& band : job.bands) {
    ASSERT_EQ(band.planes.size(), 1u);
    EXPECT_EQ(band.planes[0].image.width, kWidth);
    EXPECT_EQ(band.planes[0].image.height, kHeight);
  }
  EXPECT_TRUE(InkOnlyIn(job.bands[0].planes[0].image, RECT{100, 50, 900, 150}));
  EXPECT_TRUE(InkOnlyIn(job.bands[1].planes[0].image, RECT{400, 400, 600, 600}));
  EXPECT_TRUE(jobstream::WritePng(root_ + "/page1.png", job.bands[0].planes[0].image));

  // The first plane as jbigkit reads it.
  const std::vector<uint8_t>& bie = job.bands[0].planes[0].bie;
  jobstream::WriteFile(root_ + "/plane.jbg", std::string(bie.begin(), bie.end()));
  ASSERT_EQ(mfp::test::RunPathProgram({"jbgtopbm", root_ + "/plane.jbg", root_ + "/plane.pbm"}), 0);
  std::ifstream pbm(root_ + "/plane.pbm", std::ios::binary);
  imo::Raster decoded;
  ASSERT_TRUE(imo::ReadPbm(std::string(std::istreambuf_iterator<char>(pbm), {}), decoded));
  EXPECT_TRUE(decoded.SamePixels(job.bands[0].planes[0].image));
  EXPECT_NE(r.log.find("2 page(s) on 2 sheet(s)"), std::string::npos) << r.log;
}

TEST_F(EngineTest, FaxJobHoldsThePagesAndTheDestination) {
  ui16::ocm_data data{};
  data.dwColorFormat = 0x4000;
  data.sXResolution = data.sYResolution = kDpi;
  data.ReceiveInfoCount = 1;
  data.DocumentCopies = 1;
  std::memcpy(data.ReceiveInfo[0].Fax, "0123456", 7);
  const Render r =
      Run(TwoPages(std::string(reinterpret_cast<const char*>(&data), sizeof data)).bytes(), "ocmfax.dll");
  ASSERT_EQ(r.answer, 0u) << r.log;
  jobstream::FaxJob job;
  std::vector<jobstream::Problem> problems;
  jobstream::ParseFaxJob(reinterpret_cast<const uint8_t*>(r.output.data()), r.output.size(), job, problems);
  ASSERT_TRUE(problems.empty()) << problems[0].text;
  EXPECT_TRUE(job.endOfJob);
  EXPECT_EQ(job.destinations, std::vector<std::string>{"0123456"});
  ASSERT_EQ(job.pages.size(), 2u);
  const imo::Raster first = jobstream::FaxPagePicture(job.pages[0]);
  EXPECT_TRUE(InkOnlyIn(first.Crop(0, 0, kWidth, kHeight), RECT{100, 50, 900, 150}));
  EXPECT_TRUE(InkOnlyIn(jobstream::FaxPagePicture(job.pages[1]).Crop(0, 0, kWidth, kHeight), RECT{400, 400, 600, 600}));
}

// A damaged stream or a module that cannot be used: the job fails with
// the reason in the log; what reached the output is a device job the module
// closed (its document cancelled), never one cut off in the middle.
struct BadJob {
  const char* name;
  std::string (*stream)();
  const char* module;
  const char* logged;
};
void PrintTo(const BadJob& c, std::ostream* out) { *out << c.name; }

std::string Whole() { return TwoPages().bytes(); }
std::string Truncated() {
  const std::string s = Whole();
  return s.substr(0, s.size() - 20);
}
std::string BadLength() {
  MetafileBuilder m(kDpi, kDpi);
  m.BeginPage(kWidth, kHeight);
  m.Append(std::string("\x20\0\0\0\xff\xff\xff\x7f", 8));  // a solid rectangle claiming 2 GB
  return m.bytes();
}
std::string UnknownType() {
  MetafileBuilder m(kDpi, kDpi);
  m.BeginPage(kWidth, kHeight).Record(0x7777, 0, "xxxx").EndPage().EndJob();
  return m.bytes();
}
std::string PageNeverEnds() {
  MetafileBuilder m(kDpi, kDpi);
  m.BeginPage(kWidth, kHeight).SolidRect(0, 0, 10, 10, kBlack);
  return m.bytes();
}
std::string NoMagic() { return Whole().substr(8); }

const BadJob kBadJobs[] = {
    {"truncated", Truncated, "ocmprn.dll", "the metafile is damaged"},
    {"bad_length", BadLength, "ocmprn.dll", "larger than any record may be"},
    {"unknown_type", UnknownType, "ocmprn.dll", "the metafile is damaged"},
    {"page_never_ends", PageNeverEnds, "ocmprn.dll", "never ends"},
    {"no_magic", NoMagic, "ocmprn.dll", "does not begin with the magic record"},
    {"module_with_path", Whole, "C:\\WINDOWS\\SYSTEM\\ocmprn.dll", "without a path"},
    {"no_such_module", Whole, "nosuch.dll", "cannot be loaded"},
    {"not_a_module", Whole, "prnengine.dll", "is no output module"},
    {"no_module", Whole, nullptr, "without a path"},
};

class EngineBadJobTest : public EngineTest, public ::testing::WithParamInterface<BadJob> {};

TEST_P(EngineBadJobTest, FailsWithTheReasonLogged) {
  const BadJob& c = GetParam();
  const Render r = Run(c.stream(), c.module);
  EXPECT_NE(r.answer, 0u);
  EXPECT_NE(r.log.find(" ERROR "), std::string::npos) << r.log;
  EXPECT_NE(r.log.find(c.logged), std::string::npos) << r.log;
  if (!r.output.empty()) {
    jobstream::PrinterJob job;
    std::vector<jobstream::Problem> problems;
    jobstream::ParsePrinterJob(reinterpret_cast<const uint8_t*>(r.output.data()), r.output.size(), job, problems);
    EXPECT_TRUE(problems.empty()) << problems[0].text;
    EXPECT_TRUE(job.endOfJob);
  }
}

INSTANTIATE_TEST_SUITE_P(Jobs, EngineBadJobTest, ::testing::ValuesIn(kBadJobs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, OutputTheCallbackRefusesEndsTheJob) {
  const Render r = Run(Whole(), "ocmprn.dll", Refuse);
  EXPECT_EQ(r.answer, DWORD(IME_NO_OUTPUT)) << r.log;
}

// Five pages two to a side on two-sided sheets, two copies: three sides
// on two sheets, the copies left to the device; the third side holds its
// one page in the first cell (the side's lower half: the pages' tops face
// its left edge) and nothing in the second.
TEST_F(EngineTest, PagesPerSheetShareSidesOfTwoSidedSheets) {
  MetafileBuilder m(kDpi, kDpi, 0, 2);
  for (int k = 0; k < 5; ++k)
    m.BeginPage(kWidth, kHeight, 0, 0, 0, 0, kPagePortrait | kPageDuplexLong)
        .Layout(2)
        .SolidRect(0, 0, kWidth, kHeight, kBlack)
        .EndPage();
  m.EndJob();
  const Render r = Run(m.bytes(), "ocmprn.dll");
  ASSERT_EQ(r.answer, 0u) << r.log;
  const jobstream::PrinterJob job = ParsedJob(r);
  EXPECT_EQ(job.copies, 2);
  // The module gives the last sheet its blank back.
  ASSERT_EQ(job.bands.size(), 4u);
  EXPECT_TRUE(InkOnlyIn(job.bands[3].planes[0].image, RECT{0, 0, 0, 0}));
  EXPECT_NE(r.log.find("5 page(s) on 2 sheet(s)"), std::string::npos) << r.log;
  // Each page is scaled to 1100 x 1426 and centred across the side.
  const RECT firstCell{135, kHeight - 1100, 135 + 1426, kHeight};
  const RECT bothCells{135, kHeight - 2200, 135 + 1426, kHeight};
  EXPECT_TRUE(InkOnlyIn(job.bands[0].planes[0].image, bothCells));
  EXPECT_TRUE(InkOnlyIn(job.bands[2].planes[0].image, firstCell));
  EXPECT_TRUE(jobstream::WritePng(root_ + "/two-up-side3.png", job.bands[2].planes[0].image));
}

// Sides the page flags make, through the engine: the bands in order with
// where each holds ink, and the sheets they take.
struct Impose {
  const char* name;
  uint32_t jobFlags, pageFlags;
  int pages;
  uint8_t perSheet, poster;
  // Each page black where it draws (0: all of it; 1: its top left
  // quarter, and with 2 its bottom right quarter too).
  int marks;
  std::vector<RECT> inks;  // of each band
  const char* counts;
};
void PrintTo(const Impose& c, std::ostream* out) { *out << c.name; }

// A portrait side two to a side: the first cell is its lower half.
const RECT kLeftCell{135, kHeight - 1100, 135 + 1426, kHeight}, kRightCell{135, 0, 135 + 1426, 1100};
const RECT kBothCells{135, 0, 135 + 1426, kHeight}, kNoInk{0, 0, 0, 0};
const RECT kTopLeft{0, 0, kWidth / 2, kHeight / 2}, kBottomRight{kWidth / 2, kHeight / 2, kWidth, kHeight};

// A booklet of five pages takes two sheets, the pages 8 1 / 2 7 / 6 3 /
// 4 5 on their sides (6, 7 and 8 empty); a poster of 2 x 2 tiles takes
// four sides, each a quarter of the page enlarged twice (its corner marks
// on the first and the last); a page printed upside down has its top left
// corner bottom right.
const Impose kImposes[] = {
    {"booklet_of_five", 0x2, kPagePortrait, 5, 2, 0, 0, {kRightCell, kLeftCell, kRightCell, kBothCells},
     "5 page(s) on 4 sheet(s)"},
    {"booklet_of_five_two_sided", 0x2, kPagePortrait | kPageDuplexShort, 5, 2, 0, 0,
     {kRightCell, kLeftCell, kRightCell, kBothCells}, "5 page(s) on 2 sheet(s)"},
    {"two_up_in_document_order", 0, kPagePortrait, 5, 2, 0, 0, {kBothCells, kBothCells, kLeftCell},
     "5 page(s) on 3 sheet(s)"},
    {"poster_two_by_two", 0, kPagePortrait, 1, 1, 2, 2, {kTopLeft, kNoInk, kNoInk, kBottomRight},
     "1 page(s) on 4 sheet(s)"},
    {"upside_down", 0, kPagePortrait | kPageRotate180, 1, 1, 0, 1, {{kWidth * 3 / 4, kHeight * 3 / 4, kWidth, kHeight}},
     "1 page(s) on 1 sheet(s)"},
};

class EngineImposeTest : public EngineTest, public ::testing::WithParamInterface<Impose> {};

TEST_P(EngineImposeTest, BandsHoldThePagesWhereTheFlagsPutThem) {
  const Impose& c = GetParam();
  MetafileBuilder m(kDpi, kDpi);
  m.JobFlags(c.jobFlags);
  for (int k = 0; k < c.pages; ++k) {
    m.BeginPage(kWidth, kHeight, 0, 0, 0, 0, c.pageFlags).Layout(c.perSheet).Poster(c.poster);
    if (c.marks == 0) m.SolidRect(0, 0, kWidth, kHeight, kBlack);
    if (c.marks >= 1) m.SolidRect(0, 0, kWidth / 4, kHeight / 4, kBlack);
    if (c.marks >= 2) m.SolidRect(kWidth * 3 / 4, kHeight * 3 / 4, kWidth, kHeight, kBlack);
    m.EndPage();
  }
  m.EndJob();
  const Render r = Run(m.bytes(), "ocmprn.dll");
  ASSERT_EQ(r.answer, 0u) << r.log;
  const jobstream::PrinterJob job = ParsedJob(r);
  EXPECT_NE(r.log.find(c.counts), std::string::npos) << r.log;
  ASSERT_GE(job.bands.size(), c.inks.size());
  for (size_t b = 0; b < c.inks.size(); ++b) {
    SCOPED_TRACE("band " + std::to_string(b + 1));
    EXPECT_TRUE(InkOnlyIn(job.bands[b].planes[0].image, c.inks[b]));
    EXPECT_TRUE(jobstream::WritePng(root_ + "/" + c.name + "-" + std::to_string(b + 1) + ".png",
                                    job.bands[b].planes[0].image));
  }
  // Only the module's blank back of a last sheet may follow.
  for (size_t b = c.inks.size(); b < job.bands.size(); ++b) EXPECT_TRUE(InkOnlyIn(job.bands[b].planes[0].image, kNoInk));
}

INSTANTIATE_TEST_SUITE_P(Flags, EngineImposeTest, ::testing::ValuesIn(kImposes),
                         [](const auto& info) { return std::string(info.param.name); });

// What the rasteriser cannot draw yet is counted and named in the log;
// the page is still printed.
TEST_F(EngineTest, RecordsNotRenderedYetAreCountedInTheLog) {
  MetafileBuilder m(kDpi, kDpi);
  m.BeginPage(kWidth, kHeight).Raw("escape data").SolidRect(0, 0, 8, 8, kBlack).EndPage().EndJob();
  const Render r = Run(m.bytes(), "ocmprn.dll");
  ASSERT_EQ(r.answer, 0u) << r.log;
  EXPECT_NE(r.log.find("not rendered yet: 1 MetRawData"), std::string::npos) << r.log;
}

}  // namespace
}  // namespace imetest

namespace imetest {
namespace {

// Pages of bars and boxes across every strip of the side, in gray or in
// the direct colours of a colour job.
MetafileBuilder& BarsAndBoxes(MetafileBuilder& m, int page, bool colour) {
  for (int y = 20 + 7 * page; y < kHeight - 40; y += 53) {
    const uint8_t shade = uint8_t((y * 7 + page * 31) % 200);
    const uint32_t brush = colour ? MetafileBuilder::Rgb(shade, uint8_t(255 - shade), uint8_t(y % 256))
                                  : MetafileBuilder::Rgb(shade, shade, shade);
    m.SolidRect(40 + (y % 300), y, 900 + (y % 500), y + 17, brush);
    m.FillRect(1200, y + 20, 1210 + (y % 400), y + 40, kBlack);
  }
  return m;
}

struct ThreadedJob {
  const char* name;
  std::string (*stream)();
  bool fails;
};

std::string GrayPages() {
  MetafileBuilder m(kDpi, kDpi);
  for (int p = 0; p < 4; ++p) BarsAndBoxes(m.BeginPage(kWidth, kHeight), p, false).EndPage();
  return m.EndJob().bytes();
}

std::string ColourPages() {
  MetafileBuilder m(kDpi, kDpi, 1);
  for (int p = 0; p < 3; ++p) BarsAndBoxes(m.BeginPage(kWidth, kHeight), p, true).EndPage();
  return m.EndJob().bytes();
}

// A recording placed on every page at a place of its own, over the page's
// own drawing, and a blank page between.
std::string OverlaidPages() {
  MetafileBuilder m(kDpi, kDpi, 1);
  m.BeginRecording(7, kWidth, kHeight);
  BarsAndBoxes(m, 9, true);
  m.EndRecording();
  for (int p = 0; p < 3; ++p) {
    m.BeginPage(kWidth, kHeight).Overlay(7, 13 * p, 29 * p);
    BarsAndBoxes(m, p, false).EndPage();
  }
  m.BeginPage(kWidth, kHeight).EndPage();
  return m.EndJob().bytes();
}

std::string TwoUpSides() {
  MetafileBuilder m(kDpi, kDpi);
  for (int p = 0; p < 5; ++p)
    BarsAndBoxes(m.BeginPage(kWidth, kHeight, 0, 0, 0, 0, kPagePortrait | kPageDuplexLong).Layout(2), p, false)
        .EndPage();
  return m.EndJob().bytes();
}

// The second page names a brush pattern it does not hold.
std::string DamagedSecondPage() {
  MetafileBuilder m(kDpi, kDpi);
  BarsAndBoxes(m.BeginPage(kWidth, kHeight), 0, false).EndPage();
  BarsAndBoxes(m.BeginPage(kWidth, kHeight), 1, false).SolidRect(10, 1900, 90, 1990, 77).EndPage();
  BarsAndBoxes(m.BeginPage(kWidth, kHeight), 2, false).EndPage();
  return m.EndJob().bytes();
}

// More pages than the threads hold in flight.
std::string ManyPages() {
  MetafileBuilder m(kDpi, kDpi);
  for (int p = 0; p < 14; ++p) BarsAndBoxes(m.BeginPage(kWidth, kHeight), p, false).EndPage();
  return m.EndJob().bytes();
}

// A 2 x 2 bitmap of one grey, numbered `id`.
std::string GreyBitmap(uint32_t id, uint8_t grey) {
  metstream::MetBitmap b{};
  b.hdr = {metstream::kMetBitmap, 0, uint32_t(sizeof b + 16)};
  b.id = id, b.width = 2, b.height = -2, b.bitsPerPixel = 24, b.kind = 0;
  std::string out(reinterpret_cast<const char*>(&b) + 8, sizeof b - 8);
  return out + std::string(16, char(grey));
}
std::string StretchTo(int l, int t, int r, int b, uint32_t bitmap) {
  metstream::MetStretchBlt x{};
  x.src[2] = 2, x.src[3] = 2;
  x.dest[0] = l, x.dest[1] = t, x.dest[2] = r, x.dest[3] = b, x.bitmap = bitmap, x.rop = 0xCC, x.mode = 3;
  return std::string(reinterpret_cast<const char*>(&x) + 8, sizeof x - 8);
}

// Each page writes a bitmap under one of two numbers, so a later page
// replaces the bitmap an earlier one (maybe still being drawn) shows, and
// draws both numbers across its strips.
std::string PagesRenamingBitmaps() {
  MetafileBuilder m(kDpi, kDpi);
  for (int p = 0; p < 8; ++p) {
    m.BeginPage(kWidth, kHeight).Record(metstream::kMetBitmap, 0, GreyBitmap(1 + p % 2, uint8_t(30 * p)));
    if (p == 0) m.Record(metstream::kMetBitmap, 0, GreyBitmap(2, 200));
    for (int y = 0; y < kHeight - 200; y += 300)
      m.Record(metstream::kMetStretchBlt, 0, StretchTo(100 + 10 * p, y, 800, y + 150, 1))
          .Record(metstream::kMetStretchBlt, 0, StretchTo(900, y + 150, 1500 - 10 * p, y + 290, 2));
    m.EndPage();
  }
  return m.EndJob().bytes();
}

// A recording placed on the first pages is written again under its number
// before the next pages place it.
std::string RecordingReplaced() {
  MetafileBuilder m(kDpi, kDpi);
  for (int version = 0; version < 2; ++version) {
    m.BeginRecording(7, kWidth, kHeight);
    BarsAndBoxes(m, 9 + version, false);
    m.EndRecording();
    for (int p = 0; p < 4; ++p) {
      m.BeginPage(kWidth, kHeight).Overlay(7, 11 * p, 17 * p);
      BarsAndBoxes(m, p + version, false).EndPage();
    }
  }
  return m.EndJob().bytes();
}

// Pages in flight before a page that cannot be drawn, and before damage
// to the stream: those before go out, none after.
std::string DamagedSeventhPage() {
  MetafileBuilder m(kDpi, kDpi);
  for (int p = 0; p < 9; ++p) {
    BarsAndBoxes(m.BeginPage(kWidth, kHeight), p, false);
    if (p == 6) m.SolidRect(10, 1900, 90, 1990, 77);
    m.EndPage();
  }
  return m.EndJob().bytes();
}
std::string DamagedStreamAfterPages() {
  MetafileBuilder m(kDpi, kDpi);
  for (int p = 0; p < 6; ++p) BarsAndBoxes(m.BeginPage(kWidth, kHeight), p, false).EndPage();
  m.BeginPage(kWidth, kHeight).Record(0x7777, 0, "xxxx").EndPage().EndJob();
  return m.bytes();
}

const ThreadedJob kThreadedJobs[] = {
    {"gray_pages", GrayPages, false},
    {"colour_pages", ColourPages, false},
    {"overlaid_pages", OverlaidPages, false},
    {"two_up_sides", TwoUpSides, false},
    {"many_pages", ManyPages, false},
    {"pages_renaming_bitmaps", PagesRenamingBitmaps, false},
    {"recording_replaced", RecordingReplaced, false},
    {"damaged_second_page", DamagedSecondPage, true},
    {"damaged_seventh_page", DamagedSeventhPage, true},
    {"damaged_stream_after_pages", DamagedStreamAfterPages, true},
};

// The log's error lines, without their time stamps.
std::string Errors(const std::string& log) {
  std::string out;
  for (size_t at = log.find(" ERROR "); at != std::string::npos; at = log.find(" ERROR ", at + 1))
    out += log.substr(at, log.find('\n', at) - at) + "\n";
  return out;
}

class EngineThreadsTest : public EngineTest, public ::testing::WithParamInterface<ThreadedJob> {};

// The strips of a side are drawn on the job's threads: the job stream is
// byte for byte the one of one thread, and a failure is the same failure.
TEST_P(EngineThreadsTest, SeveralThreadsWriteTheJobOfOne) {
  const ThreadedJob& c = GetParam();
  const std::string stream = c.stream();
  const Render one = Run(stream, "ocmprn.dll", Collect, 1);
  EXPECT_EQ(one.answer != 0, c.fails) << one.log;
  ASSERT_FALSE(ParsedJob(one).bands.empty());
  for (int threads : {2, 3, 8}) {
    SCOPED_TRACE(threads);
    const Render many = Run(stream, "ocmprn.dll", Collect, threads);
    EXPECT_EQ(many.answer, one.answer) << many.log;
    EXPECT_TRUE(many.output == one.output) << many.output.size() << " bytes against " << one.output.size();
    EXPECT_EQ(Errors(many.log), Errors(one.log));
  }
}

INSTANTIATE_TEST_SUITE_P(Jobs, EngineThreadsTest, ::testing::ValuesIn(kThreadedJobs),
                         [](const auto& info) { return std::string(info.param.name); });

// The output refused part way through a job of many pages: what was
// written before is the job's beginning (the module hands its bytes over
// in pieces of other sizes when it codes on threads), and the failure is
// the one of one thread.
BOOL RefuseAfter(void* context, const void* data, DWORD count) {
  auto* out = static_cast<std::string*>(context);
  if (out->size() + count > 60000) return FALSE;
  out->append(static_cast<const char*>(data), count);
  return TRUE;
}

TEST_F(EngineTest, OutputRefusedWithPagesInFlightEndsTheJobAsOneThread) {
  const std::string stream = ManyPages();
  const Render whole = Run(stream, "ocmprn.dll", Collect, 1);
  ASSERT_EQ(whole.answer, 0u) << whole.log;
  const Render one = Run(stream, "ocmprn.dll", RefuseAfter, 1);
  ASSERT_EQ(one.answer, DWORD(IME_NO_OUTPUT)) << one.log;
  for (int threads : {3, 8}) {
    SCOPED_TRACE(threads);
    const Render many = Run(stream, "ocmprn.dll", RefuseAfter, threads);
    EXPECT_EQ(many.answer, one.answer) << many.log;
    EXPECT_GT(many.output.size(), 50000u);
    EXPECT_EQ(whole.output.compare(0, many.output.size(), many.output), 0) << many.output.size() << " bytes";
    EXPECT_EQ(Errors(many.log), Errors(one.log));
  }
}

}  // namespace
}  // namespace imetest
