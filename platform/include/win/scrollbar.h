// Scroll-bar controls.
#pragma once

#include "win/user.h"

// Scroll-bar controls ("ScrollBar"; the bars of SB_CTL): the user's
// actions reach the parent as WM_HSCROLL (WM_VSCROLL with SBS_VERT), the
// code in the low word (the position in the high word for the thumb's
// codes), the bar in lParam, then SB_ENDSCROLL after every code but
// SB_THUMBTRACK. Keys: arrows a line, Page Up/Down a page, Home/End the
// ends. The parent moves the thumb (SetScrollPos); the bar does not.
#define SBS_HORZ 0x0000
#define SBS_VERT 0x0001
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_LINELEFT 0
#define SB_LINEUP 0
#define SB_LINERIGHT 1
#define SB_LINEDOWN 1
#define SB_PAGELEFT 2
#define SB_PAGEUP 2
#define SB_PAGERIGHT 3
#define SB_PAGEDOWN 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_LEFT 6
#define SB_TOP 6
#define SB_RIGHT 7
#define SB_BOTTOM 7
#define SB_ENDSCROLL 8
#define SBM_SETPOS 0x00E0
#define SBM_GETPOS 0x00E1
#define SBM_SETRANGE 0x00E2
#define SBM_GETRANGE 0x00E3
#define SBM_SETRANGEREDRAW 0x00E6

extern "C" {

// Only scroll-bar controls (SB_CTL) have bars; other windows answer 0 / FALSE.
int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw);
int GetScrollPos(HWND hWnd, int nBar);
BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw);
BOOL GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos);

}  // extern "C"
