// The image readers against files written by other encoders (libpng
// through the platform's PNG writer, libtiff) and by hand (BMP, netpbm):
// every format of one picture reads back to the same pixels, a black and
// white picture stays one bit a pixel, and damaged or oversized files are
// refused before anything large is allocated.
#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "image_files.h"
#include "win/pngfile.h"

namespace mfplp {
namespace {

// Computes two small pictures by formula, Sample for colour and Ink for black and white, encodes
// them in several formats and passes the bytes to ImageKindOf and then ReadImage. The decoded
// pixels are checked against the same formulas, so no reference pictures are stored. Encoders that
// write real files use the fixture's scratch folder and hand back the file's bytes; the others
// build their bytes in memory. The width of 37 leaves rows uneven: 111 colour bytes need one byte
// of BMP padding, and 37 one-bit pixels take five bytes with three bits to spare.
constexpr int kW = 37, kH = 23;

// The channels of a pixel lie 85 apart modulo 256, so swapped channels show up as wrong values,
// and the different steps for x and y expose shifted rows or columns. Sample(36, 22, 2) is 252 +
// 242 + 170 = 664, which the mask cuts to 152.
uint8_t Sample(int x, int y, int k) { return static_cast<uint8_t>((x * 7 + y * 11 + k * 85) & 0xff); }

// Binary mode keeps the encoded bytes unchanged. A file that cannot be opened gives an empty
// string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ImageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/mfp-lp-images-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Png() {
    const std::string path = dir_ + "/a.png";
    EXPECT_TRUE(mfp::WritePng(path, kW, kH, true, [](int y, uint8_t* row) {
      for (int x = 0; x < kW; ++x)
        for (int k = 0; k < 3; ++k) row[x * 3 + k] = Sample(x, y, k);
    }));
    return ReadFile(path);
  }
  // Strips of 4 rows split the 23 rows into five full strips and a last one of 3, so the reader
  // also meets a short strip.
  std::string Tiff() {
    const std::string path = dir_ + "/a.tif";
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kW);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kH);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 4);
    uint8_t row[kW * 3];
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x)
        for (int k = 0; k < 3; ++k) row[x * 3 + k] = Sample(x, y, k);
      TIFFWriteScanline(tif, row, y, 0);
    }
    // Closing writes out what libtiff still holds, including the directory, so the file must not
    // be read before this.
    TIFFClose(tif);
    return ReadFile(path);
  }
  static std::string Bmp() {
    // BMP rows are padded to a multiple of four bytes: 111 becomes 112, and the whole file is 54 +
    // 112 * 23 = 2630 bytes.
    const int stride = (kW * 3 + 3) / 4 * 4;
    std::string b(54 + stride * kH, '\0');
    // Stores the value low byte first, as BMP headers need, whatever the byte order of the host.
    auto put32 = [&](size_t at, uint32_t v) {
      for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    put32(2, static_cast<uint32_t>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, kW);
    // A positive height means the rows are stored bottom-up, which the pixel loop below follows.
    put32(22, kH);
    b[26] = 1, b[28] = 24;
    // Picture row 0 goes into the last stored row, at 54 + 22 * 112 = 2518, and 2 - k turns red,
    // green, blue into the blue, green, red order of the file. The padding byte keeps the zero it
    // was created with.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        for (int k = 0; k < 3; ++k) b[54 + (kH - 1 - y) * stride + x * 3 + (2 - k)] = static_cast<char>(Sample(x, y, k));
    return b;
  }
  static std::string Ppm(bool ascii) {
    // The comment line between the magic number and the size makes the reader skip comments in the
    // header.
    std::string b = std::string(ascii ? "P3" : "P6") + "\n# a comment\n" + std::to_string(kW) + " " + std::to_string(kH) + "\n255\n";
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        for (int k = 0; k < 3; ++k) {
          if (ascii)
            b += std::to_string(Sample(x, y, k)) + " ";
          else
            b += static_cast<char>(Sample(x, y, k));
        }
    return b;
  }
  std::string dir_;
};

TEST_F(ImageFiles, EveryFormatReadsBackToThePicture) {
  const struct {
    const char* name;
    std::string bytes;
    ImageKind kind;
  } files[] = {{"png", Png(), ImageKind::kPng},
               {"tiff", Tiff(), ImageKind::kTiff},
               {"bmp", Bmp(), ImageKind::kBmp},
               {"ppm", Ppm(false), ImageKind::kPnm},
               {"plain ppm", Ppm(true), ImageKind::kPnm}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    ASSERT_EQ(ImageKindOf(f.bytes), f.kind);
    Image image;
    std::string error;
    ASSERT_TRUE(ReadImage(f.bytes, f.kind, &image, &error)) << error;
    ASSERT_EQ(image.width, kW);
    ASSERT_EQ(image.height, kH);
    // Decoded pixels are expected top row first, red, green, blue, with no padding between rows.
    // ASSERT stops at the first wrong sample, where EXPECT could report up to 2553 of them.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        for (int k = 0; k < 3; ++k) ASSERT_EQ(image.rgb[(y * kW + x) * 3 + k], Sample(x, y, k)) << x << "," << y;
  }
}

