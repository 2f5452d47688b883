// Documents printed through the application GDI come out as the device's
// page language on both roads: rendered locally by the real render program
// for a printer on a file path, and by the print processor for a printer
// on a spooled port. The output is read by the job-stream decoder and a
// plane by jbigkit's own decoder.

#include "host_fixture.h"
#include "jobstream.h"
#include "program_run.h"

namespace imgdrv::hosttest {
namespace {


struct Road {
  const char* name;
  const char* model;
  bool printer;      // the printer module (else the fax module)
  const char* port;  // a file path renders locally, LPT1: goes through the print processor
};
void PrintTo(const Road& r, std::ostream* out) { *out << r.name; }

const Road kRoads[] = {
    {"printer_local", "VERANTOP4100", true, "C:\\OUT\\doc.prn"},
    {"printer_processor", "VERANTOP4100", true, "LPT1:"},
    {"fax_local", "VERANTO7140", false, "C:\\OUT\\doc.prn"},
    {"fax_processor", "VERANTO7140", false, "LPT1:"},
};

class RenderedOutputTest : public HostFixture, public ::testing::WithParamInterface<Road> {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    const Road& r = GetParam();
    SetUpPrinter(kPrinter, r.model, r.port);
    // The real render program, not the stand-in the fixture names.
    SetPrinterString(kPrinter, "RenderExe", "FAXSPL.EXE");
  }
  std::string Output() const {
    const std::string file =
        std::string(GetParam().port) == "LPT1:" ? std::string(mfp::kPortFileFolder) + "\\LPT1.PRN" : GetParam().port;
    return Exists(file.c_str()) ? Read(file.c_str()) : "";
  }
  // The plane as jbigkit's decoder reads it, against the job decoder's.
  void ExpectJbigkitReads(const std::string& tool, const std::vector<uint8_t>& bie, const imo::Raster& image) {
    jobstream::WriteFile(root_ + "/plane.jbg", std::string(bie.begin(), bie.end()));
    ASSERT_EQ(mfp::test::RunPathProgram({tool, root_ + "/plane.jbg", root_ + "/plane.pbm"}), 0);
    imo::Raster decoded;
    ASSERT_TRUE(imo::ReadPbm(mfp::test::ReadLinuxFile(root_ + "/plane.pbm"), decoded));
    EXPECT_TRUE(decoded.SamePixels(image));
  }
  static constexpr const char* kPrinter = "Office";
};

TEST_P(RenderedOutputTest, TheDocumentComesOutAsThePagesInThePageLanguage) {
  HDC dc = CreateDC(nullptr, kPrinter, nullptr, nullptr);
  ASSERT_NE(dc, nullptr) << GetLastError();
  EXPECT_EQ(PrintDocument(dc, "Rendered", nullptr, 2), 1);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(Jobs().empty()) << "printed and gone";
  EXPECT_TRUE(LeftMetafiles().empty());
  const std::string out = Output();
  ASSERT_FALSE(out.empty());
  const auto* bytes = reinterpret_cast<const uint8_t*>(out.data());
  std::vector<jobstream::Problem> problems;
  if (GetParam().printer) {
    jobstream::PrinterJob job;
    jobstream::ParsePrinterJob(bytes, out.size(), job, problems);
    ASSERT_TRUE(problems.empty()) << problems[0].text;
    EXPECT_TRUE(job.endOfJob);
    ASSERT_GE(job.bands.size(), 2u);  // a band per page side
    ExpectJbigkitReads("jbgtopbm", job.bands[0].planes[0].bie, job.bands[0].planes[0].image);
  } else {
    jobstream::FaxJob job;
    jobstream::ParseFaxJob(bytes, out.size(), job, problems);
    ASSERT_TRUE(problems.empty()) << problems[0].text;
    EXPECT_TRUE(job.endOfJob);
    EXPECT_EQ(job.destinations, std::vector<std::string>{"5550123"});
    ASSERT_GE(job.pages.size(), 2u);
    size_t used = 0;
    imo::Raster first;
    std::string error;
    ASSERT_TRUE(jobstream::DecodeBie(job.pages[0].data.data(), job.pages[0].data.size(), first, used, error)) << error;
    ExpectJbigkitReads("jbgtopbm85", std::vector<uint8_t>(job.pages[0].data.begin(), job.pages[0].data.begin() + used),
                       first);
  }
  // What the dump tool says of it.
  jobstream::WriteFile(root_ + "/out.prn", out);
  const auto dump = mfp::test::RunBuiltProgram(root_, "jobdump", {root_ + "/out.prn"});
  EXPECT_EQ(dump.code, 0) << dump.out << dump.err;
}

INSTANTIATE_TEST_SUITE_P(Roads, RenderedOutputTest, ::testing::ValuesIn(kRoads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace imgdrv::hosttest
