// Collecting a page side's drawing and drawing it into strips.
#include "side.h"

#include "composed_side.h"

namespace imgraster {

namespace {

// Gathers a page's records, and those of the recordings it places, into one ordered list and
// replays that list into each strip. DrawJobPages drives a whole job: a plain page is drawn
// straight into strips, pages sharing a side gather in a ComposedSide, and booklet pages are only
// noted by offset and read again when their run ends. A pending side or run is flushed before a
// page that does not belong to it is drawn, which keeps the output in job order. The lists point
// into the pages and recordings, which must outlive them.
constexpr int kMaxSideEdge = 65535;                 // pixels on each edge
// The edge limit alone would let through 65535 x 65535, over four billion pixels.
constexpr uint64_t kMaxSidePixels = 600ull << 20;  // pixels in all

std::string TypeName(uint16_t type) {
  const char* name = metstream::RecordTypeName(type);
  return name ? name : "record type " + std::to_string(type);
}

}  // namespace

std::unique_ptr<Overlay> KeepRecording(ime::Recording recording) {
  auto overlay = std::make_unique<Overlay>();
  overlay->recording = std::move(recording);
  // Walks the overlay's own copy, since the parameter has been moved from.
  for (const metstream::Record& r : overlay->recording.run.records)
    if (PageObjects::IsObjectRecord(r.type)) overlay->objects.Keep(r);
  return overlay;
}

// Takes the margins off the physical page in 64 bits, so extreme header values cannot wrap: a
// width of 4960 with offsets of 100 on both sides leaves 4760. On failure the outputs are left
// untouched.
bool SideSize(const metstream::MetPageHeader& h, int* width, int* height) {
  const long long w = static_cast<long long>(h.physWidth) - h.offsets[0] - h.offsets[2];
  const long long t = static_cast<long long>(h.physHeight) - h.offsets[1] - h.offsets[3];
  const bool offsetsFit = h.offsets[0] >= 0 && h.offsets[1] >= 0 && h.offsets[2] >= 0 && h.offsets[3] >= 0;
  if (!offsetsFit || w <= 0 || t <= 0 || w > kMaxSideEdge || t > kMaxSideEdge ||
      static_cast<uint64_t>(w) * static_cast<uint64_t>(t) > kMaxSidePixels)
    return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(t);
  return true;
}

// Builds the drawing order: page records and recordings placed under them in record order, then
// recordings placed over the page, then the empty overlay. Only pointers to the records are
// stored, so the page and the overlays must stay alive and unchanged while this drawing is used.
bool SideDrawing::Collect(const ime::Page& page, const Overlays& overlays, std::string* why) {
  auto place = [&](uint32_t id, int dx, int dy, uint64_t at) {
    const auto it = overlays.find(id);
    if (it == overlays.end()) {
      *why = "it places recording " + std::to_string(id) + " at offset " + std::to_string(at) +
             ", which the job does not hold";
      return false;
    }
    // These records are paired with the recording's own objects, not the page's, so the names in
    // them are looked up where they were defined.
    for (const metstream::Record& r : it->second->recording.run.records)
      if (!PageObjects::IsObjectRecord(r.type)) drawings_.push_back({&r, &it->second->objects, dx, dy});
    return true;
  };
  std::vector<const metstream::Record*> over;  // placed over the page: drawn after it
  for (const metstream::Record& r : page.run.records) {
    if (PageObjects::IsObjectRecord(r.type)) {
      if (objects_.Keep(r) == Result::kDamaged) {
        *why = "the " + TypeName(r.baseType()) + " record at offset " + std::to_string(r.offset) + " is damaged";
        return false;
      }
    } else if (r.baseType() == metstream::kMetOverlayRef) {
      const metstream::MetOverlayRef ref = metstream::RecordAs<metstream::MetOverlayRef>(r);
      if (ref.placement & metstream::kPlacedOverPage)
        over.push_back(&r);
      else if (!place(ref.id, ref.x, ref.y, r.offset))
        return false;
    } else {
      // The page's own records are drawn unshifted.
      drawings_.push_back({&r, &objects_, 0, 0});
    }
  }
  for (const metstream::Record* r : over) {
    const metstream::MetOverlayRef ref = metstream::RecordAs<metstream::MetOverlayRef>(*r);
    if (!place(ref.id, ref.x, ref.y, r->offset)) return false;
  }
  const metstream::MetPageHeader& h = page.header;
  // Either flag is enough, but an id of zero means no overlay. The result is false only when a
  // wanted overlay is not held.
  return !((h.flags & (metstream::kPageEmptyOverlay | metstream::kPageEmptyOverlay2)) && h.emptyOverlayId &&
           !place(h.emptyOverlayId, 0, 0, page.offset));
}

// Runs the whole list for each strip, so a record that is not rendered is counted once per strip,
// not once per page.
bool SideDrawing::DrawStrip(Rasteriser& raster, Strip& strip, std::map<uint16_t, size_t>* notRendered,
                            std::string* why) const {
  for (const Drawing& d : drawings_) {
    const Result result = raster.Draw(*d.record, Place{strip, *d.objects, d.dx, d.dy});
    if (result == Result::kDamaged) {
      *why = "the " + TypeName(d.record->baseType()) + " record at offset " + std::to_string(d.record->offset) +
             " names an object the page does not hold";
      return false;
    }
    if (notRendered && result == Result::kNotRendered) ++(*notRendered)[d.record->baseType()];
  }
  // Pens, brushes and text on a gray page are grays already.
  if (!raster.format().colour && strip.anyColour()) strip.ToGray();
  return true;
}

bool DrawSideStrip(const metstream::MetPageHeader& h, const SideDrawing& drawing, Rasteriser& raster, Strip& strip,
                   std::map<uint16_t, size_t>* notRendered, std::string* why) {
  // An upside-down page is drawn upright into a second strip at the opposite end of the side, then
  // copied with rows and pixels reversed. On a side 1000 rows high, strip rows 0 to 99 come from
  // rows 999 down to 900.
  if (!(h.flags & metstream::kPageRotate180)) return drawing.DrawStrip(raster, strip, notRendered, why);
  const int height = raster.format().height, width = strip.width();
  Strip mirrored(raster.format(), height - strip.bottom(), strip.rows());
  if (!mirrored.valid()) return *why = "no memory for a strip of " + std::to_string(strip.rows()) + " rows", false;
  if (!drawing.DrawStrip(raster, mirrored, notRendered, why)) return false;
  // Nothing was drawn there, so the copy is skipped and the strip stays unmarked.
  if (!mirrored.touched()) return true;
  for (int y = strip.top(); y < strip.bottom(); ++y) {
    // Starts at the row's last pixel, three bytes each, and walks left while the target walks
    // right.
    const uint8_t* from = mirrored.Row(height - 1 - y) + static_cast<size_t>(width - 1) * 3;
    uint8_t* to = strip.Row(y);
    for (int x = 0; x < width; ++x, to += 3, from -= 3) to[0] = from[0], to[1] = from[1], to[2] = from[2];
  }
  // The rows were written directly, so the strip has to be marked as drawn here.
  strip.Touch();
  return true;
}

// Draws a finished run side by side, reading each page again through `read` and handing each
// composed side to `sink`, which takes ownership. The first failure stops the run with the reason
// in `why`.
bool ComposeBooklet(const BookletRun& run, const PageAt& read, const Overlays& overlays,
                    const std::shared_ptr<JobBitmaps>& bitmaps, int xdpi, int ydpi, bool colour,
                    std::map<uint16_t, size_t>* notRendered, const ComposedSink& sink, std::string* why) {
  const std::vector<BookletRun::Entry>& pages = run.pages();
  const std::vector<std::array<int, 2>> sides = run.Sides();
  for (size_t s = 0; s < sides.size(); ++s) {
    const std::array<int, 2>& cells = sides[s];
    const metstream::MetPageHeader& header = run.SideHeader(s);
    std::unique_ptr<ComposedSide> side = OpenComposedSide(header, xdpi, ydpi, colour, why);
    if (!side) return false;
    size_t number = 0;  // of the side's first page
    for (const int cell : cells) {
      // A negative cell is a blank half; it still has to be passed over so that the other page
      // keeps its own position.
      if (cell < 0) {
        side->Skip();
        continue;
      }
      const BookletRun::Entry& entry = pages[static_cast<size_t>(cell)];
      // Zero stands for not yet set, so a side with a blank first half takes the number of its
      // second page.
      if (!number) number = entry.number;
      // The page may last only until the next read, so it is collected and placed within this turn
      // of the loop.
      const ime::Page* page = read(entry.offset, entry.number, why);
      if (!page) return false;
      SideDrawing drawing(bitmaps);
      if (!drawing.Collect(*page, overlays, why)) return *why = "page " + std::to_string(entry.number) + ": " + *why, false;
      if (drawing.empty()) side->Skip();
      else if (!side->Place(drawing, notRendered, why)) return false;
    }
    if (!sink(std::move(side), header, number)) return false;
  }
  return true;
}

bool DrawJobPages(const uint8_t* data, size_t size, int stripRows, const StripSink& sink, std::string* why) {
  ime::MemorySource source(data, size);
  ime::JobReader reader(source);
  if (reader.Next() != ime::JobReader::Part::kJobStart) return *why = reader.error(), false;
  const metstream::MetJobHeader& job = reader.settings().header;
  const bool colour = job.colourMode != 0;
  // Shared by all the page drawings of the job, including booklet pages that are read a second
  // time.
  auto bitmaps = std::make_shared<JobBitmaps>();
  Overlays overlays;
  std::unique_ptr<ComposedSide> composed;
  metstream::MetPageHeader composedHeader{};
  size_t composedNumber = 0;
  BookletRun booklet;
  ime::JobReader again(source);  // re-reads a booklet's pages
  auto emit = [&](const metstream::MetPageHeader& header, size_t number, const std::function<bool(Strip&)>& fill) {
    int width = 0, height = 0;
    if (!SideSize(header, &width, &height))
      return *why = "page " + std::to_string(number) + " has no printable area", false;
    const PageFormat format{width, height, job.resolutionX, job.resolutionY, colour};
    // Steps by stripRows, which must be positive; the last strip takes what is left, so 1000 rows
    // in strips of 300 end with one of 100.
    for (int top = 0; top < height; top += stripRows) {
      Strip strip(format, top, std::min(stripRows, height - top));
      if (!strip.valid()) return *why = "no memory for a strip", false;
      if (!fill(strip)) return false;
      sink(header, number, format, strip);
    }
    return true;
  };
  auto emitComposed = [&](std::unique_ptr<ComposedSide> side, const metstream::MetPageHeader& header, size_t number) {
    // Zero means no frame. Frames go on after all the pages are placed and before any strip is
    // copied.
    if (const int frame = PageBoxWidth(header, job)) side->FramePages(frame);
    return emit(header, number, [&](Strip& strip) { return side->CopyTo(strip), true; });
  };
  // Moving the side out leaves `composed` null, which the loop below reads as no side being open.
  auto flush = [&] { return emitComposed(std::move(composed), composedHeader, composedNumber); };
  auto flushBooklet = [&] {
    const PageAt read = [&](uint64_t offset, size_t number, std::string* why) -> const ime::Page* {
      if (again.ReadPageAt(offset, number) != ime::JobReader::Part::kPage) return *why = again.error(), nullptr;
      return &again.page();
    };
    const bool done = ComposeBooklet(booklet, read, overlays, bitmaps, job.resolutionX, job.resolutionY, colour,
                                     nullptr, emitComposed, why);
    booklet.Clear();
    return done;
  };
  for (;;) {
    const ime::JobReader::Part part = reader.Next();
    // At most one of the two is pending, because a booklet page flushes an open side and any other
    // page flushes the booklet. A side that is only partly filled is still emitted.
    if (part == ime::JobReader::Part::kJobEnd) return (!composed || flush()) && (booklet.empty() || flushBooklet());
    if (part == ime::JobReader::Part::kRecording) {
      auto overlay = KeepRecording(reader.TakeRecording());
      // The id is read before the assignment moves the pointer. A later recording with the same id
      // replaces the earlier one.
      overlays[overlay->recording.size.id] = std::move(overlay);
      continue;
    }
    if (part == ime::JobReader::Part::kRawData) continue;
    if (part != ime::JobReader::Part::kPage) return *why = reader.error(), false;
    const ime::Page& page = reader.page();
    const bool inBooklet = BookletRun::IsBookletPage(job, page.header);
    if (!booklet.empty() && (!inBooklet || !booklet.Joins(page.header)) && !flushBooklet()) return false;
    const bool composes = !inBooklet && ComposesPage(page.header);
    if (composed && (!composes || !SameComposedSide(composedHeader, page.header)) && !flush()) return false;
    SideDrawing drawing(bitmaps);
    // Booklet pages are collected too, though drawn later, so a damaged object or an absent
    // recording stops the job here.
    if (!drawing.Collect(page, overlays, why)) return false;
    if (inBooklet) {
      booklet.Add(page.header, page.offset, page.number);  // its bitmaps are kept by now
      continue;
    }
    if (!composes) {
      int width = 0, height = 0;
      // The result is not tested because emit measures the same header and fails before the
      // rasteriser draws.
      SideSize(page.header, &width, &height);
      Rasteriser raster(PageFormat{width, height, job.resolutionX, job.resolutionY, colour});
      if (!emit(page.header, page.number,
                [&](Strip& strip) { return DrawSideStrip(page.header, drawing, raster, strip, nullptr, why); }))
        return false;
      continue;
    }
    // A page may cover several sides. Once a full side is flushed, the next turn opens another
    // with its own tile number, while a page of one tile simply joins the side already open.
    for (int tile = 0; tile < SidesOfPage(page.header); ++tile) {
      if (!composed) {
        if (!(composed = OpenComposedSide(page.header, job.resolutionX, job.resolutionY, colour, why, tile)))
          return false;
        composedHeader = page.header;
        composedNumber = page.number;
      }
      // An empty page still uses up its place on the side.
      if (drawing.empty()) composed->Skip();
      else if (!composed->Place(drawing, nullptr, why)) return false;
      // A full side goes out at once, so the next page or tile starts a new one.
      if (composed->full() && !flush()) return false;
    }
  }
}

}  // namespace imgraster
