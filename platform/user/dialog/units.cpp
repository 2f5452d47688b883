// Dialog base units and the mapping of dialog units to pixels.
#include "dialog_info.h"

namespace mfp::user {

// Scales from 6 x 13 pixels at 8 points, so 16 points give 12 x 26. Without a usable font the
// units are 8 x 16.
void BaseUnitsFor(int pointSize, bool hasFont, int& baseX, int& baseY) {
  if (!hasFont || pointSize <= 0) {
    baseX = 8;
    baseY = 16;
    return;
  }
  baseX = ScaleRounded(6, pointSize, 8);
  baseY = ScaleRounded(13, pointSize, 8);
  if (baseX < 1) baseX = 1;
  if (baseY < 1) baseY = 1;
}

}  // namespace mfp::user

using namespace mfp::user;

// Converts in place: with base units 6 x 13, x 40 becomes 60 and y 16 becomes 26. On FALSE the
// rectangle is unchanged.
extern "C" BOOL MapDialogRect(HWND hDlg, LPRECT lpRect) {
  DialogInfo* info = InfoOf(hDlg);
  if (!info || !lpRect) return FALSE;
  lpRect->left = ScaleRounded(lpRect->left, info->baseX, 4);
  lpRect->right = ScaleRounded(lpRect->right, info->baseX, 4);
  lpRect->top = ScaleRounded(lpRect->top, info->baseY, 8);
  lpRect->bottom = ScaleRounded(lpRect->bottom, info->baseY, 8);
  return TRUE;
}

extern "C" LONG GetDialogBaseUnits(void) { return MAKELONG(8, 16); }
