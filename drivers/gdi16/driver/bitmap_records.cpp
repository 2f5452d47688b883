// MetBitmap records of memory bitmaps and DIBs, their encodings, and the
// job's bitmap ids and cache.
#include <algorithm>
#include <cstring>
#include <new>

#include "bitmap_records.h"
#include "bitmap_writers.h"
#include "dib_rows.h"
#include "metstream/records.h"
#include "record_stream.h"
#include "row_filters.h"

namespace imgdrv {
namespace {

using namespace metstream;

// Images whose bytes are larger are recorded every time rather than kept.
constexpr size_t kMaxCachedBytes = size_t(8) << 20;

// The rows of the rectangle (rows from the image's top) of a DIB or of a
// memory bitmap, walked through `chain`.
WORD WalkRows(PDEVICE* dev, const DibSource* dib, const GDIBITMAP* bitmap, int sourceBpp, const RowRect& r,
              FilterSlot* chain) {
  // Rows that start inside a byte are shifted into this buffer, 32-bit
  // rows copied into it; wide rows get a buffer of their size.
  std::vector<BYTE> buffer(std::max<size_t>(0xFFFF, PaddedRow(r.width, sourceBpp) + 4));
  // A non-null dib takes precedence and bitmap is then not looked at; the callers here pass one of
  // the two and null for the other. Both readers get the buffer's size with it, which is at least
  // 64 KB less one byte.
  if (dib) return ReadDibRows(dev, *dib, MemoryRect(*dib, r), buffer.data(), DWORD(buffer.size()), chain);
  const RECT rect{r.left, r.top, r.left + r.width, r.top + r.height};
  return ReadBitmapRows(dev, bitmap, &rect, buffer.data(), DWORD(buffer.size()), chain);
}

// Runs a test filter over a DIB's rectangle or a memory bitmap's: its
// answer.
WORD TestRows(const DibSource* dib, const GDIBITMAP* bitmap, const RowRect& r, RowFilter test, ConvertContext* c) {
  // The 32 passed on only sizes the row buffer, as an upper bound for the 24-bit rows tested. The
  // device is null because the chain holds just the test, with no writer behind it, and the empty
  // slot ends the chain.
  FilterSlot chain[] = {{test, c}, {}};
  return WalkRows(nullptr, dib, bitmap, 32, r, chain);
}

// Every pixel of a 24-bit rectangle black or white.
bool BlackWhite(const DibSource* dib, const GDIBITMAP* bitmap, const RowRect& r) {
  ConvertContext c;
  return !r.empty() && TestRows(dib, bitmap, r, RgbBlackWhiteTest, &c) != 0;
}

// One colour over a small 24-bit rectangle (at most 2 rows, or fewer than
// 3 columns): 0x80000000 | 0x00BBGGRR.
BOOL SolidColour(const DibSource* dib, const GDIBITMAP* bitmap, const RowRect& r, DWORD* colour) {
  // The size limit comes before any pixel is read: 1000 x 2 and 2 x 1000 are tested, 3 x 3 is
  // turned down.
  if (r.empty() || !(r.height <= 2 || r.width < 3)) return FALSE;
  ConvertContext c;
  if (!TestRows(dib, bitmap, r, SolidColourTest, &c)) return FALSE;
  *colour = c.colour;
  return TRUE;
}

// Undoes the cast made in AllocJobScratchTable. The result is null outside the span between that
// call and FreeJobScratchTable, so the Record functions test it before use.
BitmapTable* TableOf(PDEVICE* dev) { return reinterpret_cast<BitmapTable*>(dev->lpJobScratch); }

// Turns a 0x00BBGGRR colour into a palette entry in the order blue, green, red, zero: 0x00FF8000
// becomes FF 80 00 00.
void Entry(BYTE (&entry)[4], DWORD colour) {
  entry[0] = BYTE(colour >> 16), entry[1] = BYTE(colour >> 8), entry[2] = BYTE(colour), entry[3] = 0;
}

// How one bitmap is recorded, settled before its header is written. The kinds set here are 1 and 2
// for run-length data copied as it is, 3 for 8-bit gray, 4 for bit-field DIBs and 7 for rows coded
// by the RLE filters; the rest stay 0.
struct Encoding {
  BYTE kind = 0;
  int bpp = 0;                // of the recorded pixels
  std::vector<BYTE> palette;  // 4 bytes an entry
  RowFilter convert = nullptr;  // the conversion ahead of the writer, if any
  // Looked up by the source pixel's index in the 8-bit conversions: 1 for white in the mono one,
  // the gray level in the gray one. Entries left at 0 mean black in both.
  BYTE table[256] = {};
};

// Entry 0 is black and entry 1 white, which matches the 1 that ChooseDibEncoding stores for white.
const BYTE kBlackWhite[8] = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};

// Without a DEVMODE the job counts as colour, so nothing is turned gray.
bool MonochromeJob(const PDEVICE* dev) {
  return dev->lpDevMode && dev->lpDevMode->dmColor != DMCOLOR_COLOR && (dev->ulFeatures & kImageGray);
}
bool Compressed(const PDEVICE* dev, DWORD options) {
  return (dev->ulFeatures & kImageCompressed) && (options & kBitmapOptionCompress);
}

// The size is summed in 64 bits and capped at 0xFFFFFFFF, so that a large image cannot wrap round
// to a small size.
MetBitmap Header(DWORD id, LONG width, LONG height, const Encoding& e, uint64_t dataSize) {
  MetBitmap head{};
  head.hdr = {kMetBitmap, 0, DWORD(std::min<uint64_t>(kBitmapFixed + e.palette.size() + dataSize, 0xFFFFFFFFu))};
  head.id = id;
  head.width = width;
  head.height = height;
  head.paletteCount = WORD(e.palette.size() / 4);
  head.bitsPerPixel = BYTE(e.bpp);
  head.kind = e.kind;
  return head;
}

// Header, palette and rows: the rows through the encoding's conversion
// into WriteRowsFilter, or into the kind 7 coder, which frames its pieces.
BOOL WriteBitmap(PDEVICE* dev, DWORD id, const Encoding& e, const DibSource* dib, const GDIBITMAP* bitmap,
                 int sourceBpp, const RowRect& r) {
  // The coded length is not known before the rows are coded, so the header handed to StartRle
  // counts no data. The height is negative here and below because the rows go out from the top
  // down.
  if (e.kind == 7) {
    RleContext rle;
    StartRle(&rle, dev, Header(id, r.width, -r.height, e, 0), r.width, r.height);
    FilterSlot chain[] = {{sourceBpp == 32 ? Rle32Filter : Rle24Filter, &rle}, {}};
    return WalkRows(dev, dib, bitmap, sourceBpp, r, chain) != 0;
  }
  const size_t rowSize = PaddedRow(r.width, e.bpp);
  // Tested before the first byte is written, since the header states the full size and the stream
  // must not hold a record whose size does not fit its field.
  if (uint64_t(kBitmapFixed) + e.palette.size() + uint64_t(rowSize) * uint64_t(r.height) > 0xFFFFFFFFu) return FALSE;
  const MetBitmap head = Header(id, r.width, -r.height, e, uint64_t(rowSize) * uint64_t(r.height));
  if (!WriteRecordData(dev, &head, sizeof head)) return FALSE;
  if (!e.palette.empty() && !WriteRecordData(dev, e.palette.data(), DWORD(e.palette.size()))) return FALSE;
  WriteRowsContext write;
  write.device = dev;
  // Counted in the recorded depth, not the source's, because the writer sees rows after any
  // conversion.
  write.rowBits = DWORD(r.width) * DWORD(e.bpp);
  if (!e.convert) {
    FilterSlot chain[] = {{WriteRowsFilter, &write}, {}};
    return WalkRows(dev, dib, bitmap, sourceBpp, r, chain) != 0;
  }
  // Converted rows go into a buffer of at least 64 KB that holds a row.
  ConvertContext convert;
  // The step between converted rows is the same padded size the header's data size was computed
  // from; the two must change together. The context points into e and output, which both outlive
  // the walk.
  convert.device = dev;
  convert.width = DWORD(r.width);
  convert.outputStep = DWORD(rowSize);
  std::vector<BYTE> output(std::max<size_t>(0xFFFF, rowSize));
  convert.output = output.data();
  convert.outputSize = DWORD(output.size());
  convert.table = e.table;
  FilterSlot chain[] = {{e.convert, &convert}, {WriteRowsFilter, &write}, {}};
  return WalkRows(dev, dib, bitmap, sourceBpp, r, chain) != 0;
}

// The flags are added to the id handed out, not to the counter. The number is used up even if the
// write that follows fails, so a partly written record never shares its id with a later one.
DWORD TakeId(BitmapTable* table, DWORD options) {
  DWORD id = table->nextId++;
  if (options & kBitmapOptionPattern) id |= kBitmapIdPattern;
  if (options & kBitmapOptionHatch) id |= kBitmapIdHatch;
  return id;
}

// The bytes a cached DIB is known by: its header, its palette, and the
// source bytes of the rectangle (the run-length data whole).
bool DibKey(const DibSource& dib, const RowRect& r, std::vector<BYTE>* key) {
  const size_t rowBytes = (size_t(r.width) * size_t(dib.bpp) + 7) / 8 + 1;
  // The limit is applied before anything is copied. A 24-bit rectangle of 2000 x 1400 has rows of
  // 6001 bytes here, 8,401,400 in all, which is over 8,388,608, so it is not kept.
  const size_t data = dib.runLength() ? dib.dataSize : rowBytes * size_t(r.height);
  if (data > kMaxCachedBytes) return false;
  const BYTE* head = reinterpret_cast<const BYTE*>(&dib.header);
  key->assign(head, head + sizeof dib.header);
  key->insert(key->end(), dib.palette, dib.palette + 4 * size_t(dib.paletteCount));
  if (dib.runLength()) {
    key->insert(key->end(), dib.bits, dib.bits + dib.dataSize);
    return true;
  }
  const RowSource src = DibRows(dib);
  std::vector<BYTE> row(rowBytes);
  for (LONG y = 0; y < r.height; ++y) {
    // The row is cleared each time so that bits CopyPixels leaves alone cannot differ between two
    // equal images and spoil the match.
    std::fill(row.begin(), row.end(), 0);
    CopyPixels(src.row(src.self, r.top + y), dib.bpp, r.left, r.width, row.data());
    key->insert(key->end(), row.begin(), row.end());
  }
  return true;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The DIB's palette for the record: its entries with the fourth byte 0.
std::vector<BYTE> PaletteOf(const DibSource& dib) {
  std::vector<BYTE> palette(dib.palette, dib.palette + 4 * size_t(dib.paletteCount));
  // With BI_BITFIELDS the table holds colour masks, whose fourth byte is part of the value:
  // clearing it would turn 0xFF000000 into 0.
  if (dib.header.biCompression != BI_BITFIELDS)
    for (size_t i = 3; i < palette.size(); i += 4) palette[i] = 0;
  return palette;
}

// The encoding of a DIB's rectangle.
Encoding ChooseDibEncoding(PDEVICE* dev, const DibSource& dib, const RowRect& r, DWORD options) {
  // The order of the cases decides: bit fields are kept as they are, black and white comes before
  // gray, and gray before kind 7. What matches none of them is recorded in its own depth with its
  // palette, except that 32-bit pixels become 24-bit.
  Encoding e;
  e.bpp = dib.bpp;
  e.palette = PaletteOf(dib);
  if (dib.header.biCompression == BI_BITFIELDS && dib.bpp != 32) {
    e.kind = 4;
    return e;
  }
  // The options are tested first because BlackWhite has to walk the pixels.
  if (dib.bpp == 24 && (options & kBitmapOptionMono) && BlackWhite(&dib, nullptr, r)) {
    e.bpp = 1, e.convert = Rgb24ToMonoFilter;
    e.palette.assign(kBlackWhite, kBlackWhite + 8);
    return e;
  }
  if (dib.bpp == 8 && (options & kBitmapOptionMono)) {
    // Only the palette is judged, not the pixels: a single gray entry rules out one bit a pixel
    // even if no pixel uses it.
    bool blackWhite = true;
    BYTE white[256] = {};
    for (DWORD i = 0; i < dib.paletteCount; ++i) {
      const BYTE* p = dib.palette + 4 * i;
      const bool isWhite = p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF, isBlack = !p[0] && !p[1] && !p[2];
      white[i] = isWhite;
      blackWhite = blackWhite && (isWhite || isBlack);
    }
    // Indexes beyond the palette read as black, as they print.
    if (blackWhite) {
      e.bpp = 1, e.convert = Index8ToMonoFilter;
      std::memcpy(e.table, white, sizeof white);
      e.palette.assign(kBlackWhite, kBlackWhite + 8);
      return e;
    }
  }
  if (MonochromeJob(dev) && (options & kBitmapOptionGray) && (dib.bpp == 8 || dib.bpp == 24 || dib.bpp == 32)) {
    e.kind = 3;
    if (dib.bpp == 8) {
      for (DWORD i = 0; i < dib.paletteCount; ++i)
        e.table[i] = GrayOf(dib.palette[4 * i], dib.palette[4 * i + 1], dib.palette[4 * i + 2]);
      e.convert = Index8ToGrayFilter;
    } else {
      e.convert = dib.bpp == 24 ? Rgb24ToGrayFilter : Rgb32ToGrayFilter;
    }
    e.bpp = 8;
    e.palette.clear();
    return e;
  }
  // The fourth byte of a pixel is never recorded, so the header has to say 24 whichever way the
  // rows are then written.
  if (dib.bpp == 32) {
    e.bpp = 24;
    e.palette.clear();
  }
  // Kind 7 codes 32-bit rows itself (Rle32Filter drops the fourth byte).
  if ((dib.bpp == 32 || dib.bpp == 24) && Compressed(dev, options)) e.kind = 7;
  else if (dib.bpp == 32) e.convert = Rgb32ToRgb24Filter;
  return e;
}

}  // namespace

bool AllocJobScratchTable(PDEVICE* dev) {
  auto* table = new (std::nothrow) BitmapTable;
  if (!table) return false;
  dev->lpJobScratch = reinterpret_cast<LPBYTE>(table);
  return true;
}

// May be called without a table or twice, as deleting null does nothing and the pointer is
// cleared.
void FreeJobScratchTable(PDEVICE* dev) {
  delete TableOf(dev);
  dev->lpJobScratch = nullptr;
}

// Codes one row of 3-byte pixels behind a tag byte: 0x83 for runs of count and colour, 0x81 for
// the plain pixels, 0x82 alone for a row whose runs equal the previous row's. Five equal pixels
// give 83 05 and the colour. `previous` has to be the full run coding of the row before, since a
// lone 0x82 never matches.
void CodeRle24Row(const BYTE* pixels, LONG width, const std::vector<BYTE>* previous, std::vector<BYTE>* out,
                  bool* runs) {
  const size_t plain = 3 * size_t(width);
  out->assign(1, 0x83);
  *runs = true;
  for (LONG x = 0; x < width;) {
    // Eight different pixels are 24 bytes plain; after six runs the output is 25 bytes, so the
    // runs are given up and the row is stored plain.
    if (out->size() >= plain) {
      *runs = false;
      break;
    }
    const BYTE* p = pixels + 3 * size_t(x);
    // The count has to fit a byte: 300 equal pixels become runs of 255 and 45.
    LONG n = 1;
    while (x + n < width && n < 255 && std::memcmp(pixels + 3 * size_t(x + n), p, 3) == 0) ++n;
    out->insert(out->end(), {BYTE(n), p[0], p[1], p[2]});
    x += n;
  }
  if (!*runs) {
    out->assign(1, 0x81);
    out->insert(out->end(), pixels, pixels + plain);
    return;
  }
  if (previous && *previous == *out) out->assign(1, 0x82);
}

BOOL RecordSourceBitmap(PDEVICE* dev, const GDIBITMAP* bitmap, const DRAWMODE* drawMode, const BYTE (*palette)[4],
                        const RECT* rect, DWORD* id, DWORD options) {
  *id = 0;
  BitmapTable* table = TableOf(dev);
  if (!table || !bitmap || !bitmap->bmBits || bitmap->bmWidth <= 0 || bitmap->bmHeight <= 0) return FALSE;
  const int depth = bitmap->bmPlanes * bitmap->bmBitsPixel;
  if (depth != 1 && depth != 24) return FALSE;
  // A row must really hold its width, or the reader would run past it: 10 pixels of 24 bits need
  // 30 bytes.
  if (size_t(bitmap->bmWidthBytes) * bitmap->bmPlanes < (size_t(bitmap->bmWidth) * size_t(depth) + 7) / 8)
    return FALSE;
  RECT whole{0, 0, bitmap->bmWidth, bitmap->bmHeight};
  const RECT want = rect ? *rect : whole;
  RowRect r;
  // The rectangle is clipped to the bitmap: left -5 and right 20 on a bitmap 10 wide give left 0
  // and width 10. One wholly outside ends up without a positive size and is refused.
  r.left = std::max<LONG>(want.left, 0), r.top = std::max<LONG>(want.top, 0);
  r.width = std::min<LONG>(want.right, bitmap->bmWidth) - r.left;
  r.height = std::min<LONG>(want.bottom, bitmap->bmHeight) - r.top;
  if (r.empty()) return FALSE;

  Encoding e;
  e.bpp = depth;
  if (depth == 1) {
    // Clear bits take the first colour and set bits the second: from the caller's palette, else
    // the text and background colours, else both black.
    BYTE colours[2][4] = {};
    if (palette) {
      std::memcpy(colours, palette, sizeof colours);
    } else if (drawMode) {
      Entry(colours[0], drawMode->TextColor);
      Entry(colours[1], drawMode->bkColor);
    }
    e.palette.assign(&colours[0][0], &colours[0][0] + sizeof colours);
  } else if ((options & kBitmapOptionMono) && BlackWhite(nullptr, bitmap, r)) {
    e.bpp = 1, e.convert = Rgb24ToMonoFilter;
    e.palette.assign(kBlackWhite, kBlackWhite + 8);
  } else if (MonochromeJob(dev) && (options & kBitmapOptionGray)) {
    e.kind = 3, e.bpp = 8, e.convert = Rgb24ToGrayFilter;
  } else if (Compressed(dev, options)) {
    e.kind = 7;
  }
  *id = TakeId(table, options);
  return WriteBitmap(dev, *id, e, nullptr, bitmap, depth, r);
}

BOOL RecordDibBitmap(PDEVICE* dev, const BITMAPINFO* info, const void* bits, const RECT* src, const RECT& dst,
                     DWORD* id, DWORD options) {
  *id = 0;
  BitmapTable* table = TableOf(dev);
  DibSource dib;
  if (!table || !OpenDib(info, bits, &dib)) return FALSE;
  const RECT whole{0, 0, dib.width, dib.height};
  // Run-length rows cannot be cut out without decoding them, so for such a DIB src is ignored and
  // the whole image is recorded.
  const RECT want = src && !dib.runLength() ? *src : whole;
  const RowRect r = DibRowRect(dib, want);
  if (r.empty()) return FALSE;
  const RECT memory = MemoryRect(dib, r);

  std::vector<BYTE> key;
  const bool cacheable = dib.bpp != 32 && DibKey(dib, r, &key);
  if (cacheable) {
    // A slot with id 0 is empty. The destination has to match too, so the same image drawn
    // elsewhere is recorded again; the long key is compared last.
    for (const CachedBitmap& slot : table->slots) {
      if (slot.id && SameRect(slot.src, memory) && SameRect(slot.dst, dst) && slot.key == key) {
        *id = slot.id;
        return TRUE;
      }
    }
  }

  BOOL written;
  if (dib.runLength()) {
    Encoding e;
    e.kind = dib.header.biCompression == BI_RLE8 ? 2 : 1;
    e.bpp = dib.bpp;
    e.palette = PaletteOf(dib);
    *id = TakeId(table, options);
    // Copied whole: its own height, and the bytes up to its end code.
    const MetBitmap head = Header(*id, dib.width, dib.header.biHeight, e, dib.dataSize);
    written = WriteRecordData(dev, &head, sizeof head) &&
              WriteRecordData(dev, e.palette.data(), DWORD(e.palette.size())) &&
              WriteRecordData(dev, dib.bits, DWORD(dib.dataSize));
  } else {
    const Encoding e = ChooseDibEncoding(dev, dib, r, options);
    *id = TakeId(table, options);
    written = WriteBitmap(dev, *id, e, &dib, nullptr, dib.bpp, r);
  }
  // Kept only after a complete write, so that a later hit cannot name a record that failed. The
  // ring steps 0, 1, 2, 3, 0 and replaces the oldest entry; a hit does not move it.
  if (written && cacheable) {
    CachedBitmap& slot = table->slots[table->ring];
    slot.id = *id;
    slot.src = memory;
    slot.dst = dst;
    slot.key = std::move(key);
    table->ring = WORD((table->ring + 1) % 4);
  }
  return written;
}

// The colour is 0 when the answer is FALSE; solid black comes back as 0x80000000, so the two can
// be told apart.
BOOL FindSolidBitmapColour(const GDIBITMAP* bitmap, const RECT& rect, DWORD* colour) {
  *colour = 0;
  if (!bitmap || bitmap->bmPlanes * bitmap->bmBitsPixel != 24 || !bitmap->bmBits) return FALSE;
  RowRect r;
  r.left = std::max<LONG>(rect.left, 0), r.top = std::max<LONG>(rect.top, 0);
  r.width = std::min<LONG>(rect.right, bitmap->bmWidth) - r.left;
  r.height = std::min<LONG>(rect.bottom, bitmap->bmHeight) - r.top;
  return SolidColour(nullptr, bitmap, r, colour);
}

BOOL FindSolidDibColour(const BITMAPINFO* info, const void* bits, const RECT& rect, DWORD* colour) {
  *colour = 0;
  DibSource dib;
  // Only plain 24-bit DIBs qualify, as the test filter reads 3-byte pixels.
  if (!OpenDib(info, bits, &dib) || dib.bpp != 24 || dib.header.biCompression != BI_RGB) return FALSE;
  return SolidColour(&dib, nullptr, DibRowRect(dib, rect), colour);
}

}  // namespace imgdrv
