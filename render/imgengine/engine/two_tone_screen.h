// How a job's output module screens black and white. A side that draws
// only black and white is drawn into a 1-bit strip and its planes written
// straight from it, when the module gives every black pixel of the side
// the same dots (each plane solid ink or none) and every white one too:
// the same planes its colour conversion and screening give the 24-bit
// strip, without either pass. Whether it does is asked of the module
// itself: its inks for black and white, and those inks screened over the
// side's whole area.
#pragma once

#include <cstdint>

#include "output_module.h"
#include "raster.h"

namespace ime {

constexpr DWORD kObjectGraphics = 2;  // the conversions' object flags

struct TwoToneScreen {
  bool fits = false;  // false: the dots vary over the side, or a slot failed
  int planes = 1;
  bool blackDots[4] = {}, whiteDots[4] = {};  // per plane: solid ink (true) or none
};

// The module's screening of black and white over a side of `width` x
// `height` pixels whose top left pixel is (originX, originY) on the sheet.
TwoToneScreen AskTwoToneScreen(const OutputModule& module, bool colour, LONG originX, LONG originY, int width,
                               int height);

// The planes of a 1-bit strip (a set bit is paper) as that screening gives
// them: each plane's rows (`stride` bytes, from `rows[p]`) and its count of
// bytes with ink in `ink[p]`. A plane without ink is not written.
void ScreenTwoTone(const TwoToneScreen& screen, const imgraster::Strip& strip, uint8_t* const* rows, DWORD stride,
                   DWORD* ink);

}  // namespace ime
