// The settings that move pages about on their sheets, through the driver
// and the engine: numbered pages printed on the printer build's image
// model with each setting (half turn, each scaling kind, poster, booklet),
// each side the engine draws against the GDI layer's own pages turned,
// scaled and placed where the setting puts them (exactly: 0 differing
// pixels), and the sheets the engine counts when it prints the job.
#include <algorithm>
#include <cstring>

#include "engine_run.h"
#include "gdi_reference.h"
#include "jobstream.h"
#include "win/module.h"

namespace imetest {
namespace {

// The printer build's settings record (offsets in the DocumentProperties
// block) and the paper numbers used.
constexpr size_t kResolutionAt = 244, kRotate180At = 248, kScaleAt = 252, kScaleTargetAt = 254;
constexpr size_t kBookletAt = 260, kPagesPerSheetAt = 264, kPosterAt = 597;
constexpr short kLetter = 1, kA4 = 9, kA5 = 11;
constexpr short kSimplex = 1, kShortEdge = 3;
constexpr short kUpperBin = 1, kLowerBin = 2;
constexpr size_t kFrontCoverAt = 416, kFrontBinAt = 418, kFrontDuplexAt = 428;

// Where the setting puts each page.
enum class Kind {
  kTurned,   // the side turned half a turn
  kFitted,   // scaled, in proportion, to the target paper's side
  kKept,     // pixel for pixel on the target paper's side
  kZoomed,   // scaled by the zoom on its own paper
  kPoster,   // 2 x 2 sides, each a quarter enlarged twice
  kBooklet,  // two to a side in booklet order
  kTwoUp,    // two to a side in document order, the side turned half a turn
};

struct FlagRef {
  const char* name;
  Kind kind;
  short paper;
  short scale = 0, target = 0;  // sScale, and its target paper or zoom
  bool centred = true;
  int pages = 1;
  short duplex = kSimplex;
  std::vector<std::array<int, 2>> cells = {};  // a booklet's pages of each side, left then right
  const char* counts = nullptr;                 // the engine's pages and sheets
  short coverBin = 0;                           // a printed front cover from this bin (pages 1 and 2)
};
void PrintTo(const FlagRef& c, std::ostream* out) { *out << c.name; }

const FlagRef kFlagRefs[] = {
    {"rotate180", Kind::kTurned, kA5, 0, 0, true, 2, kSimplex, {}, "2 page(s) on 2 sheet(s)"},
    {"fit_to_a4_centred", Kind::kFitted, kA5, 1, kA4},
    {"fit_to_a4_top_left", Kind::kFitted, kA5, 33, kA4, false},
    {"keep_on_a4_top_left", Kind::kKept, kA5, 4, kA4, false},
    {"keep_on_a4_centred", Kind::kKept, kA5, 68, kA4},
    {"keep_on_letter_cut", Kind::kKept, kA4, 68, kLetter},
    {"zoom_60_top_left", Kind::kZoomed, kA5, 2, 60, false},
    {"zoom_150_centred", Kind::kZoomed, kA5, 66, 150},
    {"poster_2x2", Kind::kPoster, kA5, 0, 0, true, 1, kSimplex, {}, "1 page(s) on 4 sheet(s)"},
    {"rotate180_two_up", Kind::kTwoUp, kA5, 0, 0, true, 3, kSimplex, {{0, 1}, {2, -1}}, "3 page(s) on 2 sheet(s)"},
    {"booklet_of_5", Kind::kBooklet, kA5, 0, 0, true, 5, kSimplex, {{-1, 0}, {1, -1}, {-1, 2}, {3, 4}},
     "5 page(s) on 4 sheet(s)"},
    {"booklet_of_8", Kind::kBooklet, kA5, 0, 0, true, 8, kSimplex, {{7, 0}, {1, 6}, {5, 2}, {3, 4}},
     "8 page(s) on 4 sheet(s)"},
    {"booklet_of_8_duplex", Kind::kBooklet, kA5, 0, 0, true, 8, kShortEdge, {{7, 0}, {1, 6}, {5, 2}, {3, 4}},
     "8 page(s) on 2 sheet(s)"},
    {"booklet_with_printed_cover", Kind::kBooklet, kA5, 0, 0, true, 8, kShortEdge, {{7, 0}, {1, 6}, {5, 2}, {3, 4}},
     "8 page(s) on 2 sheet(s)", kLowerBin},
};

class ImpositionReferenceTest : public GdiReferenceFixture, public ::testing::WithParamInterface<FlagRef> {
 protected:
  void SetUp() override {
    GdiReferenceFixture::SetUp();
    SetUpModel(kPrinter, "VERANTOC8800");
  }
  // A device context with the case's settings on `paper` (all at 300 dpi).
  HDC MakeDc(const FlagRef& c, short paper) {
    const LONG size = DocumentPropertiesA(nullptr, nullptr, const_cast<LPSTR>(kPrinter), nullptr, nullptr, 0);
    EXPECT_GE(size, LONG(kPosterAt + 2));
    std::vector<uint8_t> block(static_cast<size_t>(std::max<LONG>(size, 0)));
    auto* dm = reinterpret_cast<DEVMODE*>(block.data());
    if (DocumentPropertiesA(nullptr, nullptr, const_cast<LPSTR>(kPrinter), dm, nullptr, DM_OUT_BUFFER) <= 0)
      return nullptr;
    auto put = [&](size_t at, auto value) { std::memcpy(&block[at], &value, sizeof value); };
    put(kResolutionAt, DWORD(300));
    put(kRotate180At, SHORT(c.kind == Kind::kTurned || c.kind == Kind::kTwoUp));
    put(kPagesPerSheetAt, LONG(c.kind == Kind::kTwoUp ? 2 : 1));
    put(kScaleAt, c.scale);
    put(kScaleTargetAt, c.target);
    put(kBookletAt, SHORT(c.kind == Kind::kBooklet));
    put(kPosterAt, SHORT(c.kind == Kind::kPoster ? 2 : 0));
    if (c.coverBin) {
      put(kFrontCoverAt, SHORT(2));
      put(kFrontBinAt, c.coverBin);
      put(kFrontDuplexAt, SHORT(1));
    }
    dm->dmFields |= DM_DUPLEX | DM_PAPERSIZE | DM_DEFAULTSOURCE;
    dm->dmDefaultSource = kUpperBin;
    dm->dmPaperSize = paper;
    dm->dmDuplex = c.duplex;
    return CreateDC(nullptr, kPrinter, nullptr, dm);
  }
  static SIZE Printable(HDC dc) { return SIZE{GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)}; }

