// The device name of the public part.
#include <algorithm>
#include <cstring>

#include "ui16/devmode_public.h"

void CopyDeviceName(const DEVMODE* dm, char out[CCHDEVICENAME + 1]) {
  size_t n = strnlen(dm->dmDeviceName, CCHDEVICENAME);
  std::memcpy(out, dm->dmDeviceName, n);
  out[n] = '\0';
}

void SetDeviceName(LPSTR dest, LPCSTR source, int size) {
  const char* name = std::strrchr(source, '\\');
  name = name != nullptr ? name + 1 : source;
  size_t n = std::strlen(name);
  if (const char* local = std::strstr(name, ",Local")) n = size_t(local - name);
  std::memset(dest, 0, size_t(size));
  std::memcpy(dest, name, std::min(n, size_t(size)));
}
