// Resources of a module: dialog templates, string tables, bitmaps, icons,
// cursors and version data that the project's resource compiler (mfp-rc) builds into a
// module.
//
// A module carries its resources as one exported data symbol,
// `mfp_resources`: a directory of (type, id, offset, size) entries sorted by
// type and id, followed by the data. Only numeric types and ids are used
// (MAKEINTRESOURCE). The data have the forms the 16-bit system reads:
// - RT_STRING: blocks of 16 strings, block (id / 16) + 1, each string a
//   length byte and that many Windows-1252 characters;
// - RT_DIALOG: the 16-bit dialog template (style, item count, position and
//   size, menu, class, caption, font when DS_SETFONT, then the items: position
//   and size, id, style, class (a byte 0x80 button, 0x81 edit, 0x82 static,
//   0x83 list box, 0x84 scroll bar, 0x85 combo box, or a class name), text
//   and an extra-data count);
// - RT_BITMAP: a packed bitmap (information header, colour table, bits);
// - RT_ICON, RT_CURSOR: an icon's image (an information header of twice
//   its height, colours, the colour bits, then the AND mask, 1 where the
//   screen shows through); a cursor's begins with its hot spot (two WORDs);
// - RT_GROUP_ICON, RT_GROUP_CURSOR: the directory of the images of one
//   icon or cursor (reserved 0, type 1 icon / 2 cursor, count; per image
//   its size, planes, bits, byte count and the RT_ICON / RT_CURSOR id);
// - RT_VERSION: the 16-bit version block "VS_VERSION_INFO" with its fixed
//   file information and the StringFileInfo and VarFileInfo blocks.
#pragma once

#include "win/module.h"
#include "win/types.h"

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)

namespace mfp {

#define MFP_RESOURCE_MAGIC "MFPRES1"

#pragma pack(push, 1)
struct ResourceDirectory {
  char magic[8];  // MFP_RESOURCE_MAGIC and a zero
  DWORD count;    // entries that follow
  DWORD size;     // bytes of the whole blob, directory included
};
struct ResourceEntry {
  WORD type;
  WORD id;
  DWORD offset;  // from the start of the blob
  DWORD size;
};
#pragma pack(pop)
static_assert(sizeof(ResourceDirectory) == 16 && sizeof(ResourceEntry) == 12);

// The entry of (type, id) in a resource blob of `size` bytes, or null when
// the blob is malformed or has no such resource.
const ResourceEntry* FindResourceEntry(const void* blob, size_t size, WORD type, WORD id);

// String `id` of a blob's string tables into `buffer` (cch bytes, at least
// 1), cut and terminated; answers the characters copied, 0 when absent.
int LoadStringFromBlob(const void* blob, size_t size, UINT id, LPSTR buffer, int cch);

}  // namespace mfp

extern "C" {

// Numeric names and types only; NULL with ERROR_RESOURCE_TYPE_NOT_FOUND or
// ERROR_RESOURCE_NAME_NOT_FOUND (ERROR_RESOURCE_DATA_NOT_FOUND when the
// module carries no resources). A null module is the main program.
HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
#define FindResource FindResourceA
// The resource's data stay in the loaded module: LoadResource answers a
// handle that LockResource turns into their address; FreeResource has
// nothing to free.
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
LPVOID LockResource(HGLOBAL hResData);
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
BOOL FreeResource(HGLOBAL hResData);

// Copies string `uID` into lpBuffer (at most cchBufferMax - 1 characters,
// terminated) and answers the characters copied; 0 when the string is
// missing (the buffer then holds the empty string).
int LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);
#define LoadString LoadStringA

}  // extern "C"
