// Writes many registry values at once with other writers.
//   reg_writer <writer number> <count>
// Each value "w<writer>-<n>" of HKLM\SOFTWARE\Concurrent gets
// writer * 1000000 + n; every writer also rewrites the shared value "last"
// and makes a subkey now and then. Exits 1 at the first failed call.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "win/errors.h"
#include "win/registry.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: reg_writer <writer number> <count>\n");
    return 2;
  }
  const DWORD writer = static_cast<DWORD>(strtoul(argv[1], nullptr, 10));
  const DWORD count = static_cast<DWORD>(strtoul(argv[2], nullptr, 10));
  HKEY key = nullptr;
  LONG rc = RegCreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Concurrent", &key);
  for (DWORD n = 0; rc == ERROR_SUCCESS && n < count; ++n) {
    std::string name = "w" + std::to_string(writer) + "-" + std::to_string(n);
    DWORD value = writer * 1000000 + n;
    rc = RegSetValueEx(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), sizeof value);
    if (rc == ERROR_SUCCESS && n % 10 == 0)
      rc = RegSetValueEx(key, "last", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), sizeof value);
    if (rc == ERROR_SUCCESS && n % 100 == 0) {
      HKEY sub = nullptr;
      std::string path = "W" + std::to_string(writer) + "\\" + std::to_string(n);
      rc = RegCreateKey(key, path.c_str(), &sub);
      if (rc == ERROR_SUCCESS) RegCloseKey(sub);
    }
  }
  if (rc != ERROR_SUCCESS) {
    fprintf(stderr, "reg_writer %u: registry call failed with %d\n", writer, rc);
    return 1;
  }
  RegCloseKey(key);
  return 0;
}