  // The sides the GDI layer's pages make with the case's setting, on sides
  // of `side`.
  std::vector<PagePixels> ExpectedSides(const FlagRef& c, SIZE side) {
    const SIZE pageSize = Printable(dc_);
    const int w = pageSize.cx, h = pageSize.cy;
    auto page = [&](int k) { return DrawReference([&](HDC dc) { NumberedPage(dc, k, w, h); }); };
    auto blank = [&] { return PagePixels{side.cx, side.cy, std::vector<uint8_t>(size_t(side.cx) * side.cy * 3, 0xFF)}; };
    // A place of `size` in the side, centred or at its top left corner.
    auto placed = [&](SIZE size) {
      const LONG left = c.centred ? (side.cx - size.cx) / 2 : 0, top = c.centred ? (side.cy - size.cy) / 2 : 0;
      return RECT{left, top, left + size.cx, top + size.cy};
    };
    std::vector<PagePixels> sides;
    switch (c.kind) {
      case Kind::kTurned:
        for (int k = 0; k < c.pages; ++k) {
          sides.push_back(blank());
          ScaleInto(page(k), &sides.back(), RECT{0, 0, w, h}, Turn::kNone, 0, true);
        }
        break;
      case Kind::kFitted:
        sides.push_back(blank());
        ScaleInto(page(0), &sides.back(), placed(FitIn(side.cx, side.cy, w, h)));
        break;
      case Kind::kKept:
        sides.push_back(blank());
        ScaleInto(page(0), &sides.back(), placed(SIZE{w, h}));
        break;
      case Kind::kZoomed:
        sides.push_back(blank());
        ScaleInto(page(0), &sides.back(), placed(SIZE{w * c.target / 100, h * c.target / 100}));
        break;
      case Kind::kPoster: {
        const PagePixels one = page(0);
        for (int t = 0; t < 4; ++t) {
          const LONG dx = (t % 2) * w, dy = (t / 2) * h;
          sides.push_back(blank());
          ScaleInto(one, &sides.back(), RECT{-dx, -dy, 2 * w - dx, 2 * h - dy});
        }
        break;
      }
      case Kind::kBooklet:
      case Kind::kTwoUp: {
        // Two cells across the side turned a quarter (the pages' tops face
        // its left edge), each page as large as its cell holds, centred.
        const int cw = side.cy / 2, ch = side.cx;
        const SIZE size = FitIn(cw, ch, w, h);
        for (const auto& cells : c.cells) {
          sides.push_back(blank());
          for (int col = 0; col < 2; ++col) {
            if (cells[size_t(col)] < 0) continue;
            const LONG left = col * cw + (cw - size.cx) / 2, top = (ch - size.cy) / 2;
            ScaleInto(page(cells[size_t(col)]), &sides.back(), RECT{left, top, left + size.cx, top + size.cy},
                      Turn::kTopLeft, 0, c.kind == Kind::kTwoUp);
          }
        }
        break;
      }
    }
    return sides;
  }
  static constexpr const char* kPrinter = "Image C8800";
};

TEST_P(ImpositionReferenceTest, EachSideHoldsThePagesWhereTheSettingPutsThem) {
  const FlagRef& c = GetParam();
  DeleteDC(dc_);
  dc_ = MakeDc(c, c.paper);
  ASSERT_NE(dc_, nullptr);
  // The side is the target paper's printable area when the setting has one.
  const bool toTarget = c.kind == Kind::kFitted || c.kind == Kind::kKept;
  HDC targetDc = toTarget ? MakeDc(FlagRef{"", Kind::kFitted, c.target}, c.target) : nullptr;
  const SIZE side = Printable(toTarget ? targetDc : dc_);
  if (targetDc) DeleteDC(targetDc);
  ASSERT_EQ(GetDeviceCaps(dc_, LOGPIXELSX), 300);
  const int w = GetDeviceCaps(dc_, HORZRES), h = GetDeviceCaps(dc_, VERTRES);
  Print(c.pages, [&](int k) { NumberedPage(dc_, k, w, h); });
  if (const auto jobs = Jobs(); jobs.size() > 1) bytes_ = Read(jobs.back().dataFile.c_str());
  std::vector<PagePixels> expected = ExpectedSides(c, side);
  ASSERT_EQ(expected[0].width, side.cx);
  ASSERT_EQ(expected[0].height, side.cy);
  const size_t drawn = ExpectSidesExact(std::string("flags-") + c.name, expected.size(),
                                        [&](size_t index) { return std::move(expected[index]); });
  EXPECT_EQ(drawn, expected.size());

  // The engine prints the job on the sheets the setting takes.
  HMODULE engine = LoadLibraryA("imgengine.dll");
  ASSERT_NE(engine, nullptr) << mfp::LastModuleLoadError();
  const auto render = reinterpret_cast<ImeRenderFn>(GetProcAddress(engine, IME_RENDER_EXPORT));
  ASSERT_NE(render, nullptr);
  MakeFolder("C:\\TEMP");
  const Render printed = RunEngine(render, bytes_, "ocmprn.dll");
  FreeLibrary(engine);
  EXPECT_EQ(printed.answer, 0u) << printed.log;
  const std::string counts = c.counts ? c.counts : "1 page(s) on 1 sheet(s)";
  EXPECT_NE(printed.log.find(counts), std::string::npos) << printed.log;
  // Its sheets are fed from one bin, or the cover's sheet (the outermost)
  // from the cover's and the others from the pages' own.
  jobstream::PrinterJob job;
  std::vector<jobstream::Problem> problems;
  jobstream::ParsePrinterJob(reinterpret_cast<const uint8_t*>(printed.output.data()), printed.output.size(), job,
                             problems);
  EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems[0].text);
  ASSERT_EQ(job.sourceSettings.size(), c.coverBin ? 2u : 1u);
  if (c.coverBin) EXPECT_NE(job.sourceSettings[0], job.sourceSettings[1]);
}

INSTANTIATE_TEST_SUITE_P(Settings, ImpositionReferenceTest, ::testing::ValuesIn(kFlagRefs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace imetest
