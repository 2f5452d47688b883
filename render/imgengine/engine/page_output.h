// A job's pages through the output module: each page side is drawn strip
// by strip by the rasteriser, converted into the device's inks and
// screened by the module's slots (the strips on the job's threads), and
// handed to the module as the one band of that side, a strip's rows at a
// time in row order; sides go on sheets (two to a sheet when the pages say
// the sheets have two sides). Pages that share a side (pages per sheet) or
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
#include "raster.h"
#include "side.h"
#include "strip_pool.h"
#include "two_tone_screen.h"

namespace ime {

class JobLog;

using imgraster::Overlay;
using imgraster::Overlays;

struct JobCounts {
  size_t pages = 0, sheets = 0, blankPages = 0;
  size_t twoToneSides = 0;  // drawn in 1-bit strips (black and white only)
  std::map<uint16_t, size_t> notRendered;  // records by type
  size_t rawData = 0;                      // pieces of the application's data
};

class PageOutput {
 public:
  // `readAgain` reads a page of the stream again (a booklet's).
  PageOutput(OutputModule& module, JobLog& log, const JobSettings& job, bool colour,
             std::shared_ptr<imgraster::JobBitmaps> bitmaps, imgraster::PageAt readAgain = {});

  // The page as the next side; false with the reason logged when the page
  // cannot be drawn or the module fails.
  bool Page(const ime::Page& page, const Overlays& overlays);
  // Ends the sides and sheet still open (after the job's last page).
  bool Finish(const Overlays& overlays);

  JobCounts& counts() { return counts_; }

 private:
  // Fills a strip of a side on pool worker `worker`; false with the reason.
  using StripFill = std::function<bool(imgraster::Strip& strip, size_t worker, std::string* why)>;

  // A side on its sheet (a new sheet when the open one is full or
  // one-sided), drawn by `draw`.
  bool PutSide(const metstream::MetPageHeader& header, const std::function<bool()>& draw);
  // A page drawn on a side of its own, and a composed side.
  bool Side(const ime::Page& page, const Overlays& overlays);
  bool ComposedPage(const ime::Page& page, const Overlays& overlays);
  bool FlushComposed();
  bool FlushBooklet(const Overlays& overlays);
  // The side's strips converted, screened and handed over as its band;
  // with `twoTone`, drawn into 1-bit strips and screened from them.
  bool EmitSide(const metstream::MetPageHeader& header, size_t number, bool blank, const StripFill& fill,
                const TwoToneScreen* twoTone = nullptr);
  // The module's screening of black and white on a side like `header`'s
  // (asked once for each place and size of side); null when it does not
  // give every pixel of one of them the same dots.
  const TwoToneScreen* TwoTone(const metstream::MetPageHeader& header);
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
  bool BeginSheet(const metstream::MetPageHeader& header);
  bool EndSheet();

  OutputModule& module_;
  JobLog& log_;
  metstream::MetJobHeader job_;
  int xdpi_, ydpi_;
  bool colour_;
  std::shared_ptr<imgraster::JobBitmaps> bitmaps_;
  StripPool pool_{ocm::JobThreads()};  // the strips' threads
  bool sheetOpen_ = false;
  int sidesOnSheet_ = 0;
  JobCounts counts_;
  std::unique_ptr<imgraster::ComposedSide> composed_;  // the side being composed
  metstream::MetPageHeader composedHeader_{};            // of its first page
  size_t composedNumber_ = 0;                            // its first page's number
  imgraster::PageAt readAgain_;
  imgraster::BookletRun booklet_;  // the booklet's pages so far
  std::map<std::array<int32_t, 4>, TwoToneScreen> twoTone_;  // by the side's offsets and size
};

}  // namespace ime
