// Windows, window classes, message queues, timers and the message box.
//
// Windows are objects of the process; nothing is drawn. A window has a
// class, a window procedure, styles, a text, a parent or an owner, a control
// id, extra bytes, properties and a rectangle kept as numbers, and messages
// reach its procedure as on Windows: SendMessage calls it (directly on the
// owner thread, through the owner's queue from another thread), PostMessage
// queues for GetMessage/PeekMessage and DispatchMessage.
//
// Window handles are 32-bit numbers (they fit a LONG and a DWORD slot) and
// never name two windows in the life of a process.
//
// Across processes. Every top-level window is published under
// <root>/run/windows by class and title. FindWindow looks in the process
// first, then among the published windows of other live processes, and
// answers a handle of this process standing for the other one's window:
// SendMessage, SendMessageTimeout, PostMessage, IsWindow, IsWindowVisible,
// IsWindowEnabled, GetWindowText(Length), SetWindowText, GetClassName,
// GetWindowThreadProcessId and GetWindowLong (GWL_STYLE, GWL_EXSTYLE,
// GWL_ID) accept it. A sent message is processed by the thread that owns
// the window, inside its message loop (GetMessage, PeekMessage, WaitMessage,
// MsgWaitForMultipleObjects, or while it waits in a SendMessage of its own);
// the sender waits and meanwhile processes messages sent to itself.
// wParam and lParam cross as numbers, except that WM_GETTEXT (the answer's
// count of bytes, plus the terminating byte, at most wParam, are copied
// back into the sender's buffer: binary data crosses whole), WM_SETTEXT (a
// string) and WM_COPYDATA (a COPYDATASTRUCT and its bytes) are copied.
// System messages whose lParam points to a record that is not copied
// (WM_CREATE, WM_NOTIFY, WM_WINDOWPOSCHANGING ...) do not cross: 0 with
// ERROR_INVALID_PARAMETER. A window that is gone, or whose process died
// (even during the call), answers 0 and IsWindow FALSE.
#pragma once

#include "win/messages.h"
#include "win/show.h"
#include "win/types.h"

typedef void* PVOID;
typedef DWORD_PTR* PDWORD_PTR;

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
typedef BOOL(CALLBACK* WNDENUMPROC)(HWND, LPARAM);

#ifndef MAKEINTATOM
#define MAKEINTATOM(i) ((LPSTR)(ULONG_PTR)((WORD)(i)))
#endif

