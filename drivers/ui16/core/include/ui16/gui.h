// The GUI functions: the flat interface the printer driver calls for every
// answer that depends on the settings or the device model. The fax build
// of the user-interface DLL (faxui16) exports them under these names and
// keeps their ordinals (100 to 129, GUIENUMRESOLUTIONS 11) in its ordinal
// table.
//
// Most functions take the private part of a QLDEVMODE ("priv") and find
// the public DEVMODE in the 148 bytes before it. The device name they use is
// that DEVMODE's dmDeviceName, copied into a terminated local of at most 32
// characters before any other use.
//
// Answers are 32-bit; GUIGETVALUE answers pointer-wide, since some of its
// selectors answer a pointer.
#pragma once

#include "ui16/devmode.h"
#include "win/types.h"

#define GUI_ORD_BINADJUST 100
#define GUI_ORD_BINNAMES 101
#define GUI_ORD_BINS 102
#define GUI_ORD_COPIES 104
#define GUI_ORD_DEFAULTS 105
#define GUI_ORD_DUPLEX 106
#define GUI_ORD_ENDJOB 107
#define GUI_ORD_FILEDEPENDENCIES 109
#define GUI_ORD_GETFONTLIST 110
#define GUI_ORD_GETFONTPFM 111
#define GUI_ORD_GETFONTSUBSTITUTIONS 112
#define GUI_ORD_GETPHYSPAGESIZE 113
#define GUI_ORD_GETPRINTERDATA 114
#define GUI_ORD_GETPRINTERMODEL 115
#define GUI_ORD_GETPRINTINGOFFSET 116
#define GUI_ORD_GETVALUE 117
#define GUI_ORD_MAXEXTENT 118
#define GUI_ORD_MINEXTENT 119
#define GUI_ORD_MODIFY 120
#define GUI_ORD_PAPERNAMES 121
#define GUI_ORD_PAPERSIZE 122
#define GUI_ORD_PAPERS 123
#define GUI_ORD_PRINTERDATA 124
#define GUI_ORD_SETPRINTERDATA 126
#define GUI_ORD_STARTJOB 127
#define GUI_ORD_STARTPAGE 128
#define GUI_ORD_TRUETYPE 129
#define GUI_ORD_ENUMRESOLUTIONS 11
// The job functions (declared in ui16/job.h).
#define GUI_ORD_ENDJOB 107
#define GUI_ORD_STARTJOB 127
#define GUI_ORD_STARTPAGE 128

// GUIGETVALUE selectors: the group in the high 16 bits, the item in the low.
#define GUI_SELECTOR(group, item) ((DWORD(group) << 16) | DWORD(item))
#define GUI_VALUE_PRIVATE_SIZE GUI_SELECTOR(0x0000, 0x0000)
#define GUI_VALUE_HALFTONE GUI_SELECTOR(0x0001, 0x0000)
#define GUI_VALUE_RESOLUTION GUI_SELECTOR(0x0002, 0x0000)
#define GUI_VALUE_INSTALL GUI_SELECTOR(0x0100, 0x0002)
#define GUI_VALUE_DEFAULTS GUI_SELECTOR(0x0100, 0x0003)
#define GUI_VALUE_SCANNER_PATH GUI_SELECTOR(0x0200, 0x0001)
#define GUI_VALUE_MODULE_PATH GUI_SELECTOR(0x0200, 0x0002)

#define GUI_HALFTONE_BUFFER_SIZE 65356  // the DLL's halftone buffer (not 65536)

extern "C" {
LONG GUIBINADJUST(LPDDIGUIINFO priv);
LONG GUIBINNAMES(LPDDIGUIINFO priv, LPVOID output);
LONG GUIBINS(LPDDIGUIINFO priv, LPVOID output);
LONG GUICOPIES(LPDDIGUIINFO priv);
LONG GUIDEFAULTS(LPVOID first, LPVOID second);
LONG GUIDUPLEX(LPDDIGUIINFO priv);
LONG GUIFILEDEPENDENCIES(LPDDIGUIINFO priv, LPSTR output);
LONG GUIGETFONTLIST(LONG* groups, DWORD unused, LPDDIGUIINFO priv);
LONG GUIGETFONTPFM(LONG font, LPVOID output, DWORD unused, LPDDIGUIINFO priv);
LONG GUIGETFONTSUBSTITUTIONS(LPVOID output, LPCSTR device, LPDDIGUIINFO priv);
LONG GUIGETPHYSPAGESIZE(LPDDIGUIINFO priv, SHORT paper, SHORT orientation, LPPOINT size);
LONG GUIGETPRINTERDATA(LPCSTR device, QLDEVMODE* output, LPVOID unused);
LONG GUIGETPRINTERMODEL(LPSTR path, LPCSTR device, LPSTR model);
LONG GUIGETPRINTINGOFFSET(LPDDIGUIINFO priv, SHORT paper, SHORT orientation, LPPOINT offset);
LONG_PTR GUIGETVALUE(DWORD selector, LPDDIGUIINFO priv);
LONG GUIMAXEXTENT(LPDDIGUIINFO priv);
LONG GUIMINEXTENT(LPDDIGUIINFO priv);
LONG GUIMODIFY(LPDDIGUIINFO source, LPDDIGUIINFO target);
LONG GUIPAPERNAMES(LPDDIGUIINFO priv, LPVOID output);
LONG GUIPAPERSIZE(LPDDIGUIINFO priv, LPVOID output);
LONG GUIPAPERS(LPDDIGUIINFO priv, LPVOID output);
LONG GUIPRINTERDATA(LPVOID first, LPVOID second, LPVOID third, LPVOID fourth);
LONG GUISETPRINTERDATA(LPCSTR device, const QLDEVMODE* record);
LONG GUITRUETYPE(LPDDIGUIINFO priv);
LONG GUIENUMRESOLUTIONS(LPDDIGUIINFO priv, LPVOID output);

// The DLL's start routine: keeps the module instance (for its file name).
BOOL LibMain(HINSTANCE instance, WORD dataSegment, WORD heapSize, LPSTR commandLine);
}

// The whole record of a private part, and the device name it carries.
inline QLDEVMODE* RecordOf(LPDDIGUIINFO priv) {
  return reinterpret_cast<QLDEVMODE*>(reinterpret_cast<BYTE*>(priv) - QL_PUBLIC_SIZE);
}
