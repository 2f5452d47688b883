// The sheet state record: filled from the caller's record, the language
// module, the model and the printer's stored values (GetPrompt), and
// released with everything it owns (FreePrompt).
#include <cstring>
#include <new>

#include "dialog_parts.h"
#include "sheet.h"
#include "ui16/driver_files.h"
#include "ui16/language_module.h"
#include "ui16/page_start.h"
#include "ui16/printer_folder.h"
#include "ui16/printer_settings_file.h"
#include "ui16/printer_values.h"
#include "ui16/quillon_section.h"
#include "ui16/stored_values.h"
#include "ui16/trace.h"
#include "ui16/watermark_list.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/handles.h"
#include "win/profile.h"
#include "win/strings.h"
#include "win/windowsx.h"

namespace {

// The pointer comes in by reference, so the field itself is cleared after the release and a second
// call finds null and does nothing.
template <class T>
void FreeBlock(T*& block) {
  if (block) GlobalFreePtr(block);
  block = nullptr;
}

// Works like FreeBlock for GDI objects. The object must no longer be selected into a device
// context, because GDI does not delete one in use.
template <class T>
void DeleteObjectOf(T& object) {
  if (object) DeleteObject(object);
  object = nullptr;
}

// Runs first, since the later steps pass on lpPrnInfo or test it. It stays null when the model
// file cannot be opened, and the state is still built.
void ReadModel(PROMPT* p) {
  p->hXPI = OpenXPI(p->tcDeviceName);
  p->lpPrnInfo = p->hXPI != HFILE_ERROR ? GetXPIinfo(p->hXPI) : nullptr;
  GetPrinterFolder(p->tcDeviceName, p->tcPrinterFolder, sizeof p->tcPrinterFolder);
  const int pdl = p->lpPrnInfo ? p->lpPrnInfo->sPDL : 0;
  // The INI defaults are taken over on the answer 1 alone; any other answer leaves the stored
  // values as they are.
  if (CreateSettingsFile(p->tcDeviceName, p->lpQLDM, pdl) == 1) {
    char ini[260] = {};
    if (FindIniFile(p->tcDeviceName, ini)) GetDefaultsFromINI(p->tcDeviceName, ini, p->hXPI, p->lpPrnInfo);
  }
}

// A missing language module is traced but does not stop GetPrompt; hResource then stays null.
void ReadLanguage(PROMPT* p) {
  NLS_CHOICE choice{};
  p->hResource = LoadNLS(p->tcDeviceName, &choice);
  if (!p->hResource) Tracef(0, "ERROR: Unable to load NLS file\n");
  lstrcpyn(p->tcHelpFile, choice.tcHelpFile, sizeof p->tcHelpFile);
  // An empty tcDot in the choice keeps the text the state already has.
  if (choice.tcDot[0]) lstrcpyn(p->tcDot, choice.tcDot, sizeof p->tcDot);
  p->sLanguage = choice.sLanguage;
  p->sSubLanguage = choice.sSubLanguage;
}

// Needs lpPrnInfo from ReadModel and lpDM from GetPrompt, which it reads for the paper size.
void ReadStoredLists(PROMPT* p) {
  const char* device = p->tcDeviceName;
  ReadSheetFonts(p, p->lpPrnInfo && p->lpPrnInfo->sNumResidentFonts > 0);
  p->lpDeviceInfo = GetDeviceInfo(device, p->lpPrnInfo);
  p->sNumCustomSizes = SHORT(GetCustomSizes(device, p->lpPrnInfo, &p->lpCustomSizes));
  p->sNumForms = SHORT(GetForms(device, &p->lpForms));
  p->bScaled = p->lpPrnInfo && GetScaledPaperSize(p->lpPrnInfo, p->lpDM->dmPaperSize) > 0;
}

void ReadDriverFiles(PROMPT* p) {
  const char* device = p->tcDeviceName;
  // An empty path stands for a file that was not found, whatever the search left in the buffer.
  if (!FindDependentFile(device, "RenderLib", "IME.DLL", p->tcRenderLib)) p->tcRenderLib[0] = '\0';
  if (!FindDependentFile(device, "OverlayOcm", "OVL.DLL", p->tcOverlayOcm)) p->tcOverlayOcm[0] = '\0';
  char ini[260] = {};
  if (!FindIniFile(device, ini)) return;
  // Any nonzero number becomes 1: AllowExtra=5 gives 1, a missing entry gives 0.
  p->bAllowExtra = SHORT(GetPrivateProfileIntA("PrinterDriver", "AllowExtra", 0, ini) ? 1 : 0);
  p->bAllowEditDevmode = SHORT(GetPrivateProfileIntA("PrinterDriver", "AllowEditDEVMODE", 0, ini) ? 1 : 0);
}

// The easy sets and the pages' working copy; a failed allocation leaves
// the field null, and every user tests it.
void AllocateWorkingBlocks(PROMPT* p) {
  p->lpEasySets = new (std::nothrow) EASYSETS{};
  // Without the easy sets the working copy is not tried either, so both fields are null together.
  if (!p->lpEasySets) return;
  p->lpPageQLDM = new (std::nothrow) QLDEVMODE{};
  if (p->lpPageQLDM) std::memcpy(p->lpPageQLDM, p->lpQLDM, sizeof(QLDEVMODE));
}

}  // namespace

