// The device font list: read once per job, searched by face name.
#include <algorithm>
#include <cstring>
#include <memory>

#include "driver_files.h"
#include "font_list.h"
#include "ui16/trace.h"
#include "win/files.h"
#include "win/module.h"

namespace imgdrv {
namespace {

// The full path is asked for because OpenFile and the imgcore32 export must both reach the same
// file.
constexpr ModuleLookup kFontListFile = {"FontLst", ".FL", true};

struct FontList {
  std::vector<std::string> names;
};

FontList* ListOf(const PDEVICE* dev) { return static_cast<FontList*>(dev->lpFontList); }

// Only ASCII letters change, independent of the locale; bytes of accented letters compare exactly.
char Fold(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }

bool SameFace(const std::string& name, const char* face) {
  size_t i = 0;
  for (; i < name.size() && face[i]; ++i)
    if (Fold(name[i]) != Fold(face[i])) return false;
  // Both texts must end together: "Arial" does not match "Arial Black", where the name ends at 5
  // but face goes on.
  return i == name.size() && face[i] == '\0';
}

// The whole file, at most the header and 64 KB behind it.
bool ReadListFile(LPCSTR path, std::vector<BYTE>* bytes) {
  OFSTRUCT of{};
  const HFILE file = OpenFile(path, &of, OF_READ | OF_SHARE_DENY_WRITE);
  if (file == HFILE_ERROR) return false;
  const LONG length = _llseek(file, 0, 2);
  bool ok = length >= LONG(kFontListHeader) && _llseek(file, 0, 0) == 0;
  if (ok) {
    // One more than the limit, so that a file at the limit reads short.
    const size_t want = std::min<size_t>(size_t(length), kFontListHeader + kFontListMaxRest + 1);
    // A file of 70000 bytes is read up to 8 + 65535 + 1 = 65544, which leaves a rest of 65536 that
    // ParseFontList refuses.
    bytes->resize(want);
    ok = _lread(file, bytes->data(), UINT(want)) == want;
  }
  _lclose(file);
  return ok;
}

}  // namespace

BOOL UpdateFontList32(PDEVICE* dev, LPCSTR path) {
  using Update = BOOL (*)(BYTE* state, LPCSTR path);
  const auto update = reinterpret_cast<Update>(dev->hCore32 ? GetProcAddress32W(dev->hCore32, "Img32FontListUpdate")
                                                            : nullptr);
  return update && update(&dev->bFontListState, path) ? TRUE : FALSE;
}

BOOL LoadFontList(PDEVICE* dev) {
  // A file without names leaves this pointer null, so a later call updates and reads the file
  // again.
  if (dev->lpFontList) return TRUE;
  char device[CCHDEVICENAME + 1] = {};
  // dmDeviceName may fill its whole field without a terminator; the extra zeroed byte in device
  // supplies one.
  std::memcpy(device, dev->lpDevMode->dmDeviceName, strnlen(dev->lpDevMode->dmDeviceName, CCHDEVICENAME));
  char path[PATH_SIZE];
  if (!GetModulePathSetting(device, kFontListFile, path)) return FALSE;
  if (!UpdateFontList32(dev, path)) {
    Tracef(1, "ERROR: the device font list %s was not brought up to date\n", path);
    return FALSE;
  }
  std::vector<BYTE> bytes;
  if (!ReadListFile(path, &bytes) || !LoadFontListBytes(dev, bytes.data(), bytes.size())) {
    Tracef(1, "ERROR: the device font list %s cannot be read\n", path);
    return FALSE;
  }
  return TRUE;
}

BOOL LoadFontListBytes(PDEVICE* dev, const BYTE* data, size_t size) {
  auto list = std::make_unique<FontList>();
  if (!ParseFontList(data, size, &list->names)) return FALSE;
  // Returns before FreeFontList, so a list the device already has is kept, as it is for a damaged
  // file.
  if (list->names.empty()) return TRUE;
  FreeFontList(dev);
  dev->sFontListCount = SHORT(std::min<size_t>(list->names.size(), 0x7FFF));
  // Ownership passes to the device here. FreeFontList must delete it as a FontList, since the
  // field does not carry the type.
  dev->lpFontList = list.release();
  return TRUE;
}

BOOL IsFontInList(const PDEVICE* dev, LPCSTR face) {
  const FontList* list = ListOf(dev);
  if (!list || !face) return FALSE;
  for (const std::string& name : list->names)
    if (SameFace(name, face)) return TRUE;
  return FALSE;
}

void FreeFontList(PDEVICE* dev) {
  delete ListOf(dev);
  dev->lpFontList = nullptr;
  dev->sFontListCount = 0;
}

}  // namespace imgdrv