// Window styles.
#define WS_OVERLAPPED 0x00000000
#define WS_POPUP 0x80000000
#define WS_CHILD 0x40000000
#define WS_MINIMIZE 0x20000000
#define WS_VISIBLE 0x10000000
#define WS_DISABLED 0x08000000
#define WS_CLIPSIBLINGS 0x04000000
#define WS_CLIPCHILDREN 0x02000000
#define WS_MAXIMIZE 0x01000000
#define WS_CAPTION 0x00C00000
#define WS_BORDER 0x00800000
#define WS_DLGFRAME 0x00400000
#define WS_VSCROLL 0x00200000
#define WS_HSCROLL 0x00100000
#define WS_SYSMENU 0x00080000
#define WS_THICKFRAME 0x00040000
#define WS_GROUP 0x00020000
#define WS_TABSTOP 0x00010000
#define WS_MINIMIZEBOX 0x00020000
#define WS_MAXIMIZEBOX 0x00010000
#define WS_TILED WS_OVERLAPPED
#define WS_ICONIC WS_MINIMIZE
#define WS_SIZEBOX WS_THICKFRAME
#define WS_OVERLAPPEDWINDOW \
  (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_TILEDWINDOW WS_OVERLAPPEDWINDOW
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD

#define WS_EX_DLGMODALFRAME 0x00000001
#define WS_EX_NOPARENTNOTIFY 0x00000004
#define WS_EX_TOPMOST 0x00000008
#define WS_EX_ACCEPTFILES 0x00000010
#define WS_EX_TRANSPARENT 0x00000020
#define WS_EX_MDICHILD 0x00000040
#define WS_EX_TOOLWINDOW 0x00000080
#define WS_EX_WINDOWEDGE 0x00000100
#define WS_EX_CLIENTEDGE 0x00000200
#define WS_EX_CONTEXTHELP 0x00000400
#define WS_EX_RIGHT 0x00001000
#define WS_EX_LEFT 0x00000000
#define WS_EX_RTLREADING 0x00002000
#define WS_EX_LEFTSCROLLBAR 0x00004000
#define WS_EX_CONTROLPARENT 0x00010000
#define WS_EX_STATICEDGE 0x00020000
#define WS_EX_APPWINDOW 0x00040000
#define WS_EX_OVERLAPPEDWINDOW (WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE)
#define WS_EX_PALETTEWINDOW (WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST)

// Class styles. CS_GLOBALCLASS makes the class usable with any instance
// handle of the process.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_BYTEALIGNCLIENT 0x1000
#define CS_BYTEALIGNWINDOW 0x2000
#define CS_GLOBALCLASS 0x4000

#define CW_USEDEFAULT ((int)0x80000000)

// Window longs. The pointer-sized values have the ...Ptr functions; see
// GetWindowLongA for what the 32-bit forms do with them.
#define GWL_WNDPROC (-4)
#define GWL_HINSTANCE (-6)
#define GWL_HWNDPARENT (-8)
#define GWL_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_ID (-12)
#define GWLP_USERDATA (-21)

// Extra bytes of dialog windows, at the 32-bit Windows offsets. The dialog
// procedure is kept beside the bytes, so an 8-byte DWLP_MSGRESULT at 0 and
// DWLP_USER at 8 do not overlap it.
#define DWL_MSGRESULT 0
#define DWL_DLGPROC 4
#define DWL_USER 8
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC 4
#define DWLP_USER 8
#define DLGWINDOWEXTRA 30

// Class longs.
#define GCL_MENUNAME (-8)
#define GCL_HBRBACKGROUND (-10)
#define GCL_HCURSOR (-12)
#define GCL_HICON (-14)
#define GCL_HMODULE (-16)
#define GCL_CBWNDEXTRA (-18)
#define GCL_CBCLSEXTRA (-20)
#define GCL_WNDPROC (-24)
#define GCL_STYLE (-26)
#define GCW_ATOM (-32)
#define GCL_HICONSM (-34)
#define GCLP_MENUNAME (-8)
#define GCLP_HBRBACKGROUND (-10)
#define GCLP_HCURSOR (-12)
#define GCLP_HICON (-14)
#define GCLP_HMODULE (-16)
#define GCLP_WNDPROC (-24)
#define GCLP_HICONSM (-34)

// GetWindow and GetAncestor.
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5
#define GA_PARENT 1
#define GA_ROOT 2
#define GA_ROOTOWNER 3

// SetWindowPos.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOSENDCHANGING 0x0400
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_NOREPOSITION SWP_NOOWNERZORDER
#define SWP_DEFERERASE 0x2000
#define SWP_ASYNCWINDOWPOS 0x4000

#define HWND_DESKTOP ((HWND)0)
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)(LONG_PTR)-1)
#define HWND_NOTOPMOST ((HWND)(LONG_PTR)-2)
#define HWND_BROADCAST ((HWND)0xFFFF)


// WINDOWPLACEMENT flags.
#define WPF_SETMINPOSITION 0x0001
#define WPF_RESTORETOMAXIMIZED 0x0002

// PeekMessage.
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

