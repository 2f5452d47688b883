// Blits and DIBs printed through the application GDI: each becomes a blit
// record naming a bitmap record that holds exactly its source rectangle,
// in the encoding the writer chooses (palette kept, one bit, gray, the
// driver's run-length code); a DIB drawn again at the same place reuses its
// record, one that differs anywhere does not.
#include <cstring>
#include <map>

#include "metstream/pictures.h"
#include "print_fixture.h"

namespace imgdrv::hosttest {
namespace {

// A DIB of `bpp` bits, `width` x `height` (negative: top-down), with a
// palette of `colours` entries and pixel values from `pixel(x, y)` (y from
// the top; an index, or 0x00RRGGBB).
struct Dib {
  // info holds the header with the colour table straight after it, and bits holds the rows, each
  // padded to a multiple of four bytes. Info() points into info, so it is good only while the Dib
  // lives.
  std::vector<uint8_t> info, bits;
  const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
  // Depths 24, 8 and 4 have their own packing and any other value is packed as one bit, so the
  // tests build 32-bit images by hand from a 24-bit Dib. clrUsed goes into the header as given and
  // does not change how many palette entries are stored.
  template <class F>
  Dib(int bpp, int width, int height, int colours, F&& pixel, DWORD clrUsed = 0) {
    info.resize(sizeof(BITMAPINFOHEADER) + 4 * size_t(colours));
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h, h.biWidth = width, h.biHeight = height, h.biPlanes = 1, h.biBitCount = WORD(bpp);
    h.biClrUsed = clrUsed;
    std::memcpy(info.data(), &h, sizeof h);
    for (int i = 0; i < colours; ++i) {
      // The bytes are blue, green, red and a reserved one, wrapping at 256: entry 3 is blue 111,
      // green 17 (273 - 256), red 252. The filled reserved byte keeps an entry from looking like a
      // plain zero-padded colour.
      const uint8_t entry[4] = {uint8_t(i * 37), uint8_t(i * 91), uint8_t(255 - i), 0x55};
      std::memcpy(info.data() + sizeof h + 4 * size_t(i), entry, 4);
    }
    const int rows = std::abs(height);
    // Bits are rounded up to whole 32-bit words: 37 pixels take 8 bytes at 1 bit, 20 at 4 bits and
    // 112 at 24 bits.
    const size_t stride = (size_t(width) * bpp + 31) / 32 * 4;
    // The zero fill matters, because the 1- and 4-bit branches below only OR their pixels in.
    bits.assign(stride * rows, 0);
    for (int y = 0; y < rows; ++y) {
      // A positive height stores the bottom row first, so y = 0 lands in the last row of the
      // buffer; a negative one keeps the order from the top.
      uint8_t* row = bits.data() + stride * size_t(height > 0 ? rows - 1 - y : y);
      for (int x = 0; x < width; ++x) {
        const uint32_t v = pixel(x, y);
        // A 24-bit pixel is stored blue first and anything above 0xFFFFFF is dropped. In the
        // packed depths the leftmost pixel takes the highest bits of its byte.
        if (bpp == 24) row[3 * x] = uint8_t(v), row[3 * x + 1] = uint8_t(v >> 8), row[3 * x + 2] = uint8_t(v >> 16);
        else if (bpp == 8) row[x] = uint8_t(v);
        else if (bpp == 4) row[x / 2] |= uint8_t((v & 15) << (x % 2 ? 0 : 4));
        else row[x / 8] |= uint8_t((v & 1) << (7 - x % 8));
      }
    }
  }
};

// A test opens the printer with SetUpDc, draws inside Print, and then uses these helpers to pair
// each blit with the bitmap record it names.
class BlitTest : public PrintFixture {
 protected:
  // The bitmap records of a stream by id, and the blit records in order.
  static std::map<uint32_t, Record> Bitmaps(const Stream& s) {
    // The whole type is compared, so a bitmap continued in further records is not in the map.
    // Records sharing an id collapse into one entry, which makes the map's size a count of
    // distinct ids.
    std::map<uint32_t, Record> out;
    for (const Record& r : s.records)
      if (r.type == kMetBitmap) out[RecordAs<MetBitmap>(r).id] = r;
    return out;
  }
  // Stretched blits and rectangle fills have record types of their own and are not in this list.
  static std::vector<MetBitBlt> Blits(const Stream& s) {
    std::vector<MetBitBlt> out;
    for (const Record& r : s.records)
      if (r.baseType() == kMetBitBlt) out.push_back(RecordAs<MetBitBlt>(r));
    return out;
  }
  // The pixel (x, y) of a kind 0 or 3 bitmap record: its index, or for
  // 24 bits 0x00RRGGBB.
  static uint32_t PixelOf(const Record& r, int x, int y) {
    // Rows follow the palette of four bytes per entry and are read from the top, without a range
    // check on x or y. Run-length records (kind 7) cannot be read this way; BitmapPicture decodes
    // those.
    const auto b = RecordAs<MetBitmap>(r);
    const size_t stride = (size_t(b.width) * b.bitsPerPixel + 31) / 32 * 4;
    const uint8_t* row = r.bytes + kBitmapFixed + 4 * size_t(b.paletteCount) + stride * size_t(y);
    switch (b.bitsPerPixel) {
      case 24: return uint32_t(row[3 * x]) | uint32_t(row[3 * x + 1]) << 8 | uint32_t(row[3 * x + 2]) << 16;
      case 8: return row[x];
      case 4: return (row[x / 2] >> (x % 2 ? 0 : 4)) & 15;
      default: return (row[x / 8] >> (7 - x % 8)) & 1;
    }
  }
};

// Values pass 255 inside a 37 x 11 image (382 at its last pixel), so users mask the result to the
// depth they store.
uint32_t Ramp(int x, int y) { return uint32_t(x * 7 + y * 13); }

TEST_F(BlitTest, DibsOfEachDepthKeepTheirPaletteAndHoldTheirPixels) {
  SetUpDc("Colour C5200", "VERANTOC5200");
  struct Case {
    int bpp, colours;
    DWORD clrUsed;
    uint32_t mask;
    WORD expectedPalette;
  };
  const Case cases[] = {
      {1, 2, 0, 1, 2}, {4, 16, 0, 15, 16}, {8, 256, 0, 255, 256},
      {8, 256, 5000, 255, 256},  // a count beyond the depth is clamped to it
      {24, 0, 0, 0xFFFFFF, 0},
  };
  // The images are built before printing, so that their headers and bits stay in place through all
  // the drawing calls.
  std::vector<Dib> dibs;
  for (const Case& c : cases) dibs.emplace_back(c.bpp, 37, 11, c.colours, [&](int x, int y) {
    return c.bpp == 24 ? Ramp(x, y) * 0x10101 : Ramp(x, y) & c.mask; }, c.clrUsed);
  const Stream s = Print(1, [&](int) {
    // Steps of 50 keep the 11-row images apart, and each has a destination of its own, so even the
    // two 8-bit cases with equal pixels give separate blits.
    for (size_t i = 0; i < dibs.size(); ++i)
      SetDIBitsToDevice(dc_, 100, 100 + 50 * int(i), 37, 11, 0, 0, 0, 11, dibs[i].bits.data(), dibs[i].Info(),
                        DIB_RGB_COLORS);
  });
  EXPECT_TRUE(s.problems.empty()) << Problems(s);
  const auto blits = Blits(s);
  const auto bitmaps = Bitmaps(s);
  ASSERT_EQ(blits.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // 0xCC is the raster operation index of SRCCOPY; the record carries it in both bytes.
    EXPECT_EQ(blits[i].rop, 0xCCCC);
    EXPECT_EQ(blits[i].dest[0], 100);
    EXPECT_EQ(blits[i].dest[3] - blits[i].dest[1], 11);
    // Stops the test here when the id is unknown, since at() on the next line would throw.
    ASSERT_TRUE(bitmaps.count(blits[i].bitmap)) << i;
    const Record& r = bitmaps.at(blits[i].bitmap);
    const auto b = RecordAs<MetBitmap>(r);
    EXPECT_EQ(b.kind, 0) << i;
    EXPECT_EQ(b.bitsPerPixel, c.bpp) << i;
    EXPECT_EQ(b.paletteCount, c.expectedPalette) << i;
    EXPECT_EQ(b.width, 37);
    // The source was stored bottom-up with height 11; the negative height marks the record's rows
    // as top-down, which is the order PixelOf expects.
    EXPECT_EQ(b.height, -11);
    // The expected 24-bit value is masked because the multiplication can carry out of the top
    // byte: 382 * 0x10101 is 0x17F7F7E, stored as 0x7F7F7E.
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 37; ++x)
        ASSERT_EQ(PixelOf(r, x, y), c.bpp == 24 ? Ramp(x, y) * 0x10101 & 0xFFFFFF : Ramp(x, y) & c.mask)
            << "case " << i << " at " << x << "," << y;
  }
  // The root is fresh for each test, so the first document is job 1, and it is still there because
  // SetUpDc makes the printer keep printed jobs.
  EXPECT_EQ(Dump({"--job", "1"}).code, 0);
}

TEST_F(BlitTest, TheSameDibAtTheSamePlaceIsRecordedOnceAndANearCopyMisses) {
  SetUpDc("Colour C5200", "VERANTOC5200");
  const auto plain = [](int x, int y) { return uint32_t((x + y) % 7) * 0x102030; };
  const Dib first(24, 40, 300, 0, plain);
  // The same border rows and the same header, a different middle.
  const Dib nearCopy(24, 40, 300, 0, [&](int x, int y) { return y == 150 && x == 20 ? 0xFF00FFu : plain(x, y); });
  // Four calls on each of two pages give eight blits. The third call returns to the first image
  // after the near copy, so remembering only the latest bitmap would not be enough to pass.
  const Stream s = Print(2, [&](int) {
    SetDIBitsToDevice(dc_, 100, 100, 40, 300, 0, 0, 0, 300, first.bits.data(), first.Info(), DIB_RGB_COLORS);
    SetDIBitsToDevice(dc_, 100, 100, 40, 300, 0, 0, 0, 300, nearCopy.bits.data(), nearCopy.Info(), DIB_RGB_COLORS);
    SetDIBitsToDevice(dc_, 100, 100, 40, 300, 0, 0, 0, 300, first.bits.data(), first.Info(), DIB_RGB_COLORS);
    SetDIBitsToDevice(dc_, 500, 100, 40, 300, 0, 0, 0, 300, first.bits.data(), first.Info(), DIB_RGB_COLORS);
  });
  EXPECT_TRUE(s.problems.empty()) << Problems(s);
  const auto blits = Blits(s);
  ASSERT_EQ(blits.size(), 8u);
  // Both pages name the first page's records: the near copy has its own,
  // another destination its own.
  EXPECT_EQ(Bitmaps(s).size(), 3u);
  EXPECT_NE(blits[0].bitmap, blits[1].bitmap);
  EXPECT_EQ(blits[0].bitmap, blits[2].bitmap);
  // Equal pixels at x = 500 instead of 100 still get a record of their own: the destination is
  // part of what has to match.
  EXPECT_NE(blits[0].bitmap, blits[3].bitmap);
  // The dump tool draws a bitmap record as a picture.
  const std::string png = Linux("C:\\TEMP\\bitmap.png");
  EXPECT_EQ(Dump({"--job", "1", "--quiet", "--bitmap", std::to_string(blits[1].bitmap), png}).code, 0);
  // A PNG file starts with one non-text byte followed by these three letters.
  EXPECT_EQ(mfp::test::ReadLinuxFile(png).substr(1, 3), "PNG");
  // No bitmap has id 999, and the tool reports that with exit code 2.
  EXPECT_EQ(Dump({"--job", "1", "--quiet", "--bitmap", "999", png}).code, 2);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(blits[4 + i].bitmap, blits[i].bitmap);
  const auto records = Bitmaps(s);
  const Record& copy = records.at(blits[1].bitmap);
  // The changed pixel must come from the near copy's own record; in the first image (20, 150) is
  // 170 % 7 = 2, thus 0x204060.
  EXPECT_EQ(PixelOf(copy, 20, 150), 0xFF00FFu);
}

TEST_F(BlitTest, ThirtyTwoBitDibsComeThroughImgcore32AsTwentyFourBitRowsEveryTime) {
  SetUpDc("Colour C5200", "VERANTOC5200");
  Dib dib(24, 9, 5, 0, [](int x, int y) { return Ramp(x, y) * 0x10301; });
  // The same pixels with a fourth byte.
  BITMAPINFOHEADER h;
  std::memcpy(&h, dib.info.data(), sizeof h);
  // Only the header is turned into a 32-bit one. The Dib's own bits stay 24-bit and serve as the
  // source for the wide rows below.
  h.biBitCount = 32;
  std::memcpy(dib.info.data(), &h, sizeof h);
  std::vector<uint8_t> wide(9 * 4 * 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 9; ++x) {
      // Nine pixels take 28 bytes a row at 24 bits (27 padded) and 36 at 32 bits. Both buffers are
      // bottom-up, so rows are copied without turning them round.
      std::memcpy(&wide[size_t(y) * 36 + 4 * size_t(x)], &dib.bits[size_t(y) * 28 + 3 * size_t(x)], 3);
      // A filler that would show up in the pixel comparison if the fourth byte were taken for
      // colour.
      wide[size_t(y) * 36 + 4 * size_t(x) + 3] = 0xEE;
    }
  const Stream s = Print(1, [&](int) {
    for (int i = 0; i < 2; ++i)
      SetDIBitsToDevice(dc_, 100, 100, 9, 5, 0, 0, 0, 5, wide.data(), dib.Info(), DIB_RGB_COLORS);
  });
  EXPECT_TRUE(s.problems.empty()) << Problems(s);
  const auto bitmaps = Bitmaps(s);
  // Unlike a 24-bit DIB, the same 32-bit DIB drawn twice at the same place is recorded twice.
  ASSERT_EQ(bitmaps.size(), 2u);
  for (const auto& [id, r] : bitmaps) {
    EXPECT_EQ(RecordAs<MetBitmap>(r).bitsPerPixel, 24);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 9; ++x) ASSERT_EQ(PixelOf(r, x, y), Ramp(x, y) * 0x10301 & 0xFFFFFF) << x << "," << y;
  }
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. An empty ini sets the printer up without a driver INI; kind and bpp are what the
// first bitmap record must show.
struct EncodingCase {
  const char* name;
  const char* model;
  const char* ini;
  DWORD rop;
  BYTE kind, bpp;
};
// The first two rows differ only in the raster operation, which shows that the operation alone
// decides between one bit and full colour for the same image.
const EncodingCase kEncodingCases[] = {
    {"MaskWithSrcAndAsOneBit", "VERANTOC5200", "", SRCAND, 0, 1},
    {"MaskWithSrcCopyInColour", "VERANTOC5200", "", SRCCOPY, 0, 24},
    {"GrayOnAMonochromeJob", "VERANTOP4100", "[PrinterSettings]\r\nLanguageFeatures=0x1\r\n", SRCCOPY, 3, 8},
    {"RunsWhereCompressionIsOn", "VERANTOC5200", "[PrinterSettings]\r\nLanguageFeatures=0x2\r\n", SRCCOPY, 7, 24},
};

class EncodingTest : public BlitTest, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(EncodingTest, TheWriterChoosesTheEncodingOfTheJobAndOperation) {
  const EncodingCase& c = GetParam();
  SetUpDc("Encoding", c.model, c.ini);
  // A checkerboard of 10-pixel squares in pure black and white: (0, 0) is black and (10, 0) is
  // white. It fits one bit, and its long equal runs compress well.
  const Dib mask(24, 300, 600, 0, [](int x, int y) { return (x / 10 + y / 10) % 2 ? 0xFFFFFFu : 0u; });
  const Stream s = Print(1, [&](int) {
    StretchDIBits(dc_, 0, 0, 300, 600, 0, 0, 300, 600, mask.bits.data(), mask.Info(), DIB_RGB_COLORS, c.rop);
  });
  EXPECT_TRUE(s.problems.empty()) << Problems(s);
  std::vector<Record> bitmaps;
  // Uses the base type and takes the follow-up pieces too, so that a bitmap split over several
  // records would be noticed in the run-length case.
  for (const Record& r : s.records)
    if (r.baseType() == kMetBitmap || r.baseType() == kMetBitmapMore) bitmaps.push_back(r);
  ASSERT_FALSE(bitmaps.empty());
  const auto b = RecordAs<MetBitmap>(bitmaps[0]);
  EXPECT_EQ(b.kind, c.kind);
  EXPECT_EQ(b.bitsPerPixel, c.bpp);
  if (c.kind == 0 && c.bpp == 1) {
    EXPECT_EQ(b.paletteCount, 2);
    EXPECT_EQ(PixelOf(bitmaps[0], 10, 0), 1u);
    EXPECT_EQ(PixelOf(bitmaps[0], 0, 0), 0u);
  }
  if (c.kind == 3) {
    EXPECT_EQ(PixelOf(bitmaps[0], 10, 0), 255u);
  }
  if (c.kind == 7) {
    // Rows of runs, each repeated row one byte: one piece is enough.
    EXPECT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps[0].type, kMetBitmap);
    // The limit is 18,000 bytes, against 540,000 for the same pixels uncompressed at three bytes
    // each.
    EXPECT_LT(bitmaps[0].length, 300u * 600u / 10u);
  }
  EXPECT_EQ(Dump({"--job", "1"}).code, 0);
}

