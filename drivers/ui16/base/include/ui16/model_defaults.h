// The defaults that do not touch the settings record: the default
// installed options, the default custom size, the default font substitution
// table and the installed faces, and the folder for driver files. The
// settings core's defaults (ui16/defaults.h) build on them.
#pragma once

#include "ui16/device_info.h"
#include "ui16/stored_values.h"
#include "ui16/xpi.h"
#include "win/gdi.h"
#include "win/types.h"

#define INI_PRINTER_SETTINGS "PrinterSettings"
#define INI_PRINTER_DRIVER "PrinterDriver"

// The model's built-in and factory-installed options (all zero without a
// model), then with `useIni` the driver INI's.
void GetDefaultDeviceInfo(LPCSTR printer, const PRNINFO* info, LPDEVICE_INFO out, BOOL useIni);

// The default font substitution table: with `useIni` the driver INI's when
// it has one; otherwise the model's pairs whose system face is installed and
// the model's resident faces. Answers the size to allocate and store (an
// upper bound of the table, the same with and without a buffer). With a
// buffer of `capacity` bytes the table is written into it; pairs that would
// not fit are left out and traced.
DWORD GetDefaultFontSubs(LPCSTR printer, const PRNINFO* info, HFILE file, LPSTR buffer, DWORD capacity,
                         BOOL useIni);

// Appends the pair (system face, printer face) at `end` unless the table
// from `start` already has that system face (exact comparison) or the pair
// and the ending empty string would pass `limit`. Answers the new end.
LPSTR FontSubEntry(LPSTR start, LPSTR end, LPCSTR limit, LPCSTR systemFace, LPCSTR printerFace);

// The installed faces (TrueType and device fonts, each once) with their
// kind and character set. Memory only; FreeFontList releases it.
#define FONTLIST_TRUETYPE 1
#define FONTLIST_DEVICE 2
#define FONTLIST_NAME_SIZE 32
typedef struct tagFONTLIST {
  SHORT sCount;          // faces listed
  LPSTR lpList;          // names, 32 bytes per face
  LPSTR lpNext;
  LONG* lpIdList;        // FONTLIST_TRUETYPE or FONTLIST_DEVICE per face
  LONG* lpIdNext;
  SHORT* lpCharSetList;  // character set per face
  SHORT* lpCharSetNext;
  int capacity;          // faces the lists have room for
} FONTLIST, *LPFONTLIST;
LPFONTLIST EnumSystemFonts(HDC hdc);
void FreeFontList(LPFONTLIST list);
// The face name of entry i.
inline LPCSTR FontListName(const FONTLIST* list, int i) { return list->lpList + i * FONTLIST_NAME_SIZE; }

// The folder for driver files (overlays): [PrinterDriver] "Overlays" of the
// driver INI, created when missing; the system directory when there is no
// INI or the folder cannot be made or written. `buffer` holds 260 bytes.
void GetDefaultDriverFileDir(LPCSTR printer, LPSTR buffer);
void GetDefaultDir(LPSTR buffer);

// The default for a new custom size: the model's smallest custom size
// raised to the next whole millimetre (metric locale) or inch.
void ZRB_DefaultCustomSize(LPSIZE_INFO size, const PRNINFO* info);

// Stores the custom sizes of the INI's [PrinterSettings] as the printer's
// when it lists any and the printer has none of its own yet. `file` is not
// used.
void GetDefaultsFromINI(LPCSTR printer, LPCSTR iniPath, HFILE file, const PRNINFO* info);
