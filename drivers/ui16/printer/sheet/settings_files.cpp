// Settings files on the sheet: restore, reload, refresh, save, save as and
// open. Every action that fails leaves the working record as it was (the
// reload refreshes the pages even then).
#include "settings_files.h"

#include <cstring>

#include "sheet.h"
#include "win/resource.h"
#include "ui16/defaults.h"
#include "ui16/ini_settings.h"
#include "ui16/printer_folder.h"
#include "ui16/printer_settings_file.h"
#include "ui16/settings_sections.h"
#include "ui16/trace.h"
#include "ui16/watermark_list.h"
#include "win/commdlg.h"
#include "win/strings.h"

namespace {

constexpr char kSettingsSection[] = "PrinterSettings";

int Pdl(const PROMPT* p) { return p->lpPrnInfo ? p->lpPrnInfo->sPDL : 0; }

// The record's run-time slots survive a rebuild or a read; the pages'
// working copy follows the record.
void SettleRecord(PROMPT* p, const STATE& state) {
  p->lpGuiInfo->State = state;
  if (p->lpPageQLDM) std::memcpy(p->lpPageQLDM, p->lpQLDM, sizeof(QLDEVMODE));
}

void MarkCaller(PROMPT* p, int slot) {
  if (KnownSlot(slot) && p->hWnd[slot]) MarkPage(p->hWnd[slot], p, slot, TRUE);
}

// The filter pairs of the file dialogs: the settings files, INI files and
// every file, each description followed by its pattern.
std::string Filter(const PROMPT* p, const char* iniPattern, std::string* extension) {
  char ext[16] = {}, text[3][128] = {};
  LoadStringA(p->hResource, 2420, ext, sizeof ext);
  for (int i = 0; i < 3; ++i) LoadStringA(p->hResource, UINT(2421 + i), text[i], sizeof text[i]);
  *extension = ext;
  std::string f;
  for (const std::string& part : {std::string(text[0]), "*." + *extension, std::string(text[1]),
                                  std::string(iniPattern), std::string(text[2]), std::string("*.*")})
    f += part + '\0';
  return f + '\0';
}

// The common Save or Open dialog over `owner`, in the printer folder, with
// the settings filters (the Save dialog asks before replacing a file and
// adds the settings extension).
bool AskFileName(const PROMPT* p, HWND owner, bool save, char* file, DWORD size) {
  std::string extension;
  const std::string filter = Filter(p, save ? "*.ini" : "*.INI", &extension);
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = file;
  ofn.nMaxFile = size;
  ofn.lpstrInitialDir = p->tcPrinterFolder;
  ofn.lpstrDefExt = save ? extension.c_str() : nullptr;
  ofn.Flags = save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  return (save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn)) != FALSE;
}

}  // namespace

bool ReadSettingsInto(PROMPT* p, const char* file) {
  const STATE state = p->lpGuiInfo->State;
  QLDEVMODE read = *p->lpQLDM;
  if (!ZRB_ReadDevModeFromFile(file, kSettingsSection, &read, p->bApplicationSettings, Pdl(p))) return false;
  *p->lpQLDM = read;
  SettleRecord(p, state);
  return true;
}

int RestoreDefaultSettings(PROMPT* p, int slot) {
  const STATE state = p->lpGuiInfo->State;
  GetDefaultDevMode(p->tcDeviceName, p->tcDeviceName, p->lpQLDM, TRUE);
  SettleRecord(p, state);
  RefreshAllPages(p, TRUE);
  MarkCaller(p, slot);
  return 1;
}

int LoadSettingsFile(PROMPT* p, int slot) {
  char path[260] = {};
  const int read = GetSettingsFilePath(p->tcDeviceName, path, sizeof path) && ReadSettingsInto(p, path) ? 1 : 0;
  SettleRecord(p, p->lpGuiInfo->State);
  RefreshAllPages(p, TRUE);
  MarkCaller(p, slot);
  return read;
}

void RefreshAllPages(PROMPT* p, BOOL changed) {
  for (int slot : {SLOT_PAPER, SLOT_CUSTOM_SIZES, SLOT_COLOUR, SLOT_WATERMARKS, SLOT_OVERLAYS, SLOT_FONTS,
                   SLOT_OPTIONS}) {
    if (!p->hWnd[slot]) continue;
    SendMessageA(p->hWnd[slot], SHEET_REFRESH_PAGE, 0, 0);
    p->bChanged[slot] = changed ? 1 : 0;
  }
}

int SaveSettingsFile(PROMPT* p) {
  char path[260] = {};
  if (!GetSettingsFilePath(p->tcDeviceName, path, sizeof path)) return 0;
  return ZRB_WriteDevModeToFile(path, p->lpQLDM, Pdl(p)) ? 1 : 0;
}

int SaveSettingsAs(PROMPT* p, HWND owner) {
  char file[260] = {};
  if (!AskFileName(p, owner, true, file, sizeof file)) return 0;
  if (!ZRB_WriteDevModeToFile(file, p->lpQLDM, Pdl(p))) return 0;
  BOOL whole = TRUE;
  if (p->lpDeviceInfo) whole &= ZRB_WriteDeviceInfoToFile(file, p->lpDeviceInfo);
  whole &= ZRB_WriteCustomSizesToFile(file, p->lpCustomSizes, p->lpCustomSizes ? p->sNumCustomSizes : 0);
  whole &= ZRB_WriteWatermarksToFile(file, p->watermarks.lpWatermarks,
                                     p->watermarks.lpWatermarks ? p->watermarks.sNumWatermarks : 0);
  if (p->tcFontSub) whole &= ZRB_WriteFontSubsToFile(file, p->tcFontSub, LONG(p->sFontSubSize));
  for (HWND page : p->hWnd)
    if (page && GetDlgItem(page, IDC_SETTINGS_SETS)) FillSettingsSetCombo(p, page);
  return whole ? 1 : 0;
}

int OpenSettingsFile(PROMPT* p, HWND owner) {
  char file[260] = {};
  if (!AskFileName(p, owner, false, file, sizeof file)) return 0;
  if (!IsSettingsFileOf(p, file) || !ReadSettingsInto(p, file)) return 0;
  RefreshAllPages(p, TRUE);
  MarkCaller(p, SLOT_SETTINGS);
  return 1;
}
