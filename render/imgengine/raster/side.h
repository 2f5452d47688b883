// A page side ready to be drawn strip by strip: its objects kept, and the
// drawing records of the page and of the recordings it places (overlays,
// watermarks, the empty-page overlay) in the order the page gives them,
// except that a recording placed over the page (placement bit 2) is drawn
// after the page's own drawing.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "booklet.h"
#include "job_reader.h"
#include "raster.h"

namespace imgraster {

class ComposedSide;

// An embedded recording with its objects, drawn where pages refer to it.
// It was recorded as a job of its own (an overlay captured earlier, a
// watermark or cover page made apart), whose bitmaps are numbered from 1
// like the job's: it keeps them in a store of its own.
struct Overlay {
  ime::Recording recording;
  PageObjects objects;
};
using Overlays = std::map<uint32_t, std::unique_ptr<Overlay>>;

// The recording the reader holds, with its objects kept.
std::unique_ptr<Overlay> KeepRecording(ime::Recording recording);

// The printable area of a page side in pixels; false when the page has
// none the engine can draw.
bool SideSize(const metstream::MetPageHeader& header, int* width, int* height);

class SideDrawing {
 public:
  explicit SideDrawing(std::shared_ptr<JobBitmaps> bitmaps) : objects_(std::move(bitmaps)) {}

  // Keeps the page's objects and lists what it draws; false with the
  // reason when an object is damaged or a placed recording is missing.
  bool Collect(const ime::Page& page, const Overlays& overlays, std::string* why);
  bool empty() const { return drawings_.empty(); }
  // Whether everything it draws is black or white (solid colours, pens and
  // text, 1-bit bitmaps of black and white; no pattern brush), so that a
  // 1-bit strip holds it.
  bool BlackAndWhite(bool colourPage) const;

  // Draws everything into the strip. Records left to the device are
  // counted by type (when `notRendered` is given); false with the reason
  // for a record that names what the page lacks.
  bool DrawStrip(Rasteriser& raster, Strip& strip, std::map<uint16_t, size_t>* notRendered, std::string* why) const;

 private:
  struct Drawing {
    const metstream::Record* record;
    const PageObjects* objects;
    int dx, dy;
  };
  PageObjects objects_;
  std::vector<Drawing> drawings_;
};

// Draws a strip of a page on a side of its own: as the page is, or, for a
// page printed upside down, the page's mirrored rows turned half a turn.
bool DrawSideStrip(const metstream::MetPageHeader& header, const SideDrawing& drawing, Rasteriser& raster,
                   Strip& strip, std::map<uint16_t, size_t>* notRendered, std::string* why);

// The page at `offset`, the `number`th of the job, read again from the
// stream; null with the reason when it cannot be.
using PageAt = std::function<const ime::Page*(uint64_t offset, size_t number, std::string* why)>;
// A composed side to put on its sheet, with the header and number of its
// first page; false when it cannot be put there.
using ComposedSink =
    std::function<bool(std::unique_ptr<ComposedSide> side, const metstream::MetPageHeader& header, size_t number)>;
// Each side of the booklet run, its pages read again and drawn into their
// cells, handed to `sink` in printing order. False with the reason when a
// page cannot be read or drawn.
bool ComposeBooklet(const BookletRun& run, const PageAt& read, const Overlays& overlays,
                    const std::shared_ptr<JobBitmaps>& bitmaps, int xdpi, int ydpi, bool colour,
                    std::map<uint16_t, size_t>* notRendered, const ComposedSink& sink, std::string* why);

// Every side of a whole job in memory drawn strip by strip, as the engine
// draws it (colour as the job header asks; pages that share a side, or are
// fitted to other paper, scaled into it; a booklet's pages in its order): `strip` gets each strip of each
// side with the header and number of the side's first page and the side's
// format. False with the reason when the job cannot be read or a page not
// drawn.
using StripSink = std::function<void(const metstream::MetPageHeader& header, size_t number, const PageFormat& format,
                                     const Strip& strip)>;
bool DrawJobPages(const uint8_t* data, size_t size, int stripRows, const StripSink& strip, std::string* why);

}  // namespace imgraster
