// Pages per sheet through the driver and the engine: a document of
// numbered pages printed with 2 to 16 pages on a side, each side against
// the GDI layer's own drawing of the same pages, every page reduced into
// its cell of the grid (each output pixel the mean of the page pixels it
// covers), in the order the settings ask, turned a quarter where the grid
// is so, framed when the settings ask for page borders.
#include <algorithm>
#include <cstring>

#include "gdi_reference.h"

namespace imetest {
namespace {

// The fields of the printer's settings record (behind the 148-byte public
// part) that shape a side.
constexpr size_t kPrivate = 148;
constexpr size_t kPageBordersAt = kPrivate + 114, kPagesPerSheetAt = kPrivate + 116;
constexpr size_t kPageOrderAt = kPrivate + 407, kBorderWidthAt = kPrivate + 468;
constexpr short kSimplex = 1, kLongEdge = 2;  // dmDuplex

struct NupRef {
  const char* name;
  int perSheet, order, pages;
  int borderWidth;  // -1: no page borders
  int cols, rows;   // the grid as the reader holds the side
  Turn turn;
  bool down;        // filled down, then across
  short duplex = kSimplex;
  short copies = 1;
  bool colour = false;  // on the colour printer at 600 dpi, else on the fax model (gray, fax resolution)
};
void PrintTo(const NupRef& c, std::ostream* out) { *out << c.name; }

// Counts that leave the last side partly empty; the orders; borders of
// the settings' width (0 gives one pixel); two-sided sheets and copies.
const NupRef kNupRefs[] = {
    {"four_framed_colour", 4, 1, 5, 6, 2, 2, Turn::kNone, false, kSimplex, 1, true},
    {"two", 2, 0, 3, -1, 2, 1, Turn::kTopLeft, false},
    {"four_down_duplex_copies", 4, 2, 6, -1, 2, 2, Turn::kNone, true, kLongEdge, 2},
    {"six_down", 6, 2, 7, -1, 3, 2, Turn::kTopLeft, true},
    {"nine_thin_frames", 9, 0, 10, 0, 3, 3, Turn::kNone, false},
    {"sixteen", 16, 0, 17, -1, 4, 4, Turn::kNone, false},
};

class NupReferenceTest : public GdiReferenceFixture, public ::testing::WithParamInterface<NupRef> {
 protected:
  void SetUp() override {
    GdiReferenceFixture::SetUp();
    printer_ = GetParam().colour ? "Colour C5200" : "Fax 7140";
    SetUpModel(printer_, GetParam().colour ? "VERANTOC5200" : "VERANTO7140");
  }
  // The device context anew, with the case's settings.
  void UseSettings(const NupRef& c) {
    const LONG size = DocumentPropertiesA(nullptr, nullptr, const_cast<LPSTR>(printer_), nullptr, nullptr, 0);
    ASSERT_GE(size, LONG(kBorderWidthAt + 2));
    std::vector<uint8_t> block(static_cast<size_t>(size));
    auto* dm = reinterpret_cast<DEVMODE*>(block.data());
    ASSERT_GT(DocumentPropertiesA(nullptr, nullptr, const_cast<LPSTR>(printer_), dm, nullptr, DM_OUT_BUFFER), 0);
    const LONG perSheet = c.perSheet;
    const SHORT borders = c.borderWidth >= 0 ? 1 : 0, order = SHORT(c.order), width = SHORT(std::max(c.borderWidth, 0));
    std::memcpy(&block[kPagesPerSheetAt], &perSheet, sizeof perSheet);
    std::memcpy(&block[kPageBordersAt], &borders, sizeof borders);
    std::memcpy(&block[kPageOrderAt], &order, sizeof order);
    std::memcpy(&block[kBorderWidthAt], &width, sizeof width);
    dm->dmFields |= DM_DUPLEX | DM_COPIES;
    dm->dmDuplex = c.duplex;
    dm->dmCopies = c.copies;
    DeleteDC(dc_);
    dc_ = CreateDC(nullptr, printer_, nullptr, dm);
    ASSERT_NE(dc_, nullptr);
  }

  // The side the GDI layer's pages make: each reference page reduced into
  // its place, one page at a time.
  PagePixels ExpectedSide(const NupRef& c, int first, int count) {
    const int w = GetDeviceCaps(dc_, HORZRES), h = GetDeviceCaps(dc_, VERTRES);
    PagePixels side{w, h, std::vector<uint8_t>(size_t(w) * h * 3, 0xFF)};
    const int rw = c.turn == Turn::kNone ? w : h, rh = c.turn == Turn::kNone ? h : w;
    const int cw = rw / c.cols, ch = rh / c.rows;
    const SIZE size = FitIn(cw, ch, w, h);
    const int frame = c.borderWidth < 0 ? 0 : std::max(c.borderWidth, 1);
    for (int k = 0; k < count; ++k) {
      const PagePixels page = DrawReference([&](HDC dc) { NumberedPage(dc, first + k, w, h); });
      const int col = c.down ? k / c.rows : k % c.cols, row = c.down ? k % c.rows : k / c.cols;
      const LONG left = col * cw + (cw - size.cx) / 2, top = row * ch + (ch - size.cy) / 2;
      ScaleInto(page, &side, RECT{left, top, left + size.cx, top + size.cy}, c.turn, frame);
    }
    return side;
  }
  const char* printer_ = nullptr;
};

TEST_P(NupReferenceTest, EachSideHoldsItsPagesScaledIntoTheirCells) {
  const NupRef& c = GetParam();
  UseSettings(c);
  const int w = GetDeviceCaps(dc_, HORZRES), h = GetDeviceCaps(dc_, VERTRES);
  Print(c.pages, [&](int k) { NumberedPage(dc_, k, w, h); });
  if (const auto jobs = Jobs(); jobs.size() > 1) bytes_ = Read(jobs.back().dataFile.c_str());
  const int sides = (c.pages + c.perSheet - 1) / c.perSheet;
  const size_t drawn = ExpectSidesExact(std::string("nup-") + c.name, size_t(sides), [&](size_t index) {
    const int first = int(index) * c.perSheet;
    return ExpectedSide(c, first, std::min(c.perSheet, c.pages - first));
  });
  EXPECT_EQ(drawn, size_t(sides));
}

INSTANTIATE_TEST_SUITE_P(Layouts, NupReferenceTest, ::testing::ValuesIn(kNupRefs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace imetest
