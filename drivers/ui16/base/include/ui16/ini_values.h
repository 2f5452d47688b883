// The driver package's INI file, the part that does not touch the settings
// record: the profile number formats, and the readers of the installed
// options, the custom sizes and the font substitution table. Key names are
// the field names without their type prefix; numbered keys append the index
// ("%s%d"). Every key that is absent leaves the field as it was. The INI
// file is outside input: every reader stays inside its record and traces
// what it had to leave out.
#pragma once

#include "ui16/device_info.h"
#include "ui16/stored_values.h"
#include "ui16/xpi.h"
#include "win/types.h"

// Number formats of the profile routines: "%d", "%ld" and "%08lX" written;
// signed decimal and hexadecimal (an optional "0x") read. A reader turns
// the default into its text form as the fallback, reads at most 127
// characters and parses leading blanks, an optional sign (decimal only) and
// the digits up to the first other character; no digits give 0.
BOOL WritePrivateProfileInt(LPCSTR section, LPCSTR key, SHORT value, LPCSTR file);
BOOL WritePrivateProfileLong(LPCSTR section, LPCSTR key, LONG value, LPCSTR file);
BOOL WritePrivateProfileHex(LPCSTR section, LPCSTR key, DWORD value, LPCSTR file);
LONG GetPrivateProfileLong(LPCSTR section, LPCSTR key, LONG defaultValue, LPCSTR file);
DWORD GetPrivateProfileHex(LPCSTR section, LPCSTR key, DWORD defaultValue, LPCSTR file);

// "Sources", "Destinations", "Options" (hexadecimal) and "TotalMemory".
void ZRB_ReadDeviceInfoFromFile(LPCSTR iniPath, LPCSTR section, LPDEVICE_INFO info);

// The section's custom sizes (at most CUSTOM_SIZE_MAX): *list receives a
// new block (GlobalFreePtr) of count + 1 records, the last the default for a
// new size. An incomplete entry drops the whole list (0, null).
int ZRB_ReadCustomSizesFromFile(LPCSTR iniPath, LPCSTR section, const PRNINFO* info, LPSIZE_INFO* list);

// The section's font substitution table in a new block (GlobalFreePtr) of
// "FontSubSize" bytes; answers that size, or -1 (null table) when the
// section has none or an entry is missing. Pairs that do not fit in the
// block with the ending empty string are left out and traced.
LONG ZRB_ReadFontSubsFromFile(LPCSTR iniPath, LPCSTR section, LPSTR* table);
