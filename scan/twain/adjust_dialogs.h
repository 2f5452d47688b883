// The adjustment dialogs the manual settings dialog opens (buttons 753 to
// 758), exported under their own names, and the painter of the
// owner-drawn buttons they and the settings dialog share.
#pragma once

#include "win/dialog.h"

#define ADJUST_EXPORT extern "C" __attribute__((visibility("default")))

ADJUST_EXPORT INT_PTR CALLBACK BrigCont(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);  // 850
ADJUST_EXPORT INT_PTR CALLBACK Sharp(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);     // 860
ADJUST_EXPORT INT_PTR CALLBACK Curve(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);     // 870
ADJUST_EXPORT INT_PTR CALLBACK Level(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);     // 890
ADJUST_EXPORT INT_PTR CALLBACK Balance(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);   // 900
ADJUST_EXPORT INT_PTR CALLBACK HueSat(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);    // 910

// WM_DRAWITEM of an owner-drawn button: the adjustment buttons of the
// settings dialog and the Curves dialog's tools, each from its bitmap.
void DrawButtonBitmap(HWND dialog, const DRAWITEMSTRUCT& item);
