// Watermark records of the printer build's tests.
#pragma once

#include <cstring>

#include "ui16/watermark_record.h"

namespace wmtest {

inline watermark Text(const char* string) {
  watermark w = NewWatermarkRecord();
  w.ulWMType = WM_KIND_TEXT;
  std::strcpy(w.tcWMString, string);
  w.bWMBold = 1;
  w.ucWMCharSet = 0;
  w.ptlWMPosition = {120, -340};
  return w;
}

inline watermark Image(const char* string, const char* picture) {
  watermark w = NewWatermarkRecord();
  std::memset(w.tcWMFace, 0, 138);  // the text part of the shared bytes
  w.ulWMType = WM_KIND_IMAGE;
  std::strcpy(w.tcWMString, string);
  std::strcpy(w.tcImageName, picture);
  w.lScaleX = 150;
  w.lScaleY = 75;
  w.sPlacement = 4;
  return w;
}

}  // namespace wmtest
