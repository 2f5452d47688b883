// The stored form of one easy set: a name and a whole settings record. Six
// slots make one printer-data value "EasySet<n>" (n 0 to 5); slot k lies in
// value k / 6 at position k mod 6.
#pragma once

#include "ui16/settings_record.h"

#define EASYSET_NAME_SIZE 128
#define EASYSET_SLOTS_PER_VALUE 6
#define EASYSET_VALUE_COUNT 6
#define EASYSET_SLOT_COUNT (EASYSET_SLOTS_PER_VALUE * EASYSET_VALUE_COUNT)  // 36 slots
#define EASYSET_COUNTED_SLOTS 32  // the occupancy mask has a bit for these

#pragma pack(push, 1)
typedef struct tagEASYSETSLOT {
  char tcName[EASYSET_NAME_SIZE];  // 0
  QLDEVMODE DevMode;               // 128
} EASYSETSLOT, *LPEASYSETSLOT;
#pragma pack(pop)

static_assert(sizeof(EASYSETSLOT) == 2527);
#define EASYSET_VALUE_SIZE (EASYSET_SLOTS_PER_VALUE * sizeof(EASYSETSLOT))  // 15162 bytes
