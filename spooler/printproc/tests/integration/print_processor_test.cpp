// The print processor as the spooler runs it: a record-stream job spooled
// for a printer on a file port is rendered by the image engine and the
// printer's output module into the file; a job that cannot be rendered
// stays queued as failed and leaves no output.
#include <gtest/gtest.h>

#include "jobstream.h"
#include "metafile_builder.h"
#include "spool_test_support.h"
#include "win/registry.h"

namespace {

// Spools a record stream page by page to a printer whose port is a file, then checks what the
// print processor made of it. TwoPages builds the stream, Spool passes it to the spooler, and the
// tests look at the results as soon as CloseJob has answered. A good job is parsed back into bands
// and probed pixel by pixel; a refused one is checked through the queue, the engine's log and the
// absence of the file.
constexpr const char* kPrinter = "QL Printer";
constexpr const char* kOutput = "C:\\OUT\\job.prn";
constexpr int kDpi = 200, kWidth = 1696, kHeight = 2200;

class PrintProcessorTest : public mfp::test::SpoolFixture {
 protected:
  void SetUp() override {
    SpoolFixture::SetUp();
    MakeFolder("C:\\OUT");
    MakeFolder("C:\\TEMP");
    ASSERT_TRUE(AddTestPrinter(kPrinter, kOutput, "PPR.DLL"));
    // Render looks these two values up before it turns to the driver's dependent files, so the
    // tests need no driver entries for them.
    SetValue("Ocm", "ocmprn.DLL");
    SetValue("RenderLib", "imgengine.DLL");
  }
  static void SetValue(const char* name, const std::string& value) {
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>(kPrinter), &h, nullptr));
    // The size counts the closing zero, as for any REG_SZ value: "ocmprn.DLL" is passed as 11
    // bytes.
    EXPECT_EQ(SetPrinterDataA(h, const_cast<LPSTR>(name), REG_SZ, reinterpret_cast<LPBYTE>(const_cast<char*>(value.c_str())),
                              DWORD(value.size() + 1)),
              DWORD(ERROR_SUCCESS));
    ClosePrinter(h);
  }
  // The stream spooled as the driver spools it, a page of the spool job
  // per page of the stream; CloseJob's answer.
  static int Spool(const imetest::MetafileBuilder& m) {
    HPJOB job = OpenJob(const_cast<LPSTR>(kPrinter), const_cast<LPSTR>("document"), nullptr);
    if (job <= 0) return job;
    const std::string& s = m.bytes();
    // What precedes the first page start goes in before any page is opened.
    WriteSpool(job, const_cast<LPSTR>(s.data()), short(m.pageStarts()[0]));
    // A page ends where the next one starts, and the last ends with the stream, so the end-of-job
    // record travels with it. With starts 40 and 500 and 900 bytes in all, the ends are 500 and
    // 900.
    std::vector<uint32_t> ends(m.pageStarts().begin() + 1, m.pageStarts().end());
    ends.push_back(uint32_t(s.size()));
    for (size_t i = 0; i < m.pageStarts().size(); ++i) {
      StartSpoolPage(job);
      for (uint32_t at = m.pageStarts()[i]; at < ends[i];) {
        // WriteSpool takes its length as a short, so a page goes in pieces: 70000 bytes become
        // 32767, 32767 and 4466.
        const uint32_t piece = std::min<uint32_t>(ends[i] - at, 32767);
        WriteSpool(job, const_cast<LPSTR>(s.data() + at), short(piece));
        at += piece;
      }
      EndSpoolPage(job);
    }
    return CloseJob(job);
  }
  std::string EngineLog() { return Exists("C:\\TEMP\\imeLog.txt") ? Read("C:\\TEMP\\imeLog.txt") : ""; }
};

imetest::MetafileBuilder TwoPages() {
  const uint32_t black = imetest::MetafileBuilder::Rgb(0, 0, 0);
  imetest::MetafileBuilder m(kDpi, kDpi);
  m.BeginPage(kWidth, kHeight).SolidRect(100, 50, 900, 150, black).EndPage();
  m.BeginPage(kWidth, kHeight).SolidRect(400, 400, 600, 600, black).EndPage();
  m.EndJob();
  return m;
}

TEST_F(PrintProcessorTest, ARecordStreamJobIsRenderedIntoTheFile) {
  ASSERT_EQ(Spool(TwoPages()), 1) << EngineLog();
  EXPECT_TRUE(Jobs().empty());
  const std::string out = Read(kOutput);
  jobstream::PrinterJob job;
  std::vector<jobstream::Problem> problems;
  jobstream::ParsePrinterJob(reinterpret_cast<const uint8_t*>(out.data()), out.size(), job, problems);
  ASSERT_TRUE(problems.empty()) << problems[0].text;
  EXPECT_TRUE(job.endOfJob);
  ASSERT_EQ(job.bands.size(), 2u);
  const imo::Raster& first = job.bands[0].planes[0].image;
  // The rectangle's right and bottom edges are exclusive: 100..900 by 50..150 sets (899, 149) but
  // not (900, 149). The point (500, 500) is blank here and black on the second page, so swapped or
  // merged pages would show.
  EXPECT_TRUE(first.Get(100, 50) && first.Get(899, 149));
  EXPECT_FALSE(first.Get(99, 50) || first.Get(900, 149) || first.Get(500, 500));
  EXPECT_TRUE(job.bands[1].planes[0].image.Get(500, 500));
}

struct Refused {
  const char* name;
  const char* ocm;
  bool damaged;
  const char* logged;
};
// Lets GoogleTest print the case's name instead of the raw bytes of the structure.
void PrintTo(const Refused& c, std::ostream* out) { *out << c.name; }

class PrintProcessorRefusalTest : public PrintProcessorTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(PrintProcessorRefusalTest, KeepsTheJobAsFailedAndWritesNothing) {
  const Refused& c = GetParam();
  SetValue("Ocm", c.ocm);
  imetest::MetafileBuilder damaged(kDpi, kDpi);
  // The page around the record is well formed, so only the record type can be the reason for
  // refusal.
  damaged.BeginPage(kWidth, kHeight).Record(0x7777, 0, "bad!").EndPage().EndJob();  // an unknown record type
  EXPECT_EQ(Spool(c.damaged ? damaged : TwoPages()), SP_ERROR);
  EXPECT_FALSE(Exists(kOutput));
  const std::vector<mfp::SpoolJobInfo> jobs = Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].state, mfp::SpoolJobState::Failed);
  // The print processor turns an engine failure into this code; a refusing writer would have given
  // ERROR_PRINT_CANCELLED instead.
  EXPECT_EQ(jobs[0].lastError, DWORD(ERROR_INVALID_DATA));
  EXPECT_NE(EngineLog().find(c.logged), std::string::npos) << EngineLog();
}

// Render checks only the render library's name for a path, so in the last case the refusal of the
// Ocm path comes from the engine it calls.
INSTANTIATE_TEST_SUITE_P(Jobs, PrintProcessorRefusalTest,
                         ::testing::Values(Refused{"damaged", "ocmprn.DLL", true, "the metafile is damaged"},
                                           Refused{"no_such_module", "nosuch.DLL", false, "cannot be loaded"},
                                           Refused{"module_with_path", "C:\\WINDOWS\\SYSTEM\\ocmprn.DLL", false,
                                                   "without a path"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