INSTANTIATE_TEST_SUITE_P(Choices, EncodingTest, ::testing::ValuesIn(kEncodingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Pixels whose neighbours all differ, so that run-length rows go plain.
uint32_t Noise(int x, int y) { return uint32_t(x * 0x1F3D5B + y * 0x2A7 + 1) & 0xFFFFFF; }

// The written rows, decoded by the stream reader, against what the DIB
// holds: kind 7 pieces of 24- and 32-bit rows, and 1- and 4-bit rows read
// from inside a byte.
TEST_F(BlitTest, WrittenRowsDecodeToTheSourceRectangle) {
  SetUpDc("Encoding", "VERANTOC5200", "[PrinterSettings]\r\nLanguageFeatures=0x2\r\n");
  // The width must stay a multiple of 4: 400 pixels fill 1,200 bytes exactly, and the copy below
  // steps through the 24-bit rows by 3 * w without any padding.
  const int w = 400, h = 200;
  const Dib colour(24, w, h, 0, Noise);
  Dib wide(24, w, h, 0, Noise);
  {
    BITMAPINFOHEADER head;
    std::memcpy(&head, wide.info.data(), sizeof head);
    head.biBitCount = 32;
    std::memcpy(wide.info.data(), &head, sizeof head);
    // Every byte starts as 0xEE and the loop overwrites three of each four, which leaves the
    // filler in the fourth.
    wide.bits.assign(size_t(w) * h * 4, 0xEE);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        std::memcpy(&wide.bits[(size_t(y) * w + x) * 4], &colour.bits[size_t(y) * (3 * w) + 3 * size_t(x)], 3);
  }
  const Dib mono(1, 37, 9, 2, [](int x, int y) { return uint32_t(x * 3 + y) % 5 == 0; });
  const Dib nibbles(4, 37, 9, 16, [](int x, int y) { return uint32_t(x + 2 * y) & 15; });
  struct Case {
    const char* what;
    const Dib* dib;
    int left, width;  // of the source, whose rows are the DIB's
    int bpp;
  };
  const Case cases[] = {
      {"24-bit runs", &colour, 0, w, 24},
      {"32-bit runs", &wide, 0, w, 32},
      {"1 bit from column 3", &mono, 3, 29, 1},
      {"4 bits from column 1", &nibbles, 1, 30, 4},
  };
  const Stream s = Print(1, [&](int) {
    for (const Case& c : cases) {
      const int rows = std::abs(reinterpret_cast<const BITMAPINFOHEADER*>(c.dib->info.data())->biHeight);
      SetDIBitsToDevice(dc_, 100, 100, c.width, rows, c.left, 0, 0, rows, c.dib->bits.data(), c.dib->Info(),
                        DIB_RGB_COLORS);
    }
  });
  EXPECT_TRUE(s.problems.empty()) << Problems(s);
  // Each image has one kMetBitmap record, with any further pieces being kMetBitmapMore, so these
  // indexes mark where the images begin, in drawing order.
  std::vector<size_t> firsts;
  for (size_t i = 0; i < s.records.size(); ++i)
    if (s.records[i].baseType() == kMetBitmap) firsts.push_back(i);
  ASSERT_EQ(firsts.size(), std::size(cases));
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    const BITMAPINFOHEADER* head = reinterpret_cast<const BITMAPINFOHEADER*>(c.dib->info.data());
    Picture picture;
    std::string why;
    ASSERT_TRUE(BitmapPicture(s, firsts[k], &picture, &why)) << c.what << ": " << why;
    ASSERT_EQ(picture.width, c.width) << c.what;
    ASSERT_EQ(picture.height, std::abs(head->biHeight)) << c.what;
    // The stride comes from the DIB's full width, not from the width drawn: the 1-bit case draws
    // 29 columns out of rows that hold 37.
    const size_t stride = (size_t(head->biWidth) * c.bpp + 31) / 32 * 4;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) {
        const uint8_t* row = c.dib->bits.data() + stride * size_t(picture.height - 1 - y);
        // Column 0 of the picture is column left of the source; in the 1-bit case that is bit 4 of
        // the first byte, so the writer has to shift the row.
        const int sx = c.left + x;
        uint8_t blue, green, red;
        if (c.bpp >= 24) {
          const uint8_t* p = row + size_t(sx) * (c.bpp / 8);
          blue = p[0], green = p[1], red = p[2];
        } else {
          const unsigned v = c.bpp == 4 ? (row[sx / 2] >> (sx % 2 ? 0 : 4)) & 15 : (row[sx / 8] >> (7 - sx % 8)) & 1;
          const uint8_t* entry = c.dib->info.data() + sizeof(BITMAPINFOHEADER) + 4 * v;
          blue = entry[0], green = entry[1], red = entry[2];
        }
        // The decoded picture is packed without row padding and has red first, while the DIB has
        // blue first.
        const uint8_t* got = &picture.rgb[(size_t(y) * picture.width + x) * 3];
        ASSERT_EQ((std::vector<uint8_t>{got[0], got[1], got[2]}), (std::vector<uint8_t>{red, green, blue}))
            << c.what << " at " << x << "," << y;
      }
  }
  // The large images take several pieces: the first continued, the last a
  // plain MetBitmapMore; 32-bit rows code exactly as their 24-bit pixels.
  std::vector<std::string> pieces[2];
  for (size_t k = 0; k < 2; ++k) {
    // The pieces of one image follow each other directly, and the first record without the
    // continued flag is the last of them.
    for (size_t i = firsts[k];; ++i) {
      const Record& r = s.records[i];
      // The first 12 bytes of an image's first record stay out of the comparison; later pieces are
      // compared whole.
      pieces[k].emplace_back(reinterpret_cast<const char*>(r.bytes) + (i == firsts[k] ? 12 : 0),
                             r.length - (i == firsts[k] ? 12 : 0));
      if (!r.continued()) break;
    }
    EXPECT_EQ(s.records[firsts[k]].type, kMetBitmap | kContinued);
    EXPECT_GT(pieces[k].size(), 2u);
    EXPECT_EQ(s.records[firsts[k] + pieces[k].size() - 1].type, kMetBitmapMore);
  }
  // Equality here covers the number of pieces and the places where they were split as well as the
  // coded bytes.
  EXPECT_EQ(pieces[0], pieces[1]);
  EXPECT_EQ(Dump({"--job", "1"}).code, 0);
}

