// The pages of a job stream as the image engine draws them (the band raster
// before the output module's inks and screens), written as PNG pictures.
#include "page_pictures.h"

#include <cstring>
#include <filesystem>

#include "jobstream.h"
#include "side.h"

namespace metdump {

bool WritePagePictures(const std::string& bytes, const std::string& dir, size_t* written, std::string* why) {
  *written = 0;
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  jobstream::RgbImage image;
  bool wrote = true;
  // Each page is written once its last strip is drawn.
  auto strip = [&](const metstream::MetPageHeader&, size_t number, const imgraster::PageFormat& format,
                   const imgraster::Strip& s) {
    if (s.top() == 0) image = jobstream::RgbImage{format.width, format.height,
                                                  std::vector<uint8_t>(size_t(format.width) * format.height * 3)};
    for (int y = s.top(); y < s.bottom(); ++y) {
      const uint8_t* from = s.Row(y);
      uint8_t* to = &image.rgb[size_t(y) * format.width * 3];
      for (int x = 0; x < format.width; ++x)
        to[3 * x] = from[3 * x + 2], to[3 * x + 1] = from[3 * x + 1], to[3 * x + 2] = from[3 * x];
    }
    if (s.bottom() < format.height || !wrote) return;
    char name[32];
    std::snprintf(name, sizeof name, "/page-%03zu.png", number);
    if (!jobstream::WritePng(dir + name, image)) {
      *why = "cannot write " + dir + name;
      wrote = false;
      return;
    }
    ++*written;
  };
  constexpr int kRows = 256;
  return imgraster::DrawJobPages(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), kRows, strip, why) &&
         wrote;
}

}  // namespace metdump