// A black and white picture whose rows end inside a byte: whether (x, y)
// is black.
bool Ink(int x, int y) { return (x * 3 + y * 5) % 7 < 3 || x == kW - 1; }

// Its rows a bit a pixel, the first pixel in the top bit, `black` the bit
// of a black pixel, the bits past the width `pad`.
std::string BitRows(int black, int pad = 0) {
  std::string b;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; x += 8) {
      unsigned byte = 0;
      // Row 0 with black as 1 starts with the byte 0x95, and with black as 0 with its complement
      // 0x6A. The row's last byte holds five pixels and three padding bits: 0x58 with pad 0, 0x5F
      // with pad 1.
      for (int k = 0; k < 8; ++k)
        if (x + k >= kW ? pad : Ink(x + k, y) == (black == 1)) byte |= 0x80u >> k;
      b += static_cast<char>(byte);
    }
  return b;
}

// A one-bit gray PNG (0 black), written by libpng, interlaced or not.
void PngWriteData(png_structp png, png_bytep data, png_size_t size) {
  // libpng hands over the file in several pieces, so each is appended to the string that
  // BilevelPng registered as the I/O pointer.
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}
std::string BilevelPng(bool interlaced) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, PngWriteData, nullptr);
  png_set_IHDR(png, info, kW, kH, 1, PNG_COLOR_TYPE_GRAY, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // In one-bit gray a set bit is white, so black has to be written as 0.
  std::string rows = BitRows(0);
  std::vector<png_bytep> pointers;
  // The pointers lead into rows, five bytes apart, so the string must stay alive and unresized
  // until the image is written.
  for (int y = 0; y < kH; ++y) pointers.push_back(reinterpret_cast<png_bytep>(&rows[size_t(y) * ((kW + 7) / 8)]));
  // Takes the whole picture at once and runs the seven Adam7 passes itself when interlacing is on,
  // so both variants share this code.
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

TEST_F(ImageFiles, BlackAndWhiteFilesStayOneBitAPixel) {
  // A one-bit TIFF in strips, by libtiff, black as 1 or as 0.
  const auto tiff = [&](uint16_t photometric, uint16_t compression) {
    // Every call overwrites the same file; this works because the bytes are returned before the
    // next call starts.
    const std::string path = dir_ + "/bw.tif";
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kW);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kH);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 5);
    // The bits are flipped together with the photometric tag, so both TIFFs show the same picture.
    std::string rows = BitRows(photometric == PHOTOMETRIC_MINISWHITE ? 1 : 0);
    for (int y = 0; y < kH; ++y) TIFFWriteScanline(tif, &rows[size_t(y) * ((kW + 7) / 8)], y, 0);
    TIFFClose(tif);
    return ReadFile(path);
  };
  std::string plain = "P1\n" + std::to_string(kW) + " " + std::to_string(kH) + "\n";
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) plain += Ink(x, y) ? "1 " : "0 ";
  const std::string header = "P4\n" + std::to_string(kW) + " " + std::to_string(kH) + "\n";
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"pbm", header + BitRows(1)},
      {"pbm with padding set", header + BitRows(1, 1)},
      {"plain pbm", plain},
      {"png", BilevelPng(false)},
      {"interlaced png", BilevelPng(true)},
      {"tiff min-is-white", tiff(PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX4)},
      {"tiff min-is-black", tiff(PHOTOMETRIC_MINISBLACK, COMPRESSION_PACKBITS)},
  };
  // Whatever the file's own polarity, the reader must deliver black as 1 and padding bits as 0.
  // The PBM with its padding set matches only if those bits are cleared.
  const std::string expected = BitRows(1);
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    Image image;
    std::string error;
    ASSERT_TRUE(ReadImage(f.bytes, ImageKindOf(f.bytes), &image, &error)) << error;
    ASSERT_EQ(image.width, kW);
    ASSERT_EQ(image.height, kH);
    EXPECT_TRUE(image.bilevel());
    EXPECT_TRUE(image.rgb.empty());
    EXPECT_TRUE(std::string(image.bits.begin(), image.bits.end()) == expected);
  }
  // A truncated one-bit file is refused as any other.
  const std::string tif = tiff(PHOTOMETRIC_MINISWHITE, COMPRESSION_PACKBITS), pbm = header + BitRows(1);
  // The PBM loses just one byte, the end of its last row, so even the smallest shortfall has to be
  // noticed.
  for (const std::string& bad : {tif.substr(0, tif.size() / 2), pbm.substr(0, pbm.size() - 1)}) {
    Image image;
    std::string error;
    EXPECT_FALSE(ReadImage(bad, ImageKindOf(bad), &image, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(image.bits.empty());
  }
}

// A PNG that is only its signature and a header of `width` x `height`.
std::string PngHeader(uint32_t width, uint32_t height) {
  std::string chunk = "IHDR";
  for (uint32_t v : {width, height})
    for (int i = 3; i >= 0; --i) chunk += static_cast<char>(v >> (8 * i));
  // The explicit length keeps the zero bytes, which would otherwise end the literal. With the two
  // sizes these five bytes make up the 13 that the chunk's length field announces.
  chunk += std::string("\x08\x02\x00\x00\x00", 5);
  // The checksum covers the chunk's type and data but not its length. It has to be right, or the
  // file could be refused for damage before its size is considered.
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(chunk.size()));
  std::string b("\x89PNG\r\n\x1a\n\x00\x00\x00\x0d", 12);
  b += chunk;
  for (int i = 3; i >= 0; --i) b += static_cast<char>(crc >> (8 * i));
  return b;
}

