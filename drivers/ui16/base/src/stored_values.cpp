// The per-printer values of the user-interface DLL: installed options,
// custom sizes, the font substitution table, memory, profile and screen.
#include "ui16/stored_values.h"

#include <cstring>

#include "ui16/model_defaults.h"
#include "ui16/printer_values.h"
#include "ui16/trace.h"
#include "win/errors.h"
#include "win/registry.h"
#include "win/windowsx.h"

namespace {

LPSTR Writable(LPCSTR s) { return const_cast<LPSTR>(s); }

// Hands the store's return code back to the setters, which only trace a failure; their own callers
// are not told.
DWORD Store(LPCSTR printer, LPCSTR name, DWORD type, const void* data, DWORD size) {
  return DrvSetPrinterData(Writable(printer), Writable(name), type, static_cast<LPBYTE>(const_cast<void*>(data)),
                           size);
}

// The stored size of a value (0 when missing or unreadable).
DWORD StoredSize(LPCSTR printer, LPCSTR name) {
  // Asks with no buffer and a size of 0, so only the needed size comes back. Any code but
  // ERROR_SUCCESS counts as no value, which callers treat like an empty one.
  DWORD type = 0, needed = 0;
  if (w9xGetPrinterData(printer, name, &type, nullptr, 0, &needed) != ERROR_SUCCESS) return 0;
  return needed;
}

// The buffer must hold 260 bytes, because the whole local array is copied, not just the text. On
// any failure it is left untouched, so a caller can put a default there first. The error text is a
// trace format that takes the return code as its one value.
void GetPathValue(LPCSTR printer, LPCSTR name, LPSTR buffer, const char* error) {
  char value[260] = {};
  DWORD type = 0, needed = 0;
  SetLastError(0);
  const DWORD rc =
      w9xGetPrinterData(printer, name, &type, reinterpret_cast<LPBYTE>(value), sizeof value - 1, &needed);
  if (rc == ERROR_SUCCESS) {
    std::memcpy(buffer, value, sizeof value);  // terminated: one byte was kept back
  } else if (rc != ERROR_FILE_NOT_FOUND) {
    Tracef(1, error, rc);
  }
}

}  // namespace

// The caller owns the block and releases it with GlobalFreePtr. Null comes back only when the
// allocation fails; a missing or unusable record is replaced by defaults.
LPDEVICE_INFO GetDeviceInfo(LPCSTR printer, const PRNINFO* info) {
  TraceEnter("GetDeviceInfo");
  LPDEVICE_INFO block = static_cast<LPDEVICE_INFO>(GlobalAllocPtr(GHND, sizeof(DEVICE_INFO)));
  if (block == nullptr) {
    Tracef(0, "ERROR: MALLOC(dev_info) failed\n");
    return nullptr;
  }
  DWORD type = 0, needed = 0;
  const DWORD rc = w9xGetPrinterData(printer, PD_DEVICE_INFO, &type, reinterpret_cast<LPBYTE>(block),
                                     sizeof(DEVICE_INFO), &needed);
  // A record of another size is refused even when the read succeeded, since its fields could not
  // be trusted to line up with DEVICE_INFO.
  if (rc != ERROR_SUCCESS || needed != sizeof(DEVICE_INFO)) {
    Tracef(0, "ERROR: Unable to get DeviceInfo from registry.\n");
    // The failed or mismatched read may have left bytes in the block, so it is cleared before the
    // defaults are filled in.
    std::memset(block, 0, sizeof(DEVICE_INFO));
    GetDefaultDeviceInfo(printer, info, block, TRUE);
  } else {
    Tracef(4, "   Sources=0x%08lX  Destinations=0x%08lX  Options=0x%08lX  Memory=%ld\n", block->dwSources,
           block->dwDestinations, block->dwOptions, block->dwTotalMemory);
  }
  TraceLeave("GetDeviceInfo");
  return block;
}

void SetDeviceInfo(LPCSTR printer, const DEVICE_INFO* deviceInfo) {
  const DWORD rc = Store(printer, PD_DEVICE_INFO, REG_BINARY, deviceInfo, sizeof(DEVICE_INFO));
  if (rc != ERROR_SUCCESS) Tracef(1, "ERROR: SetPrinterData(REG_DEVICE_INFO) failed.  error=%ld\n", rc);
}