// The record holds a slot of the handle table, not a plain pointer, so it must be resolved before
// use.
PROMPT* PromptOfRecord(const QLDEVMODE* record) {
  return record ? mfp::ResolveSlotAs<PROMPT>(record->gui.gui_info.State.lpPrompt) : nullptr;
}

// The device name comes from `source`, while the state's pointers lead into `record`, which must
// therefore outlive the state. Null is returned only when the state itself cannot be allocated.
PROMPT* GetPrompt(QLDEVMODE* source, QLDEVMODE* record) {
  auto* p = new (std::nothrow) PROMPT{};
  if (!p) {
    Tracef(0, "ERROR: MALLOC(prompt) failed\n");
    return nullptr;
  }
  p->rules = &kPrinterSheetRules;
  // The device name of the record may fill its 32 bytes without an end.
  std::memcpy(p->tcDeviceName, source->dm.dmDeviceName, strnlen(source->dm.dmDeviceName, CCHDEVICENAME));
  // Four views of one record. They are set before ReadModel, which already hands lpQLDM on.
  p->lpQLDM = record;
  p->lpDM = &record->dm;
  p->lpGui = &record->gui;
  p->lpGuiInfo = &record->gui.gui_info;
  ReadModel(p);
  ReadLanguage(p);

  LoadSheetCursors(p);

  ReadStoredLists(p);
  BindDialogParts(p);
  ReadModelPictures(p);
  GetScreen(p->tcDeviceName, p->tcCurrentScreenName, sizeof p->tcCurrentScreenName);
  GetProfile(p->tcDeviceName, p->tcCurrentProfileName, sizeof p->tcCurrentProfileName);
  // Old and current names start out equal; SetResult makes them equal again at each commit.
  lstrcpy(p->tcOldScreenName, p->tcCurrentScreenName);
  lstrcpy(p->tcOldProfileName, p->tcCurrentProfileName);
  SettleFolderField(p->tcDeviceName, p->lpGuiInfo->tcOverlayDir, sizeof p->lpGuiInfo->tcOverlayDir);
  ReadDriverFiles(p);

  // Taken after the overlay folder is settled, so the committed copy starts with the settled
  // value.
  std::memcpy(p->AppliedGui, p->lpGui, sizeof p->AppliedGui);
  // Points into the AppliedGui array of the same state, so it is not released on its own.
  p->lpAppliedGuiInfo = &reinterpret_cast<DDIGUIINFO*>(p->AppliedGui)->gui_info;
  if (p->lpDeviceInfo) {
    p->AppliedDeviceInfo = *p->lpDeviceInfo;
    std::memcpy(&p->lpGuiInfo->DeviceInfo, p->lpDeviceInfo, sizeof(DEVICE_INFO));
  }
  p->sView = 1;
  // Comes last because the working copy is taken from the record, which must be complete by then,
  // device information included.
  AllocateWorkingBlocks(p);
  return p;
}

void FreePrompt(PROMPT* p) {
  if (!p) return;
  FreeSheetBase(p);
  FreeDialogParts(p);
  FreeBlock(p->lpCustomSizes);
  // The old bitmap goes back first: hBitmap cannot be deleted below while hdcMem still has it
  // selected.
  if (p->hdcMem && p->hOldBitmap) SelectObject(p->hdcMem, p->hOldBitmap);
  for (HDC* dc : {&p->hdcPreview, &p->hdcMem}) {
    if (*dc) DeleteDC(*dc);
    *dc = nullptr;
  }
  // The device contexts are gone by now, so no pen or brush is still selected into one of them.
  for (HPEN* pen : {&p->hPen3DFACE, &p->hPenBlack, &p->hPenBlackDot, &p->hPenWhite, &p->hPenDark, &p->hPenMedium,
                    &p->hPenLight, &p->hPenBlue, &p->hPenGreen, &p->hPenYellow, &p->hPenRed})
    DeleteObjectOf(*pen);
  // The white brush is the stock one.
  for (HBRUSH* brush : {&p->hBrush3DFACE, &p->hBrushDark, &p->hBrushMedium, &p->hBrushLight, &p->hBrushBlue,
                        &p->hBrushGreen, &p->hBrushYellow, &p->hBrushRed})
    DeleteObjectOf(*brush);
  for (HBITMAP* bitmap : {&p->hBitmap, &p->hBitmapLogo, &p->hBitmapPrinter}) DeleteObjectOf(*bitmap);
  DeleteObjectOf(p->hFont);
  DeleteObjectOf(p->hFontWM);
  FreePreviewDrawing(&p->preview);
  // The easy-set blocks and the working copy belong to the state too.
  delete p->lpEasySets;
  // May be null after a failed allocation, which delete accepts.
  delete p->lpPageQLDM;
  delete p;
}
