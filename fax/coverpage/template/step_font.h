// A font selected into a device context for one drawing step and deleted
// after it: the cover page's and the preview's text steps each make their
// own.
#pragma once

#include "win/gdi.h"

namespace cover {

class StepFont {
 public:
  StepFont(HDC dc, int height, int width, int weight, int charSet, const char* face) : dc_(dc) {
    font_ = CreateFontA(height, width, 0, 0, weight, 0, 0, 0, DWORD(charSet), 0, 0, 0, 0, face);
    old_ = font_ ? SelectObject(dc_, font_) : nullptr;
  }
  ~StepFont() {
    if (font_) {
      SelectObject(dc_, old_);
      DeleteObject(font_);
    }
  }
  StepFont(const StepFont&) = delete;
  StepFont& operator=(const StepFont&) = delete;

 private:
  HDC dc_;
  HFONT font_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

}  // namespace cover
