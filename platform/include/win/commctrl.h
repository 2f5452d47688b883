// Common controls, headless: progress bars, track bars and up-down controls
// keep their ranges and positions and answer their messages; a user's
// step (keys, an up-down's arrows) notifies the parent as on Windows.
// Property sheets are in win/prsht.h.
#pragma once

#include "win/imagelist.h"
#include "win/prsht.h"

#define PROGRESS_CLASS "msctls_progress32"
#define TRACKBAR_CLASS "msctls_trackbar32"
#define UPDOWN_CLASS "msctls_updown32"

// Progress bars: range 0..100 and step 10 at first; PBM_STEPIT past the
// top starts again at the bottom; positions are kept within the range.
#define PBM_SETRANGE (WM_USER + 1)
#define PBM_SETPOS (WM_USER + 2)
#define PBM_DELTAPOS (WM_USER + 3)
#define PBM_SETSTEP (WM_USER + 4)
#define PBM_STEPIT (WM_USER + 5)
#define PBM_SETRANGE32 (WM_USER + 6)
#define PBM_GETRANGE (WM_USER + 7)
#define PBM_GETPOS (WM_USER + 8)
typedef struct {
  int iLow;
  int iHigh;
} PBRANGE, *PPBRANGE;

// Track bars: range 0..100, line 1, page 20 at first. The arrow keys move a
// line, Page Up/Down a page, Home/End to the ends; each move sends
// WM_HSCROLL (WM_VSCROLL with TBS_VERT) with its TB_ code, then TB_ENDTRACK.
#define TBS_VERT 0x0002
#define TBM_GETPOS (WM_USER)
#define TBM_GETRANGEMIN (WM_USER + 1)
#define TBM_GETRANGEMAX (WM_USER + 2)
#define TBM_SETPOS (WM_USER + 5)
#define TBM_SETRANGE (WM_USER + 6)
#define TBM_SETRANGEMIN (WM_USER + 7)
#define TBM_SETRANGEMAX (WM_USER + 8)
#define TBM_SETPAGESIZE (WM_USER + 21)
#define TBM_GETPAGESIZE (WM_USER + 22)
#define TBM_SETLINESIZE (WM_USER + 23)
#define TBM_GETLINESIZE (WM_USER + 24)
#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
#define TB_THUMBPOSITION 4
#define TB_TOP 6
#define TB_BOTTOM 7
#define TB_ENDTRACK 8

// Up-down controls: range 100..0 (min 100, max 0) at first, as on Windows.
// Up (VK_UP, or a click on the upper half) steps towards the maximum. A step
// asks the parent first (UDN_DELTAPOS, refused by a nonzero answer), then
// moves (UDS_WRAP wraps at the ends, else it stops), writes the buddy's
// text with UDS_SETBUDDYINT, and sends WM_VSCROLL (WM_HSCROLL with UDS_HORZ)
// SB_THUMBPOSITION. With UDS_SETBUDDYINT the position is read from the
// buddy's text before each step. UDS_AUTOBUDDY takes the window made just
// before as the buddy.
#define UDS_WRAP 0x0001
#define UDS_SETBUDDYINT 0x0002
#define UDS_ALIGNRIGHT 0x0004
#define UDS_ALIGNLEFT 0x0008
#define UDS_AUTOBUDDY 0x0010
#define UDS_ARROWKEYS 0x0020
#define UDS_HORZ 0x0040
#define UDS_NOTHOUSANDS 0x0080
#define UDM_SETRANGE (WM_USER + 101)
#define UDM_GETRANGE (WM_USER + 102)
#define UDM_SETPOS (WM_USER + 103)
#define UDM_GETPOS (WM_USER + 104)
#define UDM_SETBUDDY (WM_USER + 105)
#define UDM_GETBUDDY (WM_USER + 106)
#define UDN_FIRST (0U - 721U)
#define UDN_DELTAPOS (UDN_FIRST - 1)
#define SB_LINEUP 0  // scroll codes of WM_VSCROLL
#define SB_LINEDOWN 1
#define SB_THUMBPOSITION 4
typedef struct _NM_UPDOWN {
  NMHDR hdr;
  int iPos;
  int iDelta;
} NMUPDOWN, *LPNMUPDOWN;

