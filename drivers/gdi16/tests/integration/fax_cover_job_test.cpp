// A whole fax job with its cover page: a document printed through the
// application GDI on a fax printer, the destinations sheet answered, the
// build's cover-page program printing its page on the same printer, and the
// fax module's output read back: the cover page first, then the document's
// pages.
#include <algorithm>
#include <cstring>
#include <vector>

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
    cover.sCOVERPAGE_SENDER = 1;
    cover.sCOVERPAGE_DATETIME = 1;
    std::strcpy(cover.SenderInfo.UserName, "Ada Sender");
    std::strcpy(cover.SenderInfo.Fax, "5550100");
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
  // A page's bands as one raster.
  static imo::Raster Whole(const jobstream::FaxPage& page) {
    int height = 0;
    for (const imo::Raster& band : page.bands) height += band.height;
    imo::Raster whole(page.bands.empty() ? 0 : page.bands[0].width, height);
    int y = 0;
    for (const imo::Raster& band : page.bands)
      for (int row = 0; row < band.height; ++row, ++y)
        for (int x = 0; x < band.width && x < whole.width; ++x)
          if (band.Get(x, row)) whole.Set(x, y);
    return whole;
  }
  static bool InkIn(const imo::Raster& r, int left, int top, int right, int bottom) {
    for (int y = std::max(top, 0); y < std::min(bottom, r.height); ++y)
      for (int x = std::max(left, 0); x < std::min(right, r.width); ++x)
        if (r.Get(x, y)) return true;
    return false;
  }
  // The rules: runs of rows that hold an ink run across half the page; the
  // first row of each.
  static std::vector<int> Rules(const imo::Raster& r) {
    std::vector<int> rules;
    bool previous = false;
    for (int y = 0; y < r.height; ++y) {
      int run = 0, longest = 0;
      for (int x = 0; x < r.width; ++x) longest = std::max(longest, run = r.Get(x, y) ? run + 1 : 0);
      const bool rule = longest > r.width / 2;
      if (rule && !previous) rules.push_back(y);
      previous = rule;
    }
    return rules;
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
  // Probes of the cover page: the style's rule under the title and the
  // bottom rule; the title above the first; the destinations between them
  // on the left; the date line just above the bottom rule on the left; the
  // sender block below it in the right half only.
  const imo::Raster cover = Whole(covered[0]);
  const int w = cover.width, h = cover.height;
  const std::vector<int> rules = Rules(cover);
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_LT(rules[0], h / 4);
  EXPECT_GT(rules[1], h * 3 / 4);
  EXPECT_TRUE(InkIn(cover, 0, 0, w / 2, rules[0] - 2)) << "the title";
  EXPECT_TRUE(InkIn(cover, 0, rules[0] + 4, w / 2, rules[0] + h / 8)) << "the destinations";
  EXPECT_TRUE(InkIn(cover, 0, rules[1] - h / 30, w / 2, rules[1] - 2)) << "the date line";
  EXPECT_TRUE(InkIn(cover, w / 2, rules[1] + 4, w, h)) << "the sender block";
  EXPECT_FALSE(InkIn(cover, 0, rules[1] + 4, w / 2 - w / 50, h)) << "nothing left of the sender block";
  EXPECT_EQ(covered[1].data, plain[0].data);  // then the document's pages as they print without it
  EXPECT_EQ(covered[2].data, plain[1].data);
  EXPECT_NE(covered[0].data, covered[1].data);
}

}  // namespace
}  // namespace imgdrv::hosttest
