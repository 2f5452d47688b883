// The adjustment tables, the hue routine and the sharpness filter applied
// to the lines of the final image and to a preview image.
#include <algorithm>

#include "adjust_lut.h"
#include "pixel_lines.h"
#include "sharpen_lines.h"

namespace {

// The master hue, saturation and lightness, when any of them is not 0.
bool HueAdjustment(const AdjustSettings& a, WORD& hue, BYTE& saturation, BYTE& lightness) {
  if (a.hue[0] == 0 && a.saturation[0] == 0 && a.lightness[0] == 0) return false;
  hue = static_cast<WORD>((std::clamp(a.hue[0], -180, 180) + 360) % 360);
  saturation = static_cast<BYTE>(std::clamp(a.saturation[0], -100, 100) + 100);
  lightness = static_cast<BYTE>(std::clamp(a.lightness[0], -100, 100) + 100);
  return true;
}

}  // namespace

void AdjustColorLine(BYTE* line, unsigned samples, const AdjustTables& t, const AdjustSettings& a) {
  const BYTE* block = t.lut[kClassColor];
  const WORD count = static_cast<WORD>(samples);
  ApplyPixelLuts(line, block, count);
  WORD hue;
  BYTE saturation, lightness;
  if (HueAdjustment(a, hue, saturation, lightness))
    AdjustHueSatLight(line, static_cast<WORD>(3 * samples), 1, hue, saturation, lightness, 0);
}

void AdjustGrayLine(BYTE* line, unsigned samples, const AdjustTables& t) {
  ApplyLut(line, t.lut[kClassGray], static_cast<WORD>(samples), 1);
}

void AdjustPreviewImage(BYTE* pixels, unsigned width, unsigned height, bool color, const BYTE block[1024],
                        const AdjustSettings& a, int sharp) {
  if (height == 0 || width == 0) return;
  const size_t rowBytes = (static_cast<size_t>(color ? 3 : 1) * width + 3) / 4 * 4;
  if (ExcludedStage() != kStageSharpness && sharp != 0) SharpenImage(pixels, width, height, rowBytes, color, sharp);
  for (unsigned y = 0; y < height; ++y) {
    BYTE* row = pixels + y * rowBytes;
    if (color) {
      // Display order: blue, green, red.
      for (int c = 0; c < 3; ++c) ApplyLut(row + 2 - c, block + 256 * c, static_cast<WORD>(width), 3);
    } else {
      ApplyLut(row, block, static_cast<WORD>(width), 1);
    }
  }
  WORD hue;
  BYTE saturation, lightness;
  if (!color || ExcludedStage() == kStageHueSat || !HueAdjustment(a, hue, saturation, lightness)) return;
  for (unsigned y = 0; y < height; ++y)
    AdjustHueSatLight(pixels + y * rowBytes, static_cast<WORD>(3 * width), 1, hue, saturation, lightness, 1);
}
