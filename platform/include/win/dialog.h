// Dialogs and the predefined controls (button, static, edit), headless: the
// controls keep their state and answer their messages as on Windows, and
// nothing is shown.
//
// - Dialogs are made from the 16-bit templates of a module's resources
//   (win/resource.h) or from such a template in memory. A template whose
//   items name an unknown class, repeat an id (other than -1) or lie outside
//   the dialog is refused: the dialog functions fail with
//   ERROR_INVALID_DATA and mfp::LastDialogError() names the item; the text
//   is also written to stderr.
// - Dialog units use base units of 6 x 13 pixels for an 8-point face (scaled
//   for other sizes, the metrics of "MS Sans Serif" 8 pt, which the font
//   engine maps to a metric-compatible face) and 8 x 16 without DS_SETFONT.
// - A modal dialog (DialogBox...) runs its own message loop. Each time its
//   queue is empty it takes the next answer: a step of the UI script the
//   process set (mfp::SetDialogDriver), else it presses the default button
//   (DM_GETDEFID, IDOK when none). A dialog that an answer did not end is
//   reported on stderr with what it shows and then cancelled (IDCANCEL); one
//   that refuses even that ends with -1. So a dialog never waits for input
//   that cannot come.
#pragma once

#include <cstddef>
#include <string>

#include "win/user.h"

typedef intptr_t INT_PTR;
typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// Dialog styles.
#define DS_ABSALIGN 0x0001
#define DS_SYSMODAL 0x0002
#define DS_3DLOOK 0x0004
#define DS_FIXEDSYS 0x0008
#define DS_NOFAILCREATE 0x0010
#define DS_LOCALEDIT 0x0020
#define DS_SETFONT 0x0040
#define DS_MODALFRAME 0x0080
#define DS_NOIDLEMSG 0x0100
#define DS_SETFOREGROUND 0x0200
#define DS_CONTROL 0x0400
#define DS_CENTER 0x0800
#define DS_CENTERMOUSE 0x1000
#define DS_CONTEXTHELP 0x2000

// The dialog class.
#define WC_DIALOG "#32770"

// Dialog messages.
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DM_REPOSITION (WM_USER + 2)
#define DC_HASDEFID 0x534B

// WM_GETDLGCODE answers.
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// Buttons.
#define BS_PUSHBUTTON 0x0000
#define BS_DEFPUSHBUTTON 0x0001
#define BS_CHECKBOX 0x0002
#define BS_AUTOCHECKBOX 0x0003
#define BS_RADIOBUTTON 0x0004
#define BS_3STATE 0x0005
#define BS_AUTO3STATE 0x0006
#define BS_GROUPBOX 0x0007
#define BS_USERBUTTON 0x0008
#define BS_AUTORADIOBUTTON 0x0009
#define BS_OWNERDRAW 0x000B
#define BS_TYPEMASK 0x000F
#define BS_LEFTTEXT 0x0020
#define BS_PUSHLIKE 0x1000  // a check box or radio button drawn as a push button
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008
#define BN_CLICKED 0
#define BN_SETFOCUS 6
#define BN_KILLFOCUS 7

// Statics.
#define SS_LEFT 0x0000
#define SS_CENTER 0x0001
#define SS_RIGHT 0x0002
#define SS_ICON 0x0003
#define SS_BLACKRECT 0x0004
#define SS_GRAYRECT 0x0005
#define SS_WHITERECT 0x0006
#define SS_BLACKFRAME 0x0007
#define SS_GRAYFRAME 0x0008
#define SS_WHITEFRAME 0x0009
#define SS_SIMPLE 0x000B
#define SS_LEFTNOWORDWRAP 0x000C
#define SS_BITMAP 0x000E
#define SS_CENTERIMAGE 0x0200
#define SS_ETCHEDFRAME 0x0012
#define SS_TYPEMASK 0x001F
#define SS_NOPREFIX 0x0080
#define SS_NOTIFY 0x0100
#define SS_SUNKEN 0x1000
#define SS_OWNERDRAW 0x000D
// The icon or image a static shows (kept, not drawn): each setter answers
// the handle before.
#define STM_SETICON 0x0170
#define STM_GETICON 0x0171
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173

