// The cover page's geometry.
#include "cover_geometry.h"

#include <algorithm>

#include "cover_template.h"

namespace cover {

// Paper sizes are in 0.1 mm, hence the division by 254: Letter at 200 dpi is 1700 by 2200 pixels,
// with a pen unit of 2 and a margin of 30.
bool ComputeGeometry(const FAXCOVERPAGEINFO& cover, int r, CoverGeometry* g) {
  *g = CoverGeometry{};
  if (r < 98) return false;
  // One missing side replaces both, so a stored side is never paired with a Letter one.
  const bool letter = cover.sTargetWidth <= 0 || cover.sTargetLength <= 0;
  const long paperWidth = letter ? 2159 : cover.sTargetWidth, paperLength = letter ? 2794 : cover.sTargetLength;
  g->resolution = r;
  g->landscape = cover.sOrientation == 2;
  const long across = (g->landscape ? paperLength : paperWidth) * r / 254;
  const long down = (g->landscape ? paperWidth : paperLength) * r / 254;
  g->width = int(across);
  g->height = int(down);
  g->penUnit = r / 98;
  g->margin = 15 * g->penUnit;
  g->unit = g->landscape ? std::min(g->width / kTemplateLong, g->height / kTemplateShort)
                         : std::min(g->width / kTemplateShort, g->height / kTemplateLong);
  g->maxListed = g->landscape ? 5 : 10;
  return g->unit > 0;
}

int TooLargeBound(int quality) { return quality >= 300 && quality <= 1200 ? 32767 * 254 / quality : 6900; }

// Converts pixels back to 0.1 mm before comparing; at quality 600 the bound is 13871. The geometry
// must come from a successful ComputeGeometry, as a resolution of 0 would divide by zero.
bool TooLarge(const CoverGeometry& g, int quality) {
  const int bound = TooLargeBound(quality);
  return long(g.width) * 254 / g.resolution >= bound || long(g.height) * 254 / g.resolution >= bound;
}

}  // namespace cover
