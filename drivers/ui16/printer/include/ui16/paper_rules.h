// The rules of the Paper page that need no window: copies and zoom limits,
// and the scaling choices (target paper, scale-to-target 1818, centre
// 1823, zoom 1506) written to and read from the settings record.
#pragma once

#include "ui16/settings_record.h"

// Scaling codes of sScale.
#define SCALE_NONE 0
#define SCALE_TARGET 1           // scaled to the target and centred
#define SCALE_ZOOM 2
#define SCALE_TARGET_PLAIN 4     // target, neither scaled nor centred
#define SCALE_TARGET_CORNER 33   // scaled, not centred
#define SCALE_ZOOM_CENTRED 66
#define SCALE_TARGET_CENTRED 68  // not scaled, centred
#define SCALE_NO_TARGET (-1)     // item data of the "none" target

// Copies as the page keeps them: 0 becomes 1, 32768 and above 32767.
SHORT ClampCopies(LONG typed);
// Zoom limits in percent: 25 to 400, 20 to 500 for page language 3.
void ZoomLimits(bool pdl3, int* min, int* max);
int ClampZoom(int zoom, bool pdl3);

struct PAPER_SCALING {
  SHORT target = SCALE_NO_TARGET;  // 1305 item data
  BOOL scaleToTarget = TRUE;       // 1818
  BOOL centre = TRUE;              // 1823
  int zoom = 100;                  // 1506
};
// Writes the choices into the record: a zoom other than 100 is zoom
// scaling (clamped); at 100 a target gives the target codes (always 1 with
// more than one page per sheet) and its dimensions (tenths of a
// millimetre), no target no scaling.
void PaperScalingToRecord(const PAPER_SCALING& s, bool multiplePages, bool pdl3, SHORT targetWidth,
                          SHORT targetLength, DDIGUIINFO* gui);
// The choices a record's scaling shows (booklet shows zoom 100; more than
// one page per sheet sets both checks).
PAPER_SCALING PaperScalingFromRecord(const DDIGUIINFO& gui, bool multiplePages, bool booklet);
// Whether the choices store what the record holds.
bool PaperScalingUnchanged(const DDIGUIINFO& gui, const PAPER_SCALING& s, bool multiplePages, bool pdl3);
