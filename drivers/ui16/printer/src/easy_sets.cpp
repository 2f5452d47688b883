// Easy-set storage in printer data and its slot rules.
#include "ui16/easy_sets.h"

#include <cstdio>
#include <cstring>

#include "ui16/printer_values.h"
#include "ui16/trace.h"
#include "win/errors.h"
#include "win/registry.h"

namespace {

// DrvSetPrinterData takes non-const strings, so the const of printer and value names is cast away
// here at the call.
LPSTR Writable(LPCSTR s) { return const_cast<LPSTR>(s); }

bool InRange(int slot) { return slot >= 0 && slot < EASYSET_SLOT_COUNT; }
// The name is the sole mark of use: an empty first byte makes the slot free, whatever its record
// holds.
bool Used(const EASYSETSLOT& s) { return s.tcName[0] != '\0'; }

struct ValueName {
  char text[16];
  explicit ValueName(int value) { std::snprintf(text, sizeof text, REG_EASYSET_VALUE, value); }
};

// Bit k stands for slot k, among the counted slots alone. With slots 0 and 2 in use the mask is 1
// | 4 = 5; a used slot beyond the counted ones leaves no trace in it.
DWORD MaskOf(const EASYSETS* sets) {
  DWORD bits = 0;
  for (int k = 0; k < EASYSET_COUNTED_SLOTS; ++k)
    if (Used(sets->slots[k])) bits |= DWORD(1) << k;
  return bits;
}

}  // namespace

// Each stored value holds a block of EASYSET_SLOTS_PER_VALUE slots. A value that is missing or of
// the wrong size leaves its block empty and the rest are still read. The result counts the named
// slots of the whole table, so it can exceed the number of bits in the mask.
int ReadEasySets(LPCSTR printer, EASYSETS* sets) {
  std::memset(sets->slots, 0, sizeof sets->slots);
  for (int v = 0; v < EASYSET_VALUE_COUNT; ++v) {
    const ValueName name(v);
    DWORD type = 0, stored = 0;
    // Passing no buffer asks for the size alone, so the size can be checked before anything is
    // written into the slots.
    if (w9xGetPrinterData(printer, name.text, &type, nullptr, 0, &stored) != ERROR_SUCCESS || stored == 0) continue;
    if (stored != EASYSET_VALUE_SIZE) {
      Tracef(2, "WARNING: %s of '%s' is not a whole easy-set value; left out.\n", name.text, printer);
      continue;
    }
    auto* block = reinterpret_cast<BYTE*>(&sets->slots[v * EASYSET_SLOTS_PER_VALUE]);
    DWORD got = 0;
    if (w9xGetPrinterData(printer, name.text, &type, block, EASYSET_VALUE_SIZE, &got) != ERROR_SUCCESS) {
      // A failed read may have written part of the block; clearing it again keeps half a record
      // from passing as a used slot.
      std::memset(block, 0, EASYSET_VALUE_SIZE);
      continue;
    }
  }
  int count = 0;
  for (EASYSETSLOT& s : sets->slots) {
    // A stored name may fill its field without a terminator, and ClassifyEasySetName runs strcmp
    // over it.
    s.tcName[EASYSET_NAME_SIZE - 1] = '\0';
    if (Used(s)) ++count;
  }
  DWORD type = 0, got = 0, bits = 0;
  // The stored mask counts if it is exactly one DWORD; otherwise it is rebuilt from the names just
  // read.
  if (w9xGetPrinterData(printer, REG_EASYSET_BITS, &type, reinterpret_cast<LPBYTE>(&bits), sizeof bits, &got) ==
          ERROR_SUCCESS &&
      got == sizeof bits)
    sets->dwEasySetBits = bits;
  else
    sets->dwEasySetBits = MaskOf(sets);
  sets->bEasySetsChanged = false;
  return count;
}

// Empty slots are written too, so a deleted set is overwritten in the store. The first failure
// ends the loop with 0 and leaves the earlier values written; success returns a constant, not the
// number of sets in use.
int WriteEasySets(LPCSTR printer, const EASYSETS* sets) {
  for (int v = 0; v < EASYSET_VALUE_COUNT; ++v) {
    const ValueName name(v);
    const auto* block = reinterpret_cast<const BYTE*>(&sets->slots[v * EASYSET_SLOTS_PER_VALUE]);
    const DWORD rc = DrvSetPrinterData(Writable(printer), Writable(name.text), REG_BINARY, const_cast<LPBYTE>(block),
                                       EASYSET_VALUE_SIZE);
    if (rc != ERROR_SUCCESS) {
      Tracef(2, "ERROR: SetPrinterData(%s) failed.  error=%ld\n", name.text, rc);
      return 0;
    }
  }
  return EASYSET_COUNTED_SLOTS;
}

