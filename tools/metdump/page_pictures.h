// The pages of a job stream as the image engine draws them.
#pragma once

#include <string>

namespace metdump {

// Writes page-NNN.png into `dir` (made when missing) for every page of the
// job in `bytes`, each the engine's band raster of the printable area;
// false with the reason when the stream cannot be drawn or a picture not
// written.
bool WritePagePictures(const std::string& bytes, const std::string& dir, size_t* written, std::string* why);

}  // namespace metdump
