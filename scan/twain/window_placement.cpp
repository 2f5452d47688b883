// CenterDialog and the screen's size.
#include "window_placement.h"

#include <algorithm>

#include "win/gdi.h"
#include "win/user.h"

namespace {

// Mode 3 writes this and mode 4 reads it, so placing by mode 4 first gives the corner 0, 0.
POINT g_remembered{0, 0};

}  // namespace

SIZE ScreenSize() {
  // Initialized once, so a later change of resolution goes unnoticed; 1024 x 768 stands when no
  // display context can be had.
  static const SIZE size = [] {
    SIZE s{1024, 768};
    if (HDC dc = CreateICA("DISPLAY", nullptr, nullptr, nullptr)) {
      s.cx = GetDeviceCaps(dc, HORZRES);
      s.cy = GetDeviceCaps(dc, VERTRES);
      DeleteDC(dc);
    }
    return s;
  }();
  return size;
}

int& SettingsDialogWidth() {
  static int width = 0;
  return width;
}

bool CenteredPlace(int mode, SIZE screen, SIZE size, int settingsWidth, POINT& remembered, POINT& place) {
  const LONG centredY = screen.cy / 2 - size.cy / 2;
  switch (mode) {
    case 1:
      place = POINT{screen.cx / 2 - size.cx / 2, centredY};
      return true;
    case 2:
      place = POINT{10, centredY};
      return true;
    case 3:
      // Screen 1024, settings 300, preview 400: x = 512 + 350 - 400 = 462. The settings go to 162,
      // and the pair spans 162 to 862.
      place.x = screen.cx / 2 + (settingsWidth + size.cx) / 2 - size.cx;
      place.y = std::max<LONG>(0, screen.cy / 2 - size.cy / 2 - 10);
      remembered = POINT{place.x - settingsWidth, place.y};
      return true;
    case 4:
      place = remembered;
      return true;
    case 5:
      // A window of `settingsWidth` ends 5 pixels left of the screen.
      place = POINT{-settingsWidth - 5, 0};
      return true;
    default:
      return false;
  }
}

void CenterDialog(HWND window, int mode) {
  RECT r;
  if (!GetWindowRect(window, &r)) return;
  POINT place;
  // An unknown mode leaves `place` unset, so the window must not be moved then.
  if (!CenteredPlace(mode, ScreenSize(), SIZE{r.right - r.left, r.bottom - r.top}, SettingsDialogWidth(),
                     g_remembered, place))
    return;
  SetWindowPos(window, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
