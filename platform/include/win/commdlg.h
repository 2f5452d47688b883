// The common file dialogs (GetOpenFileName, GetSaveFileName) as forms of
// the dialog layer: a file-name edit (edt1), the folder's files that match
// the chosen filter (lst1), the filters (cmb1), the folder (stc1), OK and
// Cancel; a UI script drives them as any dialog ("dialog \"Open\"", "set
// 1152 \"C:\\\\FAX\\\\NOTE.TXT\"", "click OK"). With no script they end by OK
// with the name they were given.
//
// OK takes the name as it stands (a relative one in the folder shown, the
// default extension added when it has none) and checks it: OFN_PATHMUSTEXIST
// and OFN_FILEMUSTEXIST refuse a missing folder or file, OFN_OVERWRITEPROMPT
// asks before an existing file is named (a message box, answered as message
// boxes are), and the dialog stays open. The result is copied into lpstrFile
// within nMaxFile; a buffer too small gets the size it needs in its first
// two bytes and the call fails with FNERR_BUFFERTOOSMALL. Hooks and custom
// templates are not supported (CDERR_NOHOOK, CDERR_NOTEMPLATE).
//
// ChooseColor and ChooseFont are forms of the same controls (below).
#pragma once

#include "win/dialog.h"
#include "win/gdi.h"

typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagOFNA {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCSTR lpstrFilter;  // pairs of texts ("Text\0*.txt;*.doc\0"), ended by an empty one
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;  // from 1
  LPSTR lpstrFile;
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
} OPENFILENAMEA, *LPOPENFILENAMEA;

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_EXPLORER 0x00080000
#define OFN_LONGNAMES 0x00200000

#define edt1 0x0480
#define lst1 0x0460
#define cmb1 0x0470
#define stc1 0x0440
#define stc2 0x0441
#define stc3 0x0442

#define lst2 0x0461
#define cmb2 0x0471
#define cmb3 0x0472
#define cmb4 0x0473
#define chx1 0x0410
#define chx2 0x0411
#define stc5 0x0444

// ChooseColor: the basic colours (lst1, item data the colour), the 16
// custom colours (lst2), red, green and blue fields 0 to 255 (COLOR_RED ...),
// the colour chosen shown as "#RRGGBB" (COLOR_CURRENT), "Add to Custom
// Colours" (COLOR_ADD: the colour into the selected custom slot), OK and
// Cancel. It starts at rgbResult with CC_RGBINIT, else black; OK answers
// the fields' colour in rgbResult and writes the custom colours back.
typedef UINT_PTR(CALLBACK* LPCCHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef struct tagCHOOSECOLORA {
  DWORD lStructSize;
  HWND hwndOwner;
  HWND hInstance;
  COLORREF rgbResult;
  COLORREF* lpCustColors;  // 16 colours, read and written
  DWORD Flags;
  LPARAM lCustData;
  LPCCHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
} CHOOSECOLORA, *LPCHOOSECOLORA;

#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_PREVENTFULLOPEN 0x00000004
#define CC_ENABLEHOOK 0x00000010
#define CC_ENABLETEMPLATE 0x00000020
#define CC_SOLIDCOLOR 0x00000080
#define CC_ANYCOLOR 0x00000100
#define COLOR_RED 706
#define COLOR_GREEN 707
#define COLOR_BLUE 708
#define COLOR_CURRENT 709
#define COLOR_ADD 712

// ChooseFont: the font engine's faces (cmb1, a drop-down list), the style
// (cmb2: Regular, Italic, Bold, Bold Italic), the size in points (cmb3, an
// editable list), strikeout and underline (chx1, chx2) and the colour
// (cmb4) with CF_EFFECTS, a sample (stc5), OK and Cancel. It starts from
// lpLogFont with CF_INITTOLOGFONTSTRUCT. OK checks the size (a number, in
// nSizeMin..nSizeMax with CF_LIMITSIZE: else a message box and the form
// stays) and fills lpLogFont (height for the DC's LOGPIXELSY, or 96),
// iPointSize (tenths), rgbColors and nFontType.
typedef UINT_PTR(CALLBACK* LPCFHOOKPROC)(HWND, UINT, WPARAM, LPARAM);
typedef struct tagCHOOSEFONTA {
  DWORD lStructSize;
  HWND hwndOwner;
  HDC hDC;
  LPLOGFONT lpLogFont;
  INT iPointSize;
  DWORD Flags;
  COLORREF rgbColors;
  LPARAM lCustData;
  LPCFHOOKPROC lpfnHook;
  LPCSTR lpTemplateName;
  HINSTANCE hInstance;
  LPSTR lpszStyle;
  WORD nFontType;
  WORD ___MISSING_ALIGNMENT__;
  INT nSizeMin;
  INT nSizeMax;
} CHOOSEFONTA, *LPCHOOSEFONTA;

#define CF_SCREENFONTS 0x00000001
#define CF_PRINTERFONTS 0x00000002
#define CF_BOTH 0x00000003
#define CF_ENABLEHOOK 0x00000008
#define CF_ENABLETEMPLATE 0x00000010
#define CF_INITTOLOGFONTSTRUCT 0x00000040
#define CF_USESTYLE 0x00000080
#define CF_EFFECTS 0x00000100
#define CF_LIMITSIZE 0x00002000
#define CF_FORCEFONTEXIST 0x00010000
#define SCREEN_FONTTYPE 0x2000
#define BOLD_FONTTYPE 0x0100
#define ITALIC_FONTTYPE 0x0200
#define REGULAR_FONTTYPE 0x0400

#define CDERR_STRUCTSIZE 0x0001
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_NOHOOK 0x000B
#define FNERR_BUFFERTOOSMALL 0x3003

extern "C" {

BOOL GetOpenFileNameA(LPOPENFILENAMEA lpofn);
BOOL GetSaveFileNameA(LPOPENFILENAMEA lpofn);
BOOL ChooseColorA(LPCHOOSECOLORA lpcc);
BOOL ChooseFontA(LPCHOOSEFONTA lpcf);
// The reason the last common dialog of the thread answered FALSE; 0 after
// a Cancel.
DWORD CommDlgExtendedError(void);

}  // extern "C"

#define OPENFILENAME OPENFILENAMEA
#define GetOpenFileName GetOpenFileNameA
#define GetSaveFileName GetSaveFileNameA
#define CHOOSECOLOR CHOOSECOLORA
#define ChooseColor ChooseColorA
#define CHOOSEFONT CHOOSEFONTA
#define ChooseFont ChooseFontA
