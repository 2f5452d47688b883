// Drawing page sides and handing them to the output module.
#include "page_output.h"

#include <algorithm>
#include <cstring>

#include "imgengine/job_log.h"

namespace ime {

using imgraster::PageFormat;
using imgraster::Rasteriser;
using imgraster::Strip;

namespace {

constexpr uint32_t kPageDuplex = metstream::kPageDuplexLong | metstream::kPageDuplexShort;
constexpr size_t kStripBytes = 256u << 10;   // of 24-bit pixels per strip

// Thousandths of an inch of `pixels` at `dpi`.
LONG Thousandths(int32_t pixels, int dpi) {
  return static_cast<LONG>((static_cast<long long>(pixels) * 1000 + dpi / 2) / dpi);
}

}  // namespace

PageOutput::PageOutput(OutputModule& module, JobLog& log, const JobSettings& job, bool colour,
                       std::shared_ptr<imgraster::JobBitmaps> bitmaps, imgraster::PageAt readAgain)
    : module_(module),
      log_(log),
      job_(job.header),
      xdpi_(job.header.resolutionX),
      ydpi_(job.header.resolutionY),
      colour_(colour),
      bitmaps_(std::move(bitmaps)),
      readAgain_(std::move(readAgain)) {}

bool PageOutput::BeginSheet(const metstream::MetPageHeader& h) {
  const POINT resolution{xdpi_, ydpi_};
  const POINT paper{Thousandths(h.physWidth, xdpi_), Thousandths(h.physHeight, ydpi_)};
  char media[sizeof h.mediaType + 1] = {};
  std::memcpy(media, h.mediaType, sizeof h.mediaType);
  const ImoSlots& s = module_.slots();
  if (!module_.Check("ImoSheetBegin", s.SheetBegin(module_.context(), &resolution, &paper, h.bin, media,
                                                   (h.flags & kPageDuplex) ? 1 : 0, 0)))
    return false;
  sheetOpen_ = true;
  sidesOnSheet_ = 0;
  ++counts_.sheets;
  return true;
}

bool PageOutput::EndSheet() {
  sheetOpen_ = false;
  return module_.Check("ImoSheetEnd", module_.slots().SheetEnd(module_.context()));
}

bool PageOutput::PutSide(const metstream::MetPageHeader& h, const std::function<bool()>& draw) {
  const bool twoSided = (h.flags & kPageDuplex) != 0;
  // A side that cannot share the open sheet ends it first.
  if (sheetOpen_ && (sidesOnSheet_ >= 2 || !twoSided || (h.flags & metstream::kPageSheetClosed)) && !EndSheet())
    return false;
  if (!sheetOpen_ && !BeginSheet(h)) return false;
  if (!draw()) return false;
  ++sidesOnSheet_;
  return twoSided || EndSheet();
}

bool PageOutput::Page(const ime::Page& page, const Overlays& overlays) {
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
    if (!drawing.Collect(page, overlays, &why)) {
      log_.Error("page %zu: %s", page.number, why.c_str());
      return false;
    }
    booklet_.Add(page.header, page.offset, page.number);
    ++counts_.pages;
    return true;
  }
  if (composes) return ComposedPage(page, overlays);
  if (!PutSide(page.header, [&] { return Side(page, overlays); })) return false;
  ++counts_.pages;
  return true;
}

bool PageOutput::Finish(const Overlays& overlays) {
  return (!composed_ || FlushComposed()) && (booklet_.empty() || FlushBooklet(overlays)) &&
         (!sheetOpen_ || EndSheet());
}

