// PNG files written from rows (libpng): 8-bit RGB, or 1-bit gray (1 white).
// The one PNG encoder of the system: window pictures and the tools' page
// pictures use it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace mfp {

// `row(y, buffer)` fills row y (width * 3 bytes for RGB, (width + 7) / 8
// for gray). False when the size is empty or the file cannot be written.
bool WritePng(const std::string& path, int width, int height, bool rgb,
              const std::function<void(int y, uint8_t* row)>& row);

}  // namespace mfp
