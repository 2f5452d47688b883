// The static class: text, icons, bitmaps, rectangles and frames. It keeps
// no state beyond its text and style; the mouse passes through it unless
// SS_NOTIFY is set.
#include "../window_table.h"
#include "control_state.h"

namespace mfp::user {
namespace {

LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_NCHITTEST:
      return (StyleOf(hwnd) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    default:
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

void RegisterStatic() { RegisterControlClass("Static", StaticProc); }
const bool registered = AddPlatformClassRegistrar(RegisterStatic);

}  // namespace
}  // namespace mfp::user