// Queue status bits (GetQueueStatus, MsgWaitForMultipleObjects).
#define QS_KEY 0x0001
#define QS_MOUSEMOVE 0x0002
#define QS_MOUSEBUTTON 0x0004
#define QS_POSTMESSAGE 0x0008
#define QS_TIMER 0x0010
#define QS_PAINT 0x0020
#define QS_SENDMESSAGE 0x0040
#define QS_HOTKEY 0x0080
#define QS_ALLPOSTMESSAGE 0x0100
#define QS_MOUSE (QS_MOUSEMOVE | QS_MOUSEBUTTON)
#define QS_INPUT (QS_MOUSE | QS_KEY)
#define QS_ALLEVENTS (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY)
#define QS_ALLINPUT (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY | QS_SENDMESSAGE)

#define MWMO_WAITALL 0x0001
#define MWMO_ALERTABLE 0x0002
#define MWMO_INPUTAVAILABLE 0x0004

// SendMessageTimeout.
#define SMTO_NORMAL 0x0000
#define SMTO_BLOCK 0x0001
#define SMTO_ABORTIFHUNG 0x0002
#define SMTO_NOTIMEOUTIFNOTHUNG 0x0008

// InSendMessageEx.
#define ISMEX_NOSEND 0x00000000
#define ISMEX_SEND 0x00000001
#define ISMEX_NOTIFY 0x00000002
#define ISMEX_CALLBACK 0x00000004
#define ISMEX_REPLIED 0x00000008

#define USER_TIMER_MINIMUM 0x0000000A
#define USER_TIMER_MAXIMUM 0x7FFFFFFF

// MessageBox.
#define MB_OK 0x00000000
#define MB_OKCANCEL 0x00000001
#define MB_ABORTRETRYIGNORE 0x00000002
#define MB_YESNOCANCEL 0x00000003
#define MB_YESNO 0x00000004
#define MB_RETRYCANCEL 0x00000005
#define MB_ICONHAND 0x00000010
#define MB_ICONQUESTION 0x00000020
#define MB_ICONEXCLAMATION 0x00000030
#define MB_ICONASTERISK 0x00000040
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONSTOP MB_ICONHAND
#define MB_DEFBUTTON1 0x00000000
#define MB_DEFBUTTON2 0x00000100
#define MB_DEFBUTTON3 0x00000200
#define MB_DEFBUTTON4 0x00000300
#define MB_APPLMODAL 0x00000000
#define MB_SYSTEMMODAL 0x00001000
#define MB_TASKMODAL 0x00002000
#define MB_HELP 0x00004000
#define MB_NOFOCUS 0x00008000
#define MB_SETFOREGROUND 0x00010000
#define MB_DEFAULT_DESKTOP_ONLY 0x00020000
#define MB_TOPMOST 0x00040000
#define MB_RIGHT 0x00080000
#define MB_RTLREADING 0x00100000
#define MB_TYPEMASK 0x0000000F
#define MB_ICONMASK 0x000000F0
#define MB_DEFMASK 0x00000F00
#define MB_MODEMASK 0x00003000
#define MB_MISCMASK 0x0000C000

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9

// GetSystemMetrics: a 1024 x 768 screen with the Windows 95 sizes.
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_MOUSEPRESENT 19
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_SWAPBUTTON 23
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_CXICONSPACING 38
#define SM_CYICONSPACING 39
#define SM_CMOUSEBUTTONS 43
#define SM_CXFIXEDFRAME SM_CXDLGFRAME
#define SM_CYFIXEDFRAME SM_CYDLGFRAME
#define SM_CXSIZEFRAME SM_CXFRAME
#define SM_CYSIZEFRAME SM_CYFRAME
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CYSMCAPTION 51
#define SM_CXMAXTRACK 59
#define SM_CYMAXTRACK 60
#define SM_CXMAXIMIZED 61
#define SM_CYMAXIMIZED 62
#define SM_NETWORK 63
#define SM_CLEANBOOT 67
#define SM_CXMENUCHECK 71
#define SM_CYMENUCHECK 72

// Records that only live in memory: native fields.
typedef struct tagWNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
} WNDCLASSA, WNDCLASS, *LPWNDCLASSA, *LPWNDCLASS, *PWNDCLASSA;

