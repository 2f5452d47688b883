// A whole fax job with its cover page: a document printed through the
// application GDI on a fax printer, the destinations sheet answered, the
// build's cover-page program printing its page on the same printer, and the
// fax module's output read back: the cover page first, then the document's
// pages.
#include <cstring>

#include "faxrec/records.h"
#include "faxrec/store.h"
#include "host_fixture.h"
#include "jobstream.h"

namespace imgdrv::hosttest {
namespace {

class FaxCoverJobTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    SetUpPrinter(kPrinter, "VERANTO7140", kOutput);
    SetPrinterString(kPrinter, "RenderExe", "FAXSPL.EXE");
  }
  // The pages of the fax job the document became.
  std::vector<jobstream::FaxPage> PrintedPages(SHORT style) {
    FAXCOVERPAGEINFO cover{};
    cover.sCOVERPAGESTYLE = style;
    cover.sCOVERPAGE_SUBJECT = 1;
    std::strcpy(cover.tcCOVERPAGE_SUBJECT, "Quarterly figures");
    cover.sCOVERPAGE_RECEIVER = 1;
    EXPECT_TRUE(SetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_COVERPAGEPOUT, &cover, sizeof cover));
    HDC dc = CreateDC(nullptr, kPrinter, nullptr, nullptr);
    EXPECT_NE(dc, nullptr) << GetLastError();
    if (!dc) return {};
    EXPECT_EQ(PrintDocument(dc, "Report", nullptr, 2), 1);
    EXPECT_TRUE(DeleteDC(dc));
    const std::string out = Exists(kOutput) ? Read(kOutput) : "";
    jobstream::FaxJob job;
    std::vector<jobstream::Problem> problems;
    jobstream::ParseFaxJob(reinterpret_cast<const uint8_t*>(out.data()), out.size(), job, problems);
    EXPECT_TRUE(problems.empty()) << problems[0].text;
    EXPECT_TRUE(job.endOfJob);
    EXPECT_EQ(job.destinations, std::vector<std::string>{"5550123"});
    return job.pages;
  }
  // Whether the page has ink in its top fifth (where a cover page has its
  // title).
  static bool InkAtTheTop(const jobstream::FaxPage& page) {
    int y = 0;
    for (const imo::Raster& band : page.bands) {
      for (int row = 0; row < band.height && y < page.length / 5; ++row, ++y)
        for (int x = 0; x < band.width; ++x)
          if (band.Get(x, row)) return true;
    }
    return false;
  }
  static constexpr const char* kPrinter = "Office Fax";
  static constexpr const char* kOutput = "C:\\OUT\\fax.prn";
};

TEST_F(FaxCoverJobTest, TheCoverPageComesFirstThenTheDocumentsPages) {
  const std::vector<jobstream::FaxPage> plain = PrintedPages(0);
  ASSERT_EQ(plain.size(), 2u);
  std::remove(Linux(kOutput).c_str());
  SetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_IDS, "\0\0\0\0", 4);  // a new job, a new sheet

  const std::vector<jobstream::FaxPage> covered = PrintedPages(1);
  ASSERT_EQ(covered.size(), 3u);
  EXPECT_TRUE(InkAtTheTop(covered[0])) << "the cover page's title";
  EXPECT_EQ(covered[1].data, plain[0].data);  // then the document's pages as they print without it
  EXPECT_EQ(covered[2].data, plain[1].data);
  EXPECT_NE(covered[0].data, covered[1].data);
}

}  // namespace
}  // namespace imgdrv::hosttest
