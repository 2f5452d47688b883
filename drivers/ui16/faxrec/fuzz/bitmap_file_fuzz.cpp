// Fuzz target: the checks of a user's bitmap file. Whatever the bytes, the
// answer is null or a packed bitmap whose parts lie inside its block.
#include <cstdint>
#include <cstring>

#include "faxrec/bitmap_file.h"
#include "win/memory.h"
#include "win/windowsx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DWORD table = 0;
  BYTE* dib = static_cast<BYTE*>(PackedBitmapFromFileImage(data, DWORD(size), &table));
  if (dib != nullptr) {
    const size_t block = GlobalSize(GlobalPtrHandle(dib));
    DWORD infoSize, imageSize;
    std::memcpy(&infoSize, dib, 4);
    std::memcpy(&imageSize, dib + 20, 4);
    if (size_t(infoSize) + table + imageSize != block) __builtin_trap();
    GlobalFreePtr(dib);
  }
  return 0;
}
