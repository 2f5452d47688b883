// The public part of every settings record: the 16-bit DEVMODE, version
// 0x0400 (dmSpecVersion). The DEVMODE itself, its name lengths and its
// dmFields bits are GDI's (win/gdi.h); the bits and values GDI does not name
// are added here. Both builds of the user-interface DLL and the printer
// driver share it; the private part behind it is each build's own.
#pragma once

#include "win/gdi.h"
#include "win/types.h"

#define DM_SPECVERSION 0x0400

#define DM_ICMMETHOD 0x00800000L
#define DM_ICMINTENT 0x01000000L
#define DM_MEDIATYPE 0x02000000L

#define DMPAPER_LETTER 1
#define DMPAPER_LEGAL 5
#define DMPAPER_A4 9
#define DMPAPER_USER 256
#define DMBIN_AUTO_SELECT 1025  // "Autoselect"
#define DMCOLOR_MONOCHROME 1
#define DMCOLOR_COLOR 2
#define DMDUP_SIMPLEX 1
#define DMTT_SUBDEV 2

// Copies dmDeviceName into a caller buffer as a terminated string of at most
// 32 characters (the field holds no terminator when all 32 bytes are used).
// `out` must hold 33 bytes.
void CopyDeviceName(const DEVMODE* dm, char out[CCHDEVICENAME + 1]);

// The part of `source` behind its last backslash, cut before ",Local",
// into `dest` (`size` bytes, zero-padded; no terminator when it fills them).
void SetDeviceName(LPSTR dest, LPCSTR source, int size);
