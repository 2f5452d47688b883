// The values each printer of this driver keeps in its printer data besides
// the settings record: the installed options ("DeviceInfo"), the user's
// custom paper sizes ("CustomSizes"), the font substitution table
// ("FontSub"), the printer memory ("Memory") and the names of a colour
// profile ("Profile") and a screen ("Screen").
//
// Readers never write back. A value that is missing is missing: the
// installed options then come from the model's defaults, the memory is 0,
// the lists are empty.
#pragma once

#include "ui16/device_info.h"
#include "ui16/xpi.h"
#include "win/types.h"

#define PD_DEVICE_INFO "DeviceInfo"
#define PD_CUSTOM_SIZES "CustomSizes"
#define PD_FONT_SUB "FontSub"
#define PD_MEMORY "Memory"
#define PD_PROFILE "Profile"
#define PD_SCREEN "Screen"

// Custom sizes are paper numbers 257 + k (k from 0, in stored order). A
// printer keeps at most 32 of them, so the numbers 257 to 288 belong to
// custom sizes alone; models number their own papers above 288 (the model
// compiler refuses anything else), and a paper number never means two
// papers.
#define CUSTOM_PAPER_FIRST 257
#define CUSTOM_SIZE_MAX 32
#define CUSTOM_PAPER_LAST (CUSTOM_PAPER_FIRST + CUSTOM_SIZE_MAX - 1)

#pragma pack(push, 1)
// One custom paper size (74 bytes, stored n at a time as "CustomSizes").
typedef struct tagSIZE_INFO {
  LONG lWidth;      // 0: hundredths of a millimetre
  LONG lLength;     // 4
  SHORT bMetric;    // 8: 1 = entered in millimetres, 0 = in inches
  char tcName[64];  // 10: terminated
} SIZE_INFO, *LPSIZE_INFO;
#pragma pack(pop)
static_assert(sizeof(SIZE_INFO) == 74);

// The installed options in a new 16-byte block (GlobalFreePtr): the stored
// value when it holds exactly 16 bytes, else the model's defaults (with the
// driver INI). Null only when no block can be had.
LPDEVICE_INFO GetDeviceInfo(LPCSTR printer, const PRNINFO* info);
void SetDeviceInfo(LPCSTR printer, const DEVICE_INFO* deviceInfo);

// The stored custom sizes (at most CUSTOM_SIZE_MAX): *list receives a new
// block (GlobalFreePtr) of count + 1 records, the last one the default for
// a new custom size. Answers the count; 0 with a null list on failure.
int GetCustomSizes(LPCSTR printer, const PRNINFO* info, LPSIZE_INFO* list);
// Stores the first `count` records (at most CUSTOM_SIZE_MAX).
void SetCustomSizes(LPCSTR printer, const SIZE_INFO* list, int count);

// The stored font substitution table: *table receives a new block
// (GlobalFreePtr) with two zero bytes behind the stored ones, so a walk of
// the pairs always ends. Answers its stored size; 0 with a null table when
// there is none.
DWORD GetFontSubs(LPCSTR printer, LPSTR* table);
void SetFontSubs(LPCSTR printer, LPCSTR table, DWORD size);

// The stored memory size; 0 when none is stored.
LONG GetMemory(LPCSTR printer);
void SetMemory(LPCSTR printer, LONG memory);

// The stored profile or screen path into `buffer` (260 bytes, terminated);
// the buffer stays as it was when nothing is stored.
void GetProfile(LPCSTR printer, LPSTR buffer);
void GetScreen(LPCSTR printer, LPSTR buffer);
