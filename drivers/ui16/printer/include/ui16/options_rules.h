// The rules of the Options page that need no window: the installable items
// a model lists (built-in option rows first, then the model's options,
// destinations and sources) with their entry data, installing and removing
// one, and what applying the installed options does to the settings record.
#pragma once

#include <vector>

#include "ui16/settings_record.h"
#include "ui16/xpi.h"

// Entry data: the item's bits (0 to 27), its category and the installed bit.
#define OPTION_ENTRY_BITS 0x0FFFFFFFu
#define OPTION_ENTRY_SOURCE 0x10000000u
#define OPTION_ENTRY_DESTINATION 0x20000000u
#define OPTION_ENTRY_OPTION 0x40000000u
#define OPTION_ENTRY_INSTALLED 0x80000000u

struct OPTION_ENTRY {
  DWORD data;     // as above
  SHORT sidName;  // the language module's string (built-in rows) or the model's
  bool builtIn;   // name from the language module
};
// The items of list 1401 in order, marked installed from `installed`.
std::vector<OPTION_ENTRY> InstallableItems(const PRNINFO* info, const DEVICE_INFO& installed);
// Sets or clears an entry's bits in its category's word; answers the
// entry's new data.
DWORD SetItemInstalled(DEVICE_INFO* installed, DWORD entry, bool install);

// Applying the installed options to a record (not for application
// settings): the duplex unit puts DM_DUPLEX into dmFields (and dmDuplex 1
// unless the Setup page is open); without it duplex and booklet are off.
// Without collation support cCollatePJL is emptied; with it it takes the
// model's collation word when that fits its 12 bytes (else it is emptied).
// The installed options are copied into the record's DeviceInfo.
void ApplyInstalledOptions(QLDEVMODE* record, const DEVICE_INFO& installed, bool setupOpen, const char* collateWord);
