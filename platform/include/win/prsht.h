// Property sheets, headless: a sheet is a dialog holding one page at a time
// (each page a child dialog made when first shown) and the OK, Cancel, Apply
// and Help buttons. Pages are told PSN_SETACTIVE, PSN_KILLACTIVE, PSN_APPLY,
// PSN_RESET, PSN_QUERYCANCEL and PSN_HELP through WM_NOTIFY; PSM_CHANGED
// and PSM_UNCHANGED enable and disable Apply.
//
// - A page made by CreatePropertySheetPage keeps a copy of the caller's
//   record (dwSize bytes, so a caller's data after the record come along;
//   WM_INITDIALOG's lParam points to the copy). Its callback gets
//   PSPCB_CREATE before the page's dialog is made (0 refuses the page) and
//   PSPCB_RELEASE exactly once, when the page is destroyed: by the sheet
//   that was given it (when the sheet ends, or at once when the sheet cannot
//   be made), or by DestroyPropertySheetPage for one never given to a sheet.
// - PropertySheet answers 1 when the pages were applied (OK, or Apply
//   before Cancel), 0 when cancelled without, -1 when the sheet could not be
//   made (a page whose template is refused, a page whose callback refused).
//   With PSH_MODELESS it answers the sheet's window instead.
// - The sheet window's caption is the header's, "<caption> Properties" with
//   PSH_PROPTITLE. Its tab strip is not modelled: PSM_SETCURSEL (and a UI
//   script's `page` statement) chooses the page.
#pragma once

#include "win/dialog.h"
#include "win/module.h"

typedef struct tagNMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
} NMHDR, *LPNMHDR;

typedef struct _PSHNOTIFY {
  NMHDR hdr;
  LPARAM lParam;
} PSHNOTIFY, *LPPSHNOTIFY;

struct _PSP;
typedef struct _PSP* HPROPSHEETPAGE;
struct _PROPSHEETPAGEA;
typedef UINT(CALLBACK* LPFNPSPCALLBACKA)(HWND hwnd, UINT uMsg, struct _PROPSHEETPAGEA* ppsp);
typedef int(CALLBACK* PFNPROPSHEETCALLBACK)(HWND hwnd, UINT uMsg, LPARAM lParam);

typedef struct _PROPSHEETPAGEA {
  DWORD dwSize;
  DWORD dwFlags;
  HINSTANCE hInstance;
  union {
    LPCSTR pszTemplate;
    LPCVOID pResource;  // PSP_DLGINDIRECT
  };
  union {
    HICON hIcon;
    LPCSTR pszIcon;
  };
  LPCSTR pszTitle;
  DLGPROC pfnDlgProc;
  LPARAM lParam;
  LPFNPSPCALLBACKA pfnCallback;
  UINT* pcRefParent;
} PROPSHEETPAGEA, *LPPROPSHEETPAGEA;
typedef const PROPSHEETPAGEA* LPCPROPSHEETPAGEA;

typedef struct _PROPSHEETHEADERA {
  DWORD dwSize;
  DWORD dwFlags;
  HWND hwndParent;
  HINSTANCE hInstance;
  union {
    HICON hIcon;
    LPCSTR pszIcon;
  };
  LPCSTR pszCaption;
  UINT nPages;
  union {
    UINT nStartPage;
    LPCSTR pStartPage;
  };
  union {
    LPCPROPSHEETPAGEA ppsp;  // PSH_PROPSHEETPAGE
    HPROPSHEETPAGE* phpage;
  };
  PFNPROPSHEETCALLBACK pfnCallback;
} PROPSHEETHEADERA, *LPPROPSHEETHEADERA;
typedef const PROPSHEETHEADERA* LPCPROPSHEETHEADERA;

#define PSP_DEFAULT 0x0000
#define PSP_DLGINDIRECT 0x0001
#define PSP_USEHICON 0x0002
#define PSP_USEICONID 0x0004
#define PSP_USETITLE 0x0008
#define PSP_RTLREADING 0x0010
#define PSP_HASHELP 0x0020
#define PSP_USEREFPARENT 0x0040
#define PSP_USECALLBACK 0x0080
#define PSPCB_RELEASE 1
#define PSPCB_CREATE 2

#define PSH_DEFAULT 0x0000
#define PSH_PROPTITLE 0x0001
#define PSH_USEHICON 0x0002
#define PSH_USEICONID 0x0004
#define PSH_PROPSHEETPAGE 0x0008
#define PSH_WIZARD 0x0020
#define PSH_USEPSTARTPAGE 0x0040
#define PSH_NOAPPLYNOW 0x0080
#define PSH_USECALLBACK 0x0100
#define PSH_HASHELP 0x0200
#define PSH_MODELESS 0x0400
#define PSCB_INITIALIZED 1

#define PSM_SETCURSEL (WM_USER + 101)
#define PSM_CHANGED (WM_USER + 104)
#define PSM_CANCELTOCLOSE (WM_USER + 107)
#define PSM_QUERYSIBLINGS (WM_USER + 108)
#define PSM_UNCHANGED (WM_USER + 109)
#define PSM_APPLY (WM_USER + 110)
#define PSM_PRESSBUTTON (WM_USER + 113)
#define PSM_GETCURRENTPAGEHWND (WM_USER + 118)
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5
#define PSBTN_HELP 6

#define PSN_FIRST (0U - 200U)
#define PSN_SETACTIVE (PSN_FIRST - 0)
#define PSN_KILLACTIVE (PSN_FIRST - 1)
#define PSN_APPLY (PSN_FIRST - 2)
#define PSN_RESET (PSN_FIRST - 3)
#define PSN_HELP (PSN_FIRST - 5)
#define PSN_QUERYCANCEL (PSN_FIRST - 9)
#define PSNRET_NOERROR 0
#define PSNRET_INVALID 1
#define PSNRET_INVALID_NOCHANGEPAGE 2

// The sheet's button ids.
#define IDC_APPLY_NOW 0x3021

extern "C" {

HPROPSHEETPAGE CreatePropertySheetPageA(LPCPROPSHEETPAGEA lppsp);
BOOL DestroyPropertySheetPage(HPROPSHEETPAGE hPSPage);
INT_PTR PropertySheetA(LPCPROPSHEETHEADERA lppsph);

}  // extern "C"

#define CreatePropertySheetPage CreatePropertySheetPageA
#define PropertySheet PropertySheetA
#define PROPSHEETPAGE PROPSHEETPAGEA
#define PROPSHEETHEADER PROPSHEETHEADERA

namespace mfp {

// For tests of callers' failure paths: the `nth` page made from now on
// (1 = the next CreatePropertySheetPage) fails as when memory runs out,
// once; 0 takes a pending failure back.
void FailPageCreationAt(int nth);
// Pages made by CreatePropertySheetPage and not yet destroyed.
int LivePropertySheetPages();

}  // namespace mfp