typedef struct tagWNDCLASSEXA {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
  HICON hIconSm;
} WNDCLASSEXA, WNDCLASSEX, *LPWNDCLASSEXA, *LPWNDCLASSEX, *PWNDCLASSEXA;

typedef struct tagCREATESTRUCTA {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
} CREATESTRUCTA, CREATESTRUCT, *LPCREATESTRUCTA, *LPCREATESTRUCT;

typedef struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
} MSG, *PMSG, *LPMSG;

typedef struct tagCOPYDATASTRUCT {
  ULONG_PTR dwData;
  DWORD cbData;
  PVOID lpData;
} COPYDATASTRUCT, *PCOPYDATASTRUCT;

typedef struct tagWINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
} WINDOWPOS, *LPWINDOWPOS, *PWINDOWPOS;

typedef struct tagNCCALCSIZE_PARAMS {
  RECT rgrc[3];
  PWINDOWPOS lppos;
} NCCALCSIZE_PARAMS, *LPNCCALCSIZE_PARAMS;

typedef struct tagMINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
} MINMAXINFO, *LPMINMAXINFO, *PMINMAXINFO;

typedef struct tagSTYLESTRUCT {
  DWORD styleOld;
  DWORD styleNew;
} STYLESTRUCT, *LPSTYLESTRUCT;

typedef struct tagWINDOWPLACEMENT {
  UINT length;
  UINT flags;
  UINT showCmd;
  POINT ptMinPosition;
  POINT ptMaxPosition;
  RECT rcNormalPosition;
} WINDOWPLACEMENT, *PWINDOWPLACEMENT, *LPWINDOWPLACEMENT;

namespace mfp {

// Waits at most `milliseconds` for a window of that class and title to be
// found (FindWindow: this process, then the published windows of others);
// meanwhile messages sent to the calling thread are processed. NULL with
// ERROR_TIMEOUT when none appeared. For the program that starts a program
// and must then talk to its window.
HWND WaitForWindow(const char* className, const char* title, DWORD milliseconds);

// Message boxes: each one is logged (one line on stderr and one in
// <root>/run/messagebox.log: caption, text, type and answer, in UTF-8).
// When answers were set (the next one of SetMessageBoxAnswers, else of the
// environment variable MFP_MESSAGEBOX_ANSWERS, "NO,OK,7": IDs by name or
// number, one per box in order, read once per process) the box is answered
// at once; an answer that is not a button of the box is replaced by its
// default button. Else the box is a modal dialog of its owner: its icon
// (MB_ICON...), its text wrapped, its buttons ("OK", "Cancel", "&Yes" ...)
// with the default one's; on a display a person answers it, headless a UI
// script does when a `dialog` statement names it by its caption (`click 7`),
// and without one its default button answers.
void SetMessageBoxAnswers(const char* answers);

}  // namespace mfp

extern "C" {

// Classes. A class is found by name (case is ignored) for the instance
// given: first a class that instance registered, then a CS_GLOBALCLASS
// class, then a class of the platform (the controls, registered later).
// RegisterClass answers the class atom, the same number in every process
// of the user; MAKEINTATOM(atom) may stand for the name. A second class of
// the same name for the same instance fails with ERROR_CLASS_ALREADY_EXISTS;
// UnregisterClass of a class with windows fails with
// ERROR_CLASS_HAS_WINDOWS. A NULL instance is the main program's.
ATOM RegisterClassA(const WNDCLASSA* lpWndClass);
ATOM RegisterClassExA(const WNDCLASSEXA* lpWndClassEx);
BOOL UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance);
BOOL GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASSA lpWndClass);
BOOL GetClassInfoExA(HINSTANCE hInstance, LPCSTR lpszClass, LPWNDCLASSEXA lpwcx);
int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount);
// Negative indexes are the GCL_ values, others offsets into the class's
// extra bytes; the 32-bit forms follow the GetWindowLongA rules.
DWORD GetClassLongA(HWND hWnd, int nIndex);
DWORD SetClassLongA(HWND hWnd, int nIndex, LONG dwNewLong);
ULONG_PTR GetClassLongPtrA(HWND hWnd, int nIndex);
ULONG_PTR SetClassLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);

