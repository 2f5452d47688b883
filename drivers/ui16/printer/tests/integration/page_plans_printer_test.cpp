// Page plans of the printer build's sample models, played through the
// driver's calling and retry rules: each plan's settings, the source and
// paper the driver gives each document page, and every side GUISTARTPAGE
// decides for them (ui16/page_start.h): sheet sides and paper changes,
// media bins, scaling, covers, booklets, separators, inserted pages and
// exception pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "job_driver_loop.h"
#include "printer_job_support.h"
#include "ui16/exception_data.h"
#include "ui16/job.h"

namespace {

using jobtest::DriverLoop;

constexpr SHORT kA5 = 11;

class PagePlanTest : public prnjob::PrinterJobRoot {};

struct Plan {
  const char* name;
  const char* printer;
  std::function<void(QLDEVMODE&)> settings;
  std::vector<SHORT> sources;  // the page's source, per document page (the last repeats)
  int pages;
  std::vector<std::string> expected;
  std::vector<SHORT> papers = {};  // the page's paper, likewise
};

void Duplex(QLDEVMODE& r) { r.dm.dmDuplex = 2; }

void Booklet(QLDEVMODE& r) {
  Duplex(r);
  r.gui.sBookletPrint = 1;
}

void Scaled(QLDEVMODE& r, SHORT scale, SHORT target) {
  r.gui.sScale = scale;
  r.gui.sScaleTarget = target;
}

// A front cover (1 blank, 2 printed) from tray 2 on thick paper.
void FrontCover(QLDEVMODE& r, SHORT kind, SHORT duplex) {
  r.gui.sFrontCover = kind;
  r.gui.sFrontDuplex = duplex;
  r.gui.sFrontPPS = 1;
  r.gui.sFrontBin = 2;
  r.gui.sFrontMediaIndex = 2;
}

// Inserted pages of `kind` from tray 2 on thick paper, the list taken
// before or after.
void Inserts(QLDEVMODE& r, SHORT kind, bool before, const std::vector<SHORT>& entries) {
  r.gui.sInsertPages = kind;
  r.gui.sInsertPageOffset = SHORT(before ? QL_EXCEPTIONINFO_OFFSET : -QL_EXCEPTIONINFO_OFFSET);
  r.gui.sInsertPageBin = 2;
  r.gui.sInsertPageMediaIndex = 2;
  for (size_t k = 0; k < entries.size(); ++k) r.gui.gui_info.sInsertPages[k] = entries[k];
  r.gui.gui_info.sInsertPages[entries.size()] = 0;
}

// Exception data of an image-language record: `styles` and `blocks` as the
// writer lays them out.
void Exceptions(QLDEVMODE& r, const std::vector<ExceptionStyle>& styles,
                const std::vector<std::pair<BYTE, std::vector<WORD>>>& blocks) {
  ExceptionDataWriter w(r.gui.gui_info.ExceptionData);
  for (const ExceptionStyle& s : styles) ASSERT_TRUE(w.AddStyle(s));
  for (const auto& [style, pages] : blocks) ASSERT_TRUE(w.AddBlock(style, pages.data(), int(pages.size())));
  r.gui.sExceptionInfoOffset = QL_EXCEPTIONINFO_OFFSET;
}

ExceptionStyle MediaStyle(BYTE usage) {
  ExceptionStyle media;
  media.bType = EXCEPTION_TYPE_MEDIA;
  media.bUsage = usage;
  media.sBin = 2;
  return media;
}

TEST_F(PagePlanTest, EverySideOfThePlan) {
  const std::vector<Plan> plans = {
      {"simplex Letter", prnjob::kPcl6Printer, [](QLDEVMODE&) {}, {}, 2, {"P 1025 1 x1 PLAIN", "P 1025 1 x1 PLAIN"}},
      {"media bins name the model's media types", prnjob::kPcl6Printer, [](QLDEVMODE&) {}, {2001, 2002, 1}, 3,
       {"P 1025 1 x1 THICK", "P 1025 1 x1 TRANSPARENCY", "P 1 1 x1 PLAIN"}},
      {"a media bin past the model's media count", prnjob::kPcl6Printer, [](QLDEVMODE&) {}, {2003, 2100}, 2,
       {"P 1025 1 x1 PLAIN", "P 1025 1 x1 PLAIN"}},
      {"duplex, source changes on the back side", prnjob::kPcl6Printer, Duplex, {1025, 2}, 3,
       {"P 1025 1 x1 PLAIN", "B 1025 1 PLAIN", "P 2 1 x1 PLAIN", "P 2 1 x1 PLAIN"}},
      // A blank back side takes the media of its bin: the remembered media
      // bin's type, on the automatic bin.
      {"duplex, a media bin's sheet gets its blank back on the same media", prnjob::kPcl6Printer, Duplex,
       {2001, 1}, 2, {"P 1025 1 x1 THICK", "B 1025 1 THICK", "P 1 1 x1 PLAIN"}},
      // The back of a duplex front cover stays blank before an inserted
      // page: on the cover's bin and media; the inserted page's back takes
      // the settings' media.
      {"duplex front cover, its blank back before a simplex insert", prnjob::kPcl6Printer,
       [](QLDEVMODE& r) {
         Duplex(r);
         r.gui.sFrontCover = 2;
         r.gui.sFrontDuplex = 1;
         r.gui.sFrontPPS = 1;
         r.gui.sFrontBin = 2;
         r.gui.sFrontMediaIndex = 2;
         r.gui.sInsertPages = INSERT_SIMPLEX;
         r.gui.sInsertPageOffset = QL_EXCEPTIONINFO_OFFSET;
         r.gui.sInsertPageBin = 1;
         r.gui.sInsertPageMediaIndex = 3;
         r.gui.gui_info.sInsertPages[0] = 3;
         r.gui.gui_info.sInsertPages[1] = 0;
       },
       {}, 3, {"P 2 1 x1 THICK", "B 2 1 THICK", "P 1 1 x1 TRANSPARENCY", "B 1025 1 PLAIN", "P 1025 1 x1 PLAIN"}},
      {"four pages per sheet", prnjob::kPcl6Printer, [](QLDEVMODE& r) { r.gui.lPagesPerSheet = 4; }, {}, 1,
       {"P 1025 1 x4 PLAIN"}},
      {"booklet", prnjob::kPcl6Printer,
       [](QLDEVMODE& r) {
         Duplex(r);
         r.gui.sBookletPrint = 1;
       },
       {}, 2, {"P 1025 1 x2 PLAIN", "P 1025 1 x2 PLAIN"}},
      {"blank front cover from tray 2 on thick paper", prnjob::kPcl6Printer,
       [](QLDEVMODE& r) {
         r.gui.sFrontCover = 1;
         r.gui.sFrontBin = 2;
         r.gui.sFrontMediaIndex = 2;
       },
       {}, 2, {"B 2 1 THICK", "P 1025 1 x1 PLAIN", "P 1025 1 x1 PLAIN"}},
      {"separator sheets", prnjob::kPcl6Printer,
       [](QLDEVMODE& r) {
         r.gui.sSeparators = 1;
         r.gui.sSeparatorBin = 2;
         r.gui.sSeparatorMediaIndex = 3;
       },
       {}, 3, {"P 1025 1 x1 PLAIN", "B 2 1 TRANSPARENCY", "P 1025 1 x1 PLAIN", "B 2 1 TRANSPARENCY", "P 1025 1 x1 PLAIN"}},
      // With a positive offset an entry E is due when E = P + 1 (or P = E = 1).
      {"blank sheets for the entries 2 and 3 of a list taken before", prnjob::kPcl6Printer,
       [](QLDEVMODE& r) {
         r.gui.sInsertPages = INSERT_BLANK;
         r.gui.sInsertPageOffset = QL_EXCEPTIONINFO_OFFSET;
         r.gui.sInsertPageBin = 2;
         r.gui.gui_info.sInsertPages[0] = 2;
         r.gui.gui_info.sInsertPages[1] = 3;
         r.gui.gui_info.sInsertPages[2] = 0;
       },
       {}, 3, {"B 2 1 PLAIN", "P 1025 1 x1 PLAIN", "B 2 1 PLAIN", "P 1025 1 x1 PLAIN", "P 1025 1 x1 PLAIN"}},
      {"blank sheets after pages 1 and 2 of a list taken after", prnjob::kPcl6Printer,
       [](QLDEVMODE& r) {
         r.gui.sInsertPages = INSERT_BLANK;
         r.gui.sInsertPageOffset = -QL_EXCEPTIONINFO_OFFSET;
         r.gui.sInsertPageBin = 2;
         r.gui.gui_info.sInsertPages[0] = 1;
         r.gui.gui_info.sInsertPages[1] = 2;
         r.gui.gui_info.sInsertPages[2] = 0;
       },
       {}, 3, {"P 1025 1 x1 PLAIN", "B 2 1 PLAIN", "P 1025 1 x1 PLAIN", "B 2 1 PLAIN", "P 1025 1 x1 PLAIN"}},
      {"an insert list at an offset past the block is not read", prnjob::kPcl6Printer,
       [](QLDEVMODE& r) {
         r.gui.sInsertPages = INSERT_BLANK;
         r.gui.sInsertPageOffset = -1700;
         r.gui.gui_info.sInsertPages[0] = 1;
       },
       {}, 2, {"P 1025 1 x1 PLAIN", "P 1025 1 x1 PLAIN"}},
      {"nor one outside the insert-page area", prnjob::kPcl6Printer,
       [](QLDEVMODE& r) {
         r.gui.sInsertPages = INSERT_BLANK;
         r.gui.sInsertPageOffset = -572;  // sResolution and the words behind it
         r.gui.gui_info.sResolution = 1;
         r.gui.gui_info.sInsertPages[0] = 1;
       },
       {}, 2, {"P 1025 1 x1 PLAIN", "P 1025 1 x1 PLAIN"}},
      {"image model, media exception on page 2", prnjob::kImagePrinter,
       [](QLDEVMODE& r) {
         ExceptionStyle media;
         media.bType = EXCEPTION_TYPE_MEDIA;
         media.sBin = 2;
         Exceptions(r, {media}, {{0, {2}}});
       },
       {}, 3, {"P 1025 1 x1", "P 2 1 x1", "P 1025 1 x1"}},
      {"image model, exception data running past their area are dropped", prnjob::kImagePrinter,
       [](QLDEVMODE& r) {
         BYTE* data = r.gui.gui_info.ExceptionData;
         data[0] = 1;                 // one style
         data[1] = 1;                 // one block
         data[2] = 0xFF, data[3] = 0x7F;  // whose size runs far past the area
         data[4] = EXCEPTION_TYPE_MEDIA;
         r.gui.sExceptionInfoOffset = QL_EXCEPTIONINFO_OFFSET;
       },
       {}, 2, {"P 1025 1 x1", "P 1025 1 x1"}},
      // Sheet sides: a paper change on a front side starts the next sheet, on
      // a back side it leaves that back blank (on the last sheet's paper);
      // with the language-features bit 22 it starts a front side at once.
      {"duplex on both sides of each sheet", prnjob::kPcl6Printer, Duplex, {}, 3,
       {"P 1025 1 x1 PLAIN", "P 1025 1 x1 PLAIN", "P 1025 1 x1 PLAIN"}},
      {"duplex, the paper changes on a front side", prnjob::kPcl6Printer, Duplex, {}, 3,
       {"P 1025 1 x1 PLAIN", "P 1025 1 x1 PLAIN", "P 1025 5 x1 PLAIN"}, {1, 1, 5}},
      {"duplex, the paper changes on a back side", prnjob::kPcl6Printer, Duplex, {}, 2,
       {"P 1025 1 x1 PLAIN", "B 1025 1 PLAIN", "P 1025 5 x1 PLAIN"}, {1, 5}},
      {"duplex, with bit 22 a paper change starts a front side", prnjob::kPcl6Printer,
       [](QLDEVMODE& r) {
         Duplex(r);
         r.gui.ulLanguageFeatures |= 0x400000;
       },
       {}, 2, {"P 1025 1 x1 PLAIN", "P 1025 5 x1 PLAIN"}, {1, 5}},
      // Scaling: to a target paper (1, 4, 33, 68), to a target width (2,
      // 66; a booklet keeps its paper), the first page's paper for all
      // (1024).
      {"scaled to A4: a paper change keeps the sheet's side", prnjob::kPcl6Printer,
       [](QLDEVMODE& r) {
         Duplex(r);
         Scaled(r, 1, DMPAPER_A4);
       },
       {}, 2, {"P 1025 9 x1 PLAIN t1", "P 1025 9 x1 PLAIN t1"}, {1, 5}},
      {"scaled to Legal (code 4)", prnjob::kPcl6Printer, [](QLDEVMODE& r) { Scaled(r, 4, DMPAPER_LEGAL); }, {}, 1,
       {"P 1025 5 x1 PLAIN t4"}},
      {"scaled to A4 (code 33)", prnjob::kPcl6Printer, [](QLDEVMODE& r) { Scaled(r, 33, DMPAPER_A4); }, {}, 1,
       {"P 1025 9 x1 PLAIN t33"}},
      {"scaled to A4 (code 68)", prnjob::kPcl6Printer, [](QLDEVMODE& r) { Scaled(r, 68, DMPAPER_A4); }, {}, 1,
       {"P 1025 9 x1 PLAIN t68"}},
      {"scaled to the width of A5 (code 66)", prnjob::kPcl6Printer, [](QLDEVMODE& r) { Scaled(r, 66, kA5); },
       {}, 1, {"P 1025 11 x1 PLAIN t66"}},
      {"a booklet scaled to a width keeps its paper (code 66)", prnjob::kPcl6Printer,
       [](QLDEVMODE& r) {
         Booklet(r);
         Scaled(r, 66, kA5);
       },
       {}, 2, {"P 1025 1 x2 PLAIN t66", "P 1025 1 x2 PLAIN t66"}},
      {"a booklet scaled to a width keeps its paper (code 2)", prnjob::kPcl6Printer,
       [](QLDEVMODE& r) {
         Booklet(r);
         Scaled(r, 2, kA5);
       },
       {}, 1, {"P 1025 1 x2 PLAIN t2"}},
      {"every page on the first page's paper (code 1024)", prnjob::kPcl6Printer,
       [](QLDEVMODE& r) { Scaled(r, 1024, 0); }, {}, 2, {"P 1025 1 x1 PLAIN t1", "P 1025 1 x1 PLAIN t1"}, {1, 5}},
      {"a target paper of 0 is none", prnjob::kPcl6Printer, [](QLDEVMODE& r) { Scaled(r, 1, 0); }, {}, 1,
       {"P 1025 1 x1 PLAIN t1"}},
      // Covers.
      {"a printed front cover, simplex", prnjob::kPcl6Printer,
       [](QLDEVMODE& r) { FrontCover(r, 2, /*duplex=*/0); }, {}, 2, {"P 2 1 x1 THICK", "P 1025 1 x1 PLAIN"}},
      {"a duplex front cover printed on both sides", prnjob::kPcl6Printer,
       [](QLDEVMODE& r) {
         Duplex(r);
         FrontCover(r, 2, 1);
       },
       {}, 3, {"P 2 1 x1 THICK", "P 2 1 x1 THICK", "P 1025 1 x1 PLAIN"}},
      // Without sFrontDuplex page 2 is no front-cover page: its blank back
      // follows its own bin.
      {"a duplex front cover with a blank back", prnjob::kPcl6Printer,
       [](QLDEVMODE& r) {
         Duplex(r);
         FrontCover(r, 2, 0);
       },
       {}, 2, {"P 2 1 x1 THICK", "B 1025 1 PLAIN", "P 1025 1 x1 PLAIN"}},
      {"a blank front cover on A4", prnjob::kPcl6Printer,
       [](QLDEVMODE& r) {
         FrontCover(r, 1, 0);
         r.gui.sFrontPaperSize = DMPAPER_A4;
       },
       {}, 1, {"B 2 9 THICK", "P 1025 1 x1 PLAIN"}},
      {"a booklet from a media bin", prnjob::kPcl6Printer, Booklet, {2001}, 2,
       {"P 1025 1 x2 THICK", "P 1025 1 x2 THICK"}},
      // Separator sheets: a copy of the page (sSeparators 2), or blank
      // sheets between the sheets of a duplex job.
      {"separators repeating the page", prnjob::kPcl6Printer,
       [](QLDEVMODE& r) {
         r.gui.sSeparators = 2;
         r.gui.sSeparatorBin = 2;
         r.gui.sSeparatorMediaIndex = 3;
       },
       {}, 2, {"P 1025 1 x1 PLAIN repeat", "P 2 1 x1 TRANSPARENCY"}},
      {"blank separators between duplex sheets", prnjob::kPcl6Printer,
       [](QLDEVMODE& r) {
         Duplex(r);
         r.gui.sSeparators = 1;
         r.gui.sSeparatorBin = 2;
         r.gui.sSeparatorMediaIndex = 3;
       },
       {}, 3, {"P 1025 1 x1 PLAIN", "P 1025 1 x1 PLAIN", "B 2 1 TRANSPARENCY", "P 1025 1 x1 PLAIN"}},
      // Inserted pages of the other kinds (an entry E counts from the list
      // taken after: the page after E; tabs: page |E|, a negative entry a
      // blank tab).
      {"a page on insert paper after page 2, simplex", prnjob::kPcl6Printer,
       [](QLDEVMODE& r) { Inserts(r, INSERT_SIMPLEX, false, {2}); }, {}, 3,
       {"P 1025 1 x1 PLAIN", "P 1025 1 x1 PLAIN", "P 2 1 x1 THICK"}},
      {"a page on insert paper after page 1, duplex: blank backs around it", prnjob::kPcl6Printer,
       [](QLDEVMODE& r) {
         Duplex(r);
         Inserts(r, INSERT_SIMPLEX, false, {1});
       },
       {}, 3, {"P 1025 1 x1 PLAIN", "B 1025 1 PLAIN", "P 2 1 x1 THICK", "B 1025 1 PLAIN", "P 1025 1 x1 PLAIN"}},
      {"simplex tabs, the first a blank one", prnjob::kPcl6Printer,
       [](QLDEVMODE& r) { Inserts(r, INSERT_SIMPLEX_TAB, true, {-2, 3}); }, {}, 3,
       {"P 1025 1 x1 PLAIN", "B 2 1 THICK", "P 1025 1 x1 PLAIN", "P 2 1 x1 THICK"}},
      {"a duplex tab takes both sides of its sheet", prnjob::kPcl6Printer,
       [](QLDEVMODE& r) {
         Duplex(r);
         Inserts(r, INSERT_DUPLEX_TAB, true, {2});
       },
       {}, 4, {"P 1025 1 x1 PLAIN", "B 1025 1 PLAIN", "P 2 1 x1 THICK", "P 2 1 x1 THICK", "P 1025 1 x1 PLAIN"}},
      // Exception pages of the image-language model.
      {"image model, a blank A5 sheet from tray 2 before page 2", prnjob::kImagePrinter,
       [](QLDEVMODE& r) {
         ExceptionStyle blank;
         blank.bType = EXCEPTION_TYPE_BLANK;
         blank.sBin = 2;
         blank.sPaperSize = kA5;
         Exceptions(r, {blank}, {{0, {2}}});
       },
       {}, 2, {"P 1025 1 x1", "B 2 11", "P 1025 1 x1"}},
      {"image model, odd pages from tray 2", prnjob::kImagePrinter,
       [](QLDEVMODE& r) { Exceptions(r, {MediaStyle(EXCEPTION_USAGE_ODD)}, {}); }, {}, 3,
       {"P 2 1 x1", "P 1025 1 x1", "P 2 1 x1"}},
      {"image model, even pages from tray 2", prnjob::kImagePrinter,
       [](QLDEVMODE& r) { Exceptions(r, {MediaStyle(EXCEPTION_USAGE_EVEN)}, {}); }, {}, 3,
       {"P 1025 1 x1", "P 2 1 x1", "P 1025 1 x1"}},
      {"image model, duplex: a media exception takes a sheet of its own", prnjob::kImagePrinter,
       [](QLDEVMODE& r) {
         Duplex(r);
         Exceptions(r, {MediaStyle(EXCEPTION_USAGE_LISTED)}, {{0, {2}}});
       },
       {}, 3, {"P 1025 1 x1", "B 1025 1", "P 2 1 x1", "P 2 1 x1"}},
      {"image model, four pages per sheet in duplex", prnjob::kImagePrinter,
       [](QLDEVMODE& r) {
         Duplex(r);
         r.gui.lPagesPerSheet = 4;
       },
       {}, 2, {"P 1025 1 x4", "P 1025 1 x4"}},
      {"PostScript model, A4 from tray 2", prnjob::kPsPrinter, [](QLDEVMODE&) {}, {2}, 2,
       {"P 2 9 x1", "P 2 9 x1"}, {9}},
  };
  for (const Plan& p : plans) {
    QLDEVMODE r = Defaults(p.printer);
    p.settings(r);
    DriverLoop loop(&r);
    ASSERT_EQ(loop.StartDoc("Pages"), JOB_STARTED) << p.name;
    std::vector<std::string> got;
    for (int k = 0; k < p.pages; ++k) {
      if (!p.sources.empty()) r.dm.dmDefaultSource = p.sources[std::min<size_t>(k, p.sources.size() - 1)];
      if (!p.papers.empty()) r.dm.dmPaperSize = p.papers[std::min<size_t>(k, p.papers.size() - 1)];
      for (const jobtest::Side& s : loop.Page()) got.push_back(jobtest::Describe(s));
    }
    EXPECT_EQ(got, p.expected) << p.name;
    EXPECT_EQ(loop.EndDoc(), JOB_DONE) << p.name;
  }
}

}  // namespace
