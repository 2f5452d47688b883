// Drawing page sides and handing them to the output module.
#include "page_output.h"

#include <algorithm>
#include <cstring>

#include "imgengine/job_log.h"

namespace ime {

namespace {

constexpr uint32_t kPageDuplex = metstream::kPageDuplexLong | metstream::kPageDuplexShort;
constexpr size_t kStripBytes = 256u << 10;   // of 24-bit pixels per strip
// Strips of window per thread: the screened strips of the next sides wait
// in it while a side is handed over (a plane of a 24-bit strip about 11 KB,
// of a 1-bit strip 256 rows: 160 KB at 600 dpi A4).
constexpr size_t kWindowPerThread = 8;
// What the sides in flight may hold (their pages' records, a composed
// side's pixels) before the engine waits for the oldest.
constexpr size_t kFlightBytes = 256u << 20;

bool SameFormat(const PageFormat& a, const PageFormat& b) {
  return a.width == b.width && a.height == b.height && a.xdpi == b.xdpi && a.ydpi == b.ydpi && a.colour == b.colour;
}

// Thousandths of an inch of `pixels` at `dpi`.
LONG Thousandths(int32_t pixels, int dpi) {
  return static_cast<LONG>((static_cast<long long>(pixels) * 1000 + dpi / 2) / dpi);
}

}  // namespace

PageOutput::PageOutput(OutputModule& module, JobLog& log, const JobSettings& job, bool colour,
                       std::shared_ptr<imgraster::JobBitmaps> bitmaps, imgraster::PageAt readAgain,
                       std::function<bool()> stopped)
    : module_(module),
      log_(log),
      job_(job.header),
      xdpi_(job.header.resolutionX),
      ydpi_(job.header.resolutionY),
      colour_(colour),
      bitmaps_(std::move(bitmaps)),
      readAgain_(std::move(readAgain)),
      pool_(ocm::JobThreads(), kWindowPerThread),
      // One thread hands each side over before the next page is read.
      flow_(pool_, pool_.threads() == 1 ? 0 : pool_.threads(), kFlightBytes, std::move(stopped)) {
  tools_.resize(pool_.threads());
  slots_.resize(pool_.window());
}

PageOutput::~PageOutput() { flow_.Abandon(); }

bool PageOutput::Refuse(const std::string& error) {
  if (flow_.Pump(true)) log_.Error("%s", error.c_str());
  return false;
}

void PageOutput::BeginSheet(const metstream::MetPageHeader& h) {
  sheetOpen_ = true;
  sidesOnSheet_ = 0;
  ++counts_.sheets;
  flow_.Queue([this, h] {
    const POINT resolution{xdpi_, ydpi_};
    const POINT paper{Thousandths(h.physWidth, xdpi_), Thousandths(h.physHeight, ydpi_)};
    char media[sizeof h.mediaType + 1] = {};
    std::memcpy(media, h.mediaType, sizeof h.mediaType);
    return module_.Check("ImoSheetBegin", module_.slots().SheetBegin(module_.context(), &resolution, &paper, h.bin,
                                                                     media, (h.flags & kPageDuplex) ? 1 : 0, 0));
  });
}

void PageOutput::EndSheet() {
  sheetOpen_ = false;
  flow_.Queue([this] { return module_.Check("ImoSheetEnd", module_.slots().SheetEnd(module_.context())); });
}

bool PageOutput::PutSide(const metstream::MetPageHeader& h, const std::function<bool()>& draw) {
  const bool twoSided = (h.flags & kPageDuplex) != 0;
  // A side that cannot share the open sheet ends it first.
  if (sheetOpen_ && (sidesOnSheet_ >= 2 || !twoSided || (h.flags & metstream::kPageSheetClosed))) EndSheet();
  if (!sheetOpen_) BeginSheet(h);
  if (!draw()) return false;
  ++sidesOnSheet_;
  if (!twoSided) EndSheet();
  return flow_.Pump(false);
}

bool PageOutput::RenamesBitmap(const ime::Page& page) const {
  for (const metstream::Record& r : page.run.records)
    if (r.baseType() == metstream::kMetBitmap &&
        bitmaps_->Has(metstream::RecordAs<metstream::MetBitmap>(r).id))
      return true;
  return false;
}

bool PageOutput::Page(std::shared_ptr<const ime::Page> kept, const Overlays& overlays) {
  const ime::Page& page = *kept;
  // A bitmap written again under its number replaces the one the sides in
  // flight may show: they are handed over first.
  if (RenamesBitmap(page) && !flow_.Pump(true)) return false;
  const bool inBooklet = imgraster::BookletRun::IsBookletPage(job_, page.header) && readAgain_;
  if (!booklet_.empty() && (!inBooklet || !booklet_.Joins(page.header)) && !FlushBooklet(overlays)) return false;
  const bool composes = !inBooklet && imgraster::ComposesPage(page.header);
  if (composed_ && (!composes || !imgraster::SameComposedSide(composedHeader_, page.header)) && !FlushComposed())
    return false;
  if (inBooklet) {
    // Its objects now, so that the bitmaps it leaves to later pages are
    // the job's before any page is drawn out of order.
    imgraster::SideDrawing drawing(bitmaps_);
    std::string why;
    if (!drawing.Collect(page, overlays, &why)) return Refuse("page " + std::to_string(page.number) + ": " + why);
    booklet_.Add(page.header, page.offset, page.number);
    ++counts_.pages;
    return true;
  }
  if (composes) return ComposedPage(page, overlays);
  if (!PutSide(page.header, [&] { return Side(kept, overlays); })) return false;
  ++counts_.pages;
  return true;
}

bool PageOutput::Finish(const Overlays& overlays) {
  if ((composed_ && !FlushComposed()) || (!booklet_.empty() && !FlushBooklet(overlays))) return false;
  if (sheetOpen_) EndSheet();
  return flow_.Pump(true);
}

bool PageOutput::ComposedPage(const ime::Page& page, const Overlays& overlays) {
  std::string why;
  imgraster::SideDrawing drawing(bitmaps_);
  if (!drawing.Collect(page, overlays, &why)) return Refuse("page " + std::to_string(page.number) + ": " + why);
  // One side, or each tile of a poster on a side of its own.
  for (int tile = 0; tile < imgraster::SidesOfPage(page.header); ++tile) {
    if (!composed_) {
      composed_ = imgraster::OpenComposedSide(page.header, xdpi_, ydpi_, colour_, &why, tile);
      if (!composed_)
        return Refuse("page " + std::to_string(page.number) + " at offset " + std::to_string(page.offset) + ": " +
                      why);
      composedHeader_ = page.header;
      composedNumber_ = page.number;
    }
    if (drawing.empty()) {
      composed_->Skip();
    } else if (!composed_->Place(drawing, tile == 0 ? &counts_.notRendered : nullptr, &why)) {
      return Refuse("page " + std::to_string(page.number) + ": " + why);
    }
    if (composed_->full() && !FlushComposed()) return false;
  }
  ++counts_.pages;
  return true;
}

bool PageOutput::FlushBooklet(const Overlays& overlays) {
  std::string why;
  const bool done = imgraster::ComposeBooklet(
      booklet_, readAgain_, overlays, bitmaps_, xdpi_, ydpi_, colour_, &counts_.notRendered,
      [&](std::unique_ptr<imgraster::ComposedSide> side, const metstream::MetPageHeader& header, size_t number) {
        composed_ = std::move(side);
        composedHeader_ = header;
        composedNumber_ = number;
        return FlushComposed();
      },
      &why);
  const size_t pages = booklet_.pages().size();
  booklet_.Clear();
  if (!done && !why.empty()) return Refuse("booklet of " + std::to_string(pages) + " pages: " + why);
  return done;
}

bool PageOutput::FlushComposed() {
  std::shared_ptr<imgraster::ComposedSide> side = std::move(composed_);
  if (const int frame = imgraster::PageBoxWidth(composedHeader_, job_)) side->FramePages(frame);
  int width = 0, height = 0;
  imgraster::SideSize(composedHeader_, &width, &height);
  const size_t bytes = static_cast<size_t>(width) * height * 3;
  return PutSide(composedHeader_, [&] {
    return EmitSide(
        composedHeader_, composedNumber_, !side->touched(),
        [side](Strip& strip, size_t, NotRendered*, std::string*) {
          side->CopyTo(strip);
          return true;
        },
        bytes);
  });
}

Rasteriser& PageOutput::RasteriserOf(size_t worker, const PageFormat& format) {
  // Kept from side to side with the fonts it made, while the sides agree.
  std::unique_ptr<Rasteriser>& raster = tools_[worker].raster;
  if (!raster || !SameFormat(raster->format(), format)) raster = std::make_unique<Rasteriser>(format);
  return *raster;
}

bool PageOutput::Side(std::shared_ptr<const ime::Page> page, const Overlays& overlays) {
  // The page's objects first, then what it draws: its own records and the
  // recordings it places. The drawing points into the page's records, so
  // both are kept while the side is in flight.
  auto drawing = std::make_shared<imgraster::SideDrawing>(bitmaps_);
  std::string why;
  if (!drawing->Collect(*page, overlays, &why)) return Refuse("page " + std::to_string(page->number) + ": " + why);
  int width = 0, height = 0;
  imgraster::SideSize(page->header, &width, &height);  // EmitSide refuses a side without one
  const PageFormat format{width, height, xdpi_, ydpi_, colour_};
  const size_t bytes = page->run.bytes.size() + page->pageData.size();
  // A side in black and white only goes through 1-bit strips when the
  // module screens black and white the same everywhere on it.
  const TwoToneScreen* twoTone = nullptr;
  if (!drawing->empty() && !(page->header.flags & metstream::kPageRotate180) && drawing->BlackAndWhite(colour_))
    twoTone = TwoTone(page->header);
  if (twoTone) ++counts_.twoToneSides;
  return EmitSide(
      page->header, page->number, drawing->empty(),
      [this, page, drawing, format](Strip& strip, size_t worker, NotRendered* notRendered, std::string* why) {
        return imgraster::DrawSideStrip(page->header, *drawing, RasteriserOf(worker, format), strip, notRendered, why);
      },
      bytes, twoTone);
}

const TwoToneScreen* PageOutput::TwoTone(const metstream::MetPageHeader& h) {
  int width = 0, height = 0;
  if (!imgraster::SideSize(h, &width, &height)) return nullptr;
  const std::array<int32_t, 4> key{h.offsets[0], h.offsets[1], width, height};
  auto it = twoTone_.find(key);
  if (it == twoTone_.end())
    it = twoTone_.emplace(key, AskTwoToneScreen(module_, colour_, h.offsets[0], h.offsets[1], width, height)).first;
  return it->second.fits ? &it->second : nullptr;
}

bool PageOutput::EmitSide(const metstream::MetPageHeader& h, size_t number, bool blank, StripFill fill,
                          size_t bytes, const TwoToneScreen* twoTone) {
  int width = 0, height = 0;
  if (!imgraster::SideSize(h, &width, &height)) {
    char text[160];
    std::snprintf(text, sizeof text, "page %zu has no printable area the engine can draw (%dx%d, offsets %d %d %d %d)",
                  number, h.physWidth, h.physHeight, h.offsets[0], h.offsets[1], h.offsets[2], h.offsets[3]);
    return Refuse(text);
  }
  // The side is one band of the printable area, its rows handed over a
  // strip at a time as they are screened: only the strips in the pool's
  // window are held.
  const RECT rect{h.offsets[0], h.offsets[1], static_cast<LONG>(h.offsets[0] + width),
                  static_cast<LONG>(h.offsets[1] + height)};
  const bool colour = colour_;
  flow_.Queue([this, rect, colour] {
    return module_.Check("ImoBandBegin", module_.slots().BandBegin(module_.context(), colour ? 1 : 0, &rect, 0, 0, 0));
  });
  const int planes = colour_ ? 4 : 1;
  const DWORD stride = static_cast<DWORD>((width + 31) / 32 * 4);
  const auto bandEnd = [this] { return module_.Check("ImoBandEnd", module_.slots().BandEnd(module_.context())); };
  if (blank) {
    ++counts_.blankPages;
    flow_.Queue([this, planes, stride, height, colour] {
      ImoBandRecord band{};
      band.format = colour ? IMO_BAND_FOUR_PLANES : IMO_BAND_ONE_PLANE;
      for (int p = 0; p < planes; ++p) band.planes[p] = ImoBandPlane{0, 0, stride, static_cast<DWORD>(height), nullptr};
      return module_.Check("ImoBandData", module_.slots().BandData(module_.context(), &band));
    });
    flow_.Queue(bandEnd);
    return true;
  }
  const int bits = twoTone ? 1 : 24;
  const long long rowBytes = twoTone ? static_cast<long long>(stride) : static_cast<long long>(width) * 3;
  const int rows = static_cast<int>(std::clamp<long long>(static_cast<long long>(kStripBytes) / rowBytes, 1, 256));
  const size_t count = (static_cast<size_t>(height) + rows - 1) / rows;
  const PageFormat format{width, height, xdpi_, ydpi_, colour_};
  // The records the side's first strip left to the device, counted once
  // it is handed over.
  auto notRendered = std::make_shared<NotRendered>();
  // Each worker draws on a strip of its own, moved down the side, and
  // converts into inks of its own; each slot holds a strip's planes until
  // it is handed over, and what became of it.
  auto work = [this, h, format, rows, bits, planes, stride, twoTone, fill = std::move(fill), notRendered](
                  size_t index, size_t slot, size_t worker) {
    Slot& out = slots_[slot];
    out.result = StripResult();
    const int top = static_cast<int>(index) * rows;
    const int height = format.height;
    WorkerTools& w = tools_[worker];
    // A strip is kept from side to side while the sides agree.
    if (!w.strip || !SameFormat(w.stripFormat, format) || w.stripBits != bits) {
      w.strip = std::make_unique<Strip>(format, top, std::min(rows, height), bits);
      w.stripFormat = format;
      w.stripBits = bits;
    }
    if (!w.strip->valid()) {
      out.result.why = "no memory for a strip of " + std::to_string(std::min(rows, height)) + " rows";
      w.strip.reset();
      return false;
    }
    w.strip->MoveTo(top, std::min(rows, height - top));
    if (!fill(*w.strip, worker, index == 0 ? notRendered.get() : nullptr, &out.result.why)) return false;
    out.rows = static_cast<DWORD>(w.strip->rows());
    if (!w.strip->touched()) return true;
    uint8_t* planeRows[4] = {};
    for (int p = 0; p < planes; ++p) {
      const size_t size = static_cast<size_t>(stride) * rows;
      if (out.bits[p].size() < size) out.bits[p].resize(size);
      planeRows[p] = out.bits[p].data();
    }
    if (twoTone) {
      ScreenTwoTone(*twoTone, *w.strip, planeRows, stride, out.result.ink);
      return true;
    }
    const size_t inks = static_cast<size_t>(rows) * format.width * (format.colour ? 4 : 1);
    if (w.inks.size() < inks) w.inks.resize(inks);
    return ScreenStrip(h, *w.strip, w.inks.data(), planeRows, stride, &out.result);
  };
  auto take = [this, planes, stride, colour, notRendered](size_t index, size_t slot) {
    if (index == 0)
      for (const auto& [type, n] : *notRendered) counts_.notRendered[type] += n;
    Slot& in = slots_[slot];
    ImoBandRecord band{};
    band.format = colour ? IMO_BAND_FOUR_PLANES : IMO_BAND_ONE_PLANE;
    // A plane without ink goes as blank rows.
    for (int p = 0; p < planes; ++p)
      band.planes[p] = ImoBandPlane{in.result.ink[p], 0, stride, in.rows, in.result.ink[p] ? in.bits[p].data() : nullptr};
    return module_.Check("ImoBandData", module_.slots().BandData(module_.context(), &band));
  };
  auto failure = [this, number](size_t, size_t slot) {
    const StripResult& failed = slots_[slot].result;
    if (failed.slot) module_.Check(failed.slot, failed.answer);
    else log_.Error("page %zu: %s", number, failed.why.c_str());
  };
  flow_.QueueStrips(count, std::move(work), std::move(take), std::move(failure), bytes);
  flow_.Queue(bandEnd);
  return true;
}

bool PageOutput::ScreenStrip(const metstream::MetPageHeader& h, const Strip& strip, uint8_t* inks,
                             uint8_t* const* rows, DWORD stride, StripResult* result) const {
  const ImoSlots& s = module_.slots();
  const int planes = colour_ ? 4 : 1, inkBytes = colour_ ? 4 : 1;
  EngImage source{OCM_COLOR_BGR24, strip.width(), strip.rows(), 24, strip.stride(), const_cast<uint8_t*>(strip.pixels())};
  EngImage target{colour_ ? static_cast<DWORD>(OCM_COLOR_CMYK32) : static_cast<DWORD>(OCM_COLOR_GRAY8), strip.width(),
                  strip.rows(), static_cast<DWORD>(inkBytes * 8), strip.width() * inkBytes, inks};
  if (int answer = s.ColorConvertImage(module_.context(), kObjectGraphics, &source, &target)) {
    result->slot = "ImoColorConvertImage";
    result->answer = answer;
    return false;
  }
  EngHalftoneJob job{};
  job.source = &target;
  job.originX = h.offsets[0];
  job.originY = h.offsets[1] + strip.top();
  for (int p = 0; p < planes; ++p)
    job.planes[p] = EngImage{OCM_COLOR_GRAY1, strip.width(), strip.rows(), 1, static_cast<LONG>(stride), rows[p]};
  BYTE pixelFormat = static_cast<BYTE>(target.format & 0xFF);
  if (int answer = s.HalftoneObject(module_.context(), &pixelFormat, reinterpret_cast<ULONG_PTR>(&job))) {
    result->slot = "ImoHalftoneObject";
    result->answer = answer;
    return false;
  }
  for (int p = 0; p < planes; ++p) result->ink[p] = job.inkBytes[p];
  return true;
}

}  // namespace ime