// Creation sends, in order: WM_NCCREATE (FALSE fails the creation),
// WM_NCCALCSIZE, WM_CREATE (-1 fails it: the window is destroyed), WM_SIZE,
// WM_MOVE, WM_PARENTNOTIFY to the parent of a child (unless
// WS_EX_NOPARENTNOTIFY), then, for WS_VISIBLE, what ShowWindow sends. A
// child's hMenu is its control id. Children are kept in creation order
// (GW_CHILD is the first created, GW_HWNDNEXT the next); a new top-level
// window goes in front of the others. CW_USEDEFAULT places a top-level
// window at a cascading position and size; a child at 0.
HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                     int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
// Only from the thread that owns the window (else ERROR_ACCESS_DENIED).
// Owned windows go first; then WM_DESTROY reaches the window and then its
// children (parents before children), WM_NCDESTROY the children first and
// the window last. Its timers end and its properties are dropped; messages
// posted to it stay queued and DispatchMessage skips them.
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
// True when the window and all its parents have WS_VISIBLE.
BOOL IsWindowVisible(HWND hWnd);
// Answers whether the window was visible before. The first ShowWindow of
// the process on a top-level window (including the WS_VISIBLE of its
// creation) uses the show state the starting program passed (WinExec's
// nShow, STARTUPINFO) in place of nCmdShow; SW_SHOWDEFAULT always means
// that state, or SW_SHOWNORMAL. Sends WM_SHOWWINDOW, WM_WINDOWPOSCHANGING
// and WM_WINDOWPOSCHANGED when the visibility changes.
BOOL ShowWindow(HWND hWnd, int nCmdShow);
// Answers whether the window was disabled before; WM_ENABLE on a change.
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsWindowEnabled(HWND hWnd);

// The parent of a child, the owner of a WS_POPUP window, else NULL.
HWND GetParent(HWND hWnd);
// NULL as the new parent makes the window top-level; answers the old one.
HWND SetParent(HWND hWndChild, HWND hWndNewParent);
HWND GetWindow(HWND hWnd, UINT uCmd);
HWND GetTopWindow(HWND hWnd);
HWND GetAncestor(HWND hwnd, UINT gaFlags);
BOOL IsChild(HWND hWndParent, HWND hWnd);
// A window record of its own that stands for the screen (class "#32769");
// top-level windows are its children in GetWindow and GetParent terms.
HWND GetDesktopWindow(void);
// The child (direct children only) with that control id.
HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
int GetDlgCtrlID(HWND hWnd);
// Top-level windows of the process, front to back.
BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam);
// Every descendant, depth first in child order.
BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam);
BOOL EnumThreadWindows(DWORD dwThreadId, WNDENUMPROC lpfn, LPARAM lParam);
DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId);

// Window longs. The Ptr forms read and write whole pointer-sized values:
// GWLP_WNDPROC, GWLP_HINSTANCE, GWLP_HWNDPARENT (the owner of a top-level
// window), GWLP_USERDATA, GWLP_ID, GWL_STYLE, GWL_EXSTYLE, and offsets into
// the extra bytes (8 bytes there; ERROR_INVALID_INDEX past the end), with
// DWLP_DLGPROC kept beside the bytes for dialog windows. The 32-bit forms,
// as a 64-bit Windows process has them: GWL_WNDPROC and GWL_HINSTANCE are
// refused (0 with ERROR_INVALID_INDEX: a cut address is never usable, use
// the Ptr forms); every other index reads the low 32 bits and writes a
// 32-bit value, sign-extended (window handles fit whole). Setting GWL_STYLE
// or GWL_EXSTYLE sends WM_STYLECHANGING and WM_STYLECHANGED. Answers the
// previous value, with the last error cleared so that 0 is told apart.
LONG GetWindowLongA(HWND hWnd, int nIndex);
LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong);
LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex);
LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);

LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// The default answers: WM_NCCREATE takes the text of CREATESTRUCT,
// WM_SETTEXT/WM_GETTEXT/WM_GETTEXTLENGTH keep the window's text,
// WM_NCCALCSIZE gives the client area from the frame styles,
// WM_WINDOWPOSCHANGED sends WM_SIZE and WM_MOVE, WM_CLOSE destroys the
// window, WM_SYSCOMMAND SC_CLOSE sends WM_CLOSE, WM_GETMINMAXINFO fills the
// screen sizes, WM_QUERYENDSESSION and WM_QUERYOPEN answer TRUE,
// WM_MOUSEACTIVATE MA_ACTIVATE, WM_NCHITTEST HTCLIENT; WM_SETCURSOR asks
// the parent first (a child's), then, for the window under the mouse
// (wParam) and over its client area, sets its class's cursor (TRUE) when
// it has one; a child hands WM_CONTEXTMENU, WM_HELP and
// WM_MOUSEWHEEL to its parent; every other 0.
LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// Text. SetWindowText sends WM_SETTEXT; GetWindowText and
// GetWindowTextLength send WM_GETTEXT and WM_GETTEXTLENGTH to a window of
// the process and read the kept text of another process's window.
BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString);
int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);
int GetWindowTextLengthA(HWND hWnd);

// Properties by name (case is ignored) or by atom (MAKEINTATOM).
BOOL SetPropA(HWND hWnd, LPCSTR lpString, HANDLE hData);
HANDLE GetPropA(HWND hWnd, LPCSTR lpString);
HANDLE RemovePropA(HWND hWnd, LPCSTR lpString);

// Geometry, kept as numbers. A child's window rectangle is kept relative to
// its parent's client area, a top-level window's to the screen;
// GetWindowRect answers screen coordinates, GetClientRect (0, 0, width,
// height) of the client area that WM_NCCALCSIZE gave.
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
// Sends WM_WINDOWPOSCHANGING (its WINDOWPOS may be changed), applies it,
// sends WM_NCCALCSIZE for a new size and WM_WINDOWPOSCHANGED. Z order among
// siblings follows hWndInsertAfter unless SWP_NOZORDER.
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl);
BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* lpwndpl);
BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);
// NULL stands for the screen.
int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints);
BOOL AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu);
BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);
int GetSystemMetrics(int nIndex);
BOOL SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom);
BOOL SetRectEmpty(LPRECT lprc);
BOOL CopyRect(LPRECT lprcDst, const RECT* lprcSrc);
BOOL IsRectEmpty(const RECT* lprc);
BOOL EqualRect(const RECT* lprc1, const RECT* lprc2);
BOOL PtInRect(const RECT* lprc, POINT pt);
BOOL OffsetRect(LPRECT lprc, int dx, int dy);
BOOL InflateRect(LPRECT lprc, int dx, int dy);
BOOL IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
BOOL UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);

// Focus and activation, per thread. SetFocus sends WM_KILLFOCUS to the old
// window and WM_SETFOCUS to the new one and answers the old one;
// SetActiveWindow sends WM_ACTIVATE (WA_INACTIVE, then WA_ACTIVE) to the
// top-level windows concerned. The foreground window is the active window
// of the thread that set it last.
HWND SetFocus(HWND hWnd);
HWND GetFocus(void);
HWND SetActiveWindow(HWND hWnd);
HWND GetActiveWindow(void);
BOOL SetForegroundWindow(HWND hWnd);
HWND GetForegroundWindow(void);
BOOL BringWindowToTop(HWND hWnd);

