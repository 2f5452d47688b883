// The Paper page's rules without windows (ui16/paper_rules.h).
#include "ui16/paper_rules.h"

#include <algorithm>

// Converts the Paper page's scaling choices to the record's fields and back, and clamps copies and
// zoom to their limits. ZoomLimits is the one source of the zoom range, which ClampZoom applies
// before PaperScalingToRecord stores a zoom. PaperScalingUnchanged runs that same conversion on a
// copy of the record.
SHORT ClampCopies(LONG typed) { return SHORT(std::clamp<LONG>(typed, 1, 32767)); }

void ZoomLimits(bool pdl3, int* min, int* max) {
  *min = pdl3 ? 20 : 25;
  *max = pdl3 ? 500 : 400;
}

int ClampZoom(int zoom, bool pdl3) {
  int lo = 0, hi = 0;
  ZoomLimits(pdl3, &lo, &hi);
  return std::clamp(zoom, lo, hi);
}

void PaperScalingToRecord(const PAPER_SCALING& s, bool multiplePages, bool pdl3, SHORT width, SHORT length,
                          DDIGUIINFO* g) {
  g->sTargetWidth = 0;
  g->sTargetLength = 0;
  // A zoom other than 100 wins over a target paper. A zoom of 10 is stored as 20 for page language
  // 3 and as 25 otherwise, and the target size stays at the 0 set above.
  if (s.zoom != 100) {
    g->sScale = SCALE_ZOOM;
    g->sScaleZoom = SHORT(ClampZoom(s.zoom, pdl3));
    return;
  }
  if (s.target == SCALE_NO_TARGET) {
    g->sScale = SCALE_NONE;
    return;
  }
  // With several pages on a sheet the two check boxes have no say: the record gets SCALE_TARGET.
  if (multiplePages) {
    g->sScale = SCALE_TARGET;
  } else if (s.scaleToTarget) {
    g->sScale = s.centre ? SCALE_TARGET : SCALE_TARGET_CORNER;
  } else {
    g->sScale = s.centre ? SCALE_TARGET_CENTRED : SCALE_TARGET_PLAIN;
  }
  g->sScaleTarget = s.target;
  g->sTargetWidth = width;
  g->sTargetLength = length;
}

PAPER_SCALING PaperScalingFromRecord(const DDIGUIINFO& g, bool multiplePages, bool booklet) {
  PAPER_SCALING s;
  switch (g.sScale) {
    case SCALE_ZOOM:
    case SCALE_ZOOM_CENTRED:
      // A booklet ignores the stored zoom and reads as 100, which PaperScalingToRecord takes as no
      // zoom.
      s.zoom = booklet ? 100 : g.sScaleZoom;
      break;
    case SCALE_TARGET:
    case SCALE_TARGET_CORNER:
      s.target = g.sScaleTarget;
      s.centre = multiplePages || g.sScale == SCALE_TARGET;
      break;
    case SCALE_TARGET_PLAIN:
    case SCALE_TARGET_CENTRED:
      s.target = g.sScaleTarget;
      s.scaleToTarget = multiplePages;
      s.centre = multiplePages || g.sScale == SCALE_TARGET_CENTRED;
      break;
    default:
      break;
  }
  return s;
}

bool PaperScalingUnchanged(const DDIGUIINFO& g, const PAPER_SCALING& s, bool multiplePages, bool pdl3) {
  // The page is unchanged when its apply would store what is stored.
  DDIGUIINFO stored = g;
  PaperScalingToRecord(s, multiplePages, pdl3, g.sTargetWidth, g.sTargetLength, &stored);
  // A centred zoom reads as a zoom.
  const SHORT was = g.sScale == SCALE_ZOOM_CENTRED ? SHORT(SCALE_ZOOM) : g.sScale;
  if (stored.sScale != was) return false;
  if (g.sScale == SCALE_NONE) return true;
  return stored.sScaleTarget == g.sScaleTarget;
}
