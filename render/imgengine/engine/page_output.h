// A job's pages through the output module: each page side is drawn strip
// by strip by the rasteriser, converted into the device's inks and
// screened by the module's slots (the strips on the job's threads, those
// of the next sides while a side is handed over), and handed to the module
// as the one band of that side, a strip's rows at a time in row order;
// sides go on sheets (two to a sheet when the pages say the sheets have
// two sides), the module's calls in page order whatever the threads. Pages that share a side (pages per sheet) or
// are fitted to other paper are scaled into a composed side first; a
// booklet's pages are only noted until its run ends, then read again and
// drawn in booklet order.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "composed_side.h"
#include "job_reader.h"
#include "ocm/job_threads.h"
#include "output_module.h"
#include "page_flow.h"
#include "raster.h"
#include "side.h"
#include "strip_pool.h"
#include "two_tone_screen.h"

namespace ime {

class JobLog;

using imgraster::Overlay;
using imgraster::Overlays;
using imgraster::PageFormat;
using imgraster::Rasteriser;
using imgraster::Strip;

struct JobCounts {
  size_t pages = 0, sheets = 0, blankPages = 0;
  size_t twoToneSides = 0;  // drawn in 1-bit strips (black and white only)
  std::map<uint16_t, size_t> notRendered;  // records by type
  size_t rawData = 0;                      // pieces of the application's data
};

class PageOutput {
 public:
  // `readAgain` reads a page of the stream again (a booklet's); `stopped`
  // says whether the job was stopped (asked while pages are in flight).
  PageOutput(OutputModule& module, JobLog& log, const JobSettings& job, bool colour,
             std::shared_ptr<imgraster::JobBitmaps> bitmaps, imgraster::PageAt readAgain = {},
             std::function<bool()> stopped = {});
  ~PageOutput();  // abandons the sides in flight

  // The page as the next side; false with the reason logged when the page
  // cannot be drawn or the module fails, for this page or one before it
  // still in flight. The page's records are kept while it is.
  bool Page(std::shared_ptr<const ime::Page> page, const Overlays& overlays);
  // Hands every side in flight to the module (before a recording a page
  // in flight may show is replaced); false as Page.
  bool Drain() { return flow_.Pump(true); }
  // Ends the sides and sheet still open (after the job's last page).
  bool Finish(const Overlays& overlays);
  // Drops the sides in flight: no strip is drawn once it returns (before
  // the module's document is cancelled).
  void Abandon() { flow_.Abandon(); }

  JobCounts& counts() { return counts_; }

 private:
  // Fills a strip of a side on pool worker `worker`, counting the records
  // left to the device in `notRendered` when given (the side's first
  // strip); false with the reason.
  using NotRendered = std::map<uint16_t, size_t>;
  using StripFill = std::function<bool(Strip& strip, size_t worker, NotRendered* notRendered, std::string* why)>;

  // A side on its sheet (a new sheet when the open one is full or
  // one-sided), drawn by `draw`.
  bool PutSide(const metstream::MetPageHeader& header, const std::function<bool()>& draw);
  // A page drawn on a side of its own, and a composed side.
  bool Side(std::shared_ptr<const ime::Page> page, const Overlays& overlays);
  bool ComposedPage(const ime::Page& page, const Overlays& overlays);
  bool FlushComposed();
  bool FlushBooklet(const Overlays& overlays);
  // The side's strips converted, screened and handed over as its band;
  // the side holds `bytes` until it is. With `twoTone`, drawn into 1-bit
  // strips and screened from them.
  bool EmitSide(const metstream::MetPageHeader& header, size_t number, bool blank, StripFill fill, size_t bytes,
                const TwoToneScreen* twoTone = nullptr);
  // The module's screening of black and white on a side like `header`'s
  // (asked once for each place and size of side); null when it does not
  // give every pixel of one of them the same dots.
  const TwoToneScreen* TwoTone(const metstream::MetPageHeader& header);
  // An error found on the engine's thread, logged once the sides before
  // it are handed over (none of them failed); false.
  bool Refuse(const std::string& error);
  // Whether the page writes a bitmap under a number the job has used.
  bool RenamesBitmap(const ime::Page& page) const;
  // The rasteriser and strip of worker `worker` for a side of `format`.
  Rasteriser& RasteriserOf(size_t worker, const PageFormat& format);
  // What became of a strip on the pool: its ink bytes per plane, or why
  // it failed (a slot's answer, else a reason).
  struct StripResult {
    DWORD ink[4] = {};
    std::string why;
    const char* slot = nullptr;
    int answer = 0;
  };
  // A drawn strip converted into the device's inks (in `inks`, room for the
  // strip's pixels) and screened into its planes' rows (`stride` bytes
  // each, from `rows[p]`); false with the slot's answer in `result`.
  bool ScreenStrip(const metstream::MetPageHeader& header, const imgraster::Strip& strip, uint8_t* inks,
                   uint8_t* const* rows, DWORD stride, StripResult* result) const;
  // Queue the module's sheet calls.
  void BeginSheet(const metstream::MetPageHeader& header);
  void EndSheet();

  OutputModule& module_;
  JobLog& log_;
  metstream::MetJobHeader job_;
  int xdpi_, ydpi_;
  bool colour_;
  std::shared_ptr<imgraster::JobBitmaps> bitmaps_;
  bool sheetOpen_ = false;
  int sidesOnSheet_ = 0;
  JobCounts counts_;
  std::unique_ptr<imgraster::ComposedSide> composed_;  // the side being composed
  metstream::MetPageHeader composedHeader_{};            // of its first page
  size_t composedNumber_ = 0;                            // its first page's number
  imgraster::PageAt readAgain_;
  imgraster::BookletRun booklet_;  // the booklet's pages so far
  // By the side's offsets and size; the sides in flight point into it.
  std::map<std::array<int32_t, 4>, TwoToneScreen> twoTone_;
  // What a worker keeps from side to side, and what a strip's buffer
  // holds until it is handed over.
  struct WorkerTools {
    std::unique_ptr<Rasteriser> raster;
    std::unique_ptr<Strip> strip;
    PageFormat stripFormat;  // the strip was made for, at stripBits a pixel
    int stripBits = 0;
    std::vector<uint8_t> inks;
  };
  struct Slot {
    std::vector<uint8_t> bits[4];
    DWORD rows = 0;
    StripResult result;
  };
  std::vector<WorkerTools> tools_;
  std::vector<Slot> slots_;
  StripPool pool_;  // the strips' threads
  PageFlow flow_;   // the module's calls in page order
};

}  // namespace ime
