// The page start decisions, played through the driver's calling loop:
// sequences of sides for duplex paper changes, covers, booklets,
// separators, inserts, exception pages and media sources.
#include <gtest/gtest.h>

#include <functional>

#include "job_driver_loop.h"
#include "job_test_support.h"
#include "ui16/ocm_data.h"
#include "ui16/page_start.h"

namespace {

using jobtest::DriverLoop;
using jobtest::JobRoot;

struct Case {
  const char* name;
  std::function<void(DDIGUIINFO&, DEVMODE&)> settings;
  std::vector<SHORT> papers;   // the page's paper, per document page (the last repeats)
  std::vector<SHORT> sources;  // the page's source, likewise
  int pages;
  std::vector<std::string> expected;
  std::function<void(PRINTJOB*)> job = nullptr;  // the job state's exception tables
};

class PageStartTest : public JobRoot {
 protected:
  void Play(const Case& c, QLDEVMODE record) {
    c.settings(record.gui, record.dm);
    DriverLoop loop(&record);
    ASSERT_EQ(loop.StartDoc("Pages"), JOB_STARTED) << c.name;
    if (c.job) c.job(ActiveJobState(GuiInfo(&record)));
    std::vector<std::string> got;
    for (int k = 0; k < c.pages; ++k) {
      if (!c.papers.empty()) record.dm.dmPaperSize = c.papers[std::min<size_t>(k, c.papers.size() - 1)];
      if (!c.sources.empty()) record.dm.dmDefaultSource = c.sources[std::min<size_t>(k, c.sources.size() - 1)];
      for (const jobtest::Side& s : loop.Page()) got.push_back(jobtest::Describe(s));
    }
    EXPECT_EQ(got, c.expected) << c.name;
    EXPECT_EQ(loop.EndDoc(), JOB_DONE) << c.name;
  }
};

void Simplex(DDIGUIINFO&, DEVMODE& dm) { dm.dmDuplex = DMDUP_SIMPLEX; }
void Duplex(DDIGUIINFO&, DEVMODE& dm) { dm.dmDuplex = 2; }

const char* const P = "P 1025 1 x1";  // an ordinary Letter page

TEST_F(PageStartTest, PjlModelSequences) {
  const std::vector<Case> cases = {
      {"simplex", Simplex, {}, {}, 3, {P, P, P}},
      {"duplex, paper changes on the second page", Duplex, {1, 5}, {}, 3,
       {P, "B 1025 1", "P 1025 5 x1", "P 1025 5 x1"}},
      {"duplex, source changes on a front side", Duplex, {}, {1025, 1025, 2}, 3, {P, P, "P 2 1 x1"}},
      {"printed front cover, its back blank",
       [](DDIGUIINFO& g, DEVMODE& dm) {
         dm.dmDuplex = 2;
         g.sFrontCover = 2;
         g.sFrontBin = 2;
         g.sFrontDuplex = 0;
       },
       {}, {}, 2, {"P 2 1 x1", "B 1025 1", P}},
      {"printed front cover printed on both sides",
       [](DDIGUIINFO& g, DEVMODE& dm) {
         dm.dmDuplex = 2;
         g.sFrontCover = 2;
         g.sFrontBin = 2;
         g.sFrontDuplex = 1;
       },
       {}, {}, 3, {"P 2 1 x1", "P 2 1 x1", P}},
      {"blank front cover on the driver's paper",
       [](DDIGUIINFO& g, DEVMODE&) {
         g.sFrontCover = 1;
         g.sFrontBin = 2;
         g.sFrontPaperSize = 0;
       },
       {}, {}, 2, {"B 2 1", P, P}},
      {"blank front cover on its own paper",
       [](DDIGUIINFO& g, DEVMODE&) {
         g.sFrontCover = 1;
         g.sFrontBin = 2;
         g.sFrontPaperSize = 5;
       },
       {}, {}, 1, {"B 2 5", P}},
      {"booklet keeps the source of its first sheet",
       [](DDIGUIINFO& g, DEVMODE& dm) {
         dm.dmDuplex = 2;
         g.sBookletPrint = 1;
       },
       {}, {2003, 1}, 3, {"P 1025 1 x2 LABELS", "P 1025 1 x2 LABELS", "P 1025 1 x2 LABELS"}},
      {"booklet with a cover printed on both sides: the cover's bin, then the source of the first inner sheet",
       [](DDIGUIINFO& g, DEVMODE& dm) {
         dm.dmDuplex = 2;
         g.sBookletPrint = 1;
         g.sFrontCover = 2;
         g.sFrontDuplex = 1;
         g.sFrontBin = 2;
       },
       {}, {1025, 1025, 2003, 1}, 4, {"P 2 1 x2", "P 2 1 x2", "P 1025 1 x2 LABELS", "P 1025 1 x2 LABELS"}},
      {"blank separators",
       [](DDIGUIINFO& g, DEVMODE&) {
         g.sSeparators = 1;
         g.sSeparatorBin = 5;
         g.sSeparatorMediaIndex = 2;
       },
       {}, {}, 2, {P, "B 5 1 THICK", P}},
      {"duplicate separators",
       [](DDIGUIINFO& g, DEVMODE&) {
         g.sSeparators = 2;
         g.sSeparatorBin = 5;
       },
       {}, {}, 4, {"P 1025 1 x1 repeat", "P 5 1 x1", "P 1025 1 x1 repeat", "P 5 1 x1"}},
      {"duplex separators after each sheet",
       [](DDIGUIINFO& g, DEVMODE& dm) {
         dm.dmDuplex = 2;
         g.sSeparators = 1;
         g.sSeparatorBin = 5;
       },
       {}, {}, 3, {P, P, "B 5 1", P}},
      {"media sources 2000 and above", Simplex, {}, {2003, 2000, 2099}, 3,
       {"P 1025 1 x1 LABELS", "P 1025 1 x1 PLAIN", "P 1025 1 x1"}},
      {"media index, and a media name in its place",
       [](DDIGUIINFO& g, DEVMODE&) { g.sMediaTypeIndex = 2; }, {}, {}, 1, {"P 1025 1 x1 THICK"}},
      {"media name in the index field",
       [](DDIGUIINFO& g, DEVMODE&) { std::strcpy(g.cMediaType, "glossy"); }, {}, {}, 1, {"P 1025 1 x1 GLOSSY"}},
      {"paper other than Letter, Legal or A4 goes on the scale target", Simplex, {7}, {}, 1, {"P 1025 1 x1 t1"}},
      {"paper with the model's scale target", Simplex, {8}, {}, 1, {"P 1025 9 x1"}},
      {"two pages per sheet",
       [](DDIGUIINFO& g, DEVMODE&) { g.lPagesPerSheet = 2; }, {}, {}, 1, {"P 1025 1 x2"}},
      {"no pages per sheet is still a printed page",
       [](DDIGUIINFO& g, DEVMODE&) { g.lPagesPerSheet = 0; }, {}, {}, 2, {P, P}},
  };
  for (const Case& c : cases) Play(c, ColourRecord());
}

// Inserted pages (PJL road); the list sits at offset 572 of the GUI block.
void Inserts(DDIGUIINFO& g, DEVMODE& dm, SHORT kind, SHORT offset, SHORT duplex, std::vector<SHORT> list) {
  dm.dmDuplex = duplex;
  g.sInsertPages = kind;
  g.sInsertPageOffset = offset;
  g.sInsertPageBin = 4;
  for (size_t i = 0; i < list.size(); ++i) g.gui_info.sInsertPages[i] = list[i];
}

TEST_F(PageStartTest, InsertKinds) {
  const std::vector<Case> cases = {
      {"blank insert, before",
       [](DDIGUIINFO& g, DEVMODE& dm) { Inserts(g, dm, INSERT_BLANK, 572, 1, {3}); }, {}, {}, 3,
       {P, "B 4 1", P, P}},
      {"blank insert before the first page",
       [](DDIGUIINFO& g, DEVMODE& dm) { Inserts(g, dm, INSERT_BLANK, 572, 1, {1}); }, {}, {}, 2, {"B 4 1", P, P}},
      {"blank insert, after",
       [](DDIGUIINFO& g, DEVMODE& dm) { Inserts(g, dm, INSERT_BLANK, -572, 1, {2}); }, {}, {}, 4,
       {P, P, "B 4 1", P, P}},
      {"simplex insert in a duplex job leaves its back blank",
       [](DDIGUIINFO& g, DEVMODE& dm) { Inserts(g, dm, INSERT_SIMPLEX, -572, 2, {2}); }, {}, {}, 4,
       {P, P, "P 4 1 x1", "B 1025 1", P}},
      {"duplex insert takes both sides",
       [](DDIGUIINFO& g, DEVMODE& dm) { Inserts(g, dm, INSERT_DUPLEX, -572, 2, {1}); }, {}, {}, 4,
       {P, "B 1025 1", "P 4 1 x1", "P 4 1 x1", P}},
      {"simplex tabs, one of them blank",
       [](DDIGUIINFO& g, DEVMODE& dm) { Inserts(g, dm, INSERT_SIMPLEX_TAB, 572, 1, {2, -3}); }, {}, {}, 3,
       {P, "P 4 1 x1", "B 4 1", P}},
      {"duplex tabs",
       [](DDIGUIINFO& g, DEVMODE& dm) { Inserts(g, dm, INSERT_DUPLEX_TAB, 572, 2, {-2, 3}); }, {}, {}, 4,
       {P, "B 1025 1", "B 4 1", P, "B 1025 1", "P 4 1 x1", "P 4 1 x1"}},
      {"an unknown kind inserts nothing but is traced",
       [](DDIGUIINFO& g, DEVMODE& dm) { Inserts(g, dm, 9, 572, 1, {2}); }, {}, {}, 2, {P, P}},
  };
  for (const Case& c : cases) Play(c, ColourRecord());
}

// Exception styles of the fax model: the job state's tables, which the
// job start leaves empty, set as the exception data describes them.
void Style(PRINTJOB* job, int s, BYTE type, BYTE usage, SHORT bin, SHORT paper, std::vector<WORD> pages) {
  job->ExceptionStyles[s].bType = type;
  job->ExceptionStyles[s].bUsage = usage;
  job->ExceptionStyles[s].sBin = bin;
  job->ExceptionStyles[s].sPaperSize = paper;
  job->ExceptionBlocks[s].bPageCount = BYTE(pages.size());
  for (size_t i = 0; i < pages.size(); ++i) job->ExceptionBlocks[s].wPages[i] = pages[i];
}

void Styles(DDIGUIINFO& g, DEVMODE& dm, SHORT duplex, BYTE count) {
  dm.dmDuplex = duplex;
  g.sFrontCover = 0;
  g.gui_info.ExceptionData[0] = count;
}

TEST_F(PageStartTest, ExceptionPagesOfTheFaxModel) {
  Plan({"fax=0301"});
  const char* const F = "P 1025 9 x1";  // an ordinary A4 fax page
  const std::vector<Case> cases = {
      {"media and blank exceptions of listed pages",
       [](DDIGUIINFO& g, DEVMODE& dm) { Styles(g, dm, 1, 2); }, {}, {}, 4, {F, "P 2 9 x1", "B 3 5", F, F},
       [](PRINTJOB* job) {
         Style(job, 0, EXCEPTION_TYPE_MEDIA, EXCEPTION_USAGE_LISTED, 2, 0, {2});
         Style(job, 1, EXCEPTION_TYPE_BLANK, EXCEPTION_USAGE_LISTED, 3, 5, {3});
       }},
      {"a blank side after a listed page",
       [](DDIGUIINFO& g, DEVMODE& dm) { Styles(g, dm, 1, 1); }, {}, {}, 3, {F, "B 3 5", F, F},
       [](PRINTJOB* job) { Style(job, 0, EXCEPTION_TYPE_BLANK2, EXCEPTION_USAGE_LISTED, 3, 5, {1}); }},
      {"blank before every odd page, once per page",
       [](DDIGUIINFO& g, DEVMODE& dm) { Styles(g, dm, 1, 1); }, {}, {}, 3, {"B 3 5", F, F, "B 3 5", F},
       [](PRINTJOB* job) { Style(job, 0, EXCEPTION_TYPE_BLANK, EXCEPTION_USAGE_ODD, 3, 5, {}); }},
      {"media exception on a duplex sheet takes its back too",
       [](DDIGUIINFO& g, DEVMODE& dm) { Styles(g, dm, 2, 1); }, {}, {}, 4,
       {F, "B 1025 9", "P 2 9 x1", "P 2 9 x1", F},
       [](PRINTJOB* job) { Style(job, 0, EXCEPTION_TYPE_MEDIA, EXCEPTION_USAGE_LISTED, 2, 0, {2}); }},
      {"even pages on another bin",
       [](DDIGUIINFO& g, DEVMODE& dm) { Styles(g, dm, 1, 1); }, {}, {}, 3, {F, "P 2 9 x1", F},
       [](PRINTJOB* job) { Style(job, 0, EXCEPTION_TYPE_MEDIA, EXCEPTION_USAGE_EVEN, 2, 0, {}); }},
      {"more styles counted than the job follows",
       [](DDIGUIINFO& g, DEVMODE& dm) { Styles(g, dm, 1, 200); }, {}, {}, 2, {F, "P 2 9 x1"},
       [](PRINTJOB* job) { Style(job, 2, EXCEPTION_TYPE_MEDIA, EXCEPTION_USAGE_LISTED, 2, 0, {2}); }},
      {"styles of the record alone make no exception",
       [](DDIGUIINFO& g, DEVMODE& dm) { Styles(g, dm, 1, 1); }, {}, {}, 2, {F, F}},
  };
  for (const Case& c : cases) Play(c, FaxRecord());
}

TEST_F(PageStartTest, WatermarkExceptionsAndSheetData) {
  Plan({"fax=0301"});
  QLDEVMODE record = FaxRecord();
  Styles(record.gui, record.dm, 1, 1);
  record.gui.sPosterGrowth = 3;
  DriverLoop loop(&record);
  ASSERT_EQ(loop.StartDoc("Doc"), JOB_STARTED);
  Style(ActiveJobState(GuiInfo(&record)), 0, EXCEPTION_TYPE_WATERMARK, EXCEPTION_USAGE_LISTED, 0, 0, {2, 3});
  std::vector<DWORD> exceptions;
  for (int k = 0; k < 4; ++k) {
    const std::vector<jobtest::Side> sides = loop.Page();
    ASSERT_EQ(sides.size(), 1u);
    exceptions.push_back(sides[0].exceptions);
    EXPECT_EQ(sides[0].posterGrowth, 3);
    // Every sheet carries the job data of the settings.
    ASSERT_EQ(loop.lastSheetData.size(), ui16::kOcmDataSize);
    EXPECT_STREQ(reinterpret_cast<const ui16::ocm_data*>(loop.lastSheetData.data())->model_name, "VERANTO 7140");
  }
  EXPECT_EQ(exceptions, (std::vector<DWORD>{0, 1, 1, 0}));
  EXPECT_EQ(loop.EndDoc(), JOB_DONE);
}

TEST(ScaledPaperTest, TheModelsTargets) {
  SCALEDPAPER rows[] = {{403, 8, 9}, {404, 11, 1}};
  PRNINFO info{};
  EXPECT_EQ(GetScaledPaperSize(&info, 8), 0);
  info.lpScaledPapers = rows;
  info.nScaledPapers = 2;
  EXPECT_EQ(GetScaledPaperSize(&info, 8), 9);
  EXPECT_EQ(GetScaledPaperSize(&info, 11), 1);
  EXPECT_EQ(GetScaledPaperSize(&info, 9), 0);
}

}  // namespace
