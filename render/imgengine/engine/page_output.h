// A job's pages through the output module: each page side is drawn strip
// by strip by the rasteriser, converted into the device's inks and
// screened by the module's slots, and handed to the module as the one band
// of that side; sides go on sheets (two to a sheet when the pages say the
// sheets have two sides).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "job_reader.h"
#include "output_module.h"
#include "raster.h"
#include "side.h"

namespace ime {

class JobLog;

using imgraster::Overlay;
using imgraster::Overlays;

struct JobCounts {
  size_t pages = 0, sheets = 0, blankPages = 0;
  std::map<uint16_t, size_t> notRendered;  // records by type
  size_t rawData = 0;                      // pieces of the application's data
  bool pagesPerSheetNoted = false;
};

class PageOutput {
 public:
  PageOutput(OutputModule& module, JobLog& log, const JobSettings& job, bool colour,
             std::shared_ptr<imgraster::JobBitmaps> bitmaps);

  // The page as the next side; false with the reason logged when the page
  // cannot be drawn or the module fails.
  bool Page(const ime::Page& page, const Overlays& overlays);
  // Ends the sheet still open (after the job's last page).
  bool Finish();

  JobCounts& counts() { return counts_; }

 private:
  bool Side(const ime::Page& page, const Overlays& overlays);
  bool BeginSheet(const ime::Page& page);
  bool EndSheet();

  OutputModule& module_;
  JobLog& log_;
  int xdpi_, ydpi_;
  bool colour_;
  std::shared_ptr<imgraster::JobBitmaps> bitmaps_;
  bool sheetOpen_ = false;
  int sidesOnSheet_ = 0;
  JobCounts counts_;
};

}  // namespace ime
