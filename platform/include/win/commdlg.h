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
#pragma once

#include "win/dialog.h"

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

#define CDERR_STRUCTSIZE 0x0001
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_NOHOOK 0x000B
#define FNERR_BUFFERTOOSMALL 0x3003

extern "C" {

BOOL GetOpenFileNameA(LPOPENFILENAMEA lpofn);
BOOL GetSaveFileNameA(LPOPENFILENAMEA lpofn);
// The reason the last common dialog of the thread answered FALSE; 0 after
// a Cancel.
DWORD CommDlgExtendedError(void);

}  // extern "C"

#define OPENFILENAME OPENFILENAMEA
#define GetOpenFileName GetOpenFileNameA
#define GetSaveFileName GetSaveFileNameA