// Notifications every common control sends its parent.
#define NM_FIRST (0U - 0U)
#define NM_CLICK (NM_FIRST - 2)
#define NM_DBLCLK (NM_FIRST - 3)
#define NM_RCLICK (NM_FIRST - 5)
#define NM_RDBLCLK (NM_FIRST - 6)

// List views (every view is laid out as the report view: a header row of
// the columns when there are any, then one row of 16 pixels per item from
// the top item on):
// columns, items with sub-item texts, item data and the focused and
// selected states, sorting by callback, finding by data or text. A change of
// an item's state tells the parent LVN_ITEMCHANGED; inserts and deletes tell
// LVN_INSERTITEM and LVN_DELETEITEM (LVN_DELETEALLITEMS once for a clear).
// LVS_SINGLESEL keeps one item selected. The arrow keys move the focus and
// selection as a user's click does. A click (WM_LBUTTONDOWN, WM_RBUTTONDOWN
// and their double clicks) on a row selects and focuses that item alone, on
// no row clears the selection, and tells the parent NM_CLICK, NM_RCLICK,
// NM_DBLCLK or NM_RDBLCLK with the item (-1 for none); a click on the
// header tells LVN_COLUMNCLICK with the column. Image lists
// (win/imagelist.h) are kept for the caller, who owns them.
#define WC_LISTVIEW "SysListView32"
#define LVS_ICON 0x0000
#define LVS_REPORT 0x0001
#define LVS_SMALLICON 0x0002
#define LVS_LIST 0x0003
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVM_FIRST 0x1000
#define LVM_SETIMAGELIST (LVM_FIRST + 3)
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_GETITEMA (LVM_FIRST + 5)
#define LVM_SETITEMA (LVM_FIRST + 6)
#define LVM_INSERTITEMA (LVM_FIRST + 7)
#define LVM_DELETEITEM (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
#define LVM_GETNEXTITEM (LVM_FIRST + 12)
#define LVM_FINDITEMA (LVM_FIRST + 13)
#define LVM_GETCOLUMNA (LVM_FIRST + 25)
#define LVM_INSERTCOLUMNA (LVM_FIRST + 27)
#define LVM_DELETECOLUMN (LVM_FIRST + 28)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
#define LVM_GETITEMTEXTA (LVM_FIRST + 45)
#define LVM_SETITEMTEXTA (LVM_FIRST + 46)
#define LVM_SORTITEMS (LVM_FIRST + 48)
#define LVM_GETSELECTEDCOUNT (LVM_FIRST + 50)
#define LVIF_TEXT 0x0001
#define LVIF_IMAGE 0x0002
#define LVIF_PARAM 0x0004
#define LVIF_STATE 0x0008
#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002
#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
#define LVNI_SELECTED 0x0002
#define LVFI_PARAM 0x0001
#define LVFI_STRING 0x0002
#define LVFI_PARTIAL 0x0008
#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008
#define LVM_GETIMAGELIST (LVM_FIRST + 2)
#define LVM_GETITEMRECT (LVM_FIRST + 14)
#define LVM_HITTEST (LVM_FIRST + 18)
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)
#define LVM_GETTOPINDEX (LVM_FIRST + 39)
#define LVM_GETCOUNTPERPAGE (LVM_FIRST + 40)
#define LVIR_BOUNDS 0
#define LVHT_NOWHERE 0x0001
#define LVHT_ONITEM 0x000E
#define LVHT_ABOVE 0x0008
#define LVHT_BELOW 0x0010
#define LVN_FIRST (0U - 100U)
#define LVN_COLUMNCLICK (LVN_FIRST - 8)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_INSERTITEM (LVN_FIRST - 2)
#define LVN_DELETEITEM (LVN_FIRST - 3)
#define LVN_DELETEALLITEMS (LVN_FIRST - 4)

