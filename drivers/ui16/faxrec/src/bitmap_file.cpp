// Checked reading of bitmap files.
#include "faxrec/bitmap_file.h"

#include <cstring>

#include "faxrec/store.h"
#include "win/windowsx.h"

namespace {

// Turns the bytes of a BMP file into one global block holding the info header, the colour table
// and the rows, with the 14-byte file header left out. LoadBmpFile gets the bytes and their true
// length from GETFileContent and passes both to PackedBitmapFromFileImage, which checks the header
// fields against that length before it allocates or copies. Both set the colour table size to 0
// first, so a null answer comes with a size of 0. Header fields are put together byte by byte, low
// byte first, so their alignment in the file does not matter.
DWORD Dword(const BYTE* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }
WORD Word(const BYTE* p) { return WORD(p[0] | p[1] << 8); }

const DWORD kFileHeader = 14;
const LONG kMaxSide = 32767;

}  // namespace

LPVOID PackedBitmapFromFileImage(LPCVOID image, DWORD length, LPDWORD colorTableSize) {
  if (colorTableSize != nullptr) *colorTableSize = 0;
  const BYTE* file = static_cast<const BYTE*>(image);
  if (file == nullptr) return nullptr;
  LPVOID answer = nullptr;
  do {
    // This has to come first: 14 + 40 = 54 bytes cover every fixed header field read below. The
    // zero block that stands for a missing file arrives with length 0 and ends here.
    if (length < kFileHeader + 40 || file[0] != 'B' || file[1] != 'M') break;
    const BYTE* info = file + kFileHeader;
    const DWORD infoSize = Dword(info);
    if (infoSize != 40 && infoSize != 108 && infoSize != 124) break;
    if (kFileHeader + uint64_t(infoSize) > length) break;
    const LONG width = LONG(Dword(info + 4));
    const LONG height = LONG(Dword(info + 8));
    const WORD planes = Word(info + 12), bpp = Word(info + 14);
    const DWORD compression = Dword(info + 16);
    DWORD colours = Dword(info + 32);
    // A negative height marks rows stored from the top down; its size is bounded here, before it
    // is negated below.
    if (planes != 1 || width <= 0 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide)
      break;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) break;
    const bool bitfields = compression == 3 && (bpp == 16 || bpp == 32);
    if (compression != 0 && !bitfields) break;

    // The colour table: the colours used (at most what the depth can
    // index), or the whole palette of an indexed depth; bit-field masks
    // behind a 40-byte header.
    const DWORD indexed = bpp <= 8 ? DWORD(1) << bpp : 0;
    // For example, 8 bits with a count of 0 gives 256 entries, and 4 bits with a count of 200
    // gives 16.
    if (colours == 0 || (indexed != 0 && colours > indexed)) colours = indexed;
    if (indexed == 0 && colours > 256) break;
    const DWORD table = 4 * colours + (bitfields && infoSize == 40 ? 12 : 0);

    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // units, so 16 bytes.
    const uint64_t stride = ((uint64_t(bpp) * uint64_t(width) + 31) / 32) * 4;
    const uint64_t image = stride * uint64_t(height < 0 ? -int64_t(height) : height);
    const uint64_t bitsAt = Dword(file + 10);
    // The rows must start behind the table and end within the file. The sum is taken in 64 bits,
    // so a huge offset cannot wrap round and pass. It also keeps `total` below the file length, so
    // the cast to DWORD loses nothing.
    if (bitsAt < kFileHeader + infoSize + table || bitsAt + image > length) break;

    const uint64_t total = uint64_t(infoSize) + table + image;
    BYTE* dib = static_cast<BYTE*>(GlobalAllocPtr(GHND, DWORD(total)));
    if (dib == nullptr) break;
    std::memcpy(dib, info, infoSize + table);
    // Bytes between the table and the rows are dropped: in the block the rows follow the table
    // directly.
    std::memcpy(dib + infoSize + table, file + bitsAt, size_t(image));
    const DWORD imageSize = DWORD(image);
    std::memcpy(dib + 20, &imageSize, 4);  // biSizeImage as the rows give it
    if (colorTableSize != nullptr) *colorTableSize = table;
    answer = dib;
  } while (false);
  return answer;
}

LPVOID LoadBmpFile(LPCSTR path, LPDWORD colorTableSize) {
  if (colorTableSize != nullptr) *colorTableSize = 0;
  DWORD length = 0;
  LPVOID file = GETFileContent(path, &length);
  if (file == nullptr) return nullptr;
  LPVOID answer = PackedBitmapFromFileImage(file, length, colorTableSize);
  GlobalFreePtr(file);
  return answer;
}
