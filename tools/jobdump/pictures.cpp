#include <algorithm>
#include <cstdio>
#include <memory>

#include "jobstream.h"
#include "win/pngfile.h"

namespace jobstream {

RgbImage BandPicture(const Band& band) {
  RgbImage image;
  for (const Plane& plane : band.planes) {
    image.width = std::max(image.width, plane.image.width);
    image.height = std::max(image.height, plane.image.height);
  }
  image.rgb.assign(static_cast<size_t>(image.width) * image.height * 3, 255);
  for (const Plane& plane : band.planes) {
    if (!plane.decoded) continue;
    // Which of red, green, blue the plane's ink takes away.
    const bool black = band.planeMode != 4 || plane.id == 0;
    const int channel = plane.id == 3 ? 0 : plane.id == 2 ? 1 : 2;
    for (int y = 0; y < plane.image.height; ++y)
      for (int x = 0; x < plane.image.width; ++x) {
        if (!plane.image.Get(x, y)) continue;
        uint8_t* px = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
        if (black) px[0] = px[1] = px[2] = 0;
        else px[channel] = 0;
      }
  }
  return image;
}

imo::Raster FaxPagePicture(const FaxPage& page) {
  int width = 0, height = 0;
  for (const imo::Raster& band : page.bands) {
    width = std::max(width, band.width);
    height += band.height;
  }
  imo::Raster picture(std::max(width, 1), std::max(height, 1));
  int top = 0;
  for (const imo::Raster& band : page.bands) {
    for (int y = 0; y < band.height; ++y)
      for (int x = 0; x < band.width; ++x)
        if (band.Get(x, y)) picture.Set(x, top + y);
    top += band.height;
  }
  return picture;
}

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

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  return file && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

}  // namespace jobstream