typedef struct tagLVITEMA {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  UINT stateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
  int iIndent;
} LVITEMA, *LPLVITEMA;
typedef struct tagLVCOLUMNA {
  UINT mask;
  int fmt;
  int cx;
  LPSTR pszText;
  int cchTextMax;
  int iSubItem;
} LVCOLUMNA, *LPLVCOLUMNA;
typedef struct tagLVFINDINFOA {
  UINT flags;
  LPCSTR psz;
  LPARAM lParam;
  POINT pt;
  UINT vkDirection;
} LVFINDINFOA, *LPLVFINDINFOA;
typedef struct tagNMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
} NMLISTVIEW, *LPNMLISTVIEW;
typedef struct tagLVHITTESTINFO {
  POINT pt;
  UINT flags;
  int iItem;
  int iSubItem;
} LVHITTESTINFO, *LPLVHITTESTINFO;
// What NM_CLICK, NM_DBLCLK, NM_RCLICK and NM_RDBLCLK carry from a list view.
typedef struct tagNMITEMACTIVATE {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
  UINT uKeyFlags;
} NMITEMACTIVATE, *LPNMITEMACTIVATE;
typedef int(CALLBACK* PFNLVCOMPARE)(LPARAM, LPARAM, LPARAM);
#define LVITEM LVITEMA
#define LVCOLUMN LVCOLUMNA
#define LVFINDINFO LVFINDINFOA

// Tab controls: tabs with texts and item data, one selected. TCM_SETCURSEL
// tells nobody; a user's change (the left and right keys, a click on a tab)
// asks the parent first (TCN_SELCHANGING, refused by a nonzero answer),
// then tells it (TCN_SELCHANGE). The tabs stand in one row at the top, each
// as wide as its title in the dialog font and a margin: TCM_GETITEMRECT
// answers a tab's client rectangle (empty when it lies past the right
// edge), TCM_HITTEST the tab under a point (-1, TCHT_NOWHERE: none). A
// click gives the control the focus unless TCS_FOCUSNEVER.
#define WC_TABCONTROL "SysTabControl32"
#define TCM_FIRST 0x1300
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_GETITEMA (TCM_FIRST + 5)
#define TCM_SETITEMA (TCM_FIRST + 6)
#define TCM_INSERTITEMA (TCM_FIRST + 7)
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
#define TCM_GETITEMRECT (TCM_FIRST + 10)
#define TCM_GETCURSEL (TCM_FIRST + 11)
#define TCM_SETCURSEL (TCM_FIRST + 12)
#define TCM_HITTEST (TCM_FIRST + 13)
#define TCS_FOCUSNEVER 0x8000
#define TCHT_NOWHERE 0x0001
#define TCHT_ONITEMICON 0x0002
#define TCHT_ONITEMLABEL 0x0004
#define TCHT_ONITEM (TCHT_ONITEMICON | TCHT_ONITEMLABEL)
#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002
#define TCIF_PARAM 0x0008
#define TCN_FIRST (0U - 550U)
#define TCN_SELCHANGE (TCN_FIRST - 1)
#define TCN_SELCHANGING (TCN_FIRST - 2)
typedef struct tagTCITEMA {
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
} TCITEMA, *LPTCITEMA;
#define TCITEM TCITEMA
typedef struct tagTCHITTESTINFO {
  POINT pt;
  UINT flags;
} TCHITTESTINFO, *LPTCHITTESTINFO;

