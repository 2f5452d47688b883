// The printer's watermark list in printer data.
#include "ui16/watermark_list.h"

#include <cstring>
#include <vector>

#include "ui16/printer_folder.h"
#include "ui16/printer_values.h"
#include "ui16/trace.h"
#include "win/errors.h"
#include "win/registry.h"
#include "win/windowsx.h"

namespace {

// Keeps the watermark list as one binary value of back-to-back records in the printer's data.
// Reading copies the whole records into a new block and adds a blank one, the same shape the
// settings file reader gives. Storing also writes the list to the settings file, but only the
// printer data decides the result.
LPSTR Writable(LPCSTR s) { return const_cast<LPSTR>(s); }

}  // namespace

watermark NewWatermarkRecord() {
  watermark w;
  std::memset(&w, 0, sizeof w);
  // Copied after the memset, so the rest of the face field stays zero.
  std::strcpy(w.tcWMFace, "Times New Roman");  // the serif TrueType face of Windows
  w.sWMPtSize = 72;
  w.sWMAngle = 450;
  w.ulWMColor = 0x000000FF;
  w.sTransparency = 50;
  w.bChanged = 1;
  return w;
}

int GetWatermarks(LPCSTR printer, watermark** list) {
  *list = nullptr;
  DWORD type = 0, stored = 0;
  // The first call, without a buffer, only asks for the size. A value that does not exist is no
  // error: with a size of 0 the caller gets an empty list.
  const DWORD probe = w9xGetPrinterData(printer, REG_WATERMARKS, &type, nullptr, 0, &stored);
  if (probe != ERROR_SUCCESS && probe != ERROR_FILE_NOT_FOUND && probe != ERROR_MORE_DATA) {
    Tracef(1, "ERROR: GetPrinterData(Watermarks) failed.  error=%ld\n", probe);
    return 0;
  }
  // The whole value is read, then at most WATERMARK_LIST_MAX records are
  // taken from it.
  std::vector<BYTE> value(stored);
  if (stored > 0) {
    DWORD got = 0;
    const DWORD rc = w9xGetPrinterData(printer, REG_WATERMARKS, &type, value.data(), stored, &got);
    if (rc != ERROR_SUCCESS) {
      Tracef(1, "ERROR: GetPrinterData(Watermarks) failed.  error=%ld\n", rc);
      return 0;
    }
  }
  DWORD taken = stored;
  if (taken > DWORD(WATERMARK_LIST_MAX) * WM_RECORD_SIZE) {
    Tracef(3, "WARNING: %ld bytes of watermarks stored for '%s'; the first %d are taken.\n", stored, printer,
           WATERMARK_LIST_MAX);
    taken = DWORD(WATERMARK_LIST_MAX) * WM_RECORD_SIZE;
  }
  // The division drops an incomplete record at the end. For two and a half records n is 2, and the
  // blank record is laid over the leftover half; the extra record in the allocation leaves room
  // for it.
  const int n = int(taken / WM_RECORD_SIZE);
  auto* block = static_cast<BYTE*>(GlobalAllocPtr(GHND, taken + WM_RECORD_SIZE));
  if (block == nullptr) return 0;
  if (taken > 0) std::memcpy(block, value.data(), taken);
  const watermark blank = NewWatermarkRecord();
  std::memcpy(block + size_t(n) * WM_RECORD_SIZE, &blank, sizeof blank);
  *list = reinterpret_cast<watermark*>(block);
  return n;
}

DWORD SetWatermarks(LPCSTR printer, const watermark* list, int n) {
  // A null list is accepted with n of 0, which stores an empty list.
  if (n < 0 || (n > 0 && list == nullptr)) return ERROR_INVALID_PARAMETER;
  char path[MAX_PATH] = {};
  // A settings file that cannot be written is only traced; the printer data is still set.
  if (GetSettingsFilePath(printer, path, sizeof path) && !ZRB_WriteWatermarksToFile(path, list, n))
    Tracef(2, "ERROR: watermarks of '%s' not written to %s.\n", printer, path);
  const DWORD rc = DrvSetPrinterData(Writable(printer), Writable(REG_WATERMARKS), REG_BINARY,
                                     reinterpret_cast<LPBYTE>(const_cast<watermark*>(list)),
                                     DWORD(n) * WM_RECORD_SIZE);
  if (rc != ERROR_SUCCESS) Tracef(1, "ERROR: SetPrinterData(Watermarks) failed.  error=%ld\n", rc);
  return rc;
}

void ClearWatermarkFileValues(LPCSTR printer, const QLDEVMODE* record, watermark* entry) {
  if (record == nullptr || entry == nullptr || (record->gui.ulWMType & QL_WMTYPE_RENDERED_BITS) == 0) return;
  for (char* path : {entry->tcMonoName, entry->tcColorName}) {
    // The name may fill its field, and it is used as a string below.
    path[WM_PATH_SIZE - 1] = '\0';
    if (path[0] == '\0') continue;
    BYTE none = 0;
    // The path itself is the name of the printer data value, which is set to zero bytes. This has
    // to come before the field is cleared.
    DrvSetPrinterData(Writable(printer), path, REG_BINARY, &none, 0);
    std::memset(path, 0, WM_PATH_SIZE);
  }
}
