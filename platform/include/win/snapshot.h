// Pictures of windows: any window with its children (a dialog, a whole
// property sheet) drawn through the GDI layer into a 24-bit bitmap in a
// plain classic look, and written as a PNG. Text uses the font engine:
// "MS Sans Serif" 8 pt maps to a metric-compatible face.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win/user.h"

namespace mfp {

struct WindowPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // rows top down, 3 bytes a pixel
};

// False when the window is unknown or the bitmap cannot be made.
bool DrawWindowPicture(HWND hwnd, WindowPicture* picture);
// The same written to `path` as an 8-bit RGB PNG.
bool WriteWindowPng(HWND hwnd, const std::string& path);
bool WritePicturePng(const WindowPicture& picture, const std::string& path);

}  // namespace mfp