// Gives the number of stored sizes, but the list holds one record more: the default size, at index
// count. With nothing stored the result is 0 and the list still has that one record, so the caller
// must free it whatever the count. The list is null only when the printer is null, the allocation
// fails or the read fails.
int GetCustomSizes(LPCSTR printer, const PRNINFO* info, LPSIZE_INFO* list) {
  TraceEnter("GetCustomSizes");
  *list = nullptr;
  if (printer == nullptr) {
    Tracef(0, "   NULL registry pointer.\n");
    return 0;
  }
  const DWORD size = StoredSize(printer, PD_CUSTOM_SIZES);
  // The division drops a trailing partial record: a value of two records and 5 bytes gives a count
  // of 2. The block then has room for three records and 5 bytes, and the default goes to index 2,
  // over those 5 bytes.
  int count = int(size / sizeof(SIZE_INFO));
  if (count > CUSTOM_SIZE_MAX) {
    Tracef(2, "ERROR: %d custom sizes stored, only the first %d are used.\n", count, CUSTOM_SIZE_MAX);
    // Only the count is cut; the block is still sized for the whole value, because the read below
    // asks for all of it.
    count = CUSTOM_SIZE_MAX;
  }
  // The whole value is read (a remainder of less than a record included),
  // with room for the default record behind the ones used.
  LPBYTE block = static_cast<LPBYTE>(GlobalAllocPtr(GHND, size + sizeof(SIZE_INFO)));
  if (block == nullptr) {
    Tracef(1, "ERROR: malloc(GetCustomSizes) failed.  size=%ld\n", size + sizeof(SIZE_INFO));
    return 0;
  }
  if (size == 0) {
    Tracef(0, "   No custom sizes in registry.\n");
  } else {
    DWORD type = 0, needed = 0;
    const DWORD rc = w9xGetPrinterData(printer, PD_CUSTOM_SIZES, &type, block, size, &needed);
    if (rc != ERROR_SUCCESS) {
      Tracef(1, "ERROR: GetPrinterData(REG_CUSTOM) failed.  error=%ld\n", rc);
      GlobalFreePtr(block);
      return 0;
    }
  }
  LPSIZE_INFO sizes = reinterpret_cast<LPSIZE_INFO>(block);
  // Names come from storage and may fill their field, so the last byte is forced to zero before
  // they are used as strings.
  for (int k = 0; k < count; ++k) sizes[k].tcName[sizeof sizes[k].tcName - 1] = '\0';
  // Must follow the read, which could otherwise overwrite this record with the remainder or with
  // records beyond the limit.
  ZRB_DefaultCustomSize(&sizes[count], info);
  *list = sizes;
  Tracef(1, "<- GetCustomSizes  num_custom_sizes=%d\n", count);
  return count;
}

void SetCustomSizes(LPCSTR printer, const SIZE_INFO* list, int count) {
  // A negative count is stored as an empty list.
  if (count < 0) count = 0;
  if (count > CUSTOM_SIZE_MAX) {
    Tracef(2, "ERROR: %d custom sizes given, only the first %d are stored.\n", count, CUSTOM_SIZE_MAX);
    count = CUSTOM_SIZE_MAX;
  }
  const DWORD rc = Store(printer, PD_CUSTOM_SIZES, REG_BINARY, list, DWORD(count) * sizeof(SIZE_INFO));
  if (rc != ERROR_SUCCESS) Tracef(1, "ERROR: SetPrinterData(REG_CUSTOM) failed.  error=%ld.\n", rc);
}

// Gives the table's size in bytes and passes ownership of the block to the caller. On 0 the table
// pointer is null and there is nothing to free.
DWORD GetFontSubs(LPCSTR printer, LPSTR* table) {
  TraceEnter("GetFontSubs");
  *table = nullptr;
  const DWORD size = StoredSize(printer, PD_FONT_SUB);
  if (size == 0) {
    Tracef(0, "   No font substitution table in registry\n");
    return 0;
  }
  // GHND memory starts zeroed, so the two extra bytes end the table with two zeros even if the
  // stored data lacks them. The returned size leaves them out.
  LPSTR block = static_cast<LPSTR>(GlobalAllocPtr(GHND, size + 2));
  if (block == nullptr) {
    Tracef(1, "ERROR: malloc(GetFontSub) failed.  font_sub_size=%ld\n", size);
    return 0;
  }
  DWORD type = 0, needed = 0;
  const DWORD rc = w9xGetPrinterData(printer, PD_FONT_SUB, &type, reinterpret_cast<LPBYTE>(block), size, &needed);
  if (rc != ERROR_SUCCESS) {
    Tracef(1, "ERROR: GetPrinterData(REG_FONTSUB_VALUE) failed.  error=%ld\n", rc);
    GlobalFreePtr(block);
    return 0;
  }
  *table = block;
  return size;
}

void SetFontSubs(LPCSTR printer, LPCSTR table, DWORD size) {
  const DWORD rc = Store(printer, PD_FONT_SUB, REG_BINARY, table, size);
  if (rc != ERROR_SUCCESS) Tracef(1, "ERROR: SetPrinterData(REG_FONTSUB_VALUE) failed.  error=%ld\n", rc);
}

// A result of 0 can mean a missing value, a failed read, a value of the wrong size or a stored 0;
// callers cannot tell these apart.
LONG GetMemory(LPCSTR printer) {
  TraceEnter("GetMemory");
  LONG memory = 0;
  DWORD type = 0, needed = 0;
  const DWORD rc =
      w9xGetPrinterData(printer, PD_MEMORY, &type, reinterpret_cast<LPBYTE>(&memory), sizeof memory, &needed);
  if (rc != ERROR_SUCCESS || needed != sizeof memory) {
    if (rc != ERROR_FILE_NOT_FOUND) Tracef(1, "ERROR: GetPrinterData(REG_MEMORY_VALUE) failed.  error=%ld\n", rc);
    // Clears what a partial or mismatched read may have written into the variable.
    memory = 0;
  }
  Tracef(1, "<- GetMemory  rc=%ld\n", memory);
  return memory;
}

void SetMemory(LPCSTR printer, LONG memory) {
  const DWORD rc = Store(printer, PD_MEMORY, REG_DWORD, &memory, sizeof memory);
  if (rc != ERROR_SUCCESS) Tracef(1, "ERROR: SetPrinterData(REG_MEMORY_VALUE) failed.  error=%ld\n", rc);
}

// Needs a buffer of 260 bytes, which keeps its former content when no profile can be read.
void GetProfile(LPCSTR printer, LPSTR buffer) {
  GetPathValue(printer, PD_PROFILE, buffer, "ERROR: Unable to get profile from registry.  error=%ld\n");
}

// Follows the same buffer rules as GetProfile.
void GetScreen(LPCSTR printer, LPSTR buffer) {
  GetPathValue(printer, PD_SCREEN, buffer, "ERROR: Unable to get screen from registry.  error=%ld\n");
}