bool PageOutput::ComposedPage(const ime::Page& page, const Overlays& overlays) {
  std::string why;
  imgraster::SideDrawing drawing(bitmaps_);
  if (!drawing.Collect(page, overlays, &why)) {
    log_.Error("page %zu: %s", page.number, why.c_str());
    return false;
  }
  // One side, or each tile of a poster on a side of its own.
  for (int tile = 0; tile < imgraster::SidesOfPage(page.header); ++tile) {
    if (!composed_) {
      composed_ = imgraster::OpenComposedSide(page.header, xdpi_, ydpi_, colour_, &why, tile);
      if (!composed_) {
        log_.Error("page %zu at offset %llu: %s", page.number, static_cast<unsigned long long>(page.offset),
                   why.c_str());
        return false;
      }
      composedHeader_ = page.header;
      composedNumber_ = page.number;
    }
    if (drawing.empty()) {
      composed_->Skip();
    } else if (!composed_->Place(drawing, tile == 0 ? &counts_.notRendered : nullptr, &why)) {
      log_.Error("page %zu: %s", page.number, why.c_str());
      return false;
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
  if (!done && !why.empty()) log_.Error("booklet of %zu pages: %s", booklet_.pages().size(), why.c_str());
  booklet_.Clear();
  return done;
}

bool PageOutput::FlushComposed() {
  std::unique_ptr<imgraster::ComposedSide> side = std::move(composed_);
  if (const int frame = imgraster::PageBoxWidth(composedHeader_, job_)) side->FramePages(frame);
  return PutSide(composedHeader_, [&] {
    return EmitSide(composedHeader_, composedNumber_, !side->touched(),
                    [&](imgraster::Strip& strip, size_t, std::string*) {
                      side->CopyTo(strip);
                      return true;
                    });
  });
}

bool PageOutput::Side(const ime::Page& page, const Overlays& overlays) {
  // The page's objects first, then what it draws: its own records and the
  // recordings it places.
  imgraster::SideDrawing drawing(bitmaps_);
  std::string why;
  if (!drawing.Collect(page, overlays, &why)) {
    log_.Error("page %zu: %s", page.number, why.c_str());
    return false;
  }
  int width = 0, height = 0;
  imgraster::SideSize(page.header, &width, &height);  // EmitSide refuses a side without one
  // A side in black and white only goes through 1-bit strips when the
  // module screens black and white the same everywhere on it.
  const TwoToneScreen* twoTone = nullptr;
  if (!drawing.empty() && !(page.header.flags & metstream::kPageRotate180) && drawing.BlackAndWhite(colour_))
    twoTone = TwoTone(page.header);
  if (twoTone) ++counts_.twoToneSides;
  // A rasteriser per worker: each keeps the fonts it made for its strips.
  std::vector<std::unique_ptr<Rasteriser>> rasters(pool_.threads());
  return EmitSide(
      page.header, page.number, drawing.empty(),
      [&](Strip& strip, size_t worker, std::string* why) {
        if (!rasters[worker])
          rasters[worker] = std::make_unique<Rasteriser>(PageFormat{width, height, xdpi_, ydpi_, colour_});
        return imgraster::DrawSideStrip(page.header, drawing, *rasters[worker], strip,
                                        strip.top() == 0 ? &counts_.notRendered : nullptr, why);
      },
      twoTone);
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

bool PageOutput::EmitSide(const metstream::MetPageHeader& h, size_t number, bool blank, const StripFill& fill,
                          const TwoToneScreen* twoTone) {
  int width = 0, height = 0;
  if (!imgraster::SideSize(h, &width, &height)) {
    log_.Error("page %zu has no printable area the engine can draw (%dx%d, offsets %d %d %d %d)", number,
               h.physWidth, h.physHeight, h.offsets[0], h.offsets[1], h.offsets[2], h.offsets[3]);
    return false;
  }
  const PageFormat format{width, height, xdpi_, ydpi_, colour_};
  const int planes = colour_ ? 4 : 1;
  const DWORD stride = static_cast<DWORD>((width + 31) / 32 * 4);
  const ImoSlots& s = module_.slots();
  // The side is one band of the printable area, its rows handed over a
  // strip at a time as they are screened: only a strip's planes are held.
  const RECT rect{h.offsets[0], h.offsets[1], static_cast<LONG>(h.offsets[0] + width),
                  static_cast<LONG>(h.offsets[1] + height)};
  if (!module_.Check("ImoBandBegin", s.BandBegin(module_.context(), colour_ ? 1 : 0, &rect, 0, 0, 0))) return false;
  ImoBandRecord band{};
  band.format = colour_ ? IMO_BAND_FOUR_PLANES : IMO_BAND_ONE_PLANE;
  if (blank) {
    ++counts_.blankPages;
    for (int p = 0; p < planes; ++p) band.planes[p] = ImoBandPlane{0, 0, stride, static_cast<DWORD>(height), nullptr};
    return module_.Check("ImoBandData", s.BandData(module_.context(), &band)) &&
           module_.Check("ImoBandEnd", s.BandEnd(module_.context()));
  }
  const int bits = twoTone ? 1 : 24;
  const long long rowBytes = twoTone ? static_cast<long long>(stride) : static_cast<long long>(width) * 3;
  const int rows = static_cast<int>(std::clamp<long long>(static_cast<long long>(kStripBytes) / rowBytes, 1, 256));
  const size_t inkBytes = colour_ ? 4 : 1;
  const size_t count = (static_cast<size_t>(height) + rows - 1) / rows;
  // Each worker draws on a strip of its own, moved down the side, and
  // converts into inks of its own; each slot holds a strip's planes until
  // it is handed over, and what became of it.
  struct Worker {
    std::unique_ptr<Strip> strip;
    std::vector<uint8_t> inks;
  };
  struct Slot {
    std::vector<uint8_t> bits[4];
    DWORD rows = 0;
    StripResult result;
  };
  std::vector<Worker> workers(pool_.threads());
  std::vector<Slot> slots(pool_.window());
  const auto work = [&](size_t index, size_t slot, size_t worker) {
    Slot& out = slots[slot];
    out.result = StripResult();
    const int top = static_cast<int>(index) * rows;
    Worker& w = workers[worker];
    if (!w.strip) w.strip = std::make_unique<Strip>(format, top, std::min(rows, height), bits);
    if (!w.strip->valid()) {
      out.result.why = "no memory for a strip of " + std::to_string(w.strip->rows()) + " rows";
      return false;
    }
    w.strip->MoveTo(top, std::min(rows, height - top));
    if (!fill(*w.strip, worker, &out.result.why)) return false;
    out.rows = static_cast<DWORD>(w.strip->rows());
    if (!w.strip->touched()) return true;
    uint8_t* planeRows[4] = {};
    for (int p = 0; p < planes; ++p) {
      if (out.bits[p].empty()) out.bits[p].resize(static_cast<size_t>(stride) * rows);
      planeRows[p] = out.bits[p].data();
    }
    if (twoTone) {
      ScreenTwoTone(*twoTone, *w.strip, planeRows, stride, out.result.ink);
      return true;
    }
    if (w.inks.empty()) w.inks.resize(static_cast<size_t>(rows) * width * inkBytes);
    return ScreenStrip(h, *w.strip, w.inks.data(), planeRows, stride, &out.result);
  };
  bool handedOver = true;
  const auto take = [&](size_t, size_t slot) {
    Slot& in = slots[slot];
    // A plane without ink goes as blank rows.
    for (int p = 0; p < planes; ++p)
      band.planes[p] = ImoBandPlane{in.result.ink[p], 0, stride, in.rows, in.result.ink[p] ? in.bits[p].data() : nullptr};
    return handedOver = module_.Check("ImoBandData", s.BandData(module_.context(), &band));
  };
  const size_t stopped = pool_.Run(count, work, take);
  if (stopped < count) {
    if (!handedOver) return false;
    const StripResult& failed = slots[stopped % pool_.window()].result;
    if (failed.slot) return module_.Check(failed.slot, failed.answer);
    log_.Error("page %zu: %s", number, failed.why.c_str());
    return false;
  }
  return module_.Check("ImoBandEnd", s.BandEnd(module_.context()));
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
