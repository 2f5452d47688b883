// Easy sets: named whole copies of the settings record, kept per printer in
// the six printer-data values "EasySet0" to "EasySet5" (six slots of
// EASYSETSLOT each) and the occupancy mask "EasySetBitFlag" (bit k for slot
// k below 32). This is the storage and its slot rules; the sheet's pages
// hold one EASYSETS while they run.
#pragma once

#include "ui16/devmode.h"
#include "ui16/easy_set_slot.h"
#include "win/types.h"

#define REG_EASYSET_VALUE "EasySet%d"
#define REG_EASYSET_BITS "EasySetBitFlag"
#define EASYSET_FACTORY_DEFAULT "Factory Default"

struct EASYSETS {
  EASYSETSLOT slots[EASYSET_SLOT_COUNT];  // slot k of value k / 6 at position k mod 6
  DWORD dwEasySetBits = 0;
  bool bEasySetsChanged = false;
};

// What a typed name means (ClassifyEasySetName).
enum EasySetNameKind {
  kEasySetsFull = 0,       // every counted slot is used
  kEasySetNameTaken = 2,   // a stored set has this name (the slot is answered)
  kEasySetNameReserved = 3,  // the factory default's name
  kEasySetNameNew = 4,
};

// Reads the printer's six values and the mask. A value of any size but
// 15162 bytes is left out (its slots stay free, traced); names are
// terminated inside their field. A mask that is not 4 bytes is recomputed
// from the names. Answers the number of slots with a name.
int ReadEasySets(LPCSTR printer, EASYSETS* sets);

// Writes the six values in order; stops at the first failed write. Answers
// EASYSET_COUNTED_SLOTS when all were written, 0 otherwise.
int WriteEasySets(LPCSTR printer, const EASYSETS* sets);

// Recomputes the mask from the names, stores it and answers whether any bit
// is set.
bool WriteEasySetBits(LPCSTR printer, EASYSETS* sets);

// When the sets changed: clears the flag and writes the values and the mask.
void FlushEasySets(LPCSTR printer, EASYSETS* sets);

// The lowest free counted slot, or -1 when all 32 are used.
int FindFreeEasySlot(const EASYSETS* sets);

// Classifies a typed name; *slot is the slot of a taken name, else -1.
// Names compare case-sensitively.
EasySetNameKind ClassifyEasySetName(const EASYSETS* sets, LPCSTR name, int* slot);

// Stores `record` under `name` in `slot`, or in the first free slot of all
// 36 when slot is -1. Answers the slot, -1 when none is free or the slot is
// out of range. The name is cut to its field; the record is stored without
// its run-time slots.
int SaveEasySet(EASYSETS* sets, int slot, LPCSTR name, const QLDEVMODE* record);

// Frees a slot (its name emptied).
void DeleteEasySet(EASYSETS* sets, int slot);

// Copies a stored set over the working record, keeping the working record's
// identity (printer name, model file and the run-time slots). Answers false,
// leaving the record untouched, for a free slot, a slot out of range or a
// stored record that is not this build's.
bool CopyEasySetRecord(const EASYSETS* sets, int slot, QLDEVMODE* working);