// Tooltips: a window of tools, each a rectangle of a window (or a whole
// window with TTF_IDISHWND) and its text. Relayed mouse moves
// (TTM_RELAYEVENT) over a tool show its tip after the initial delay, below
// the cursor; a button press, leaving the tool or the automatic pop hides
// it. A tracking tool (TTF_TRACK) shows at once by TTM_TRACKACTIVATE at the
// TTM_TRACKPOSITION point (screen; for a tooltip made as a child window,
// its parent's client point). The tip is as large as its text in the
// tooltip's font plus the margins (TTM_SETMARGIN, 2 x 1 at first) and a
// one-pixel border; pictures draw it in its colours (TTM_SETTIPBKCOLOR,
// TTM_SETTIPTEXTCOLOR; black on pale yellow at first) with a black
// border. The tool's window gets WM_NOTIFY TTN_SHOW and TTN_POP. Text
// callbacks (LPSTR_TEXTCALLBACK) are not asked: such a tool shows no tip.
#define TOOLTIPS_CLASS "tooltips_class32"
#define TTS_ALWAYSTIP 0x01
#define TTS_NOPREFIX 0x02
#define TTF_IDISHWND 0x0001
#define TTF_CENTERTIP 0x0002
#define TTF_SUBCLASS 0x0010
#define TTF_TRACK 0x0020
#define TTF_ABSOLUTE 0x0080
#define TTDT_AUTOMATIC 0
#define TTDT_RESHOW 1
#define TTDT_AUTOPOP 2
#define TTDT_INITIAL 3
#define TTM_ACTIVATE (WM_USER + 1)
#define TTM_SETDELAYTIME (WM_USER + 3)
#define TTM_ADDTOOLA (WM_USER + 4)
#define TTM_DELTOOLA (WM_USER + 5)
#define TTM_NEWTOOLRECTA (WM_USER + 6)
#define TTM_RELAYEVENT (WM_USER + 7)
#define TTM_GETTOOLINFOA (WM_USER + 8)
#define TTM_GETTEXTA (WM_USER + 11)
#define TTM_UPDATETIPTEXTA (WM_USER + 12)
#define TTM_GETTOOLCOUNT (WM_USER + 13)
#define TTM_GETCURRENTTOOLA (WM_USER + 15)
#define TTM_TRACKACTIVATE (WM_USER + 17)
#define TTM_TRACKPOSITION (WM_USER + 18)
#define TTM_SETTIPBKCOLOR (WM_USER + 19)
#define TTM_SETTIPTEXTCOLOR (WM_USER + 20)
#define TTM_GETDELAYTIME (WM_USER + 21)
#define TTM_GETTIPBKCOLOR (WM_USER + 22)
#define TTM_GETTIPTEXTCOLOR (WM_USER + 23)
#define TTM_SETMARGIN (WM_USER + 26)
#define TTM_GETMARGIN (WM_USER + 27)
#define TTM_POP (WM_USER + 28)
#define TTN_FIRST (0U - 520U)
#define TTN_SHOW (TTN_FIRST - 1)
#define TTN_POP (TTN_FIRST - 2)
#define LPSTR_TEXTCALLBACKA ((LPSTR)(LONG_PTR)-1)
typedef struct tagTOOLINFOA {
  UINT cbSize;
  UINT uFlags;
  HWND hwnd;      // the window the tool belongs to (its notifications go there)
  UINT_PTR uId;   // the tool's id, or its window with TTF_IDISHWND
  RECT rect;      // in hwnd's client coordinates
  HINSTANCE hinst;
  LPSTR lpszText;  // a text, or a string id of hinst (MAKEINTRESOURCE)
  LPARAM lParam;
} TOOLINFOA, *LPTOOLINFOA;
#define TOOLINFO TOOLINFOA
#define TTM_ADDTOOL TTM_ADDTOOLA
#define TTM_DELTOOL TTM_DELTOOLA
#define TTM_GETTEXT TTM_GETTEXTA
#define TTM_UPDATETIPTEXT TTM_UPDATETIPTEXTA