// Edits. Text is 8-bit (Windows-1252), so limits count bytes.
#define ES_LEFT 0x0000
#define ES_CENTER 0x0001
#define ES_RIGHT 0x0002
#define ES_MULTILINE 0x0004
#define ES_UPPERCASE 0x0008
#define ES_LOWERCASE 0x0010
#define ES_PASSWORD 0x0020
#define ES_AUTOVSCROLL 0x0040
#define ES_AUTOHSCROLL 0x0080
#define ES_NOHIDESEL 0x0100
#define ES_OEMCONVERT 0x0400
#define ES_READONLY 0x0800
#define ES_WANTRETURN 0x1000
#define ES_NUMBER 0x2000
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_GETLINECOUNT 0x00BA
#define EM_REPLACESEL 0x00C2
#define EM_LIMITTEXT 0x00C5
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_SETPASSWORDCHAR 0x00CC
#define EM_GETPASSWORDCHAR 0x00D2
#define EM_SETREADONLY 0x00CF
#define EM_GETLIMITTEXT 0x00D5
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_MAXTEXT 0x0501
// The user switched the edit's reading order (Ctrl with the left or right
// Shift key, or the edit's context menu).
#define EN_ALIGN_LTR_EC 0x0700
#define EN_ALIGN_RTL_EC 0x0701

// Owner-drawn controls (BS_OWNERDRAW buttons, SS_OWNERDRAW statics,
// LBS_OWNERDRAW... list boxes, CBS_OWNERDRAW... combo boxes): headless
// nothing is shown, so their parent
// is asked to draw them (WM_DRAWITEM, after WM_MEASUREITEM for an item's
// height) only when a picture of the window is made (win/snapshot.h), into
// the picture's device context with the control's client origin at (0, 0)
// and drawing clipped to the control.
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODT_STATIC 5
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010
#define ODS_COMBOBOXEDIT 0x1000

typedef struct tagDRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;      // the item (lists and combos), 0 for a button, -1 for an empty list
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;      // in the control's client coordinates
  ULONG_PTR itemData;
} DRAWITEMSTRUCT, *LPDRAWITEMSTRUCT;

typedef struct tagMEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;  // comes filled with the font's line height
  ULONG_PTR itemData;
} MEASUREITEMSTRUCT, *LPMEASUREITEMSTRUCT;

namespace mfp {

// What the last refused template or failed dialog creation of the thread
// was refused for ("item 3 (id 1004): class \"Foo\" is not known"), empty
// when none.
std::string LastDialogError();

// Reads `size` bytes of dialog template and checks its items as dialog
// creation does (classes aside, which are checked when the items are made);
// false with the reason.
bool CheckDialogTemplate(const void* data, size_t size, std::string* error);

// What answers modal dialogs in place of a user. NextStep is called each
// time a modal dialog's queue is empty; it answers false when it has
// nothing more for this dialog (the dialog then takes its default answer).
class DialogDriver {
 public:
  virtual ~DialogDriver() = default;
  virtual bool NextStep(HWND dialog) = 0;
  // For modeless dialogs that a program runs together in a loop of its
  // own: the next answer for one of `dialogs` (the first takes what names
  // no dialog of its own); false when none is due.
  virtual bool NextStepAmong(const HWND* dialogs, size_t count) { return count && NextStep(dialogs[0]); }
};

// Sets the driver of the process's modal dialogs (null: none); answers the
// one before. The caller keeps it alive while it is set.
DialogDriver* SetDialogDriver(DialogDriver* driver);
// The driver set, or null.
DialogDriver* CurrentDialogDriver();

}  // namespace mfp

extern "C" {

// Modal dialogs: the owner is disabled while they run; the answer is what
// EndDialog was given, -1 when the dialog could not be made.
INT_PTR DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam);
INT_PTR DialogBoxIndirectParamA(HINSTANCE hInstance, LPCVOID hDialogTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam);
// Modeless dialogs; the owner drives them with IsDialogMessage in its loop.
HWND CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam);
// The in-memory forms trust the caller's template to be whole, as Windows
// does (it is read at most 64 KB far); those of a module are read within
// the resource's size.
HWND CreateDialogIndirectParamA(HINSTANCE hInstance, LPCVOID lpTemplate, HWND hWndParent, DLGPROC lpDialogFunc,
                                LPARAM lParamInit);
// Ends a modal dialog once its procedure returns; a modeless one is only
// hidden (it is destroyed with DestroyWindow).
BOOL EndDialog(HWND hDlg, INT_PTR nResult);
LRESULT DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam);
// Tab and arrow keys, Enter and Escape of a dialog, and mnemonics: Alt and
// a letter (WM_SYSCHAR), or a letter while the focus takes no characters,
// acts on the next item after the focus whose text marks that letter with
// "&" ("&&" is a plain "&"; SS_NOPREFIX statics mark none): a check box or
// radio button takes the focus and is clicked, a push button is clicked,
// a static text or group box gives the focus to the next item that takes
// it, any other item takes the focus; Alt and a letter no item marks
// beeps. Messages of other windows are left alone (FALSE).
BOOL IsDialogMessageA(HWND hDlg, LPMSG lpMsg);
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);

