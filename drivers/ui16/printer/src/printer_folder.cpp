// The printer folder and the settings file's name and path.
#include "ui16/printer_folder.h"

#include <cstring>
#include <string>

#include "ui16/printer_values.h"
#include "ui16/trace.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/registry.h"

namespace {

// Finds the printer's folder and the settings file inside it, and makes names fit for the file
// system. GetSettingsFilePath joins the folder from GetPrinterFolder, which also creates it, with
// the name kept in the printer data, and accepts that name only if it has no path parts. The path
// functions report failure with an empty buffer, so callers can test the first character.
LPSTR Writable(LPCSTR s) { return const_cast<LPSTR>(s); }

// A name taken from printer data is used only when it names a file directly
// in the printer folder.
bool IsPlainFileName(const char* name) {
  if (name[0] == '\0' || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  return std::strpbrk(name, "\\/:") == nullptr;
}

}  // namespace

int GetSettingsFileName(LPCSTR printer, LPSTR buffer, DWORD size, LPDWORD needed) {
  DWORD type = 0, stored = 0;
  if (buffer == nullptr || size == 0) return 0;
  buffer[0] = '\0';
  // One byte is kept back, so the answer is terminated whatever is stored.
  const DWORD rc = w9xGetPrinterData(printer, REG_SETTINGS_FILE, &type, reinterpret_cast<LPBYTE>(buffer), size - 1,
                                     &stored);
  // Set before the result is checked, so a caller whose buffer was too small still learns the
  // reported size.
  if (needed != nullptr) *needed = stored;
  if (rc != ERROR_SUCCESS) {
    buffer[0] = '\0';
    return 0;
  }
  buffer[stored < size ? stored : size - 1] = '\0';
  return 1;
}

DWORD SetSettingsFileName(LPCSTR printer, LPCSTR name) {
  return DrvSetPrinterData(Writable(printer), Writable(REG_SETTINGS_FILE), REG_SZ,
                           reinterpret_cast<LPBYTE>(Writable(name)), DWORD(std::strlen(name) + 1));
}

// Replaces characters in place, so the length stays the same: "A/B:C" becomes "A-B C". At most
// `max` characters are looked at.
void MakeValidFileName(LPSTR text, int max) {
  bool onlyDots = true;
  for (int i = 0; i < max && text[i] != '\0'; ++i) {
    char& c = text[i];
    switch (c) {
      case '"': c = '\''; break;
      case '*': case ':': case '?': case '|': c = ' '; break;
      case '/': case '\\': c = '-'; break;
      case '<': c = '('; break;
      case '>': c = ')'; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    if (c != '.' && c != ' ') onlyDots = false;
  }
  // A name of only dots and blanks, or an empty one, would name no folder of its own, so it
  // becomes "_". That takes two bytes, hence the check of `max`.
  if (onlyDots && max >= 2) std::strcpy(text, "_");
}

void GetPrinterFolder(LPCSTR printer, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return;
  buffer[0] = '\0';
  char windows[MAX_PATH] = {};
  const UINT n = GetWindowsDirectoryA(windows, sizeof windows);
  if (n == 0 || n >= sizeof windows) return;
  // Cuts "C:\WINDOWS" down to "C:", the parent under which the folder path is built.
  char* last = std::strrchr(windows, '\\');
  if (last == nullptr) return;
  *last = '\0';

  char model[MODEL_NAME_SIZE] = {};
  GetModelName(printer, model);
  // Must come before the path is joined: a slash or backslash left in the model name would add a
  // folder level.
  MakeValidFileName(model, sizeof model - 1);
  const std::string folder = std::string(windows) + "\\Program Files\\Velloran Imaging\\" + model;
  if (folder.size() >= size_t(size)) {
    Tracef(2, "ERROR: printer folder of '%s' does not fit in %d bytes.\n", printer, size);
    return;
  }
  // Each folder of the path in turn, from the first one after the drive;
  // existing folders answer an error that is of no concern.
  for (size_t at = folder.find('\\', 3); at != std::string::npos; at = folder.find('\\', at + 1))
    CreateDirectoryA(folder.substr(0, at).c_str(), nullptr);
  CreateDirectoryA(folder.c_str(), nullptr);
  std::memcpy(buffer, folder.c_str(), folder.size() + 1);
}

int GetSettingsFilePath(LPCSTR printer, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  GetPrinterFolder(printer, buffer, size);
  char name[MAX_PATH] = {};
  DWORD needed = 0;
  const size_t folder = std::strlen(buffer);
  if (folder == 0 || !GetSettingsFileName(printer, name, sizeof name, &needed)) {
    buffer[0] = '\0';
    return 0;
  }
  if (!IsPlainFileName(name)) {
    Tracef(2, "ERROR: settings file name '%s' of '%s' is not a file of the printer folder.\n", name, printer);
    buffer[0] = '\0';
    return 0;
  }
  // Counts the backslash and the terminator: a folder of 20 characters and a name of 8 need a
  // buffer of at least 30 bytes.
  if (folder + 1 + std::strlen(name) >= size_t(size)) {
    buffer[0] = '\0';
    return 0;
  }
  std::strcat(buffer, "\\");
  std::strcat(buffer, name);
  return 1;
}

// Shortens the path part by part and puts it back together with the same backslashes. The result
// replaces the text only when it fits in `size`; otherwise the path stays as it was.
void MakeShortPathName(LPSTR path, int size) {
  if (path == nullptr || size <= 0) return;
  const std::string whole(path, strnlen(path, size_t(size)));
  std::string out;
  size_t from = 0;
  for (;;) {
    const size_t at = whole.find('\\', from);
    const std::string part = whole.substr(from, at == std::string::npos ? std::string::npos : at - from);
    std::string shortName;
    // The drive ("C:") and names that are 8.3 already stay as they are.
    if (from == 0 && part.size() == 2 && part[1] == ':') shortName = part;
    else if (!mfp::ShortNameFor(part, shortName)) shortName = part;
    out += shortName;
    if (at == std::string::npos) break;
    out += '\\';
    from = at + 1;
  }
  if (out.size() >= size_t(size)) return;
  std::memcpy(path, out.c_str(), out.size() + 1);
}
