// Bitmap and glyph records decoded into pictures.
#include <algorithm>
#include <cstring>

#include "checks.h"
#include "metstream/pictures.h"

namespace metstream {
namespace {

// Decodes bitmap and glyph records into RGB pictures, top row first, three bytes a pixel.
// BitmapPicture checks the header, lets JoinPieces gather the pixel data from the record and its
// continuations, and then either hands it to one of two run-length decoders or reads plain rows
// itself. GlyphSetPicture lays the glyphs of one set side by side. Failures return false with a
// reason in why. This text is a shared constant because CheckBitmaps compares the reason with it
// to tell a size mismatch from other failures.
const char kRowsDoNotFill[] = "its rows do not fill the record";

// Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, so 16
// bytes.
uint64_t RowBytes(uint64_t width, uint64_t bits) { return (width * bits + 31) / 32 * 4; }

// Takes the colour in the order DIB data has it, blue first, and stores red first. x and y must
// lie inside the picture; callers see to that. At width 10, pixel (3, 2) starts at byte (2 * 10 +
// 3) * 3 = 69.
void Put(Picture* p, size_t x, size_t y, uint8_t blue, uint8_t green, uint8_t red) {
  uint8_t* at = &p->rgb[(y * size_t(p->width) + x) * 3];
  at[0] = red, at[1] = green, at[2] = blue;
}

// The data of a bitmap: its own bytes after the header and palette, and
// those of the pieces that continue it.
bool JoinPieces(const Stream& s, size_t index, std::vector<uint8_t>* data, std::string* why) {
  const Record& first = s.records[index];
  const MetBitmap b = RecordAs<MetBitmap>(first);
  const uint64_t head = kBitmapFixed + 4 * uint64_t(b.paletteCount);
  // The comma expression stores the reason and then returns false; the same form is used for the
  // failures below. This test must come before the copy, which starts at head.
  if (head > first.length) return *why = "its palette runs past the record", false;
  data->assign(first.bytes + head, first.bytes + first.length);
  // The continuation bit on a record says that another piece follows, so the last piece has it
  // clear and ends the loop. The index is checked before the next record is touched.
  for (size_t i = index; s.records[i].continued();) {
    if (++i >= s.records.size() || s.records[i].baseType() != kMetBitmapMore)
      return *why = "its pieces break off", false;
    data->insert(data->end(), s.records[i].payload(), s.records[i].payload() + s.records[i].payloadSize());
  }
  return true;
}

// Decodes kind 7: rows from the top down, each led by a code byte. 0x81 is followed by a plain
// row, 0x82 repeats the row before, and 0x83 is followed by coloured runs. Pixels are blue, green,
// red.
bool DecodeRuns(const std::vector<uint8_t>& data, Picture* p, std::string* why) {
  size_t at = 0;
  std::vector<uint8_t> previous;
  const size_t w = size_t(p->width);
  for (size_t y = 0; y < size_t(p->height); ++y) {
    if (at >= data.size()) return *why = "its coded rows end early", false;
    const uint8_t code = data[at++];
    std::vector<uint8_t> row;
    if (code == 0x82) {
      // An empty previous row can only mean the first row, since the caller has already refused a
      // width of zero.
      if (previous.empty()) return *why = "a repeated row has no row before it", false;
      row = previous;
    } else if (code == 0x81) {
      // at never passes the end of the data, so this difference cannot wrap below zero. The later
      // size tests are written the same way for that reason.
      if (data.size() - at < 3 * w) return *why = "a plain row runs past the data", false;
      row.assign(data.begin() + long(at), data.begin() + long(at + 3 * w));
      at += 3 * w;
    } else if (code == 0x83) {
      // A run is a count and one colour, 4 bytes. For a width of 5, runs of 3 and 2 give 9 + 6 =
      // 15 bytes and end the row. A run may not cross into the next row, and a count of zero is
      // refused.
      while (row.size() < 3 * w) {
        if (data.size() - at < 4) return *why = "a run runs past the data", false;
        const uint8_t n = data[at];
        if (n == 0 || row.size() + 3 * size_t(n) > 3 * w) return *why = "a row's runs do not add up to its width", false;
        for (uint8_t k = 0; k < n; ++k) row.insert(row.end(), data.begin() + long(at + 1), data.begin() + long(at + 4));
        at += 4;
      }
    } else {
      return *why = "a row has the code " + std::to_string(code), false;
    }
    for (size_t x = 0; x < w; ++x) Put(p, x, y, row[3 * x], row[3 * x + 1], row[3 * x + 2]);
    previous = row;
  }
  // The data must end exactly with the last row, so a wrong height or a miscounted run is noticed.
  if (at != data.size()) return *why = "bytes follow its last row", false;
  return true;
}

// Run-length DIB data (kind 2: 8 bits, kind 1: 4 bits), drawn as GDI draws
// it: rows bottom first (a negative height: top first), runs of one index
// (4 bits: two alternating), escapes for the end of a row, the end of the
// bitmap, a move and absolute pixels. Pixels the codes skip stay white, as
// the paper under the image; pixels past a row's end are dropped.
bool DecodeDibRuns(const std::vector<uint8_t>& data, bool fourBit, const uint8_t* palette, uint16_t entries,
                   bool topFirst, Picture* p, std::string* why) {
  // The caller hands over a black picture; this makes the skipped pixels white.
  std::fill(p->rgb.begin(), p->rgb.end(), uint8_t(0xFF));
  const size_t w = size_t(p->width), h = size_t(p->height);
  size_t x = 0, row = 0, at = 0;
  // The palette index is checked before the position, so a bad index fails the picture even where
  // its pixel would be dropped. x moves on for dropped pixels too, which keeps later codes in
  // their place.
  auto put = [&](uint8_t index) {
    if (index >= entries) return false;
    if (x < w && row < h) {
      const uint8_t* e = palette + 4 * size_t(index);
      // row counts in the order of the data. Bottom first, with a height of 10, row 0 is drawn at
      // y = 9.
      Put(p, x, topFirst ? row : h - 1 - row, e[0], e[1], e[2]);
    }
    ++x;
    return true;
  };
  auto bad = [&](uint8_t index) { return *why = "a pixel names palette entry " + std::to_string(index), false; };
  while (true) {
    if (data.size() - at < 2) return *why = "its codes end without the end-of-bitmap code", false;
    const uint8_t count = data[at], code = data[at + 1];
    at += 2;
    if (count != 0) {
      for (unsigned i = 0; i < count; ++i) {
        // With 4 bits the high half comes first: count 5 with code 0x3A draws 3, A, 3, A, 3.
        const uint8_t index = fourBit ? uint8_t(i % 2 ? code & 0x0F : code >> 4) : code;
        if (!put(index)) return bad(index);
      }
      continue;
    }
    if (code == 0) {  // end of row
      x = 0, ++row;
      continue;
    }
    if (code == 1) break;  // end of bitmap
    if (code == 2) {       // move right and up
      if (data.size() - at < 2) return *why = "a move runs past the data", false;
      x += data[at], row += data[at + 1];
      at += 2;
      continue;
    }
    // Here code is the number of pixels, and the data is padded to an even number of bytes: 5
    // pixels of 4 bits take 3 bytes and are stored in 4, 5 pixels of 8 bits take 5 and are stored
    // in 6.
    const size_t bytes = fourBit ? (size_t(code) + 1) / 2 : code;
    const size_t padded = (bytes + 1) / 2 * 2;
    if (data.size() - at < padded) return *why = "absolute pixels run past the data", false;
    for (unsigned i = 0; i < code; ++i) {
      const uint8_t byte = data[at + (fourBit ? i / 2 : i)];
      const uint8_t index = fourBit ? uint8_t(i % 2 ? byte & 0x0F : byte >> 4) : byte;
      if (!put(index)) return bad(index);
    }
    at += padded;
  }
  if (at != data.size()) return *why = "bytes follow its end-of-bitmap code", false;
  return true;
}

unsigned MaskShift(uint32_t mask) {
  // The test for a zero mask ends the loop, which would otherwise never find a set bit.
  unsigned s = 0;
  while (mask && !(mask & 1)) mask >>= 1, ++s;
  return s;
}

uint8_t MaskValue(uint32_t pixel, uint32_t mask) {
  if (!mask) return 0;
  const unsigned shift = MaskShift(mask);
  const uint32_t top = mask >> shift;
  // Scales the field to 0..255 by its largest value. For mask 0x7C00 and pixel 0x4000 the shift is
  // 10, the field is 16 of 31, and the result is 16 * 255 / 31 = 131. An empty mask was answered
  // above, so top is not zero.
  return uint8_t(((pixel & mask) >> shift) * 255 / top);
}

}  // namespace

bool BitmapPicture(const Stream& s, size_t index, Picture* out, std::string* why) {
  *out = Picture{};
  if (index >= s.records.size() || s.records[index].baseType() != kMetBitmap)
    return *why = "no bitmap record there", false;
  const Record& r = s.records[index];
  const MetBitmap b = RecordAs<MetBitmap>(r);
  // The lower bound on the height also makes the negation below valid, as the most negative int
  // has no positive counterpart.
  if (b.width <= 0 || b.height == 0 || b.width > 65535 || b.height > 65535 || b.height < -65535)
    return *why = "its size is out of range", false;
  std::vector<uint8_t> data;
  if (!JoinPieces(s, index, &data, why)) return false;
  out->width = b.width;
  out->height = b.height < 0 ? -b.height : b.height;
  out->rgb.assign(size_t(out->width) * size_t(out->height) * 3, 0);
  if (b.kind == 7) return DecodeRuns(data, out, why);
  if (b.kind == 1 || b.kind == 2)
    return DecodeDibRuns(data, b.kind == 1, r.bytes + kBitmapFixed, b.paletteCount, b.height < 0, out, why);
  // Kind 3 is grey with one byte a pixel, whatever depth its header gives.
  const unsigned bpp = b.kind == 3 ? 8 : b.bitsPerPixel;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    return *why = "it has " + std::to_string(bpp) + " bits per pixel", false;
  const uint64_t stride = RowBytes(uint64_t(out->width), bpp);
  // The exact match is what lets the loops below index rows without further tests.
  if (data.size() != stride * uint64_t(out->height)) return *why = kRowsDoNotFill, false;
  const uint8_t* palette = r.bytes + kBitmapFixed;
  // Red, green and blue masks for 16-bit pixels, 5 bits each. Kind 4 brings its own three in the
  // place of the palette, and JoinPieces has already made sure that those 12 bytes lie in the
  // record.
  uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (b.kind == 4) {
    if (b.paletteCount != 3) return *why = "its bit fields lack their three masks", false;
    std::memcpy(masks, palette, sizeof masks);
  }
  for (size_t y = 0; y < size_t(out->height); ++y) {
    // y is the row in the picture. A positive height means the data starts with the bottom row, so
    // the source row is counted from the end.
    const uint8_t* row = data.data() + stride * (b.height < 0 ? y : size_t(out->height) - 1 - y);
    for (size_t x = 0; x < size_t(out->width); ++x) {
      if (b.kind == 3) {
        Put(out, x, y, row[x], row[x], row[x]);
        continue;
      }
      switch (bpp) {
        case 24: Put(out, x, y, row[3 * x], row[3 * x + 1], row[3 * x + 2]); break;
        case 32: Put(out, x, y, row[4 * x], row[4 * x + 1], row[4 * x + 2]); break;
        case 16: {
          const uint32_t v = uint32_t(row[2 * x]) | uint32_t(row[2 * x + 1]) << 8;
          Put(out, x, y, MaskValue(v, masks[2]), MaskValue(v, masks[1]), MaskValue(v, masks[0]));
          break;
        }
        default: {
          // Within a byte the leftmost pixel is in the highest bits: for 1 bit, x = 10 reads bit 5
          // of byte 1; for 4 bits, an odd x reads the low half.
          const uint32_t v = bpp == 8 ? row[x] : bpp == 4 ? (row[x / 2] >> (x % 2 ? 0 : 4)) & 15
                                                         : (row[x / 8] >> (7 - x % 8)) & 1;
          // Without this test the lookup below would read past the palette.
          if (v >= b.paletteCount) return *why = "a pixel names palette entry " + std::to_string(v), false;
          const uint8_t* e = palette + 4 * size_t(v);
          Put(out, x, y, e[0], e[1], e[2]);
        }
      }
    }
  }
  return true;
}

namespace detail {

// Tries to decode each bitmap of the stream and reports the ones that fail. Continuation pieces
// are skipped, as they are read together with the bitmap they belong to.
void CheckBitmaps(const Stream& s, std::vector<Problem>& problems) {
  for (size_t i = 0; i < s.records.size(); ++i) {
    const Record& r = s.records[i];
    if (r.baseType() != kMetBitmap || r.type == kMetBitmapMore) continue;
    const MetBitmap b = RecordAs<MetBitmap>(r);
    // A bitmap without pixels has no rows to decode.
    if (b.width <= 0 || b.height == 0) continue;
    Picture picture;
    std::string why;
    // A record whose size does not match its rows is the framing's problem.
    if (!BitmapPicture(s, i, &picture, &why) && why != kRowsDoNotFill)
      problems.push_back({r.offset, "MetBitmap " + std::to_string(b.id) + " does not decode: " + why});
  }
}

}  // namespace detail

bool GlyphSetPicture(const Stream& s, size_t from, uint32_t id, Picture* out, std::string* why) {
  *out = Picture{};
  std::vector<const Record*> glyphs;
  // The width starts with the left margin of 2 pixels. top and bottom start at 0, so the origin
  // line is always inside the picture.
  int width = 2, top = 0, bottom = 0;
  for (size_t i = from; i < s.records.size(); ++i) {
    const Record& r = s.records[i];
    // The set is collected only up to the end of the page, so glyphs after it are not mixed in
    // even if they carry the same set id.
    if (r.baseType() == kMetPageEnd) break;
    if (r.baseType() != kMetGlyph || RecordAs<MetGlyph>(r).glyphSet != id) continue;
    const MetGlyph g = RecordAs<MetGlyph>(r);
    if (g.width < 0 || g.height < 0 || g.width > 4096 || g.height > 4096 || g.originY < -4096 || g.originY > 4096)
      return *why = "a glyph's size is out of range", false;
    // With the length exact, the drawing loop can read each bit without checking. Rows are padded
    // to 4 bytes like those of a bitmap.
    if (r.length != kGlyphFixed + RowBytes(uint64_t(g.width), 1) * uint64_t(g.height))
      return *why = "a glyph's rows do not fill its record", false;
    // These pointers refer into the stream's record list, which does not change during the call.
    glyphs.push_back(&r);
    width += g.width + 2;
    top = std::min(top, g.originY);
    bottom = std::max(bottom, g.originY + g.height);
  }
  if (glyphs.empty()) return *why = "no glyphs of that set follow", false;
  out->width = width;
  // Two blank rows above and two below: a top of -10 and a bottom of 3 give 17 rows, and a glyph
  // with originY -10 starts at row 2.
  out->height = bottom - top + 4;
  out->rgb.assign(size_t(out->width) * size_t(out->height) * 3, 0xFF);
  int x0 = 2;
  for (const Record* r : glyphs) {
    const MetGlyph g = RecordAs<MetGlyph>(*r);
    const uint64_t stride = RowBytes(uint64_t(g.width), 1);
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x)
        if ((r->bytes[kGlyphFixed + stride * size_t(y) + size_t(x / 8)] >> (7 - x % 8)) & 1)
          Put(out, size_t(x0 + x), size_t(y + g.originY - top + 2), 0, 0, 0);
    // The step must match the one that summed the width above, or the last glyphs would land
    // outside the picture.
    x0 += g.width + 2;
  }
  return true;
}

}  // namespace metstream