BOOL MapDialogRect(HWND hDlg, LPRECT lpRect);
LONG GetDialogBaseUnits(void);

LRESULT SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString);
UINT GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax);
BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned);
// Reads a decimal number (blanks before it allowed); *lpTranslated FALSE
// and 0 for anything else or a number out of range.
UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned);
BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
UINT IsDlgButtonChecked(HWND hDlg, int nIDButton);
// Checks nIDCheckButton and unchecks the others of nIDFirstButton..nIDLastButton.
BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton);

}  // extern "C"

#define DialogBoxParam DialogBoxParamA
#define DialogBoxIndirectParam DialogBoxIndirectParamA
#define CreateDialogParam CreateDialogParamA
#define CreateDialogIndirectParam CreateDialogIndirectParamA
#define DefDlgProc DefDlgProcA
#define IsDialogMessage IsDialogMessageA
#define SendDlgItemMessage SendDlgItemMessageA
#define SetDlgItemText SetDlgItemTextA
#define GetDlgItemText GetDlgItemTextA
#define DialogBox(i, t, p, f) DialogBoxParamA(i, t, p, f, 0)
#define CreateDialog(i, t, p, f) CreateDialogParamA(i, t, p, f, 0)

// List boxes and combo boxes: items with 8-bit text and item data; a sorted
// box (LBS_SORT, CBS_SORT) keeps its items without regard to case. Setting
// the selection by message sends no notification; a selection the user
// makes (keys, a UI script's `select`) sends LBN_SELCHANGE (with
// LBS_NOTIFY) or CBN_SELCHANGE. A drop-list combo shows the selected item's
// text; the others show their edit text, which CB_SETCURSEL replaces.
// A drop-down or drop-list combo opens its list (CB_SHOWDROPDOWN, a click
// on its field, F4, Alt+Down): CBN_DROPDOWN; the arrows move the selection,
// a click on an item or Enter chooses it (CBN_SELENDOK), Escape or the
// focus leaving restores the item of the opening (CBN_SELENDCANCEL); then
// CBN_CLOSEUP. CB_GETITEMHEIGHT answers the selection field's height,
// frame included, for wParam -1, else the height of a row of the list.
#define LBS_NOTIFY 0x0001
#define LBS_SORT 0x0002
#define LBS_MULTIPLESEL 0x0008
#define LBS_OWNERDRAWFIXED 0x0010
#define LBS_OWNERDRAWVARIABLE 0x0020
#define LBS_HASSTRINGS 0x0040
#define LBS_EXTENDEDSEL 0x0800
#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_RESETCONTENT 0x0184
#define LB_SETSEL 0x0185
#define LB_SETCURSEL 0x0186
#define LB_GETSEL 0x0187
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_FINDSTRING 0x018F
#define LB_GETSELCOUNT 0x0190
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A
#define LB_FINDSTRINGEXACT 0x01A2
// The first tab stop of the items' texts (wParam 1, lParam an INT in
// dialog units; wParam 0 drops it): text after a tab starts there.
#define LB_SETTABSTOPS 0x0192
// Accepted and kept; the drawn list does not scroll sideways.
#define LB_SETHORIZONTALEXTENT 0x0194
#define LB_OKAY 0
#define LB_ERR (-1)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2

#define CBS_SIMPLE 0x0001
#define CBS_DROPDOWN 0x0002
#define CBS_DROPDOWNLIST 0x0003
#define CBS_OWNERDRAWFIXED 0x0010
#define CBS_OWNERDRAWVARIABLE 0x0020
#define CBS_AUTOHSCROLL 0x0040
#define CBS_SORT 0x0100
#define CBS_HASSTRINGS 0x0200
#define CB_LIMITTEXT 0x0141
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_FINDSTRING 0x014C
#define CB_SELECTSTRING 0x014D
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_GETDROPPEDSTATE 0x0157
#define CB_GETITEMHEIGHT 0x0154
#define CB_GETTOPINDEX 0x015B
#define CB_FINDSTRINGEXACT 0x0158
#define CB_OKAY 0
#define CB_ERR (-1)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10