// The keyboard's state as the display backend keeps it (win/display.h): the
// high bit while the key is down; toggles are not kept. Headless, every key
// is up. GetAsyncKeyState answers the same.
SHORT GetKeyState(int nVirtKey);
SHORT GetAsyncKeyState(int vKey);

// Finding windows: case is ignored in class and title, NULL matches any.
// FindWindow looks at this process's top-level windows (front to back),
// then at the published windows of other processes (dead processes'
// entries are removed on the way). FindWindowEx with a parent looks at its
// children after hWndChildAfter; with no parent as FindWindow.
HWND FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName);
HWND FindWindowExA(HWND hWndParent, HWND hWndChildAfter, LPCSTR lpszClass, LPCSTR lpszWindow);

// Messages. HWND_BROADCAST reaches the top-level windows of the process and
// the published windows of the other processes; SendMessage then answers
// TRUE. A message sent from the owner thread calls the procedure directly.
LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// uTimeout bounds the wait (the answer is dropped when it comes late:
// 0 with ERROR_TIMEOUT); SMTO_BLOCK processes no message sent to the
// caller while it waits. Answers nonzero on success, the result in
// *lpdwResult.
LRESULT SendMessageTimeoutA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT fuFlags, UINT uTimeout,
                            PDWORD_PTR lpdwResult);
// A NULL window posts to the calling thread. A queue holds at most 10000
// posted messages (ERROR_NOT_ENOUGH_QUOTA).
BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// The thread must have a message queue (it has called a message function
// or created a window): else ERROR_INVALID_THREAD_ID.
BOOL PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam);
// Messages sent to the thread are processed first, whatever the filters.
// Then posted messages in order, then WM_QUIT (whatever the filters), then
// due timers. hWnd NULL takes every message of the thread, (HWND)-1 only
// those posted with no window, a window its own messages and its
// children's. 0, 0 as the range takes every number. GetMessage answers
// FALSE for WM_QUIT and -1 for a window that is not one of the thread's.
BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
// Posts WM_CHAR (WM_SYSCHAR) for key-downs of keys with an obvious
// character: letters (lower case: there is no shift state), digits, space,
// Return, Back, Tab, Escape. Answers whether the message was a key message.
BOOL TranslateMessage(const MSG* lpMsg);
// Calls the procedure of a window of the calling thread; WM_TIMER with a
// timer procedure in lParam calls it when it is a live timer's.
LRESULT DispatchMessageA(const MSG* lpMsg);
void PostQuitMessage(int nExitCode);
// Waits until a message arrives that the thread has not yet looked at.
BOOL WaitMessage(void);
// As WaitForMultipleObjects, and WAIT_OBJECT_0 + nCount when input of
// dwWakeMask arrives that the thread has not yet looked at with
// GetMessage/PeekMessage (MWMO_INPUTAVAILABLE: any waiting input).
DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll, DWORD dwMilliseconds,
                                DWORD dwWakeMask);
DWORD MsgWaitForMultipleObjectsEx(DWORD nCount, const HANDLE* pHandles, DWORD dwMilliseconds, DWORD dwWakeMask,
                                  DWORD dwFlags);
// High word: the kinds waiting; low word: those new since the last look.
DWORD GetQueueStatus(UINT flags);
LONG GetMessageTime(void);
DWORD GetMessagePos(void);
// True while the thread processes a message another thread or process sent.
BOOL InSendMessage(void);
DWORD InSendMessageEx(LPVOID lpReserved);
// Answers such a message at once; the procedure's own answer is then dropped.
BOOL ReplyMessage(LRESULT lResult);
// 0xC000 to 0xFFFF: the same number for the same name (case ignored) in
// every process of the user.
UINT RegisterWindowMessageA(LPCSTR lpString);

