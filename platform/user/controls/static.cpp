// The static class: text, icons, bitmaps, rectangles and frames. It keeps
// no state beyond its text, style and the icon or image it was given; the
// mouse passes through it unless SS_NOTIFY is set. An SS_ICON static whose
// text names a resource ("#610") shows that icon of its instance's module,
// an SS_BITMAP static that bitmap.
#include <cstdlib>

#include "../window_table.h"
#include "control_state.h"
#include "win/images.h"

namespace mfp::user {
namespace {

constexpr const char* kIconProperty = "mfp.static.icon";
constexpr const char* kImageProperty = "mfp.static.image";

// Keeps a handle and answers the one before.
LRESULT Swap(HWND hwnd, const char* name, HANDLE next) {
  HANDLE before = GetPropA(hwnd, name);
  if (next) SetPropA(hwnd, name, next);
  else RemovePropA(hwnd, name);
  return reinterpret_cast<LRESULT>(before);
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case STM_SETICON:
      return Swap(hwnd, kIconProperty, reinterpret_cast<HANDLE>(wParam));
    case STM_GETICON:
      return reinterpret_cast<LRESULT>(GetPropA(hwnd, kIconProperty));
    case STM_SETIMAGE:
      return Swap(hwnd, wParam == IMAGE_BITMAP ? kImageProperty : kIconProperty, reinterpret_cast<HANDLE>(lParam));
    case STM_GETIMAGE:
      return reinterpret_cast<LRESULT>(GetPropA(hwnd, wParam == IMAGE_BITMAP ? kImageProperty : kIconProperty));
    case WM_CREATE: {
      const DWORD kind = StyleOf(hwnd) & SS_TYPEMASK;
      char text[16] = "";
      GetWindowTextA(hwnd, text, sizeof text);
      if ((kind != SS_ICON && kind != SS_BITMAP) || text[0] != '#') return 0;
      char* end = nullptr;
      const long id = std::strtol(text + 1, &end, 10);
      if (*end || id <= 0 || id > 0xFFFF) return 0;
      auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hwnd, GWLP_HINSTANCE));
      if (kind == SS_ICON) Swap(hwnd, kIconProperty, LoadIconA(instance, MAKEINTRESOURCE(id)));
      else Swap(hwnd, kImageProperty, LoadBitmapA(instance, MAKEINTRESOURCE(id)));
      return 0;
    }
    case WM_NCDESTROY:
      RemovePropA(hwnd, kIconProperty);
      RemovePropA(hwnd, kImageProperty);
      return DefWindowProcA(hwnd, message, wParam, lParam);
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
