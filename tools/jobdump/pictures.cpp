/*
 * Renders decoded bands and fax pages as pictures and writes them as PNG or PBM files. Printer
 * bands go through BandPictureRow, which mixes the ink planes into RGB; fax pages go through
 * FaxPageRows, which stacks their bands into one run of 1-bit rows. The file writers pull one row
 * at a time from these, so a picture need not be held whole. Rasters mark ink with 1, which PBM
 * shares, while the 1-bit PNG paths invert the bits.
 */
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "jobstream.h"
#include "win/pngfile.h"

namespace jobstream {

// The picture is as large as the largest plane in each direction, and 0x0 for a band without
// planes.
void BandPictureSize(const Band& band, int& width, int& height) {
  width = height = 0;
  for (const Plane& plane : band.planes) {
    width = std::max(width, plane.image.width);
    height = std::max(height, plane.image.height);
  }
}

// `rgb` must have room for width * 3 bytes. Planes may be smaller than the picture; what they do
// not cover stays white.
void BandPictureRow(const Band& band, int width, int y, uint8_t* rgb) {
  std::fill_n(rgb, static_cast<size_t>(width) * 3, 255);
  for (const Plane& plane : band.planes) {
    if (!plane.decoded || y >= plane.image.height) continue;
    // Which of red, green, blue the plane's ink takes away.
    const bool black = band.planeMode != 4 || plane.id == 0;
    // Cyan (3) clears red, magenta (2) green and yellow (1) blue. A pixel with both yellow and
    // magenta ends as 255, 0, 0, which is red; as inks only ever set zeros, the order of the
    // planes does not matter.
    const int channel = plane.id == 3 ? 0 : plane.id == 2 ? 1 : 2;
    const int pixels = std::min(width, plane.image.width);
    for (int x = 0; x < pixels; ++x) {
      if (!plane.image.Get(x, y)) continue;
      uint8_t* px = rgb + static_cast<size_t>(x) * 3;
      if (black) px[0] = px[1] = px[2] = 0;
      else px[channel] = 0;
    }
  }
}

RgbImage BandPicture(const Band& band) {
  RgbImage image;
  BandPictureSize(band, image.width, image.height);
  image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
  for (int y = 0; y < image.height; ++y)
    BandPictureRow(band, image.width, y, &image.rgb[static_cast<size_t>(y) * image.width * 3]);
  return image;
}

namespace {

// The rows of a fax page, its bands stacked, read top to bottom: `Next`
// fills the next row (1 bit a pixel, 1 = ink).
class FaxPageRows {
 public:
  explicit FaxPageRows(const FaxPage& page) : page_(page) {
    for (const imo::Raster& band : page.bands) {
      width_ = std::max(width_, band.width);
      height_ += band.height;
    }
    // A page without bands still becomes a 1x1 picture, for which Next delivers a blank row.
    width_ = std::max(width_, 1);
    height_ = std::max(height_, 1);
  }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Each call moves on by one row, so callers must ask from the top and once per row. The buffer
  // is cleared first, leaving the part right of a narrower band blank.
  void Next(uint8_t* bits) {
    const size_t bytes = (static_cast<size_t>(width_) + 7) / 8;
    std::fill_n(bits, bytes, 0);
    // A loop rather than a single step, so that bands without rows are passed over as well.
    while (band_ < page_.bands.size() && row_ >= page_.bands[band_].height) {
      ++band_;
      row_ = 0;
    }
    if (band_ >= page_.bands.size()) return;
    const imo::Raster& band = page_.bands[band_];
    std::copy_n(band.Row(row_), (static_cast<size_t>(band.width) + 7) / 8, bits);
    // Bits past the band's last pixel are not the page's.
    if (band.width % 8) bits[band.width / 8] &= static_cast<uint8_t>(0xFF00 >> (band.width % 8));
    ++row_;
  }