// Timers. With a window (owned by the calling thread) the timer is the
// pair (window, nIDEvent), 0 included, and the answer nIDEvent (1 for 0);
// without one the answer is a new id (or nIDEvent when it names a timer of
// the thread). A second SetTimer of a timer restarts it. Elapse below 10 ms
// counts as 10. At most one WM_TIMER of a timer waits at a time.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

// See mfp::SetMessageBoxAnswers.
int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
BOOL MessageBeep(UINT uType);


// The mouse, headless: the cursor is where the last mouse message taken
// from a queue put it (its point made a screen point), or where
// SetCursorPos put it, kept within the ClipCursor rectangle. Capture is
// recorded per process (GetCapture answers it); no input is routed by it.
BOOL GetCursorPos(LPPOINT lpPoint);
BOOL SetCursorPos(int X, int Y);
BOOL ClipCursor(const RECT* lpRect);
BOOL GetClipCursor(LPRECT lpRect);
HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture(void);
HWND GetCapture(void);

// Hooks: WH_MOUSE only, and only for one thread of this process: a hook
// for every thread of the desktop (dwThreadId 0) is refused with
// ERROR_INVALID_PARAMETER, so no module is ever called from input that is
// not its own thread's. The procedure is called
// with HC_ACTION, the message number and a MOUSEHOOKSTRUCT each time
// GetMessage or PeekMessage (PM_REMOVE) of that thread is about to answer a
// mouse message; a nonzero answer drops the message. hMod is not used.
#define WH_MOUSE 7
#define HC_ACTION 0
typedef LRESULT(CALLBACK* HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);
typedef struct tagMOUSEHOOKSTRUCT {
  POINT pt;  // screen point
  HWND hwnd;
  UINT wHitTestCode;
  ULONG_PTR dwExtraInfo;
} MOUSEHOOKSTRUCT, *LPMOUSEHOOKSTRUCT;
HHOOK SetWindowsHookExA(int idHook, HOOKPROC lpfn, HINSTANCE hMod, DWORD dwThreadId);
BOOL UnhookWindowsHookEx(HHOOK hhk);
// Calls the next hook of the chain (the one installed before), 0 at its end.
LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam);

}  // extern "C"

#define CreateWindowA(className, windowName, style, x, y, width, height, parent, menu, instance, param) \
  CreateWindowExA(0, className, windowName, style, x, y, width, height, parent, menu, instance, param)
#define CreateWindow CreateWindowA
#define CreateWindowEx CreateWindowExA
#define RegisterClass RegisterClassA
#define RegisterClassEx RegisterClassExA
#define UnregisterClass UnregisterClassA
#define GetClassInfo GetClassInfoA
#define GetClassInfoEx GetClassInfoExA
#define GetClassName GetClassNameA
#define GetClassLong GetClassLongA
#define SetClassLong SetClassLongA
#define GetClassLongPtr GetClassLongPtrA
#define SetClassLongPtr SetClassLongPtrA
#define GetWindowLong GetWindowLongA
#define SetWindowLong SetWindowLongA
#define GetWindowLongPtr GetWindowLongPtrA
#define SetWindowLongPtr SetWindowLongPtrA
#define CallWindowProc CallWindowProcA
#define DefWindowProc DefWindowProcA
#define SetWindowText SetWindowTextA
#define GetWindowText GetWindowTextA
#define GetWindowTextLength GetWindowTextLengthA
#define SetProp SetPropA
#define GetProp GetPropA
#define RemoveProp RemovePropA
#define FindWindow FindWindowA
#define FindWindowEx FindWindowExA
#define SendMessage SendMessageA
#define SendMessageTimeout SendMessageTimeoutA
#define PostMessage PostMessageA
#define PostThreadMessage PostThreadMessageA
#define GetMessage GetMessageA
#define PeekMessage PeekMessageA
#define DispatchMessage DispatchMessageA
#define RegisterWindowMessage RegisterWindowMessageA
#define MessageBox MessageBoxA
#define SetWindowsHookEx SetWindowsHookExA
