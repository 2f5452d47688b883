// The user-interface DLL's own file functions over the 16-bit run time
// (_lopen, _lcreat, _lread, _lwrite, _llseek, _lclose). They take the
// argument lists of the Win32 file functions but work on 16-bit file
// handles (HFILE, -1 invalid) and the 16-bit access and creation forms
// below, so they carry names of their own (the 16 suffix) and never stand
// in for the platform's Win32 functions.
#pragma once

#include "win/files.h"
#include "win/types.h"

namespace ui16 {

const DWORD kReadAccess = 0x8000;
const DWORD kWriteAccess = 0x4000;
const DWORD kCreateAlways = 2;
const DWORD kOpenExisting = 3;

// Read + open-existing opens the file read-only; write + create-always
// creates or empties it and opens it for reading and writing; write +
// open-existing creates or empties it, closes it and opens it again for
// reading and writing. Any other combination, or a failed open, answers -1.
// Share mode, security, attributes and template are ignored.
HFILE OpenFile16(LPCSTR path, DWORD access, DWORD share, LPVOID security, DWORD creation,
                 DWORD attributes, HANDLE templateFile);

// Reads in pieces of at most 0x7FFF bytes until `count` bytes are in or a
// piece brings nothing; *done the total. TRUE when the count was reached.
BOOL ReadFile16(HFILE file, LPVOID buffer, DWORD count, LPDWORD done, LPVOID overlapped);
// The same with writes.
BOOL WriteFile16(HFILE file, LPCVOID buffer, DWORD count, LPDWORD done, LPVOID overlapped);

// Moves from the start (0), the current place (1) or the end (2) and
// answers the new place, -1 on failure; another method moves nothing and
// answers the current place.
DWORD SeekFile16(HFILE file, LONG distance, LPLONG high, DWORD method);

// The file's length; 0 (an empty file) or an unknown length answers -1.
DWORD FileSize16(HFILE file, LPDWORD high);

// Closes the file; answers the run time's result (0, or -1).
HFILE CloseFile16(HFILE file);

}  // namespace ui16
