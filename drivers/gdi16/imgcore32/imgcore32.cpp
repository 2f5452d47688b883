// imgcore32: stand-in for the maker's 32-bit core library, with what the
// printer driver needs of it. The driver loads it at STARTDOC and keeps it
// for the job; its row readers copy rows of 32-bit DIBs through
// Img32OffsetCopy. (The font list update joins it with the driver's device
// font list.)
#include <cstring>

#include "win/module.h"
#include "win/types.h"

extern "C" {

// Copies `length` bytes from `source` + `offset` to `destination`.
BOOL Img32OffsetCopy(void* destination, const void* source, DWORD offset, DWORD length) {
  if (destination == nullptr || source == nullptr) return FALSE;
  std::memmove(destination, static_cast<const BYTE*>(source) + offset, length);
  return TRUE;
}

}  // extern "C"
