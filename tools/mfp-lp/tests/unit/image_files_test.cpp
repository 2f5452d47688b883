// The image readers against files written by other encoders (libpng
// through the platform's PNG writer, libtiff) and by hand (BMP, netpbm):
// every format of one picture reads back to the same pixels, and damaged
// or oversized files are refused before anything large is allocated.
#include <gtest/gtest.h>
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

constexpr int kW = 37, kH = 23;

uint8_t Sample(int x, int y, int k) { return static_cast<uint8_t>((x * 7 + y * 11 + k * 85) & 0xff); }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class ImageFiles : public ::testing::Test {
 protected:
  void SetUp() override {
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
    TIFFClose(tif);
    return ReadFile(path);
  }
  static std::string Bmp() {
    const int stride = (kW * 3 + 3) / 4 * 4;
    std::string b(54 + stride * kH, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
      for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    put32(2, static_cast<uint32_t>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, kW);
    put32(22, kH);
    b[26] = 1, b[28] = 24;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        for (int k = 0; k < 3; ++k) b[54 + (kH - 1 - y) * stride + x * 3 + (2 - k)] = static_cast<char>(Sample(x, y, k));
    return b;
  }
  static std::string Ppm(bool ascii) {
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
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        for (int k = 0; k < 3; ++k) ASSERT_EQ(image.rgb[(y * kW + x) * 3 + k], Sample(x, y, k)) << x << "," << y;
  }
}

// A PNG that is only its signature and a header of `width` x `height`.
std::string PngHeader(uint32_t width, uint32_t height) {
  std::string chunk = "IHDR";
  for (uint32_t v : {width, height})
    for (int i = 3; i >= 0; --i) chunk += static_cast<char>(v >> (8 * i));
  chunk += std::string("\x08\x02\x00\x00\x00", 5);
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(chunk.size()));
  std::string b("\x89PNG\r\n\x1a\n\x00\x00\x00\x0d", 12);
  b += chunk;
  for (int i = 3; i >= 0; --i) b += static_cast<char>(crc >> (8 * i));
  return b;
}

TEST_F(ImageFiles, DamagedAndOversizedFilesAreRefused) {
  const std::string png = Png(), tiff = Tiff(), bmp = Bmp(), ppm = Ppm(false);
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
