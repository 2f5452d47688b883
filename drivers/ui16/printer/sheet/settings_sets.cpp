// The settings-set list (box 1349): the printer's own settings file, the
// factory settings, and saved settings files of the printer folder, the
// driver's folder and the user's own folder of settings sets; loading the
// chosen one. Only files whose [PrinterSettings] names this model are
// listed. The user's folder replaces the shared temporary folder, which
// anybody may write into.
#include <cstring>
#include <string>

#include "settings_files.h"
#include "sheet.h"
#include "win/resource.h"
#include "ui16/driver_files.h"
#include "ui16/ini_settings.h"
#include "ui16/printer_folder.h"
#include "ui16/sheet_controls.h"
#include "ui16/trace.h"
#include "win/files.h"
#include "win/profile.h"
#include "win/strings.h"

namespace {

constexpr char kSettingsSection[] = "PrinterSettings";
// Room for the names of all sections of one file; names beyond it are cut off and not seen by
// IsSettingsFileOf.
constexpr int kSectionList = 2048;

// The extension comes without its dot, which the callers add. It is empty when the string cannot
// be loaded.
std::string Extension(const PROMPT* p) {
  char text[16] = {};
  LoadStringA(p->hResource, IDS_SETTINGS_EXTENSION, text, sizeof text);
  return text;
}

// The file-name part of a path.
std::string NamePart(const std::string& path) {
  // The colon counts as a separator too, so "C:model.xpi" gives "model.xpi"; a path with no
  // separator is returned whole.
  const size_t at = path.find_last_of("\\/:");
  return at == std::string::npos ? path : path.substr(at + 1);
}

std::string ModelFileName(const PROMPT* p) {
  const GUI_INFO& g = *p->lpGuiInfo;
  // The field may fill its whole array without an end, so the length is bounded by the array.
  return NamePart(std::string(g.tcXPIName, strnlen(g.tcXPIName, sizeof g.tcXPIName)));
}

// The folder of a code, and whether its files are ".INI" files; empty when
// the folder cannot be had.
std::string FolderOf(const PROMPT* p, int code, bool* ini) {
  *ini = code == SET_PRINTER_FOLDER_INI || code == SET_USER_FOLDER_INI;
  switch (code) {
    case SET_PRINTER_FOLDER:
    case SET_PRINTER_FOLDER_INI:
      return p->tcPrinterFolder;
    case SET_CORE_FOLDER: {
      char core[260] = {};
      if (!FindCoreFile(p->tcDeviceName, core)) return "";
      const std::string path = core;
      const size_t at = path.find_last_of('\\');
      // "C:\drv\core.dll" gives "C:\drv".
      return at == std::string::npos ? "" : path.substr(0, at);
    }
    case SET_USER_FOLDER:
    case SET_USER_FOLDER_INI: {
      char folder[260] = {};
      GetUserSettingsFolder(folder, sizeof folder);
      return folder;
    }
  }
  // The codes of the own file and the factory settings have no folder, so SettingsSetPath answers
  // an empty path for them.
  return "";
}

std::string OwnSettingsFile(const PROMPT* p) {
  char path[260] = {};
  return GetSettingsFilePath(p->tcDeviceName, path, sizeof path) ? path : "";
}

}  // namespace

// Tests for the section first and the model second. The order matters, because the model test
// alone would accept a file that has no such section.
bool IsSettingsFileOf(const PROMPT* p, const char* file) {
  char sections[kSectionList] = {};
  // With no section given, the call fills the buffer with the section names, each ended by a zero.
  const DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", sections, sizeof sections, file);
  bool found = false;
  // Steps from name to name: for "A" followed by "PrinterSettings", `at` goes 0, 2, 18. The bound
  // n - at keeps strnlen within what was filled.
  for (DWORD at = 0; at < n && sections[at];) {
    const char* name = sections + at;
    // This comparison heeds case, although the profile calls do not, so [printersettings] is not
    // accepted.
    if (lstrcmp(name, kSettingsSection) == 0) found = true;
    at += DWORD(strnlen(name, n - at)) + 1;
  }
  if (!found) return false;
  const std::string model = ModelFileName(p);
  char named[260] = {};
  // The model's own name is the default, so a file with the section but no XPI entry counts as
  // this model's.
  GetPrivateProfileStringA(kSettingsSection, "XPI", model.c_str(), named, sizeof named, file);
  return lstrcmp(named, model.c_str()) == 0;  // as exact as the reader
}

void GetUserSettingsFolder(LPSTR buffer, int size) {
  buffer[0] = '\0';
  char windows[260] = {};
  const UINT n = GetWindowsDirectoryA(windows, sizeof windows);
  // A result of at least the buffer's size is the length needed, not a path, so it counts as a
  // failure like 0.
  if (n == 0 || n >= sizeof windows) return;
  const std::string folder = std::string(windows) + "\\Application Data\\Velloran Imaging\\Settings Sets";
  // A folder that does not fit leaves the buffer empty instead of a shortened path that would name
  // another folder.
  if (int(folder.size()) >= size) return;
  lstrcpyn(buffer, folder.c_str(), size);
}

