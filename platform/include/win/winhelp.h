// WinHelp, headless: nothing is shown; every call is written to stderr and
// appended to <root>/run/winhelp.log as one line (file, command number and
// its data: a number, a keyword in quotes, or the control:context pairs of
// HELP_WM_HELP and HELP_CONTEXTMENU tables, at most 256, followed by
// "control=<id>" of the control window those two are asked for), so a test
// or a user can read which help was asked for. The call answers TRUE.
#pragma once

#include "win/user.h"

#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_SETINDEX 0x0005
#define HELP_CONTEXTPOPUP 0x0008
#define HELP_FORCEFILE 0x0009
#define HELP_CONTEXTMENU 0x000A
#define HELP_FINDER 0x000B
#define HELP_WM_HELP 0x000C
#define HELP_KEY 0x0101
#define HELP_COMMAND 0x0102
#define HELP_PARTIALKEY 0x0105

// WM_HELP's record: the control (or menu item) help was asked for on.
#define HELPINFO_WINDOW 0x0001
#define HELPINFO_MENUITEM 0x0002
typedef struct tagHELPINFO {
  UINT cbSize;
  int iContextType;
  int iCtrlId;
  HANDLE hItemHandle;
  DWORD_PTR dwContextId;
  POINT MousePos;
} HELPINFO, *LPHELPINFO;

extern "C" BOOL WinHelpA(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, ULONG_PTR dwData);
#define WinHelp WinHelpA
