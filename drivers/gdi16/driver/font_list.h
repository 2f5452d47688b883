// The device font list: the face names the printer has fonts of. A font
// the driver realises goes as text by face name only when its face is in
// the list (glyph_sets.h). The list file is named by the printer data value
// "FontLst" or the ".FL" dependent file; imgcore32's "Img32FontListUpdate"
// brings it up to date before the driver reads it, once per job.
//
// File layout (little-endian): u32 not read, u32 n, n x u16 offsets of the
// names from the start of the name area, then the zero-terminated names.
// The part behind the 8-byte header is below 64 KB.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "pdevice.h"

namespace imgdrv {

constexpr size_t kFontListHeader = 8;
constexpr size_t kFontListMaxRest = 65535;

// The names of a list file's bytes. False (and no names) for a file that is
// shorter than its header, whose rest reaches 64 KB, whose offset table does
// not fit, or whose offsets point outside the name area or at a name that
// is not terminated inside it.
bool ParseFontList(const BYTE* data, size_t size, std::vector<std::string>* names);

// The list of a file's bytes made the device's (replacing none): 1, or 0
// for a damaged file. No names leave the device without a list.
BOOL LoadFontListBytes(PDEVICE* dev, const BYTE* data, size_t size);

// At the job's first output: 1 when a list is loaded (or was already, or the
// file holds no names), 0 on any failure (the job then has no list).
BOOL LoadFontList(PDEVICE* dev);
// imgcore32's update of the file at `path`: 1 when the export is there and
// answers non-zero.
BOOL UpdateFontList32(PDEVICE* dev, LPCSTR path);
// 1 when a name of the list equals `face`, A to Z folded to a to z and
// nothing else folded.
BOOL IsFontInList(const PDEVICE* dev, LPCSTR face);
void FreeFontList(PDEVICE* dev);

}  // namespace imgdrv