TEST_F(BlitTest, MemoryBitmapsBlitAsTheirRectangleAndTinySolidSourcesAsFills) {
  SetUpDc("Colour C5200", "VERANTOC5200");
  HDC mem = CreateCompatibleDC(dc_);
  HBITMAP bitmap = CreateCompatibleBitmap(dc_, 64, 32);
  HGDIOBJ old = SelectObject(mem, bitmap);
  PatBlt(mem, 0, 0, 64, 32, WHITENESS);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  // Right and bottom are exclusive, so blue covers columns 8 to 39 and rows 8 to 23 of the white
  // bitmap.
  RECT box{8, 8, 40, 24};
  FillRect(mem, &box, blue);
  const Stream s = Print(1, [&](int) {
    BitBlt(dc_, 100, 100, 30, 20, mem, 4, 6, SRCCOPY);   // a part of it
    BitBlt(dc_, 300, 100, 1, 2, mem, 10, 10, SRCCOPY);   // one blue column of 2 rows
    PatBlt(dc_, 500, 100, 50, 50, BLACKNESS);
    StretchBlt(dc_, 600, 100, 128, 64, mem, 0, 0, 64, 32, SRCCOPY);
  });
  EXPECT_TRUE(s.problems.empty()) << Problems(s);
  const auto blits = Blits(s);
  // Only the two BitBlt calls count here; the PatBlt and the StretchBlt are looked for below under
  // their own record types.
  ASSERT_EQ(blits.size(), 2u);
  const auto records = Bitmaps(s);
  const Record& part = records.at(blits[0].bitmap);
  EXPECT_EQ(RecordAs<MetBitmap>(part).width, 30);
  EXPECT_EQ(RecordAs<MetBitmap>(part).height, -20);
  EXPECT_EQ(PixelOf(part, 0, 0), 0xFFFFFFu);
  // The part starts at (4, 6), so its pixel (4, 2) is the first blue one.
  EXPECT_EQ(PixelOf(part, 4, 2), 0x0000FFu);  // (8, 8) of the bitmap
  // The 1 x 2 source is blue throughout, so the blit names no bitmap (id 0) and carries the colour
  // as its brush, with the pattern-copy operation 0xF0 in both bytes.
  EXPECT_EQ(blits[1].bitmap, 0u);
  EXPECT_EQ(blits[1].brush, kDirectColour | 0xFF0000);  // blue as 0x00BBGGRR
  EXPECT_EQ(blits[1].rop, 0xF0F0);
  size_t fills = 0, stretches = 0;
  for (const Record& r : s.records) {
    if (r.baseType() == kMetFillRect && RecordAs<MetFillRect>(r).rop == 1) ++fills;
    if (r.baseType() == kMetStretchBlt) {
      ++stretches;
      const auto b = RecordAs<MetStretchBlt>(r);
      EXPECT_EQ(b.src[2], 64);
      EXPECT_EQ(b.dest[2] - b.dest[0], 128);
      EXPECT_EQ(b.mode, 3);
    }
  }
  EXPECT_EQ(fills, 1u);
  EXPECT_EQ(stretches, 1u);
  // The bitmap must be selected out of the memory context before it is deleted, as GDI does not
  // delete a bitmap that is still selected.
  SelectObject(mem, old);
  DeleteObject(bitmap);
  DeleteObject(blue);
  DeleteDC(mem);
  EXPECT_EQ(Dump({"--job", "1"}).code, 0);
}

}  // namespace
}  // namespace imgdrv::hosttest
