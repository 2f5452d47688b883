// Pages scaled into their places on a side.
#include "composed_side.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace imgraster {

namespace {

constexpr size_t kStripBytes = 4u << 20;  // of 24-bit page pixels per strip
constexpr int kMaxPageEdge = 65535;
constexpr uint64_t kMaxPagePixels = 600ull << 20;
// Zooms outside the settings' range are none (a booklet's paper number
// stands where the zoom would).
constexpr int kMinZoom = 20, kMaxZoom = 500;

// The size the application drew the page at: the content size of a page
// fitted to other paper or kept at its size there, else the side's
// printable area.
bool DrawnSize(const metstream::MetPageHeader& h, int sideWidth, int sideHeight, int* width, int* height) {
  if (!(h.flags & (kPageContentFitted | kPageContentKept)) || h.contentWidth <= 0 || h.contentHeight <= 0) {
    *width = sideWidth, *height = sideHeight;
    return true;
  }
  if (h.contentWidth > kMaxPageEdge || h.contentHeight > kMaxPageEdge ||
      static_cast<uint64_t>(h.contentWidth) * static_cast<uint64_t>(h.contentHeight) > kMaxPagePixels)
    return false;
  *width = h.contentWidth, *height = h.contentHeight;
  return true;
}

// The layout of the page's side, or of tile `tile` of its poster; false
// when the page has no printable area or content size the engine draws.
bool LayOut(const metstream::MetPageHeader& h, int tile, SheetLayout* layout, std::string* why) {
  int width = 0, height = 0, pageWidth = 0, pageHeight = 0;
  if (!SideSize(h, &width, &height)) return *why = "the page has no printable area the engine can draw", false;
  if (!DrawnSize(h, width, height, &pageWidth, &pageHeight))
    return *why = "the page's content size " + std::to_string(h.contentWidth) + "x" +
                  std::to_string(h.contentHeight) + " is none the engine can draw",
           false;
  *layout = LayOutSheet(std::max<int>(h.pagesPerSheet, 1), h.pageOrder, width, height, pageWidth, pageHeight,
                        FitOf(h));
  layout->upsideDown = (h.flags & metstream::kPageRotate180) != 0;
  *layout = PosterTile(std::move(*layout), PosterGrowth(h), tile);
  return true;
}

// The page pixels [first, last) that output pixel i of `out` covers, for
// `in` page pixels: at least one, so that an enlarged page repeats pixels.
// Only the output pixels [from, to) that are shown, span k for pixel
// from + k (a poster's tile shows a part of a large place).
struct Span {
  int first, last;
};
std::vector<Span> Spans(int in, int out, int from, int to) {
  std::vector<Span> spans;
  spans.reserve(static_cast<size_t>(std::max(to - from, 0)));
  for (int i = from; i < to; ++i) {
    const int first = static_cast<int>(static_cast<long long>(i) * in / out);
    const int last = static_cast<int>(static_cast<long long>(i + 1) * in / out);
    spans.push_back(Span{first, std::max(last, first + 1)});
  }
  return spans;
}

}  // namespace

ComposedSide::ComposedSide(const PageFormat& format, SheetLayout layout)
    : format_(format),
      layout_(std::move(layout)),
      width_(format.width),
      height_(format.height),
      channels_(format.colour ? 3 : 1) {
  try {
    pixels_.assign(static_cast<size_t>(width_) * height_ * channels_, 0xFF);
  } catch (const std::bad_alloc&) {
    pixels_.clear();  // not valid
  }
}