TEST_F(ImageFiles, DamagedAndOversizedFilesAreRefused) {
  const std::string png = Png(), tiff = Tiff(), bmp = Bmp(), ppm = Ppm(false);
  // The huge PPM carries no pixels at all, so "too large" is reported only if the size is checked
  // before the data is missed. At three bytes a pixel 60000 x 60000 would need 10.8 billion bytes.
  // The last case zeroes bytes 22 to 25, the BMP height.
  const struct {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"60000 x 60000 png", PngHeader(60000, 60000), "too large"},
      {"png without its data", PngHeader(10, 10), "cannot be read"},
      {"truncated png", png.substr(0, png.size() / 2), "cannot be read"},
      {"truncated tiff", tiff.substr(0, tiff.size() / 2), "cannot be read"},
      {"truncated bmp", bmp.substr(0, bmp.size() - 10), "ends before"},
      {"truncated ppm", ppm.substr(0, ppm.size() - 1), "ends before"},
      {"huge ppm", "P6\n60000 60000\n255\n", "too large"},
      {"bmp of 0 rows", bmp.substr(0, 22) + std::string(4, '\0') + bmp.substr(26), "empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Image image;
    std::string error;
    EXPECT_FALSE(ReadImage(c.bytes, ImageKindOf(c.bytes), &image, &error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_TRUE(image.rgb.empty());
  }
}

}  // namespace
}  // namespace mfplp

namespace mfplp {
namespace {
// A one-bit TIFF stored bottom-up (orientation 4) reads as the
// same picture as an 8-bit gray one stored the same way.
TEST_F(ImageFiles, AOneBitTiffKeepsItsOrientation) {
  auto write = [&](int bits, const std::string& name) {
    const std::string path = dir_ + "/" + name;
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kW);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kH);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_BOTLEFT);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, kH);
    // One byte a pixel is enough for both depths; the one-bit file uses only the first five bytes
    // of it.
    std::vector<uint8_t> row(kW);
    for (int y = 0; y < kH; ++y) {
      std::fill(row.begin(), row.end(), 0);
      for (int x = 0; x < kW; ++x) {
        const bool white = y < 3;  // the first three stored rows white
        if (bits == 8) row[x] = white ? 255 : 0;
        else if (white) row[x / 8] |= 0x80 >> (x % 8);
      }
      TIFFWriteScanline(tif, row.data(), y, 0);
    }
    TIFFClose(tif);
    return ReadFile(path);
  };
  Image one, eight;
  std::string error;
  const std::string a = write(1, "one.tif"), b = write(8, "eight.tif");
  ASSERT_TRUE(ReadImage(a, ImageKindOf(a), &one, &error)) << error;
  ASSERT_TRUE(ReadImage(b, ImageKindOf(b), &eight, &error)) << error;
  // Row 0 of the 8-bit picture as read: white or black?
  const bool eightTopWhite = eight.rgb[0] == 255;
  // The two forms have opposite polarity: in bits a clear top bit means a white first pixel, while
  // in rgb white is 255.
  const bool oneTopWhite = one.bilevel() ? (one.bits[0] & 0x80) == 0 : one.rgb[0] == 255;
  EXPECT_EQ(oneTopWhite, eightTopWhite) << "one-bit top row white " << oneTopWhite << ", 8-bit " << eightTopWhite;
}
}  // namespace
}  // namespace mfplp
