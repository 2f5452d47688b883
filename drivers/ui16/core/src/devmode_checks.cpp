// The checks of a build's settings record and its run-time slots, written
// once over the build's sizes and its CopyRunTimeSlots.
#include "ui16/devmode.h"

#define UI16_TEXT_OF(x) #x
#define UI16_TEXT(x) UI16_TEXT_OF(x)

bool IsValidDevMode(const QLDEVMODE* r, const char** why) {
  const char* failed = nullptr;
  if (r == nullptr)
    failed = "no record";
  else if (DWORD(r->dm.dmSize) + r->dm.dmDriverExtra < QLDEVMODE_SIZE)
    failed = "dmSize + dmDriverExtra below " UI16_TEXT(QLDEVMODE_SIZE);
  else if (r->gui.ulVersion != QL_PRIVATE_VERSION)
    failed = "ulVersion is not 0xCACA0001";
  else if (r->gui.gui_info.OEMData.ulOEMOffset != QL_OEM_OFFSET)
    failed = "ulOEMOffset is not " UI16_TEXT(QL_OEM_OFFSET);
  else if (r->gui.gui_info.OEMData.ulOEMSize != QL_OEM_SIZE)
    failed = "ulOEMSize is not " UI16_TEXT(QL_OEM_SIZE);
  if (why != nullptr) *why = failed;
  return failed == nullptr;
}

void ClearRunTimeSlots(QLDEVMODE* r) {
  static const GUI_INFO kNoSlots{};
  CopyRunTimeSlots(GuiInfo(r), &kNoSlots);
}
