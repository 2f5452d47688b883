// The printer's own folder and the name of its settings file.
#pragma once

#include "win/types.h"

#define REG_SETTINGS_FILE "Settings"

// Printer-data value "Settings" (a string): the settings file's name inside
// the printer folder. The getter answers 1 when the value was read (into at
// most `size` bytes, terminated; *needed the stored size) and 0 otherwise.
int GetSettingsFileName(LPCSTR printer, LPSTR buffer, DWORD size, LPDWORD needed);
DWORD SetSettingsFileName(LPCSTR printer, LPCSTR name);

// Replaces, inside `max` characters, what a file name cannot hold: '"' by an
// apostrophe, '*', ':', '?', '|' and control bytes by a blank, '/' and '\'
// by '-', '<' by '(' and '>' by ')'. A name that is empty or only dots and
// blanks after that becomes "_", so it never names a parent folder.
void MakeValidFileName(LPSTR text, int max);

// The printer folder "<Windows drive>\Program Files\Velloran Imaging\<model>",
// made when missing; no trailing backslash. Empty when it cannot be built.
void GetPrinterFolder(LPCSTR printer, LPSTR buffer, int size);

// The settings file's full path: answers 1, or 0 with an empty buffer when
// the printer has no folder or no settings-file name, or the name is not a
// plain file name.
int GetSettingsFilePath(LPCSTR printer, LPSTR buffer, int size);

// The path with each long component replaced by its 8.3 name (the drive
// and 8.3 components stay), in place within `size` bytes; a path whose
// short form does not fit is left as it was.
void MakeShortPathName(LPSTR path, int size);