 private:
  // Only a reference, so the page must outlive the reader.
  const FaxPage& page_;
  int width_ = 0, height_ = 0;
  size_t band_ = 0;
  int row_ = 0;
};

}  // namespace

imo::Raster FaxPagePicture(const FaxPage& page) {
  FaxPageRows rows(page);
  imo::Raster picture(rows.Width(), rows.Height());
  for (int y = 0; y < picture.height; ++y) rows.Next(picture.Row(y));
  return picture;
}

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// The pointer is null when the file cannot be opened, and closes the file on every way out
// otherwise.
File Open(const std::string& path) { return File(std::fopen(path.c_str(), "wb"), std::fclose); }

// A 1-bit PNG of rows that `row(y, buffer)` fills with 1 = ink, in order
// (the PNG encoder takes 1 = white).
template <class RowFn>
bool WriteInkPng(const std::string& path, int width, int height, RowFn row) {
  const size_t bytes = (static_cast<size_t>(width) + 7) / 8;
  return mfp::WritePng(path, width, height, false, [&](int y, uint8_t* out) {
    row(y, out);
    // Runs after the row is filled and flips whole bytes, padding bits included: 0xC0 becomes
    // 0x3F.
    for (size_t i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(~out[i]);
  });
}

// A P4 file of rows that `row(y, buffer)` fills, in order.
template <class RowFn>
bool WritePbmRows(const std::string& path, int width, int height, RowFn row) {
  File file = Open(path);
  if (!file || std::fprintf(file.get(), "P4\n%d %d\n", width, height) < 0) return false;
  std::vector<uint8_t> buffer((static_cast<size_t>(width) + 7) / 8);
  for (int y = 0; y < height; ++y) {
    row(y, buffer.data());
    if (std::fwrite(buffer.data(), 1, buffer.size(), file.get()) != buffer.size()) return false;
  }
  // The closing in File's deleter drops its result, so buffered data that cannot be written has to
  // show up here.
  return std::fflush(file.get()) == 0;
}

}  // namespace

bool WritePng(const std::string& path, const RgbImage& image) {
  return mfp::WritePng(path, image.width, image.height, true, [&](int y, uint8_t* out) {
    std::copy_n(&image.rgb[static_cast<size_t>(y) * image.width * 3], static_cast<size_t>(image.width) * 3, out);
  });
}

bool WritePng(const std::string& path, const imo::Raster& raster) {
  // PNG gray: 1 is white, so ink bits are inverted.
  return mfp::WritePng(path, raster.width, raster.height, false, [&](int y, uint8_t* out) {
    const size_t bytes = (static_cast<size_t>(raster.width) + 7) / 8;
    for (size_t i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(~raster.Row(y)[i]);
  });
}

bool WriteBandPng(const std::string& path, const Band& band) {
  int width, height;
  BandPictureSize(band, width, height);
  return mfp::WritePng(path, width, height, true, [&](int y, uint8_t* out) { BandPictureRow(band, width, y, out); });
}

bool WriteFaxPagePng(const std::string& path, const FaxPage& page) {
  FaxPageRows rows(page);
  // The row number is ignored because `rows` keeps its own position; this relies on rows being
  // requested in order.
  return WriteInkPng(path, rows.Width(), rows.Height(), [&](int, uint8_t* out) { rows.Next(out); });
}

bool WritePlanePbm(const std::string& path, const imo::Raster& plane) {
  return WritePbmRows(path, plane.width, plane.height, [&](int y, uint8_t* out) {
    // Copies only the bytes that P4 expects, leaving out the raster's word padding: 5 bytes for a
    // row of 33 pixels.
    std::copy_n(plane.Row(y), (static_cast<size_t>(plane.width) + 7) / 8, out);
  });
}

bool WriteFaxPagePbm(const std::string& path, const FaxPage& page) {
  FaxPageRows rows(page);
  return WritePbmRows(path, rows.Width(), rows.Height(), [&](int, uint8_t* out) { rows.Next(out); });
}

// Replaces an existing file. Empty `bytes` succeed and leave an empty file, as 0 bytes written
// equals the size.
bool WriteFile(const std::string& path, const std::string& bytes) {
  File file = Open(path);
  return file && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
         std::fflush(file.get()) == 0;
}

}  // namespace jobstream
