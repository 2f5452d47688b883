// Installed options of a printer: kept inside the settings record and stored
// per printer as the 16-byte printer-data value "DeviceInfo".
#pragma once

#include "win/types.h"

// Bits of dwOptions that the code tests by value.
#define DI_OPTION_DUPLEX 0x01
#define DI_OPTION_COLLATE 0x02
#define DI_OPTION_STAPLER 0x10

#pragma pack(push, 1)
typedef struct tagDEVICE_INFO {
  DWORD dwSources;       // installed paper sources (PAPERSOURCE dwBit values)
  DWORD dwDestinations;  // installed output destinations (OUTPUTDEST bits)
  DWORD dwOptions;       // installed options (OPTION bits)
  DWORD dwTotalMemory;   // memory size
} DEVICE_INFO, *LPDEVICE_INFO;
#pragma pack(pop)

static_assert(sizeof(DEVICE_INFO) == 16);
