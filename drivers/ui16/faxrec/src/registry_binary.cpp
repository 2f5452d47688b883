// Whole REG_BINARY values of the fax records.
#include <cstring>
#include <vector>

#include "faxrec/store.h"
#include "win/errors.h"
#include "win/windowsx.h"

// Stores and fetches whole binary values, opening and closing the key within each call. Reading
// starts from a zero-filled block and copies stored bytes over it, so each failure after the
// allocation simply answers the zeros. Clearing is a write of zero bytes through
// SetRegistryBINARY.
BOOL SetRegistryBINARY(HKEY root, LPCSTR subkey, LPCSTR name, LPCVOID data, DWORD size) {
  HKEY key = nullptr;
  if (RegCreateKey(root, subkey, &key) != ERROR_SUCCESS) return 0;
  const LONG rc = RegSetValueEx(key, name, 0, REG_BINARY, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS ? 1 : 0;
}

LPVOID GetRegistryBINARY(HKEY root, LPCSTR subkey, LPCSTR name, DWORD size) {
  // A size of 0 still asks for one byte, so null keeps its one meaning, that no block could be
  // had.
  BYTE* block = static_cast<BYTE*>(GlobalAllocPtr(GHND, size == 0 ? 1 : size));
  if (block == nullptr) return nullptr;
  HKEY key = nullptr;
  if (RegOpenKey(root, subkey, &key) != ERROR_SUCCESS) return block;
  DWORD type = 0, stored = 0;
  // The first query, without a buffer, gives just the stored length, which sizes the buffer for
  // the second.
  if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &stored) == ERROR_SUCCESS && stored > 0) {
    // Never more than the block holds: a longer value gives its first bytes.
    std::vector<BYTE> value(stored);
    if (RegQueryValueEx(key, name, nullptr, &type, value.data(), &stored) == ERROR_SUCCESS)
      std::memcpy(block, value.data(), stored < size ? stored : size);
  }
  RegCloseKey(key);
  return block;
}

BOOL ClearRegistryBINARY(HKEY root, LPCSTR subkey, LPCSTR name, DWORD size) {
  std::vector<BYTE> zeros(size, 0);
  return SetRegistryBINARY(root, subkey, name, zeros.data(), size);
}