// Undoes what AddSettingsSetsFromFolder does to a file name: the item "Draft" with
// SET_USER_FOLDER_INI becomes "Draft.INI" in the user's folder.
std::string SettingsSetPath(const PROMPT* p, int code, const char* name) {
  bool ini = false;
  const std::string folder = FolderOf(p, code, &ini);
  // Names with separators, a drive colon or wildcards are refused, so the name can only be a
  // single file name in the folder.
  if (folder.empty() || !name || !name[0] || std::strpbrk(name, "\\/:*?\"<>|")) return "";
  return folder + "\\" + name + "." + (ini ? std::string("INI") : Extension(p));
}

void AddSettingsSetsFromFolder(PROMPT* p, HWND page, int code) {
  bool ini = false;
  const std::string folder = FolderOf(p, code, &ini);
  if (folder.empty()) return;
  const std::string own = OwnSettingsFile(p);
  const std::string pattern = folder + "\\*." + (ini ? std::string("INI") : Extension(p));
  WIN32_FIND_DATAA found{};
  HANDLE find = FindFirstFileA(pattern.c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    // `continue` in this loop goes on to FindNextFileA, so a skipped entry still advances the
    // search.
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const std::string name(found.cFileName, strnlen(found.cFileName, sizeof found.cFileName));
    const std::string path = folder + "\\" + name;
    // The printer's own file has a list entry of its own. Case is ignored, as Windows does for
    // file names.
    if (!own.empty() && lstrcmpi(path.c_str(), own.c_str()) == 0) continue;
    if (!IsSettingsFileOf(p, path.c_str())) continue;
    // Only the last extension goes: "Photo.v2.INI" is shown as "Photo.v2".
    const std::string shown = name.substr(0, name.find_last_of('.'));
    const LRESULT at = SendDlgItemMessageA(page, IDC_SETTINGS_SETS, CB_ADDSTRING, 0,
                                           reinterpret_cast<LPARAM>(shown.c_str()));
    // The code tells apart equal names from different folders. It is stored at the index the box
    // returned, which holds even if the box sorts its items.
    if (at >= 0) SendDlgItemMessageA(page, IDC_SETTINGS_SETS, CB_SETITEMDATA, WPARAM(at), code);
  } while (FindNextFileA(find, &found));
  FindClose(find);
}

// Pages without the box are left alone. The list is emptied first, so a refill after a save does
// not double the entries.
void FillSettingsSetCombo(PROMPT* p, HWND page) {
  if (!GetDlgItem(page, IDC_SETTINGS_SETS)) return;
  SendDlgItemMessageA(page, IDC_SETTINGS_SETS, CB_RESETCONTENT, 0, 0);
  for (int code : {SET_USER_FOLDER_INI, SET_USER_FOLDER, SET_CORE_FOLDER, SET_PRINTER_FOLDER})
    AddSettingsSetsFromFolder(p, page, code);
  for (auto [id, code] : {std::pair{IDS_SET_OWN_FILE, SET_OWN_FILE}, std::pair{IDS_SET_FACTORY, SET_FACTORY}}) {
    char text[128] = {};
    LoadStringA(p->hResource, UINT(id), text, sizeof text);
    const LRESULT at = SendDlgItemMessageA(page, IDC_SETTINGS_SETS, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    if (at >= 0) SendDlgItemMessageA(page, IDC_SETTINGS_SETS, CB_SETITEMDATA, WPARAM(at), code);
  }
  AddSettingsSetsFromFolder(p, page, SET_PRINTER_FOLDER_INI);
  SendDlgItemMessageA(page, IDC_SETTINGS_SETS, CB_SETCURSEL, 0, 0);
}

void LoadChosenSettingsSet(HWND page, PROMPT* p, int slot) {
  HWND box = GetDlgItem(page, IDC_SETTINGS_SETS);
  // A missing box and an empty selection both give a negative index, and then only the preview is
  // redrawn.
  const LRESULT at = box ? SendMessageA(box, CB_GETCURSEL, 0, 0) : CB_ERR;
  if (at >= 0) {
    const LONG code = LONG(SendMessageA(box, CB_GETITEMDATA, WPARAM(at), 0));
    if (code == SET_OWN_FILE) {
      LoadSettingsFile(p, slot);
    } else if (code == SET_FACTORY) {
      RestoreDefaultSettings(p, slot);
    } else {
      char name[260] = {};
      // The message takes no buffer size; the names fit because they were cut from a 260-byte file
      // name field or a 128-byte string.
      SendMessageA(box, CB_GETLBTEXT, WPARAM(at), reinterpret_cast<LPARAM>(name));
      const std::string path = SettingsSetPath(p, code, name);
      // When the file cannot be read the record is unchanged, so neither the refresh nor the
      // change mark follows.
      if (!path.empty() && ReadSettingsInto(p, path.c_str())) {
        RefreshAllPages(p, TRUE);
        MarkPage(page, p, slot, TRUE);
        // Makes the next SetResult write the current profile and screen names back to the settings
        // file, then clear the flag.
        p->bQuickRestore = 1;
      }
    }
  }
  RefreshBitmap(page, IDC_PREVIEW);
}
