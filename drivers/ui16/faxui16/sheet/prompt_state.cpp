// The sheet state record: filled from the caller's record, the language
// module, the model and the printer's stored values (GetPrompt), and
// released with everything it owns (FreePrompt).
#include <cstring>
#include <new>

#include "faxrec/store.h"
#include "previews.h"
#include "sheet.h"
#include "ui16/filewrap.h"
#include "ui16/nls.h"
#include "ui16/page_start.h"
#include "ui16/printer_values.h"
#include "ui16/stored_values.h"
#include "ui16/trace.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/gdi.h"
#include "win/handles.h"
#include "win/strings.h"
#include "win/windowsx.h"

namespace {

// A copy of `size` bytes in a new zero-filled block.
template <class T>
T* CopyBlock(const void* from, size_t size) {
  auto* block = static_cast<T*>(GlobalAllocPtr(GHND, size));
  if (block) std::memcpy(block, from, size);
  return block;
}

// The user's cover-page settings hung on the caller's GUI block, and a copy
// of them on the working copy's.
void HangCoverPages(PROMPT* p) {
  auto* cover = static_cast<FAXCOVERPAGEINFO*>(
      GetRegistryBINARY(HKEY_CURRENT_USER, FAX_KEY, FAX_VALUE_COVERPAGEUI, sizeof(FAXCOVERPAGEINFO)));
  if (!cover) return;
  if (cover->sCOVERPAGEIMAGEZOOM == 0) {
    cover->sCOVERPAGEIMAGEZOOM = 100;
    cover->sCOVERPAGEIMAGEX = 50;
    cover->sCOVERPAGEIMAGEY = 50;
  }
  p->lpGuiInfo->FaxCoverPageInfo = mfp::RegisterTypedSlot(cover);
  auto* copy = CopyBlock<FAXCOVERPAGEINFO>(cover, sizeof *cover);
  p->ZRB_lpGuiInfo->FaxCoverPageInfo = copy ? mfp::RegisterTypedSlot(copy) : 0;
}

void ReadModel(PROMPT* p) {
  const char* device = p->tcDeviceName;
  p->hXPI = OpenXPI(device);
  p->lpPrnInfo = p->hXPI != HFILE_ERROR ? GetXPIinfo(p->hXPI) : nullptr;
  p->lpDeviceInfo = GetDeviceInfo(device, p->lpPrnInfo);
  if (p->lpDeviceInfo) std::memcpy(&p->lpGuiInfo->DeviceInfo, p->lpDeviceInfo, sizeof(DEVICE_INFO));
  p->sNumForms = SHORT(GetForms(device, &p->lpForms));
  p->bScaled = p->lpPrnInfo && GetScaledPaperSize(p->lpPrnInfo, p->lpDM->dmPaperSize) > 0;
  ReadModelPictures(p);
}

// The block a slot names, freed with the slot (slots of the packed GUI
// block are read and written by value).
template <class T>
void ReleaseBlockSlot(DWORD slot) {
  if (auto* block = mfp::ResolveSlotAs<T>(slot)) GlobalFreePtr(block);
  mfp::ReleaseSlot(slot);
}

template <class T>
void FreeBlock(T*& block) {
  if (block) GlobalFreePtr(block);
  block = nullptr;
}

}  // namespace

FAXCOVERPAGEINFO* CoverPageOf(const GUI_INFO* gui) {
  return gui ? mfp::ResolveSlotAs<FAXCOVERPAGEINFO>(gui->FaxCoverPageInfo) : nullptr;
}

PROMPT* PromptOfRecord(const QLDEVMODE* record) {
  return record ? mfp::ResolveSlotAs<PROMPT>(record->gui.gui_info.State.lpPrompt) : nullptr;
}