bool ComposedSide::Place(const SideDrawing& drawing, std::map<uint16_t, size_t>* notRendered, std::string* why) {
  if (full()) return *why = "the side has no place left", false;
  const size_t k = static_cast<size_t>(placed_++);
  const Rect to = layout_.pages[k], shown = layout_.shown[k];
  if (shown.Empty()) return true;  // a poster's tile beside its page
  const int pageWidth = layout_.pageWidth, pageHeight = layout_.pageHeight;
  const int outWidth = to.right - to.left, outHeight = to.bottom - to.top;
  const PageFormat page{pageWidth, pageHeight, format_.xdpi, format_.ydpi, format_.colour};
  // The output pixels of the place that are shown.
  const int uFirst = shown.left - to.left, uLast = shown.right - to.left;
  const int vFirst = shown.top - to.top, vLast = shown.bottom - to.top;
  const std::vector<Span> xs = Spans(pageWidth, outWidth, uFirst, uLast);
  const std::vector<Span> ys = Spans(pageHeight, outHeight, vFirst, vLast);
  auto spanY = [&](int v) { return ys[static_cast<size_t>(v - vFirst)]; };
  const int budget = static_cast<int>(std::clamp<long long>(static_cast<long long>(kStripBytes) / (pageWidth * 3), 1, 256));
  Rasteriser raster(page);
  for (int j = vFirst; j < vLast;) {
    // The output rows whose page rows fit one strip (at least one row).
    const int top = spanY(j).first;
    int end = j + 1;
    while (end < vLast && spanY(end).last - top <= budget) ++end;
    const int bottom = spanY(end - 1).last;
    Strip strip(page, top, bottom - top);
    if (!strip.valid()) return *why = "no memory for a strip of " + std::to_string(bottom - top) + " rows", false;
    if (!drawing.DrawStrip(raster, strip, j == vFirst ? notRendered : nullptr, why)) return false;
    if (strip.touched()) {
      touched_ = true;
      for (int v = j; v < end; ++v) {
        const Span sy = spanY(v);
        for (int u = uFirst; u < uLast; ++u) {
          const Span sx = xs[static_cast<size_t>(u - uFirst)];
          unsigned sum[3] = {};
          for (int y = sy.first; y < sy.last; ++y) {
            const uint8_t* p = strip.Row(y) + static_cast<size_t>(sx.first) * 3;
            for (int x = sx.first; x < sx.last; ++x, p += 3) sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
          }
          const unsigned n = static_cast<unsigned>((sy.last - sy.first) * (sx.last - sx.first));
          int x = 0, y = 0;
          layout_.ToSide(to.left + u, to.top + v, &x, &y);
          uint8_t* out = Pixel(x, y);
          for (int c = 0; c < channels_; ++c) out[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
        }
      }
    }
    j = end;
  }
  return true;
}

void ComposedSide::FramePages(int width) {
  width = std::max(width, 1);
  for (int k = 0; k < placed_; ++k) {
    const Rect r = layout_.pages[static_cast<size_t>(k)], shown = layout_.shown[static_cast<size_t>(k)];
    const int w = std::min({width, (r.right - r.left + 1) / 2, (r.bottom - r.top + 1) / 2});
    for (int v = shown.top; v < shown.bottom; ++v) {
      const bool edgeRow = v < r.top + w || v >= r.bottom - w;
      for (int u = shown.left; u < shown.right; ++u) {
        if (!edgeRow && u >= r.left + w && u < r.right - w) {
          u = r.right - w - 1;  // on to the right edge
          continue;
        }
        int x = 0, y = 0;
        layout_.ToSide(u, v, &x, &y);
        std::memset(Pixel(x, y), 0, static_cast<size_t>(channels_));
      }
    }
    touched_ = true;
  }
}

void ComposedSide::CopyTo(Strip& strip) const {
  for (int y = strip.top(); y < strip.bottom() && y < height_; ++y)
    if (channels_ == 3) {
      std::memcpy(strip.Row(y), &pixels_[static_cast<size_t>(y) * width_ * 3], static_cast<size_t>(width_) * 3);
    } else {
      const uint8_t* gray = &pixels_[static_cast<size_t>(y) * width_];
      uint8_t* out = strip.Row(y);
      for (int x = 0; x < width_; ++x, out += 3) out[0] = out[1] = out[2] = gray[x];
    }
  if (touched_) strip.Touch();
}

PageFit FitOf(const metstream::MetPageHeader& h) {
  PageFit fit;
  fit.centred = !(h.flags & kPageTopLeft);
  if (h.flags & kPageContentKept) {
    fit.size = PageFit::Size::kActual;
  } else if ((h.flags & kPageZoomed) && h.contentWidth >= kMinZoom && h.contentWidth <= kMaxZoom) {
    fit.size = PageFit::Size::kZoom;
    fit.zoom = h.contentWidth;
  }
  return fit;
}

int PosterGrowth(const metstream::MetPageHeader& h) {
  return h.posterGrowth >= 2 && h.pagesPerSheet <= 1 ? std::min<int>(h.posterGrowth, kMaxPosterGrowth) : 1;
}

int SidesOfPage(const metstream::MetPageHeader& h) {
  const int growth = PosterGrowth(h);
  return growth * growth;
}

bool ComposesPage(const metstream::MetPageHeader& h) {
  if (h.pagesPerSheet > 1 || PosterGrowth(h) > 1) return true;
  int width = 0, height = 0;
  if (!SideSize(h, &width, &height)) return false;  // refused where the side is drawn
  SheetLayout layout;
  std::string why;
  if (!LayOut(h, 0, &layout, &why)) return true;  // its content size is refused where the side is opened
  layout.upsideDown = false;  // turned on its own side
  return !layout.identity();
}

bool SameComposedSide(const metstream::MetPageHeader& open, const metstream::MetPageHeader& next) {
  constexpr uint32_t kSideFlags = metstream::kPagePortrait | metstream::kPageLandscape | metstream::kPageDuplexLong |
                                  metstream::kPageDuplexShort | metstream::kPageRotate180 | metstream::kPageBox |
                                  kPageZoomed | kPageContentFitted | kPageTopLeft | kPageContentKept;
  return !(next.flags & metstream::kPageSheetClosed) && open.pagesPerSheet == next.pagesPerSheet &&
         open.pageOrder == next.pageOrder && (open.flags & kSideFlags) == (next.flags & kSideFlags) &&
         open.physWidth == next.physWidth && open.physHeight == next.physHeight &&
         std::equal(std::begin(open.offsets), std::end(open.offsets), std::begin(next.offsets)) &&
         open.contentWidth == next.contentWidth && open.contentHeight == next.contentHeight &&
         open.bin == next.bin && std::memcmp(open.mediaType, next.mediaType, sizeof open.mediaType) == 0 &&
         open.pageBox == next.pageBox && PosterGrowth(open) == PosterGrowth(next);
}

std::unique_ptr<ComposedSide> OpenComposedSide(const metstream::MetPageHeader& h, int xdpi, int ydpi, bool colour,
                                               std::string* why, int tile) {
  SheetLayout layout;
  if (!LayOut(h, tile, &layout, why)) return nullptr;
  const int width = layout.sideWidth, height = layout.sideHeight;
  if (!layout.fits())
    return *why = "a side of " + std::to_string(width) + "x" + std::to_string(height) + " pixels cannot hold " +
                  std::to_string(h.pagesPerSheet) + " pages",
           nullptr;
  auto side = std::make_unique<ComposedSide>(PageFormat{width, height, xdpi, ydpi, colour}, std::move(layout));
  if (!side->valid()) return *why = "no memory for a side of " + std::to_string(width) + "x" + std::to_string(height), nullptr;
  return side;
}

int PageBoxWidth(const metstream::MetPageHeader& h, const metstream::MetJobHeader& job) {
  if (!(h.flags & metstream::kPageBox) && !h.pageBox) return 0;
  return std::max<int>(job.pageBorderWidth, 1);
}

}  // namespace imgraster
