// A sheet side made of pages drawn at their own size and scaled into their
// places (pages per sheet, or a page fitted to other paper): the side's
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

// Whether a page is drawn into a composed side: several pages per sheet,
// or content the driver fitted to a paper of another size.
bool ComposesPage(const metstream::MetPageHeader& header);
// Whether `next` goes on the same composed side as `open`, which has room.
bool SameComposedSide(const metstream::MetPageHeader& open, const metstream::MetPageHeader& next);
// A new side for the page and those that join it; null with the reason
// when its printable area or its content size is none the engine draws.
std::unique_ptr<ComposedSide> OpenComposedSide(const metstream::MetPageHeader& header, int xdpi, int ydpi,
                                               bool colour, std::string* why);
// The frame width of the job's page boxes, when the side's pages have them
// (0: none).
int PageBoxWidth(const metstream::MetPageHeader& header, const metstream::MetJobHeader& job);

}  // namespace imgraster
