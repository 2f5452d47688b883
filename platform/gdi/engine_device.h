// The device of memory and screen device contexts: the DIB engine drawing
// into the selected bitmap (or the screen's pixels).
#pragma once

#include "dc.h"

namespace mfp::gdi::host {

std::unique_ptr<Device> NewEngineDevice();

// The engine font realised for a device context's selected font.
std::shared_ptr<EngineFont> EngineFontOf(DcObj& dc);

}  // namespace mfp::gdi::host