// The mask is rebuilt from the names first, which also refreshes the copy that FindFreeEasySlot
// reads. The result tells whether a counted slot is in use, not whether the store succeeded.
bool WriteEasySetBits(LPCSTR printer, EASYSETS* sets) {
  sets->dwEasySetBits = MaskOf(sets);
  DrvSetPrinterData(Writable(printer), Writable(REG_EASYSET_BITS), REG_BINARY,
                    reinterpret_cast<LPBYTE>(&sets->dwEasySetBits), sizeof sets->dwEasySetBits);
  return sets->dwEasySetBits != 0;
}

void FlushEasySets(LPCSTR printer, EASYSETS* sets) {
  if (!sets->bEasySetsChanged) return;
  sets->bEasySetsChanged = false;
  WriteEasySets(printer, sets);
  WriteEasySetBits(printer, sets);
}

// This reads the mask, not the names: SaveEasySet and DeleteEasySet leave the mask alone, so their
// effect shows here after WriteEasySetBits.
int FindFreeEasySlot(const EASYSETS* sets) {
  for (int k = 0; k < EASYSET_COUNTED_SLOTS; ++k)
    if ((sets->dwEasySetBits & (DWORD(1) << k)) == 0) return k;
  return -1;
}

EasySetNameKind ClassifyEasySetName(const EASYSETS* sets, LPCSTR name, int* slot) {
  *slot = -1;
  // A full table is reported before the name is looked at, so even a reserved or existing name
  // then gives kEasySetsFull and slot -1.
  if (FindFreeEasySlot(sets) < 0) return kEasySetsFull;
  if (std::strcmp(name, EASYSET_FACTORY_DEFAULT) == 0) return kEasySetNameReserved;
  for (int k = 0; k < EASYSET_SLOT_COUNT; ++k)
    if (Used(sets->slots[k]) && std::strcmp(sets->slots[k].tcName, name) == 0) {
      *slot = k;
      return kEasySetNameTaken;
    }
  return kEasySetNameNew;
}

// Slot -1 asks for the first unnamed slot; if there is none it stays -1 and the range check below
// refuses it. An over-long name is cut to fit its field. The changed flag is left to the caller.
int SaveEasySet(EASYSETS* sets, int slot, LPCSTR name, const QLDEVMODE* record) {
  if (slot == -1)
    for (int k = 0; k < EASYSET_SLOT_COUNT && slot == -1; ++k)
      if (!Used(sets->slots[k])) slot = k;
  if (!InRange(slot) || name == nullptr || name[0] == '\0' || record == nullptr) return -1;
  EASYSETSLOT& s = sets->slots[slot];
  std::memset(s.tcName, 0, sizeof s.tcName);
  std::strncpy(s.tcName, name, sizeof s.tcName - 1);
  s.DevMode = *record;
  ClearRunTimeSlots(&s.DevMode);
  return slot;
}

// Clearing the name is enough to free the slot; its old record stays behind until the next save.
void DeleteEasySet(EASYSETS* sets, int slot) {
  if (InRange(slot)) std::memset(sets->slots[slot].tcName, 0, sizeof sets->slots[slot].tcName);
}

bool CopyEasySetRecord(const EASYSETS* sets, int slot, QLDEVMODE* working) {
  if (!InRange(slot) || !Used(sets->slots[slot])) return false;
  const QLDEVMODE& stored = sets->slots[slot].DevMode;
  const char* why = nullptr;
  if (!IsValidDevMode(&stored, &why)) {
    Tracef(2, "WARNING: easy set %d is no settings record of this build (%s).\n", slot, why);
    return false;
  }
  // The merge is built in a copy, so the working record changes in one step and is untouched on
  // each false return.
  QLDEVMODE merged = stored;
  // Device name, model file and run-time slots belong to the printer in use, so they are taken
  // from the working record and not from the set.
  std::memcpy(merged.dm.dmDeviceName, working->dm.dmDeviceName, sizeof merged.dm.dmDeviceName);
  std::memcpy(GuiInfo(&merged)->tcXPIName, GuiInfo(working)->tcXPIName, sizeof GuiInfo(working)->tcXPIName);
  CopyRunTimeSlots(GuiInfo(&merged), GuiInfo(working));
  *working = merged;
  return true;
}
