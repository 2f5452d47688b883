// A sheet side made of pages drawn at their own size and scaled into their
// places (pages per sheet, a page fitted to other paper, zoomed, a poster's
// tile; each turned as the layout says): the side's
// whole raster is kept (24-bit, or 8-bit gray for a gray job, whose pages
// are drawn gray), each page drawn strip by strip and reduced into it,
// each output pixel the mean of the page pixels it covers.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sheet_layout.h"
#include "side.h"

namespace imgraster {

class ComposedSide {
 public:
  // A white side of `format`'s size laid out as `layout` says.
  ComposedSide(const PageFormat& format, SheetLayout layout);
  bool valid() const { return !pixels_.empty(); }
  const SheetLayout& layout() const { return layout_; }
  int placed() const { return placed_; }
  bool full() const { return placed_ >= static_cast<int>(layout_.pages.size()); }
  bool touched() const { return touched_; }

  // Draws the page (of the layout's page size) into the next place;
  // false with the reason when it cannot be drawn.
  bool Place(const SideDrawing& drawing, std::map<uint16_t, size_t>* notRendered, std::string* why);
  // Leaves the next place empty (a page that draws nothing).
  void Skip() { ++placed_; }
  // A frame `width` pixels wide inside the edges of each page placed.
  void FramePages(int width);
  // The side's rows of the strip into it.
  void CopyTo(Strip& strip) const;

 private:
  uint8_t* Pixel(int x, int y) { return &pixels_[(static_cast<size_t>(y) * width_ + x) * channels_]; }

  PageFormat format_;
  SheetLayout layout_;
  int width_, height_;
  int channels_;  // 3 (blue, green, red) or 1 (gray)
  std::vector<uint8_t> pixels_;
  int placed_ = 0;
  bool touched_ = false;
};

// The page header's layout flags the engine honours: how the page is
// sized on its side (fitted to it, zoomed, or kept at its size) and
// whether it sits at the top left corner instead of the middle.
constexpr uint32_t kPageZoomed = 0x40;          // zoomed by the content width's percent
constexpr uint32_t kPageContentFitted = 0x80;   // the content size scaled to the side
constexpr uint32_t kPageTopLeft = 0x2000;       // not centred
constexpr uint32_t kPageContentKept = 0x20000;  // the content size drawn pixel for pixel
constexpr int kMaxPosterGrowth = 16;            // sides across (and down) of a poster

// How the page is sized and placed in its cell.
PageFit FitOf(const metstream::MetPageHeader& header);
// The sides across (and down) of the page's poster: 1 for none (more than
// one page per sheet makes none).
int PosterGrowth(const metstream::MetPageHeader& header);
// The sides the page makes alone: its poster's tiles, else 1.
int SidesOfPage(const metstream::MetPageHeader& header);

// Whether a page is drawn into a composed side: several pages per sheet,
// content the driver fitted to a paper of another size, kept at its size
// there or zoomed, a poster's tiles. (A page that is only turned upside
// down is drawn on its own side: DrawSideStrip.)
bool ComposesPage(const metstream::MetPageHeader& header);
// Whether `next` goes on the same composed side as `open`, which has room.
bool SameComposedSide(const metstream::MetPageHeader& open, const metstream::MetPageHeader& next);
// A new side for the page and those that join it (or for tile `tile` of
// its poster); null with the reason when its printable area or its content
// size is none the engine draws.
std::unique_ptr<ComposedSide> OpenComposedSide(const metstream::MetPageHeader& header, int xdpi, int ydpi,
                                               bool colour, std::string* why, int tile = 0);
// The frame width of the job's page boxes, when the side's pages have them
// (0: none).
int PageBoxWidth(const metstream::MetPageHeader& header, const metstream::MetJobHeader& job);

}  // namespace imgraster