PROMPT* GetPrompt(QLDEVMODE* record) {
  auto* p = new (std::nothrow) PROMPT{};
  if (!p) {
    Tracef(0, "ERROR: MALLOC(prompt) failed\n");
    return nullptr;
  }
  // The device name of the record may fill its 32 bytes without an end.
  std::memcpy(p->tcDeviceName, record->dm.dmDeviceName, strnlen(record->dm.dmDeviceName, CCHDEVICENAME));
  p->hResource = LoadNLS(p->tcDeviceName, p->tcHelpFile, sizeof p->tcHelpFile, p->tcDot, sizeof p->tcDot);
  if (!p->hResource) Tracef(0, "ERROR: Unable to load NLS file\n");

  p->lpQLDM = record;
  p->lpDM = &record->dm;
  p->lpGui = &record->gui;
  p->lpGuiInfo = &record->gui.gui_info;
  p->ZRB_lpDM = CopyBlock<DEVMODE>(&record->dm, QL_PUBLIC_SIZE);
  p->ZRB_lpGui = CopyBlock<DDIGUIINFO>(&record->gui, QL_DRIVEREXTRA);
  if (!p->ZRB_lpDM || !p->ZRB_lpGui) {
    Tracef(0, "ERROR: MALLOC(prompt) failed\n");
    FreePrompt(p);
    return nullptr;
  }
  p->ZRB_lpGuiInfo = &p->ZRB_lpGui->gui_info;
  p->ZRB_lpGuiInfo->FaxCoverPageInfo = 0;  // the working copy gets a block of its own
  p->ZRB_lpGuiInfo->SenderUserInfo = 0;

  p->rules = &kFaxSheetRules;
  LoadSheetCursors(p);

  if (!p->lpGuiInfo->tcModelName[0]) GetModelName(p->tcDeviceName, p->lpGuiInfo->tcModelName);
  UINT n = GetSystemDirectoryA(p->DriverPath, sizeof p->DriverPath - 1);
  if (n > 0 && n < sizeof p->DriverPath - 1) lstrcat(p->DriverPath, "\\");

  const DDIGUIINFO& g = record->gui;
  p->sFrontCoverSize = g.sFrontPaperSize;
  p->sBackCoverSize = g.sBackPaperSize;
  p->sFitPaperSize = g.sScaleTarget;
  p->lNup = g.lPagesPerSheet;
  p->lPaperSize = record->dm.dmPaperSize;
  p->sDuplex = record->dm.dmDuplex;
  p->sFrontTray = g.sFrontBin;
  p->sBackTray = g.sBackBin;

  HangCoverPages(p);
  ReadSheetFonts(p, true);
  ReadModel(p);
  GetScreen(p->tcDeviceName, p->tcCurrentScreenName);
  GetProfile(p->tcDeviceName, p->tcCurrentProfileName);
  lstrcpy(p->tcOldScreenName, p->tcCurrentScreenName);
  lstrcpy(p->tcOldProfileName, p->tcCurrentProfileName);
  SettleFolderField(p->tcDeviceName, p->lpGuiInfo->tcDir, sizeof p->lpGuiInfo->tcDir);
  p->bAllowEditDevmode = p->bAllowExtra = 1;
  return p;
}

void ReleaseSheetBlocks(PROMPT* p) {
  FreeAddressPage(p);
  for (GUI_INFO* gui : {p->ZRB_lpGuiInfo, p->lpGuiInfo}) {
    if (!gui) continue;
    ReleaseBlockSlot<FAXCOVERPAGEINFO>(gui->FaxCoverPageInfo);
    gui->FaxCoverPageInfo = 0;
    ReleaseBlockSlot<USERINFO>(gui->SenderUserInfo);
    gui->SenderUserInfo = 0;
  }
}

void FreePrompt(PROMPT* p) {
  if (!p) return;
  FreePreviewObjects(p);
  FreeSheetBase(p);
  FreeBlock(p->ZRB_lpDM);
  FreeBlock(p->ZRB_lpGui);
  delete p;
}
