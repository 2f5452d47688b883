// What every build's sheet state reads and releases alike: cursors, fonts,
// the model's pictures, a settled folder field, and the blocks of
// SHEETBASE.
#include <cstring>

#include "ui16/sheet_base.h"
#include "ui16/stored_values.h"
#include "ui16/trace.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/gdi.h"
#include "win/strings.h"
#include "win/windowsx.h"

namespace {

template <class T>
void FreeBlock(T*& block) {
  if (block) GlobalFreePtr(block);
  block = nullptr;
}

}  // namespace

void LoadSheetCursors(SHEETBASE* s) {
  s->hHandCursor = LoadCursorA(nullptr, IDC_HAND);
  if (!s->hHandCursor) s->hHandCursor = LoadCursorA(nullptr, IDC_SIZEWE);
  s->hHelpCursor = LoadCursorA(nullptr, IDC_HELP);
  s->hInfoIcon = LoadIconA(nullptr, IDI_ASTERISK);
}

void ReadSheetFonts(SHEETBASE* s, bool substitutions) {
  if (substitutions) s->sFontSubSize = GetFontSubs(s->tcDeviceName, &s->tcFontSub);
  HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  if (!dc) {
    Tracef(0, "ERROR: CreateDC() failed\n");
    return;
  }
  s->lpFontList = EnumSystemFonts(dc);
  DeleteDC(dc);
}

void ReadModelPictures(SHEETBASE* s) {
  const PRNINFO* info = s->lpPrnInfo;
  if (!info) return;
  if (info->sLogoBitmap) s->lpLogoDIB = GetXPIdib(s->hXPI, info->sLogoBitmap);
  if (info->sMainBitmap) s->lpPrinterDIB = GetXPIdib(s->hXPI, info->sMainBitmap);
  for (int i = 0; info->lpColorCorrections && i < info->nColorCorrections; ++i)
    s->dwColorCorrections |= info->lpColorCorrections[i].dwColorCorrection;
}

void SettleFolderField(LPCSTR printer, char* dir, size_t size) {
  dir[size - 1] = '\0';
  if (dir[0] && GetFileAttributesA(dir) == INVALID_FILE_ATTRIBUTES) {
    CreateDirectoryA(dir, nullptr);
    if (GetFileAttributesA(dir) == INVALID_FILE_ATTRIBUTES) {
      Tracef(2, "ERROR: Unable to create overlay directory '%s'.  error=%d\n", static_cast<const char*>(dir),
             GetLastError());
      dir[0] = '\0';
    }
  }
  if (!dir[0]) {
    char folder[260] = {};
    GetDefaultDriverFileDir(printer, folder);
    lstrcpyn(dir, folder, int(size));
  }
}

void FreeSheetBase(SHEETBASE* s) {
  FreeBlock(s->lpDeviceInfo);
  if (s->lpFontList) FreeFontList(s->lpFontList);
  s->lpFontList = nullptr;
  FreeBlock(s->tcFontSub);
  FreeBlock(s->tcApplyFontSub);
  FreeBlock(s->lpLogoDIB);
  FreeBlock(s->lpPrinterDIB);
  FreeBlock(s->lpPrnInfo);
  FreeBlock(s->lpForms);
  if (s->hXPI != HFILE_ERROR) _lclose(s->hXPI);
  s->hXPI = HFILE_ERROR;
  if (s->hResource) FreeLibrary(s->hResource);
  s->hResource = nullptr;
}
