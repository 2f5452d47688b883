// The Options page's rules without windows (ui16/options_rules.h).
#include "ui16/options_rules.h"

#include <cstring>

namespace {

DWORD* Word(DEVICE_INFO* d, DWORD entry) {
  if (entry & OPTION_ENTRY_OPTION) return &d->dwOptions;
  if (entry & OPTION_ENTRY_DESTINATION) return &d->dwDestinations;
  if (entry & OPTION_ENTRY_SOURCE) return &d->dwSources;
  return nullptr;
}

void Add(std::vector<OPTION_ENTRY>* out, DWORD bits, DWORD category, DWORD installedWord, SHORT name, bool builtIn) {
  DWORD data = (bits & OPTION_ENTRY_BITS) | category;
  if (bits & installedWord) data |= OPTION_ENTRY_INSTALLED;
  out->push_back({data, name, builtIn});
}

}  // namespace

std::vector<OPTION_ENTRY> InstallableItems(const PRNINFO* info, const DEVICE_INFO& d) {
  std::vector<OPTION_ENTRY> out;
  if (!info) return out;
  // What the model has built in or fitted at the factory, and what can be
  // installed later: without the last the page could never add an item.
  const DWORD options = info->dwNativeOpt | info->dwPreOpt | info->dwAvailOpt;
  const DWORD destinations = info->dwNativeDst | info->dwPreDst | info->dwAvailDst;
  const DWORD sources = info->dwNativeSrc | info->dwPreSrc | info->dwAvailSrc;
  static const struct {
    DWORD bit;
    SHORT ids;
  } kBuiltIn[] = {{0x1, 2400}, {0x10, 2402}, {0x2, 2401}};
  DWORD shown = 0;
  for (const auto& row : kBuiltIn)
    if (options & row.bit) {
      Add(&out, row.bit, OPTION_ENTRY_OPTION, d.dwOptions, row.ids, true);
      shown |= row.bit;
    }
  // A model row of an option a built-in row shows would list it twice.
  for (int i = 0; info->lpOptions && i < info->nOptions; ++i)
    if ((info->lpOptions[i].dwBit & options) && !(info->lpOptions[i].dwBit & shown))
      Add(&out, info->lpOptions[i].dwBit, OPTION_ENTRY_OPTION, d.dwOptions, info->lpOptions[i].sidOption, false);
  for (int i = 0; info->lpOutputDest && i < info->nOutputDest; ++i)
    if (info->lpOutputDest[i].dwBit & destinations)
      Add(&out, info->lpOutputDest[i].dwBit, OPTION_ENTRY_DESTINATION, d.dwDestinations,
          info->lpOutputDest[i].sidDest, false);
  for (int i = 0; info->lpPaperSource && i < info->nPaperSource; ++i)
    if (info->lpPaperSource[i].dwBit & sources)
      Add(&out, info->lpPaperSource[i].dwBit, OPTION_ENTRY_SOURCE, d.dwSources, info->lpPaperSource[i].sidSource,
          false);
  return out;
}

DWORD SetItemInstalled(DEVICE_INFO* d, DWORD entry, bool install) {
  DWORD* word = Word(d, entry);
  if (!word) return entry;
  const DWORD bits = entry & OPTION_ENTRY_BITS;
  if (install) {
    *word |= bits;
    return entry | OPTION_ENTRY_INSTALLED;
  }
  *word &= ~bits;
  return entry & ~OPTION_ENTRY_INSTALLED;
}

void ApplyInstalledOptions(QLDEVMODE* r, const DEVICE_INFO& d, bool setupOpen, const char* collateWord) {
  if (d.dwOptions & DI_OPTION_DUPLEX) {
    r->dm.dmFields |= DM_DUPLEX;
    if (!setupOpen) r->dm.dmDuplex = 1;
  } else {
    r->dm.dmFields &= ~DM_DUPLEX;
    r->dm.dmDuplex = 0;
    r->gui.sBookletPrint = 0;
  }
  std::memset(r->gui.cCollatePJL, 0, sizeof r->gui.cCollatePJL);
  // A word that does not fit would go out cut, as another command.
  if ((d.dwOptions & DI_OPTION_COLLATE) && collateWord && std::strlen(collateWord) < sizeof r->gui.cCollatePJL)
    std::strcpy(r->gui.cCollatePJL, collateWord);
  r->gui.gui_info.DeviceInfo = d;
}
