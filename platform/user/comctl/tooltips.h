// What a picture needs of a tooltip. Internal to the platform.
#pragma once

#include "win/gdi.h"
#include "win/user.h"

namespace mfp::user {

// The colours, margins and font of a tooltip window; false for any other
// window.
bool TooltipLook(HWND tooltip, COLORREF& back, COLORREF& ink, RECT& margin, HFONT& font);

}  // namespace mfp::user
